/*
 * Converts fader positions to volts, display values and label texts through one table row per
 * voltage range. A position first becomes volts, then a value in the range's unit, then text; the
 * bounds of fader and axis have factors of their own in the same row.
 */
#include "level/Ranges.h"

#include "level/NumberText.h"

namespace level {
namespace {

// One fader step is 1 mV in the V and mV ranges, 1 uV in uV and 1 nV in nV.
// clang-format off
const std::array<RangeInfo, kVoltageRanges.size()> kRanges = {{
    {1e3, 1.0, "%.3f V", 1.0, "Volts", "0.000", 1e3, "Max = %.3f V", "Min = %.3f V",
     {"10 V", "4 V", "1 V", "0,775 V", "0,1 V", "0,077 V", "0,01 V", "0,007 V"},
     "+ 1 mV", "- 1 mV"},
    {1e3, 1e3, "%.0f mV", 1e3, "milliVolts", "#000", 1.0, "Max = %.0f mV", "Min = %.0f mV",
     {"10000 mV", "4000 mV", "1000 mV", "775 mV", "100 mV", "77 mV", "10 mV", "7 mV"},
     "+ 1 mV", "- 1 mV"},
    {1e6, 1e6, "%.0f uV", 1e3, "microVolts", "#000", 1.0, "Max = %.0f uV", "Min = %.0f uV",
     {"10000 uV", "4000 uV", "1000 uV", "775 uV", "100 uV", "77 uV", "10 uV", "7 uV"},
     "+ 1 uV", "- 1 uV"},
    {1e9, 1e9, "%.0f nV", 1e3, "nanoVolts", "#000", 1.0, "Max = %.0f nV", "Min = %.0f nV",
     {"10000 nV", "4000 nV", "1000 nV", "775 nV", "100 nV", "77 nV", "10 nV", "7 nV"},
     "+ 1 nV", "- 1 nV"},
}};
// clang-format on

} // namespace

const RangeInfo& rangeInfo(VoltageRange range)
{
    // The enum value is the row index and is not checked, so the rows must stand in the order of
    // VoltageRange.
    return kRanges[static_cast<std::size_t>(range)];
}

// The same position means a different voltage in each range: 775 is 0.775 V in V and mV, but
// 0.000775 V in uV.
double valueLinFromPosition(std::int32_t position, VoltageRange range)
{
    return static_cast<double>(position) / rangeInfo(range).stepsPerVolt;
}

double valueLinAxisFromVolts(double volts, VoltageRange range)
{
    // The V range copies the value; the others scale it into their unit.
    return range == VoltageRange::V ? volts : volts * rangeInfo(range).displayFactor;
}

// Expects a value already scaled by valueLinAxisFromVolts: 0.775 V is passed as 775 for mV and
// gives "775 mV".
std::string voltageText(double displayValue, VoltageRange range, std::string_view decimalSeparator)
{
    return formatText(rangeInfo(range).voltageTextFormat, {displayValue}, decimalSeparator);
}

BoundLabels faderBoundLabels(std::int32_t faderMax, std::int32_t faderMin, VoltageRange range,
                             std::string_view decimalSeparator)
{
    const RangeInfo& info = rangeInfo(range);
    // A bound of 10000 steps is divided by 1000 in V, giving "Max = 10.000 V", and by 1 in mV,
    // giving "Max = 10000 mV".
    return {formatText(info.maxLabelFormat, {static_cast<double>(faderMax) / info.boundLabelDivisor}, decimalSeparator),
            formatText(info.minLabelFormat, {static_cast<double>(faderMin) / info.boundLabelDivisor},
                       decimalSeparator)};
}

AxisBounds leftAxisBounds(double graphScaleMax, double graphScaleMin, VoltageRange range)
{
    // Not the displayFactor: a graph-scale value of 10 stays 10 in V and becomes 10000 in mV, uV
    // and nV alike.
    const double factor = rangeInfo(range).leftAxisBoundFactor;
    return {graphScaleMax * factor, graphScaleMin * factor};
}

} // namespace level
