#include "level/FaderTarget.h"

#include "level/NumberText.h"
#include "level/Quantity.h"
#include "level/Ranges.h"
#include "level/Reading.h"
#include "level/References.h"
#include "level/SignificantText.h"

#include <cmath>
#include <limits>

namespace level {
namespace {

constexpr double kLargestStep = std::numeric_limits<std::int32_t>::max();
// A step further than this from the typed voltage (relative) is called far.
constexpr double kFarFromStep = 0.01;

bool fitsFader(double steps)
{
    return std::fabs(steps) <= kLargestStep;
}

bool holds(VoltageRange range, double volts)
{
    const double steps = volts * rangeInfo(range).stepsPerVolt;
    if (!fitsFader(steps))
        return false;
    const double stepVolts = valueLinFromPosition(roundToInt32(steps), range);
    return std::fabs(stepVolts - volts) <= kFarFromStep * std::fabs(volts);
}

// The first display range, coarsest first, whose steps hold the voltage.
std::optional<VoltageRange> rangeThatHolds(double volts)
{
    for (VoltageRange range : kVoltageRanges)
        if (holds(range, volts))
            return range;
    return std::nullopt;
}

std::string_view rangeName(VoltageRange range)
{
    switch (range) {
    case VoltageRange::V:
        return "V";
    case VoltageRange::mV:
        return "mV";
    case VoltageRange::uV:
        return "uV";
    case VoltageRange::nV:
        return "nV";
    }
    return {};
}

// The voltage to four significant digits, with the window's spelling of micro.
std::string valueText(double volts, std::string_view sep)
{
    std::string text;
    appendWithPrefix(text, volts, 4, "V", sep, "u");
    return text;
}

// The smallest of 1, 2, 5 times a power of ten that is at least x (x > 0),
// in spin-edit units, kept to whole steps and within the fader's range.
double niceBoundAtLeast(double x)
{
    const double decade = std::pow(10.0, std::floor(std::log10(x)));
    double nice = 10.0 * decade;
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= x * (1.0 - 1e-12)) {
            nice = m * decade;
            break;
        }
    if (nice * kFaderStepsPerUnit > kLargestStep)
        nice = x;
    return nice;
}

std::string stepsText(std::int32_t position)
{
    return std::to_string(position) + (position == 1 || position == -1 ? " step: " : " steps: ");
}

} // namespace

double defaultLoadOhms(std::optional<LevelReference> reference)
{
    if (reference == LevelReference::dBm_50R)
        return 50.0;
    if (reference == LevelReference::dBm_75R)
        return 75.0;
    return 600.0;
}

FaderTarget planFaderTarget(std::string_view text, const FaderFrame& frame, bool widen,
                            std::string_view decimalSeparator)
{
    FaderTarget target;
    const ConversionSettings settings{defaultLoadOhms(frame.reference), static_cast<double>(frame.fullScaleDbu)};
    const QuantityResult parsed = parseQuantity(text, decimalSeparator);
    if (!parsed.ok()) {
        target.preview = parsed.error.message;
        return target;
    }
    const Conversion converted = toVoltsRms(*parsed.quantity, settings);
    if (!converted.ok()) {
        target.preview = converted.error;
        return target;
    }
    const double volts = *converted.value;
    const std::string value = valueText(volts, decimalSeparator);
    const std::optional<VoltageRange> holder = rangeThatHolds(volts);
    if (holder != frame.range && !holds(frame.range, volts))
        target.betterRange = holder;
    auto betterRangeText = [&] {
        return target.betterRange ? "; the " + std::string(rangeName(*target.betterRange)) + " range would hold it."
                                  : "; no display range has steps that fine.";
    };

    const double steps = volts * rangeInfo(frame.range).stepsPerVolt;
    if (!fitsFader(steps)) {
        target.preview = value + " is beyond the fader's largest step in the " + std::string(rangeName(frame.range)) +
                         " range" + (target.betterRange ? betterRangeText() : std::string("."));
        return target;
    }

    std::int32_t position = roundToInt32(steps);
    std::string note;
    if (position > frame.maximum || position < frame.minimum) {
        target.outside = true;
        if (widen) {
            std::int32_t maximum = frame.maximum;
            std::int32_t minimum = frame.minimum;
            if (position > frame.maximum) {
                target.widenMaximumTo = position > 0 ? niceBoundAtLeast(position / kFaderStepsPerUnit) : 0.0;
                maximum = roundToInt32(*target.widenMaximumTo * kFaderStepsPerUnit);
            } else {
                target.widenMinimumTo = position < 0 ? -niceBoundAtLeast(-position / kFaderStepsPerUnit) : 0.0;
                minimum = roundToInt32(*target.widenMinimumTo * kFaderStepsPerUnit);
            }
            const BoundLabels labels = faderBoundLabels(maximum, minimum, frame.range, decimalSeparator);
            note = "\nFirst the fader range widens: " + (target.widenMaximumTo ? labels.max : labels.min) + ".";
        } else {
            const BoundLabels labels = faderBoundLabels(frame.maximum, frame.minimum, frame.range, decimalSeparator);
            note = "\n" + value + " lies outside the fader range (" + labels.min + ", " + labels.max +
                   "): the fader stops at its end.";
            position = position > frame.maximum ? frame.maximum : frame.minimum;
        }
    }
    if (!holds(frame.range, volts)) {
        const std::string oneStep = voltageText(
            valueLinAxisFromVolts(valueLinFromPosition(1, frame.range), frame.range), frame.range, decimalSeparator);
        note += "\n" + value + " lies far from the nearest step (" + oneStep + " in the " +
                std::string(rangeName(frame.range)) + " range)" + betterRangeText();
    }

    const double stepVolts = valueLinFromPosition(position, frame.range);
    const double stepLevel = VoltsToLevel(stepVolts, frame.reference, frame.refVolts0dBFS);
    target.ok = true;
    target.position = position;
    target.preview = stepsText(position) +
                     FormatChartTitle(stepVolts, stepLevel, frame.range, frame.reference, decimalSeparator) + note;
    return target;
}

} // namespace level
