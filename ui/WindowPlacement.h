#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// The top-left corner that centres a window of `frameSize` (its frame
// included) on `screen`, kept no further up or left than the screen's corner.
QPoint centredFramePosition(const QRect& screen, const QSize& frameSize);

// The top-left corner of a new tool window's frame of `toolFrame` on `screen`
// (its available geometry): where it covers the least of the frames already
// there, the main window's `mainFrame` and the open tool windows'
// `openTools`, counted together (a part under two of them counts once). Of
// places that cover as little, the one that covers least of the main window;
// of those, first beside the main window level with its top, right before
// left, then beside the tool windows, then at the screen's edges. The frame
// stands wholly on the screen, or at its top or left edge where it is larger.
QPoint toolWindowPosition(const QRect& screen, const QRect& mainFrame, const QList<QRect>& openTools,
                          const QSize& toolFrame);

// The top-left corner that keeps `frame` wholly on `screen`, moved as little
// as it takes; its top or left edge where it is larger than the screen.
QPoint onScreenPosition(const QRect& screen, const QRect& frame);

// Places a tool window that has no place yet on the main window's screen,
// no larger than that screen, where toolWindowPosition() puts it among the
// open tool windows' frames. A tool window not yet framed by the window
// manager counts with the main window's decorations.
void placeToolWindow(QWidget& tool, const QWidget& mainWindow, const QList<QRect>& openTools);

// Moves a window that is shown again back on its screen where it would stand partly off it.
void keepOnScreen(QWidget& window);

// Moves a window whose title bar stands above its screen's top down to it.
// A window that grows as it fills in, before the window manager has told
// its frame, can be put there by its own position without the frame.
void keepTitleBarOnScreen(QWidget& window);

// Shows the window centred on the primary screen, frame included. The frame's
// size is known only once the window manager has framed the window: until then
// the window stands centred as if it had none, and it moves once when its
// frame appears.
void showCentred(QWidget& window);

} // namespace ui
