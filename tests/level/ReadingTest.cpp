/*
 * Checks how one update turns a position, a range and a reference into a whole reading: volts,
 * axis values, level, texts and the position label. The position and range give the volts, and the
 * volts and reference give the level. Where the range or reference is absent, the fields that
 * depend on it are carried over from the previous reading, which the caller has to pass in. Chart
 * titles are built separately, from the numbers of the reading rather than from its texts.
 */
#include "level/Ranges.h"
#include "level/Reading.h"
#include "level/References.h"

#include <gtest/gtest.h>

using namespace level;

namespace {

// Ten times sqrt(0.6) V, so 20 dB above 0 dBu. With it as the dBFS reference, position 7746 in V
// reads 0.0 dBFS.
constexpr double kRef20dBu = 7.745966692414834;

// Runs one update with the dBFS reference fixed at 20 dBu. The default previous reading is empty,
// so a test of carried-over fields must pass its own.
ReadingUpdate read(std::int32_t position, std::optional<VoltageRange> range, std::optional<LevelReference> reference,
                   const char* separator = ".", const LevelReading& previous = {})
{
    return UpdateReading(previous, {position, range, reference, kRef20dBu}, separator);
}

// Takes the numbers from the update, but the range and reference must be given again. They have to
// be those the update was made with, or the units would not fit the numbers.
std::string title(const ReadingUpdate& u, std::optional<VoltageRange> range, std::optional<LevelReference> reference,
                  const char* separator = ".")
{
    return FormatChartTitle(u.reading.ValueLin, u.reading.ValueLog, range, reference, separator);
}

TEST(UpdateReading, StartStateInBothSeparators)
{
    for (const char* separator : {".", ","}) {
        SCOPED_TRACE(testing::Message() << "separator " << separator);
        const auto u = read(775, VoltageRange::V, LevelReference::dBu, separator);
        EXPECT_EQ(u.reading.ValueLin, 0.775);
        EXPECT_EQ(u.reading.ValueLinAxis, 0.775);
        // Exactly zero, not merely near it: the dBu level divides by 0.775 V, so the ratio is 1
        // and its logarithm 0.
        EXPECT_EQ(u.reading.ValueLog, 0.0);
        EXPECT_EQ(u.reading.ValueLogAxis, 0.0);
        EXPECT_EQ(u.positionLabel, "775");
        const std::string lin = std::string("0") + separator + "775 V";
        EXPECT_EQ(u.reading.TextLin, lin);
        EXPECT_EQ(u.reading.TextLog, std::string("0") + separator + "0 dBu");
        EXPECT_EQ(title(u, VoltageRange::V, LevelReference::dBu, separator), lin + " <=> 0" + separator + "0 dBu");
    }
}

TEST(UpdateReading, TextsAndTitlesAcrossRangesAndReferences)
{
    struct Case {
        std::int32_t position;
        VoltageRange range;
        LevelReference reference;
        const char* textLin;
        const char* textLog;
        const char* chartTitle;
    };
    // The dBm rows go through the load: 0.775 V across 50 ohms is 12.0 mW, or 10.8 dBm, and across
    // 600 ohms 1.0 mW, or 0.0 dBm. Position 774 is -0.01 dBu, which rounds to zero and must print
    // without a minus sign.
    const Case cases[] = {
        {775, VoltageRange::V, LevelReference::dBm_50R, "0.775 V", "10.8 dBm", "0.775 V <=> 10.8 dBm (50R)"},
        {775, VoltageRange::V, LevelReference::dBm_600R, "0.775 V", "0.0 dBm", "0.775 V <=> 0.0 dBm (600R)"},
        {775, VoltageRange::mV, LevelReference::dBu, "775 mV", "0.0 dBu", "775 mV <=> 0.0 dBu"},
        {775, VoltageRange::uV, LevelReference::dBu, "775 uV", "-60.0 dBu", "775 uV <=> -60.0 dBu"},
        {775, VoltageRange::nV, LevelReference::dBu, "775 nV", "-120.0 dBu", "775 nV <=> -120.0 dBu"},
        {1, VoltageRange::nV, LevelReference::dBu, "1 nV", "-177.8 dBu", "1 nV <=> -177.8 dBu"},
        {0, VoltageRange::V, LevelReference::dBu, "0.000 V", "-200.0 dBu", "0.000 V <=> -200.0 dBu"},
        {0, VoltageRange::nV, LevelReference::dBFS, "0 nV", "-200.0 dBFS", "0 nV <=> -200.0 dBFS"},
        {-5, VoltageRange::V, LevelReference::dBV, "-0.005 V", "-200.0 dBV", "-0.005 V <=> -200.0 dBV"},
        {774, VoltageRange::V, LevelReference::dBu, "0.774 V", "0.0 dBu", "0.774 V <=> 0.0 dBu"},
        {7746, VoltageRange::V, LevelReference::dBFS, "7.746 V", "0.0 dBFS", "7.746 V <=> 0.0 dBFS"},
        {10000, VoltageRange::V, LevelReference::dBm_75R, "10.000 V", "31.2 dBm", "10.000 V <=> 31.2 dBm (75R)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chartTitle);
        const auto u = read(c.position, c.range, c.reference);
        EXPECT_EQ(u.reading.TextLin, c.textLin) << c.position;
        EXPECT_EQ(u.reading.TextLog, c.textLog) << c.position;
        // The title adds the load, "10.8 dBm (50R)", which TextLog leaves out, so it cannot be
        // made by joining the two texts of the reading.
        EXPECT_EQ(title(u, c.range, c.reference), c.chartTitle);
        EXPECT_EQ(u.reading.ValueLogAxis, u.reading.ValueLog);
        EXPECT_EQ(u.positionLabel, std::to_string(c.position));
    }
}

TEST(UpdateReading, PositionZeroReadsTheFloorUnderEveryReference)
{
    // Position 0 is 0 V, whose logarithm would be minus infinity. The floor of -200 replaces it
    // whatever the reference.
    for (VoltageRange range : kVoltageRanges)
        for (LevelReference reference : kLevelReferences)
            EXPECT_EQ(read(0, range, reference).reading.ValueLog, -200.0)
                << rangeInfo(range).leftAxisTitle << " under reference " << static_cast<int>(reference);
}

TEST(UpdateReading, ChangingTheRangeOrReferenceChangesOnlyWhatDependsOnIt)
{
    const auto v = read(775, VoltageRange::V, LevelReference::dBu);
    const auto mv = read(775, VoltageRange::mV, LevelReference::dBu);
    // Position 775 is the same voltage in V and mV, so the numbers must be equal to the last bit
    // and only the text may differ.
    EXPECT_EQ(v.reading.ValueLin, mv.reading.ValueLin);
    EXPECT_EQ(v.reading.ValueLog, mv.reading.ValueLog);
    EXPECT_NE(v.reading.TextLin, mv.reading.TextLin);

    const auto uv = read(775, VoltageRange::uV, LevelReference::dBu);
    // The same position in uV is a thousandth of that voltage. Both operands are rounded, so the
    // quotient is compared with a small tolerance.
    EXPECT_DOUBLE_EQ(v.reading.ValueLin / uv.reading.ValueLin, 1000.0);

    const auto dbv = read(775, VoltageRange::V, LevelReference::dBV);
    EXPECT_EQ(v.reading.ValueLin, dbv.reading.ValueLin);
    EXPECT_EQ(v.reading.TextLin, dbv.reading.TextLin);
    EXPECT_EQ(dbv.reading.TextLog, "-2.2 dBV");
}

TEST(UpdateReading, AGroupWithNothingCheckedKeepsWhatItWouldHaveWritten)
{
    const auto before = read(1000, VoltageRange::V, LevelReference::dBu);

    // No range: the voltage and its text stay, the level is converted again.
    const auto noRange = read(5, std::nullopt, LevelReference::dBV, ".", before.reading);
    // Position 5 is ignored without a range to read it in, and the 1.0 V of position 1000 is kept.
    EXPECT_EQ(noRange.reading.ValueLin, 1.0);
    EXPECT_EQ(noRange.reading.TextLin, "1.000 V");
    EXPECT_EQ(noRange.reading.TextLog, "0.0 dBV");
    // The label follows the position even when the voltage does not.
    EXPECT_EQ(noRange.positionLabel, "5");

    // No reference: the level text stays.
    const auto noReference = read(2000, VoltageRange::V, std::nullopt, ".", before.reading);
    EXPECT_EQ(noReference.reading.TextLin, "2.000 V");
    // 2 V would be 8.2 dBu, but the text is still that of the earlier 1 V. Without a reference the
    // two texts of a reading may therefore belong to different voltages.
    EXPECT_EQ(noReference.reading.TextLog, "2.2 dBu");

    // The two absences are not alike: without a range the arrow and the level remain, without a
    // reference the whole title is empty.
    EXPECT_EQ(FormatChartTitle(1.0, 0.0, std::nullopt, LevelReference::dBV, "."), " <=> 0.0 dBV");
    EXPECT_EQ(FormatChartTitle(1.0, 0.0, VoltageRange::V, std::nullopt, "."), "");

    // The halves of a title are its texts on either side of " <=> ".
    const ChartTitleHalves halves = chartTitleHalves(0.000775, -60.0, VoltageRange::uV, LevelReference::dBm_600R, ",");
    EXPECT_EQ(halves.voltage + " <=> " + halves.level,
              FormatChartTitle(0.000775, -60.0, VoltageRange::uV, LevelReference::dBm_600R, ","));
    EXPECT_EQ(halves.level, "-60,0 dBm (600R)");
    EXPECT_TRUE(chartTitleHalves(1.0, 0.0, VoltageRange::V, std::nullopt, ".").level.empty());
}

TEST(UpdateReading, ExtremePositionsStayFinite)
{
    const auto top = read(std::numeric_limits<std::int32_t>::max(), VoltageRange::V, LevelReference::dBu);
    EXPECT_EQ(top.reading.TextLin, "2147483.647 V");
    EXPECT_EQ(top.positionLabel, "2147483647");
    // The lowest int32 has no positive counterpart, so code that negated it as an int32 to print
    // the sign would overflow.
    const auto bottom = read(std::numeric_limits<std::int32_t>::min(), VoltageRange::nV, LevelReference::dBu);
    EXPECT_EQ(bottom.reading.TextLin, "-2147483648 nV");
    EXPECT_EQ(bottom.reading.TextLog, "-200.0 dBu");
}

} // namespace
