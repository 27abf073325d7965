#pragma once

#include <QPoint>
#include <QRect>

#include <array>
#include <vector>

// Where the level markers and the out-of-range arrows go. Every point is in
// the chart's pixels; the painter only draws what this returns.
namespace chart::markergeometry {

// Offsets in pixels: the label stands 22 above its line and, on the right,
// 8 right of the middle; an arrow is 12 wide (18..30 in from the edge),
// 9 high, with its tip 1 inside the edge.
inline constexpr int kLabelRise = 22;
inline constexpr int kLevelLabelGap = 8;
inline constexpr int kMarkerPenWidth = 3;
inline constexpr int kArrowInset = 24; // from the plot's side to the arrow's middle
inline constexpr int kArrowHalfWidth = 6;
inline constexpr int kArrowBaseInset = 10; // from the plot's top or bottom to the arrow's base
inline constexpr int kArrowTipInset = 1;

struct OverlayInput {
    double valueLinAxis = 0.0; // the voltage in the left axis's unit
    double valueLog = 0.0;     // the level; decides marker or arrow
    double valueLogAxis = 0.0; // the level; places the marker
    double leftMinimum = 0.0, leftMaximum = 1.0;
    double rightMinimum = 0.0, rightMaximum = 1.0;
    QRect plot;           // left() = L, top() = T, right() = R, bottom() = B
    int textLinWidth = 0; // the voltage label ends at the middle
};

struct Marker {
    bool visible = false;
    QPoint from;
    QPoint to;
    QPoint textTopLeft;
};

using Triangle = std::array<QPoint, 3>;

struct Overlay {
    int middle = 0;
    Marker voltage; // left axis, from L to the middle
    Marker level;   // right axis, from the middle to R
    // Up to one arrow per axis, in the order: voltage above, voltage below,
    // level above, level below.
    std::vector<Triangle> arrows;
    // The arrows are outlined with the pen the markers left: 3 pixels when a
    // marker was drawn, else 1.
    int arrowPenWidth = 1;
};

Overlay overlayGeometry(const OverlayInput& input);

} // namespace chart::markergeometry
