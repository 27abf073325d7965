#pragma once

#include <functional>

class QWidget;

namespace ui {

// Escape and Ctrl+W close the tool window wherever its focus is. Given
// `escape`, Escape calls it instead, for a window that may have something
// to stop before it closes.
void addCloseKeys(QWidget& window, std::function<void()> escape = {});

// Ctrl+Q in `window` ends the program as closing the main window does, so
// that the program keeps what it keeps then: a dialog is cancelled first,
// then the main window is closed. Given to the main window, the key works in
// the tool windows beside it too, as all its window's keys do.
void addQuitKey(QWidget& window, QWidget& mainWindow);

} // namespace ui
