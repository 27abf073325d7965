// The commands beside the window's own, through the real window: the chart
// menu's new entries and their shortcuts, the text copy, saving the chart,
// the "Set voltage or level" dialog and the "All levels" window. Each runs
// in a point and a comma locale.
#include "WindowFixture.h"
#include "level/References.h"
#include "chart/ChartFile.h"
#include "ui/FaderPlanText.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <unistd.h>

namespace chartfile = chart::chartfile;

namespace {

class ReadingActions : public MainWindow, public ::testing::WithParamInterface<QLocale> {
protected:
    void SetUp() override
    {
        create(GetParam());
        activate();
    }

    // Shortcuts go to the active window, which a closed dialog does not hand back offscreen.
    void activate()
    {
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    }

    bool comma() const { return GetParam().decimalPoint() == QLatin1Char(','); }
    // A text written with the point, in the locale's decimal separator.
    QString local(QString text) const { return comma() ? text.replace(QLatin1Char('.'), QLatin1Char(',')) : text; }

    void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }

    QDialog* setLevelDialog() const { return m_form->findChild<QDialog*>(QStringLiteral("dlgSetLevel")); }
    QLineEdit* levelEdit() const { return setLevelDialog()->findChild<QLineEdit*>(QStringLiteral("edLevel")); }
    QString preview() const { return setLevelDialog()->findChild<QLabel*>(QStringLiteral("lblLevelPreview"))->text(); }
    QPushButton* okButton() const
    {
        return setLevelDialog()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    // Opens the dialog with its shortcut and types the text over the last one.
    void openAndType(const QString& text)
    {
        activate();
        press(m_form.get(), Qt::Key_L, Qt::ControlModifier);
        ASSERT_NE(setLevelDialog(), nullptr);
        ASSERT_TRUE(setLevelDialog()->isVisible());
        levelEdit()->selectAll();
        QTest::keyClick(levelEdit(), Qt::Key_Delete);
        for (const QChar c : text)
            typeCharacter(levelEdit(), c);
    }

    // Types a whole path into the save dialog's name field and presses Save.
    static void typeFileName(QFileDialog* dialog, const QString& path)
    {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
        QApplication::processEvents();
    }

    QWidget* levelsWindow() const { return m_form->findChild<QWidget*>(QStringLiteral("frmLevels")); }
    QTableWidget* levelsTable() const { return levelsWindow()->findChild<QTableWidget*>(QStringLiteral("tblLevels")); }
    // The first row whose label starts with `label`.
    int levelRow(const QString& label) const
    {
        QTableWidget* table = levelsTable();
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text().startsWith(label))
                return row;
        ADD_FAILURE() << "no row " << label.toStdString();
        return -1;
    }
    // The value shown in that row.
    QString level(const QString& label) const
    {
        const int row = levelRow(label);
        return row < 0 ? QString() : levelsTable()->item(row, 1)->text();
    }
    QString boldRow() const
    {
        QTableWidget* table = levelsTable();
        QString bold;
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->font().bold())
                bold += table->item(row, 0)->text();
        return bold;
    }
};

TEST_P(ReadingActions, ChartMenuKeepsItsEntryAndGainsFourAfterASeparator)
{
    const QList<QAction*> entries = control<QMenu>("PopupMenu1")->actions();
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[0]->objectName(), "Copytoclipboard1");
    EXPECT_EQ(entries[0]->text(), "Copy to clipboard");
    EXPECT_TRUE(entries[1]->isSeparator());
    const struct {
        const char* name;
        const char* text;
        const char* keys;
    } expected[] = {{"ActCopyReadingAsText", "Copy reading as text", "Ctrl+Shift+C"},
                    {"ActSaveChartAs", "Save chart as\u2026", "Ctrl+S"},
                    {"ActSetLevel", "Set voltage or level\u2026", "Ctrl+L"},
                    {"ActShowAllLevels", "All levels", "Ctrl+T"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i + 2], control<QAction>(expected[i].name));
        EXPECT_EQ(entries[i + 2]->parent(), m_form.get());
        EXPECT_EQ(entries[i + 2]->text(), QString::fromUtf8(expected[i].text));
        EXPECT_EQ(entries[i + 2]->shortcut(), QKeySequence(QString::fromLatin1(expected[i].keys)));
    }
}

TEST_P(ReadingActions, CopiesTheTitleAsTextFromAnywhereInTheWindow)
{
    QApplication::clipboard()->clear();
    auto* spin = control<ui::controls::SpinEdit>("seVoltageMax");
    spin->setFocus();
    press(spin, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), local("0.775 V <=> 0.0 dBu"));
    EXPECT_EQ(QApplication::clipboard()->text(), title());
    // The spin edit keeps its own keys.
    press(spin, Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(fieldText("seVoltageMax"), local("2.100"));
}

TEST_P(ReadingActions, SavesThePngOfTheClipboardAndAnSvgWithTheTitleAsText)
{
    QTemporaryDir folder;
    control<QAction>("ActGraphCopyToClipboard")->trigger();
    const QImage copied = QApplication::clipboard()->image();

    auto save = [&](const QString& name) {
        activate();
        press(m_form.get(), Qt::Key_S, Qt::ControlModifier);
        auto* dialog = m_form->findChild<QFileDialog*>(QStringLiteral("dlgSaveChart"));
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return;
        EXPECT_EQ(dialog->selectedFiles().value(0).section(QLatin1Char('/'), -1),
                  local("veltara 0.775 V 0.0 dBu") + ".png");
        typeFileName(dialog, folder.filePath(name));
    };

    save(QStringLiteral("chart.png"));
    const QImage saved(folder.filePath(QStringLiteral("chart.png")));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), copied.size());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), copied.convertToFormat(QImage::Format_RGB32));

    save(QStringLiteral("chart.svg"));
    QFile svg(folder.filePath(QStringLiteral("chart.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QStringList texts;
    bool rootIsSvg = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("svg"))
            rootIsSvg = true;
        if (xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(rootIsSvg);
    EXPECT_TRUE(texts.contains(title())) << texts.join(QLatin1String(" | ")).toStdString();
}

TEST_P(ReadingActions, AFailedSaveSaysWhyAndWritesNothing)
{
    QTemporaryDir folder;
    // A folder that is a file: nothing can be written below it.
    QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(
        chartfile::save(*chart(), blocker.fileName() + QStringLiteral("/chart.png"), chartfile::Format::Png, &error));
    EXPECT_FALSE(error.isEmpty());

    // Through the dialog: a read-only folder keeps its older file, and a message says why.
    const QString older = folder.filePath(QStringLiteral("ro/chart.png"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("ro")));
    QFile oldFile(older);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("older");
    oldFile.close();
    QFile::setPermissions(folder.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner);
    const QString target = geteuid() == 0 ? blocker.fileName() + QStringLiteral("/chart.png") : older;

    press(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    auto* dialog = m_form->findChild<QFileDialog*>(QStringLiteral("dlgSaveChart"));
    ASSERT_NE(dialog, nullptr);
    typeFileName(dialog, target);
    auto* box = m_form->findChild<QMessageBox*>(QStringLiteral("msgSaveFailed"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("could not be saved")));
    EXPECT_FALSE(box->informativeText().isEmpty());
    box->accept();
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(oldFile.readAll(), "older");
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("ro"))).entryList(QDir::Files), QStringList{"chart.png"});
    QFile::setPermissions(folder.filePath(QStringLiteral("ro")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ChartFile, SuggestsANameFromTheReading)
{
    EXPECT_EQ(chartfile::suggestedName(QStringLiteral("0.775 V"), QStringLiteral("0.0 dBu"), chartfile::Format::Png),
              "veltara 0.775 V 0.0 dBu.png");
    EXPECT_EQ(chartfile::suggestedName(QStringLiteral("775 uV"), QStringLiteral("-60.0 dBm (600R)"),
                                       chartfile::Format::Svg),
              "veltara 775 uV -60.0 dBm (600R).svg");
    // A reading's text that holds the "<=>" of a title or a path's separators
    // still gives one plain name.
    EXPECT_EQ(chartfile::suggestedName(QStringLiteral("a/b:c"), QStringLiteral("<=>"), chartfile::Format::Png),
              "veltara a-b-c -=-.png");
    EXPECT_EQ(chartfile::suggestedName(QString(), QString(), chartfile::Format::Png), "veltara.png");
    EXPECT_EQ(chartfile::formatOf(QStringLiteral("x.SVG"), chartfile::pngFilter()), chartfile::Format::Svg);
    EXPECT_EQ(chartfile::formatOf(QStringLiteral("x"), chartfile::svgFilter()), chartfile::Format::Svg);
    EXPECT_EQ(chartfile::withSuffix(QStringLiteral("x"), chartfile::Format::Svg), "x.svg");
}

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

TEST_P(ReadingActions, DialogSetsTheFaderAsADragWould)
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
TEST_P(ReadingActions, DialogCountsZeroDbuAsOneMilliwattInto600Ohms)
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

TEST_P(ReadingActions, DialogSaysWhatItCannotDoAndWidensOnlyWhenAsked)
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

TEST_P(ReadingActions, LevelsWindowFollowsTheReading)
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

TEST_P(ReadingActions, LevelsCopyAsTabSeparatedText)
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

INSTANTIATE_TEST_SUITE_P(Locales, ReadingActions,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });

} // namespace
