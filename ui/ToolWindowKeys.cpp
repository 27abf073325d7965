#include "ui/ToolWindowKeys.h"

#include <QAction>
#include <QWidget>

namespace ui {

void addCloseKeys(QWidget& window)
{
    auto* closeAction = new QAction(QWidget::tr("Close"), &window);
    closeAction->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(QWidget::tr("Ctrl+W"))});
    closeAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(closeAction, &QAction::triggered, &window, &QWidget::close);
    window.addAction(closeAction);
}

void addQuitKey(QWidget& window, QWidget& mainWindow)
{
    auto* quitAction = new QAction(QWidget::tr("Quit"), &window);
    quitAction->setObjectName(QStringLiteral("ActQuit"));
    quitAction->setShortcut(QKeySequence(QWidget::tr("Ctrl+Q")));
    quitAction->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(quitAction, &QAction::triggered, &mainWindow, [&window, &mainWindow] {
        if (&window != &mainWindow)
            window.close();
        mainWindow.close();
    });
    window.addAction(quitAction);
}

} // namespace ui
