// The tone made as it plays, read from rendered buffers: its level and
// frequency for each shape, its fades, its level ramps, the channels it
// plays on, and the same samples however the buffers are cut.
#include "dsp/ToneGenerator.h"
#include "dsp/ToneHarmonics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace dsp {
namespace {

using level::WaveShape;

const double kPi = std::acos(-1.0);
constexpr int kRate = 48000;
constexpr int kFade = 480; // 10 ms

std::vector<float> render(ToneGenerator& generator, std::size_t frames, int channels = 1)
{
    std::vector<float> out(frames * static_cast<std::size_t>(channels), 1.0f);
    generator.render(out.data(), frames);
    return out;
}

std::vector<float> channelOf(const std::vector<float>& interleaved, int channels, int channel)
{
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(channel); i < interleaved.size();
         i += static_cast<std::size_t>(channels))
        out.push_back(interleaved[i]);
    return out;
}

// AES17: twice the mean square, in dB.
double aes17Db(const std::vector<float>& x, std::size_t from = 0)
{
    double sum = 0.0;
    for (std::size_t n = from; n < x.size(); ++n)
        sum += static_cast<double>(x[n]) * x[n];
    return 10.0 * std::log10(2.0 * sum / static_cast<double>(x.size() - from));
}

double largest(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    double peak = 0.0;
    for (std::size_t n = from; n < std::min(to, x.size()); ++n)
        peak = std::max(peak, std::fabs(static_cast<double>(x[n])));
    return peak;
}

double largestStep(const std::vector<float>& x)
{
    double step = 0.0;
    for (std::size_t n = 1; n < x.size(); ++n)
        step = std::max(step, std::fabs(static_cast<double>(x[n]) - x[n - 1]));
    return step;
}

// From the first to the last rising zero crossing, each placed between its
// two samples by linear interpolation.
double crossingFrequency(const std::vector<float>& x, int rate)
{
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t n = 1; n < x.size(); ++n) {
        if (x[n - 1] < 0.0f && x[n] >= 0.0f) {
            const double at = static_cast<double>(n - 1) + x[n - 1] / (static_cast<double>(x[n - 1]) - x[n]);
            if (crossings == 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// The raised-cosine fade at `n` frames into a fade-in.
double fadeAt(int n)
{
    return 0.5 - 0.5 * std::cos(kPi * std::clamp(n, 0, kFade) / kFade);
}

Tone toneOf(WaveShape shape, double frequency, ToneChannels channels = ToneChannels::Both)
{
    Tone tone;
    tone.shape = shape;
    tone.frequency = frequency;
    tone.channels = channels;
    return tone;
}

TEST(ToneGenerator, LevelAndFrequencyOfEachShape)
{
    const struct {
        WaveShape shape;
        double frequency;
        int rate;
        double dbfs;
    } cases[] = {
        {WaveShape::Sine, 20, 48000, -3.0},        {WaveShape::Sine, 997, 48000, -18.0},
        {WaveShape::Sine, 20000, 48000, -6.0},     {WaveShape::Sine, 997, 44100, -40.0},
        {WaveShape::Square, 20, 48000, -10.0},     {WaveShape::Square, 997, 48000, -18.0},
        {WaveShape::Square, 20000, 48000, -20.0},  {WaveShape::Square, 1000, 96000, -6.0},
        {WaveShape::Triangle, 20, 48000, -6.0},    {WaveShape::Triangle, 997, 44100, -18.0},
        {WaveShape::Triangle, 20000, 48000, -1.0},
    };
    for (const auto& c : cases) {
        ToneGenerator generator(toneOf(c.shape, c.frequency), c.rate, 1);
        generator.setLevel(c.dbfs);
        render(generator, static_cast<std::size_t>(c.rate / 20)); // past the fade-in
        // A second of whole-hertz tones is whole periods.
        const std::vector<float> x = render(generator, static_cast<std::size_t>(c.rate));
        const std::string name = std::string(level::waveformName(c.shape)) + " " + std::to_string(c.frequency) +
                                 " Hz at " + std::to_string(c.rate);
        EXPECT_NEAR(aes17Db(x), c.dbfs, 0.01) << name;
        EXPECT_NEAR(crossingFrequency(x, c.rate) / c.frequency, 1.0, 1e-4) << name;
        // The largest sample is the tone's peak, which passes no further.
        const double peak = tonePeak(toneOf(c.shape, c.frequency), c.dbfs, c.rate);
        EXPECT_LE(largest(x), peak * (1.0 + 1e-6)) << name;
        EXPECT_GE(largest(x), peak * 0.99) << name;
    }
}

// A square at +3 dBFS has its flat top at full scale: its overshoot passes
// it, where a sine at 0 dBFS just reaches it.
TEST(ToneGenerator, ASquaresOvershootPassesFullScale)
{
    EXPECT_GT(tonePeak(toneOf(WaveShape::Square, 50.0), 3.0, 44100), 1.0);
    EXPECT_NEAR(tonePeak(toneOf(WaveShape::Sine, 50.0), 0.0, 44100), 1.0, 1e-12);
}

// The peak worked out from where it falls, against the tone sampled at
// 2^16 points a period: nothing sampled passes it, and the sampling comes
// within the grid's error of it. From the most harmonics (a 20 Hz square at
// 48 kHz: 540) to one.
TEST(ToneGenerator, PeakIsTheLargestMagnitudeOfTheTone)
{
    const struct {
        WaveShape shape;
        double frequency;
        int rate;
    } cases[] = {
        {WaveShape::Square, 20, 48000},   {WaveShape::Square, 21, 48000},    {WaveShape::Square, 997, 48000},
        {WaveShape::Square, 1000, 44100}, {WaveShape::Square, 5000, 48000},  {WaveShape::Square, 9000, 48000},
        {WaveShape::Triangle, 20, 48000}, {WaveShape::Triangle, 997, 44100}, {WaveShape::Triangle, 7000, 48000},
        {WaveShape::Sine, 20, 48000},     {WaveShape::Sine, 1000, 96000},
    };
    constexpr int kSteps = 1 << 16;
    for (const auto& c : cases) {
        const std::vector<Harmonic> harmonics = harmonicsOf(c.shape, c.frequency, c.rate, -6.0);
        const HarmonicSum sum(harmonics);
        double sampled = 0.0;
        for (int i = 0; i < kSteps; ++i)
            sampled = std::max(sampled, std::fabs(sum.at(2.0 * kPi * i / kSteps)));
        const double peak = tonePeak(toneOf(c.shape, c.frequency), -6.0, c.rate);
        const std::string name = std::string(level::waveformName(c.shape)) + " " + std::to_string(c.frequency) +
                                 " Hz at " + std::to_string(c.rate) + ", " + std::to_string(harmonics.size()) +
                                 " harmonics";
        EXPECT_LE(sampled, peak * (1.0 + 1e-9)) << name;
        EXPECT_GE(sampled, peak * (1.0 - 2e-3)) << name;
    }
    // The square's overshoot (Gibbs): 17.9 % over its flat top, the r.m.s.
    // of a sine of amplitude 1, with many harmonics.
    const std::vector<Harmonic> square = harmonicsOf(WaveShape::Square, 20.0, kRate, 0.0);
    EXPECT_NEAR(harmonicPeak(WaveShape::Square, square) * std::sqrt(2.0), 1.179, 0.002);
}

// A sweep of the frequency, as Up held on the window's frequency box makes
// it (a step each 30 ms), keeps the tone's level: each new frequency is
// crossfaded in at the same gain, in phase, with no fade through silence.
TEST(ToneGenerator, AFrequencySweepKeepsItsLevel)
{
    constexpr std::size_t kStep = 1440; // 30 ms
    for (const WaveShape shape : {WaveShape::Sine, WaveShape::Square, WaveShape::Triangle}) {
        const double start = shape == WaveShape::Sine ? 997.0 : 20.0;
        ToneGenerator generator(toneOf(shape, start), kRate, 1);
        generator.setLevel(-10.0);
        render(generator, 4800); // past the fade-in
        std::vector<float> x;
        for (int step = 1; step <= 200; ++step) {
            generator.setTone(toneOf(shape, start + step));
            const std::vector<float> part = render(generator, kStep);
            x.insert(x.end(), part.begin(), part.end());
        }
        const std::string name(level::waveformName(shape));
        EXPECT_NEAR(aes17Db(x), -10.0, 0.05) << name;
        if (shape == WaveShape::Sine) {
            // Its crest in every 10 ms, at full height (within a sample of it).
            const double amplitude = std::pow(10.0, -10.0 / 20.0);
            for (std::size_t at = 0; at + 480 <= x.size(); at += 480)
                ASSERT_NEAR(largest(x, at, at + 480), amplitude, 5e-3 * amplitude) << at;
        }
    }
}

// The sum the tones are made of against each harmonic's sine taken on its
// own, at phases all round: from the most harmonics a tone has (a 20 Hz
// square at 48 kHz: 540) to a few, and with fewer than a chain's worth.
TEST(ToneGenerator, HarmonicSumIsTheSumOfTheSines)
{
    const struct {
        WaveShape shape;
        double frequency;
        int rate;
    } cases[] = {
        {WaveShape::Sine, 997, 48000},     {WaveShape::Sine, 20000, 44100},   {WaveShape::Square, 20, 48000},
        {WaveShape::Square, 20, 384000},   {WaveShape::Square, 997, 44100},   {WaveShape::Square, 3000, 48000},
        {WaveShape::Square, 7000, 48000},  {WaveShape::Triangle, 20, 48000},  {WaveShape::Triangle, 1000, 96000},
        {WaveShape::Triangle, 5000, 8000}, {WaveShape::Triangle, 997, 44100},
    };
    for (const auto& c : cases) {
        const std::vector<Harmonic> harmonics = harmonicsOf(c.shape, c.frequency, c.rate, 0.0);
        const HarmonicSum sum(harmonics);
        double error = 0.0;
        for (int i = 0; i < 4000; ++i) {
            const double phase = 2.0 * kPi * (i + 0.37) / 4000.0;
            double exact = 0.0;
            for (const Harmonic& h : harmonics)
                exact += h.amplitude * std::sin(h.number * phase);
            error = std::max(error, std::fabs(sum.at(phase) - exact));
        }
        EXPECT_LT(error, 1e-9) << level::waveformName(c.shape) << " " << c.frequency << " Hz at " << c.rate << ", "
                               << harmonics.size() << " harmonics";
    }
}

TEST(ToneGenerator, FadesInAtTheStartAndOutAfterStop)
{
    const double amplitude = std::pow(10.0, -6.0 / 20.0);
    ToneGenerator generator(toneOf(WaveShape::Sine, 1000.0), kRate, 1);
    generator.setLevel(-6.0);

    const std::vector<float> in = render(generator, kFade + 48);
    EXPECT_EQ(in[0], 0.0f);
    for (int n = 0; n < kFade; ++n)
        ASSERT_LE(std::fabs(in[static_cast<std::size_t>(n)]), amplitude * fadeAt(n) + 1e-6) << n;
    EXPECT_GT(largest(in, kFade / 2, kFade / 2 + 48), 0.4 * amplitude); // it does rise during the fade
    EXPECT_NEAR(largest(in, kFade), amplitude, 1e-4);                   // and is whole after 10 ms

    render(generator, 1000);
    generator.stop();
    EXPECT_FALSE(generator.finished()); // not cut off before the fade-out is rendered
    const std::vector<float> out = render(generator, kFade + 1);
    for (int n = 0; n <= kFade; ++n)
        ASSERT_LE(std::fabs(out[static_cast<std::size_t>(n)]), amplitude * fadeAt(kFade - n) + 1e-6) << n;
    EXPECT_GT(largest(out, 0, 48), 0.99 * amplitude);
    EXPECT_EQ(out[kFade], 0.0f);
    EXPECT_TRUE(generator.finished());
    EXPECT_EQ(largest(render(generator, 4800)), 0.0);
}

TEST(ToneGenerator, LevelChangesRampWithoutSteps)
{
    // The largest step of the steady tone at the higher level.
    ToneGenerator steady(toneOf(WaveShape::Sine, 1000.0), kRate, 1);
    steady.setLevel(-6.0);
    render(steady, std::size_t{2} * kFade);
    const double ownStep = largestStep(render(steady, 4800));

    ToneGenerator generator(toneOf(WaveShape::Sine, 1000.0), kRate, 1);
    generator.setLevel(-20.0);
    std::vector<float> x = render(generator, 4800);
    const std::size_t change = x.size() - 1; // the last frame before the change counts in the steps
    generator.setLevel(-6.0);
    for (const float v : render(generator, 4800))
        x.push_back(v);
    EXPECT_LE(largestStep({x.begin() + static_cast<std::ptrdiff_t>(change), x.end()}), ownStep * 1.01 + 1e-6);

    const std::vector<float> after(x.begin() + static_cast<std::ptrdiff_t>(change + 1), x.end());
    // On the way over 20 ms: about halfway after 10 ms (1 ms periods)...
    const double halfway = largest(after, 480, 528);
    EXPECT_GT(halfway, 0.25);
    EXPECT_LT(halfway, 0.35);
    // ...and there from 20 ms on.
    EXPECT_NEAR(aes17Db({after.begin() + 960, after.end()}), -6.0, 0.01);

    // A new level midway through a ramp starts from where the gain stands.
    generator.setLevel(-30.0);
    const std::vector<float> down = render(generator, 480);
    generator.setLevel(-std::numeric_limits<double>::infinity());
    std::vector<float> end = render(generator, 2400);
    EXPECT_LE(largestStep(down), ownStep * 1.01 + 1e-6);
    EXPECT_LT(std::fabs(end.front() - down.back()), ownStep);
    EXPECT_EQ(largest(end, 960), 0.0); // silence after 20 ms
}

TEST(ToneGenerator, SetToneFadesOutChangesAndFadesIn)
{
    const double amplitude = std::pow(10.0, -10.0 / 20.0);
    ToneGenerator generator(toneOf(WaveShape::Sine, 1000.0), kRate, 2);
    generator.setLevel(-10.0);
    render(generator, 4800, 2);

    const Tone square = toneOf(WaveShape::Square, 500.0, ToneChannels::Left);
    generator.setTone(square);
    const std::vector<float> x = render(generator, 48000, 2);
    const std::vector<float> left = channelOf(x, 2, 0);
    const std::vector<float> right = channelOf(x, 2, 1);
    for (int n = 0; n <= kFade; ++n) {
        const double bound = amplitude * fadeAt(kFade - n) + 1e-6;
        ASSERT_LE(std::fabs(left[static_cast<std::size_t>(n)]), bound) << n;
        ASSERT_LE(std::fabs(right[static_cast<std::size_t>(n)]), bound) << n;
    }
    // The square fades in from its first frame on, on the left alone.
    const double squarePeak = tonePeak(square, -10.0, kRate);
    for (int n = 0; n <= kFade; ++n)
        ASSERT_LE(std::fabs(left[static_cast<std::size_t>(kFade + 1 + n)]), squarePeak * fadeAt(n) + 1e-6) << n;
    EXPECT_EQ(largest(right, kFade), 0.0);
    const std::vector<float> steady(left.begin() + 4800, left.end()); // 0.9 s: whole periods
    EXPECT_NEAR(aes17Db(steady), -10.0, 0.01);
    EXPECT_NEAR(crossingFrequency(steady, kRate) / 500.0, 1.0, 1e-4);
}

TEST(ToneGenerator, PlaysOnTheChosenChannels)
{
    const struct {
        int channels;
        ToneChannels choice;
        std::vector<bool> playing;
    } cases[] = {
        {1, ToneChannels::Left, {true}},
        {1, ToneChannels::Right, {true}},
        {2, ToneChannels::Left, {true, false}},
        {2, ToneChannels::Right, {false, true}},
        {2, ToneChannels::Both, {true, true}},
        {4, ToneChannels::Both, {true, true, false, false}},
        {3, ToneChannels::Right, {false, true, false}},
    };
    for (const auto& c : cases) {
        ToneGenerator generator(toneOf(WaveShape::Triangle, 440.0, c.choice), kRate, c.channels);
        generator.setLevel(-12.0);
        const std::vector<float> x = render(generator, 4800, c.channels);
        ToneGenerator mono(toneOf(WaveShape::Triangle, 440.0), kRate, 1);
        mono.setLevel(-12.0);
        const std::vector<float> tone = render(mono, 4800);
        for (int channel = 0; channel < c.channels; ++channel) {
            const std::vector<float> played = channelOf(x, c.channels, channel);
            if (c.playing[static_cast<std::size_t>(channel)])
                EXPECT_EQ(played, tone) << c.channels << " channels, channel " << channel;
            else
                EXPECT_EQ(largest(played), 0.0) << c.channels << " channels, channel " << channel;
        }
    }
}

TEST(ToneGenerator, BuffersOfAnySizeGiveTheSameSamples)
{
    const Tone first = toneOf(WaveShape::Square, 997.0);
    const Tone second = toneOf(WaveShape::Triangle, 20.0, ToneChannels::Right);
    ToneGenerator whole(first, kRate, 2);
    ToneGenerator cut(first, kRate, 2);
    const std::size_t chunks[] = {1, 7, 33, 479, 1001, 2, 4801};
    std::size_t next = 0;
    // Each step renders `frames`, then acts on both generators alike.
    const auto compare = [&](std::size_t frames) {
        const std::vector<float> expected = render(whole, frames, 2);
        std::vector<float> got;
        for (std::size_t done = 0; done < frames;) {
            const std::size_t now = std::min(chunks[next++ % std::size(chunks)], frames - done);
            const std::vector<float> part = render(cut, now, 2);
            got.insert(got.end(), part.begin(), part.end());
            done += now;
        }
        EXPECT_EQ(got, expected);
    };
    whole.setLevel(-12.0);
    cut.setLevel(-12.0);
    compare(30000);
    whole.setLevel(-3.0);
    cut.setLevel(-3.0);
    compare(20011);
    // Frequencies crossfaded one after another, the second set during the
    // first's crossfade.
    whole.setTone(toneOf(WaveShape::Square, 1500.0));
    cut.setTone(toneOf(WaveShape::Square, 1500.0));
    compare(100);
    whole.setTone(toneOf(WaveShape::Square, 440.0));
    cut.setTone(toneOf(WaveShape::Square, 440.0));
    compare(3000);
    whole.setTone(second);
    cut.setTone(second);
    compare(30000);
    whole.stop();
    cut.stop();
    compare(1000);
    EXPECT_TRUE(whole.finished());
    EXPECT_TRUE(cut.finished());
}

// The phase is kept within one period, so that hours later it has not moved
// by a bit of the frequency's rounding: here an hour at 8 kHz, against the
// phase counted in whole numbers.
TEST(ToneGenerator, AnHourLaterTheToneIsInPhase)
{
    constexpr int kLowRate = 8000;
    constexpr std::int64_t kFrequency = 997;
    ToneGenerator generator(toneOf(WaveShape::Sine, static_cast<double>(kFrequency)), kLowRate, 1);
    generator.setLevel(0.0);
    std::vector<float> x(kLowRate);
    for (int second = 0; second < 3600; ++second)
        generator.render(x.data(), x.size());
    generator.render(x.data(), 800);
    const std::int64_t start = std::int64_t{3600} * kLowRate;
    double error = 0.0;
    for (std::size_t n = 0; n < 800; ++n) {
        const std::int64_t cycle = (kFrequency * (start + static_cast<std::int64_t>(n))) % kLowRate;
        error = std::max(error, std::fabs(x[n] - std::sin(2.0 * kPi * static_cast<double>(cycle) / kLowRate)));
    }
    EXPECT_LT(error, 1e-5);
}

} // namespace
} // namespace dsp
