#pragma once

#include "measure/Measurement.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// The loudness of a signal (EBU R128): one libebur128 meter over all its
// samples, fed in order, block by block, read after each block for the
// momentary and short-term loudness. The figures are the meter's own: where
// a block is 100 ms exactly, the meter gives its mean square and the 400 ms
// and 3 s windows are the means of the last 4 and 30 of them (the meter's
// own windows would sum 34 times every sample); else the meter reads its
// windows itself.
namespace measure {

class LoudnessTrack {
public:
    LoudnessTrack(int channels, int rate);
    ~LoudnessTrack();
    LoudnessTrack(const LoudnessTrack&) = delete;
    LoudnessTrack& operator=(const LoudnessTrack&) = delete;

    // False when the meter could not be made (out of memory).
    bool ok() const;

    // One block of interleaved frames (100 ms, the last one shorter),
    // continuing the last; one point of the timeline.
    void add(const float* frames, std::size_t count);
    // The loudness and each timeline point's short-term loudness into
    // `measurement`, whose timeline has a point per block.
    void finish(Measurement& measurement) const;

private:
    struct Meter; // libebur128's
    std::unique_ptr<Meter> m_meter;
    std::size_t m_block;            // frames in 100 ms where that is a whole number, else 0
    std::vector<double> m_energies; // the mean squares of the last 30 blocks, oldest first
    std::int64_t m_fed = 0;
    std::int64_t m_momentaryFrames; // 400 ms
    std::int64_t m_shortTermFrames; // 3 s
    std::optional<double> m_maxMomentary;
    std::optional<double> m_maxShortTerm;
    std::vector<std::optional<double>> m_shortTerm; // per block
};

} // namespace measure
