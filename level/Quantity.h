#pragma once

#include "level/Units.h"
#include "level/Waveform.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Typed quantities: "1.228 V", "+4 dBu", "-10 dBV", "0 dBm600", "2.83 Vpp",
// "1 W @ 8", and their conversion. The parser never throws and is safe on any
// text; the decimal separator is passed in (the point is always accepted as
// well, since these texts never use group separators).
//
// 0 dBu is 1 mW into 600 ohms, the square root of 0.6 V, so 0 dBu and 0 dBm
// into 600 ohms are one level. Peak, peak-to-peak and average voltages follow
// the settings' waveform.
namespace level {

struct Unit {
    QuantityKind kind = QuantityKind::VoltsRms;
    double scale = 1.0;                 // the prefix: 1e-3 for mV and mW, 1 for levels
    std::optional<double> loadOhms;     // a load typed with the unit: dBm50, "@ 8"
    std::optional<double> fullScaleDbu; // dBFS against a level of its own (an alignment)
};

// A unit of `kind` with no prefix, load or full scale of its own.
inline Unit plainUnit(QuantityKind kind)
{
    Unit unit;
    unit.kind = kind;
    return unit;
}

// The unit as it is written back: "mVpp", "dBm", "dBµV", "kW". A load is not part of it.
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

// A number with its unit, blanks allowed around and between them. A voltage
// or a power below zero is refused; levels may of course be negative.
QuantityResult parseQuantity(std::string_view text, std::string_view decimalSeparator);

// A number alone, blanks around it, read as a quantity's number is read: a
// sign or the minus sign U+2212, the decimal separator or a point, an
// exponent. None for anything else or a number beyond the doubles.
std::optional<double> readNumber(std::string_view text, std::string_view decimalSeparator);

// The text without the blanks a quantity may have around it: spaces, tabs,
// line ends, no-break and narrow no-break spaces.
std::string_view withoutBlanks(std::string_view text);

// A unit alone ("dBu", "mVpp", "dBm@8"), as a target of conversion.
UnitResult parseUnit(std::string_view text, std::string_view decimalSeparator);

// Why a voltage or a power below zero is refused: "a voltage peak-to-peak cannot be negative".
std::string negativeRefusal(QuantityKind kind);

// Every spelling the parser takes, for help texts: "V, Vrms, Vpk, ...".
std::string acceptedUnitsText();

// What a quantity without a load of its own and a dBFS level are counted against.
struct ConversionSettings {
    double defaultLoadOhms = 600.0;
    double fullScaleDbu = 20.0; // the dBu level of 0 dBFS
    Waveform waveform;
};

// Why a level of 0 V has no value; the text form says "no level".
inline constexpr std::string_view kZeroVoltsHasNoLevel = "0 V has no level";

// A converted number, or why there is none (kZeroVoltsHasNoLevel).
struct Conversion {
    std::optional<double> value;
    std::string error;

    bool ok() const { return value.has_value(); }
};

// What every conversion starts from: the r.m.s. voltage, and the typed level
// itself where there was one, so that a level converts to its own unit, to
// dBu, to dBm into 600 ohms and to dBFS without a detour through volts
// (0 dBFS against 18 dBu is exactly 18 dBu).
struct Signal {
    double volts = 0.0;
    std::optional<Quantity> level; // with its load and full scale filled in
};

struct SignalResult {
    std::optional<Signal> signal;
    std::string error;

    bool ok() const { return signal.has_value(); }
};

// The load a unit is counted against: its own, else the settings' default.
double loadOf(const Unit& unit, const ConversionSettings& settings);

// The dBu level of 0 dBFS for a unit: its own, else the settings'.
double fullScaleOf(const Unit& unit, const ConversionSettings& settings);

// The voltage at 0 dBFS.
double fullScaleVolts(const ConversionSettings& settings);

// The voltage of a level in dBu.
double dbuVolts(double dBu);

// The level in dB of a voltage above 0 against `refVolts`, and against the
// power `refWatts` into `loadOhms` (given as load / perWatt, as the dBm
// formula divides). Where the plain quotient leaves the doubles, the sum is
// taken in logarithms.
double levelAgainstVolts(double volts, double refVolts);
double levelAgainstPower(double volts, double loadOverPerWatt);

// The level of a voltage above 0 in a level's unit, by the unit's own
// formula (no shortcut through a typed level); not a number for a unit
// that is no level.
double levelOfVolts(double volts, const Unit& unit, const ConversionSettings& settings);

SignalResult toSignal(const Quantity& quantity, const ConversionSettings& settings);

// The signal in a unit (the number with the unit's prefix: 1.5 for 1.5 mV).
// A level of a voltage of 0 or below, a power of a voltage below 0 and the
// average of a waveform known only by its crest factor fail.
Conversion fromSignal(const Signal& signal, const Unit& unit, const ConversionSettings& settings);

// The r.m.s. voltage of a quantity. Fails for a load that is not a positive
// number and a result beyond the range of a double.
Conversion toVoltsRms(const Quantity& quantity, const ConversionSettings& settings);

// fromSignal for a voltage alone.
Conversion fromVoltsRms(double volts, const Unit& unit, const ConversionSettings& settings);

// toSignal then fromSignal.
Conversion convert(const Quantity& quantity, const Unit& to, const ConversionSettings& settings);

} // namespace level
