/*
 * Checks the level chart from single numbers up to finished pixels. The first tests call the
 * geometry functions directly: a value becomes a pixel row, a range becomes tick values, and a
 * number picture becomes the smallest step. The axis is then tested for the bounds it refuses. The
 * last tests set the axes of a whole LevelChart and read its layout, or render it and look for
 * colours on rows of the image. The plot's rectangle is read from the chart after rendering, to
 * know where to look.
 */
#include "chart/ChartAxis.h"
#include "chart/ChartGeometry.h"
#include "chart/ChartPalette.h"
#include "chart/LevelChart.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace chart::chartgeometry;
using chart::AxisRangeError;
using chart::ChartAxis;
using chart::LevelChart;

namespace {

// The minimum lies on the bottom row and values grow upwards. The span is bottom minus top, 200
// rows here, although QRect::height() would say 201.
TEST(CalcYPosValue, MapsBoundsToEdgesAndRoundsHalvesToEven)
{
    const QRect plot(QPoint(10, 100), QPoint(15, 300)); // T = 100, B = 300
    EXPECT_EQ(CalcYPosValue(0, 0, 2, plot), 300);
    EXPECT_EQ(CalcYPosValue(2, 0, 2, plot), 100);
    EXPECT_EQ(CalcYPosValue(1, 0, 2, plot), 200);
    // 300 - 0.775 * 100 = 222.5: the half goes to the even row.
    EXPECT_EQ(CalcYPosValue(0.775, 0, 2, plot), 222);
    // With the case above, this rules out the simpler roundings: half up would make 223 of 222.5,
    // and half down would make 223 of 223.5.
    EXPECT_EQ(CalcYPosValue(0.765, 0, 2, plot), 224); // 223.5 -> 224
    EXPECT_EQ(CalcYPosValue(0, -120, 20, plot), 129); // 128.57
    // Equal bounds leave no span to divide by, so the value goes to the middle row. Bounds only
    // 1e-13 apart count as equal too; otherwise the next value, being the minimum, would land on
    // row 300.
    EXPECT_EQ(CalcYPosValue(5, 5, 5, plot), 200);
    EXPECT_EQ(CalcYPosValue(5, 5, 5 + 1e-13, plot), 200);
    const QRect odd(QPoint(0, 101), QPoint(0, 300));
    EXPECT_EQ(CalcYPosValue(1, 1, 1, odd), 200); // (101 + 300) div 2
}

TEST(TickValues, StepsByOneTwoFiveWithoutOverlap)
{
    struct Case {
        double minimum, maximum;
        int height, spacing;
        double minStep;
        double firstValue, step;
        std::size_t count;
    };
    // The step is the smallest of the 1-2-5 series that keeps the spacing. Over 100 px, 20 px are
    // worth 0.4, so the step is 0.5; for -120 to 20 over 400 px they are worth 7, so it is 10. In
    // the fifth case 20 px are worth only 0.00005 and minStep raises the step to 0.001.
    const Case cases[] = {
        {0, 2, 400, 20, 0.001, 0, 0.1, 21}, // 20 px per 0.1
        {0, 2, 100, 20, 0.001, 0, 0.5, 5},
        {-120, 20, 400, 20, 0.1, -120, 10, 15},
        {0, 2000, 400, 20, 1, 0, 100, 21},
        {0.001, 0.002, 400, 20, 0.001, 0.001, 0.001, 2}, // the picture's decimals bound the step
        {-0.35, 0.35, 300, 20, 0.001, -0.35, 0.05, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " over " << c.height << " px");
        const auto values = tickValues(c.minimum, c.maximum, c.height, c.spacing, c.minStep);
        ASSERT_EQ(values.size(), c.count) << c.minimum << ".." << c.maximum;
        EXPECT_NEAR(values.front(), c.firstValue, 1e-9);
        for (std::size_t i = 1; i < values.size(); ++i) {
            EXPECT_NEAR(values[i] - values[i - 1], c.step, 1e-9);
            // In the first case the gap is exactly the 20 px asked for, so the small slack keeps
            // floating-point rounding from failing it.
            EXPECT_GE((values[i] - values[i - 1]) * c.height / (c.maximum - c.minimum), c.spacing - 1e-6);
        }
    }
}

TEST(TickValues, SurvivesDegenerateBounds)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(tickValues(0, inf, 400, 20, 0.001).empty());
    EXPECT_TRUE(tickValues(std::nan(""), 1, 400, 20, 0.001).empty());
    EXPECT_TRUE(tickValues(2, 1, 400, 20, 0.001).empty());
    EXPECT_TRUE(tickValues(0, 1, 0, 20, 0.001).empty());
    EXPECT_EQ(tickValues(3, 3, 400, 20, 0.001), std::vector<double>{3});
    // Both bounds are finite, but their difference overflows a double to infinity. Only an upper
    // limit is checked, one value per pixel at most, so an empty result passes too.
    EXPECT_LE(tickValues(-1e308, 1e308, 400, 1, 1e-3).size(), 400u);
}

TEST(PictureStep, FollowsTheDecimalsOfThePicture)
{
    EXPECT_DOUBLE_EQ(pictureStep("0.000"), 0.001);
    EXPECT_DOUBLE_EQ(pictureStep("0.0"), 0.1);
    EXPECT_DOUBLE_EQ(pictureStep("#000"), 1.0);
}

TEST(ChartAxis, RefusesACrossingBoundAndKeepsItsBounds)
{
    ChartAxis axis(nullptr);
    axis.setMinMax(-120, 20);
    try {
        axis.setMaximum(-130);
        // Reached only if the setter did not throw; FAIL() then leaves the test at once.
        FAIL() << "a maximum below the minimum was taken";
    } catch (const AxisRangeError& error) {
        EXPECT_STREQ(error.what(), "Axis Maximum Value must be >= Minimum");
    }
    try {
        axis.setMinimum(30);
        FAIL() << "a minimum above the maximum was taken";
    } catch (const AxisRangeError& error) {
        EXPECT_STREQ(error.what(), "Axis Minimum Value must be <= Maximum");
    }
    // Both refused calls must have left the axis as it was, so the setters have to check before
    // they store.
    EXPECT_EQ(axis.minimum(), -120);
    EXPECT_EQ(axis.maximum(), 20);
    axis.setMaximum(-120); // equal bounds are fine
    EXPECT_EQ(axis.maximum(), -120);
    EXPECT_THROW(axis.setMinMax(1, 0), AxisRangeError);
}

TEST(LevelChart, LaysOutLabelsInsideTheWidgetWithoutOverlap)
{
    LevelChart chart;
    chart.resize(449, 462);
    chart.leftAxis().setMinMax(0, 2);
    chart.leftAxis().setValuePicture("0.000");
    chart.rightAxis().setMinMax(-120, 20);
    chart.rightAxis().setValuePicture("0.0");
    chart.setTitle("0.775 V <=> 0.0 dBu");
    const ChartLayout layout = chart.currentLayout();
    const QRect widget = chart.rect();
    EXPECT_TRUE(widget.contains(layout.plot));
    EXPECT_GT(layout.plot.width(), widget.width() / 2);
    for (const AxisLayout* axis : {&layout.left, &layout.right}) {
        ASSERT_GE(axis->ticks.size(), 3u);
        for (std::size_t i = 0; i < axis->ticks.size(); ++i) {
            EXPECT_TRUE(widget.contains(axis->ticks[i].textRect)) << axis->ticks[i].text.toStdString();
            if (i > 0) {
                EXPECT_FALSE(axis->ticks[i].textRect.intersects(axis->ticks[i - 1].textRect));
            }
        }
    }
    // The first tick stands at the axis minimum, and its text has the decimals of the axis's
    // picture.
    EXPECT_EQ(layout.left.ticks.front().text, "0.000");
    EXPECT_EQ(layout.right.ticks.front().text, "-120.0");
    EXPECT_GT(layout.plot.top(), layout.titleRect.bottom());
}

TEST(LevelChart, RendersAtDevicePixelsAndRemembersThePlot)
{
    LevelChart chart;
    chart.resize(300, 200);
    int drawn = 0;
    // The lambda runs during the drawing itself, so the count is final when renderImage returns:
    // one image, one afterDraw.
    QObject::connect(&chart, &LevelChart::afterDraw, &chart, [&](QPainter*) { ++drawn; });
    const QImage image = chart.renderImage();
    EXPECT_EQ(image.size(), QSize(300, 200) * chart.devicePixelRatioF());
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(chart.chartRect(), chart.currentLayout().plot);
    // The plot is black inside.
    const QPoint inside = chart.chartRect().center() + QPoint(3, 3);
    EXPECT_EQ(image.pixelColor(inside), QColor(Qt::black));
}

// The chart alone, with no window around it, marks the reading it was given:
// a line in its axis's colour across the plot, or a red arrow beyond the axis.
TEST(LevelChart, DrawsTheMarkersItIsGivenIntoEveryImage)
{
    LevelChart chart;
    chart.resize(400, 300);
    chart.leftAxis().setMinMax(0, 2);
    chart.rightAxis().setMinMax(-80, 20);
    chart.leftAxis().setLabelColor(QColor(chart::chartpalette::kLin));
    // Looks for one pixel of exactly this colour from column from up to, but not including, column
    // to. Pixels blended with the background do not count.
    const auto colourOnRow = [](const QImage& image, int y, int from, int to, const QColor& colour) {
        for (int x = from; x < to; ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
        return false;
    };
    const QColor lime(chart::chartpalette::kLin);
    const QColor red(chart::chartpalette::kArrow);

    chart.setMarkers(chart::ChartMarkers{1.0, QStringLiteral("1.000 V"), 0.0, 0.0, QStringLiteral("0.0 dBu")});
    // At a ratio of 1.0 image pixels and widget coordinates are the same, so the plot's rectangle
    // can index the image directly.
    QImage image = chart.renderImage(1.0);
    const QRect plot = chart.chartRect();
    // 1.0 is halfway between 0 and 2, so its line lies on the plot's middle row. The voltage line
    // covers the left half, hence the columns searched.
    EXPECT_TRUE(colourOnRow(image, plot.center().y(), plot.left() + 2, plot.center().x(), lime));

    // A level above the right axis shows as an arrow near the plot's top.
    chart.setMarkers(chart::ChartMarkers{1.0, QStringLiteral("1.000 V"), 40.0, 40.0, QStringLiteral("40.0 dBu")});
    image = chart.renderImage(1.0);
    // 40 is beyond the maximum of 20. The arrow hangs just below the top edge in the right half,
    // and five rows down cuts through it.
    EXPECT_TRUE(colourOnRow(image, plot.top() + 5, plot.center().x(), plot.right(), red));

    // The same two rows without markers: this shows that the colours found before came from the
    // markers and not from the grid or the frame.
    chart.setMarkers(std::nullopt);
    image = chart.renderImage(1.0);
    EXPECT_FALSE(colourOnRow(image, plot.center().y(), plot.left() + 2, plot.center().x(), lime));
    EXPECT_FALSE(colourOnRow(image, plot.top() + 5, plot.center().x(), plot.right(), red));
}

} // namespace
