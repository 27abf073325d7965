#include "measure/Measurement.h"

#include "measure/TruePeak.h"

#include <ebur128.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace measure {
namespace {

using Clock = std::chrono::steady_clock;

// A file is measured in parts by several threads only when it is this long:
// below it the threads cost more than they save.
constexpr double kPartedSeconds = 30.0;
// What each part after the first reads before its own start, so that its
// first loudness block (400 ms, every 100 ms) follows the last of the part
// before it.
constexpr int kLeadIn100ms = 3;

struct EburDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using EburState = std::unique_ptr<ebur128_state, EburDeleter>;

// A run of full-scale samples in progress, per channel.
struct OpenRun {
    std::int64_t first = 0;
    std::int64_t frames = 0;
};

// The clipped runs a part found, with those that touch its edges kept apart,
// since the part beside it may continue them.
struct PartClips {
    std::vector<ClipRun> inside;  // runs of kMinClipRun or more, wholly inside
    std::vector<OpenRun> atStart; // per channel: a run from the part's first frame
    std::vector<OpenRun> atEnd;   // per channel: a run up to the part's last frame
};

struct PartResult {
    std::vector<double> peaks;
    std::vector<double> sums;
    std::vector<double> squares;
    PartClips clips;
    std::vector<double> blockEnergies; // K-weighted mean square per 100 ms, for short-term loudness
    std::vector<TimelinePoint> timeline;
    std::optional<double> maxMomentary;
    std::vector<double> truePeaks;
    EburState loudness;
    std::string error;
};

double energyOf(double lufs)
{
    return std::isfinite(lufs) ? std::pow(10.0, (lufs + 0.691) / 10.0) : 0.0;
}

std::optional<double> lufsOf(double energy)
{
    if (!(energy > 0.0))
        return std::nullopt;
    return -0.691 + 10.0 * std::log10(energy);
}

struct Shared {
    const MeasureControl& control;
    std::atomic<std::int64_t> framesDone{0};
    std::atomic<bool> failed{false};

    bool stopped() const { return failed.load() || (control.cancel && control.cancel->load()); }
};

class PartMeasure {
public:
    PartMeasure(AudioFile& file, std::int64_t first, std::int64_t end, bool last, Shared& shared)
        : m_file(file), m_info(file.info()), m_first(first), m_end(end), m_last(last), m_shared(shared)
    {
    }

    PartResult run();

private:
    // The chunk's sums, peaks and clipped runs; returns the sum of its squares.
    double addStats(const float* frames, std::size_t count, std::int64_t at);
    void followRuns(const float* frames, std::size_t count, std::int64_t at, std::size_t channel);
    void closeRuns(std::int64_t at);

    AudioFile& m_file;
    const AudioInfo& m_info;
    std::int64_t m_first;
    std::int64_t m_end;
    bool m_last;
    Shared& m_shared;
    PartResult m_result;
    std::vector<OpenRun> m_runs;
};

double PartMeasure::addStats(const float* frames, std::size_t count, std::int64_t at)
{
    const auto channels = static_cast<std::size_t>(m_info.channels);
    const auto fullScale = static_cast<float>(m_info.fullScale);
    double chunkSquares = 0.0;
    for (std::size_t c = 0; c < channels; ++c) {
        // Sums in float over one chunk (100 ms) keep their precision and vectorise.
        float peak = 0.0f;
        float sum = 0.0f;
        float squares = 0.0f;
        for (std::size_t i = 0; i < count; ++i) {
            const float v = frames[i * channels + c];
            peak = std::max(peak, std::fabs(v));
            sum += v;
            squares += v * v;
        }
        m_result.peaks[c] = std::max(m_result.peaks[c], static_cast<double>(peak));
        m_result.sums[c] += sum;
        m_result.squares[c] += squares;
        chunkSquares += squares;
        if (peak >= fullScale || m_runs[c].frames > 0)
            followRuns(frames, count, at, c);
    }
    return chunkSquares;
}

// The runs of full-scale samples of one channel through a chunk.
void PartMeasure::followRuns(const float* frames, std::size_t count, std::int64_t at, std::size_t c)
{
    const auto channels = static_cast<std::size_t>(m_info.channels);
    const auto fullScale = static_cast<float>(m_info.fullScale);
    OpenRun& run = m_runs[c];
    for (std::size_t i = 0; i < count; ++i) {
        if (std::fabs(frames[i * channels + c]) >= fullScale) {
            if (run.frames == 0)
                run.first = at + static_cast<std::int64_t>(i);
            ++run.frames;
        } else if (run.frames > 0) {
            if (run.first == m_first)
                m_result.clips.atStart[c] = run;
            else if (run.frames >= kMinClipRun)
                m_result.clips.inside.push_back({static_cast<int>(c), run.first, run.frames});
            run = {};
        }
    }
}

void PartMeasure::closeRuns(std::int64_t at)
{
    for (std::size_t c = 0; c < m_runs.size(); ++c) {
        OpenRun& run = m_runs[c];
        if (run.frames == 0)
            continue;
        // A run over the whole part is both.
        if (run.first == m_first)
            m_result.clips.atStart[c] = run;
        if (run.first + run.frames == at)
            m_result.clips.atEnd[c] = run;
        run = {};
    }
}

PartResult PartMeasure::run()
{
    const auto channels = static_cast<std::size_t>(m_info.channels);
    const std::int64_t block = std::max<std::int64_t>(1, std::llround(m_info.rate / 10.0));
    m_result.peaks.assign(channels, 0.0);
    m_result.sums.assign(channels, 0.0);
    m_result.squares.assign(channels, 0.0);
    m_result.clips.atStart.assign(channels, {});
    m_result.clips.atEnd.assign(channels, {});
    m_runs.assign(channels, {});

    m_result.loudness.reset(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(m_info.rate),
                                         EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_M));
    if (!m_result.loudness) {
        m_result.error = "out of memory";
        return std::move(m_result);
    }
    TruePeakMeter truePeak(m_info.channels, m_info.rate);

    // The lead-in: loudness and the true peak's filter only.
    const std::int64_t leadIn = m_first > 0 ? std::min(m_first, kLeadIn100ms * block) : 0;
    std::int64_t at = m_first - leadIn;
    if (!m_file.seek(at)) {
        m_result.error = "cannot be read to its end";
        return std::move(m_result);
    }
    std::vector<float> buffer(static_cast<std::size_t>(block) * channels);
    auto lastReport = Clock::now();
    std::int64_t unreported = 0;
    std::int64_t fed = 0; // frames given to the loudness meter
    while (at < m_end) {
        if (m_shared.stopped())
            return std::move(m_result);
        const std::int64_t want = std::min(block, m_end - at);
        const std::size_t got = m_file.read(buffer.data(), static_cast<std::size_t>(want));
        if (got == 0) {
            m_result.error = m_file.error().empty() ? "ends before its declared length" : m_file.error();
            return std::move(m_result);
        }
        ebur128_add_frames_float(m_result.loudness.get(), buffer.data(), got);
        truePeak.add(buffer.data(), got);
        fed += static_cast<std::int64_t>(got);
        if (at >= m_first) {
            const double squares = addStats(buffer.data(), got, at);
            double window = -HUGE_VAL;
            ebur128_loudness_window(m_result.loudness.get(), 100, &window);
            m_result.blockEnergies.push_back(energyOf(window));
            if (fed >= 4 * block) {
                double momentary = -HUGE_VAL;
                ebur128_loudness_momentary(m_result.loudness.get(), &momentary);
                if (std::isfinite(momentary))
                    m_result.maxMomentary = std::max(m_result.maxMomentary.value_or(momentary), momentary);
            }
            TimelinePoint point;
            point.truePeak = truePeak.lastPeak();
            point.rms = std::sqrt(squares / static_cast<double>(got * channels));
            m_result.timeline.push_back(point);
        }
        if (at >= m_first)
            unreported += static_cast<std::int64_t>(got);
        at += static_cast<std::int64_t>(got);
        if (m_shared.control.progress && Clock::now() - lastReport > std::chrono::milliseconds(100)) {
            m_shared.control.progress(m_shared.framesDone += unreported);
            unreported = 0;
            lastReport = Clock::now();
        }
    }
    m_shared.framesDone += unreported;
    closeRuns(at);
    if (m_last)
        truePeak.finish();
    for (std::size_t c = 0; c < channels; ++c)
        m_result.truePeaks.push_back(std::max(truePeak.peak(static_cast<int>(c)), m_result.peaks[c]));
    return std::move(m_result);
}

// The parts' clipped runs as one list by time, runs across a part's edge joined.
void joinClips(const std::vector<PartResult>& parts, int channels, Measurement& measurement)
{
    std::vector<ClipRun> runs;
    auto emit = [&runs](std::size_t channel, const OpenRun& run) {
        if (run.frames >= kMinClipRun)
            runs.push_back({static_cast<int>(channel), run.first, run.frames});
    };
    // Per channel: a run that reached the end of the part before.
    std::vector<OpenRun> carried(static_cast<std::size_t>(channels));
    for (const PartResult& part : parts) {
        for (std::size_t c = 0; c < carried.size(); ++c) {
            const OpenRun& start = part.clips.atStart[c];
            const OpenRun& end = part.clips.atEnd[c];
            const bool wholePart = start.frames > 0 && end.frames > 0 && start.first == end.first;
            OpenRun& open = carried[c];
            if (start.frames > 0 && open.frames > 0 && open.first + open.frames == start.first) {
                open.frames += start.frames;
            } else {
                emit(c, open);
                open = start;
            }
            if (!wholePart) {
                emit(c, open);
                open = end;
            }
        }
        runs.insert(runs.end(), part.clips.inside.begin(), part.clips.inside.end());
    }
    for (std::size_t c = 0; c < carried.size(); ++c)
        if (carried[c].frames >= kMinClipRun)
            runs.push_back({static_cast<int>(c), carried[c].first, carried[c].frames});
    std::sort(runs.begin(), runs.end(), [](const ClipRun& a, const ClipRun& b) {
        return a.firstFrame != b.firstFrame ? a.firstFrame < b.firstFrame : a.channel < b.channel;
    });
    for (const ClipRun& run : runs) {
        ChannelFigures& figures = measurement.channels[static_cast<std::size_t>(run.channel)];
        figures.clippedSamples += run.frames;
        ++figures.clipRuns;
        measurement.file.clippedSamples += run.frames;
        ++measurement.file.clipRuns;
    }
    if (runs.size() > kMaxListedClipRuns)
        runs.resize(kMaxListedClipRuns);
    measurement.clipRuns = std::move(runs);
}

void combineLoudness(std::vector<PartResult>& parts, Measurement& measurement)
{
    std::vector<ebur128_state*> states;
    states.reserve(parts.size());
    for (PartResult& part : parts)
        states.push_back(part.loudness.get());
    double integrated = -HUGE_VAL;
    if (ebur128_loudness_global_multiple(states.data(), states.size(), &integrated) == EBUR128_SUCCESS &&
        std::isfinite(integrated)) {
        measurement.loudness.integratedLufs = integrated;
        double range = 0.0;
        if (ebur128_loudness_range_multiple(states.data(), states.size(), &range) == EBUR128_SUCCESS)
            measurement.loudness.rangeLu = range;
    }
    for (const PartResult& part : parts)
        if (part.maxMomentary)
            measurement.loudness.maxMomentaryLufs = std::max(
                measurement.loudness.maxMomentaryLufs.value_or(*part.maxMomentary), *part.maxMomentary);

    // Short-term loudness every 100 ms, from the 30 blocks up to there, across the parts.
    std::vector<double> energies;
    for (PartResult& part : parts) {
        energies.insert(energies.end(), part.blockEnergies.begin(), part.blockEnergies.end());
        measurement.timeline.insert(measurement.timeline.end(), part.timeline.begin(), part.timeline.end());
    }
    constexpr std::size_t kShortTermBlocks = 30;
    double sum = 0.0;
    for (std::size_t i = 0; i < energies.size(); ++i) {
        sum += energies[i];
        if (i >= kShortTermBlocks)
            sum -= energies[i - kShortTermBlocks];
        if (i + 1 < kShortTermBlocks)
            continue;
        // Recomputed now and then, so that the running sum gathers no error.
        if (i % 1000 == 0) {
            sum = 0.0;
            for (std::size_t k = i + 1 - kShortTermBlocks; k <= i; ++k)
                sum += energies[k];
        }
        const std::optional<double> shortTerm = lufsOf(sum / kShortTermBlocks);
        measurement.timeline[i].shortTermLufs = shortTerm;
        if (shortTerm)
            measurement.loudness.maxShortTermLufs = std::max(measurement.loudness.maxShortTermLufs.value_or(*shortTerm),
                                                             *shortTerm);
    }
}

bool partable(const AudioInfo& info)
{
    const bool exactSeek = info.sampleFormat.find("bit") != std::string::npos || info.container == "FLAC";
    return exactSeek && info.seconds() >= kPartedSeconds;
}

} // namespace

MeasureResult measureAudio(AudioFile& file, const MeasureControl& control)
{
    MeasureResult result;
    const AudioInfo& info = file.info();
    Shared shared{control};

    const int partCount = partable(info) ? std::max(1, control.threads) : 1;
    const std::int64_t block = std::max<std::int64_t>(1, std::llround(info.rate / 10.0));
    std::vector<std::unique_ptr<AudioFile>> readers;
    std::vector<std::int64_t> bounds{0};
    for (int p = 1; p < partCount; ++p)
        bounds.push_back(info.frames * p / partCount / block * block);
    bounds.push_back(info.frames);

    std::vector<PartResult> parts(static_cast<std::size_t>(partCount));
    std::vector<std::thread> threads;
    for (int p = 0; p < partCount; ++p) {
        AudioFile* reader = &file;
        if (p > 0) {
            OpenResult another = file.another();
            if (!another.ok()) {
                result.error = another.error;
                return result;
            }
            readers.push_back(std::move(another.file));
            reader = readers.back().get();
        }
        auto work = [reader, p, &bounds, &parts, &shared, partCount] {
            PartMeasure part(*reader, bounds[static_cast<std::size_t>(p)], bounds[static_cast<std::size_t>(p) + 1],
                             p + 1 == partCount, shared);
            parts[static_cast<std::size_t>(p)] = part.run();
            if (!parts[static_cast<std::size_t>(p)].error.empty())
                shared.failed = true;
        };
        if (p + 1 == partCount)
            work();
        else
            threads.emplace_back(work);
    }
    for (std::thread& thread : threads)
        thread.join();

    if (control.cancel && control.cancel->load()) {
        result.cancelled = true;
        result.error = "cancelled";
        return result;
    }
    for (const PartResult& part : parts)
        if (!part.error.empty()) {
            result.error = part.error;
            return result;
        }
    if (control.progress)
        control.progress(shared.framesDone.load());

    Measurement measurement;
    measurement.info = info;
    const auto channels = static_cast<std::size_t>(info.channels);
    measurement.channels.resize(channels);
    double allSquares = 0.0;
    for (std::size_t c = 0; c < channels; ++c) {
        ChannelFigures& figures = measurement.channels[c];
        double sum = 0.0;
        double squares = 0.0;
        for (const PartResult& part : parts) {
            figures.samplePeak = std::max(figures.samplePeak, part.peaks[c]);
            figures.truePeak = std::max(figures.truePeak, part.truePeaks[c]);
            sum += part.sums[c];
            squares += part.squares[c];
        }
        const auto frames = static_cast<double>(info.frames);
        figures.mean = sum / frames;
        figures.rms = std::sqrt(squares / frames);
        allSquares += squares;
        measurement.file.samplePeak = std::max(measurement.file.samplePeak, figures.samplePeak);
        measurement.file.truePeak = std::max(measurement.file.truePeak, figures.truePeak);
        if (std::fabs(figures.mean) > std::fabs(measurement.file.mean))
            measurement.file.mean = figures.mean;
    }
    measurement.file.rms = std::sqrt(allSquares / (static_cast<double>(info.frames) * static_cast<double>(channels)));
    joinClips(parts, info.channels, measurement);
    combineLoudness(parts, measurement);
    result.measurement = std::move(measurement);
    return result;
}

MeasureResult measureFile(const std::string& path, const MeasureControl& control)
{
    OpenResult opened = AudioFile::open(path);
    if (!opened.ok()) {
        MeasureResult result;
        result.error = opened.error;
        return result;
    }
    return measureAudio(*opened.file, control);
}

} // namespace measure
