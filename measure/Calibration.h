#pragma once

#include "measure/Measurement.h"

#include <optional>
#include <string>
#include <string_view>

// A converter's alignment found from a recording of a steady tone of a known
// analog level.
namespace measure {

// How far a recording may stray from a steady sine: its crest factor from a
// sine's, and its level over the middle 80 % of its length.
inline constexpr double kSteadyToleranceDb = 0.1;

struct Calibration {
    double toneDbfs = 0.0;              // the tone's r.m.s. (AES17)
    std::optional<double> fullScaleDbu; // what 0 dBFS stands for; none for no steady sine
    std::string notSteady;              // why the recording is no steady sine
};

Calibration calibrate(const Measurement& measurement, double toneDbu);

// "0 dBFS = +18.3 dBu", then a line per named alignment: "0.3 dB above EBU
// R68", "at SMPTE RP155", "1.7 dB below ARD". Or the reason there is none.
std::string calibrationText(const Calibration& calibration, std::string_view decimalSeparator);

} // namespace measure
