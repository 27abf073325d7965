#pragma once

#include "level/FaderTarget.h"
#include "ui/RecordingStart.h"
#include "ui/WindowReading.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

namespace chart {
class LevelChart;
} // namespace chart

namespace ui {

class SetLevelDialog;
class LevelsWindow;
class LevelChainWindow;
class MeasureWindow;
class SignalWindow;

// The commands beside the window's own: copy the reading as text, save the
// chart as a file, set a typed voltage or level, show every level at once,
// follow the level through a chain of stages, measure a recording (also one
// dropped on the window), play the reading as a tone and meter an input.
// Each is an action of the window with its shortcut, and an entry of the
// chart's menu after its own. They follow the reading the window publishes,
// and hand a typed target back through faderTargetChosen().
class ReadingActions : public QObject {
    Q_OBJECT

public:
    ReadingActions(QWidget* window, chart::LevelChart* chart, QMenu* chartMenu);

    // The window's reading, after every change.
    void setReading(const ui::WindowReading& reading);

    void ActCopyReadingAsTextExecute();
    void ActSaveChartAsExecute();
    void ActSetLevelExecute();
    void ActShowAllLevelsExecute();
    void ActShowLevelChainExecute();
    void ActMeasureRecordingExecute();
    void ActShowSignalExecute();

signals:
    // A typed voltage or level the user accepted, for the window to set.
    void faderTargetChosen(const level::FaderTarget& target);
    // The reading, passed on to the windows and dialogs made here.
    void readingChanged(const ui::WindowReading& reading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLevels();
    QAction* addAction(const char* name, const QString& text, const QKeySequence& shortcut,
                       void (ReadingActions::*handler)());
    void saveChart(const QString& chosen, const QString& selectedFilter, int pngScale);
    void showChain();
    void followRecording(const ui::RecordingStart& start);
    void measureDropped(const QStringList& paths);
    QWidget* m_window;
    chart::LevelChart* m_chart;
    QMenu* m_chartMenu;
    QPointer<SetLevelDialog> m_setLevel;
    QPointer<LevelsWindow> m_levels;
    QPointer<LevelChainWindow> m_chain;
    QPointer<MeasureWindow> m_measure;
    QPointer<SignalWindow> m_signal;
    QString m_saveFolder; // of the last save in this run
    WindowReading m_reading;
};

} // namespace ui
