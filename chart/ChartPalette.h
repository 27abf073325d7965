#pragma once

#include <QColor>

// Every colour the charts draw with, in one place: a black plot, a yellow
// title, lime for the voltage side, orange for the level side; and the
// recording plot's series, lines and clips on the same black.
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

// The recording plot: loudness in the level side's orange, true peak in sky
// blue; each reference line a dimmer shade of its series (0 dBFS in grey),
// so that a line reads as belonging to its series but never as data.
inline constexpr QRgb kLoudness = kLog;
inline constexpr QRgb kTruePeak = qRgb(80, 170, 255);
inline constexpr QRgb kFullScaleLine = qRgb(200, 200, 200);
inline constexpr QRgb kTruePeakLine = qRgb(60, 130, 210);
inline constexpr QRgb kLoudnessLine = qRgb(200, 120, 40);
inline constexpr QRgb kClip = qRgb(255, 0, 0);     // the marks along the top
inline constexpr QRgb kClipBand = qRgb(80, 0, 0);  // the band down the plot behind the series
inline constexpr QRgb kNote = qRgb(160, 160, 160); // "No recording measured"

} // namespace chart::chartpalette
