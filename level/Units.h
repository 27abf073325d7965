#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The table of units: every voltage, level and power a quantity can be typed
// in, converted to or shown as a sheet row. Conversion, the parser's
// spellings, the sheet's rows and the texts all read this one table, so a new
// unit is one row here.
namespace level {

// What the number of a quantity counts.
enum class QuantityKind {
    VoltsRms,
    VoltsPeak,       // through the waveform's crest factor
    VoltsPeakToPeak, // twice the peak
    VoltsAverage,    // rectified average, for the named waveforms
    dBu,             // 0 dBu = 1 mW into 600 ohms = the square root of 0.6 V
    dBV,             // 0 dBV = 1 V
    dBm,             // 0 dBm = 1 mW into the load
    dBW,             // 0 dBW = 1 W into the load
    dBFS,            // 0 dBFS = a sine whose peak reaches full scale (AES17)
    dBFSPeak,        // the peak against the full-scale peak
    dBuV,            // 0 dBµV = 1 µV
    dBmV,            // 0 dBmV = 1 mV
    Watts,           // power into the load
};

enum class UnitFamily { Voltage, Level, Power };

// How a level counts its 0 dB.
enum class LevelBase {
    None,      // not a level
    Volts,     // 20 log10(v / reference)
    Power,     // 10 log10(v² / (load / perWatt)): the reference is 1 W / perWatt into the load
    FullScale, // against the dBu level of 0 dBFS
};

// Which unit prefixes a unit takes.
enum Prefixes : std::uint8_t {
    kNoPrefix = 0,
    kNano = 1,
    kMicro = 2,
    kMilli = 4,
    kKilo = 8,
    kMega = 16,
    kPico = 32, // written only, where a value needs it
    kGiga = 64, // written only
};

// How a unit shows up in the level sheet.
enum class SheetRows { None, One, PerLoad };

struct UnitInfo {
    QuantityKind kind;
    UnitFamily family;
    std::string_view symbol;                   // as written back: "Vpp", "dBµV", "W"
    std::array<std::string_view, 3> spellings; // what the parser accepts; none: only a sheet row
    LevelBase base;
    double reference;     // Volts: the voltage of 0 dB; Power: 1 W over the reference power (1000 for dBm)
    double fixedLoadOhms; // the load of a power level that names its own (dBu: 600), else 0
    bool takesLoad;       // counted against the quantity's or the settings' load (dBm, dBW, power)
    std::uint8_t prefixes;
    SheetRows sheetRows;
    std::string_view id;    // key of the sheet row in machine output: "V_pp", "dBm" (with "_600R" per load)
    std::string_view label; // the sheet row: "Voltage peak-to-peak", "dBm" (with " into 600 ohms" per load)
};

// The table, in the order of QuantityKind, which is the order of the sheet's rows.
struct UnitTable {
    const UnitInfo* first;
    std::size_t count;

    const UnitInfo* begin() const { return first; }
    const UnitInfo* end() const { return first + count; }
    std::size_t size() const { return count; }
    const UnitInfo& operator[](std::size_t i) const { return first[i]; }
};

UnitTable unitTable();

const UnitInfo& unitInfo(QuantityKind kind);

// The text of a prefix ("m", "µ") and its factor; the micro sign is "µ".
struct PrefixInfo {
    Prefixes flag;
    std::string_view symbol;
    double scale;
    int exponent; // of ten
};

// Every prefix from pico to giga in steps of a thousand, the unit itself
// ("", kNoPrefix) among them: what units take when typed (by their flags)
// and what a value is written with.
const std::array<PrefixInfo, 8>& prefixTable();

// The prefix of 10^exponent, or none where the table has none.
const PrefixInfo* prefixOfExponent(int exponent);

bool isLevel(QuantityKind kind);
bool isVoltage(QuantityKind kind);
bool isPower(QuantityKind kind);

} // namespace level
