// "All levels" through the real window and its shortcut.
#include "ReadingActionsFixture.h"
#include "ui/WindowPlacement.h"

#include <QScreen>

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
    // The named alignments beside the window's own reference: 0.775 V is 0.00 dBu, so
    // 0 - 18, 0 - 24 and 0 - 15 dBFS.
    EXPECT_EQ(level(QStringLiteral("dBFS (EBU R68, 0 dBFS = +18 dBu)")), local(QStringLiteral("-18.00 dBFS")));
    EXPECT_EQ(level(QStringLiteral("dBFS (SMPTE RP155, 0 dBFS = +24 dBu)")), local(QStringLiteral("-24.00 dBFS")));
    EXPECT_EQ(level(QStringLiteral("dBFS (ARD, 0 dBFS = +15 dBu)")), local(QStringLiteral("-15.00 dBFS")));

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

// A spreadsheet's cells: a header, then name, plain number and unit on every
// line, each line ended, the last one too.
TEST_P(LevelsWindow, CopiesCellsASpreadsheetReadsAsNumbers)
{
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    QTableView* table = levelsTable();
    auto* copyAll = levelsWindow()->findChild<QPushButton*>(QStringLiteral("btnCopyAllLevels"));
    EXPECT_EQ(copyAll->text(), "Copy all");
    copyAll->click();
    QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast();
    ASSERT_EQ(lines.size(), levelRows() + 1);
    EXPECT_EQ(lines[0], "Quantity\tValue\tUnit");
    for (int row = 0; row < levelRows(); ++row) {
        const QStringList cells = lines[row + 1].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 3) << lines[row + 1].toStdString();
        EXPECT_EQ(cells[0], levelCell(row, 0).toString());
        bool isNumber = false;
        GetParam().toDouble(cells[1], &isNumber);
        EXPECT_TRUE(isNumber) << cells[1].toStdString();
        // The table shows the same number and unit.
        EXPECT_EQ(levelCell(row, 1).toString(), cells[1] + QLatin1Char(' ') + cells[2]);
    }
    EXPECT_EQ(lines[2], QStringLiteral("Voltage peak (sine)\t") + local(QStringLiteral("1.096\tVpk")));

    // The selected rows alone; a row with no level leaves its value empty.
    fader()->setPosition(0);
    table->clearSelection();
    table->selectRow(levelRow(QStringLiteral("dBu")));
    table->setFocus();
    press(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Quantity\tValue\tUnit\ndBu\t\tdBu\n");
}

TEST_P(LevelsWindow, PeakRowsFollowTheWaveform)
{
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    auto* waveform = levelsWindow()->findChild<QComboBox*>(QStringLiteral("cbLevelsWaveform"));
    auto* crest = levelsWindow()->findChild<QDoubleSpinBox*>(QStringLiteral("sbLevelsCrestFactor"));
    ASSERT_NE(waveform, nullptr);
    ASSERT_NE(crest, nullptr);
    EXPECT_EQ(waveform->currentText(), "Sine");
    EXPECT_FALSE(crest->isEnabled());

    // At 0.775 V r.m.s., worked by hand: a square's peak is its r.m.s. value and its average
    // too; a triangle's peak is sqrt 3 times, 1.342 V, its average 0.775 x sqrt 3 / 2 = 671.2 mV;
    // dBFS peak is the dBFS of the r.m.s. value (-20.00) plus the crest factor above a sine's 3.01 dB;
    // a crest factor of 12 dB gives 0.775 x 10^(12/20) = 3.085 V and no average.
    struct Case {
        int index;
        double crestFactorDb;
        const char* peakRow;
        const char* peak;
        const char* average; // empty: no average row
        const char* dbfsPeak;
    };
    const Case cases[] = {
        {1, 0, "Voltage peak (square)", "775.0 mVpk", "775.0 mVavg", "-23.01 dBFS"},
        {2, 0, "Voltage peak (triangle)", "1.342 Vpk", "671.2 mVavg", "-18.23 dBFS"},
        {3, 12, "Voltage peak (crest factor 12 dB)", "3.085 Vpk", "", "-11.01 dBFS"},
        {0, 0, "Voltage peak (sine)", "1.096 Vpk", "697.7 mVavg", "-20.00 dBFS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peakRow);
        waveform->setCurrentIndex(c.index);
        EXPECT_EQ(crest->isEnabled(), c.index == 3);
        if (c.index == 3)
            crest->setValue(c.crestFactorDb);
        EXPECT_EQ(level(QString::fromUtf8(c.peakRow)), local(QString::fromUtf8(c.peak)));
        EXPECT_EQ(level(QStringLiteral("dBFS peak")), local(QString::fromUtf8(c.dbfsPeak)));
        bool hasAverage = false;
        for (int row = 0; row < levelRows(); ++row)
            if (levelCell(row, 0).toString().startsWith(QStringLiteral("Voltage average"))) {
                hasAverage = true;
                EXPECT_EQ(levelCell(row, 1).toString(), local(QString::fromUtf8(c.average)));
            }
        EXPECT_EQ(hasAverage, *c.average != '\0');
    }
}

TEST_P(LevelsWindow, KeyboardLeavesTheTableAndClosesTheWindow)
{
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    QWidget* window = levelsWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTableView* table = levelsTable();
    EXPECT_EQ(QApplication::focusWidget(), table);

    // Tab goes from the table to "Copy all", not to the next cell; back from there
    // through the table to the waveform choice.
    press(table, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "btnCopyAllLevels");
    press(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), table);
    press(table, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "cbLevelsWaveform");

    const QPoint left = window->pos();
    press(QApplication::focusWidget(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(window->isVisible());

    // Opened again after the main window moved, it stands where it was
    // left, and the main window stays where it is.
    const QPoint movedTo = m_form->pos() + QPoint(40, 30);
    m_form->move(movedTo);
    activate();
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_form->pos(), movedTo);
    EXPECT_EQ(window->pos(), left);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    press(table, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_P(LevelsWindow, KeepsItsWaveformAndOpenStateAcrossRuns)
{
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    levelsWindow()->findChild<QComboBox*>(QStringLiteral("cbLevelsWaveform"))->setCurrentIndex(1);
    // The program ends with the window open.
    create(GetParam());
    QApplication::processEvents();
    ASSERT_NE(levelsWindow(), nullptr);
    EXPECT_TRUE(levelsWindow()->isVisible());
    EXPECT_EQ(levelsWindow()->findChild<QComboBox*>(QStringLiteral("cbLevelsWaveform"))->currentText(), "Square");
    EXPECT_EQ(level(QStringLiteral("Voltage peak (square)")), local(QStringLiteral("775.0 mVpk")));
    // The main window's own start state never comes from the settings.
    EXPECT_EQ(title(), local(QStringLiteral("0.775 V <=> 0.0 dBu")));

    // Closed by the user, it stays closed at the next start.
    levelsWindow()->close();
    create(GetParam());
    QApplication::processEvents();
    EXPECT_EQ(levelsWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Locales, LevelsWindow,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });

} // namespace
