/*
 * Checks, in plain numbers and without drawing, where the chart's markers go. Each test starts
 * from one common input, changes a few values and reads the result of overlayGeometry. A value
 * within its axis gets a line and a text, the voltage in the left half and the level in the right;
 * a value beyond the axis gets an arrow at the edge it passed. The expected rows and columns
 * follow from the one plot rectangle, unless a test puts in its own.
 */
#include "chart/MarkerGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace chart::markergeometry;

namespace {

// L = 50, T = 40, R = 350, B = 440: 400 rows over the plot's height.
const QRect kPlot(QPoint(50, 40), QPoint(350, 440));

// The tests change single fields of this state. The two log values are set together here and
// wherever a test moves the level.
OverlayInput startState()
{
    OverlayInput in;
    in.valueLinAxis = 0.775;
    in.valueLog = in.valueLogAxis = 0.0;
    in.leftMinimum = 0;
    in.leftMaximum = 2;
    in.rightMinimum = -120;
    in.rightMaximum = 20;
    in.plot = kPlot;
    in.textLinWidth = 48;
    return in;
}

TEST(Overlay, StartStateMarksBothValuesAndDrawsNoArrow)
{
    const Overlay o = overlayGeometry(startState());
    EXPECT_EQ(o.middle, 200);
    ASSERT_TRUE(o.voltage.visible);
    // 440 - 0.775 * 200 = 285
    EXPECT_EQ(o.voltage.from, QPoint(50, 285));
    EXPECT_EQ(o.voltage.to, QPoint(200, 285));
    // The voltage text ends at the middle, so its width of 48 is taken off; the level text starts
    // 8 px right of the middle. Both stand 22 rows above their line.
    EXPECT_EQ(o.voltage.textTopLeft, QPoint(200 - 48, 285 - 22));
    ASSERT_TRUE(o.level.visible);
    // 440 - 120 * 400 / 140 = 97.14
    EXPECT_EQ(o.level.from, QPoint(200, 97));
    EXPECT_EQ(o.level.to, QPoint(350, 97));
    EXPECT_EQ(o.level.textTopLeft, QPoint(208, 75));
    EXPECT_TRUE(o.arrows.empty());
}

TEST(Overlay, BoundsAreMarkedOnTheEdgesAndBeyondThemArrowsPoint)
{
    struct Case {
        double lin, log;
        bool voltageMarked, levelMarked;
        int voltageRow, levelRow;
        std::vector<Triangle> arrows;
    };
    // Corners are the two of the base, then the tip. The tip stays one row inside the plot, 41
    // below T = 40 or 439 above B = 440, and 24 columns in from the side.
    const Triangle upLeft{QPoint(68, 50), QPoint(80, 50), QPoint(74, 41)};
    const Triangle downLeft{QPoint(68, 430), QPoint(80, 430), QPoint(74, 439)};
    const Triangle upRight{QPoint(320, 50), QPoint(332, 50), QPoint(326, 41)};
    const Triangle downRight{QPoint(320, 430), QPoint(332, 430), QPoint(326, 439)};
    const double nan = std::nan("");
    // Where a marker is not expected its row is given as 0 and is not checked.
    const Case cases[] = {
        {2.0, 20.0, true, true, 40, 40, {}},                             // on the maximum: row T
        {0.0, -120.0, true, true, 440, 440, {}},                         // on the minimum: row B
        {2.0000001, 20.01, false, false, 0, 0, {upLeft, upRight}},       // just above
        {-0.0000001, -200.0, false, false, 0, 0, {downLeft, downRight}}, // just below
        {5.0, -200.0, false, false, 0, 0, {upLeft, downRight}},
        {nan, nan, false, false, 0, 0, {}}, // no comparison holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "lin " << c.lin << ", log " << c.log);
        OverlayInput in = startState();
        in.valueLinAxis = c.lin;
        in.valueLog = in.valueLogAxis = c.log;
        const Overlay o = overlayGeometry(in);
        EXPECT_EQ(o.voltage.visible, c.voltageMarked) << c.lin;
        EXPECT_EQ(o.level.visible, c.levelMarked) << c.log;
        if (c.voltageMarked) {
            EXPECT_EQ(o.voltage.from.y(), c.voltageRow);
            EXPECT_EQ(o.voltage.textTopLeft.y(), c.voltageRow - 22);
        }
        if (c.levelMarked) {
            EXPECT_EQ(o.level.from.y(), c.levelRow);
        }
        EXPECT_EQ(o.arrows, c.arrows) << c.lin << " " << c.log;
    }
}

TEST(Overlay, ArrowPenFollowsWhetherAMarkerWasDrawn)
{
    OverlayInput in = startState();
    in.valueLinAxis = 3.0; // arrow on the left, level still marked
    EXPECT_EQ(overlayGeometry(in).arrowPenWidth, 3);
    in.valueLog = in.valueLogAxis = -200.0; // nothing marked
    // The pen is 3 wide while at least one marker is drawn and 1 when there are only arrows.
    const Overlay o = overlayGeometry(in);
    EXPECT_EQ(o.arrows.size(), 2u);
    EXPECT_EQ(o.arrowPenWidth, 1);
}

TEST(Overlay, EqualBoundsMarkOnlyTheirValueOnTheMiddleRow)
{
    OverlayInput in = startState();
    in.leftMinimum = in.leftMaximum = 0.775;
    const Overlay o = overlayGeometry(in);
    ASSERT_TRUE(o.voltage.visible);
    EXPECT_EQ(o.voltage.from.y(), (40 + 440) / 2);

    // With equal bounds even 0.776 is above the axis. The level is still within its own, so this
    // is the only arrow.
    in.valueLinAxis = 0.776;
    EXPECT_FALSE(overlayGeometry(in).voltage.visible);
    EXPECT_EQ(overlayGeometry(in).arrows.size(), 1u);
}

TEST(Overlay, OddPlotWidthRoundsTheMiddleDown)
{
    OverlayInput in = startState();
    in.plot = QRect(QPoint(10, 40), QPoint(15, 440));
    const Overlay o = overlayGeometry(in);
    // (10 + 15) / 2 = 12.5 becomes 12, and both lines must meet at that column.
    EXPECT_EQ(o.middle, 12);
    EXPECT_EQ(o.voltage.to.x(), 12);
    EXPECT_EQ(o.level.from.x(), 12);
    EXPECT_EQ(o.level.textTopLeft.x(), 20);
}

TEST(Overlay, MillivoltAxisUsesValuesInMillivolts)
{
    OverlayInput in = startState();
    in.leftMinimum = 100;
    in.leftMaximum = 2000;
    in.valueLinAxis = 1500;
    Overlay o = overlayGeometry(in);
    ASSERT_TRUE(o.voltage.visible);
    // 1400 of 1900 mV above the minimum is 294.7 rows, rounded to 295, so the line lies on row
    // 145.
    EXPECT_EQ(o.voltage.from.y(), 440 - static_cast<int>(std::lround(1400.0 * 400 / 1900)));
    in.valueLinAxis = 50;
    o = overlayGeometry(in);
    EXPECT_FALSE(o.voltage.visible);
    EXPECT_EQ(o.arrows.size(), 1u);
    // Corner 2 is the tip; at 439 it points down, as 50 is below the minimum of 100.
    EXPECT_EQ(o.arrows[0][2], QPoint(74, 439));
}

} // namespace
