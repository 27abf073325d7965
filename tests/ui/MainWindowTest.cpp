/*
 * Drives the main window through controls found by object name and checks what follows in the
 * fader, the labels, the title and the chart's axes. The fader's whole-number position is the
 * centre of it: presets, step buttons and keys move it, and the title shows it as a voltage in the
 * chosen range and a level against the chosen reference. The window tests begin at position 775 of
 * 0 to 2000, read as 0.775 V and 0.0 dBu, and later figures are worked from there. The last test
 * checks the scaling of design pixels and needs no window.
 */
#include "WindowFixture.h"
#include "chart/LevelChart.h"
#include "ui/controls/Fader.h"
#include "ui/FormLayout.h"
#include "ui/controls/SpinEdit.h"
#include "ui/frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using ui::controls::Fader;
using ui::controls::SpinEdit;

namespace {

TEST_F(MainWindow, StartsInTheStoredState)
{
    EXPECT_TRUE(m_form->windowTitle().startsWith("Veltara ("));
    EXPECT_EQ(m_form->objectName(), "Form1");
    EXPECT_EQ(text("lblVoltageMax"), "Max = 2.000 V");
    EXPECT_EQ(text("lblVoltageMin"), "Min = 0.000 V");
    EXPECT_EQ(text("lblTrackbarPos"), "775");
    // The preset captions are fixed texts: they show a comma even here, where the title and the
    // fields use a point.
    const char* presets[] = {"10 V", "4 V", "1 V", "0,775 V", "0,1 V", "0,077 V", "0,01 V", "0,007 V"};
    const char* names[] = {"btnPresetVoltage_10000", "btnPresetVoltage_4000", "btnPresetVoltage_1000",
                           "btnPresetVoltage_775",   "btnPresetVoltage_100",  "btnPresetVoltage_77",
                           "btnPresetVoltage_10",    "btnPresetVoltage_7"};
    // The two arrays are matched by index, so a preset added to one needs its caption at the same
    // place in the other.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(text(names[i]), presets[i]);
    EXPECT_EQ(text("btnVoltagePlus"), "+ 1 mV");
    EXPECT_EQ(text("btnVoltageMinus"), "- 1 mV");
    EXPECT_EQ(text("rbConv_dBFS"), "dBFS (ref 20 dBu)");
    EXPECT_TRUE(control<QRadioButton>("rbVoltageRange_V")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("rbConv_dBu")->isChecked());

    // In the volt range one fader step is 1 mV, so the limits 0.000 V and 2.000 V become 0 and
    // 2000.
    EXPECT_EQ(fader()->minimum(), 0);
    EXPECT_EQ(fader()->maximum(), 2000);
    EXPECT_EQ(fader()->position(), 775);
    EXPECT_EQ(fader()->buttonStep(), 1);

    EXPECT_EQ(title(), "0.775 V <=> 0.0 dBu");
    EXPECT_EQ(chart()->leftTitle(), "Volts");
    EXPECT_EQ(chart()->leftFormat(), "0.000");
    EXPECT_EQ(chart()->leftMinimum(), 0.0);
    EXPECT_EQ(chart()->leftMaximum(), 2.0);
    EXPECT_EQ(chart()->rightTitle(), "dBu");
    EXPECT_EQ(chart()->rightFormat(), "0.0");
    EXPECT_EQ(chart()->rightMinimum(), -120.0);
    EXPECT_EQ(chart()->rightMaximum(), 20.0);
    // 0 dBu is the square root of 0.6 V, about 0.7746 V, and the stored reference of 20 dBu is ten
    // times that voltage.
    EXPECT_EQ(m_form->refVolts0dBFS(), 7.745966692414834);
    const std::pair<const char*, const char*> spins[] = {
        {"seGraphScaleLinMax", "2.000"},  {"seGraphScaleLinMin", "0.000"},   {"seVoltageMax", "2.000"},
        {"seVoltageMin", "0.000"},        {"seTrackbarButtonStep", "0.001"}, {"seGraphScaleLogMax", "20.0"},
        {"seGraphScaleLogMin", "-120.0"}, {"ser0dbFSRefdBu", "20"},
    };
    // Reads the line edit inside each field, so it is the text on screen that is compared, with
    // its number of decimals, and not a parsed value.
    for (const auto& [name, stored] : spins) {
        auto* spin = control<SpinEdit>(name);
        EXPECT_EQ(spin->findChild<QLineEdit*>()->text(), stored) << name;
        EXPECT_EQ(spin->color(), QColor(Qt::white)) << name;
    }
}

TEST_F(MainWindow, UsesTheLocaleSeparatorButKeepsFixedCaptions)
{
    // Builds the window anew under a comma locale; the checks after it concern this second window.
    create(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(text("lblVoltageMax"), "Max = 2,000 V");
    EXPECT_EQ(text("lblVoltageMin"), "Min = 0,000 V");
    EXPECT_EQ(text("lblTrackbarPos"), "775");
    EXPECT_EQ(title(), "0,775 V <=> 0,0 dBu");
    EXPECT_EQ(m_form->reading().TextLin, "0,775 V");
    EXPECT_EQ(m_form->reading().TextLog, "0,0 dBu");
    EXPECT_EQ(text("btnPresetVoltage_775"), "0,775 V");
    EXPECT_EQ(text("btnPresetVoltage_7"), "0,007 V");
    EXPECT_EQ(text("btnVoltagePlus"), "+ 1 mV");
    EXPECT_EQ(text("rbConv_dBu"), "dBu (ref 0,775V)");
    EXPECT_EQ(text("rbConv_dBFS"), "dBFS (ref 20 dBu)");
    EXPECT_EQ(fieldText("seVoltageMax"), "2,000");
    EXPECT_EQ(fieldText("seGraphScaleLogMin"), "-120,0");
    // The field now reads "-120,0"; the axis still gets the number -120, so the text is read back
    // with the same separator it was written with.
    EXPECT_EQ(chart()->rightMinimum(), -120.0);
    EXPECT_EQ(chart()->rightMaximum(), 20.0);
    EXPECT_EQ(chart()->leftFormat(), "0.000"); // the picture's '.' stands for the locale's separator

    // Typing with the comma applies; a point is no number here.
    type("seVoltageMax", "1,5");
    // 1,5 V at 1 mV a step is 1500.
    EXPECT_EQ(fader()->maximum(), 1500);
    type("seVoltageMax", "0.5");
    // Had the point been accepted the maximum would be 500; the rejected text leaves the last good
    // limit in force.
    EXPECT_EQ(fader()->maximum(), 1500);
}

TEST_F(MainWindow, PresetsMoveTheFaderWithinItsRange)
{
    // The preset asks for 10000, beyond the fader's end, and is held at 2000: 20 log(2 / 0.775) =
    // 8.2 dBu.
    click("btnPresetVoltage_10000");
    EXPECT_EQ(fader()->position(), 2000);
    EXPECT_EQ(title(), "2.000 V <=> 8.2 dBu");
    click("btnPresetVoltage_775");
    EXPECT_EQ(fader()->position(), 775);

    // A change of range keeps the position and reinterprets it: 775 now counts microvolts, a
    // thousandth of the voltage before, hence 60 dB less.
    click("rbVoltageRange_uV");
    EXPECT_EQ(text("btnPresetVoltage_775"), "775 uV");
    EXPECT_EQ(fader()->position(), 775);
    EXPECT_EQ(title(), "775 uV <=> -60.0 dBu");

    // Called by the program with no sender, the preset and step handlers do nothing.
    m_form->btnPresetVoltage_10000Click(nullptr);
    m_form->btnVoltagePlusClick(nullptr);
    EXPECT_EQ(fader()->position(), 775);
}

TEST_F(MainWindow, RangeSwitchRewritesLabelsAxisAndCaptions)
{
    // Position 775 means the same voltage in the volt and millivolt ranges, so the level stays at
    // 0.0 dBu and only the units and the axis scale change, 2.0 V becoming 2000 mV.
    click("rbVoltageRange_mV");
    EXPECT_EQ(fader()->position(), 775);
    EXPECT_EQ(text("lblVoltageMax"), "Max = 2000 mV");
    EXPECT_EQ(text("lblVoltageMin"), "Min = 0 mV");
    EXPECT_EQ(chart()->leftTitle(), "milliVolts");
    EXPECT_EQ(chart()->leftFormat(), "#000");
    EXPECT_EQ(chart()->leftMaximum(), 2000.0);
    EXPECT_EQ(text("btnPresetVoltage_10000"), "10000 mV");
    // One step is 1 mV in the volt range too, so this caption is the same in both.
    EXPECT_EQ(text("btnVoltagePlus"), "+ 1 mV");
    EXPECT_EQ(title(), "775 mV <=> 0.0 dBu");
    EXPECT_TRUE(control<QRadioButton>("rbConv_dBu")->isChecked());

    click("rbVoltageRange_nV");
    EXPECT_EQ(text("btnVoltageMinus"), "- 1 nV");
    // A millionth of 0.775 V is 120 dB lower.
    EXPECT_EQ(title(), "775 nV <=> -120.0 dBu");
    EXPECT_EQ(chart()->leftTitle(), "nanoVolts");

    click("rbVoltageRange_V");
    EXPECT_EQ(chart()->leftMaximum(), 2.0);
    EXPECT_EQ(title(), "0.775 V <=> 0.0 dBu");
}

TEST_F(MainWindow, ClickingTheCheckedButtonRunsNothing)
{
    auto* position = control<QLabel>("lblTrackbarPos");
    // The label serves as a probe: a handler that recomputed the reading would overwrite this text
    // with the position.
    position->setText("untouched");
    click("rbVoltageRange_V");
    click("rbConv_dBu");
    EXPECT_EQ(position->text(), "untouched");
    EXPECT_TRUE(control<QRadioButton>("rbVoltageRange_V")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("rbConv_dBu")->isChecked());
}

TEST_F(MainWindow, RangeAndReferenceGroupsAreIndependent)
{
    for (const char* range : {"rbVoltageRange_mV", "rbVoltageRange_nV", "rbVoltageRange_V"}) {
        // dBFS comes twice so that it is also reached from dBV within the same range, after
        // another button of its group was checked.
        for (const char* reference : {"rbConv_dBFS", "rbConv_dBV", "rbConv_dBFS"}) {
            click(range);
            click(reference);
            // Clicking the range again after the reference shows that neither group unchecks the
            // other, whichever was clicked last.
            click(range);
            EXPECT_TRUE(control<QRadioButton>(range)->isChecked()) << range;
            EXPECT_TRUE(control<QRadioButton>(reference)->isChecked()) << reference;
        }
    }
}

TEST_F(MainWindow, ReferenceSwitchChangesOnlyTheLevel)
{
    click("rbConv_dBm_50R");
    EXPECT_EQ(chart()->rightTitle(), "dBm / 50R");
    // 10 log(0.775^2 / 50 / 0.001) = 10.8. The title adds the load in brackets, while the
    // reading's own text below ends at the unit.
    EXPECT_EQ(title(), "0.775 V <=> 10.8 dBm (50R)");
    EXPECT_EQ(m_form->reading().TextLog, "10.8 dBm");
    EXPECT_EQ(m_form->reading().TextLin, "0.775 V");
    EXPECT_TRUE(control<QRadioButton>("rbVoltageRange_V")->isChecked());
}

TEST_F(MainWindow, OneStepButtonsRecomputeEvenAtTheEnds)
{
    click("btnVoltagePlus");
    EXPECT_EQ(fader()->position(), 776);
    EXPECT_EQ(text("lblTrackbarPos"), "776");

    click("btnPresetVoltage_10000");
    auto* position = control<QLabel>("lblTrackbarPos");
    // At the end of the range the position cannot change, so only the rewritten label shows that
    // the click still led to a new computation.
    position->setText("stale");
    click("btnVoltagePlus");
    EXPECT_EQ(fader()->position(), 2000);
    EXPECT_EQ(position->text(), "2000");

    fader()->setPosition(0);
    position->setText("stale");
    click("btnVoltageMinus");
    EXPECT_EQ(fader()->position(), 0);
    EXPECT_EQ(position->text(), "0");
    // Zero volts has no logarithm; the title is expected to show -200.0 as the level instead.
    EXPECT_EQ(title(), "0.000 V <=> -200.0 dBu");
}

TEST_F(MainWindow, FaderStepRoundsHalvesToEvenAndSaturates)
{
    // The typed volts are multiplied by 1000 to give fader steps. 0.0025 is 2.5 and goes to 2,
    // 0.0015 is 1.5 and goes to 2, 0.0005 is 0.5 and goes to 0; rounding halves up would give 3, 2
    // and 1. Negative steps are kept, values beyond int stop at its limits, and text that is no
    // number counts as 0.
    struct Case {
        const char* text;
        int step;
    };
    // clang-format off
    const Case cases[] = {
        {"0.0025", 2}, {"0.0015", 2}, {"0.0005", 0}, {"0.001", 1}, {"-0.003", -3},
        {"1e300", std::numeric_limits<int>::max()}, {"-1e300", std::numeric_limits<int>::min()}, {"junk", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        type("seTrackbarButtonStep", c.text);
        EXPECT_EQ(fader()->buttonStep(), c.step) << c.text;
    }

    // A step of 0 makes the fader's step buttons do nothing.
    type("seTrackbarButtonStep", "0");
    // The spy is created after the step was typed, so it counts only what the button click causes.
    QSignalSpy spy(fader(), &Fader::changed);
    QTest::mouseClick(fader()->findChild<QAbstractButton*>("btnStepUp"), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(fader()->position(), 775);

    type("seTrackbarButtonStep", "0.01");
    QTest::mouseClick(fader()->findChild<QAbstractButton*>("btnStepUp"), Qt::LeftButton);
    // 0.01 V is ten steps, 775 + 10 = 785, and 20 log(0.785 / 0.775) = 0.1 dB.
    EXPECT_EQ(fader()->position(), 785);
    EXPECT_EQ(title(), "0.785 V <=> 0.1 dBu");
}

TEST_F(MainWindow, DbfsReferenceAppliesAtEveryKeystroke)
{
    type("ser0dbFSRefdBu", "-10");
    EXPECT_EQ(text("rbConv_dBFS"), "dBFS (ref -10 dBu)");
    // 0.7746 V times 10^(-10/20) = 0.2449 V.
    EXPECT_NEAR(m_form->refVolts0dBFS(), 0.24494897, 1e-8);
    EXPECT_EQ(title(), "0.775 V <=> 0.0 dBu"); // dBu still checked

    click("rbConv_dBFS");
    EXPECT_EQ(chart()->rightTitle(), "dBFS");
    // The level in dBFS is the level in dBu less the reference: 0 - (-10) = 10.0. With a reference
    // of 2 further down it is 0 - 2 = -2.0.
    EXPECT_EQ(title(), "0.775 V <=> 10.0 dBFS");

    type("ser0dbFSRefdBu", "");
    EXPECT_EQ(text("rbConv_dBFS"), "dBFS (ref 0 dBu)");
    EXPECT_EQ(title(), "0.775 V <=> 0.0 dBFS");

    type("ser0dbFSRefdBu", "2");
    EXPECT_EQ(title(), "0.775 V <=> -2.0 dBFS");
    type("ser0dbFSRefdBu", "2.5"); // no whole number: 0 dBu
    EXPECT_EQ(text("rbConv_dBFS"), "dBFS (ref 0 dBu)");
}

TEST_F(MainWindow, FaderKeysMoveTheReading)
{
    // Page Up goes 5 up, from 775 to 780, and two Page Downs go 20 down to 760, so the distance
    // moved depends on where the fader stands. Home is the top of the range and End the bottom.
    fader()->setFocus();
    QTest::keyClick(fader(), Qt::Key_PageUp);
    EXPECT_EQ(text("lblTrackbarPos"), "780");
    QTest::keyClick(fader(), Qt::Key_PageDown);
    QTest::keyClick(fader(), Qt::Key_PageDown);
    EXPECT_EQ(text("lblTrackbarPos"), "760");
    QTest::keyClick(fader(), Qt::Key_Home);
    EXPECT_EQ(title(), "2.000 V <=> 8.2 dBu");
    QTest::keyClick(fader(), Qt::Key_End);
    EXPECT_EQ(text("lblTrackbarPos"), "0");
}

TEST_F(MainWindow, CopiesTheChartAtItsSizeInDevicePixels)
{
    m_form->resize(900, 500);
    // Lets the layout settle at the new size, so that the picture is taken of the resized chart.
    QApplication::processEvents();
    control<QAction>("Copytoclipboard1")->trigger();
    const QImage image = QApplication::clipboard()->image();
    // The widget's size is in logical pixels; at a ratio of 2 a chart 400 wide has to give an
    // image 800 wide.
    EXPECT_EQ(image.size(), chart()->size() * chart()->devicePixelRatioF());
    EXPECT_EQ(control<QAction>("ActGraphCopyToClipboard")->text(), "Copy to clipboard");
}

TEST_F(MainWindow, PanelKeepsItsWidthAtTheRightEdge)
{
    auto* panel = control("Panel1");
    const int panelWidth = chart::fromDesign(ui::formlayout::kPanelWidth);
    // Grows the window and then shrinks it below its first width, so the panel must follow the
    // right edge both ways while the chart takes up the whole difference.
    for (int width : {774, 1200, 500}) {
        m_form->resize(width, 462);
        QApplication::processEvents();
        EXPECT_EQ(panel->width(), panelWidth);
        // QRect::right() is left + width - 1, the last pixel inside, hence the - 1.
        EXPECT_EQ(panel->geometry().right(), m_form->width() - 1);
        EXPECT_EQ(chart()->width(), m_form->width() - panelWidth);
    }
    EXPECT_EQ(control("btnPresetVoltage_775")->pos(), QPoint(55, 184));
}

TEST_F(MainWindow, HasNoSizeLimits)
{
    // Narrower than the panel: the panel still ends at the right edge and the chart has no width.
    auto* panel = control("Panel1");
    const int panelWidth = chart::fromDesign(ui::formlayout::kPanelWidth);
    // The middle size is the boundary, where the panel fills the window exactly and the chart's
    // width just reaches 0; below it the width must stay at 0 and not turn negative.
    for (const QSize size : {QSize(200, 120), QSize(panelWidth, 300), QSize(1, 1)}) {
        m_form->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(m_form->size(), size);
        EXPECT_EQ(panel->width(), panelWidth) << size.width();
        // With the right edge fixed and the width kept, the panel's left edge moves to a negative
        // x, so its left part is what gets cut off.
        EXPECT_EQ(panel->geometry().right(), size.width() - 1) << size.width();
        EXPECT_EQ(chart()->width(), 0) << size.width();
        EXPECT_EQ(control("btnPresetVoltage_775")->pos(), QPoint(55, 184));
    }
    EXPECT_EQ(m_form->minimumSize(), QSize(0, 0));
}

TEST_F(MainWindow, CopyOfAChartWithNoAreaLeavesTheClipboardAlone)
{
    m_form->resize(200, 300);
    QApplication::processEvents();
    // A known text that a copy of an empty picture would replace.
    QApplication::clipboard()->setText(QStringLiteral("kept"));

    // Static because the message handler is a plain function pointer: its lambda cannot capture a
    // local list. It is cleared next since a static outlives one run of the test in the same
    // process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings.append(message);
        });
    control<QAction>("Copytoclipboard1")->trigger();
    // The handler is global to the process, so the earlier one is put back before the checks, and
    // messages from later code go where they did before.
    qInstallMessageHandler(previous);

    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());

    // Wide enough again, the copy works as before.
    m_form->resize(774, 462);
    QApplication::processEvents();
    control<QAction>("Copytoclipboard1")->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), chart()->size() * chart()->devicePixelRatioF());
}

TEST_F(MainWindow, SpinEditCaptionsStandFourDesignPixelsRightOfTheirField)
{
    const QList<SpinEdit*> spins = m_form->findChildren<SpinEdit*>();
    // Stops here on another count, so the loop cannot pass by finding no fields at all.
    ASSERT_EQ(spins.size(), 8);
    for (SpinEdit* spin : spins) {
        // 4 design pixels: 3 at 96 pixels per inch.
        EXPECT_EQ(spin->captionLabel()->x() - (spin->geometry().right() + 1), 3) << spin->objectName().toStdString();
        // The x positions compared above mean the same only if label and field share a parent.
        EXPECT_EQ(spin->captionLabel()->parentWidget(), spin->parentWidget());
    }
}

// Covers exact and rounded results: 1161 x 2 / 3 is 774 exactly, 487 gives 324.67 and goes up to
// 325, and -5 gives -3.33 and goes to -3. The rectangle has its position and its size scaled
// separately: 83 gives 55.33, so 55, and 84 gives 56.
TEST(FormLayout, ScalesDesignPixelsByTwoThirds)
{
    EXPECT_EQ(chart::fromDesign(1161), 774);
    EXPECT_EQ(chart::fromDesign(693), 462);
    EXPECT_EQ(chart::fromDesign(487), 325);
    EXPECT_EQ(ui::formlayout::fromDesign(QRect(83, 276, 84, 30)), QRect(55, 184, 56, 20));
    EXPECT_EQ(chart::fromDesign(-5), -3);
}

} // namespace
