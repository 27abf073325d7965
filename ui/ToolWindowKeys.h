#pragma once

class QWidget;

namespace ui {

// Escape and Ctrl+W close the tool window wherever its focus is.
void addCloseKeys(QWidget& window);

} // namespace ui
