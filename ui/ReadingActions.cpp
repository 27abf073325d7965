#include "ui/ReadingActions.h"

#include "chart/LevelChart.h"
#include "chart/ChartFile.h"
#include "ui/AppSettings.h"
#include "ui/SetLevelDialog.h"
#include "ui/LevelsWindow.h"
#include "ui/LevelChainWindow.h"
#include "ui/FileDrops.h"
#include "ui/MeasureWindow.h"
#include "ui/SaveChartDialog.h"
#include "ui/SignalWindow.h"
#include "ui/ToolWindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

namespace ui {

ReadingActions::ReadingActions(QWidget* window, chart::LevelChart* chart, QMenu* chartMenu)
    : QObject(window), m_window(window), m_chart(chart), m_chartMenu(chartMenu)
{
    setObjectName(QStringLiteral("ReadingActions"));
    warnAboutSettingsProblem();
    m_window->installEventFilter(this); // to bring back the levels window as it was
    m_chartMenu->addSeparator();
    addAction("ActCopyReadingAsText", tr("Copy reading as text"), QKeySequence(tr("Ctrl+Shift+C")),
              &ReadingActions::ActCopyReadingAsTextExecute);
    addAction("ActSaveChartAs", tr("Save chart as\u2026"), QKeySequence(tr("Ctrl+S")),
              &ReadingActions::ActSaveChartAsExecute);
    addAction("ActSetLevel", tr("Set voltage or level\u2026"), QKeySequence(tr("Ctrl+L")),
              &ReadingActions::ActSetLevelExecute);
    addAction("ActShowAllLevels", tr("All levels"), QKeySequence(tr("Ctrl+T")),
              &ReadingActions::ActShowAllLevelsExecute);
    addAction("ActShowLevelChain", tr("Level chain"), QKeySequence(tr("Ctrl+K")),
              &ReadingActions::ActShowLevelChainExecute);
    addAction("ActMeasureRecording", tr("Measure a Recording\u2026"), QKeySequence(tr("Ctrl+M")),
              &ReadingActions::ActMeasureRecordingExecute);
    addAction("ActShowSignal", tr("Signal: tone and input meter"), QKeySequence(tr("Ctrl+G")),
              &ReadingActions::ActShowSignalExecute);
    // Files dropped on the window are measured, without the window's own code.
    auto* drops = new FileDrops(m_window);
    connect(drops, &FileDrops::filesDropped, this, &ReadingActions::measureDropped);
    // Not in the chart's menu: the window's close box does the same.
    addQuitKey(*m_window, *m_window);
}

void ReadingActions::setReading(const WindowReading& reading)
{
    m_reading = reading;
    emit readingChanged(m_reading);
}

QAction* ReadingActions::addAction(const char* name, const QString& text, const QKeySequence& shortcut,
                                   void (ReadingActions::*handler)())
{
    // A child of the window, so that its shortcut works wherever the focus is in it.
    auto* action = new QAction(text, m_window);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    m_chartMenu->addAction(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// A menu command, connected as its fellows are.
void ReadingActions::ActCopyReadingAsTextExecute() // NOLINT(readability-make-member-function-const)
{
    // A level in dBFS means little without what 0 dBFS stands for.
    QString text = m_reading.title;
    if (m_reading.reference == level::LevelReference::dBFS)
        text += tr(" (0 dBFS = %1 dBu)").arg(m_reading.fullScaleDbu);
    QApplication::clipboard()->setText(text);
}

void ReadingActions::ActSaveChartAsExecute()
{
    // The folder of the last save, in this run or an earlier one, else the
    // user's pictures, else home.
    const AppSettings settings;
    QString folder = QDir::homePath();
    for (const QString& candidate :
         {m_saveFolder, settings.saveFolder(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)}) {
        if (!candidate.isEmpty() && QDir(candidate).exists()) {
            folder = candidate;
            break;
        }
    }
    auto* dialog = new SaveChartDialog(m_window, folder, *m_chart);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const chart::FileFormat format = settings.saveFormat();
    dialog->selectFormat(format);
    dialog->selectPngScale(settings.pngScale());
    dialog->selectFile(chart::suggestedFileName(m_reading.voltageText, m_reading.levelText, format));
    // The suggested name follows the chosen format.
    connect(dialog, &QFileDialog::filterSelected, dialog, [this, dialog](const QString& filter) {
        dialog->selectFile(chart::suggestedFileName(m_reading.voltageText, m_reading.levelText,
                                                    chart::fileFormatOf(QString(), filter)));
    });
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, dialog](const QString& path) { saveChart(path, dialog->selectedNameFilter(), dialog->pngScale()); });
    dialog->open();
}

void ReadingActions::saveChart(const QString& chosen, const QString& selectedFilter, int pngScale)
{
    const chart::FileFormat format = chart::fileFormatOf(chosen, selectedFilter);
    const QString path = chart::withFileSuffix(chosen, format);
    QString error;
    if (chart::saveChartFile(*m_chart, path, format, &error, pngScale)) {
        // Offered the next time, also in a later run: where and how a chart was last saved.
        m_saveFolder = QFileInfo(path).absolutePath();
        AppSettings settings;
        settings.setSaveFolder(m_saveFolder);
        settings.setSaveFormat(format);
        settings.setPngScale(pngScale);
        return;
    }
    auto* box = new QMessageBox(
        QMessageBox::Warning, tr("Save chart as"),
        tr("The chart could not be saved as \u201C%1\u201D.").arg(QDir::toNativeSeparators(path)), QMessageBox::Ok,
        m_window);
    box->setObjectName(QStringLiteral("msgSaveFailed"));
    box->setInformativeText(error);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void ReadingActions::ActSetLevelExecute()
{
    if (!m_setLevel) {
        m_setLevel = new SetLevelDialog(m_window);
        addQuitKey(*m_setLevel, *m_window);
        connect(this, &ReadingActions::readingChanged, m_setLevel, &SetLevelDialog::setReading);
        connect(m_setLevel, &QDialog::accepted, this, [this] { emit faderTargetChosen(m_setLevel->target()); });
    }
    m_setLevel->setReading(m_reading);
    m_setLevel->openActive();
}

void ReadingActions::ActShowAllLevelsExecute()
{
    showLevels();
    m_levels->raise();
    m_levels->activateWindow();
}

// Each tool window opens where it covers least of the main window and the
// other open tool windows the first time, and where it was left after that,
// also after a restart.
void ReadingActions::showLevels()
{
    if (!m_levels) {
        m_levels = new LevelsWindow(m_window);
        connect(this, &ReadingActions::readingChanged, m_levels, &LevelsWindow::setReading);
    }
    m_levels->setReading(m_reading);
    m_levels->showPlaced();
}

// Opens the chain window, or raises the open one where it stands.
void ReadingActions::ActShowLevelChainExecute()
{
    showChain();
    m_chain->raise();
    m_chain->activateWindow();
}

void ReadingActions::showChain()
{
    if (!m_chain) {
        m_chain = new LevelChainWindow(m_window);
        connect(this, &ReadingActions::readingChanged, m_chain, &LevelChainWindow::setReading);
    }
    m_chain->setReading(m_reading);
    m_chain->showPlaced();
}

// The chain window, open or opened, starts from the measured recording.
void ReadingActions::followRecording(const RecordingStart& start)
{
    showChain();
    m_chain->setRecordingStart(start);
    m_chain->raise();
    m_chain->activateWindow();
}

// Opens the measure window, or raises the open one where it stands.
void ReadingActions::ActMeasureRecordingExecute()
{
    if (!m_measure) {
        m_measure = new MeasureWindow(m_window);
        connect(this, &ReadingActions::readingChanged, m_measure, &MeasureWindow::setReading);
        connect(m_measure, &MeasureWindow::faderTargetChosen, this, &ReadingActions::faderTargetChosen);
        connect(m_measure, &MeasureWindow::followThroughChain, this, &ReadingActions::followRecording);
    }
    m_measure->setReading(m_reading);
    m_measure->showPlaced();
    m_measure->raise();
    m_measure->activateWindow();
}

// Opens the signal window, or raises the open one where it stands.
void ReadingActions::ActShowSignalExecute()
{
    if (!m_signal) {
        m_signal = new SignalWindow(m_window);
        connect(this, &ReadingActions::readingChanged, m_signal, &SignalWindow::setReading);
        connect(m_signal, &SignalWindow::faderTargetChosen, this, &ReadingActions::faderTargetChosen);
    }
    m_signal->setReading(m_reading);
    m_signal->showPlaced();
    m_signal->raise();
    m_signal->activateWindow();
}

// The files dropped on the main window are measured, one after the other.
void ReadingActions::measureDropped(const QStringList& paths)
{
    ActMeasureRecordingExecute();
    m_measure->measureFiles(paths);
}

bool ReadingActions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show) {
        m_window->removeEventFilter(this);
        if (AppSettings().toolWindowOpen(ToolWindowKey::Levels)) {
            // After the main window has come up, without taking its focus.
            QTimer::singleShot(0, this, [this] {
                if (!m_window->isVisible())
                    return;
                showLevels();
                m_window->activateWindow();
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
