/*
 * Gives a window its closing and quitting keys as actions it owns, which work wherever the focus
 * is in that window and go when it is destroyed.
 */
#include "ui/ToolWindowKeys.h"

#include <QAction>
#include <QWidget>

#include <utility>

namespace ui {

void addCloseKeys(QWidget& window, std::function<void()> escape)
{
    auto* closeAction = new QAction(QWidget::tr("Close"), &window);
    closeAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(closeAction, &QAction::triggered, &window, &QWidget::close);
    window.addAction(closeAction);
    if (!escape) {
        closeAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(QWidget::tr("Ctrl+W"))});
        return;
    }
    // Escape stays off this action: Qt calls a key shared by two enabled actions in one window
    // ambiguous and triggers neither.
    closeAction->setShortcut(QKeySequence(QWidget::tr("Ctrl+W")));
    auto* escapeAction = new QAction(QWidget::tr("Close"), &window);
    escapeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    escapeAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(escapeAction, &QAction::triggered, &window, std::move(escape));
    window.addAction(escapeAction);
}

void addQuitKey(QWidget& window, QWidget& mainWindow)
{
    auto* quitAction = new QAction(QWidget::tr("Quit"), &window);
    quitAction->setObjectName(QStringLiteral("ActQuit"));
    quitAction->setShortcut(QKeySequence(QWidget::tr("Ctrl+Q")));
    quitAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(quitAction, &QAction::triggered, &mainWindow, [&window, &mainWindow] {
        // When both are the same window it is closed once; otherwise `window` goes first, so a
        // modal dialog has ended before the main window closes.
        if (&window != &mainWindow)
            window.close();
        mainWindow.close();
    });
    window.addAction(quitAction);
}

} // namespace ui
