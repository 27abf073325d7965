#pragma once

#include <QColor>

namespace ui {

// The level chain window's red: of the points that clip, of the stage that
// cannot be read or followed and of the message that says why.
inline QColor chainRed()
{
    return QColor(200, 0, 0);
}

} // namespace ui
