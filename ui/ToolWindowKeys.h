#pragma once

class QWidget;

namespace ui {

// Escape and Ctrl+W close the tool window wherever its focus is.
void addCloseKeys(QWidget& window);

// Ctrl+Q in `window` ends the program as closing the main window does, so
// that the program keeps what it keeps then: a dialog is cancelled first,
// then the main window is closed. Given to the main window, the key works in
// the tool windows beside it too, as all its window's keys do.
void addQuitKey(QWidget& window, QWidget& mainWindow);

} // namespace ui
