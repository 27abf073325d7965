#include "level/FaderTarget.h"
#include "level/References.h"

#include <gtest/gtest.h>

using namespace level;

namespace {

FaderFrame startFrame(VoltageRange range = VoltageRange::V, LevelReference reference = LevelReference::dBu)
{
    FaderFrame frame;
    frame.range = range;
    frame.reference = reference;
    frame.refVolts0dBFS = dbfsReference(20).refVolts0dBFS;
    frame.fullScaleDbu = 20;
    frame.minimum = 0;
    frame.maximum = 2000;
    return frame;
}

TEST(FaderTarget, SaysWhichStepATypedQuantitySets)
{
    struct Case {
        const char* text;
        FaderFrame frame;
        bool widen;
        int position;
        const char* preview;
    };
    const Case cases[] = {
        {"1.228 V", startFrame(), false, 1228, "1228 steps: 1.228 V <=> 4.0 dBu"},
        {"+4 dBu", startFrame(), false, 1228, "1228 steps: 1.228 V <=> 4.0 dBu"},
        {"-10 dBV", startFrame(), false, 316, "316 steps: 0.316 V <=> -7.8 dBu"},
        {"0 dBm600", startFrame(), false, 775, "775 steps: 0.775 V <=> 0.0 dBu"},
        {"-18 dBFS", startFrame(), false, 975, "975 steps: 0.975 V <=> 2.0 dBu"},
        {"2.83 Vpp", startFrame(), false, 1001, "1001 steps: 1.001 V <=> 2.2 dBu"},
        {"1 mV", startFrame(), false, 1, "1 step: 0.001 V <=> -57.8 dBu"},
        // A dBm quantity without a load takes that of the checked dBm reference.
        {"0 dBm", startFrame(VoltageRange::V, LevelReference::dBm_50R), false, 224,
         "224 steps: 0.224 V <=> 0.0 dBm (50R)"},
        {"775 uV", startFrame(VoltageRange::uV), false, 775, "775 steps: 775 uV <=> -60.0 dBu"},
        // Outside the fader's range: it stops at its end, or the range widens first.
        {"1 W @ 8", startFrame(), false, 2000,
         "2000 steps: 2.000 V <=> 8.2 dBu\n"
         "2.828 V lies outside the fader range (Min = 0.000 V, Max = 2.000 V): the fader stops at its end."},
        {"1 W @ 8", startFrame(), true, 2828,
         "2828 steps: 2.828 V <=> 11.2 dBu\nFirst the fader range widens: Max = 5.000 V."},
        {"-1 V", startFrame(), true, -1000,
         "-1000 steps: -1.000 V <=> -200.0 dBu\nFirst the fader range widens: Min = -1.000 V."},
        // Far from any step of the range: the range that would hold it is named.
        {"3 nV", startFrame(), false, 0,
         "0 steps: 0.000 V <=> -200.0 dBu\n3.000 nV lies far from the nearest step (0.001 V in the V range); the nV range would hold it."},
        {"0.4 nV", startFrame(VoltageRange::nV), false, 0,
         "0 steps: 0 nV <=> -200.0 dBu\n400.0 pV lies far from the nearest step (1 nV in the nV range); no display range has steps that fine."},
    };
    for (const Case& c : cases) {
        const FaderTarget t = planFaderTarget(c.text, c.frame, c.widen, ".");
        EXPECT_TRUE(t.ok) << c.text << ": " << t.preview;
        EXPECT_EQ(t.position, c.position) << c.text;
        EXPECT_EQ(t.preview, c.preview) << c.text;
    }
}

TEST(FaderTarget, WidensToARoundBoundThatHoldsTheStep)
{
    const FaderTarget up = planFaderTarget("1 W @ 8", startFrame(), true, ".");
    EXPECT_TRUE(up.outside);
    EXPECT_EQ(up.widenMaximumTo, 5.0);
    EXPECT_FALSE(up.widenMinimumTo);
    EXPECT_EQ(planFaderTarget("12.5 V", startFrame(), true, ".").widenMaximumTo, 20.0);
    EXPECT_EQ(planFaderTarget("-0.3 V", startFrame(), true, ".").widenMinimumTo, -0.5);
    // Without widening nothing is to be applied first.
    const FaderTarget kept = planFaderTarget("1 W @ 8", startFrame(), false, ".");
    EXPECT_TRUE(kept.outside);
    EXPECT_FALSE(kept.widenMaximumTo);
}

TEST(FaderTarget, RefusesWhatNoStepCanHold)
{
    const FaderTarget garbage = planFaderTarget("nonsense", startFrame(), false, ".");
    EXPECT_FALSE(garbage.ok);
    EXPECT_NE(garbage.preview.find("\"nonsense\""), std::string::npos);
    EXPECT_FALSE(planFaderTarget("-1 W", startFrame(), false, ".").ok);

    const FaderTarget huge = planFaderTarget("10000 V", startFrame(VoltageRange::nV), true, ".");
    EXPECT_FALSE(huge.ok);
    EXPECT_EQ(huge.betterRange, VoltageRange::V);
    EXPECT_NE(huge.preview.find("the V range would hold it"), std::string::npos) << huge.preview;
}

TEST(FaderTarget, WritesNumbersWithTheGivenSeparator)
{
    const FaderTarget t = planFaderTarget("1,228 V", startFrame(), false, ",");
    EXPECT_EQ(t.preview, "1228 steps: 1,228 V <=> 4,0 dBu");
}

} // namespace
