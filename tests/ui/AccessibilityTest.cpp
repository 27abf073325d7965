// Keyboard and screen-reader use of the window, and its drawing at a higher
// device pixel ratio.
#include "ChartGeometry.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>

#include <vector>

namespace {

using Accessibility = MainWindow;

QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

TEST_F(Accessibility, TabChainFollowsTheLayoutAndEveryStopHasAName)
{
    QApplication::setActiveWindow(m_form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    chart()->setFocus();

    std::vector<std::string> names;
    QWidget* start = QApplication::focusWidget();
    ASSERT_EQ(start, chart());
    for (int i = 0; i < 80; ++i) {
        QWidget* focused = QApplication::focusWidget();
        const QString name = accessibleName(focused);
        EXPECT_FALSE(name.trimmed().isEmpty()) << focused->objectName().toStdString() << " has no name";
        names.push_back(name.toStdString());
        QTest::keyClick(focused, Qt::Key_Tab);
        if (QApplication::focusWidget() == start)
            break;
    }
    // The spin edits and the fader come in the order of the panel, named by group and caption.
    const std::vector<std::string> expected = {
        "Level chart",          "Graph scale V at Min",      "Graph scale V at Max",      "Fader range V at Max",
        "Fader range V at Min", "Graph scale = Fader range", "Change step V",             "Log graph scale dB at Min",
        "Log graph scale dB at Max"};
    ASSERT_GE(names.size(), expected.size() + 4);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
    EXPECT_NE(std::find(names.begin(), names.end(), "dBu for 0 dBFS"), names.end());
    const auto voltage = std::find(names.begin(), names.end(), "Voltage");
    ASSERT_NE(voltage, names.end());
    EXPECT_EQ(*(voltage + 1), "10 V"); // the presets follow the fader
}

TEST_F(Accessibility, FaderSpeaksItsVoltage)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(fader());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "Voltage");
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), "0.775 V");
    click("btnPresetVoltage_100");
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), "0.100 V");
    ASSERT_NE(a->valueInterface(), nullptr);
    EXPECT_EQ(a->valueInterface()->currentValue().toInt(), 100);
    EXPECT_EQ(a->valueInterface()->maximumValue().toInt(), 2000);
    EXPECT_EQ(accessibleName(control<SpinEdit>("seVoltageMax")).toStdString(), "Fader range V at Max");
}

// The rows of a column that hold a colour.
std::vector<int> rowsOf(const QImage& image, int column, QColor color)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(column, y) == color)
            rows.push_back(y);
    return rows;
}

TEST_F(Accessibility, ChartDrawsAtTwiceTheResolutionWithTheSameMarkers)
{
    const QImage single = chart()->renderImage(1.0);
    const QImage twice = chart()->renderImage(2.0);
    EXPECT_EQ(twice.size(), single.size() * 2);

    const QRect plot = chart()->chartRect();
    const int column = plot.left() + 10;
    const int yLin = chartgeometry::CalcYPosValue(0.775, 0, 2, plot);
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
TEST_F(Accessibility, WindowIsDrawnAtTheScreensPixelRatio)
{
    const qreal ratio = m_form->devicePixelRatioF();
    RecordProperty("device_pixel_ratio", QString::number(ratio).toStdString());
    const QImage shot = m_form->grab().toImage();
    EXPECT_EQ(shot.size(), m_form->size() * ratio);

    const QRect plot = chart()->chartRect();
    const int yLin = chartgeometry::CalcYPosValue(0.775, 0, 2, plot);
    const auto rows = rowsOf(shot, static_cast<int>((plot.left() + 10) * ratio), QColor(0, 255, 0));
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.front(), yLin * ratio);
    EXPECT_GE(rows.back(), yLin * ratio);
    EXPECT_LE(rows.back() - rows.front() + 1, 3 * ratio + 1); // the 3-pixel line, scaled
}

} // namespace
