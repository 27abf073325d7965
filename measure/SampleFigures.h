#pragma once

#include "measure/Measurement.h"
#include "dsp/TruePeak.h"

#include <cstddef>
#include <vector>

// The figures of the samples themselves, fed in order, block by block: the
// peaks, the sums for r.m.s. and DC, the clipped runs, the true peak, and a
// timeline point per block. Nothing here knows of threads.
namespace measure {

class SampleFigures {
public:
    explicit SampleFigures(const AudioInfo& info);

    // One block of interleaved frames (100 ms, the last one shorter),
    // continuing the last; it becomes one point of the timeline.
    void add(const float* frames, std::size_t count);
    // The end of the signal: the channels', the file's and the clips'
    // figures and the timeline's peaks and r.m.s. into `measurement`.
    void finish(Measurement& measurement);

private:
    // The runs of full-scale samples of one channel through a block.
    void followRuns(const float* frames, std::size_t count, std::size_t channel);
    void endRun(std::size_t channel);

    struct OpenRun {
        std::int64_t first = 0;
        std::int64_t frames = 0;
    };

    std::size_t m_channels;
    float m_fullScale;
    std::int64_t m_at = 0; // frames added so far
    std::vector<double> m_peaks;
    std::vector<double> m_sums;
    std::vector<double> m_squares;
    std::vector<OpenRun> m_runs;
    std::vector<ClipRun> m_clipRuns; // every run, by its end
    std::vector<TimelinePoint> m_timeline;
    dsp::TruePeakMeter m_truePeak;
};

} // namespace measure
