// "Set voltage or level": the preview's texts, and the dialog through the
// real window and its shortcut.
#include "ReadingActionsFixture.h"
#include "level/Quantity.h"
#include "level/References.h"
#include "ui/AppSettings.h"
#include "ui/FaderPlanText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QKeySequence>
#include <QLabel>
#include <QSet>

#include <optional>

namespace {

class SetLevelDialog : public ReadingActions {};

level::FaderFrame startFrame(level::VoltageRange range = level::VoltageRange::V,
                             level::LevelReference reference = level::LevelReference::dBu, std::int32_t minimum = 0)
{
    level::FaderFrame frame;
    frame.range = range;
    frame.reference = reference;
    frame.refVolts0dBFS = level::dbfsReference(20).refVolts0dBFS;
    frame.fullScaleDbu = 20;
    frame.minimum = minimum;
    frame.maximum = 2000;
    return frame;
}

TEST(FaderPlanText, SaysWhichStepOkSetsAndWhatItDoes)
{
    using level::LevelReference;
    using level::VoltageRange;
    struct Case {
        const char* text;
        level::FaderFrame frame;
        bool widen;
        const char* separator;
        const char* preview;
    };
    const Case cases[] = {
        {"1.228 V", startFrame(), false, ".", "1228 steps: 1.228 V <=> 4.0 dBu"},
        {"1,228 V", startFrame(), false, ",", "1228 steps: 1,228 V <=> 4,0 dBu"},
        {"1 mV", startFrame(), false, ".", "1 step: 0.001 V <=> -57.8 dBu"},
        {"0 dBm", startFrame(VoltageRange::V, LevelReference::dBm_50R), false, ".",
         "224 steps: 0.224 V <=> 0.0 dBm (50R)"},
        // Outside the fader's range: it stops at its end, or the range widens first.
        {"1 W @ 8", startFrame(), false, ".",
         "2000 steps: 2.000 V <=> 8.2 dBu\n"
         "2.828 V lies outside the fader range (Min = 0.000 V, Max = 2.000 V): the fader stops at its end."},
        {"1 W @ 8", startFrame(), true, ".",
         "2828 steps: 2.828 V <=> 11.2 dBu\nFirst the fader range widens: Max = 5.000 V."},
        {"0,3 V", startFrame(VoltageRange::V, LevelReference::dBu, 500), true, ",",
         "300 steps: 0,300 V <=> -8,2 dBu\nFirst the fader range widens: Min = 0,000 V."},
        // 0 dBu is the square root of 0.6 V; the window reads the step as it reads any other.
        {"+4 dBu", startFrame(VoltageRange::uV), true, ".",
         "1227653 steps: 1227653 uV <=> 4.0 dBu\nFirst the fader range widens: Max = 2000000 uV."},
        // Far from any step of the range, or beyond the largest: the range that would hold it is named.
        {"3 nV", startFrame(), false, ".",
         "0 steps: 0.000 V <=> -200.0 dBu\n3.000 nV lies far from the nearest step (0.001 V in the V range); the nV "
         "range would hold it."},
        {"0.4 nV", startFrame(VoltageRange::nV), false, ".",
         "0 steps: 0 nV <=> -200.0 dBu\n400.0 pV lies far from the nearest step (1 nV in the nV range); no display "
         "range has steps that fine."},
        {"10000 V", startFrame(VoltageRange::nV), true, ".",
         "10.00 kV is beyond the fader's largest step in the nV range; the V range would hold it."},
        {"1e7 V", startFrame(), true, ".", "10.00 MV is beyond the fader's largest step in the V range."},
        // Nothing to set: the parser's or the conversion's own words.
        {"-1 V", startFrame(), true, ".", "a voltage r.m.s. cannot be negative"},
        {"7000 dBu", startFrame(), true, ".", "the level is beyond the range of voltages this program computes with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const level::FaderTarget target = level::planFaderTarget(c.text, c.frame, level::Waveform{}, c.widen,
                                                                 c.separator);
        EXPECT_EQ(ui::FaderPlanText::preview(target, c.frame, QString::fromLatin1(c.separator)),
                  QString::fromUtf8(c.preview));
    }
}

level::Waveform shaped(level::WaveShape shape, double crestFactorDb = 0.0)
{
    level::Waveform waveform;
    waveform.shape = shape;
    waveform.crestFactorDb = crestFactorDb;
    return waveform;
}

// The typed quantity in its own unit, then in volts where that reads
// otherwise; a load with its unit, and a peak or an average with the
// waveform it was counted for unless that is a sine.
TEST(FaderPlanText, RepeatsTheTypedQuantityAndItsVoltage)
{
    using level::WaveShape;
    const level::Waveform sine;
    const struct {
        const char* text;
        const char* separator;
        level::Waveform waveform;
        const char* line;
    } cases[] = {
        {"-10 dBV", ".", sine, "-10.00 dBV = 316.2 mV"},
        {"-10 dBV", ",", sine, "-10,00 dBV = 316,2 mV"},
        {"1.228 V", ".", sine, "1.228 V"},
        {"1228 mV", ".", sine, "1.228 V"},
        {"3 uV", ".", sine, "3.000 uV"},
        {"2,83 Vpp", ",", sine, "2,830 Vpp = 1,001 V"},
        {"1 Vpk", ".", sine, "1.000 Vpk = 707.1 mV"},
        {"1 Vpk", ".", shaped(WaveShape::Square), "1.000 Vpk (square) = 1.000 V"},
        {"2 Vpp", ".", shaped(WaveShape::Square), "2.000 Vpp (square) = 1.000 V"},
        {"1 Vavg", ".", shaped(WaveShape::Square), "1.000 Vavg (square) = 1.000 V"},
        {"1,732 Vpk", ",", shaped(WaveShape::Triangle), "1,732 Vpk (triangle) = 1,000 V"},
        {"1 Vpk", ",", shaped(WaveShape::CrestFactor, 4.5), "1,000 Vpk (crest factor 4,5 dB) = 595,7 mV"},
        // What no waveform decides is written as it is for a sine.
        {"1.228 V", ".", shaped(WaveShape::Square), "1.228 V"},
        {"+4 dBu", ".", shaped(WaveShape::Square), "4.00 dBu = 1.228 V"},
        {"1 W @ 8", ".", sine, "1.000 W @ 8 \u03A9 = 2.828 V"},
        {"1 W @ 4.7", ".", sine, "1.000 W @ 4.7 \u03A9 = 2.168 V"},
        {"1 W @ 4,7", ",", sine, "1,000 W @ 4,7 \u03A9 = 2,168 V"},
        {"0 dBm50", ".", sine, "0.00 dBm @ 50 \u03A9 = 223.6 mV"},
        {"-18 dBFS", ".", sine, "-18.00 dBFS = 975.2 mV"},
        // No voltage: the quantity alone; the plan says why.
        {"7000 dBu", ".", sine, "7000.00 dBu"},
        {"1 Vavg", ".", shaped(WaveShape::CrestFactor, 6.0), "1.000 Vavg (crest factor 6 dB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + ", " + std::string(level::waveformName(c.waveform.shape)));
        const level::QuantityResult typed = level::parseQuantity(c.text, c.separator);
        ASSERT_TRUE(typed.ok());
        const level::FaderTarget target = level::planFaderTarget(c.text, startFrame(), c.waveform, false, c.separator);
        const std::optional<double> volts = target.outcome == level::FaderOutcome::NoVoltage
                                                ? std::nullopt
                                                : std::optional(target.volts);
        EXPECT_EQ(ui::FaderPlanText::typed(*typed.quantity, c.waveform, volts, QString::fromLatin1(c.separator)),
                  QString::fromUtf8(c.line));
    }
}

TEST_P(SetLevelDialog, DialogSetsTheFaderAsADragWould)
{
    struct Case {
        const char* typed;
        bool widen;
        int position;
        const char* title;
        const char* preview; // its first two lines
    };
    const Case cases[] = {
        {"1.228 V", false, 1228, "1.228 V <=> 4.0 dBu", "1.228 V\n1228 steps: 1.228 V <=> 4.0 dBu"},
        {"+4 dBu", false, 1228, "1.228 V <=> 4.0 dBu", "4.00 dBu = 1.228 V\n1228 steps: 1.228 V <=> 4.0 dBu"},
        {"-10 dBV", false, 316, "0.316 V <=> -7.8 dBu", "-10.00 dBV = 316.2 mV\n316 steps: 0.316 V <=> -7.8 dBu"},
        {"0 dBm600", false, 775, "0.775 V <=> 0.0 dBu",
         "0.00 dBm @ 600 \u03A9 = 774.6 mV\n775 steps: 0.775 V <=> 0.0 dBu"},
        {"-18 dBFS", false, 975, "0.975 V <=> 2.0 dBu", "-18.00 dBFS = 975.2 mV\n975 steps: 0.975 V <=> 2.0 dBu"},
        {"2.83 Vpp", false, 1001, "1.001 V <=> 2.2 dBu", "2.830 Vpp = 1.001 V\n1001 steps: 1.001 V <=> 2.2 dBu"},
        {"1 W @ 8", false, 2000, "2.000 V <=> 8.2 dBu",
         "1.000 W @ 8 \u03A9 = 2.828 V\n2000 steps: 2.000 V <=> 8.2 dBu"},
        {"3 nV", false, 0, "0.000 V <=> -200.0 dBu", "3.000 nV\n0 steps: 0.000 V <=> -200.0 dBu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        openAndType(local(QString::fromUtf8(c.typed)));
        auto* widen = setLevelDialog()->findChild<QCheckBox*>(QStringLiteral("cbWidenFaderRange"));
        widen->setChecked(c.widen);
        EXPECT_EQ(preview().section(QLatin1Char('\n'), 0, 1), local(QString::fromUtf8(c.preview)));
        ASSERT_TRUE(okButton()->isEnabled());
        QTest::mouseClick(okButton(), Qt::LeftButton);
        EXPECT_FALSE(setLevelDialog()->isVisible());
        EXPECT_EQ(fader()->position(), c.position);
        EXPECT_EQ(title(), local(QString::fromUtf8(c.title)));
        EXPECT_EQ(text("lblTrackbarPos"), QString::number(c.position));
    }
}

// A voltage or a power below zero is no quantity at all: said, and neither OK
// nor Return sets anything, even with widening asked for.
TEST_P(SetLevelDialog, DialogRefusesNegativeVoltagesAndPowers)
{
    const struct {
        const char* typed;
        const char* preview;
    } cases[] = {{"-5 V", "a voltage r.m.s. cannot be negative"},
                 {"-1 W", "a power cannot be negative"},
                 {"-3 Vpp", "a voltage peak-to-peak cannot be negative"},
                 {"-0.5 mW @ 8", "a power cannot be negative"}};
    const QString before = title();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openAndType(local(QString::fromUtf8(c.typed)));
        setLevelDialog()->findChild<QCheckBox*>(QStringLiteral("cbWidenFaderRange"))->setChecked(true);
        EXPECT_EQ(preview(), QString::fromUtf8(c.preview));
        EXPECT_FALSE(okButton()->isEnabled());
        press(levelEdit(), Qt::Key_Return, Qt::NoModifier);
        EXPECT_TRUE(setLevelDialog()->isVisible());
        setLevelDialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(title(), before);
        EXPECT_EQ(fieldText("seVoltageMin"), local(QStringLiteral("0.000")));
        EXPECT_EQ(fieldText("seVoltageMax"), local(QStringLiteral("2.000")));
        EXPECT_EQ(fader()->minimum(), 0);
    }
    // A level below zero is an ordinary level, and Return sets it.
    openAndType(QStringLiteral("-10 dBV"));
    EXPECT_TRUE(okButton()->isEnabled());
    press(levelEdit(), Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(setLevelDialog()->isVisible());
    EXPECT_EQ(fader()->position(), 316);
}

// 0 dBu is 1 mW into 600 ohms, the square root of 0.6 V: in microvolts +4 dBu is 1227653 steps (not the
// 1228342 of 0.775 V), and 0 dBu and 0 dBm into 600 ohms are one step. The window reads that step as before.
TEST_P(SetLevelDialog, DialogCountsZeroDbuAsOneMilliwattInto600Ohms)
{
    click("rbVoltageRange_uV");
    const struct {
        const char* typed;
        int position;
        const char* title;
    } cases[] = {{"+4 dBu", 1227653, "1227653 uV <=> 4.0 dBu"},
                 {"0 dBu", 774597, "774597 uV <=> 0.0 dBu"},
                 {"0 dBm600", 774597, "774597 uV <=> 0.0 dBu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openAndType(QString::fromUtf8(c.typed));
        setLevelDialog()->findChild<QCheckBox*>(QStringLiteral("cbWidenFaderRange"))->setChecked(true);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        EXPECT_EQ(fader()->position(), c.position);
        EXPECT_EQ(title(), local(QString::fromUtf8(c.title)));
    }
}

TEST_P(SetLevelDialog, DialogSaysWhatItCannotDoAndWidensOnlyWhenAsked)
{
    openAndType(local(QStringLiteral("1 W @ 8")));
    auto* widen = setLevelDialog()->findChild<QCheckBox*>(QStringLiteral("cbWidenFaderRange"));
    EXPECT_EQ(widen->text(), "&Widen the fader range to fit");
    widen->setChecked(false);
    EXPECT_TRUE(widen->isEnabled());
    EXPECT_TRUE(preview().contains(QStringLiteral("outside the fader range"))) << preview().toStdString();

    widen->setChecked(true);
    EXPECT_TRUE(preview().contains(local(QStringLiteral("widens: Max = 5.000 V")))) << preview().toStdString();
    QTest::mouseClick(okButton(), Qt::LeftButton);
    // The range widened through its spin edit, and the linked graph scale followed.
    EXPECT_EQ(fieldText("seVoltageMax"), local(QStringLiteral("5.000")));
    EXPECT_EQ(fieldText("seGraphScaleLinMax"), local(QStringLiteral("5.000")));
    EXPECT_EQ(text("lblVoltageMax"), local(QStringLiteral("Max = 5.000 V")));
    EXPECT_EQ(fader()->maximum(), 5000);
    EXPECT_EQ(fader()->position(), 2828);
    EXPECT_EQ(chart()->leftMaximum(), 5.0);

    // Far from any step: said, with the range that would hold it.
    openAndType(QStringLiteral("3 nV"));
    EXPECT_TRUE(preview().contains(QStringLiteral("the nV range would hold it"))) << preview().toStdString();

    // Garbage: the parser's message, and no OK.
    openAndType(QStringLiteral("nonsense"));
    EXPECT_TRUE(preview().contains(QStringLiteral("\"nonsense\""))) << preview().toStdString();
    EXPECT_FALSE(okButton()->isEnabled());

    // Cancel and Escape change nothing; the dialog keeps the last text.
    const QString before = title();
    openAndType(QStringLiteral("10 mV"));
    setLevelDialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(title(), before);
    activate();
    press(m_form.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(levelEdit()->text(), "10 mV");
    press(levelEdit(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(setLevelDialog()->isVisible());
    EXPECT_EQ(title(), before);
    EXPECT_EQ(fader()->position(), 2828);
}

// Alt+W ticks "Widen the fader range to fit" from the line instead of typing
// a "w", and no two controls of the dialog share an access key.
TEST_P(SetLevelDialog, WidenHasAnAccessKeyOfItsOwn)
{
    openAndType(QStringLiteral("1 W @ 8"));
    auto* widen = setLevelDialog()->findChild<QCheckBox*>(QStringLiteral("cbWidenFaderRange"));
    widen->setChecked(false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(setLevelDialog()));
    press(levelEdit(), Qt::Key_W, Qt::AltModifier);
    // A button's access key clicks it as the mouse would, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([widen] { return widen->isChecked(); }));
    EXPECT_EQ(levelEdit()->text(), "1 W @ 8");

    QStringList keys;
    for (const QAbstractButton* button : setLevelDialog()->findChildren<QAbstractButton*>())
        keys << QKeySequence::mnemonic(button->text()).toString();
    for (const QLabel* label : setLevelDialog()->findChildren<QLabel*>())
        keys << QKeySequence::mnemonic(label->text()).toString();
    keys.removeAll(QString());
    EXPECT_EQ(keys.size(), QSet<QString>(keys.cbegin(), keys.cend()).size())
        << keys.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(keys.contains(QStringLiteral("Alt+W"))) << keys.join(QLatin1Char(' ')).toStdString();
}

// The list under the line: the last 20 entries accepted with OK, newest
// first, each once, kept from one run of the program to the next.
TEST_P(SetLevelDialog, HistoryKeepsTheLastAcceptedEntriesAcrossRuns)
{
    const auto accept = [this](const QString& typed) {
        openAndType(typed);
        press(levelEdit(), Qt::Key_Return, Qt::NoModifier);
        EXPECT_FALSE(setLevelDialog()->isVisible()) << typed.toStdString();
    };
    for (int n = 1; n <= 21; ++n)
        accept(QStringLiteral("%1 mV").arg(n));
    accept(QStringLiteral("  5 mV "));
    // Refused texts and Cancel leave the history as it is.
    openAndType(QStringLiteral("nonsense"));
    press(levelEdit(), Qt::Key_Return, Qt::NoModifier);
    openAndType(QString());
    press(levelEdit(), Qt::Key_Return, Qt::NoModifier);
    openAndType(QStringLiteral("7 V"));
    press(levelEdit(), Qt::Key_Escape, Qt::NoModifier);

    QStringList expected{QStringLiteral("5 mV")};
    for (int n = 21; n >= 2; --n)
        if (n != 5)
            expected << QStringLiteral("%1 mV").arg(n);
    ASSERT_EQ(expected.size(), 20);
    EXPECT_EQ(historyEntries(), expected);

    // The next run of the program: a new window, the same list.
    create(GetParam());
    openAndType(QStringLiteral("1 V"));
    EXPECT_EQ(historyEntries(), expected);

    // Choosing an entry puts it in the line, and the preview follows.
    levelHistory()->showPopup();
    QAbstractItemView* list = levelHistory()->view();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(levelEdit()->text(), "20 mV");
    EXPECT_TRUE(preview().startsWith(local(QStringLiteral("20.00 mV\n20 steps: 0.020 V")))) << preview().toStdString();
    // The program's own list, and OK moves the entry to its top.
    EXPECT_EQ(ui::AppSettings().levelHistory(), expected);
    press(levelEdit(), Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(fader()->position(), 20);
    expected.move(2, 0);
    EXPECT_EQ(historyEntries(), expected);
}

// Ctrl+L from the main window or from "All levels": the dialog is the active
// window, and the line has the focus with its text selected, so that typing
// replaces it and Escape closes the dialog.
TEST_P(SetLevelDialog, DialogOpensActiveWithItsTextSelected)
{
    openAndType(QStringLiteral("10 mV"));
    setLevelDialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    activate();
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(levelsWindow(), nullptr);

    for (QWidget* from : {static_cast<QWidget*>(m_form.get()), levelsWindow()}) {
        SCOPED_TRACE(from->objectName().toStdString());
        from->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(from));
        press(from, Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitForWindowActive(setLevelDialog()));
        EXPECT_TRUE(levelEdit()->hasFocus());
        EXPECT_EQ(levelEdit()->selectedText(), "10 mV");
        press(QApplication::focusWidget(), Qt::Key_Escape, Qt::NoModifier);
        EXPECT_FALSE(setLevelDialog()->isVisible());
    }
}

// A peak, peak-to-peak or average voltage counts through the waveform
// chosen in "All levels", which then shows what was typed; a sine's as before.
TEST_P(SetLevelDialog, TypedPeaksCountThroughTheWaveformOfAllLevels)
{
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    auto* waveform = levelsWindow()->findChild<QComboBox*>(QStringLiteral("cbLevelsWaveform"));
    ASSERT_NE(waveform, nullptr);
    const struct {
        int waveform; // the entry of the choice: 0 sine, 1 square
        const char* typed;
        const char* preview;
        int position;
        const char* row;
        const char* shown;
    } cases[] = {
        {1, "1 Vpk", "1.000 Vpk (square) = 1.000 V\n1000 steps: 1.000 V <=> 2.2 dBu", 1000, "Voltage peak (square)",
         "1.000 Vpk"},
        {1, "2 Vpp", "2.000 Vpp (square) = 1.000 V\n1000 steps: 1.000 V <=> 2.2 dBu", 1000,
         "Voltage peak-to-peak (square)", "2.000 Vpp"},
        {1, "0.5 Vavg", "500.0 mVavg (square) = 500.0 mV\n500 steps: 0.500 V <=> -3.8 dBu", 500,
         "Voltage average (rectified) (square)", "500.0 mVavg"},
        {0, "1 Vpk", "1.000 Vpk = 707.1 mV\n707 steps: 0.707 V <=> -0.8 dBu", 707, "Voltage peak (sine)", "999.8 mVpk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.waveform ? ", square" : ", sine"));
        waveform->setCurrentIndex(c.waveform);
        openAndType(local(QString::fromUtf8(c.typed)));
        EXPECT_EQ(preview().section(QLatin1Char('\n'), 0, 1), local(QString::fromUtf8(c.preview)));
        press(levelEdit(), Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(fader()->position(), c.position);
        EXPECT_EQ(level(QString::fromUtf8(c.row)), local(QString::fromUtf8(c.shown)));
    }
}

// Shift+Delete on an entry of the open list takes it out of the list and of
// the kept history; the line keeps its text, the list its place.
TEST_P(SetLevelDialog, ShiftDeleteRemovesAnEntryFromTheHistory)
{
    ui::AppSettings().setLevelHistory({QStringLiteral("1 V"), QStringLiteral("2 V"), QStringLiteral("3 V")});
    openAndType(QStringLiteral("7 mV"));
    const auto deleteInList = [this](int row, Qt::KeyboardModifiers modifiers) {
        levelHistory()->showPopup();
        QAbstractItemView* list = levelHistory()->view();
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Delete, modifiers);
    };
    deleteInList(1, Qt::NoModifier);
    EXPECT_EQ(historyEntries(), QStringList({"1 V", "2 V", "3 V"}));
    deleteInList(1, Qt::ShiftModifier);
    EXPECT_EQ(historyEntries(), QStringList({"1 V", "3 V"}));
    EXPECT_EQ(ui::AppSettings().levelHistory(), QStringList({"1 V", "3 V"}));
    EXPECT_EQ(levelEdit()->text(), "7 mV");
    EXPECT_TRUE(levelHistory()->view()->isVisible());
    EXPECT_EQ(levelHistory()->view()->currentIndex().row(), 1);

    // The entry that stands in the line goes from the list; the line keeps it.
    QTest::keyClick(levelHistory()->view(), Qt::Key_Return);
    EXPECT_EQ(levelEdit()->text(), "3 V");
    deleteInList(1, Qt::ShiftModifier);
    EXPECT_EQ(historyEntries(), QStringList({"1 V"}));
    EXPECT_EQ(levelEdit()->text(), "3 V");
    EXPECT_TRUE(preview().startsWith(local(QStringLiteral("3.000 V\n")))) << preview().toStdString();
    deleteInList(0, Qt::ShiftModifier);
    EXPECT_TRUE(historyEntries().isEmpty());
    EXPECT_FALSE(levelHistory()->view()->isVisible());

    // Gone in the next run too.
    press(levelEdit(), Qt::Key_Escape, Qt::NoModifier);
    create(GetParam());
    openAndType(QStringLiteral("1 V"));
    EXPECT_TRUE(historyEntries().isEmpty());
}

// However the dialog closes, the window it was opened from is active again,
// with the focus in the control that had it.
TEST_P(SetLevelDialog, ClosedDialogGivesTheFocusBack)
{
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    activate();
    press(m_form.get(), Qt::Key_K, Qt::ControlModifier);
    const std::pair<const char*, const char*> controls[] = {{"frmMain", "tbVoltage"},
                                                            {"frmLevels", "tblLevels"},
                                                            {"frmLevelChain", "tblChainPoints"}};
    enum class Close { Ok, Return, Cancel, Escape };
    for (const auto& [windowName, controlName] : controls) {
        for (const Close close : {Close::Ok, Close::Return, Close::Cancel, Close::Escape}) {
            SCOPED_TRACE(std::string(windowName) + ", way " + std::to_string(static_cast<int>(close)));
            QWidget* window = windowName == std::string("frmMain") ? m_form.get()
                                                                   : m_form->findChild<QWidget*>(windowName);
            ASSERT_NE(window, nullptr);
            auto* control = window->findChild<QWidget*>(QString::fromLatin1(controlName));
            ASSERT_NE(control, nullptr);
            // The main window counts as active while a tool window beside it is: wait for the window itself.
            const auto active = [window] { return QApplication::activeWindow() == window; };
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor(active));
            control->setFocus();
            press(control, Qt::Key_L, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitForWindowActive(setLevelDialog()));
            for (const QChar c : QStringLiteral("10 mV"))
                typeCharacter(levelEdit(), c);
            auto* buttons = setLevelDialog()->findChild<QDialogButtonBox*>();
            switch (close) {
            case Close::Ok:
                QTest::mouseClick(okButton(), Qt::LeftButton);
                break;
            case Close::Return:
                press(levelEdit(), Qt::Key_Return, Qt::NoModifier);
                break;
            case Close::Cancel:
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                break;
            case Close::Escape:
                press(levelEdit(), Qt::Key_Escape, Qt::NoModifier);
                break;
            }
            EXPECT_FALSE(setLevelDialog()->isVisible());
            EXPECT_TRUE(QTest::qWaitFor(active));
            EXPECT_EQ(QApplication::focusWidget(), control);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, SetLevelDialog,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });

} // namespace
