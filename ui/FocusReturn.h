#pragma once

class QWidget;

namespace ui {

// Makes `window` active again as a dialog of its own closes, with the focus
// back in `focus` where that is still a visible control of it. Without this
// the window manager hands the focus to the main window the dialog's window
// stands beside, or the dialog is modal to. Nothing for a window since hidden.
void giveFocusBack(QWidget* window, QWidget* focus);

} // namespace ui
