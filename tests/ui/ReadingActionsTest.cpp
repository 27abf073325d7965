// The commands beside the window's own, through the real window: the chart
// menu's new entries and their shortcuts, the text copy and saving the chart.
#include "ReadingActionsFixture.h"
#include "chart/ChartFile.h"

#include <QXmlStreamReader>

#include <unistd.h>

namespace chartfile = chart::chartfile;

namespace {

class MenuCommands : public ReadingActions {};

TEST_P(MenuCommands, ChartMenuKeepsItsEntryAndGainsFourAfterASeparator)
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

TEST_P(MenuCommands, CopiesTheTitleAsTextFromAnywhereInTheWindow)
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

    // A dBFS reading says what 0 dBFS stands for: 0.975 V against 14 dBu (3.880 V) is -12.0 dBFS.
    click("rbConv_dBFS");
    type("ser0dbFSRefdBu", QStringLiteral("14"));
    fader()->setPosition(975);
    press(spin, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), local("0.975 V <=> -12.0 dBFS (0 dBFS = 14 dBu)"));
    EXPECT_EQ(title(), local("0.975 V <=> -12.0 dBFS"));
    type("ser0dbFSRefdBu", QStringLiteral("-6"));
    press(spin, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral(" dBFS (0 dBFS = -6 dBu)")));
}

TEST_P(MenuCommands, SavesThePngOfTheClipboardAndAnSvgWithTheTitleAsText)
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

TEST_P(MenuCommands, AFailedSaveSaysWhyAndWritesNothing)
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

INSTANTIATE_TEST_SUITE_P(Locales, MenuCommands,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });

} // namespace
