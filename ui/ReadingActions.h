#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;

namespace ui {

class TForm1;
class SetLevelDialog;
class LevelsWindow;

// The commands beside the window's own: copy the reading as text, save the
// chart as a file, set a typed voltage or level, show every level at once.
// Each is an action of the window with its shortcut, and an entry of the
// chart's menu after its own.
class ReadingActions : public QObject {
    Q_OBJECT

public:
    ReadingActions(TForm1* window, QMenu* chartMenu);

    void ActCopyReadingAsTextExecute();
    void ActSaveChartAsExecute();
    void ActSetLevelExecute();
    void ActShowAllLevelsExecute();

private:
    QAction* addAction(const char* name, const QString& text, const QKeySequence& shortcut,
                       void (ReadingActions::*handler)());
    void saveChart(const QString& chosen, const QString& selectedFilter);
    void updateLevels();

    TForm1* m_window;
    QMenu* m_chartMenu;
    QPointer<SetLevelDialog> m_setLevel;
    QPointer<LevelsWindow> m_levels;
    QString m_saveFolder;
};

} // namespace ui
