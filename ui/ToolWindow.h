#pragma once

#include "ui/AppSettings.h"

#include <QAbstractItemView>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractItemModel;
class QTableView;
class QLineEdit;
class QPushButton;

namespace ui {

// A window beside the main window ("All levels", "Level chain"). It is a
// window of its own, which the main window comes in front of when it is
// activated, and it closes with the main window. It keeps its size, place
// and open state in the settings under its key; it opens the first time
// where it covers least of the main window and the other open tool windows,
// and after that where it was left. It closes with Escape and Ctrl+W, takes
// the main window's commands (Ctrl+Q ends the program from here too), and
// copies its copied view's selected rows, or all of them when none is
// selected, with Ctrl+C wherever the focus is in it, as copiedText() gives
// them.
//
// A derived window builds its controls, sizes itself, then calls
// restoreKeptGeometry() last in its constructor, and names its table with
// setCopiedView(). A text field that keeps Ctrl+C for its own selection can
// give it to the window while nothing is selected: copyWhenNothingSelected().
class ToolWindow : public QWidget {
    Q_OBJECT

public:
    ~ToolWindow() override;

    // Opens the window: where it was left, in this run or an earlier one,
    // kept on its screen; the first time where it covers least of the main
    // window and the other open tool windows. An open one stays where it stands.
    void showPlaced();

    // The copied view's selected rows, else all, as tab-separated lines after its header.
    QString selectedRowsText() const;
    QString allRowsText() const;

protected:
    ToolWindow(QWidget* mainWindow, ToolWindowKey key, const QString& objectName, const QString& title);

    // A table of `model`'s rows as the tool windows show them: whole rows
    // selected, one-line cells drawn by the cell delegate on alternating row
    // colours, no row numbers, not edited; Tab leaves it for the other
    // controls while the arrow keys move in it.
    QTableView* makeTable(QAbstractItemModel* model, const QString& objectName, const QString& accessibleName,
                          QAbstractItemView::SelectionMode selection);
    // A push button of this window with its objectName and accessible name.
    QPushButton* makeButton(const QString& text, const char* objectName, const QString& accessibleName);
    void restoreKeptGeometry();
    void setCopiedView(QAbstractItemView* view);
    void copyWhenNothingSelected(QLineEdit* field);
    void copyAllRows() const;

    // Escape: closes the window; a derived window may stop its work first instead.
    virtual void escapePressed();
    // What Ctrl+C copies: the copied view's selected rows, else all of them;
    // a window without a table gives what it shows.
    virtual QString textToCopy() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void copySelectedRows() const;
    QList<int> selectedRows() const;

    ToolWindowKey m_key;
    bool m_hasPlace = false; // shown before, or given a kept place
    QPointer<QAbstractItemView> m_copiedView;
};

} // namespace ui
