#pragma once

#include <QColor>

// The trimmings shared by the fader and the spin edits: grey borders, white
// faces that turn light blue under the mouse and blue while pressed, and
// near-black glyphs.
namespace ui::controls::controlcolors {

inline constexpr QRgb kBorder = qRgb(171, 171, 171);
inline constexpr QRgb kFace = qRgb(255, 255, 255);
inline constexpr QRgb kHover = qRgb(213, 225, 242);
inline constexpr QRgb kPressed = qRgb(163, 189, 227);
inline constexpr QRgb kGlyph = qRgb(37, 36, 35);

} // namespace ui::controls::controlcolors
