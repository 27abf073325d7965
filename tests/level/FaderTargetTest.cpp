/*
 * Checks how planFaderTarget turns typed text into a fader step. The text is parsed as a quantity,
 * converted to r.m.s. volts through the frame's references and the waveform, rounded to the
 * nearest step of the frame's range, and then held to the fader's bounds or given wider ones. The
 * tests follow that order of outcomes: a step within the bounds, one outside them, a voltage the
 * range's steps cannot hold, and text that yields no voltage. The tables share startFrame, a fader
 * from 0 to 2000.
 */
#include "level/FaderTarget.h"
#include "level/Ranges.h"
#include "level/References.h"

#include <gtest/gtest.h>

using namespace level;

namespace {

// A default Waveform counts as a sine: below, 1 Vpk with it lands on step 707.
const Waveform kSine;

// In the V range one step is 1 mV, so the bounds 0 to 2000 span 0 to 2 V; in uV and nV the same
// bounds span 2000 microvolts or nanovolts.
FaderFrame startFrame(VoltageRange range = VoltageRange::V, LevelReference reference = LevelReference::dBu)
{
    FaderFrame frame;
    frame.range = range;
    frame.reference = reference;
    // The full scale is given twice, as volts and as dBu, and the two must agree. With 0 dBFS at
    // +20 dBu, -18 dBFS is +2 dBu = 0.7746 x 10^(2/20) = 0.9752 V, hence step 975 in the first
    // table.
    frame.refVolts0dBFS = dbfsReference(20).refVolts0dBFS;
    frame.fullScaleDbu = 20;
    frame.minimum = 0;
    frame.maximum = 2000;
    return frame;
}

FaderFrame withBounds(FaderFrame frame, std::int32_t minimum, std::int32_t maximum)
{
    frame.minimum = minimum;
    frame.maximum = maximum;
    return frame;
}

TEST(FaderTarget, SetsTheStepOfATypedQuantity)
{
    struct Case {
        const char* text;
        FaderFrame frame;
        double volts; // the typed quantity, r.m.s.
        int position;
        double stepLevel; // as the window reads the step
    };
    const Case cases[] = {
        {"1.228 V", startFrame(), 1.228, 1228, 4.0},
        // 0 dBu is the square root of 0.6 V, 1 mW into 600 ohms.
        {"+4 dBu", startFrame(), 1.2276529, 1228, 4.0},
        {"0 dBm600", startFrame(), 0.7745967, 775, 0.0},
        {"-10 dBV", startFrame(), 0.3162278, 316, -7.8},
        {"-18 dBFS", startFrame(), 0.9751594, 975, 2.0},
        {"2.83 Vpp", startFrame(), 1.0005561, 1001, 2.2},
        {"1 mV", startFrame(), 0.001, 1, -57.8},
        // A dBm quantity without a load takes that of the checked dBm reference.
        {"0 dBm", startFrame(VoltageRange::V, LevelReference::dBm_50R), 0.2236068, 224, 0.0},
        {"775 uV", startFrame(VoltageRange::uV), 775e-6, 775, -60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FaderTarget t = planFaderTarget(c.text, c.frame, kSine, false, ".");
        ASSERT_TRUE(t.ok());
        // The tolerance is relative, so 775 uV is held as tightly as 1.228 V.
        EXPECT_NEAR(t.volts, c.volts, 1e-6 * c.volts);
        EXPECT_EQ(t.position, c.position);
        // The step's own voltage, not the typed one: 2.83 Vpp is 1.00056 V, but step 1001 stands
        // for 1.001 V. The level in the next check is likewise that of the step, which is why -10
        // dBV on step 316 reads -7.8 dBu.
        EXPECT_DOUBLE_EQ(t.stepVolts, valueLinFromPosition(c.position, c.frame.range));
        EXPECT_NEAR(t.stepLevel, c.stepLevel, 0.05);
        EXPECT_FALSE(t.outside);
        EXPECT_FALSE(t.farFromStep);
        EXPECT_FALSE(t.betterRange);
        EXPECT_EQ(t.minimum, c.frame.minimum);
        EXPECT_EQ(t.maximum, c.frame.maximum);
    }
    EXPECT_EQ(planFaderTarget("1,228 V", startFrame(), kSine, false, ",").position, 1228);
}

// Peak, peak-to-peak and average count through the waveform they are given.
TEST(FaderTarget, CountsPeakAndAverageThroughTheWaveform)
{
    // The crest factor matters only to the CrestFactor shape: at 6 dB, 1 V peak is 10^(-6/20) =
    // 0.501 V r.m.s. Such a waveform has a known peak but no known average, so 1 Vavg gives no
    // voltage.
    const auto shaped = [](WaveShape shape, double crestFactorDb = 0.0) {
        Waveform waveform;
        waveform.shape = shape;
        waveform.crestFactorDb = crestFactorDb;
        return waveform;
    };
    const struct {
        const char* text;
        Waveform waveform;
        int position; // -1: no voltage
    } cases[] = {
        {"1 Vpk", kSine, 707},
        {"1 Vpk", shaped(WaveShape::Square), 1000},
        {"2 Vpp", shaped(WaveShape::Square), 1000},
        {"1 Vavg", shaped(WaveShape::Square), 1000},
        {"1 Vavg", kSine, 1111},
        {"1.732 Vpk", shaped(WaveShape::Triangle), 1000},
        {"1 Vpk", shaped(WaveShape::CrestFactor, 6.0), 501},
        {"1 Vavg", shaped(WaveShape::CrestFactor, 6.0), -1},
        // What has no peak in it is the same for every waveform.
        {"1 V", shaped(WaveShape::Square), 1000},
        {"+4 dBu", shaped(WaveShape::Square), 1228},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + ", " + std::string(waveformName(c.waveform.shape)));
        const FaderTarget t = planFaderTarget(c.text, startFrame(), c.waveform, false, ".");
        // Folds a failed plan into -1, which no expected step uses, so one column covers both
        // outcomes.
        EXPECT_EQ(t.ok() ? t.position : -1, c.position);
    }
}

TEST(FaderTarget, StopsAtTheFadersEndOrWidensToARoundBound)
{
    struct Case {
        const char* text;
        FaderFrame frame;
        bool widen;
        int position;
        std::optional<double> widenMinimumTo;
        std::optional<double> widenMaximumTo;
        int minimum; // the fader's bounds with the step set
        int maximum;
    };
    // A lower bound above zero, so that a quantity can fall below the fader as well as above it.
    const FaderFrame fromHalfVolt = withBounds(startFrame(), 500, 2000);
    const Case cases[] = {
        {"1 W @ 8", startFrame(), false, 2000, std::nullopt, std::nullopt, 0, 2000},
        {"1 W @ 8", startFrame(), true, 2828, std::nullopt, 5.0, 0, 5000},
        {"12.5 V", startFrame(), true, 12500, std::nullopt, 20.0, 0, 20000},
        {"0.3 V", fromHalfVolt, false, 500, std::nullopt, std::nullopt, 500, 2000},
        {"0.3 V", fromHalfVolt, true, 300, 0.0, std::nullopt, 0, 2000},
        // In microvolts 0 dBu and 0 dBm into 600 ohms are one step, and +4 dBu is not 1.228 V.
        {"+4 dBu", startFrame(VoltageRange::uV), true, 1227653, std::nullopt, 2000.0, 0, 2000000},
        {"0 dBu", startFrame(VoltageRange::uV), true, 774597, std::nullopt, 1000.0, 0, 1000000},
        {"0 dBm600", startFrame(VoltageRange::uV), true, 774597, std::nullopt, 1000.0, 0, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.widen ? ", widened" : ""));
        const FaderTarget t = planFaderTarget(c.text, c.frame, kSine, c.widen, ".");
        ASSERT_TRUE(t.ok());
        // This tells of the bounds passed in, so it stays true even when widening makes room for
        // the step.
        EXPECT_TRUE(t.outside);
        // Without widening the step stops at the nearer bound: 1 W into 8 ohms is 2.828 V and
        // lands on 2000. With widening it keeps its own step, 2828.
        EXPECT_EQ(t.position, c.position);
        EXPECT_EQ(t.widenMinimumTo, c.widenMinimumTo);
        // The new maximum is a round figure above the step, 5 for 2.828 and 20 for 12.5. It counts
        // in thousands of steps: 5.0 makes the bound 5000, and in microvolts 2000.0 makes it
        // 2000000.
        EXPECT_EQ(t.widenMaximumTo, c.widenMaximumTo);
        EXPECT_EQ(t.minimum, c.minimum);
        EXPECT_EQ(t.maximum, c.maximum);
    }
}

TEST(FaderTarget, NamesTheRangeWhoseStepsWouldHoldTheVoltage)
{
    struct Case {
        const char* text;
        FaderFrame frame;
        FaderOutcome outcome;
        double oneStepVolts; // 0: the nearest step is close enough
        std::optional<VoltageRange> betterRange;
    };
    // 3 nV is far below a 1 mV step, so the nV range is named; 0.4 nV is already in the finest
    // range used here, so none is. 10000 V would be 1e13 steps of 1 nV but only 1e7 of 1 mV. 1e7 V
    // would take 1e10 steps even in the V range, more than a 32-bit bound can hold.
    const Case cases[] = {
        {"3 nV", startFrame(), FaderOutcome::Step, 1e-3, VoltageRange::nV},
        {"0.4 nV", startFrame(VoltageRange::nV), FaderOutcome::Step, 1e-9, std::nullopt},
        {"10000 V", startFrame(VoltageRange::nV), FaderOutcome::BeyondLargestStep, 0.0, VoltageRange::V},
        {"1e7 V", startFrame(), FaderOutcome::BeyondLargestStep, 0.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FaderTarget t = planFaderTarget(c.text, c.frame, kSine, true, ".");
        EXPECT_EQ(t.outcome, c.outcome);
        EXPECT_EQ(t.farFromStep, c.oneStepVolts > 0.0);
        EXPECT_DOUBLE_EQ(t.oneStepVolts, c.oneStepVolts);
        EXPECT_EQ(t.betterRange, c.betterRange);
    }
    // The plan keeps the typed voltage even where the step cannot show it: here the step is 0
    // while volts stays at 3 nV, and a voltage beyond the largest step is kept too.
    const FaderTarget far = planFaderTarget("3 nV", startFrame(), kSine, false, ".");
    EXPECT_EQ(far.position, 0);
    EXPECT_DOUBLE_EQ(far.volts, 3e-9);
    EXPECT_DOUBLE_EQ(planFaderTarget("10000 V", startFrame(VoltageRange::nV), kSine, true, ".").volts, 10000.0);
}

TEST(FaderTarget, SaysWhyThereIsNoStep)
{
    const FaderTarget garbage = planFaderTarget("nonsense", startFrame(), kSine, false, ".");
    EXPECT_EQ(garbage.outcome, FaderOutcome::NotAQuantity);
    EXPECT_FALSE(garbage.ok());
    // Offset and length mark the unreadable part of the text, here all eight characters.
    EXPECT_EQ(garbage.parseError.offset, 0u);
    EXPECT_EQ(garbage.parseError.length, 8u);
    // A voltage or a power is never typed below zero.
    EXPECT_EQ(planFaderTarget("-1 V", startFrame(), kSine, true, ".").outcome, FaderOutcome::NotAQuantity);
    EXPECT_EQ(planFaderTarget("-1 W", startFrame(), kSine, true, ".").outcome, FaderOutcome::NotAQuantity);

    // This parses as a quantity, but 7000 dBu is about 0.77 x 10^350 V, beyond the range of a
    // double, so it fails in the conversion and carries that error instead of a parse error.
    const FaderTarget tooHigh = planFaderTarget("7000 dBu", startFrame(), kSine, true, ".");
    EXPECT_EQ(tooHigh.outcome, FaderOutcome::NoVoltage);
    EXPECT_FALSE(tooHigh.conversionError.empty());
}

} // namespace
