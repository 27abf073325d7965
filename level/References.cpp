#include "level/References.h"

#include "level/NumberText.h"
#include "level/Quantity.h"

#include <array>
#include <cmath>

namespace level {
namespace {

constexpr std::array<ReferenceTexts, 6> kTexts = {{
    {"dBu (ref 0,775V)", "dBu", "%.1f dBu", "%.1f dBu"},
    {"dBV (ref 1,0V)", "dBV", "%.1f dBV", "%.1f dBV"},
    {"dBm (ref 1 mW / 50 ohms)", "dBm / 50R", "%.1f dBm", "%.1f dBm (50R)"},
    {"dBm (ref 1 mW / 75 ohms)", "dBm / 75R", "%.1f dBm", "%.1f dBm (75R)"},
    {"dBm (ref 1 mW / 600 ohms)", "dBm / 600R", "%.1f dBm", "%.1f dBm (600R)"},
    {"dBFS (ref %d dBu)", "dBFS", "%.1f dBFS", "%.1f dBFS"},
}};

} // namespace

const ReferenceTexts& referenceTexts(LevelReference reference)
{
    return kTexts[static_cast<std::size_t>(reference)];
}

double VoltsToLevel(double volts, std::optional<LevelReference> reference, double refVolts0dBFS)
{
    if (volts < kVoltsFloor)
        return kLevelFloor;
    if (!reference)
        return std::nan("");
    const ConversionSettings settings; // every unit below names its own load
    switch (*reference) {
    case LevelReference::dBu: // the window's own 0 dBu
        return levelAgainstVolts(volts, kDbuReferenceVolts);
    case LevelReference::dBFS: // against the window's own full-scale voltage
        return levelAgainstVolts(volts, refVolts0dBFS);
    default: { // straight to the level's formula, as fromVoltsRms would take it
        const Unit unit = referenceUnit(*reference);
        const UnitInfo& info = unitInfo(unit.kind);
        if (info.base == LevelBase::Power)
            return levelAgainstPower(volts, loadOf(unit, settings) / info.reference);
        return levelAgainstVolts(volts, info.reference);
    }
    }
}

Unit referenceUnit(LevelReference reference)
{
    switch (reference) {
    case LevelReference::dBu:
        return Unit{QuantityKind::dBu, 1.0, std::nullopt, std::nullopt};
    case LevelReference::dBV:
        return Unit{QuantityKind::dBV, 1.0, std::nullopt, std::nullopt};
    case LevelReference::dBm_50R:
        return Unit{QuantityKind::dBm, 1.0, 50.0, std::nullopt};
    case LevelReference::dBm_75R:
        return Unit{QuantityKind::dBm, 1.0, 75.0, std::nullopt};
    case LevelReference::dBm_600R:
        return Unit{QuantityKind::dBm, 1.0, 600.0, std::nullopt};
    case LevelReference::dBFS:
        break;
    }
    return Unit{QuantityKind::dBFS, 1.0, std::nullopt, std::nullopt};
}

double DbuToVolts(double dBu)
{
    return dbuVolts(dBu);
}

DbfsReference dbfsReference(std::int32_t n)
{
    DbfsReference result;
    result.refVolts0dBFS = DbuToVolts(static_cast<double>(n));
    // The caption holds only an integer, so no decimal separator is involved.
    result.caption = formatText(referenceTexts(LevelReference::dBFS).caption, {n}, ".");
    return result;
}

} // namespace level
