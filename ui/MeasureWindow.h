#pragma once

#include "level/FaderTarget.h"
#include "ui/RecordingStart.h"
#include "ui/ToolWindow.h"
#include "ui/WindowReading.h"

#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace chart {
class RecordingPlot;
} // namespace chart

namespace measure {
struct MeasureResult;
} // namespace measure

namespace ui {

class MeasureModel;
class MeasureRun;

// "Measure": a tool window beside the main window that reads a recording
// (opened, or dropped on it or on the main window: each file dropped in
// turn, the folders among them named and skipped) on a thread of its own
// and shows its peaks, r.m.s., crest factor, DC, clips and loudness, the
// levels again in dBu and volts at the main window's alignment, and its
// loudness and true peak over time. The recording's r.m.s. level goes on
// the fader or starts the level chain; a recording of a tone of a known
// level gives the converter's alignment; and the main window's reading is
// written as a tone file. Escape cancels a measurement in progress, else
// closes the window; closing it cancels the measurement. The figures shown
// stay until a measurement finishes with new ones: a cancelled measurement
// or a file that cannot be measured leaves them, and the status says so.
class MeasureWindow : public ToolWindow {
    Q_OBJECT

public:
    explicit MeasureWindow(QWidget* mainWindow);
    ~MeasureWindow() override;

    // The main window's reading: its alignment counts the dBu and volts, and
    // its level is the tone written.
    void setReading(const ui::WindowReading& reading);

    // Measures the file, cancelling a measurement in progress.
    void measureFile(const QString& path);
    // Measures the files one after the other, cancelling a measurement in
    // progress; folders are named and skipped.
    void measureFiles(const QStringList& paths);
    void cancelMeasuring();
    bool isMeasuring() const;

signals:
    // The recording's r.m.s. level as a fader target, for the main window to set.
    void faderTargetChosen(const level::FaderTarget& target);
    // The recording as the level chain's start.
    void followThroughChain(const ui::RecordingStart& start);
    // A measurement ended (the last of the files given): with its figures,
    // its reason or cancelled.
    void measuringEnded();

protected:
    void escapePressed() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createLayout();
    int columnWidth(int column) const;
    void measureNext();
    void showMeasuring(bool measuring);
    void measured(const measure::MeasureResult& result);
    void showFileLine();
    void chooseRecording();
    void putOnFader();
    void followChain();
    void calibrate();
    void chooseToneFile();
    void writeTone(const QString& path);
    QString folder() const;
    void keepFolder(const QString& path);
    void tellFailed(const QString& title, const QString& text, const QString& reason);

    QPushButton* btnOpenRecording = nullptr;
    QProgressBar* m_progress = nullptr; // pbMeasure
    QPushButton* btnCancelMeasure = nullptr;
    QLabel* lblMeasureFile = nullptr;
    QTableView* tblMeasure = nullptr;
    chart::RecordingPlot* m_plot = nullptr; // chartMeasure
    QPushButton* btnMeasureToReading = nullptr;
    QPushButton* btnMeasureToChain = nullptr;
    QLineEdit* edToneLevel = nullptr;
    QPushButton* btnCalibrate = nullptr;
    QLabel* lblCalibration = nullptr;
    QPushButton* btnWriteTone = nullptr;

    MeasureModel* m_model = nullptr;
    MeasureRun* m_run = nullptr;
    QString m_path;              // the file whose figures are shown
    QString m_measuringPath;     // the file being measured
    QStringList m_queue;         // the files still to measure
    QString m_shownWarning;      // of the figures shown: a file cut short
    QStringList m_notes;         // the files of the last request that gave no figures, and why
    bool m_shownEarlier = false; // the figures shown are from before the last request
    WindowReading m_reading;
};

} // namespace ui
