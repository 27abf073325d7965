/*
 * Converts volts to levels under six references and checks the texts, units and loads that go with
 * them. The conversion first compares the voltage with a floor of 1 nV and only then looks at the
 * reference. The dBFS reference is made from a whole number of dBu and handed to the conversion as
 * a voltage. Where a difference below a tenth of a dB matters the raw number is compared,
 * elsewhere the text with one decimal. The last test ties the reference table to the captions, the
 * units and the rows of the sheet.
 */
#include "level/LevelSheet.h"
#include "level/NumberText.h"
#include "level/References.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace level;

namespace {

constexpr double kRef20dBu = 7.745966692414834;

// Rounds to a tenth of a dB as the display does, so a level of 0.0045 passes as "0.0".
std::string levelText(double volts, LevelReference reference, double refVolts = kRef20dBu)
{
    return formatFixed(VoltsToLevel(volts, reference, refVolts), 1, ".");
}

TEST(VoltsToLevel, FloorsEverythingBelowOneNanovolt)
{
    // The value from nextafter is the largest double below 1 nV, which makes the limit strict: it
    // floors to -200, while 1e-9 itself converts to -177.8 dBu.
    const double below[] = {
        0.0, -0.0, -1.0, -1e300, 0.999e-9, std::nextafter(1e-9, 0.0), -std::numeric_limits<double>::infinity()};
    for (LevelReference reference : kLevelReferences)
        for (double volts : below)
            EXPECT_EQ(VoltsToLevel(volts, reference, kRef20dBu), -200.0)
                << volts << " V under reference " << static_cast<int>(reference);
}

TEST(VoltsToLevel, ConvertsAgainstEachReference)
{
    struct Case {
        double volts;
        const char* levels[6]; // dBu, dBV, dBm 50R, dBm 75R, dBm 600R, dBFS at 20 dBu
    };
    const Case cases[] = {
        {1e-9, {"-177.8", "-180.0", "-167.0", "-168.8", "-177.8", "-197.8"}},
        {0.775, {"0.0", "-2.2", "10.8", "9.0", "0.0", "-20.0"}},
        {1.0, {"2.2", "0.0", "13.0", "11.2", "2.2", "-17.8"}},
        {kRef20dBu, {"20.0", "17.8", "30.8", "29.0", "20.0", "0.0"}},
    };
    // The column index is also the index into kLevelReferences, so the columns must keep the order
    // of that array.
    for (const auto& c : cases)
        for (std::size_t i = 0; i < kLevelReferences.size(); ++i)
            EXPECT_EQ(levelText(c.volts, kLevelReferences[i]), c.levels[i]) << c.volts << " V under reference " << i;
}

TEST(VoltsToLevel, KeepsTheTwoDefinitionsOfZeroDbuApart)
{
    // The dBu reference divides by 0.775 V; the dBFS rule counts from sqrt(0.6) V.
    EXPECT_NEAR(VoltsToLevel(0.775, LevelReference::dBm_600R, 0), 0.0045, 1e-4);
    // The gap is 20 log10(0.775 / 0.774597) = 0.0045 dB, so 0.775 V lies that much above -20 dBFS.
    EXPECT_NEAR(VoltsToLevel(0.775, LevelReference::dBFS, kRef20dBu), -19.9955, 1e-4);
    // The zero passed as the dBFS voltage must not matter here; dividing by it would give
    // infinity.
    EXPECT_NEAR(VoltsToLevel(kRef20dBu, LevelReference::dBu, 0), 19.9955, 1e-4);
    EXPECT_NEAR(VoltsToLevel(0.774, LevelReference::dBu, 0), -0.0112, 1e-4);
    EXPECT_EQ(levelText(0.774, LevelReference::dBu), "0.0");
    EXPECT_DOUBLE_EQ(DbuToVolts(0), 0.7745966692414834);
    EXPECT_DOUBLE_EQ(DbuToVolts(20), kRef20dBu);
}

TEST(VoltsToLevel, HasNoLevelWithoutAReference)
{
    EXPECT_TRUE(std::isnan(VoltsToLevel(1.0, std::nullopt, kRef20dBu)));
    // The floor is applied before the reference is looked at, so 0 V has a level even where 1 V
    // gives NaN.
    EXPECT_EQ(VoltsToLevel(0.0, std::nullopt, kRef20dBu), -200.0);
}

TEST(DbfsReference, SetsTheVoltageAndTheCaptionFromTheWholeNumber)
{
    struct Case {
        std::int32_t n;
        double volts;
        const char* caption;
    };
    // The volts are sqrt(0.6) times 10^(n/20): for -10 that is 0.7746 x 0.3162 = 0.2449 V.
    const Case cases[] = {
        {20, kRef20dBu, "dBFS (ref 20 dBu)"},
        {-10, 0.24494897427831783, "dBFS (ref -10 dBu)"},
        {0, 0.7745966692414834, "dBFS (ref 0 dBu)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const DbfsReference r = dbfsReference(c.n);
        EXPECT_DOUBLE_EQ(r.refVolts0dBFS, c.volts) << c.n;
        EXPECT_EQ(r.caption, c.caption);
    }
}

TEST(DbfsReference, ExtremeReferencesGiveDefinedLevels)
{
    // Beyond the double range the reference voltage is infinite and every level
    // reads minus infinity; far below it the voltage is zero and levels read plus infinity.
    const DbfsReference high = dbfsReference(std::numeric_limits<std::int32_t>::max());
    const DbfsReference low = dbfsReference(std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(high.caption, "dBFS (ref 2147483647 dBu)");
    // The -200 floor applies to the voltage that goes in, not to the level that comes out, so 1 V
    // against an infinite reference is not held at -200.
    EXPECT_EQ(formatFixed(VoltsToLevel(1.0, LevelReference::dBFS, high.refVolts0dBFS), 1, "."), "-Inf");
    EXPECT_EQ(formatFixed(VoltsToLevel(1.0, LevelReference::dBFS, low.refVolts0dBFS), 1, "."), "Inf");
}

TEST(ReferenceTexts, NameTheLoadOnlyInTheAxisAndTheTitle)
{
    // The three loads share one format, so the level text alone does not tell 50 from 600 ohms.
    for (LevelReference r : {LevelReference::dBm_50R, LevelReference::dBm_75R, LevelReference::dBm_600R})
        EXPECT_EQ(referenceTexts(r).textLogFormat, "%.1f dBm");
    EXPECT_EQ(referenceTexts(LevelReference::dBm_75R).rightAxisTitle, "dBm / 75R");
    EXPECT_EQ(referenceTexts(LevelReference::dBm_600R).chartLevelFormat, "%.1f dBm (600R)");
    EXPECT_EQ(referenceTexts(LevelReference::dBu).caption, "dBu (ref 0,775V)");
}

} // namespace

TEST(ReferenceTable, EachLoadStandsInItsCaptionAndGivesTheSheetItsRows)
{
    const LevelSheet sheet{ConversionSettings{}};
    for (const ReferenceInfo& row : referenceTable()) {
        const std::string caption(row.texts.caption);
        EXPECT_EQ(referenceUnit(row.reference).kind, row.kind) << caption;
        // A load of 0 in the table means that the reference has none. The unit then holds an empty
        // optional, not a zero.
        if (row.loadOhms == 0.0) {
            EXPECT_FALSE(referenceUnit(row.reference).loadOhms) << caption;
            continue;
        }
        const std::string ohms = plainNumber(row.loadOhms);
        // The slash before the number and the words after it make the match cover the whole
        // number, so 50 is not found inside a longer one such as 750.
        EXPECT_NE(caption.find("/ " + ohms + " ohms)"), std::string::npos) << caption;
        EXPECT_EQ(referenceUnit(row.reference).loadOhms, row.loadOhms) << caption;
        EXPECT_TRUE(sheet.showsLoad(row.loadOhms)) << caption;
        EXPECT_GE(sheet.rowOf(row.reference), 0) << caption;
    }
    // Comparing the whole vector also fails on a missing, extra or reordered load.
    EXPECT_EQ(referenceLoads(), (std::vector<double>{50.0, 75.0, 600.0}));
}
