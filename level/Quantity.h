#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Typed quantities: "1.228 V", "+4 dBu", "-10 dBV", "0 dBm600", "2.83 Vpp",
// "1 W @ 8". The parser never throws and is safe on any text; the decimal
// separator is passed in (the point is always accepted as well, since these
// texts never use group separators).
//
// Peak and peak-to-peak voltages assume a sine: rms = peak / sqrt(2) =
// peak-to-peak / (2 sqrt(2)).
namespace level {

// What the number of a quantity counts.
enum class QuantityKind {
    VoltsRms,
    VoltsPeak,
    VoltsPeakToPeak,
    dBu,   // 0 dBu = 0.775 V, as the dBu reference
    dBV,   // 0 dBV = 1 V
    dBm,   // 0 dBm = the voltage of 1 mW in the load
    dBFS,  // 0 dBFS = the voltage of the full-scale dBu level, counted as the dBFS reference rule does
    dBuV,  // 0 dBµV = 1 µV
    Watts, // power into the load
};

bool isLevel(QuantityKind kind);
bool isVoltage(QuantityKind kind);

struct Unit {
    QuantityKind kind = QuantityKind::VoltsRms;
    double scale = 1.0;             // the prefix: 1e-3 for mV and mW, 1 for levels
    std::optional<double> loadOhms; // a load typed with the unit: dBm50, "@ 8"
};

// The unit as it is written back: "mVpp", "dBm", "dBµV", "W". A load is not part of it.
std::string unitSymbol(const Unit& unit);

struct Quantity {
    double number = 0.0; // as typed, before the prefix
    Unit unit;

    double value() const { return number * unit.scale; } // in V, W or dB
};

// What a refused text did wrong: the offending part (byte offsets into the
// text) and one sentence that names it and says what would be accepted.
struct ParseError {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string message;
};

struct QuantityResult {
    std::optional<Quantity> quantity;
    ParseError error; // meaningful only without a quantity

    bool ok() const { return quantity.has_value(); }
};

struct UnitResult {
    std::optional<Unit> unit;
    ParseError error;

    bool ok() const { return unit.has_value(); }
};

// A number with its unit, blanks allowed around and between them.
QuantityResult parseQuantity(std::string_view text, std::string_view decimalSeparator);

// A unit alone ("dBu", "mVpp", "dBm@8"), as a target of conversion.
UnitResult parseUnit(std::string_view text, std::string_view decimalSeparator);

// What a quantity without a load of its own and a dBFS level are counted against.
struct ConversionSettings {
    double defaultLoadOhms = 600.0;
    double fullScaleDbu = 20.0; // the dBu level of 0 dBFS
};

// A converted number, or why there is none ("0 V has no level").
struct Conversion {
    std::optional<double> value;
    std::string error;

    bool ok() const { return value.has_value(); }
};

// The load a unit is counted against: its own, else the settings' default.
double loadOf(const Unit& unit, const ConversionSettings& settings);

// The voltage at 0 dBFS.
double fullScaleVolts(const ConversionSettings& settings);

// The r.m.s. voltage of a quantity. Fails for a power below zero, a load that
// is not a positive number, and a level beyond the range of a double.
Conversion toVoltsRms(const Quantity& quantity, const ConversionSettings& settings);

// The r.m.s. voltage `volts` in a unit (the number with the unit's prefix:
// 1.5 for 1.5 mV). A level or a power of a voltage of zero or below fails.
Conversion fromVoltsRms(double volts, const Unit& unit, const ConversionSettings& settings);

// toVoltsRms then fromVoltsRms.
Conversion convert(const Quantity& quantity, const Unit& to, const ConversionSettings& settings);

} // namespace level
