/*
 * Holds the table of level references and converts between volts and decibels with it.
 * VoltsToLevel picks the divisor or unit for a reference, and dbfsReference supplies the
 * full-scale voltage that a caller hands back to VoltsToLevel for dBFS.
 */
#include "level/References.h"

#include "level/NumberText.h"
#include "level/Quantity.h"
#include "level/TableOrder.h"

#include <array>
#include <cmath>

namespace level {
namespace {

using K = QuantityKind;
// clang-format off
constexpr std::array<ReferenceInfo, 6> kReferences = {{
    // reference                 kind    load   caption                      axis title    text log      chart title's level
    {LevelReference::dBu,      K::dBu,  0.0,   {"dBu (ref 0,775V)",          "dBu",        "%.1f dBu",   "%.1f dBu"}},
    {LevelReference::dBV,      K::dBV,  0.0,   {"dBV (ref 1,0V)",            "dBV",        "%.1f dBV",   "%.1f dBV"}},
    {LevelReference::dBm_50R,  K::dBm,  50.0,  {"dBm (ref 1 mW / 50 ohms)",  "dBm / 50R",  "%.1f dBm",   "%.1f dBm (50R)"}},
    {LevelReference::dBm_75R,  K::dBm,  75.0,  {"dBm (ref 1 mW / 75 ohms)",  "dBm / 75R",  "%.1f dBm",   "%.1f dBm (75R)"}},
    {LevelReference::dBm_600R, K::dBm,  600.0, {"dBm (ref 1 mW / 600 ohms)", "dBm / 600R", "%.1f dBm",   "%.1f dBm (600R)"}},
    {LevelReference::dBFS,     K::dBFS, 0.0,   {"dBFS (ref %d dBu)",         "dBFS",       "%.1f dBFS",  "%.1f dBFS"}},
}};
// clang-format on

static_assert(rowsInEnumOrder(kReferences, &ReferenceInfo::reference),
              "a row of the reference table stands out of the order of LevelReference");

} // namespace

const std::array<ReferenceInfo, 6>& referenceTable()
{
    return kReferences;
}

const ReferenceTexts& referenceTexts(LevelReference reference)
{
    // Indexing by the enum value is sound because the static_assert ties the row order to
    // LevelReference.
    return kReferences[static_cast<std::size_t>(reference)].texts;
}

std::vector<double> referenceLoads()
{
    std::vector<double> loads;
    for (const ReferenceInfo& info : kReferences)
        if (info.loadOhms > 0.0)
            loads.push_back(info.loadOhms);
    return loads;
}

double VoltsToLevel(double volts, std::optional<LevelReference> reference, double refVolts0dBFS)
{
    // Comes before the reference check, so 0 V without a reference gives -200 and not NaN. It also
    // keeps zero and negative voltages away from the logarithm.
    if (volts < kVoltsFloor)
        return kLevelFloor;
    if (!reference)
        return std::nan("");
    switch (*reference) {
    case LevelReference::dBu: // the window's own 0 dBu
        return levelAgainstVolts(volts, kDbuReferenceVolts);
    case LevelReference::dBFS: // against the window's own full-scale voltage
        return levelAgainstVolts(volts, refVolts0dBFS);
    default: // every other unit names its own load
        // referenceUnit carries the load, so the three dBm references differ here although they
        // share one kind; 0 dBm is about 0.224 V at 50 ohms and 0.775 V at 600.
        return levelOfVolts(volts, referenceUnit(*reference), ConversionSettings());
    }
}

Unit referenceUnit(LevelReference reference)
{
    const ReferenceInfo& info = kReferences[static_cast<std::size_t>(reference)];
    Unit unit{info.kind, 1.0, std::nullopt, std::nullopt};
    // A table load of 0 means none, so the field stays unset instead of naming a load of zero
    // ohms.
    if (info.loadOhms > 0.0)
        unit.loadOhms = info.loadOhms;
    return unit;
}

// Not an exact inverse of VoltsToLevel for dBu: 0 dBu gives about 0.7746 V, which reads back
// against 0.775 V as about -0.0045 dB.
double DbuToVolts(double dBu)
{
    return dbuVolts(dBu);
}

DbfsReference dbfsReference(std::int32_t n)
{
    DbfsReference result;
    // For n = 4 the voltage is about 1.228 V and the caption "dBFS (ref 4 dBu)".
    result.refVolts0dBFS = DbuToVolts(static_cast<double>(n));
    // The caption holds only an integer, so no decimal separator is involved.
    result.caption = formatText(referenceTexts(LevelReference::dBFS).caption, {n}, ".");
    return result;
}

} // namespace level
