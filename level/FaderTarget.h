#pragma once

#include "level/LevelTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where a typed voltage or level puts the fader, and what setting it will do,
// in words: the step it lands on, whether the fader's range holds it, and
// whether the display range has steps fine enough for it.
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

struct FaderTarget {
    bool ok = false;           // there is a step to set
    std::string preview;       // what setting it does, or why there is nothing to set
    std::int32_t position = 0; // the step to set (inside the bounds unless widened)
    bool outside = false;      // the step lies outside the fader's range
    // With widening: the new end of the fader range that holds the step, in
    // the units of its spin edits (1000 steps), applied before the step.
    std::optional<double> widenMinimumTo;
    std::optional<double> widenMaximumTo;
    std::optional<VoltageRange> betterRange; // the display range whose steps would hold the value
};

// The load of a dBm quantity typed without one: that of the dBm reference, else 600 ohms.
double defaultLoadOhms(std::optional<LevelReference> reference);

// Plans the fader setting for `text`. With `widen`, a step outside the fader's
// range widens the range to hold it; without, the fader stops at its bound.
FaderTarget planFaderTarget(std::string_view text, const FaderFrame& frame, bool widen,
                            std::string_view decimalSeparator);

} // namespace level
