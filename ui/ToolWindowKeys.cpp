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

} // namespace ui
