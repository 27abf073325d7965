#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace ui {

// The top-left corner that centres a window of `frameSize` (its frame
// included) on `screen`, kept no further up or left than the screen's corner.
QPoint centredFramePosition(const QRect& screen, const QSize& frameSize);

// The top-left corner of a tool window's frame of `toolFrame` on `screen`
// (its available geometry), beside the main window's frame `mainFrame`: to
// its right where the screen has room, else to its left, level with its top.
// Where neither side has room, wherever on the screen it covers the least of
// the main window. It never covers `otherTool`, the frame of the other tool
// window while that is open, where the screen leaves any place that does not.
QPoint toolWindowPosition(const QRect& screen, const QRect& mainFrame, const std::optional<QRect>& otherTool,
                          const QSize& toolFrame);

// Moves the tool window beside the main window's frame, on the main window's
// screen, clear of `otherTool` where that is open. A tool window not yet
// framed by the window manager counts with the main window's decorations.
void placeBeside(QWidget& tool, const QWidget& mainWindow, const QWidget* otherTool);

// Shows the window centred on the primary screen, frame included. The frame's
// size is known only once the window manager has framed the window: until then
// the window stands centred as if it had none, and it moves once when its
// frame appears.
void showCentred(QWidget& window);

} // namespace ui
