#include "level/References.h"

#include "level/NumberText.h"

#include <array>
#include <cmath>

namespace level {
namespace {

constexpr std::array<ReferenceTexts, 6> kTexts = {{
    {"dBu (ref 0,775V)", "dBu", "%.1f dBu", "%s <=> %.1f dBu"},
    {"dBV (ref 1,0V)", "dBV", "%.1f dBV", "%s <=> %.1f dBV"},
    {"dBm (ref 1 mW / 50 ohms)", "dBm / 50R", "%.1f dBm", "%s <=> %.1f dBm (50R)"},
    {"dBm (ref 1 mW / 75 ohms)", "dBm / 75R", "%.1f dBm", "%s <=> %.1f dBm (75R)"},
    {"dBm (ref 1 mW / 600 ohms)", "dBm / 600R", "%.1f dBm", "%s <=> %.1f dBm (600R)"},
    {"dBFS (ref %d dBu)", "dBFS", "%.1f dBFS", "%s <=> %.1f dBFS"},
}};

// A dBm reference divides the squared voltage by the load in ohms / 1000.
double dBmLevel(double volts, double loadKiloOhms)
{
    return 10.0 * std::log10((volts * volts) / loadKiloOhms);
}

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
    switch (*reference) {
    case LevelReference::dBu:
        return 20.0 * std::log10(volts / kDbuReferenceVolts);
    case LevelReference::dBV:
        return 20.0 * std::log10(volts / 1.0);
    case LevelReference::dBm_50R:
        return dBmLevel(volts, 0.05);
    case LevelReference::dBm_75R:
        return dBmLevel(volts, 0.075);
    case LevelReference::dBm_600R:
        return dBmLevel(volts, 0.6);
    case LevelReference::dBFS:
        return 20.0 * std::log10(volts / refVolts0dBFS);
    }
    return std::nan("");
}

double DbuToVolts(double dBu)
{
    return std::pow(10.0, dBu / 20.0) * kDbuZeroVolts;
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
