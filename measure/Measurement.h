#pragma once

#include "measure/AudioFile.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a recording measures: per channel and for the file, its sample and
// true peaks, r.m.s., DC and clipped runs, and its loudness (ITU-R BS.1770-4,
// EBU R128). Amplitudes are linear with full scale 1; the dB figures derive
// from them (MeasureText.h).
namespace measure {

struct ChannelFigures {
    double samplePeak = 0.0;         // the largest magnitude of a sample
    double truePeak = 0.0;           // of the signal between the samples, oversampled
    double rms = 0.0;                // plain r.m.s. (a full-scale sine: 0.7071)
    double mean = 0.0;               // the DC offset
    std::int64_t clippedSamples = 0; // samples in runs of kMinClipRun or more at full scale
    std::int64_t clipRuns = 0;
};

// Consecutive samples at full scale of one channel that count as a clip.
inline constexpr int kMinClipRun = 3;

struct ClipRun {
    int channel = 0;
    std::int64_t firstFrame = 0;
    std::int64_t frames = 0;
};

// The clipped runs listed by time; beyond this many only counted.
inline constexpr std::size_t kMaxListedClipRuns = 1000;

struct Loudness {
    std::optional<double> integratedLufs; // none when every block is gated out
    std::optional<double> rangeLu;
    std::optional<double> maxMomentaryLufs;
    std::optional<double> maxShortTermLufs;
};

// One 100 ms step of the file, for the plot over time: point i ends at
// (i + 1) * 100 ms.
struct TimelinePoint {
    std::optional<double> shortTermLufs; // of the 3 s up to here: none in the first 3 s and in silence
    double truePeak = 0.0;               // the largest of the channels over these 100 ms
    double rms = 0.0;                    // over the channels and these 100 ms
};

struct Measurement {
    AudioInfo info;
    std::vector<ChannelFigures> channels;
    // The file: the largest peaks and DC of its channels, the r.m.s. of all
    // its samples, the clips of all channels.
    ChannelFigures file;
    Loudness loudness;
    std::vector<ClipRun> clipRuns; // the first kMaxListedClipRuns, by time
    std::vector<TimelinePoint> timeline;
};

// How a measurement is run: from any thread; `cancel` is polled between
// blocks, `progress` called with the frames done so far (from the calling
// thread, at most about ten times a second).
struct MeasureControl {
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(std::int64_t framesDone)> progress;
    // 2 or more: the loudness meter runs on a thread of its own beside the
    // other figures; 1: all on the calling thread. The figures are the same.
    int threads = 2;
};

struct MeasureResult {
    std::optional<Measurement> measurement;
    std::string error; // "no audio", "cancelled"...
    bool cancelled = false;

    bool ok() const { return measurement.has_value(); }
};

MeasureResult measureFile(const std::string& path, const MeasureControl& control = {});
MeasureResult measureAudio(AudioFile& file, const MeasureControl& control = {});

} // namespace measure
