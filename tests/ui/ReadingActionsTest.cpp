// The commands beside the window's own, through the real window: the chart
// menu's new entries and their shortcuts, the text copy and saving the chart.
#include "ReadingActionsFixture.h"
#include "chart/ChartFile.h"
#include "ui/AppSettings.h"
#include "ui/FileNameIconProvider.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Ends the run when the scope it guards has not finished within its limit:
// a main thread blocked in a read cannot fail a test, and a suite that hangs
// says nothing.
class Watchdog {
public:
    // The thread starts in the initialiser list and keeps `what` as a bare pointer, so the text
    // must outlive the object; a string literal does.
    explicit Watchdog(const char* what, std::chrono::seconds limit = std::chrono::seconds(10))
        : m_thread([this, what, limit] {
              std::unique_lock<std::mutex> lock(m_mutex);
              // The predicate is looked at before the first wait and after each wake-up. A scope
              // that ends before the thread gets this far is therefore noticed, and a spurious
              // wake-up does no harm. False comes back only when the limit has passed with m_done
              // still unset.
              if (!m_finished.wait_for(lock, limit, [this] { return m_done; })) {
                  std::fprintf(stderr, "%s has not finished within %lld s\n", what,
                               static_cast<long long>(limit.count()));
                  // Ends the whole process, since a thread stuck in a system call cannot be
                  // unwound from here.
                  std::abort();
              }
          })
    {
    }
    // Raises the flag, wakes the thread and waits for it, so the guard ends with its scope instead
    // of after the full limit.
    ~Watchdog()
    {
        {
            // Setting the flag under the mutex keeps it from falling between the thread's look at
            // m_done and its going to sleep. There the notification would be lost, and join()
            // would wait out the limit.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_one();
        // The thread uses the members of this object, so it must be over before they go;
        // destroying a joinable std::thread would also call std::terminate.
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    // Read and written under m_mutex.
    bool m_done = false;
    // Declared last on purpose of order: members are built in the order of declaration, and the
    // thread uses the mutex, the condition variable and the flag as soon as it runs.
    std::thread m_thread;
};

// Adds the steps of the save dialog to the window fixture. The tests run once per locale of the
// list at the end, so expected readings go through local(), which puts in that locale's decimal
// separator.
class MenuCommands : public ReadingActions {
protected:
    // "Save chart as" opened with its shortcut.
    QFileDialog* openSaveDialog()
    {
        activate();
        press(m_form.get(), Qt::Key_S, Qt::ControlModifier);
        auto* dialog = m_form->findChild<QFileDialog*>(QStringLiteral("dlgSaveChart"));
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The caller may
        // get null and has to check.
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }
    static QComboBox* sizeChoice(QFileDialog* dialog)
    {
        return dialog->findChild<QComboBox*>(QStringLiteral("cbChartImageSize"));
    }
    static QString shownName(QFileDialog* dialog)
    {
        // The last part of the first selected path: "/tmp/a/chart.png" gives "chart.png", and no
        // selection gives an empty text.
        return dialog->selectedFiles().value(0).section(QLatin1Char('/'), -1);
    }
    // Resolves symbolic links, so that two spellings of one folder compare equal, for instance
    // where the temporary directory is a link.
    static QString canonical(const QString& folder) { return QFileInfo(folder).canonicalFilePath(); }
    // Saves under the typed path; the dialog is gone after it.
    static void saveAs(QFileDialog* dialog, const QString& path)
    {
        // The QPointer turns null when the dialog is deleted. Waiting for that, and not merely for
        // hiding, matters to the next openSaveDialog(), which looks the dialog up by name and
        // could find the old one.
        const QPointer<QFileDialog> open(dialog);
        typeFileName(dialog, path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 5000));
    }
    // The format's entry of the dialog's type list, chosen from the keyboard.
    static void chooseType(QFileDialog* dialog, int index)
    {
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        // One key press moves one entry. The loop ends only on reaching `index`, so the list must
        // contain it.
        while (types->currentIndex() != index)
            QTest::keyClick(types, types->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
};

TEST_P(MenuCommands, ChartMenuKeepsItsEntryAndGainsItsCommandsAfterASeparator)
{
    const QList<QAction*> entries = control<QMenu>("PopupMenu1")->actions();
    // Fatal, because the entries are indexed below. Nine is the old entry, the separator and seven
    // commands.
    ASSERT_EQ(entries.size(), 9);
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
                    {"ActShowAllLevels", "All levels", "Ctrl+T"},
                    {"ActShowLevelChain", "Level chain", "Ctrl+K"},
                    {"ActMeasureRecording", "Measure a Recording\u2026", "Ctrl+M"},
                    {"ActShowSignal", "Signal: tone and input meter", "Ctrl+G"}};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(expected[i].name);
        // The menu must show the window's own QAction and not a second one with the same text. The
        // offset of 2 skips the old entry and the separator.
        EXPECT_EQ(entries[i + 2], control<QAction>(expected[i].name));
        EXPECT_EQ(entries[i + 2]->parent(), m_form.get());
        EXPECT_EQ(entries[i + 2]->text(), QString::fromUtf8(expected[i].text));
        EXPECT_EQ(entries[i + 2]->shortcut(), QKeySequence(QString::fromLatin1(expected[i].keys)));
    }
}

TEST_P(MenuCommands, CopiesTheTitleAsTextFromAnywhereInTheWindow)
{
    // Emptied first, so that text left by an earlier test cannot pass for the copy.
    QApplication::clipboard()->clear();
    auto* spin = control<ui::controls::SpinEdit>("seVoltageMax");
    // The focus sits in a field that handles keys itself, the hard case for a shortcut of the
    // window.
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
    // The position counts millivolts here: 975 is 0.975 V, and 20 * log10(0.975 / 3.880) is
    // -11.996, shown as -12.0.
    fader()->setPosition(975);
    press(spin, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), local("0.975 V <=> -12.0 dBFS (0 dBFS = 14 dBu)"));
    // The added reference belongs to the copied text alone; the title stays without it.
    EXPECT_EQ(title(), local("0.975 V <=> -12.0 dBFS"));
    // A negative full scale has to keep its sign. Only the ending is compared, so the level itself
    // does not matter here.
    type("ser0dbFSRefdBu", QStringLiteral("-6"));
    press(spin, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral(" dBFS (0 dBFS = -6 dBu)")));
}

TEST_P(MenuCommands, SavesThePngOfTheClipboardAndAnSvgWithTheTitleAsText)
{
    QTemporaryDir folder;
    // Copied before anything is saved, as the picture the file is measured against.
    control<QAction>("ActGraphCopyToClipboard")->trigger();
    const QImage copied = QApplication::clipboard()->image();

    auto save = [&](const QString& name) {
        QFileDialog* dialog = openSaveDialog();
        // openSaveDialog() only records a failure, so null can arrive here.
        if (!dialog)
            return;
        EXPECT_EQ(shownName(dialog), local("veltara 0.775 V 0.0 dBu") + ".png");
        saveAs(dialog, folder.filePath(name));
    };

    save(QStringLiteral("chart.png"));
    const QImage saved(folder.filePath(QStringLiteral("chart.png")));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), copied.size());
    // The two images may hold their pixels in different formats, and a comparison needs a common
    // one.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), copied.convertToFormat(QImage::Format_RGB32));

    // No entry of the type list is chosen here: the suffix of the typed name alone makes this an
    // SVG.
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
        // A text element may be split into child elements; their contents are joined. The call
        // reads up to the closing tag, and the loop goes on behind it.
        if (xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    // atEnd() also becomes true on a parse error, so a broken file would leave the loop quietly
    // without this check.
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
    // Called directly first, without the dialog, to see the error text as the function returns it.
    EXPECT_FALSE(chart::saveChartFile(*chart(), blocker.fileName() + QStringLiteral("/chart.png"),
                                      chart::FileFormat::Png, &error));
    EXPECT_EQ(error, QStringLiteral("Not a directory"));

    // Through the dialog: a read-only folder keeps its older file, and a message says why.
    const QString older = folder.filePath(QStringLiteral("ro/chart.png"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("ro")));
    QFile oldFile(older);
    ASSERT_TRUE(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("older");
    oldFile.close();
    // Done after the older file is written, as nothing can be created in the folder from here on.
    // The file itself keeps its permissions: the refusal expected below comes from the folder,
    // where a new file cannot be made.
    QFile::setPermissions(folder.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner);
    // Root writes in a read-only folder: for root the folder that is a file.
    const bool root = geteuid() == 0;
    // Permission bits do not stop root, so root gets the path below a plain file, which fails for
    // everybody.
    const QString target = root ? blocker.fileName() + QStringLiteral("/chart.png") : older;

    QFileDialog* dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog asks before it replaces the older file: yes.
    QTimer::singleShot(0, dialog, [] {
        // Queued before the save starts, because the question runs its own event loop inside
        // typeFileName(), and the timer fires in there. For root the target does not exist, no
        // question comes, and the null checks make this do nothing.
        auto* ask = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (QAbstractButton* yes = ask ? ask->button(QMessageBox::Yes) : nullptr)
            yes->click();
    });
    typeFileName(dialog, target);
    // The message must be open without blocking, else typeFileName() would not have returned.
    auto* box = m_form->findChild<QMessageBox*>(QStringLiteral("msgSaveFailed"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains(QStringLiteral("could not be saved")));
    // The system's reason.
    EXPECT_EQ(box->informativeText(), root ? QStringLiteral("Not a directory") : QStringLiteral("Permission denied"));
    box->accept();
    ASSERT_TRUE(oldFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(oldFile.readAll(), "older");
    // The exact list also shows that no temporary file was left beside the old one.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("ro"))).entryList(QDir::Files), QStringList{"chart.png"});
    // Write permission comes back so that QTemporaryDir can remove the folder's contents at the
    // end.
    QFile::setPermissions(folder.filePath(QStringLiteral("ro")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Ctrl+Q from every window of the program closes the main window as its
// close box does, with a dialog cancelled first: the program ends keeping
// what it keeps then, "All levels" open where it was open.
TEST_P(MenuCommands, CtrlQClosesTheMainWindowFromEveryWindow)
{
    for (const char* from : {"frmMain", "frmLevels", "frmLevelChain", "dlgSetLevel"}) {
        SCOPED_TRACE(from);
        // A new window each round, as the round before closed its own.
        create(GetParam());
        activate();
        press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
        // The window just opened may have taken the activation, and the next shortcut has to reach
        // the main window.
        activate();
        press(m_form.get(), Qt::Key_K, Qt::ControlModifier);
        if (from == std::string("dlgSetLevel"))
            openAndType(QStringLiteral("1 V"));
        // findChild() searches below an object and does not return the object itself, so the main
        // window is a case of its own.
        QWidget* window = from == std::string("frmMain") ? m_form.get() : m_form->findChild<QWidget*>(from);
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
        press(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        EXPECT_FALSE(m_form->isVisible());
        // Passes when the dialog was not opened in this round as well as when it was closed.
        EXPECT_FALSE(setLevelDialog() && setLevelDialog()->isVisible());
        // The "1 V" typed into the dialog would put the fader at 1000. Still finding 775 shows
        // that it was cancelled and not applied.
        EXPECT_EQ(fader()->position(), 775);
        // Read through a new AppSettings, so it is the stored state that counts, not the closed
        // window.
        EXPECT_TRUE(ui::AppSettings().toolWindowOpen(ui::ToolWindowKey::Levels));
    }
}

TEST_P(MenuCommands, OffersThePngAtTheScreensSizeTwiceAndFourTimesDrawnAtThatSize)
{
    QTemporaryDir folder;
    // In device pixels: a chart of 640 by 400 at a ratio of 1.5 is 960 by 600, and twice that is
    // 1920 by 1200.
    const QSize screen = chart()->size() * chart()->devicePixelRatioF();
    const struct {
        int scale;
        const char* label;
    } sizes[] = {{1, "screen"}, {2, "2\u00D7"}, {4, "4\u00D7"}};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(sizes[index].scale);
        QFileDialog* dialog = openSaveDialog();
        ASSERT_NE(dialog, nullptr);
        QComboBox* choice = sizeChoice(dialog);
        ASSERT_NE(choice, nullptr);
        ASSERT_EQ(choice->count(), 3);
        const QSize size = screen * sizes[index].scale;
        EXPECT_EQ(choice->itemText(index), QStringLiteral("%1 \u00D7 %2 (%3)")
                                               .arg(size.width())
                                               .arg(size.height())
                                               .arg(QString::fromUtf8(sizes[index].label)));
        EXPECT_TRUE(choice->isEnabled());
        choice->setCurrentIndex(index);
        const QString path = folder.filePath(QStringLiteral("chart %1.png").arg(sizes[index].scale));
        saveAs(dialog, path);
        // Measured on the file read back, since the label in the list proves nothing about the
        // picture written.
        EXPECT_EQ(QImage(path).size(), size);
    }

    // SVG has no size: the choice follows the type list and a typed suffix.
    QFileDialog* dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    // Entry 1 of the type list is SVG and entry 0 PNG. The suffix of the name shown changes with
    // the entry.
    chooseType(dialog, 1);
    EXPECT_EQ(shownName(dialog), local("veltara 0.775 V 0.0 dBu") + ".svg");
    EXPECT_FALSE(sizeChoice(dialog)->isEnabled());
    chooseType(dialog, 0);
    EXPECT_TRUE(sizeChoice(dialog)->isEnabled());
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // The list stands at PNG again at this point, so a disabled size choice shows that the suffix
    // of the name outweighs it.
    name->setText(QStringLiteral("chart.svg"));
    EXPECT_FALSE(sizeChoice(dialog)->isEnabled());
    dialog->reject();
}

TEST_P(MenuCommands, OffersTheLastFolderFormatAndSizeAgainAlsoInALaterRun)
{
    // The first time: the user's pictures, or home when there are none.
    QFileDialog* dialog = openSaveDialog();
    ASSERT_NE(dialog, nullptr);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The test for an empty path is needed: QDir takes an empty path as the current directory,
    // which exists.
    EXPECT_EQ(canonical(dialog->directory().path()),
              canonical(QDir(pictures).exists() && !pictures.isEmpty() ? pictures : QDir::homePath()));

    QTemporaryDir folder;
    // Chosen before the type, because SVG disables the size list. The value must survive that and
    // be offered again below.
    sizeChoice(dialog)->setCurrentIndex(2);
    chooseType(dialog, 1);
    // Typed without a suffix, so the chosen type has to supply ".svg".
    saveAs(dialog, folder.filePath(QStringLiteral("chart")));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("chart.svg"))));

    for (const bool laterRun : {false, true}) {
        SCOPED_TRACE(laterRun ? "later run" : "same run");
        if (laterRun) {
            // A new window stands for a later run: what it offers must come from the settings and
            // not from members of the old window.
            create(GetParam());
            activate();
        }
        dialog = openSaveDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(canonical(dialog->directory().path()), canonical(folder.path()));
        EXPECT_EQ(dialog->selectedNameFilter(), chart::svgFilter());
        EXPECT_EQ(shownName(dialog), local("veltara 0.775 V 0.0 dBu") + ".svg");
        EXPECT_EQ(sizeChoice(dialog)->currentIndex(), 2);
        // The remembered size is shown but cannot be changed, since the remembered format is SVG.
        EXPECT_FALSE(sizeChoice(dialog)->isEnabled());
        dialog->reject();
    }
}

// Folders with entries that block whoever reads them: as root, reading
// /proc/kmsg waits for the kernel's next message; opening a FIFO waits for a
// writer. The dialog lists them from names and attributes, and saves there
// or says why it cannot.
TEST_P(MenuCommands, ListsFoldersWithBlockingFilesAndSavesThereOrSaysWhy)
{
    QTemporaryDir temporary;
    // Created with an owner's read and write permission and left without a writer, so that opening
    // it for reading would block.
    ASSERT_EQ(mkfifo(temporary.filePath(QStringLiteral("pipe")).toLocal8Bit().constData(), 0600), 0);
    QFile older(temporary.filePath(QStringLiteral("older.png")));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.close();
    const struct {
        QString folder;
        QString shown; // an entry the listing shows
        bool saves;
    } cases[] = {{QStringLiteral("/proc"), QStringLiteral("self"), false},
                 {temporary.path(), QStringLiteral("older.png"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // Systems without /proc skip that case.
        if (!QFileInfo::exists(c.folder))
            continue;
        // Lives until the end of this round, so each folder gets a limit of its own.
        const Watchdog watchdog("The save dialog on a folder with blocking files");
        // Stored before the shortcut, so that the dialog finds it when it opens.
        ui::AppSettings().setSaveFolder(c.folder);
        // The shortcut alone, without handling events: the listing arrives after the spy is in place.
        activate();
        QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
        auto* dialog = m_form->findChild<QFileDialog*>(QStringLiteral("dlgSaveChart"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(canonical(dialog->directory().path()), canonical(c.folder));
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The model reports each folder it has loaded, so the wait looks for this one
                // among all signals received. Both sides are made canonical, as the paths may be
                // spelled differently.
                return std::any_of(loaded.cbegin(), loaded.cend(), [&](const QList<QVariant>& arguments) {
                    return canonical(arguments.value(0).toString()) == canonical(c.folder);
                });
            },
            5000));
        const QModelIndex entry = model->index(c.folder + QLatin1Char('/') + c.shown);
        EXPECT_EQ(model->fileName(entry), c.shown);
        // A type text must exist for the entry, as the listing shows it beside the name.
        EXPECT_FALSE(model->type(entry).isEmpty());

        const QString path = c.folder + QStringLiteral("/chart.png");
        saveAs(dialog, path);
        const QPointer<QMessageBox> box = m_form->findChild<QMessageBox*>(QStringLiteral("msgSaveFailed"));
        // An image that cannot be read back counts as not saved. /proc takes no new files, so
        // there the result must be null.
        EXPECT_EQ(QImage(path).isNull(), !c.saves);
        // The message appears exactly where the save fails.
        EXPECT_EQ(box.isNull(), c.saves);
        if (box) {
            EXPECT_FALSE(box->informativeText().isEmpty());
            box->accept();
            // Waits until the box is deleted, or the next round would find it by name and take it
            // for a failure of its own.
            EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
        }
    }
}

TEST(FileNameIconProvider, NamesTypesFromNamesAndAttributesNeverContents)
{
    QTemporaryDir folder;
    const auto write = [&](const char* name, const QByteArray& contents) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return QFileInfo(file.fileName());
    };
    const QByteArray svg = "<?xml version=\"1.0\"?><svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    const QFileInfo png = write("chart.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
    // SVG contents under a PNG name: a provider that looked into the file would give it another
    // type than the real PNG name.
    const QFileInfo svgNamedPng = write("drawing.png", svg);
    const QFileInfo svgFile = write("drawing.svg", svg);
    ASSERT_EQ(mkfifo(folder.filePath(QStringLiteral("pipe")).toLocal8Bit().constData(), 0600), 0);

    // No writer opens the pipe, so an attempt to read it would hang the test without the guard.
    const Watchdog watchdog("Naming a FIFO's type");
    const ui::FileNameIconProvider provider;
    EXPECT_EQ(provider.type(svgNamedPng), provider.type(png));
    EXPECT_NE(provider.type(svgFile), provider.type(png));
    EXPECT_EQ(provider.type(QFileInfo(folder.path())), "Folder");
    EXPECT_EQ(provider.type(QFileInfo(folder.filePath(QStringLiteral("pipe")))), "Special file");
    // Asking for the icon must not open the pipe either, and still has to give a usable one.
    EXPECT_FALSE(provider.icon(QFileInfo(folder.filePath(QStringLiteral("pipe")))).isNull());
}

TEST(ChartFile, SuggestsANameFromTheReading)
{
    EXPECT_EQ(chart::suggestedFileName(QStringLiteral("0.775 V"), QStringLiteral("0.0 dBu"), chart::FileFormat::Png),
              "veltara 0.775 V 0.0 dBu.png");
    // Minus sign, dots and parentheses are kept, as they are ordinary characters in a file name.
    EXPECT_EQ(chart::suggestedFileName(QStringLiteral("775 uV"), QStringLiteral("-60.0 dBm (600R)"),
                                       chart::FileFormat::Svg),
              "veltara 775 uV -60.0 dBm (600R).svg");
    // A reading's text that holds the "<=>" of a title or a path's separators
    // still gives one plain name.
    EXPECT_EQ(chart::suggestedFileName(QStringLiteral("a/b:c"), QStringLiteral("<=>"), chart::FileFormat::Png),
              "veltara a-b-c -=-.png");
    // With no reading the name is the bare word, without spaces left over before the suffix.
    EXPECT_EQ(chart::suggestedFileName(QString(), QString(), chart::FileFormat::Png), "veltara.png");
    // The suffix decides before the filter and regardless of case: "x.SVG" is an SVG though the
    // PNG filter is chosen. Without a suffix, as in the next check, the filter decides.
    EXPECT_EQ(chart::fileFormatOf(QStringLiteral("x.SVG"), chart::pngFilter()), chart::FileFormat::Svg);
    EXPECT_EQ(chart::fileFormatOf(QStringLiteral("x"), chart::svgFilter()), chart::FileFormat::Svg);
    EXPECT_EQ(chart::withFileSuffix(QStringLiteral("x"), chart::FileFormat::Svg), "x.svg");
}

// The name of each run comes from the decimal separator. GoogleTest wants these names unique, so a
// second locale with a comma would need another way of naming.
INSTANTIATE_TEST_SUITE_P(Locales, MenuCommands,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });

} // namespace
