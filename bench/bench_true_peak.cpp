// The true peak meter beside libebur128's: first the errors of both on steady
// sines of every phase against their analytic peak, then the time of both on
// 10 minutes of stereo pink noise at 48 kHz, beside libebur128's integrated
// loudness and loudness range of the same noise.
#include "dsp/TruePeak.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

const double kPi = std::acos(-1.0);
// The analytic peak of every test sine, and so the 0 dB reference of the errors in Worst::take().
constexpr double kAmplitude = 0.5;
constexpr int kNoiseRate = 48000;
constexpr std::size_t kChunk = kNoiseRate / 10; // the 100 ms a caller plots

struct Ebur128Deleter {
    // ebur128_destroy() wants the address of the pointer, to null it; here that is the deleter's
    // own copy.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using Ebur128 = std::unique_ptr<ebur128_state, Ebur128Deleter>;

// A steady sine, faded in and out over 10 ms so that neither end rings.
std::vector<float> steadySine(double frequency, int rate, double phase)
{
    // A quarter of a second: 12000 frames at 48 kHz, with fades of 480.
    const auto frames = static_cast<std::size_t>(rate / 4);
    const auto fade = static_cast<std::size_t>(rate / 100);
    std::vector<float> x(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        // The distance to the nearer end lets one formula make both fades: the gain is 0 at either
        // end, 0.5 at 240 of 480 frames, and 1 from 480 on.
        const std::size_t edge = std::min(n, frames - 1 - n);
        const double gain = edge < fade
                                ? 0.5 - 0.5 * std::cos(kPi * static_cast<double>(edge) / static_cast<double>(fade))
                                : 1.0;
        x[n] = static_cast<float>(gain * kAmplitude *
                                  std::sin(2.0 * kPi * frequency * static_cast<double>(n) / rate + phase));
    }
    return x;
}

double oursOn(const std::vector<float>& x, int rate)
{
    dsp::TruePeakMeter meter(1, rate);
    meter.add(x.data(), x.size());
    // Comes after the last add() and before peak() is read, the same order as in the timed run
    // below.
    meter.finish();
    return meter.peak(0);
}

double ebur128On(const std::vector<float>& x, int rate)
{
    // A new state for each sine, since libebur128 keeps the highest peak of all the frames a state
    // has been given.
    Ebur128 state(ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_TRUE_PEAK));
    ebur128_add_frames_float(state.get(), x.data(), x.size());
    double peak = 0.0;
    ebur128_true_peak(state.get(), 0, &peak);
    return peak;
}

struct Worst {
    double error = 0.0; // dB, the largest magnitude
    double frequency = 0.0;

    void take(double peak, double frequency)
    {
        // Signed, so that the table shows whether a meter reads high or low, but compared by
        // magnitude: a peak of 0.49 (-0.175 dB) replaces one of 0.51 (+0.172 dB). On a tie the
        // earlier frequency stays.
        const double e = 20.0 * std::log10(peak / kAmplitude);
        if (std::fabs(e) > std::fabs(error)) {
            error = e;
            this->frequency = frequency;
        }
    }
};

void printSineSweep()
{
    std::printf("Steady sines, 1 to 16 kHz in steps of 500 Hz, 16 phases each: the largest error against the\n"
                "analytic peak, in dB, and the frequency where it is.\n");
    std::printf("%8s  %-24s  %-24s\n", "rate", "this meter", "libebur128");
    for (const int rate : {44100, 48000}) {
        Worst ours;
        Worst theirs;
        for (int step = 2; step <= 32; ++step)
            for (int k = 0; k < 16; ++k) {
                const double f = 500.0 * step;
                // Phases 22.5 degrees apart move the samples against the crest. At 48 kHz a 12 kHz
                // sine has four samples a period: with k = 0 they hit the crest, with k = 2 (45
                // degrees) none exceeds 0.354 of the 0.5, 3 dB low, and the meter has to find the
                // rest between them.
                const std::vector<float> x = steadySine(f, rate, 2.0 * kPi * k / 16.0);
                ours.take(oursOn(x, rate), f);
                theirs.take(ebur128On(x, rate), f);
            }
        std::printf("%8d  %+7.3f dB at %5.0f Hz     %+7.3f dB at %5.0f Hz\n", rate, ours.error, ours.frequency,
                    theirs.error, theirs.frequency);
    }
    std::printf("\n");
}

// Interleaved stereo pink noise (Paul Kellet's filter of white noise), about
// -20 dBFS r.m.s.
const std::vector<float>& pinkNoise()
{
    // Built on the first call and shared from then on: 28.8 million frames, 57.6 million floats,
    // about 230 MB.
    static const std::vector<float> noise = [] {
        const std::size_t frames = 600 * static_cast<std::size_t>(kNoiseRate);
        std::vector<float> x(2 * frames);
        // The fixed seed gives each run the same noise, so that times and peaks can be compared
        // between runs.
        std::mt19937 random(1770);
        std::uniform_real_distribution<float> white(-1.0f, 1.0f);
        // One channel after the other from the same random sequence, so that left and right
        // differ; the filter starts from zero for each.
        for (std::size_t c = 0; c < 2; ++c) {
            float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
            for (std::size_t n = 0; n < frames; ++n) {
                const float w = white(random);
                b0 = 0.99886f * b0 + w * 0.0555179f;
                b1 = 0.99332f * b1 + w * 0.0750759f;
                b2 = 0.96900f * b2 + w * 0.1538520f;
                b3 = 0.86650f * b3 + w * 0.3104856f;
                b4 = 0.55000f * b4 + w * 0.5329522f;
                b5 = -0.7616f * b5 - w * 0.0168980f;
                x[2 * n + c] = 0.05f * (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f);
                // Set after the output is written, so that each sample adds the white value of the
                // one before it; moved up, it would change the filter.
                b6 = w * 0.115926f;
            }
        }
        return x;
    }();
    return noise;
}

std::size_t noiseFrames()
{
    return pinkNoise().size() / 2;
}

void truePeakOfThisMeter(benchmark::State& state)
{
    const std::vector<float>& noise = pinkNoise();
    double peak = 0.0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        // A new meter in each iteration, so that each one measures the whole ten minutes from the
        // start; setting it up is part of the time.
        dsp::TruePeakMeter meter(2, kNoiseRate);
        double plotted = 0.0;
        for (std::size_t at = 0; at < noiseFrames(); at += kChunk) {
            // `at` counts frames and the data is interleaved, hence the 2. The noise makes 6000
            // full chunks; std::min keeps the last one inside the data should the lengths no
            // longer divide evenly.
            meter.add(noise.data() + 2 * at, std::min(kChunk, noiseFrames() - at));
            // Read after every chunk, as a plotting caller would, so that the time includes it;
            // DoNotOptimize() below keeps the result from being dropped.
            plotted = std::max(plotted, meter.lastPeak());
        }
        meter.finish();
        peak = std::max(meter.peak(0), meter.peak(1));
        benchmark::DoNotOptimize(plotted);
    }
    // From the last iteration; all of them measure the same noise. A peak of 0.5 would show as
    // -6.02.
    state.counters["dBTP"] = 20.0 * std::log10(peak);
}
BENCHMARK(truePeakOfThisMeter)->Unit(benchmark::kMillisecond);

void truePeakOfLibebur128(benchmark::State& state)
{
    const std::vector<float>& noise = pinkNoise();
    double peak = 0.0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        Ebur128 meter(ebur128_init(2, kNoiseRate, EBUR128_MODE_TRUE_PEAK));
        double plotted = 0.0;
        for (std::size_t at = 0; at < noiseFrames(); at += kChunk) {
            ebur128_add_frames_float(meter.get(), noise.data() + 2 * at, std::min(kChunk, noiseFrames() - at));
            for (unsigned c = 0; c < 2; ++c) {
                double last = 0.0;
                // The peak of the latest chunk alone, which libebur128 gives one channel at a
                // time; the larger of the two is plotted.
                ebur128_prev_true_peak(meter.get(), c, &last);
                plotted = std::max(plotted, last);
            }
        }
        // Declared outside the loop for the counter, so it is cleared here before the maximum over
        // the channels is taken.
        peak = 0.0;
        for (unsigned c = 0; c < 2; ++c) {
            double p = 0.0;
            ebur128_true_peak(meter.get(), c, &p);
            peak = std::max(peak, p);
        }
        benchmark::DoNotOptimize(plotted);
    }
    state.counters["dBTP"] = 20.0 * std::log10(peak);
}
BENCHMARK(truePeakOfLibebur128)->Unit(benchmark::kMillisecond);

void loudnessOfLibebur128(benchmark::State& state)
{
    const std::vector<float>& noise = pinkNoise();
    double loudness = 0.0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        // Only the modes for the two loudness figures are asked for, so that no true peak work is
        // in this time.
        Ebur128 meter(ebur128_init(2, kNoiseRate, EBUR128_MODE_I | EBUR128_MODE_LRA));
        for (std::size_t at = 0; at < noiseFrames(); at += kChunk)
            ebur128_add_frames_float(meter.get(), noise.data() + 2 * at, std::min(kChunk, noiseFrames() - at));
        double range = 0.0;
        // Both figures are read once, after all the noise is in; the range is computed for its
        // cost and not reported.
        ebur128_loudness_global(meter.get(), &loudness);
        ebur128_loudness_range(meter.get(), &range);
        benchmark::DoNotOptimize(range);
    }
    // A label, not a counter: the CSV report takes only counters every benchmark of the file has.
    char label[32];
    std::snprintf(label, sizeof label, "%.2f LUFS", loudness);
    state.SetLabel(label);
}
BENCHMARK(loudnessOfLibebur128)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken the benchmark library's own options out of argv; anything left is
    // unknown and ends the program before the long sweep.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Runs on every start, whichever benchmarks are selected, and prints its table ahead of their
    // report.
    printSineSweep();
    // Generates the noise before the first benchmark starts; the benchmarks then get the finished
    // vector by reference.
    pinkNoise();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
