/*
 * Follows a fader position, a plain integer, to volts, from volts to the number shown in the
 * active range, and on to its text. In V a position counts thousandths, in mV, uV and nV whole
 * units, so 775 is 0.775 V in both V and mV but is shown as 0.775 in one and 775 in the other. The
 * bound labels, the left axis and the preset captions are then held to that same path, so a change
 * of scale in one of them shows up as a mismatch with the others.
 */
#include "level/Ranges.h"

#include <gtest/gtest.h>

using namespace level;

namespace {

TEST(Ranges, PositionGivesVoltsAndDisplayValue)
{
    struct Case {
        VoltageRange range;
        double volts;
        double display;
        const char* text;
    };
    const Case cases[] = {
        {VoltageRange::V, 0.775, 0.775, "0.775 V"},
        {VoltageRange::mV, 0.775, 775, "775 mV"},
        {VoltageRange::uV, 0.000775, 775, "775 uV"},
        {VoltageRange::nV, 0.000000775, 775, "775 nV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The computed volts, not the table's, feed the next step, so the two functions are
        // checked as a chain: 775 in uV gives 0.000775 V, which must come back as 775.
        const double volts = valueLinFromPosition(775, c.range);
        EXPECT_DOUBLE_EQ(volts, c.volts);
        const double display = valueLinAxisFromVolts(volts, c.range);
        EXPECT_DOUBLE_EQ(display, c.display);
        EXPECT_EQ(voltageText(display, c.range, "."), c.text);
    }
    // Positions below zero are not clamped: -5 in V is -0.005 V, and the minus sign stays in front
    // whichever separator is used.
    EXPECT_DOUBLE_EQ(valueLinFromPosition(-5, VoltageRange::V), -0.005);
    EXPECT_EQ(voltageText(-0.005, VoltageRange::V, ","), "-0,005 V");
}

TEST(Ranges, FaderBoundLabelsShowTheDisplayValueOfEachBound)
{
    struct Case {
        VoltageRange range;
        std::int32_t max, min;
        const char* separator;
        const char* maxText;
        const char* minText;
    };
    const Case cases[] = {
        {VoltageRange::V, 2000, 0, ".", "Max = 2.000 V", "Min = 0.000 V"},
        {VoltageRange::V, 2000, 0, ",", "Max = 2,000 V", "Min = 0,000 V"},
        {VoltageRange::mV, 2000, 0, ".", "Max = 2000 mV", "Min = 0 mV"},
        {VoltageRange::uV, 2000, 0, ".", "Max = 2000 uV", "Min = 0 uV"},
        {VoltageRange::nV, 2000, 0, ".", "Max = 2000 nV", "Min = 0 nV"},
        {VoltageRange::mV, 0, -500, ".", "Max = 0 mV", "Min = -500 mV"},
        {VoltageRange::V, 500, -1, ",", "Max = 0,500 V", "Min = -0,001 V"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxText << ", " << c.minText);
        // The bounds are positions, not volts: 2000 reads "2.000 V" in V, with three decimals, and
        // "2000 mV" in mV, with none.
        const BoundLabels labels = faderBoundLabels(c.max, c.min, c.range, c.separator);
        EXPECT_EQ(labels.max, c.maxText);
        EXPECT_EQ(labels.min, c.minText);
    }
}

TEST(Ranges, LeftAxisSpanMatchesTheFaderRangeInEveryRange)
{
    for (VoltageRange range : kVoltageRanges) {
        SCOPED_TRACE(rangeInfo(range).leftAxisTitle);
        // The 2.0 is the bound as the V range shows it. In the other ranges the axis must end at
        // 2000, the display value of position 2000.
        const AxisBounds axis = leftAxisBounds(2.0, 0.0, range);
        const double top = valueLinAxisFromVolts(valueLinFromPosition(2000, range), range);
        EXPECT_DOUBLE_EQ(axis.max, top) << static_cast<int>(range);
        EXPECT_EQ(axis.min, 0.0);
    }
    EXPECT_EQ(leftAxisBounds(3.0, 0.1, VoltageRange::mV).max, 3000.0);
    EXPECT_EQ(leftAxisBounds(3.0, 0.1, VoltageRange::V).max, 3.0);
}

TEST(Ranges, CaptionsNameEachPresetInTheActiveRange)
{
    EXPECT_EQ(rangeInfo(VoltageRange::V).presetCaptions[3], "0,775 V");
    EXPECT_EQ(rangeInfo(VoltageRange::V).presetCaptions[4], "0,1 V");
    EXPECT_EQ(rangeInfo(VoltageRange::uV).presetCaptions[3], "775 uV");
    EXPECT_EQ(rangeInfo(VoltageRange::nV).presetCaptions[0], "10000 nV");
    EXPECT_EQ(kPresetPositions[3], 775);
    EXPECT_EQ(rangeInfo(VoltageRange::V).stepUpCaption, "+ 1 mV");
    EXPECT_EQ(rangeInfo(VoltageRange::nV).stepDownCaption, "- 1 nV");
    EXPECT_EQ(rangeInfo(VoltageRange::mV).leftAxisValuePicture, "#000");
    EXPECT_EQ(rangeInfo(VoltageRange::uV).leftAxisTitle, "microVolts");

    // Every preset caption names the voltage of its position in that range.
    for (VoltageRange range : {VoltageRange::mV, VoltageRange::uV, VoltageRange::nV})
        for (std::size_t i = 0; i < kPresetPositions.size(); ++i) {
            // V is left out of this loop because its captions use a comma and drop trailing zeros:
            // "0,1 V" where voltageText writes "0.100 V". Positions and captions are matched by
            // index, so their order must agree.
            const double display = valueLinAxisFromVolts(valueLinFromPosition(kPresetPositions[i], range), range);
            EXPECT_EQ(rangeInfo(range).presetCaptions[i], voltageText(display, range, "."));
        }
}

} // namespace
