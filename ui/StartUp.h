#pragma once

class QString;
class QWidget;

namespace ui {

// Shows the main window centred on the primary screen and gives the
// application its icon once the window's first frame has been drawn: loading
// the icon (its engine and image plugins) is not needed for that frame.
void showMainWindow(QWidget& window, const QString& iconPath);

} // namespace ui
