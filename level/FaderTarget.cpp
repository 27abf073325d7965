/*
 * Turns a typed quantity into volts, the volts into a fader step of the frame's display range, and
 * returns the result as plain data. The overload for text parses and then hands over to the one
 * for quantities, which does the planning. Each failure returns early with its own outcome, so
 * later fields keep their defaults. One test of how near a voltage lies to its step serves both
 * the choice of a better range and the warning about a distant step.
 */
#include "level/FaderTarget.h"

#include "level/NumberText.h"
#include "level/Quantity.h"
#include "level/Ranges.h"
#include "level/References.h"

#include <cmath>
#include <limits>

namespace level {
namespace {

constexpr double kLargestStep = std::numeric_limits<std::int32_t>::max();
// A step further than this from the typed voltage (relative) is called far.
constexpr double kFarFromStep = 0.01;

bool fitsFader(double steps)
{
    // Has to be asked before roundToInt32, which would quietly clamp a larger value to the last
    // step. NaN compares false and so does not fit.
    return std::fabs(steps) <= kLargestStep;
}

bool holds(VoltageRange range, double volts)
{
    const double steps = volts * rangeInfo(range).stepsPerVolt;
    if (!fitsFader(steps))
        return false;
    // Goes to the nearest step and back to volts. With 1000 steps per volt, 0.0204 V would land on
    // step 20, or 0.020 V, about 2 % off and so not held; 0.5004 V would be off by less than 0.1
    // %.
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

// The smallest of 1, 2, 5 times a power of ten that is at least x (x > 0),
// in spin-edit units, kept to whole steps and within the fader's range.
double niceBoundAtLeast(double x)
{
    // Needs x above 0 for the logarithm. For 3.2 the decade is 1 and the result 5; for 70 the
    // decade is 10, none of 10, 20 and 50 suffices, and the starting value 100 stands. The small
    // tolerance keeps a rounding error just above a nice value from jumping to the next one.
    const double decade = std::pow(10.0, std::floor(std::log10(x)));
    double nice = 10.0 * decade;
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= x * (1.0 - 1e-12)) {
            nice = m * decade;
            break;
        }
    // Rounding up may pass the largest step although x itself does not; x then serves as the
    // bound.
    if (nice * kFaderStepsPerUnit > kLargestStep)
        nice = x;
    return nice;
}

} // namespace

double defaultLoadOhms(std::optional<LevelReference> reference)
{
    const ConversionSettings standard;
    return reference ? loadOf(referenceUnit(*reference), standard) : standard.defaultLoadOhms;
}

FaderTarget planFaderTarget(std::string_view text, const FaderFrame& frame, const Waveform& waveform, bool widen,
                            std::string_view decimalSeparator)
{
    const QuantityResult parsed = parseQuantity(text, decimalSeparator);
    if (!parsed.ok()) {
        FaderTarget target;
        target.outcome = FaderOutcome::NotAQuantity;
        target.parseError = parsed.error;
        return target;
    }
    return planFaderTarget(*parsed.quantity, frame, waveform, widen);
}

FaderTarget planFaderTarget(const Quantity& quantity, const FaderFrame& frame, const Waveform& waveform, bool widen)
{
    FaderTarget target;
    ConversionSettings settings;
    settings.defaultLoadOhms = defaultLoadOhms(frame.reference);
    settings.fullScaleDbu = frame.fullScaleDbu;
    settings.waveform = waveform;
    const Conversion converted = toVoltsRms(quantity, settings);
    if (!converted.ok()) {
        target.outcome = FaderOutcome::NoVoltage;
        target.conversionError = converted.error;
        return target;
    }
    const double volts = *converted.value;
    target.volts = volts;
    const std::optional<VoltageRange> holder = rangeThatHolds(volts);
    // Set before the check for the largest step, so that BeyondLargestStep carries it too. It
    // stays empty when no range holds the voltage.
    if (holder != frame.range && !holds(frame.range, volts))
        target.betterRange = holder;

    const double steps = volts * rangeInfo(frame.range).stepsPerVolt;
    if (!fitsFader(steps)) {
        target.outcome = FaderOutcome::BeyondLargestStep;
        return target;
    }

    std::int32_t position = roundToInt32(steps);
    target.minimum = frame.minimum;
    target.maximum = frame.maximum;
    if (position > frame.maximum || position < frame.minimum) {
        target.outside = true;
        if (widen) {
            if (position > frame.maximum) {
                // With a maximum below zero, the step may exceed it and still not be positive; the
                // bound then becomes 0, as niceBoundAtLeast takes positive values. The minimum is
                // treated as the mirror image.
                target.widenMaximumTo = position > 0 ? niceBoundAtLeast(position / kFaderStepsPerUnit) : 0.0;
                target.maximum = roundToInt32(*target.widenMaximumTo * kFaderStepsPerUnit);
            } else {
                target.widenMinimumTo = position < 0 ? -niceBoundAtLeast(-position / kFaderStepsPerUnit) : 0.0;
                target.minimum = roundToInt32(*target.widenMinimumTo * kFaderStepsPerUnit);
            }
        } else {
            position = position > frame.maximum ? frame.maximum : frame.minimum;
        }
    }
    // Judges the typed voltage against the display range, not against the bound at which the fader
    // may have stopped.
    if (!holds(frame.range, volts)) {
        target.farFromStep = true;
        target.oneStepVolts = valueLinFromPosition(1, frame.range);
    }

    target.outcome = FaderOutcome::Step;
    target.position = position;
    // Derived from the final position, so after a stop at a bound these describe the fader's
    // setting rather than the typed voltage.
    target.stepVolts = valueLinFromPosition(position, frame.range);
    target.stepLevel = VoltsToLevel(target.stepVolts, frame.reference, frame.refVolts0dBFS);
    return target;
}

} // namespace level
