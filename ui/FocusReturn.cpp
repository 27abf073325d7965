/*
 * Activates a visible window, then focuses the given control if it still belongs there and shows.
 */
#include "ui/FocusReturn.h"

#include <QWidget>

namespace ui {

void giveFocusBack(QWidget* window, QWidget* focus)
{
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    if (focus && focus->window() == window && focus->isVisible())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace ui
