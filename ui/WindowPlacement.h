#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// The top-left corner that centres a window of `frameSize` (its frame
// included) on `screen`, kept no further up or left than the screen's corner.
QPoint centredFramePosition(const QRect& screen, const QSize& frameSize);

// The top-left corner of a tool window of `toolSize` beside the frame `beside`:
// to its right where `screen` has room, else to its left, kept on the screen.
QPoint besideFramePosition(const QRect& screen, const QRect& beside, const QSize& toolSize);

// Moves the tool window beside the main window's frame, on the main window's screen.
void placeBeside(QWidget& tool, const QWidget& mainWindow);

// Shows the window centred on the primary screen, frame included. The frame's
// size is known only once the window manager has framed the window: until then
// the window stands centred as if it had none, and it moves once when its
// frame appears.
void showCentred(QWidget& window);

} // namespace ui
