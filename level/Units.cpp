/*
 * Holds the units and the unit prefixes as constant tables and answers lookups in them. A unit is
 * found by using its kind as the row index, a prefix by searching for its power of ten. Both
 * tables have static storage, so the references, pointers and views handed out stay valid for the
 * whole run. For a level based on power, reference and load together set 0 dB: dBu has 1000 and
 * 600 ohms, which gives 600 / 1000 = 0.6 V², or about 0.775 V.
 */
#include "level/Units.h"

#include "level/TableOrder.h"

#include <iterator>

namespace level {

namespace {

using K = QuantityKind;
using F = UnitFamily;
using B = LevelBase;
// These masks decide which prefixed spellings the parser gets. Pico and giga are in neither, so
// "pV" is not accepted as a spelling although a result can be written with that prefix.
constexpr std::uint8_t kVoltPrefixes = kNano | kMicro | kMilli | kKilo;
constexpr std::uint8_t kWattPrefixes = kNano | kMicro | kMilli | kKilo | kMega;
// clang-format off
constexpr UnitInfo kUnits[] = {
    // kind              family      symbol         spellings                               base          reference  fixed load  load   prefixes       sheet               id           label
    {K::VoltsRms,        F::Voltage, "V",           {"V", "Vrms"},                          B::None,      1.0,       0.0,        false, kVoltPrefixes, SheetRows::One,     "V_rms",     "Voltage r.m.s."},
    {K::VoltsPeak,       F::Voltage, "Vpk",         {"Vpk", "Vp"},                          B::None,      1.0,       0.0,        false, kVoltPrefixes, SheetRows::One,     "V_peak",    "Voltage peak"},
    {K::VoltsPeakToPeak, F::Voltage, "Vpp",         {"Vpp"},                                B::None,      1.0,       0.0,        false, kVoltPrefixes, SheetRows::One,     "V_pp",      "Voltage peak-to-peak"},
    {K::VoltsAverage,    F::Voltage, "Vavg",        {"Vavg"},                               B::None,      1.0,       0.0,        false, kVoltPrefixes, SheetRows::One,     "V_avg",     "Voltage average (rectified)"},
    {K::dBu,             F::Level,   "dBu",         {"dBu"},                                B::Power,     1000.0,    600.0,      false, kNoPrefix,     SheetRows::One,     "dBu",       "dBu"},
    {K::dBV,             F::Level,   "dBV",         {"dBV"},                                B::Volts,     1.0,       0.0,        false, kNoPrefix,     SheetRows::One,     "dBV",       "dBV"},
    {K::dBm,             F::Level,   "dBm",         {"dBm"},                                B::Power,     1000.0,    0.0,        true,  kNoPrefix,     SheetRows::PerLoad, "dBm",       "dBm"},
    {K::dBW,             F::Level,   "dBW",         {"dBW"},                                B::Power,     1.0,       0.0,        true,  kNoPrefix,     SheetRows::None,    "dBW",       "dBW"},
    {K::dBFS,            F::Level,   "dBFS",        {"dBFS"},                               B::FullScale, 1.0,       0.0,        false, kNoPrefix,     SheetRows::One,     "dBFS",      "dBFS"},
    {K::dBFSPeak,        F::Level,   "dBFS",        {},                                     B::FullScale, 1.0,       0.0,        false, kNoPrefix,     SheetRows::One,     "dBFS_peak", "dBFS peak"},
    {K::dBuV,            F::Level,   "dB\xC2\xB5V", {"dBuV", "dB\xC2\xB5V", "dB\xCE\xBCV"}, B::Volts,     1e-6,      0.0,        false, kNoPrefix,     SheetRows::One,     "dBuV",      "dB\xC2\xB5V"},
    {K::dBmV,            F::Level,   "dBmV",        {"dBmV"},                               B::Volts,     1e-3,      0.0,        false, kNoPrefix,     SheetRows::One,     "dBmV",      "dBmV"},
    {K::Watts,           F::Power,   "W",           {"W"},                                  B::None,      1.0,       0.0,        true,  kWattPrefixes, SheetRows::PerLoad, "mW",        "Power"},
};
// clang-format on

// The table is looked up by kind: its rows stand in the order of QuantityKind.
static_assert(rowsInEnumOrder(kUnits, &UnitInfo::kind),
              "a row of the unit table stands out of the order of QuantityKind");

} // namespace

// The view is a pointer and a count, cheap to return by value, and it copies no rows.
UnitTable unitTable()
{
    return UnitTable{kUnits, std::size(kUnits)};
}

// There is no range check. The assertion above proves the order of the rows but does not count the
// enumerators, so a new QuantityKind needs its row in the same change, or the index runs past the
// end.
const UnitInfo& unitInfo(QuantityKind kind)
{
    return unitTable()[static_cast<std::size_t>(kind)];
}

const std::array<PrefixInfo, 8>& prefixTable()
{
    // Spellings take their scale from here and unitSymbol finds the prefix again by exact
    // comparison, so the factors should have no second definition elsewhere.
    static constexpr std::array<PrefixInfo, 8> kPrefixTable = {{
        {kPico, "p", 1e-12, -12},
        {kNano, "n", 1e-9, -9},
        {kMicro, "\xC2\xB5", 1e-6, -6},
        {kMilli, "m", 1e-3, -3},
        {kNoPrefix, "", 1.0, 0},
        {kKilo, "k", 1e3, 3},
        {kMega, "M", 1e6, 6},
        {kGiga, "G", 1e9, 9},
    }};
    return kPrefixTable;
}

// Only multiples of three from -12 to 9 are found. Exponent 0 gives the row with the empty symbol,
// not null; -15 gives null, on which appendWithPrefix turns to exponent notation.
const PrefixInfo* prefixOfExponent(int exponent)
{
    for (const PrefixInfo& prefix : prefixTable())
        if (prefix.exponent == exponent)
            return &prefix;
    return nullptr;
}

// Each row has one family, so exactly one of these three tests holds for a kind in the table.
bool isLevel(QuantityKind kind)
{
    return unitInfo(kind).family == UnitFamily::Level;
}

bool isVoltage(QuantityKind kind)
{
    return unitInfo(kind).family == UnitFamily::Voltage;
}

bool isPower(QuantityKind kind)
{
    return unitInfo(kind).family == UnitFamily::Power;
}

} // namespace level
