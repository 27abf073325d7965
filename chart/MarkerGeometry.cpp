/*
 * Decides for each axis whether its value gets a marker line with a label or an arrow at the
 * plot's edge, and where. Rows come from CalcYPosValue, as the axis ticks' do, so a marker lines
 * up with the tick of the same value. The result is plain data, and nothing is drawn here.
 */
#include "chart/MarkerGeometry.h"

#include "chart/ChartGeometry.h"

namespace chart::markergeometry {
namespace {

// Both ends included; a comparison with not-a-number fails.
bool within(double value, double minimum, double maximum)
{
    return minimum <= value && value <= maximum;
}

// An arrow whose tip points to `edge`; direction -1 points up, +1 down.
Triangle arrow(int centerX, int edge, int direction)
{
    // For edge 100, direction -1 puts the base on row 110 and the tip on 101; +1 gives 90 and 99.
    // Both arrows thus lie inside the plot.
    const int base = edge - direction * kArrowBaseInset;
    return {QPoint(centerX - kArrowHalfWidth, base), QPoint(centerX + kArrowHalfWidth, base),
            QPoint(centerX, edge - direction * kArrowTipInset)};
}

} // namespace

Overlay overlayGeometry(const OverlayInput& in)
{
    Overlay out;
    const int left = in.plot.left();
    const int right = in.plot.right();
    const int top = in.plot.top();
    const int bottom = in.plot.bottom();
    // Both marker lines meet here; an odd width rounds down, so 50 to 451 gives 250.
    out.middle = left + (right - left) / 2;

    if (within(in.valueLinAxis, in.leftMinimum, in.leftMaximum)) {
        const int y = chartgeometry::CalcYPosValue(in.valueLinAxis, in.leftMinimum, in.leftMaximum, in.plot);
        out.voltage = {true, QPoint(left, y), QPoint(out.middle, y),
                       QPoint(out.middle - in.textLinWidth, y - kLabelRise)};
    }
    // valueLog decides, valueLogAxis places. CalcYPosValue does not clamp, so the line stays in
    // the plot only while valueLogAxis is within the bounds too.
    if (within(in.valueLog, in.rightMinimum, in.rightMaximum)) {
        const int y = chartgeometry::CalcYPosValue(in.valueLogAxis, in.rightMinimum, in.rightMaximum, in.plot);
        out.level = {true, QPoint(out.middle, y), QPoint(right, y),
                     QPoint(out.middle + kLevelLabelGap, y - kLabelRise)};
    }
    out.arrowPenWidth = out.voltage.visible || out.level.visible ? kMarkerPenWidth : 1;

    // Strict comparisons complement within(): at a maximum of 10, a value of 10 gets a marker on
    // the top row and 10.1 an arrow. Not-a-number gets neither.
    if (in.valueLinAxis > in.leftMaximum)
        out.arrows.push_back(arrow(left + kArrowInset, top, -1));
    if (in.valueLinAxis < in.leftMinimum)
        out.arrows.push_back(arrow(left + kArrowInset, bottom, +1));
    if (in.valueLog > in.rightMaximum)
        out.arrows.push_back(arrow(right - kArrowInset, top, -1));
    if (in.valueLog < in.rightMinimum)
        out.arrows.push_back(arrow(right - kArrowInset, bottom, +1));
    return out;
}

} // namespace chart::markergeometry
