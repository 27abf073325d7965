// What a measured recording is used for: true peaks at an alignment, the
// recording followed through a chain, a converter calibrated from a tone,
// and tone files.
#include "level/Chain.h"
#include "measure/Calibration.h"
#include "measure/Figures.h"
#include "measure/Measurement.h"
#include "measure/RecordingChain.h"
#include "measure/ToneFile.h"
#include "tests/measure/Signals.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace measure {
namespace {

// Takes the signal through a real file and measureFile. The checks are EXPECT, as ASSERT cannot be
// used in a function that returns a value; after a failure the caller gets a default Measurement.
Measurement measured(const test::Signal& signal)
{
    testsupport::TempFolder folder;
    EXPECT_TRUE(test::writeSignal(folder.file("signal.wav"), signal));
    MeasureResult result = measureFile(folder.file("signal.wav"));
    EXPECT_TRUE(result.ok()) << result.error;
    return result.ok() ? *result.measurement : Measurement{};
}

Measurement measuredTone(const ToneRecipe& recipe)
{
    testsupport::TempFolder folder;
    const ToneFileResult tone = toneFile(recipe, "tone.wav");
    EXPECT_TRUE(tone.ok()) << tone.error;
    // The stream is a temporary, closed at the end of this statement, so the bytes are all written
    // before measureFile opens the file. Binary mode keeps them unchanged.
    std::ofstream(folder.file("tone.wav"), std::ios::binary) << tone.bytes;
    MeasureResult result = measureFile(folder.file("tone.wav"));
    EXPECT_TRUE(result.ok()) << result.error;
    return result.ok() ? *result.measurement : Measurement{};
}

// EBU Tech 3341 cases 15 to 19 written as files and measured: 12 kHz sines
// whose peaks fall between samples, their sample and true peaks.
TEST(MeasuredTruePeak, Tech3341CasesFromAFile)
{
    // At 48000 Hz a 12 kHz sine has four samples a period, so the phase decides how near they come
    // to its peak. At 45 degrees each is 0.707 of it: 0.5 gives 0.354, or -9.03 dBFS, while the
    // true peak stays at -6.02. With 1.41 the samples reach 0.997, just below full scale, but the
    // wave between them +2.98 dBFS.
    const struct {
        double amplitude;
        double phase;
        double samplePeak;
        double truePeak;
    } cases[] = {
        {0.5, 0.0, -6.02, -6.0},  {0.5, 45.0, -9.03, -6.0}, {0.5, 60.0, -7.27, -6.0},
        {0.5, 67.5, -6.71, -6.0}, {1.41, 45.0, -0.03, 3.0},
    };
    for (const auto& c : cases) {
        test::Signal signal;
        signal.channels = 2;
        test::appendSine(signal, c.amplitude, 5.0, 12000.0, c.phase);
        const Measurement m = measured(signal);
        EXPECT_NEAR(*dbfs(m.file.samplePeak), c.samplePeak, 0.01) << c.phase;
        // BS.1770 allows +0.2/-0.4 dB; this meter keeps to 0.1.
        EXPECT_NEAR(*dbfs(m.file.truePeak), c.truePeak, 0.1) << c.phase;
    }
}

TEST(MeasuredTruePeak, Tech3341Case19AtEbuR68AndThroughAChain)
{
    test::Signal signal;
    signal.channels = 2;
    test::appendSine(signal, 1.41, 5.0, 12000.0, 45.0);
    const Measurement m = measured(signal);
    // Full scale is put at +18 dBu, so the peaks are those in dBFS plus 18: -0.03 gives 17.97 and
    // 2.98 gives 20.98. The volts are of the crest: 20.98 dBu is 8.67 V r.m.s. for a sine, times
    // 1.414 is 12.27 V.
    const std::optional<AtAlignment> at = atAlignment(m.file, 18.0);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->samplePeakDbu, 17.97, 0.005);
    EXPECT_NEAR(at->truePeakDbu, 21.0, 0.1);
    EXPECT_NEAR(at->truePeakVolts, 12.3, 0.05);

    const level::ChainParse chain = level::parseChain("dac ebu-r68; amp: gain 26; load 8", ".");
    ASSERT_TRUE(chain.ok());
    const level::ChainResult result = followRecording(m.file, *chain.chain, level::ChainSettings{});
    ASSERT_TRUE(result.ok()) << result.error->message;
    // One point more than the chain has stages, so index 1 is the DAC; the size is asserted
    // because the checks below index into the points.
    ASSERT_EQ(result.points.size(), 4u);
    EXPECT_TRUE(result.clips());
    EXPECT_TRUE(result.points[1].clips);
    // Headroom is counted from the true peak, 2.98 dB over the converter's full scale; by the
    // sample peak of -0.03 dBFS it would not clip.
    EXPECT_NEAR(*result.points[1].headroomDb, -3.0, 0.1);
    EXPECT_EQ(result.points[1].limit.substr(0, 3), "dac");
}

TEST(RecordingChain, AChainStartingAtAnAdcOrASilentRecordingIsRefused)
{
    test::Signal signal;
    test::appendSine(signal, 0.1, 1.0);
    const Measurement m = measured(signal);
    const level::ChainParse adc = level::parseChain("adc ebu-r68; gain 6", ".");
    const level::ChainResult refused = followRecording(m.file, *adc.chain, level::ChainSettings{});
    ASSERT_FALSE(refused.ok());
    // Stages are counted from one here: the ADC is the first.
    EXPECT_EQ(refused.error->stage, 1u);

    const level::ChainParse gain = level::parseChain("gain 6", ".");
    const level::ChainResult followed = followRecording(m.file, *gain.chain, level::ChainSettings{});
    ASSERT_TRUE(followed.ok());
    // An amplitude of 0.1 is -20 dBFS as the level of a sine, and the gain of 6 dB makes it -14.
    EXPECT_NEAR(followed.points.back().level, 20.0 * std::log10(0.1) + 6.0, 0.01);
    // Figures left at their defaults stand for the silent recording.
    EXPECT_FALSE(followRecording(ChannelFigures{}, *gain.chain, level::ChainSettings{}).ok());
}

// A recording whose peak is full scale exactly, whatever its r.m.s.: its
// point is at full scale, not a clip, as its clipped samples are none; a
// gain of a hundredth of a dB more clips.
TEST(RecordingChain, APeakAtFullScaleIsAtFullScaleNotAClip)
{
    const level::ChainParse none = level::parseChain("gain 0", ".");
    const level::ChainParse more = level::parseChain("gain 0.01", ".");
    ASSERT_TRUE(none.ok() && more.ok());
    // The first is the r.m.s. of a full-scale sine and 0.577 that of a triangle; the others have
    // no round decibel value, so a rounding error between level and peak would show in the exact
    // checks below.
    for (const double rms : {0.7071067811865476, 0.1, 0.3, 0.123456, 0.5773502691896258, 0.9, 0.999}) {
        SCOPED_TRACE(rms);
        ChannelFigures figures;
        figures.samplePeak = figures.truePeak = 1.0;
        figures.rms = rms;
        const level::ChainResult atFull = followRecording(figures, *none.chain, level::ChainSettings{});
        ASSERT_TRUE(atFull.ok());
        EXPECT_FALSE(atFull.clips());
        for (const level::ChainPoint& point : atFull.points) {
            EXPECT_TRUE(point.atFullScale) << point.name;
            // An exact comparison, with no tolerance; an empty headroom would fail it as well.
            EXPECT_EQ(point.headroomDb, 0.0) << point.name;
        }
        const level::ChainResult past = followRecording(figures, *more.chain, level::ChainSettings{});
        ASSERT_TRUE(past.ok());
        EXPECT_TRUE(past.points.back().clips);
        EXPECT_FALSE(past.points.back().atFullScale);
    }
}

// The crest factor is peak over r.m.s.: the square root of 2 for a sine, 3.01 dB, and of 3 for a
// triangle, 4.77 dB.
TEST(CrestFactor, SineAndTriangle)
{
    test::Signal sine;
    test::appendSine(sine, 0.5, 2.0);
    EXPECT_NEAR(*crestFactorDb(measured(sine).file), 3.01, 0.02);

    // A triangle of 48 samples a period, its corners on samples.
    test::Signal triangle;
    // Two seconds hold 2000 whole periods, so no partial period shifts the r.m.s.
    for (int n = 0; n < 2 * test::kRate; ++n) {
        const int phase = n % 48;
        // Rises from -1 at phase 0 through 0 at 12 to +1 at 24, then falls through 0 at 36. Both
        // corners are samples, so the sample peak is the full 0.5.
        const double value = phase < 24 ? -1.0 + phase / 12.0 : 3.0 - phase / 12.0;
        triangle.samples.push_back(static_cast<float>(0.5 * value));
    }
    EXPECT_NEAR(*crestFactorDb(measured(triangle).file), 4.77, 0.02);
}

TEST(Calibration, FromASteadyToneAndNotFromOthers)
{
    ToneRecipe recipe;
    recipe.rmsDbfs = -18.3;
    recipe.seconds = 5.0;
    // The tone is taken to read 0 dBu; it lies 18.3 dB below full scale, so full scale is at +18.3
    // dBu.
    const Calibration calibration = calibrate(measuredTone(recipe), 0.0);
    ASSERT_TRUE(calibration.fullScaleDbu) << calibration.notSteady;
    EXPECT_NEAR(*calibration.fullScaleDbu, 18.3, 0.01);
    // The second argument is the decimal separator. The differences follow from 18.3: 18 for EBU
    // R68, 24 for SMPTE RP155 and 15 for ARD.
    EXPECT_EQ(calibrationText(calibration, ","), "0 dBFS = +18,3 dBu\n0,3 dB above EBU R68\n5,7 dB below SMPTE RP155\n"
                                                 "3,3 dB above ARD\n");

    // Level and length stay as they were, so the square is refused for its shape alone.
    recipe.shape = level::WaveShape::Square;
    const Calibration square = calibrate(measuredTone(recipe), 0.0);
    EXPECT_FALSE(square.fullScaleDbu);
    EXPECT_EQ(calibrationText(square, ".").substr(0, 15), "No steady sine:");

    // The level steps up by 0.5 dB at 2 s of 4 s, well inside the middle 80 %, which runs from 0.4
    // to 3.6 s.
    test::Signal stepped;
    test::appendSine(stepped, 0.1, 2.0);
    test::appendSine(stepped, 0.1 * test::amplitudeOf(0.5), 2.0);
    const Calibration varying = calibrate(measured(stepped), 0.0);
    EXPECT_FALSE(varying.fullScaleDbu);
    EXPECT_EQ(varying.notSteady, "its level varies by 0.5 dB over its middle 80 %");
}

TEST(ToneFile, LevelShapesAndRefusals)
{
    ToneRecipe recipe;
    recipe.rmsDbfs = -20.0;
    // Only the level is set, so the checks below also pin the recipe's defaults: two channels,
    // 48000 Hz, 10 s and 24 bits.
    const Measurement m = measuredTone(recipe);
    EXPECT_NEAR(*rmsDbfs(m.file), -20.00, 0.01);
    EXPECT_EQ(m.info.channels, 2);
    EXPECT_EQ(m.info.rate, 48000);
    EXPECT_NEAR(m.info.seconds(), 10.0, 1e-9);
    EXPECT_EQ(m.info.sampleFormat, "24-bit");

    recipe.shape = level::WaveShape::Triangle;
    EXPECT_NEAR(*rmsDbfs(measuredTone(recipe).file), -20.00, 0.02);

    // Levels are r.m.s. with a full-scale sine at 0 dBFS, so a sine of 0.1 dBFS peaks at +0.10. An
    // ideal square of 3.0 dBFS would peak at -0.01; the expected message counts a peak more than 1
    // dB higher than that.
    const struct {
        double dbfs;
        level::WaveShape shape;
        const char* name;
        std::string error;
    } refusals[] = {
        {0.1, level::WaveShape::Sine, "t.wav", "its samples would pass full scale: its peak is +0.10 dBFS"},
        {3.0, level::WaveShape::Square, "t.wav", "its samples would pass full scale: its peak is +1."},
        {-20.0, level::WaveShape::Sine, "t.mp3", "a tone file is written as .wav, .flac, .aiff, .w64 or .rf64"},
    };
    for (const auto& r : refusals) {
        ToneRecipe bad;
        bad.rmsDbfs = r.dbfs;
        bad.shape = r.shape;
        const ToneFileResult result = toneFile(bad, r.name);
        EXPECT_FALSE(result.ok());
        // Only the beginning of the message is compared, so "+1." accepts whatever decimals
        // follow.
        EXPECT_EQ(result.error.substr(0, r.error.size()), r.error);
    }
    // The limit itself is allowed: a sine of 0 dBFS peaks at full scale and does not pass it.
    ToneRecipe fullScale;
    fullScale.rmsDbfs = 0.0;
    fullScale.seconds = 1.0;
    EXPECT_TRUE(toneFile(fullScale, "full.wav").ok());
}

// The tone sounds on the channels it is given, as it does when it plays: a
// file holds the channels up to the last one it sounds on, and a channel
// without it is digital silence, not dither.
TEST(ToneFile, ChannelsFollowTheTonesChannels)
{
    // One entry for each channel expected in the file: Right needs a silent first channel before
    // it, while Left ends with the first.
    const struct {
        dsp::ToneChannels channels;
        std::vector<bool> sounding;
    } cases[] = {
        {dsp::ToneChannels::Left, {true}},
        {dsp::ToneChannels::Right, {false, true}},
        {dsp::ToneChannels::Both, {true, true}},
    };
    for (const auto& c : cases) {
        ToneRecipe recipe;
        recipe.rmsDbfs = -12.0;
        recipe.seconds = 1.0;
        // A 16-bit step is 1/32768, so dither on a silent channel would give it a sample peak
        // other than the exact 0.0 expected below.
        recipe.bits = ToneBits::Pcm16;
        recipe.channels = c.channels;
        const Measurement m = measuredTone(recipe);
        ASSERT_EQ(m.channels.size(), c.sounding.size()) << static_cast<int>(c.channels);
        for (std::size_t i = 0; i < c.sounding.size(); ++i) {
            if (c.sounding[i])
                EXPECT_NEAR(*rmsDbfs(m.channels[i]), -12.055, 0.01) // its fades cost 0.055 dB in 1 s
                    << static_cast<int>(c.channels) << " " << i;
            else
                EXPECT_EQ(m.channels[i].samplePeak, 0.0) << static_cast<int>(c.channels) << " " << i;
        }
    }
}

} // namespace
} // namespace measure
