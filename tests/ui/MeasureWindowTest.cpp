// "Measure" through the real window, its shortcut and drops, on recordings
// made here as tone files. Worked by hand: a sine at -20 dBFS (AES17) has its
// r.m.s. 20 dB below a full-scale sine's and its peak at 0.1 of full scale,
// also -20.00 dBFS, 3.01 dB over its r.m.s.; where 0 dBFS is +24 dBu (SMPTE
// RP155) its r.m.s. is +4.00 dBu, 0.774597 x 10^(4 / 20) = 1.228 V, and its
// peak 1.227653 x sqrt 2 = 1.736 Vpk, the peak of a +4.00 dBu sine. Two channels
// of it are -20.0 LUFS (one: -23.01 + the K filter's +0.69 dB at 1 kHz
// - 0.691; two: 3.01 dB more).
#include "ReadingActionsFixture.h"
#include "chart/RecordingPlot.h"
#include "tests/support/SoundFile.h"
#include "ui/LevelChainWindow.h"
#include "ui/MeasureWindow.h"

#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QUrl>

#include <unistd.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// A sine of 997 Hz at `dBFS` (AES17: its peak that part of full scale) on
// every channel at 48 kHz, written by libsndfile without fades or dither,
// so that its figures are those worked by hand. 997 and 48000 have no
// common factor: a second holds whole periods, and a sample falls on the
// peak. Longer recordings repeat their first second.
bool writeSine(const std::string& path, double dBFS, int seconds, int channels, int format)
{
    constexpr int kRate = 48000;
    const double peak = std::pow(10.0, dBFS / 20.0);
    std::vector<float> second;
    for (int frame = 0; frame < kRate; ++frame)
        second.insert(second.end(), static_cast<std::size_t>(channels),
                      static_cast<float>(peak * std::sin(2.0 * kPi * 997.0 * frame / kRate)));
    return testsupport::writeSoundFile(path, second, channels, kRate, SF_FORMAT_WAV | format, seconds);
}

QString writeSine(const QString& path, double dBFS, int seconds = 5, int channels = 2, int format = SF_FORMAT_PCM_24)
{
    EXPECT_TRUE(writeSine(path.toStdString(), dBFS, seconds, channels, format)) << path.toStdString();
    return path;
}

// A recording long enough to take a while to measure: ten minutes, 57.6 MB,
// made once for every test and run that needs it.
QString longRecording()
{
    const std::string path = testsupport::cachedFile("sine-997Hz-20dBFS-600s-mono-pcm16/long.wav",
                                                     [](const std::string& at) {
                                                         return writeSine(at, -20.0, 600, 1, SF_FORMAT_PCM_16);
                                                     });
    EXPECT_FALSE(path.empty());
    return QString::fromStdString(path);
}

// Drags local files onto a window and drops them there, as a file manager
// does; whether the window took them.
bool dropFiles(QWidget* target, const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

class Measure : public ReadingActions {
protected:
    void open()
    {
        activate();
        press(m_form.get(), Qt::Key_M, Qt::ControlModifier);
        ASSERT_NE(window(), nullptr);
        ASSERT_TRUE(window()->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }
    ui::MeasureWindow* window() const { return m_form->findChild<ui::MeasureWindow*>(QStringLiteral("frmMeasure")); }
    template <typename T = QWidget>
    T* part(const char* name) const
    {
        T* found = window()->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTableView* table() const { return part<QTableView>("tblMeasure"); }
    QProgressBar* progress() const { return part<QProgressBar>("pbMeasure"); }
    QString fileLine() const { return part<QLabel>("lblMeasureFile")->text(); }
    int rows() const { return table()->model()->rowCount(); }

    // The figure's cell in a column ("File", "L", "R", "1"), as shown.
    QString cell(const QString& figure, const QString& column) const
    {
        const QAbstractItemModel* model = table()->model();
        int at = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == column)
                at = c;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == figure)
                return model->index(row, at).data().toString();
        ADD_FAILURE() << "no figure " << figure.toStdString();
        return {};
    }

    // The window has measured (or given up) within the time.
    bool measured(int milliseconds = 20000) const
    {
        return QTest::qWaitFor([this] { return !window()->isMeasuring(); }, milliseconds);
    }

    void measureAndWait(const QString& path)
    {
        window()->measureFile(path);
        ASSERT_TRUE(measured());
    }

    // Opens the window, a -20 dBFS tone measured in it where 0 dBFS is +24 dBu.
    void measureToneAtRp155(const QString& name = QStringLiteral("tone.wav"))
    {
        type("ser0dbFSRefdBu", QStringLiteral("24"));
        open();
        measureAndWait(writeSine(m_folder.filePath(name), -20.0));
        ASSERT_EQ(rows(), 21) << fileLine().toStdString();
    }

    void clickPart(const char* name) { QTest::mouseClick(part<QAbstractButton>(name), Qt::LeftButton); }

    // A file dialog of the window, its name typed and accepted.
    void chooseInDialog(const char* dialogName, const QString& path)
    {
        auto* dialog = window()->findChild<QFileDialog*>(QString::fromLatin1(dialogName));
        ASSERT_NE(dialog, nullptr) << dialogName;
        ASSERT_TRUE(dialog->isVisible());
        const QPointer<QFileDialog> open(dialog);
        typeFileName(dialog, path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }, 5000));
    }

    QMessageBox* failure() const { return window()->findChild<QMessageBox*>(QStringLiteral("msgMeasureFailed")); }

    QTemporaryDir m_folder;
};

TEST_P(Measure, OpensByItsShortcutAndMeasuresTheChosenFile)
{
    const QString path = writeSine(m_folder.filePath(QStringLiteral("tone.wav")), -20.0);
    type("ser0dbFSRefdBu", QStringLiteral("24"));
    open();
    EXPECT_EQ(window()->windowTitle(), "Measure");
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_FALSE(part<QPushButton>("btnMeasureToReading")->isEnabled());

    clickPart("btnOpenRecording");
    const QSignalSpy ended(window(), &ui::MeasureWindow::measuringEnded);
    chooseInDialog("dlgOpenRecording", path);
    // Measuring: the bar and Cancel show, then go once the figures are in.
    EXPECT_TRUE(progress()->isVisible());
    EXPECT_TRUE(part<QPushButton>("btnCancelMeasure")->isVisible());
    ASSERT_TRUE(measured());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_FALSE(part<QPushButton>("btnCancelMeasure")->isVisible());
    EXPECT_TRUE(part<QPushButton>("btnMeasureToReading")->isEnabled());
    EXPECT_FALSE(part<chart::RecordingPlot>("chartMeasure")->isEmpty());
    EXPECT_EQ(part<chart::RecordingPlot>("chartMeasure")->trace().shortTermLufs.size(), 50u);
    EXPECT_TRUE(fileLine().startsWith(QStringLiteral("tone.wav: r.m.s. by AES17"))) << fileLine().toStdString();
    EXPECT_TRUE(fileLine().contains(QStringLiteral("0 dBFS = +24 dBu"))) << fileLine().toStdString();

    // Columns "Figure", "File", then the channels.
    const QAbstractItemModel* model = table()->model();
    ASSERT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString() + model->headerData(3, Qt::Horizontal).toString(), "LR");
    struct Case {
        const char* figure;
        const char* file;
        const char* left;
    };
    const Case cases[] = {
        {"Sample peak", "-20.00 dBFS", "-20.00 dBFS"},
        {"True peak", "-20.00 dBTP", "-20.00 dBTP"},
        {"R.m.s. (AES17)", "-20.00 dBFS", "-20.00 dBFS"},
        {"Crest factor (true peak)", "3.01 dB", "3.01 dB"},
        {"DC offset", "0.000 %", "0.000 %"},
        {"Clipped samples", "0", "0"},
        {"R.m.s. level", "4.00 dBu", "4.00 dBu"},
        {"R.m.s. voltage", "1.228 V", "1.228 V"},
        {"Sample peak voltage", "1.736 Vpk", "1.736 Vpk"},
        {"Sample peak level", "4.00 dBu", "4.00 dBu"},
        {"Integrated loudness", "-20.0 LUFS", ""},
        {"Max. short-term loudness", "-20.0 LUFS", ""},
        {"Duration", "5.000 s", ""},
        {"Sample rate", "48000 Hz", ""},
        {"Channels", "2", ""},
        {"Sample format", "WAV, 24-bit", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        EXPECT_EQ(cell(QString::fromUtf8(c.figure), QStringLiteral("File")), local(QString::fromUtf8(c.file)));
        EXPECT_EQ(cell(QString::fromUtf8(c.figure), QStringLiteral("L")), local(QString::fromUtf8(c.left)));
    }

    // Another alignment counts the dBu and volts again: at +18 dBu (EBU R68), -2.00 dBu and
    // 0.774597 x 10^(-2 / 20) = 615.3 mV.
    type("ser0dbFSRefdBu", QStringLiteral("18"));
    EXPECT_EQ(cell(QStringLiteral("R.m.s. level"), QStringLiteral("R")), local(QStringLiteral("-2.00 dBu")));
    EXPECT_EQ(cell(QStringLiteral("R.m.s. voltage"), QStringLiteral("R")), local(QStringLiteral("615.3 mV")));
    EXPECT_TRUE(fileLine().contains(QStringLiteral("0 dBFS = +18 dBu")));

    // Ctrl+C: the name and the row's unit, then plain numbers in that unit.
    press(table(), Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), "Figure\tUnit\tFile\tL\tR");
    EXPECT_TRUE(lines.contains(QStringLiteral("R.m.s. voltage\tV\t") + local(QStringLiteral("0.6153\t0.6153\t0.6153"))))
        << lines.join(QLatin1Char('|')).toStdString();

    // Ctrl+M again raises the same window; Escape, with nothing measuring, closes it.
    QWidget* first = window();
    press(m_form.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(window(), first);
    press(table(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(window()->isVisible());
}

// A file that is no recording says why and keeps no figures; a silent one
// has no level to put on the fader or in the chain, and its loudness is
// gated out.
TEST_P(Measure, SaysWhatAFileWithoutALevelLacks)
{
    open();
    const QString notAudio = m_folder.filePath(QStringLiteral("notes.txt"));
    QFile text(notAudio);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a recording\n");
    text.close();
    measureAndWait(notAudio);
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(fileLine().startsWith(QStringLiteral("\u201C%1\u201D cannot be measured: ").arg(notAudio)))
        << fileLine().toStdString();
    EXPECT_FALSE(part<QPushButton>("btnMeasureToChain")->isEnabled());

    measureAndWait(writeSine(m_folder.filePath(QStringLiteral("silence.wav")), -HUGE_VAL, 5, 1));
    ASSERT_EQ(rows(), 21);
    EXPECT_EQ(table()->model()->headerData(2, Qt::Horizontal).toString(), "1");
    EXPECT_EQ(cell(QStringLiteral("R.m.s. (AES17)"), QStringLiteral("1")), "no level");
    const char* const cells[][2] = {{"Sample peak", "no level"},           {"R.m.s. (AES17)", "no level"},
                                    {"Crest factor (true peak)", "none"},  {"R.m.s. level", "no level"},
                                    {"R.m.s. voltage", "0.000 V"},         {"Integrated loudness", "gated out"},
                                    {"Max. short-term loudness", "silent"}};
    for (const auto& cell : cells)
        EXPECT_EQ(this->cell(QString::fromUtf8(cell[0]), QStringLiteral("File")), local(QString::fromUtf8(cell[1])))
            << cell[0];
    EXPECT_FALSE(part<QPushButton>("btnMeasureToReading")->isEnabled());
    EXPECT_FALSE(part<QPushButton>("btnMeasureToChain")->isEnabled());
    EXPECT_TRUE(part<QPushButton>("btnCalibrate")->isEnabled());
}

// Files dropped on the window, or on the main window, which opens "Measure":
// each measured in turn, the last one's figures shown; a folder among them
// is named and skipped; a drag of anything but local files is refused.
TEST_P(Measure, MeasuresFilesDroppedOnEitherWindow)
{
    const QString quiet = writeSine(m_folder.filePath(QStringLiteral("quiet.wav")), -30.0);
    const QString loud = writeSine(m_folder.filePath(QStringLiteral("loud.wav")), -10.0);
    const QString folder = m_folder.filePath(QStringLiteral("takes"));
    ASSERT_TRUE(QDir().mkdir(folder));

    QMimeData textOnly;
    textOnly.setText(QStringLiteral("-20 dBFS"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &textOnly, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(window(), nullptr);

    ASSERT_TRUE(dropFiles(m_form.get(), {quiet, loud}));
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    const QSignalSpy ended(window(), &ui::MeasureWindow::measuringEnded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 20000));
    EXPECT_FALSE(window()->isMeasuring());
    EXPECT_EQ(cell(QStringLiteral("R.m.s. (AES17)"), QStringLiteral("File")), local(QStringLiteral("-10.00 dBFS")));
    EXPECT_TRUE(fileLine().startsWith(QStringLiteral("loud.wav:"))) << fileLine().toStdString();

    const QSignalSpy quietEnded(window(), &ui::MeasureWindow::measuringEnded);
    ASSERT_TRUE(dropFiles(window(), {folder, quiet}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return quietEnded.count() == 1; }, 20000));
    EXPECT_EQ(cell(QStringLiteral("R.m.s. (AES17)"), QStringLiteral("File")), local(QStringLiteral("-30.00 dBFS")));
    EXPECT_TRUE(fileLine().startsWith(QStringLiteral("\u201C%1\u201D is a folder: skipped.\nquiet.wav: r.m.s. by AES17")
                                          .arg(QDir::toNativeSeparators(folder))))
        << fileLine().toStdString();
}

// The figures shown stay while the next file is measured, and after a
// measurement cancelled or a file that cannot be measured, which the status
// line says, whole.
TEST_P(Measure, KeepsItsFiguresUntilNewOnesArrive)
{
    open();
    measureAndWait(writeSine(m_folder.filePath(QStringLiteral("tone.wav")), -20.0));
    ASSERT_EQ(rows(), 21);
    auto* plot = part<chart::RecordingPlot>("chartMeasure");
    const auto kept = [&] {
        return rows() == 21 && !plot->isEmpty() &&
               cell(QStringLiteral("R.m.s. (AES17)"), QStringLiteral("File")) == local(QStringLiteral("-20.00 dBFS"));
    };

    window()->measureFile(longRecording());
    EXPECT_TRUE(QTest::qWaitFor([this] { return progress()->value() > 0; }, 10000));
    EXPECT_TRUE(kept());
    press(table(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(window()->isMeasuring());
    EXPECT_TRUE(kept());
    EXPECT_TRUE(fileLine().startsWith(QStringLiteral("Measuring \u201Clong.wav\u201D was cancelled.\ntone.wav: ")))
        << fileLine().toStdString();
    EXPECT_TRUE(fileLine().endsWith(QStringLiteral("The figures shown are still those of \u201Ctone.wav\u201D.")))
        << fileLine().toStdString();
    EXPECT_TRUE(part<QPushButton>("btnMeasureToReading")->isEnabled());

    // A long name and a long reason: the line wraps and shows all of it.
    const QString notAudio = m_folder.filePath(QStringLiteral("a recording that is not one at all, only notes.wav"));
    QFile text(notAudio);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a recording\n");
    text.close();
    measureAndWait(notAudio);
    EXPECT_TRUE(kept());
    EXPECT_TRUE(fileLine().startsWith(
        QStringLiteral("\u201C%1\u201D cannot be measured: no audio: ").arg(QDir::toNativeSeparators(notAudio))))
        << fileLine().toStdString();
    EXPECT_TRUE(fileLine().endsWith(QStringLiteral("still those of \u201Ctone.wav\u201D.")));
    auto* line = part<QLabel>("lblMeasureFile");
    QApplication::processEvents();
    EXPECT_TRUE(line->wordWrap());
    EXPECT_GE(line->height(), line->heightForWidth(line->width()));
    EXPECT_LE(line->width(), window()->width());
}

// At the size it opens with, on a 1366 x 768 screen, the window shows every
// row of a stereo recording's figures and every column.
TEST_P(Measure, ShowsEveryRowAtItsOpeningSize)
{
    open();
    EXPECT_LE(window()->frameGeometry().height(), 740);
    EXPECT_LE(window()->frameGeometry().width(), 1366);
    measureAndWait(writeSine(m_folder.filePath(QStringLiteral("tone.wav")), -20.0));
    ASSERT_EQ(rows(), 21);
    QApplication::processEvents();
    QTableView* view = table();
    const int last = rows() - 1;
    EXPECT_GE(view->viewport()->height(), view->rowViewportPosition(last) + view->rowHeight(last));
    EXPECT_GE(view->rowViewportPosition(0), 0);
    const int lastColumn = view->model()->columnCount() - 1;
    EXPECT_GE(view->viewport()->width(), view->columnViewportPosition(lastColumn) + view->columnWidth(lastColumn));
    EXPECT_GT(part<chart::RecordingPlot>("chartMeasure")->width(), 0);
}

// A recording cut short is measured as far as it goes, with a warning that
// gives both lengths.
TEST_P(Measure, WarnsOfARecordingCutShort)
{
    const QString path = writeSine(m_folder.filePath(QStringLiteral("cut.wav")), -20.0, 5, 2, SF_FORMAT_PCM_16);
    // Its last 3 s of 16-bit stereo cut off.
    const auto cut = static_cast<std::uintmax_t>(QFileInfo(path).size() - qint64{3} * 48000 * 4);
    ASSERT_TRUE(testsupport::cutTo(path.toStdString(), cut));
    open();
    measureAndWait(path);
    ASSERT_EQ(rows(), 21) << fileLine().toStdString();
    EXPECT_EQ(cell(QStringLiteral("Duration"), QStringLiteral("File")), local(QStringLiteral("2.000 s")));
    EXPECT_TRUE(fileLine().endsWith(local(QStringLiteral("Warning: the file ends at 2.000 s (96000 frames) where its "
                                                         "header declares 5.000 s (240000 frames): measured as far as "
                                                         "it goes")) +
                                    QLatin1Char('.')))
        << fileLine().toStdString();
}

// Ten minutes of recording cancelled at once with Escape: the window is idle
// at once, no figures come later, and the next file is measured; Escape then
// closes the window. (How soon the next one starts is measured in bench/.)
TEST_P(Measure, EscapeCancelsALongMeasurement)
{
    const QString tone = writeSine(m_folder.filePath(QStringLiteral("tone.wav")), -20.0);
    const QString recording = longRecording();
    open();
    window()->measureFile(recording);
    // Its progress comes from the measuring thread while the window answers.
    EXPECT_TRUE(QTest::qWaitFor([this] { return progress()->value() > 0; }, 10000));
    EXPECT_LT(progress()->value(), 1000);
    press(table(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(window()->isMeasuring());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_EQ(fileLine(), "Measuring \u201Clong.wav\u201D was cancelled.");
    EXPECT_EQ(rows(), 0);

    // The next file waits for the first one's thread, which has stopped: had
    // the first one's figures come late, they would be a table before the
    // tone's, or after it.
    QSignalSpy tables(table()->model(), &QAbstractItemModel::modelReset);
    window()->measureFile(tone);
    ASSERT_TRUE(measured());
    EXPECT_EQ(tables.size(), 1);
    EXPECT_EQ(rows(), 21);
    EXPECT_EQ(cell(QStringLiteral("Duration"), QStringLiteral("File")), local(QStringLiteral("5.000 s")));

    press(table(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(window()->isVisible());
}

// Closing the window, or the whole program, while measuring stops the
// measurement without a crash. (How soon is measured in bench/.)
TEST_P(Measure, ClosingWhileMeasuringStopsTheMeasurement)
{
    const QString recording = longRecording();
    open();
    window()->measureFile(recording);
    EXPECT_TRUE(window()->isMeasuring());
    press(table(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(window()->isMeasuring());

    open();
    window()->measureFile(recording);
    EXPECT_TRUE(QTest::qWaitFor([this] { return progress()->value() > 0; }, 10000));
    m_form->close();
    m_form.reset();
}

// "Put on Fader": the recording's r.m.s. level at the alignment in force
// becomes the main window's reading, as a typed level would.
TEST_P(Measure, PutsTheRecordingsLevelOnTheFader)
{
    measureToneAtRp155();
    clickPart("btnMeasureToReading");
    EXPECT_EQ(title(), local(QStringLiteral("1.228 V <=> 4.0 dBu")));
    click("rbConv_dBFS");
    EXPECT_EQ(title(), local(QStringLiteral("1.228 V <=> -20.0 dBFS")));
}

// "Follow Through Chain": the chain window starts from the recording, its
// r.m.s. level and its crest factor; "Back to the Reading" goes back.
TEST_P(Measure, TheChainStartsFromTheRecording)
{
    measureToneAtRp155();
    clickPart("btnMeasureToChain");
    auto* chain = m_form->findChild<ui::LevelChainWindow*>(QStringLiteral("frmLevelChain"));
    ASSERT_NE(chain, nullptr);
    ASSERT_TRUE(chain->isVisible());
    auto* start = chain->findChild<QLabel*>(QStringLiteral("lblChainStart"));
    EXPECT_TRUE(start->isVisible());
    EXPECT_EQ(start->text(), QStringLiteral("Starts from recording tone.wav (r.m.s. %1 dBFS, crest factor %2 dB)")
                                 .arg(local(QStringLiteral("-20.0")), local(QStringLiteral("3.0"))));
    auto* line = chain->findChild<QLineEdit*>(QStringLiteral("edChainText"));
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("gain 6"));
    QTest::keyClick(line, Qt::Key_Return);
    auto* points = chain->findChild<QTableView*>(QStringLiteral("tblChainPoints"));
    const auto pointCells = [points](int row) {
        QStringList cells;
        for (int column = 0; column < 7; ++column)
            cells << points->model()->index(row, column).data().toString();
        return cells.join(QLatin1Char('|'));
    };
    // Digital all the way: -20 dBFS, the peak of a sine 20 dB below full scale; 6 dB more.
    ASSERT_EQ(points->model()->rowCount(), 2);
    EXPECT_EQ(pointCells(0), local(QStringLiteral("input|-20.00|dBFS||||20.00 dB")));
    EXPECT_EQ(pointCells(1), local(QStringLiteral("gain 6|-14.00|dBFS||||14.00 dB")));

    // Back to the reading: 0.775 V, 0.00 dBu analog, and the chain kept as typed.
    QTest::mouseClick(chain->findChild<QPushButton*>(QStringLiteral("btnChainFromReading")), Qt::LeftButton);
    EXPECT_FALSE(start->isVisible());
    EXPECT_EQ(pointCells(0), local(QStringLiteral("input|0.00|dBu|775.0 mV|1.096 Vpk||")));
    EXPECT_EQ(line->text(), "gain 6");
}

// A recorded tone of a known level gives what 0 dBFS stands for: -20 dBFS
// recorded of +4 dBu (1.228 V) puts 0 dBFS at +24 dBu, SMPTE RP155 exactly.
TEST_P(Measure, CalibratesFromATone)
{
    measureToneAtRp155();
    auto* level = part<QLineEdit>("edToneLevel");
    auto* result = part<QLabel>("lblCalibration");
    struct Case {
        const char* typed;
        const char* starts;
    };
    const Case cases[] = {
        {"+4 dBu", "0 dBFS = +24.0 dBu\n"},
        {"1.228 V", "0 dBFS = +24.0 dBu\n"},
        {"-20 dBFS", "Give the tone's analog level"},
        {"loud", "The tone's level cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        level->setFocus();
        level->selectAll();
        QTest::keyClicks(level, local(QString::fromUtf8(c.typed)));
        QTest::keyClick(level, Qt::Key_Return);
        EXPECT_TRUE(result->text().startsWith(local(QString::fromUtf8(c.starts)))) << result->text().toStdString();
    }
    level->selectAll();
    QTest::keyClicks(level, QStringLiteral("+4 dBu"));
    clickPart("btnCalibrate");
    EXPECT_TRUE(result->text().contains(QStringLiteral("\nat SMPTE RP155"))) << result->text().toStdString();
    EXPECT_TRUE(result->text().contains(local(QStringLiteral("6.0 dB above EBU R68"))));
}

// The reading as a tone file: written whole and measuring at the reading's
// level (0.775 V where 0 dBFS is +20 dBu: -20.00 dBFS); a level past full
// scale or a folder that cannot be written says why in a message and leaves
// no file.
TEST_P(Measure, WritesTheReadingAsAToneFile)
{
    open();
    const QString written = m_folder.filePath(QStringLiteral("written.flac"));
    clickPart("btnWriteTone");
    chooseInDialog("dlgWriteTone", written);
    EXPECT_EQ(failure(), nullptr);
    ASSERT_TRUE(QFileInfo::exists(written));
    measureAndWait(written);
    EXPECT_EQ(cell(QStringLiteral("R.m.s. (AES17)"), QStringLiteral("File")), local(QStringLiteral("-20.00 dBFS")));
    EXPECT_EQ(cell(QStringLiteral("Sample format"), QStringLiteral("File")), "FLAC, 24-bit");
    EXPECT_EQ(cell(QStringLiteral("Duration"), QStringLiteral("File")), local(QStringLiteral("10.000 s")));

    // A folder that cannot be written: read-only, or for root, which writes
    // there anyway, a file in the place of the folder.
    QFile blocker(m_folder.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString readOnly = m_folder.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("ro")));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    const bool root = geteuid() == 0;
    const QString unwritable = (root ? blocker.fileName() : readOnly) + QStringLiteral("/tone.wav");

    // 0.775 V where 0 dBFS is -10 dBu: +10.00 dBFS, past full scale.
    struct Case {
        const char* what;
        const char* fullScaleDbu;
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {"past full scale", "-10", m_folder.filePath(QStringLiteral("loud.wav")),
         QStringLiteral("Its samples would pass full scale")},
        {"unwritable folder", "20", unwritable,
         root ? QStringLiteral("Not a directory") : QStringLiteral("Permission denied")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type("ser0dbFSRefdBu", QString::fromLatin1(c.fullScaleDbu));
        clickPart("btnWriteTone");
        chooseInDialog("dlgWriteTone", c.path);
        QMessageBox* box = failure();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->informativeText().startsWith(c.reason)) << box->informativeText().toStdString();
        box->accept();
        QApplication::processEvents();
        EXPECT_FALSE(QFileInfo::exists(c.path));
    }
    EXPECT_TRUE(QDir(readOnly).isEmpty());
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files), QStringList({"not-a-folder", "written.flac"}));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Locales, Measure, ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });

} // namespace
