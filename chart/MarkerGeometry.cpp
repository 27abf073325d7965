#include "MarkerGeometry.h"

#include "ChartGeometry.h"

namespace markergeometry {
namespace {

// Both ends included; a comparison with not-a-number fails.
bool within(double value, double minimum, double maximum)
{
    return minimum <= value && value <= maximum;
}

Triangle upArrow(int centerX, int top)
{
    return {QPoint(centerX - 6, top + 10), QPoint(centerX + 6, top + 10), QPoint(centerX, top + 1)};
}

Triangle downArrow(int centerX, int bottom)
{
    return {QPoint(centerX - 6, bottom - 10), QPoint(centerX + 6, bottom - 10), QPoint(centerX, bottom - 1)};
}

} // namespace

Overlay overlayGeometry(const OverlayInput& in)
{
    Overlay out;
    const int left = in.plot.left();
    const int right = in.plot.right();
    const int top = in.plot.top();
    const int bottom = in.plot.bottom();
    out.middle = left + (right - left) / 2;

    if (within(in.valueLinAxis, in.leftMinimum, in.leftMaximum)) {
        const int y = chartgeometry::CalcYPosValue(in.valueLinAxis, in.leftMinimum, in.leftMaximum, in.plot);
        out.voltage = {true, QPoint(left, y), QPoint(out.middle, y), QPoint(out.middle - in.textLinWidth, y - kLabelRise)};
    }
    if (within(in.valueLog, in.rightMinimum, in.rightMaximum)) {
        const int y = chartgeometry::CalcYPosValue(in.valueLogAxis, in.rightMinimum, in.rightMaximum, in.plot);
        out.level = {true, QPoint(out.middle, y), QPoint(right, y), QPoint(out.middle + kLevelLabelGap, y - kLabelRise)};
    }
    out.arrowPenWidth = out.voltage.visible || out.level.visible ? kMarkerPenWidth : 1;

    if (in.valueLinAxis > in.leftMaximum)
        out.arrows.push_back(upArrow(left + 24, top));
    if (in.valueLinAxis < in.leftMinimum)
        out.arrows.push_back(downArrow(left + 24, bottom));
    if (in.valueLog > in.rightMaximum)
        out.arrows.push_back(upArrow(right - 24, top));
    if (in.valueLog < in.rightMinimum)
        out.arrows.push_back(downArrow(right - 24, bottom));
    return out;
}

} // namespace markergeometry
