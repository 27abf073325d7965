// "All levels" through the real window and its shortcut.
#include "ReadingActionsFixture.h"

namespace {

class LevelsWindow : public ReadingActions {};

TEST_P(LevelsWindow, LevelsWindowFollowsTheReading)
{
    const QPoint mainAt = m_form->pos();
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(levelsWindow(), nullptr);
    EXPECT_TRUE(levelsWindow()->isVisible());
    EXPECT_EQ(m_form->pos(), mainAt);

    // At 0.775 V, worked by hand: 20 log(0.775) = -2.21 dBV, 10 log(0.775^2 / 0.05) = 10.80 dBm,
    // 0.775 x sqrt 2 = 1.096 V peak.
    EXPECT_EQ(level(QStringLiteral("Voltage r.m.s.")), local(QStringLiteral("775.0 mV")));
    EXPECT_EQ(level(QStringLiteral("Voltage peak")), local(QStringLiteral("1.096 Vpk")));
    EXPECT_EQ(level(QStringLiteral("dBV")), local(QStringLiteral("-2.21 dBV")));
    EXPECT_EQ(level(QStringLiteral("dBm into 50")), local(QStringLiteral("10.80 dBm")));
    EXPECT_EQ(level(QStringLiteral("dBFS (ref 20 dBu)")), local(QStringLiteral("-20.00 dBFS")));
    // The rows of the level sheet: 0.775 x 0.9003 = 697.7 mV average, 20 log(775) = 57.79 dBmV,
    // and a sine's peak against the full-scale sine's.
    EXPECT_EQ(level(QStringLiteral("Voltage average (rectified) (sine)")), local(QStringLiteral("697.7 mVavg")));
    EXPECT_EQ(level(QStringLiteral("dBmV")), local(QStringLiteral("57.79 dBmV")));
    EXPECT_EQ(level(QStringLiteral("dBFS peak (ref 20 dBu)")), local(QStringLiteral("-20.00 dBFS")));
    EXPECT_EQ(level(QStringLiteral("dB\u00B5V")), local(QStringLiteral("117.79 dB\u00B5V")));
    EXPECT_EQ(boldRow(), "dBu");

    // 0 dBu is 1 mW into 600 ohms, the square root of 0.6 V: at 1 V, 20 log(1 / 0.7746) = 2.22 dBu as
    // dBm into 600 ohms (2.21 against 0.775 V), while the chart keeps its 2.2 dBu.
    click("btnPresetVoltage_1000");
    EXPECT_EQ(level(QStringLiteral("dBV")), local(QStringLiteral("0.00 dBV")));
    EXPECT_EQ(level(QStringLiteral("dBu")), local(QStringLiteral("2.22 dBu")));
    EXPECT_EQ(level(QStringLiteral("dBm into 600")), local(QStringLiteral("2.22 dBm")));
    EXPECT_EQ(title(), local(QStringLiteral("1.000 V <=> 2.2 dBu")));
    click("rbVoltageRange_uV");
    EXPECT_EQ(level(QStringLiteral("Voltage r.m.s.")), local(QStringLiteral("1.000 mV")));
    click("rbConv_dBm_600R");
    EXPECT_EQ(boldRow(), "dBm into 600 ohms");
    type("ser0dbFSRefdBu", QStringLiteral("-10"));
    EXPECT_EQ(level(QStringLiteral("dBFS (ref -10 dBu)")), local(QStringLiteral("-47.78 dBFS")));
    click("btnPresetVoltage_7");
    fader()->setPosition(0);
    EXPECT_EQ(level(QStringLiteral("dBu")), "no level");
    EXPECT_EQ(level(QStringLiteral("Power into 50")), local(QStringLiteral("0.000 W")));

    // Ctrl+T again raises the same window.
    QWidget* first = levelsWindow();
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(levelsWindow(), first);
}

TEST_P(LevelsWindow, LevelsCopyAsTabSeparatedText)
{
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    QTableWidget* table = levelsTable();
    table->selectRow(levelRow(QStringLiteral("dBu")));
    table->setFocus();
    press(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("dBu\t") + local(QStringLiteral("0.00 dBu\n")));

    auto* copyAll = levelsWindow()->findChild<QPushButton*>(QStringLiteral("btnCopyAllLevels"));
    EXPECT_EQ(copyAll->text(), "Copy all");
    copyAll->click();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), table->rowCount() + 1);
    EXPECT_EQ(lines[0], local(QStringLiteral("Levels of 775.0 mV")));
    EXPECT_EQ(lines[2], QStringLiteral("Voltage peak (sine)\t") + local(QStringLiteral("1.096 Vpk")));
}

INSTANTIATE_TEST_SUITE_P(Locales, LevelsWindow,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });

} // namespace
