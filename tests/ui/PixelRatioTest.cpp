// The window and the chart drawn at a higher device pixel ratio.
#include "WindowFixture.h"
#include "chart/ChartGeometry.h"

#include <vector>

namespace {

using PixelRatio = MainWindow;

// The rows of a column that hold a colour.
std::vector<int> rowsOf(const QImage& image, int column, QColor color)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(column, y) == color)
            rows.push_back(y);
    return rows;
}

TEST_F(PixelRatio, ChartDrawsAtTwiceTheResolutionWithTheSameMarkers)
{
    const QImage single = chart()->renderImage(1.0);
    const QImage twice = chart()->renderImage(2.0);
    EXPECT_EQ(twice.size(), single.size() * 2);

    const QRect plot = chart()->chartRect();
    const int column = plot.left() + 10;
    const int yLin = chart::chartgeometry::CalcYPosValue(0.775, 0, 2, plot);
    const auto lime = QColor(0, 255, 0);
    const auto singleRows = rowsOf(single, column, lime);
    const auto twiceRows = rowsOf(twice, column * 2, lime);
    ASSERT_FALSE(singleRows.empty());
    ASSERT_FALSE(twiceRows.empty());
    EXPECT_LE(singleRows.front(), yLin);
    EXPECT_GE(singleRows.back(), yLin);
    // The 3-pixel line covers the same band, scaled.
    EXPECT_LE(twiceRows.front(), 2 * yLin);
    EXPECT_GE(twiceRows.back(), 2 * yLin);
    EXPECT_NEAR(twiceRows.front(), 2 * singleRows.front(), 1);
    EXPECT_NEAR(twiceRows.back(), 2 * singleRows.back() + 1, 1);
}

// Run once as it stands and once more with QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt).
TEST_F(PixelRatio, WindowIsDrawnAtTheScreensPixelRatio)
{
    const qreal ratio = m_form->devicePixelRatioF();
    RecordProperty("device_pixel_ratio", QString::number(ratio).toStdString());
    const QImage shot = m_form->grab().toImage();
    EXPECT_EQ(shot.size(), m_form->size() * ratio);

    const QRect plot = chart()->chartRect();
    const int yLin = chart::chartgeometry::CalcYPosValue(0.775, 0, 2, plot);
    const auto rows = rowsOf(shot, static_cast<int>((plot.left() + 10) * ratio), QColor(0, 255, 0));
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.front(), yLin * ratio);
    EXPECT_GE(rows.back(), yLin * ratio);
    EXPECT_LE(rows.back() - rows.front() + 1, 3 * ratio + 1); // the 3-pixel line, scaled
}

} // namespace
