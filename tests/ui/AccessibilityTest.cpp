// Keyboard and screen-reader use of the window.
#include "WindowFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>

#include <vector>

namespace {

using Accessibility = MainWindow;

// A widget without an accessible interface gives an empty name, so that the checks fail on it
// instead of crashing.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

TEST_F(Accessibility, TabChainFollowsTheLayoutAndEveryStopHasAName)
{
    // Key focus follows the active window, so the walk starts only once the window is active.
    QApplication::setActiveWindow(m_form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    chart()->setFocus();

    std::vector<std::string> names;
    QWidget* start = QApplication::focusWidget();
    ASSERT_EQ(start, chart());
    // The bound ends the walk if Tab never comes back to the chart. Each name is taken before the
    // key is sent, so the chart stands first in the list and is not added again when the focus
    // returns to it.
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
        "Level chart",          "Graph scale V at Min",      "Graph scale V at Max",
        "Fader range V at Max", "Fader range V at Min",      "Graph scale = Fader range",
        "Change step V",        "Log graph scale dB at Min", "Log graph scale dB at Max"};
    // Also keeps the range below inside the list: with 9 names expected, at least 13 stops must
    // have been found.
    ASSERT_GE(names.size(), expected.size() + 4);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
    EXPECT_NE(std::find(names.begin(), names.end(), "dBu for 0 dBFS"), names.end());
    const auto voltage = std::find(names.begin(), names.end(), "Voltage");
    ASSERT_NE(voltage, names.end());
    EXPECT_EQ(*(voltage + 1), "10 V"); // the presets follow the fader
}

TEST_F(Accessibility, FaderSpeaksItsVoltage)
{
    // Fetched once and asked again after the click, so the same interface has to report the new
    // voltage.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(fader());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Slider);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), "Voltage");
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), "0.775 V");
    click("btnPresetVoltage_100");
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), "0.100 V");
    ASSERT_NE(a->valueInterface(), nullptr);
    // The number behind the text counts thousandths of a volt: 0.100 V is 100, and the maximum of
    // 2000 is 2 V.
    EXPECT_EQ(a->valueInterface()->currentValue().toInt(), 100);
    EXPECT_EQ(a->valueInterface()->maximumValue().toInt(), 2000);
    // The name joins the group's caption and the edit's own, as "Max" alone would not tell the
    // edits apart.
    EXPECT_EQ(accessibleName(control<ui::controls::SpinEdit>("seVoltageMax")).toStdString(), "Fader range V at Max");
}

} // namespace
