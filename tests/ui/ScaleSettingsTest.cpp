/*
 * Drives the main window's scale fields, range buttons and link checkbox, then checks the fader,
 * the chart axes, the labels and the field colours that result. ScaleSettings is an alias of the
 * MainWindow fixture, so these tests run under a suite name of their own while googletest builds a
 * fresh fixture for each. Within a test the steps build on one another: a typed bound is judged
 * against the other end's field and what earlier steps left applied, so reordering them changes
 * the expected numbers.
 */
#include "WindowFixture.h"
#include "chart/ChartGeometry.h"

#include <QCheckBox>
#include <QImage>

#include <limits>

namespace {

const QColor kWhite(Qt::white);
const QColor kRed(255, 0, 0);

using ScaleSettings = MainWindow;

TEST_F(ScaleSettings, RefusedLogPairTurnsRedAndAValidOneTurnsItWhite)
{
    // Each keystroke applies: "-13" still fits above -120, "-130" is ignored.
    type("seGraphScaleLogMax", "-130");
    EXPECT_EQ(chart()->rightMaximum(), -13.0);
    // With the minimum still at -120, a maximum of -130 is out of order, and that leaves the
    // colour alone. Red is for an ordered pair that the axis refuses.
    EXPECT_EQ(fieldColor("seGraphScaleLogMax"), kWhite);

    // The pair -140 .. -130 is in order but lies below the axis: refused.
    type("seGraphScaleLogMin", "-140");
    EXPECT_EQ(fieldColor("seGraphScaleLogMin"), kRed);
    EXPECT_EQ(fieldColor("seGraphScaleLogMax"), kRed);
    EXPECT_EQ(chart()->rightMinimum(), -120.0);
    EXPECT_EQ(chart()->rightMaximum(), -13.0);

    // The first number typed, -1, already makes the pair -140 .. -1, which overlaps the axis. So
    // the waiting -140 is applied together with the new maximum.
    type("seGraphScaleLogMax", "-100");
    EXPECT_EQ(chart()->rightMinimum(), -140.0);
    EXPECT_EQ(chart()->rightMaximum(), -100.0);
    EXPECT_EQ(fieldColor("seGraphScaleLogMin"), kWhite);
    EXPECT_EQ(fieldColor("seGraphScaleLogMax"), kWhite);

    // A pair wholly above the axis applies whichever end comes first.
    type("seGraphScaleLogMax", "40");
    type("seGraphScaleLogMin", "30");
    EXPECT_EQ(chart()->rightMinimum(), 30.0);
    EXPECT_EQ(chart()->rightMaximum(), 40.0);
    EXPECT_EQ(fieldColor("seGraphScaleLogMin"), kWhite);
}

TEST_F(ScaleSettings, LoweringTheFaderMaximumPullsThePosition)
{
    type("seVoltageMax", "0.5");
    EXPECT_EQ(fader()->maximum(), 500);
    // The position starts at 775 and is clamped to the new maximum. Ending at 500 also shows that
    // the prefix "0" was not applied: a maximum of 0 would have pulled the position down to 0.
    EXPECT_EQ(fader()->position(), 500);
    EXPECT_EQ(title(), "0.500 V <=> -3.8 dBu");
    EXPECT_EQ(text("lblVoltageMax"), "Max = 0.500 V");
    EXPECT_EQ(fieldColor("seVoltageMax"), kWhite);
    EXPECT_EQ(fieldColor("seVoltageMin"), kWhite);
    // The link took the value to the graph scale and the axis at once.
    EXPECT_EQ(fieldText("seGraphScaleLinMax"), "0.500");
    EXPECT_EQ(chart()->leftMaximum(), 0.5);
}

TEST_F(ScaleSettings, OnlyTheChangedEndIsApplied)
{
    type("seVoltageMin", "3"); // 3 .. 2: ignored
    EXPECT_EQ(fader()->minimum(), 0);
    type("seVoltageMax", "4");
    // The pair 3 .. 4 is valid now, but the edit was to the maximum, so the fader's minimum stays
    // 0 while its field still reads 3.
    EXPECT_EQ(fader()->minimum(), 0);
    EXPECT_EQ(fader()->maximum(), 4000);
    EXPECT_EQ(text("lblVoltageMin"), "Min = 0.000 V");
    EXPECT_EQ(fieldText("seVoltageMin"), "3");

    // An equal pair is ignored too, but the link still copies the changed end.
    type("seVoltageMin", "4");
    EXPECT_EQ(fader()->minimum(), 0);
    EXPECT_EQ(fieldText("seGraphScaleLinMin"), "4.000");
}

TEST_F(ScaleSettings, FaderBoundsRoundHalvesToEvenAndSaturate)
{
    struct Case {
        const char* field;
        const char* text;
        int minimum, maximum;
    };
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    // The rows are cumulative: each expects the bound left by the row before. 1.0005 V is 1000.5
    // steps and goes down to 1000, 0.0015 V is 1.5 steps and goes up to 2, so neither truncation
    // nor rounding halves up would pass both.
    const Case cases[] = {
        {"seVoltageMax", "1.0005", 0, 1000},
        {"seVoltageMin", "0.0015", 2, 1000},
        {"seVoltageMax", "1e300", 2, highest},
        {"seVoltageMin", "-1e300", lowest, highest},
    };
    for (const auto& c : cases) {
        type(c.field, c.text);
        EXPECT_EQ(fader()->minimum(), c.minimum) << c.text;
        EXPECT_EQ(fader()->maximum(), c.maximum) << c.text;
    }
    EXPECT_EQ(fader()->position(), 775);
    EXPECT_EQ(text("lblVoltageMax"), "Max = 2147483.647 V");
}

TEST_F(ScaleSettings, GraphScaleFollowsTheRangeUnit)
{
    click("cbLinkTrackbarGraphScale"); // unlink
    click("rbVoltageRange_mV");
    type("seGraphScaleLinMax", "3");
    // The field is in volts whatever the range, while the axis is in the range's unit: 3 V is
    // drawn as 3000.
    EXPECT_EQ(chart()->leftMaximum(), 3000.0);
    EXPECT_EQ(fader()->maximum(), 2000); // no link, no fader change
    EXPECT_EQ(fieldText("seVoltageMax"), "2.000");
    click("rbVoltageRange_V");
    EXPECT_EQ(chart()->leftMaximum(), 3.0);
}

TEST_F(ScaleSettings, LinkCopiesBothWays)
{
    type("seGraphScaleLinMax", "3");
    EXPECT_EQ(chart()->leftMaximum(), 3.0);
    EXPECT_EQ(fieldText("seVoltageMax"), "3.000");
    EXPECT_EQ(fader()->maximum(), 3000);
    EXPECT_EQ(text("lblVoltageMax"), "Max = 3.000 V");
    EXPECT_EQ(fieldText("seGraphScaleLinMax"), "3"); // the field being typed in keeps its text

    type("seVoltageMin", "0.5");
    EXPECT_EQ(fader()->minimum(), 500);
    EXPECT_EQ(fieldText("seGraphScaleLinMin"), "0.500");
    EXPECT_EQ(chart()->leftMinimum(), 0.5);
}

TEST_F(ScaleSettings, CheckingTheLinkCopiesTheFaderRangeToTheGraphScale)
{
    auto* link = control<QCheckBox>("cbLinkTrackbarGraphScale");
    click("cbLinkTrackbarGraphScale");
    EXPECT_FALSE(link->isChecked());
    type("seVoltageMin", "0.5");
    type("seGraphScaleLinMax", "3");
    // Unlinked, the two scales drift apart: the fader has 0.5 .. 2 and the graph 0 .. 3.
    EXPECT_EQ(fieldText("seGraphScaleLinMin"), "0.000");

    click("cbLinkTrackbarGraphScale");
    EXPECT_EQ(fieldText("seGraphScaleLinMin"), "0.500");
    // The fader's range wins when the link is checked, so the 3 typed into the graph scale is
    // lost.
    EXPECT_EQ(fieldText("seGraphScaleLinMax"), "2.000");
    EXPECT_EQ(chart()->leftMinimum(), 0.5);
    EXPECT_EQ(chart()->leftMaximum(), 2.0);
    EXPECT_EQ(fader()->minimum(), 500);
    EXPECT_EQ(fader()->maximum(), 2000);

    click("cbLinkTrackbarGraphScale"); // unchecking changes nothing
    EXPECT_EQ(fieldText("seGraphScaleLinMin"), "0.500");
}

TEST_F(ScaleSettings, FaderWithItsMinimumAboveItsMaximumStaysUsable)
{
    type("seVoltageMin", "5"); // 5 .. 2: ignored
    type("seVoltageMax", "4"); // 5 .. 4: ignored
    type("seVoltageMin", "3"); // 3 .. 4: the minimum 3000 applies, the maximum stays 2000
    EXPECT_EQ(fader()->minimum(), 3000);
    EXPECT_EQ(fader()->maximum(), 2000);
    // With the bounds crossed, the maximum has the last word: 775 is raised to 3000, then cut to
    // 2000.
    EXPECT_EQ(fader()->position(), 2000);
    EXPECT_EQ(title(), "2.000 V <=> 8.2 dBu");
    click("btnVoltageMinus");
    EXPECT_EQ(fader()->position(), 2000);

    type("seVoltageMax", "6"); // the next valid pair repairs it
    EXPECT_EQ(fader()->maximum(), 6000);
    // Once the maximum is 6000, the minimum of 3000 can take hold and lifts the position from
    // 2000.
    EXPECT_EQ(fader()->position(), 3000);
}

TEST_F(ScaleSettings, MarkersAndArrowsAreDrawnWhereTheGeometrySays)
{
    QImage image = chart()->renderImage();
    const QRect plot = chart()->chartRect();
    // On its axis 0.775 V is about 39% of the way up, and 0 dBu on -120 .. 20 is about 86%, so the
    // two markers cannot cover each other's sample pixels.
    const int yLin = chart::chartgeometry::CalcYPosValue(0.775, 0, 2, plot);
    const int yLog = chart::chartgeometry::CalcYPosValue(0.0, -120, 20, plot);
    EXPECT_EQ(image.pixelColor(plot.left() + 5, yLin), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(plot.right() - 5, yLog), QColor(243, 156, 53));
    EXPECT_NE(image.pixelColor(plot.right() - 5, yLin), QColor(0, 255, 0));

    fader()->setPosition(0);
    // The image is a snapshot, so it has to be rendered again after the fader moves.
    image = chart()->renderImage();
    // 0 V reads as -200 dBu, below the right axis's minimum of -120, so red is expected just
    // inside the lower right corner.
    EXPECT_EQ(image.pixelColor(plot.right() - 24, plot.bottom() - 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(plot.left() + 5, plot.bottom()), QColor(0, 255, 0)); // 0 V on the minimum
}

} // namespace

namespace {

TEST_F(ScaleSettings, RangeSwitchSetsBothAxisBoundsOrKeepsTheVoltages)
{
    // Without this the typed graph bounds would also be copied to the fader's fields.
    click("cbLinkTrackbarGraphScale"); // unlink
    type("seGraphScaleLinMin", "0.5");
    click("rbVoltageRange_mV");
    EXPECT_EQ(chart()->leftMinimum(), 500.0);
    EXPECT_EQ(chart()->leftMaximum(), 2000.0);
    type("seGraphScaleLinMax", "0.6");
    EXPECT_EQ(chart()->leftMaximum(), 600.0);

    // 0.5 .. 0.6 V lies wholly below the millivolt axis's minimum of 500,
    // yet the switch back takes it: both bounds are written together.
    click("rbVoltageRange_V");
    EXPECT_EQ(chart()->leftMinimum(), 0.5);
    EXPECT_EQ(chart()->leftMaximum(), 0.6);

    // A pair out of order is not applied: the axis keeps its voltages.
    type("seGraphScaleLinMin", "3");
    click("rbVoltageRange_uV");
    // The fields now hold 3 .. 0.6, so the bounds come from the axis's own 0.5 .. 0.6 V, times
    // 1000.
    EXPECT_EQ(chart()->leftMinimum(), 500.0);
    EXPECT_EQ(chart()->leftMaximum(), 600.0);
    click("rbVoltageRange_nV"); // the factor stays 1000
    EXPECT_EQ(chart()->leftMaximum(), 600.0);
    click("rbVoltageRange_V");
    // The fields are still out of order here, so the kept voltages are converted back, 500 .. 600
    // to 0.5 .. 0.6.
    EXPECT_EQ(chart()->leftMinimum(), 0.5);
    EXPECT_EQ(chart()->leftMaximum(), 0.6);
    EXPECT_EQ(chart()->leftTitle(), "Volts");
    EXPECT_EQ(title(), "0.775 V <=> 0.0 dBu");
}

} // namespace
