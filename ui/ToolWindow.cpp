#include "ui/ToolWindow.h"

#include "ui/CellDelegate.h"
#include "ui/CopiedText.h"
#include "ui/ToolWindowKeys.h"
#include "ui/WindowPlacement.h"

#include <QHeaderView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <QTimer>

namespace ui {
namespace {
// Time for the window manager to frame a window that has grown.
constexpr int kFramedMilliseconds = 200;
} // namespace

ToolWindow::ToolWindow(QWidget* mainWindow, ToolWindowKey key, const QString& objectName, const QString& title)
    // A window, not a tool window of the main one, so that the window
    // manager never keeps it above the main window.
    : QWidget(mainWindow, Qt::Window), m_key(key)
{
    // The program ends as the main window closes, with this one open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(objectName);
    setWindowTitle(title);
    setAccessibleName(title);
    addCloseKeys(*this, [this] { escapePressed(); });

    // A child of the window, so that it works wherever the focus is in it.
    auto* copyAction = new QAction(tr("Copy rows"), this);
    copyAction->setObjectName(QStringLiteral("ActCopyRows"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WindowShortcut);
    connect(copyAction, &QAction::triggered, this, &ToolWindow::copySelectedRows);
    addAction(copyAction);
    // The main window's commands (Ctrl+L, Ctrl+T, Ctrl+Q, …) work here as there.
    if (mainWindow)
        addActions(mainWindow->actions());
}

ToolWindow::~ToolWindow()
{
    AppSettings().setToolWindowGeometry(m_key, saveGeometry());
}

QTableView* ToolWindow::makeTable(QAbstractItemModel* model, const QString& objectName, const QString& accessibleName,
                                  QAbstractItemView::SelectionMode selection)
{
    auto* table = new QTableView(this);
    table->setObjectName(objectName);
    table->setAccessibleName(accessibleName);
    table->setModel(model);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(selection);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->setTabKeyNavigation(false);
    table->setItemDelegate(new CellDelegate(table));
    return table;
}

void ToolWindow::restoreKeptGeometry()
{
    const QByteArray geometry = AppSettings().toolWindowGeometry(m_key);
    if (!geometry.isEmpty())
        m_hasPlace = restoreGeometry(geometry);
}

QPushButton* ToolWindow::makeButton(const QString& text, const char* objectName, const QString& accessibleName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAccessibleName(accessibleName);
    return button;
}

void ToolWindow::showPlaced()
{
    if (isVisible())
        return;
    if (m_hasPlace) {
        keepOnScreen(*this);
    } else {
        QList<QRect> openTools;
        for (const ToolWindow* other : parentWidget()->findChildren<ToolWindow*>(Qt::FindDirectChildrenOnly))
            if (other != this && other->isVisible())
                openTools << other->frameGeometry();
        placeToolWindow(*this, *parentWidget(), openTools);
    }
    show();
}

void ToolWindow::escapePressed()
{
    close();
}

void ToolWindow::setCopiedView(QAbstractItemView* view)
{
    m_copiedView = view;
}

QList<int> ToolWindow::selectedRows() const
{
    QList<int> rows;
    if (!m_copiedView || !m_copiedView->model())
        return rows;
    const QItemSelectionModel* selection = m_copiedView->selectionModel();
    for (int row = 0; row < m_copiedView->model()->rowCount(); ++row)
        if (selection && selection->isRowSelected(row, QModelIndex()))
            rows.push_back(row);
    return rows;
}

QString ToolWindow::allRowsText() const
{
    if (!m_copiedView || !m_copiedView->model())
        return {};
    QList<int> rows(m_copiedView->model()->rowCount());
    for (int row = 0; row < rows.size(); ++row)
        rows[row] = row;
    return copiedText(*m_copiedView->model(), rows);
}

QString ToolWindow::selectedRowsText() const
{
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? allRowsText() : copiedText(*m_copiedView->model(), rows);
}

// With nothing to copy, the clipboard keeps what it holds.
void ToolWindow::copySelectedRows() const
{
    const QString text = textToCopy();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

QString ToolWindow::textToCopy() const
{
    return selectedRowsText();
}

void ToolWindow::copyAllRows() const
{
    QApplication::clipboard()->setText(allRowsText());
}

void ToolWindow::copyWhenNothingSelected(QLineEdit* field)
{
    field->installEventFilter(this);
}

// A text field takes Ctrl+C before the window's action does; with nothing
// selected in it, the window copies its rows as everywhere else in it.
bool ToolWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
        !field->hasSelectedText()) {
        copySelectedRows();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ToolWindow::showEvent(QShowEvent* event)
{
    m_hasPlace = true;
    AppSettings().setToolWindowOpen(m_key, true);
    QWidget::showEvent(event);
}

void ToolWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (isVisible())
        keepTitleBarOnScreen(*this);
}

// A window that grows as it fills in (its lists arrive after it is shown)
// can have its title bar put above the screen as it does.
void ToolWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window manager frames the grown window after this: checked again then.
    if (isVisible())
        QTimer::singleShot(kFramedMilliseconds, this, [this] { keepTitleBarOnScreen(*this); });
}

// Closed by the user, the window stays closed at the next start; the program
// ending with it open leaves it open.
void ToolWindow::closeEvent(QCloseEvent* event)
{
    AppSettings settings;
    // The main window closing takes this one with it; that is no close by the user.
    const bool mainWindowStays = parentWidget() && parentWidget()->isVisible();
    if (mainWindowStays)
        settings.setToolWindowOpen(m_key, false);
    settings.setToolWindowGeometry(m_key, saveGeometry());
    QWidget::closeEvent(event);
}

} // namespace ui
