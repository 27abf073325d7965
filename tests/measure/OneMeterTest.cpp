// The loudness of recordings of real sounds (speech, noise) and of irregular
// signals is that of one libebur128 meter fed all of their samples in order:
// integrated, range, the largest momentary and short-term loudness and the
// short-term loudness every 100 ms, on one thread or two.
#include "measure/Measurement.h"
#include "tests/measure/Signals.h"
#include "tests/support/TempFolder.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>

namespace measure {
namespace {

// What one meter reads of a file: after each 100 ms, the momentary
// loudness from 400 ms on and the short-term loudness from 3 s on.
struct Reference {
    // An empty value means that the meter gave no finite figure, as for silence; expectNear then
    // wants the measurement to be empty too.
    std::optional<double> integrated;
    std::optional<double> range;
    std::optional<double> maxMomentary;
    std::optional<double> maxShortTerm;
    // One entry for each block read, empty ones included, so that entry i belongs to the same
    // moment as entry i of the measured timeline.
    std::vector<std::optional<double>> shortTerm;
};

// libebur128 reports minus infinity for a loudness with nothing above its gate; that becomes an
// empty value here, as it could not be compared by distance.
std::optional<double> finite(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// An empty value leaves the largest as it was, and the first real one replaces an empty largest
// whatever its sign or size.
void keepLargest(std::optional<double>& largest, std::optional<double> value)
{
    if (value)
        largest = std::max(largest.value_or(*value), *value);
}

// The momentary and short-term loudness cover only the latest 400 ms and 3 s, so they are read
// between blocks; integrated loudness and range cover everything fed, so they are read once after
// the last block.
Reference oneMeter(const std::string& path)
{
    Reference reference;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return reference;
    }
    ebur128_state* meter = ebur128_init(static_cast<unsigned>(info.channels),
                                        static_cast<unsigned long>(info.samplerate),
                                        EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_M | EBUR128_MODE_S);
    // A rate without a whole number of frames in 100 ms is rounded: 11025 Hz gives 1102.5 and so
    // blocks of 1103 frames. The 551250 frames of the bursts then make 500 blocks, the last one
    // short.
    const long block = std::lround(info.samplerate / 10.0);
    std::vector<float> samples(static_cast<std::size_t>(block * info.channels));
    sf_count_t fed = 0;
    // The last read may return fewer frames than a block; they are still fed and still get a
    // timeline entry.
    for (sf_count_t got; (got = sf_readf_float(file, samples.data(), block)) > 0;) {
        ebur128_add_frames_float(meter, samples.data(), static_cast<std::size_t>(got));
        fed += got;
        double value = -HUGE_VAL;
        // Adding 9 before dividing by 10 rounds 400 ms up to whole frames, so no momentary value
        // is taken from a window that is not yet full. At 48000 Hz this is 19200 frames, reached
        // with the fourth block.
        if (fed >= (sf_count_t{4} * info.samplerate + 9) / 10 &&
            ebur128_loudness_momentary(meter, &value) == EBUR128_SUCCESS)
            keepLargest(reference.maxMomentary, finite(value));
        value = -HUGE_VAL;
        // At 11025 Hz, 3 s are 33075 frames: 29 blocks hold 31987 and 30 hold 33090, so the first
        // short-term value is entry 29.
        if (fed >= sf_count_t{3} * info.samplerate && ebur128_loudness_shortterm(meter, &value) == EBUR128_SUCCESS) {
            reference.shortTerm.push_back(finite(value));
            keepLargest(reference.maxShortTerm, finite(value));
        } else {
            // The empty entry keeps the place of this block; without it all later entries would be
            // compared with the wrong time.
            reference.shortTerm.emplace_back();
        }
    }
    double value = -HUGE_VAL;
    if (ebur128_loudness_global(meter, &value) == EBUR128_SUCCESS)
        reference.integrated = finite(value);
    if (ebur128_loudness_range(meter, &value) == EBUR128_SUCCESS)
        reference.range = finite(value);
    ebur128_destroy(&meter);
    sf_close(file);
    return reference;
}

bool has(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Speech by espeak-ng, said again and again at other levels with pauses
// between, the second channel a quieter copy a little later: over 40 s.
bool writeSpeech(const testsupport::TempFolder& folder, const std::string& path)
{
    const std::string said = folder.file("said.wav");
    const std::string command = "espeak-ng -s 160 -w '" + said +
                                "' 'The quick brown fox jumps over the lazy dog. Audio levels are measured in "
                                "decibels: peaks, loudness and the range between the quiet and the loud parts.'";
    if (std::system(command.c_str()) != 0)
        return false;
    SF_INFO info{};
    SNDFILE* file = sf_open(said.c_str(), SFM_READ, &info);
    if (!file || info.channels != 1)
        return false;
    std::vector<float> voice(static_cast<std::size_t>(info.frames));
    // A short read fails the whole recording rather than leaving a tail of zeros in the voice.
    const bool read = sf_readf_float(file, voice.data(), info.frames) == info.frames;
    sf_close(file);
    if (!read || voice.empty())
        return false;
    test::Signal signal;
    signal.channels = 2;
    signal.rate = info.samplerate;
    // Decibels for successive turns, starting over after eight; their spread gives the recording
    // the loudness range that the test asks for.
    const double gains[] = {0.0, -9.0, 4.0, -18.0, -3.0, -30.0, 2.0, -12.0};
    // A fiftieth of a second, 20 ms: 441 frames at 22050 Hz.
    const auto delay = static_cast<std::size_t>(info.samplerate / 50);
    // Turns are added whole, so the recording ends with the first turn that reaches 40 s, pause
    // included.
    for (std::size_t turn = 0; signal.frames() < static_cast<std::size_t>(info.samplerate) * 40; ++turn) {
        const auto gain = static_cast<float>(test::amplitudeOf(gains[turn % std::size(gains)]));
        // Running on for the delay lets the later copy on the second channel finish; the first
        // channel is silent meanwhile.
        for (std::size_t i = 0; i < voice.size() + delay; ++i) {
            signal.samples.push_back(i < voice.size() ? gain * voice[i] : 0.0f);
            signal.samples.push_back(i >= delay ? 0.5f * gain * voice[i - delay] : 0.0f);
        }
        // The count is in samples of two channels, so the pauses are 0, 1 and 2 s in turn.
        signal.samples.resize(signal.samples.size() + static_cast<std::size_t>(info.samplerate) * (turn % 3) * 2, 0.0f);
    }
    return test::writeSignal(path, signal, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
}

// Pink and brown noise by sox, swelling and fading.
bool writeNoise(const std::string& path)
{
    // With two channels, sox puts the pink noise on the first and the brown on the second. The
    // tremolo of 0.23 Hz swells about every 4.3 s, by 95 % of the level.
    const std::string command = "sox -q -n -r 44100 -c 2 -b 16 '" + path +
                                "' synth 45 pinknoise brownnoise tremolo 0.23 95 gain -9";
    return std::system(command.c_str()) == 0;
}

// Bursts of filtered noise of random lengths and levels, apart on each
// channel, with gaps of silence, at a rate of no whole number of frames in
// 100 ms.
bool writeBursts(const std::string& path)
{
    test::Signal signal;
    signal.channels = 2;
    signal.rate = 11025;
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(1770);
    std::uniform_real_distribution<double> level(-60.0, -3.0);
    std::uniform_real_distribution<double> seconds(0.05, 2.5);
    std::normal_distribution<double> noise(0.0, 0.3);
    const auto frames = static_cast<std::size_t>(signal.rate) * 50;
    signal.samples.resize(frames * 2);
    // The second channel goes on with the generator where the first left it, which is why its
    // bursts start and end at other times.
    for (std::size_t c = 0; c < 2; ++c) {
        double smoothed = 0.0;
        for (std::size_t at = 0; at < frames;) {
            // The shortest burst is 0.05 s, 551 frames, so the loop always advances; the minimum
            // cuts the last burst at the end of the signal.
            const auto length = std::min(frames - at, static_cast<std::size_t>(seconds(random) * signal.rate));
            const double gain = random() % 5 == 0 ? 0.0 : test::amplitudeOf(level(random));
            // One of four poles from 0.2 to 0.9; the higher it is, the more of the high
            // frequencies the smoothing below takes away.
            const double pole = 0.2 + 0.7 * static_cast<double>(random() % 4) / 3.0;
            for (std::size_t i = 0; i < length; ++i) {
                // The filter keeps its state from burst to burst and runs on through the gaps,
                // where only the gain is zero.
                smoothed = pole * smoothed + (1.0 - pole) * noise(random);
                signal.samples[(at + i) * 2 + c] = static_cast<float>(std::clamp(gain * smoothed * 3.0, -1.0, 1.0));
            }
            at += length;
        }
    }
    return test::writeSignal(path, signal, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
}

// ASSERT_EQ returns from this function alone, so the caller goes on to its other figures. Two
// empty values count as agreement.
void expectNear(const std::optional<double>& measured, const std::optional<double>& meter, const char* what)
{
    ASSERT_EQ(measured.has_value(), meter.has_value()) << what;
    if (meter) {
        EXPECT_NEAR(*measured, *meter, 1e-9) << what;
    }
}

TEST(OneMeter, TheLoudnessOfRealSoundsIsThatOfOneMeterOverAllTheirSamples)
{
    // The speech case holds a reference to this folder, so it must be declared before the cases
    // and outlive them.
    testsupport::TempFolder folder;
    const struct {
        const char* name;
        const char* tool; // that makes the recording, or none
        std::function<bool(const std::string&)> write;
    } cases[] = {
        {"speech", "espeak-ng", [&folder](const std::string& path) { return writeSpeech(folder, path); }},
        {"noise", "sox", writeNoise},
        {"bursts", nullptr, writeBursts},
    };
    for (const auto& c : cases) {
        // A missing tool fails the test instead of passing unnoticed, and the other recordings are
        // still measured.
        if (c.tool && !has(c.tool)) {
            ADD_FAILURE() << c.name << ": " << c.tool << " is not installed (scripts/install-deps.sh test)";
            continue;
        }
        const std::string path = folder.file(std::string(c.name) + ".wav");
        ASSERT_TRUE(c.write(path)) << c.name;
        const Reference meter = oneMeter(path);
        // Without this, a recording that neither side could measure would pass as two empty
        // values.
        ASSERT_TRUE(meter.integrated && meter.range) << c.name;
        EXPECT_GT(*meter.range, 3.0) << c.name << ": loud and quiet parts";
        // Both runs are held to the same reference, so a result that depends on how the work is
        // split shows up here.
        for (const int threads : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(threads) + " thread(s)");
            MeasureControl control;
            control.threads = threads;
            const MeasureResult result = measureFile(path, control);
            ASSERT_TRUE(result.ok()) << result.error;
            const Loudness& loudness = result.measurement->loudness;
            expectNear(loudness.integratedLufs, meter.integrated, "integrated");
            expectNear(loudness.rangeLu, meter.range, "range");
            expectNear(loudness.maxMomentaryLufs, meter.maxMomentary, "momentary");
            expectNear(loudness.maxShortTermLufs, meter.maxShortTerm, "short-term");
            const std::vector<TimelinePoint>& timeline = result.measurement->timeline;
            // The sizes must agree before the loop below indexes both lists by the length of one.
            ASSERT_EQ(timeline.size(), meter.shortTerm.size());
            for (std::size_t i = 0; i < timeline.size(); ++i)
                expectNear(timeline[i].shortTermLufs, meter.shortTerm[i], "short-term over time");
        }
    }
}

} // namespace
} // namespace measure
