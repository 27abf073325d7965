#pragma once

#include <QColor>

// Every colour the level chart draws with, in one place: a black plot, a
// yellow title, lime for the voltage side, orange for the level side.
namespace chart::chartpalette {

inline constexpr QRgb kBackground = qRgb(0, 0, 0);
inline constexpr QRgb kTitle = qRgb(255, 255, 0);
inline constexpr QRgb kLin = qRgb(0, 255, 0);            // the voltage series, its axis and marker
inline constexpr QRgb kLog = qRgb(243, 156, 53);         // the level series, its axis and marker
inline constexpr QRgb kGrid = qRgb(27, 27, 27);          // near-black dotted grid
inline constexpr QRgb kAxisText = qRgb(192, 192, 192);   // an axis's labels and title before the window colours them
inline constexpr QRgb kEdgeLight = qRgb(255, 255, 255);  // the raised edge, top and left
inline constexpr QRgb kEdgeShadow = qRgb(160, 160, 160); // the raised edge, bottom and right
inline constexpr QRgb kPlotBottom = qRgb(96, 96, 96);
inline constexpr int kAxisLineDarker = 250; // an axis line: its labels' colour, this much darker
inline constexpr QRgb kFocusFrame = qRgb(128, 128, 128);
inline constexpr QRgb kArrow = qRgb(255, 0, 0); // out-of-range arrows

} // namespace chart::chartpalette
