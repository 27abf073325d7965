/*
 * Accumulates per-channel peaks, sums and squares block by block, then turns them into final
 * figures in one closing step. Each add() also appends a timeline point and advances m_at, the
 * frame count that places clipped runs in the whole signal. Runs stay open across blocks in m_runs
 * until a sample below full scale or finish() ends them. finish() moves the collected vectors out,
 * so it comes once, after the last add().
 */
#include "measure/SampleFigures.h"

#include <algorithm>
#include <cmath>

namespace measure {

// The vectors are sized from m_channels, which works because it is declared before them in the
// class; members initialise in declaration order.
SampleFigures::SampleFigures(const AudioInfo& info)
    : m_channels(static_cast<std::size_t>(info.channels)), m_fullScale(static_cast<float>(info.fullScale)),
      m_peaks(m_channels, 0.0), m_sums(m_channels, 0.0), m_squares(m_channels, 0.0), m_runs(m_channels),
      m_truePeak(info.channels, info.rate)
{
}

void SampleFigures::add(const float* frames, std::size_t count)
{
    // An empty block would add a timeline point and divide by zero in its r.m.s.
    if (count == 0)
        return;
    double blockSquares = 0.0;
    for (std::size_t c = 0; c < m_channels; ++c) {
        // Sums in float over one block (100 ms) keep their precision and vectorise.
        float peak = 0.0f;
        float sum = 0.0f;
        float squares = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const float v = frames[i * m_channels + c];
            peak = std::max(peak, std::fabs(v));
            sum += v;
            squares += v * v;
        }
        m_peaks[c] = std::max(m_peaks[c], static_cast<double>(peak));
        m_sums[c] += sum;
        m_squares[c] += squares;
        blockSquares += squares;
        // The second scan runs only when needed: the block reaches full scale, or a run is still
        // open from the previous block and has to be continued or closed even if this block is
        // quiet.
        if (peak >= m_fullScale || m_runs[c].frames > 0)
            followRuns(frames, count, c);
    }
    m_truePeak.add(frames, count);
    TimelinePoint point;
    point.truePeak = m_truePeak.lastPeak();
    point.rms = std::sqrt(blockSquares / static_cast<double>(count * m_channels));
    m_timeline.push_back(point);
    // Advanced last, because followRuns() needs the block's starting frame: with m_at at 4800, a
    // run starting at i = 10 is recorded at frame 4810.
    m_at += static_cast<std::int64_t>(count);
}

void SampleFigures::followRuns(const float* frames, std::size_t count, std::size_t c)
{
    OpenRun& run = m_runs[c];
    for (std::size_t i = 0; i < count; ++i) {
        if (std::fabs(frames[i * m_channels + c]) >= m_fullScale) {
            if (run.frames == 0)
                run.first = m_at + static_cast<std::int64_t>(i);
            ++run.frames;
        } else if (run.frames > 0) {
            endRun(c);
        }
    }
}

void SampleFigures::endRun(std::size_t c)
{
    OpenRun& run = m_runs[c];
    // Runs of 1 or 2 samples are dropped, 3 or more kept. With no open run the count is 0, so
    // finish() can call this for every channel.
    if (run.frames >= kMinClipRun)
        m_clipRuns.push_back({static_cast<int>(c), run.first, run.frames});
    run = {};
}

void SampleFigures::finish(Measurement& measurement)
{
    for (std::size_t c = 0; c < m_channels; ++c)
        endRun(c);
    m_truePeak.finish();
    // What the meter reports after its finish() belongs to the last block, so it is merged into
    // that point instead of adding another.
    if (!m_timeline.empty())
        m_timeline.back().truePeak = std::max(m_timeline.back().truePeak, m_truePeak.lastPeak());

    // The channels are replaced, but the file's peaks, mean and clip counts are raised or added to
    // below, so `measurement.file` must arrive with those at zero.
    measurement.channels.assign(m_channels, {});
    // At least 1, so that a signal without frames gives zeros instead of a division by zero.
    const auto frames = static_cast<double>(std::max<std::int64_t>(m_at, 1));
    double allSquares = 0.0;
    for (std::size_t c = 0; c < m_channels; ++c) {
        ChannelFigures& figures = measurement.channels[c];
        figures.samplePeak = m_peaks[c];
        figures.truePeak = std::max(m_truePeak.peak(static_cast<int>(c)), m_peaks[c]);
        figures.mean = m_sums[c] / frames;
        figures.rms = std::sqrt(m_squares[c] / frames);
        allSquares += m_squares[c];
        measurement.file.samplePeak = std::max(measurement.file.samplePeak, figures.samplePeak);
        measurement.file.truePeak = std::max(measurement.file.truePeak, figures.truePeak);
        // Compared by magnitude but stored with its sign: -0.02 replaces 0.01.
        if (std::fabs(figures.mean) > std::fabs(measurement.file.mean))
            measurement.file.mean = figures.mean;
    }
    // Averages the power over all samples, not the channels' r.m.s. values: 0.5 in one channel and
    // 0 in the other give sqrt(0.25 / 2), about 0.354.
    measurement.file.rms = std::sqrt(allSquares / (frames * static_cast<double>(m_channels)));

    // Runs were stored as they ended, and channel by channel within a block, so their starts are
    // out of order. Equal starts go by channel number.
    std::sort(m_clipRuns.begin(), m_clipRuns.end(), [](const ClipRun& a, const ClipRun& b) {
        return a.firstFrame != b.firstFrame ? a.firstFrame < b.firstFrame : a.channel < b.channel;
    });
    for (const ClipRun& run : m_clipRuns) {
        ChannelFigures& figures = measurement.channels[static_cast<std::size_t>(run.channel)];
        figures.clippedSamples += run.frames;
        ++figures.clipRuns;
        measurement.file.clippedSamples += run.frames;
        ++measurement.file.clipRuns;
    }
    // Shortened only after the counting above, so the totals include the runs that are no longer
    // listed.
    if (m_clipRuns.size() > kMaxListedClipRuns)
        m_clipRuns.resize(kMaxListedClipRuns);
    measurement.clipRuns = std::move(m_clipRuns);
    measurement.timeline = std::move(m_timeline);
}

} // namespace measure
