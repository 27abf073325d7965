// Recordings made here and measured as files: EBU Tech 3341 and 3342 cases,
// the BS.1770 anchor, gates, peaks, r.m.s. by the AES17 rule, the alignment,
// clipped runs, and the same figures on one thread or two.
#include "measure/Figures.h"
#include "measure/Measurement.h"
#include "tests/measure/Signals.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>

namespace measure {
namespace {

using test::amplitudeOf;
using test::appendSine;
using test::Signal;

// A stretch of sine wave. The level is that of its peak, since amplitudeOf turns it into the
// amplitude of the sine.
struct Segment {
    double dbfs;
    double seconds;
};

// Sends a signal through a real file, so the reader is tested along with the meters. A failure is
// recorded with EXPECT, because ASSERT cannot be used in a function that returns a value, and an
// empty Measurement is returned. Callers therefore check an optional figure before they rely on
// it.
Measurement measured(const Signal& signal, int threads = 2)
{
    testsupport::TempFolder folder;
    const std::string path = folder.file("signal.wav");
    EXPECT_TRUE(test::writeSignal(path, signal));
    MeasureControl control;
    control.threads = threads;
    MeasureResult result = measureFile(path, control);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.ok() ? *result.measurement : Measurement{};
}

// Joins the parts in order. The channel count is set first because appendSine has nothing but the
// signal to take it from.
Signal segments(int channels, std::initializer_list<Segment> parts)
{
    Signal signal;
    signal.channels = channels;
    for (const Segment& part : parts)
        appendSine(signal, amplitudeOf(part.dbfs), part.seconds);
    return signal;
}

struct LoudnessCase {
    const char* name;
    int channels;
    std::vector<Segment> parts;
    double integrated;
};

TEST(Loudness, IntegratedLoudnessOfTech3341CasesAndTheGates)
{
    // In 3341-3 the mean before the relative gate is -24.2 LUFS, which puts the gate 10 lower at
    // -34.2. The -36 parts fall below it and -23.0 remains. In 3341-4 the -72 parts already fall
    // to the absolute gate at -70. In 3341-5 no part is gated, and the louder middle balances the
    // two quieter ends to -23.0.
    const LoudnessCase cases[] = {
        {"3341-1", 2, {{-23, 20}}, -23.0},
        {"3341-2", 2, {{-33, 20}}, -33.0},
        {"3341-3 relative gate", 2, {{-36, 10}, {-23, 60}, {-36, 10}}, -23.0},
        {"3341-4 absolute gate", 2, {{-72, 10}, {-36, 10}, {-23, 60}, {-36, 10}, {-72, 10}}, -23.0},
        {"3341-5", 2, {{-26, 20}, {-20, 20.1}, {-26, 20}}, -23.0},
        {"just above the absolute gate", 2, {{-69, 20}}, -69.0},
    };
    for (const LoudnessCase& c : cases) {
        Signal signal;
        signal.channels = c.channels;
        for (const Segment& part : c.parts)
            appendSine(signal, amplitudeOf(part.dbfs), part.seconds);
        const Measurement m = measured(signal);
        ASSERT_TRUE(m.loudness.integratedLufs) << c.name;
        EXPECT_NEAR(*m.loudness.integratedLufs, c.integrated, 0.1) << c.name;
    }
}

TEST(Loudness, SilenceBelowTheAbsoluteGateHasNoIntegratedLoudness)
{
    // -72 lies under the absolute gate of -70, so no block is left to average. The result is then
    // an empty optional, not a very low number.
    const Measurement m = measured(segments(2, {{-72, 20}}));
    EXPECT_FALSE(m.loudness.integratedLufs);
    EXPECT_FALSE(m.loudness.rangeLu);
}

TEST(Loudness, Tech3341Case1ReadsTheSameEveryWay)
{
    // One channel of a sine reads 3.01 below its peak level and a second equal channel adds 3.01
    // again. Loudness and peak therefore agree at -23.
    const Measurement m = measured(segments(2, {{-23, 20}}));
    ASSERT_TRUE(m.loudness.maxMomentaryLufs && m.loudness.maxShortTermLufs);
    EXPECT_NEAR(*m.loudness.maxMomentaryLufs, -23.0, 0.1);
    EXPECT_NEAR(*m.loudness.maxShortTermLufs, -23.0, 0.1);
    EXPECT_NEAR(*dbfs(m.file.samplePeak), -23.00, 0.005);
    // By the AES17 rule a sine's r.m.s. in dBFS equals its peak, so this is -23 and not -26.
    EXPECT_NEAR(*rmsDbfs(m.file), -23.00, 0.005);
    const std::optional<AtAlignment> at = atAlignment(m.file, 18.0); // EBU R68
    ASSERT_TRUE(at);
    // An alignment of 18 puts 0 dBu at -18 dBFS, so -23 dBFS becomes -5 dBu, and 0.7746 V x
    // 10^(-5/20) is 0.436 V.
    EXPECT_NEAR(at->rmsDbu, -5.0, 0.005);
    EXPECT_NEAR(at->rmsVolts, 0.436, 0.0005);
    EXPECT_EQ(m.info.channels, 2);
    EXPECT_EQ(m.info.rate, 48000);
    EXPECT_EQ(m.info.sampleFormat, "32-bit float");
    EXPECT_NEAR(m.info.seconds(), 20.0, 1e-9);
}

TEST(Loudness, FiveChannelsAreWeighted)
{
    // 3341-6: L and R at -28, C at -24, Ls and Rs at -30 dBFS.
    Signal signal;
    signal.channels = 5;
    // The order is that of the channels in the file and decides the weights: the last two, the
    // surrounds, count 1.41 times. Without that weight the sum would read about -23.4 and miss the
    // tolerance.
    const double levels[] = {-28, -28, -24, -30, -30};
    const std::size_t frames = std::size_t{20} * test::kRate;
    const double pi = std::acos(-1.0);
    // Samples are interleaved, one per channel in each frame, so the channel loop has to be the
    // inner one.
    for (std::size_t n = 0; n < frames; ++n)
        for (double level : levels)
            signal.samples.push_back(static_cast<float>(
                amplitudeOf(level) * std::sin(2.0 * pi * 1000.0 * static_cast<double>(n) / test::kRate)));
    const Measurement m = measured(signal);
    ASSERT_TRUE(m.loudness.integratedLufs);
    EXPECT_NEAR(*m.loudness.integratedLufs, -23.0, 0.1);
}

TEST(Loudness, ShortTermFollowsTech3341Case9)
{
    Signal signal;
    signal.channels = 2;
    // One loud and one quiet part last 3.0 s together, the length of the short-term window.
    // Wherever the window starts it holds the same mix: (1.34 + 1.66 x 0.1) / 3 = 0.50 of the
    // louder power, 3 dB under -20.
    for (int i = 0; i < 5; ++i) {
        appendSine(signal, amplitudeOf(-20), 1.34);
        appendSine(signal, amplitudeOf(-30), 1.66);
    }
    const Measurement m = measured(signal);
    for (std::size_t i = 30; i < m.timeline.size(); ++i) {
        ASSERT_TRUE(m.timeline[i].shortTermLufs) << i;
        EXPECT_NEAR(*m.timeline[i].shortTermLufs, -23.0, 0.1) << "at step " << i + 1;
    }
    // The window is not yet full at this step, so there must be no value rather than one taken
    // from a shorter stretch.
    EXPECT_FALSE(m.timeline[28].shortTermLufs);
}

TEST(Loudness, RangeOfTech3342Cases)
{
    struct RangeCase {
        std::vector<double> levels;
        double range;
    };
    // The range is the distance between the quietest and loudest parts that pass the gate. In the
    // last case the relative gate, 20 LU under the mean, lies near -47, so the -50 parts drop out
    // and -35 to -20 gives 15.
    const RangeCase cases[] = {{{-20, -30}, 10}, {{-20, -15}, 5}, {{-40, -20}, 20}, {{-50, -35, -20, -35, -50}, 15}};
    for (const RangeCase& c : cases) {
        Signal signal;
        signal.channels = 2;
        for (double level : c.levels)
            appendSine(signal, amplitudeOf(level), 20);
        const Measurement m = measured(signal);
        ASSERT_TRUE(m.loudness.rangeLu);
        EXPECT_NEAR(*m.loudness.rangeLu, c.range, 1.0) << c.levels.size() << " parts from " << c.levels.front();
    }
}

TEST(Loudness, TheBs1770Anchor)
{
    Signal signal;
    // One channel only, since a second would raise the loudness by 3.01 and bring it to about 0.
    appendSine(signal, 1.0, 10, 997.0);
    const Measurement m = measured(signal);
    ASSERT_TRUE(m.loudness.integratedLufs);
    EXPECT_NEAR(*m.loudness.integratedLufs, -3.01, 0.01);
}

TEST(Figures, AtSmpteRp155)
{
    const Measurement m = measured(segments(2, {{-20, 10}}));
    const std::optional<AtAlignment> at = atAlignment(m.file, 24.0);
    ASSERT_TRUE(at);
    // -20 dBFS with an alignment of 24 is +4 dBu, and 0.7746 V x 10^(4/20) is 1.228 V.
    EXPECT_NEAR(at->rmsDbu, 4.00, 0.005);
    EXPECT_NEAR(at->rmsVolts, 1.228, 0.0005);
    EXPECT_NEAR(*m.loudness.integratedLufs, -20.0, 0.1);
    // The crest factor is the true ratio of peak to r.m.s., 3.01 dB for a sine. It is not the
    // difference of the two dBFS figures, which is zero here by the AES17 rule.
    EXPECT_NEAR(*crestFactorDb(m.file), 3.01, 0.02);
}

TEST(Figures, DcOffsetAndSilence)
{
    Signal signal;
    signal.samples.assign(test::kRate, 0.25f);
    const Measurement dc = measured(signal);
    // A constant 0.25 is nothing but offset, a quarter of full scale.
    EXPECT_NEAR(dcPercent(dc.file), 25.0, 1e-4);

    signal.samples.assign(test::kRate, 0.0f);
    const Measurement silent = measured(signal);
    // Silence has no logarithm, so the figures in dB are empty. Code that shows them has to test
    // for that before it reads them.
    EXPECT_FALSE(rmsDbfs(silent.file));
    EXPECT_FALSE(crestFactorDb(silent.file));
    EXPECT_FALSE(atAlignment(silent.file, 18.0));
    EXPECT_FALSE(silent.loudness.integratedLufs);
}

// Runs of 2, 3 and 5 full-scale samples, on one channel of two; then one
// across the middle of a long file, and one that ends with the file.
TEST(Clips, RunsOfThreeOrMoreAreCountedWithTheirTimes)
{
    for (const int threads : {1, 2}) {
        Signal signal;
        signal.channels = 2;
        appendSine(signal, 0.5, 40.0);
        // Overwrites samples of the second channel only, at frame x 2 + 1. The sign alternates, so
        // a run must count full scale of either sign and not break where it flips.
        const auto put = [&signal](std::size_t frame, int length) {
            for (int i = 0; i < length; ++i)
                signal.samples[(frame + static_cast<std::size_t>(i)) * 2 + 1] = i % 2 ? 1.0f : -1.0f;
        };
        // Two samples are one short of a run and must not show up in any of the counts below.
        put(1000, 2);
        put(2000, 3);
        put(3000, 5);
        // Frame 960000 is the middle of the 40 s file. The run begins two frames before it and
        // ends after it, and must be reported as one run of 6, not as two pieces.
        put(960000 - 2, 6);
        // Nothing follows this run to end it, so the meter has to close an open run when the file
        // is over.
        put(signal.frames() - 4, 4);
        const Measurement m = measured(signal, threads);
        ASSERT_EQ(m.clipRuns.size(), 4u) << threads;
        EXPECT_EQ(m.clipRuns[0].firstFrame, 2000);
        EXPECT_EQ(m.clipRuns[0].frames, 3);
        EXPECT_EQ(m.clipRuns[1].firstFrame, 3000);
        EXPECT_EQ(m.clipRuns[2].firstFrame, 960000 - 2);
        EXPECT_EQ(m.clipRuns[2].frames, 6);
        EXPECT_EQ(m.clipRuns[3].frames, 4);
        EXPECT_EQ(m.channels[1].clipRuns, 4);
        // 3 + 5 + 6 + 4 = 18: only samples that belong to a counted run are included, not the two
        // at frame 1000.
        EXPECT_EQ(m.channels[1].clippedSamples, 18);
        EXPECT_EQ(m.channels[0].clipRuns, 0);
        EXPECT_EQ(m.file.clippedSamples, 18);
    }
}

// The loudness meter on a thread of its own or on the caller's: the same figures.
TEST(Threads, OneThreadOrTwoGiveTheSameFigures)
{
    Signal signal;
    signal.channels = 2;
    // The loud parts step through -20, -23 and -26 with quiet 60 Hz stretches between them. Gates,
    // range and maxima thus have different levels to work on, which a steady tone would not give
    // them.
    for (int i = 0; i < 8; ++i) {
        appendSine(signal, amplitudeOf(-20 - 3 * (i % 3)), 4.7);
        appendSine(signal, amplitudeOf(-45), 1.3, 60.0);
    }
    const Measurement one = measured(signal, 1);
    const Measurement two = measured(signal, 2);
    ASSERT_TRUE(one.loudness.integratedLufs && two.loudness.integratedLufs);
    // Compared exactly, not within a tolerance. Sums split between threads and added in another
    // order would differ in the last bits and fail here.
    EXPECT_EQ(*two.loudness.integratedLufs, *one.loudness.integratedLufs);
    EXPECT_EQ(*two.loudness.rangeLu, *one.loudness.rangeLu);
    EXPECT_EQ(*two.loudness.maxShortTermLufs, *one.loudness.maxShortTermLufs);
    EXPECT_EQ(*two.loudness.maxMomentaryLufs, *one.loudness.maxMomentaryLufs);
    EXPECT_EQ(two.file.samplePeak, one.file.samplePeak);
    EXPECT_EQ(two.file.truePeak, one.file.truePeak);
    EXPECT_EQ(two.file.rms, one.file.rms);
    // The lengths must match before the loop, which indexes both timelines by the length of one.
    ASSERT_EQ(two.timeline.size(), one.timeline.size());
    for (std::size_t i = 0; i < one.timeline.size(); ++i)
        EXPECT_EQ(two.timeline[i].shortTermLufs, one.timeline[i].shortTermLufs) << i;
}

TEST(Control, CancelStopsAndProgressCountsTheFrames)
{
    testsupport::TempFolder folder;
    const std::string path = folder.file("long.wav");
    Signal signal;
    appendSine(signal, 0.5, 40.0);
    ASSERT_TRUE(test::writeSignal(path, signal));

    // Set before the measurement starts, so the outcome does not depend on how fast the file is
    // read.
    std::atomic<bool> cancel{true};
    MeasureControl cancelled;
    cancelled.cancel = &cancel;
    const MeasureResult stopped = measureFile(path, cancelled);
    // A cancelled measurement has a flag of its own and is not ok either, so a caller can tell it
    // from a file that could not be measured.
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.ok());

    std::int64_t last = 0;
    MeasureControl counted;
    // Keeps the largest count reported. The test asks only that progress reaches the last frame,
    // not how many reports come or how far apart they are.
    counted.progress = [&last](std::int64_t frames) { last = std::max(last, frames); };
    ASSERT_TRUE(measureFile(path, counted).ok());
    EXPECT_EQ(last, static_cast<std::int64_t>(signal.frames()));
}

// The file opened is the one measured: renamed and replaced by another
// after it was opened, and again while it is measured, on one thread or two.
TEST(Control, AFileRenamedOrReplacedWhileMeasuredIsTheOneOpened)
{
    testsupport::TempFolder folder;
    const std::string path = folder.file("take.wav");
    Signal original;
    original.channels = 2;
    appendSine(original, 0.5, 40.0);
    // Differs from the original in level, length and frequency, so figures taken from the wrong
    // file would not match.
    Signal other;
    other.channels = 2;
    appendSine(other, 0.125, 12.0, 250.0);
    ASSERT_TRUE(test::writeSignal(path, original));
    const MeasureResult expected = measureFile(path);
    ASSERT_TRUE(expected.ok()) << expected.error;

    for (const int threads : {1, 2}) {
        // Each pass needs the original under this name again, because the pass before left the
        // other signal there.
        ASSERT_TRUE(test::writeSignal(path, original));
        OpenResult opened = AudioFile::open(path);
        ASSERT_TRUE(opened.ok()) << opened.error;
        // Moves the current file aside and puts the other signal under its old name. An open file
        // stays tied to its content and not to its name, so the measurement must go on with what
        // was opened.
        const auto replace = [&](const std::string& away) {
            std::filesystem::rename(path, folder.file(away));
            ASSERT_TRUE(test::writeSignal(path, other));
        };
        replace("renamed.wav");
        bool replacedAgain = false;
        MeasureControl control;
        control.threads = threads;
        // Acts on the first progress report only: exchange returns the old value and sets the
        // flag, so later reports do nothing.
        control.progress = [&](std::int64_t) {
            if (!std::exchange(replacedAgain, true))
                replace("renamed again.wav");
        };
        const MeasureResult result = measureAudio(*opened.file, control);
        ASSERT_TRUE(result.ok()) << result.error;
        const Measurement& m = *result.measurement;
        // Shows that the second replacement did take place during the measurement; without it the
        // comparisons below would prove less.
        EXPECT_TRUE(replacedAgain);
        // The original has 1920000 frames (40 s) and the replacement 576000 (12 s), so the count
        // alone tells which file was read.
        EXPECT_EQ(m.info.frames, static_cast<std::int64_t>(original.frames()));
        EXPECT_EQ(m.file.samplePeak, expected.measurement->file.samplePeak);
        EXPECT_EQ(m.file.rms, expected.measurement->file.rms);
        EXPECT_EQ(m.loudness.integratedLufs, expected.measurement->loudness.integratedLufs);
        EXPECT_EQ(m.loudness.rangeLu, expected.measurement->loudness.rangeLu);
    }
}

} // namespace
} // namespace measure
