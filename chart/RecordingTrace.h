#pragma once

#include <optional>
#include <utility>
#include <vector>

namespace chart {

// What the recording plot draws: a recording's short-term loudness and true
// peak at every step, and its clipped runs. Point i stands at the end of its
// step, (i + 1) * stepSeconds, as the measurement's timeline gives it.
struct RecordingTrace {
    double stepSeconds = 0.1;                         // between the points
    std::vector<std::optional<double>> shortTermLufs; // none: not yet 3 s, or silence
    std::vector<std::optional<double>> truePeakDbtp;  // none: silence
    std::vector<std::pair<double, double>> clipSpans; // clipped runs, from and to in seconds
    double seconds = 0.0;                             // the recording's length
};

} // namespace chart
