// "Set voltage or level": the preview's texts, and the dialog through the
// real window and its shortcut.
#include "ReadingActionsFixture.h"
#include "level/References.h"
#include "ui/FaderPlanText.h"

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
        const level::FaderTarget target = level::planFaderTarget(c.text, c.frame, c.widen, c.separator);
        EXPECT_EQ(ui::FaderPlanText::preview(target, c.frame, QString::fromLatin1(c.separator)),
                  QString::fromUtf8(c.preview));
    }
}

TEST_P(SetLevelDialog, DialogSetsTheFaderAsADragWould)
{
    struct Case {
        const char* typed;
        bool widen;
        int position;
        const char* title;
        const char* preview; // its first line
    };
    const Case cases[] = {
        {"1.228 V", false, 1228, "1.228 V <=> 4.0 dBu", "1228 steps: 1.228 V <=> 4.0 dBu"},
        {"+4 dBu", false, 1228, "1.228 V <=> 4.0 dBu", "1228 steps: 1.228 V <=> 4.0 dBu"},
        {"-10 dBV", false, 316, "0.316 V <=> -7.8 dBu", "316 steps: 0.316 V <=> -7.8 dBu"},
        {"0 dBm600", false, 775, "0.775 V <=> 0.0 dBu", "775 steps: 0.775 V <=> 0.0 dBu"},
        {"-18 dBFS", false, 975, "0.975 V <=> 2.0 dBu", "975 steps: 0.975 V <=> 2.0 dBu"},
        {"2.83 Vpp", false, 1001, "1.001 V <=> 2.2 dBu", "1001 steps: 1.001 V <=> 2.2 dBu"},
        {"1 W @ 8", false, 2000, "2.000 V <=> 8.2 dBu", "2000 steps: 2.000 V <=> 8.2 dBu"},
        {"3 nV", false, 0, "0.000 V <=> -200.0 dBu", "0 steps: 0.000 V <=> -200.0 dBu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        openAndType(local(QString::fromUtf8(c.typed)));
        auto* widen = setLevelDialog()->findChild<QCheckBox*>(QStringLiteral("cbWidenFaderRange"));
        widen->setChecked(c.widen);
        EXPECT_EQ(preview().section(QLatin1Char('\n'), 0, 0), local(QString::fromUtf8(c.preview)));
        ASSERT_TRUE(okButton()->isEnabled());
        QTest::mouseClick(okButton(), Qt::LeftButton);
        EXPECT_FALSE(setLevelDialog()->isVisible());
        EXPECT_EQ(fader()->position(), c.position);
        EXPECT_EQ(title(), local(QString::fromUtf8(c.title)));
        EXPECT_EQ(text("lblTrackbarPos"), QString::number(c.position));
    }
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
    EXPECT_EQ(widen->text(), "Widen the fader range to fit");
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

INSTANTIATE_TEST_SUITE_P(Locales, SetLevelDialog,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });

} // namespace
