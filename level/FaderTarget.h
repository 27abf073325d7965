#pragma once

#include "level/LevelTypes.h"
#include "level/Quantity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where a typed voltage or level puts the fader: the step it lands on,
// whether the fader's range holds it, and whether the display range has steps
// fine enough for it. The plan is data; the window words it.
namespace level {

// The window as the typed quantity meets it.
struct FaderFrame {
    VoltageRange range = VoltageRange::V;
    std::optional<LevelReference> reference;
    double refVolts0dBFS = 0.0;
    std::int32_t fullScaleDbu = 20; // the dBu level of 0 dBFS
    std::int32_t minimum = 0;       // the fader's bounds, in steps
    std::int32_t maximum = 0;
};

// What became of the typed text.
enum class FaderOutcome {
    Step,              // a step to set
    NotAQuantity,      // the parser refused the text: parseError
    NoVoltage,         // the quantity has no voltage: conversionError
    BeyondLargestStep, // the voltage lies beyond the fader's largest step in the frame's range
};

struct FaderTarget {
    FaderOutcome outcome = FaderOutcome::NotAQuantity;
    ParseError parseError;       // with NotAQuantity
    std::string conversionError; // with NoVoltage

    // From BeyondLargestStep on: the typed quantity's r.m.s. voltage, and the
    // display range whose steps would hold it where the frame's do not.
    double volts = 0.0;
    std::optional<VoltageRange> betterRange;

    // With Step: the step to set (inside the bounds unless widened), its
    // voltage and its level against the frame's reference, as the window reads them.
    std::int32_t position = 0;
    double stepVolts = 0.0;
    double stepLevel = 0.0;
    // The step lay outside the fader's range. With widening, the new end of
    // the range that holds it, in the units of its spin edits (1000 steps),
    // applied before the step; without, the fader stops at its bound.
    bool outside = false;
    std::optional<double> widenMinimumTo;
    std::optional<double> widenMaximumTo;
    // The fader's bounds in steps as the step is set: widened, or as they were.
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    // The nearest step lies far from the voltage: one step is this many volts.
    bool farFromStep = false;
    double oneStepVolts = 0.0;

    bool ok() const { return outcome == FaderOutcome::Step; }
};

// The load of a dBm quantity typed without one: that of the dBm reference, else 600 ohms.
double defaultLoadOhms(std::optional<LevelReference> reference);

// Plans the fader setting for `text`, whose peak, peak-to-peak and average
// voltages are those of `waveform`. With `widen`, a step outside the fader's
// range widens the range to hold it; without, the fader stops at its bound.
FaderTarget planFaderTarget(std::string_view text, const FaderFrame& frame, const Waveform& waveform, bool widen,
                            std::string_view decimalSeparator);

// The same for a quantity the program has already, such as a measured level.
FaderTarget planFaderTarget(const Quantity& quantity, const FaderFrame& frame, const Waveform& waveform, bool widen);

} // namespace level
