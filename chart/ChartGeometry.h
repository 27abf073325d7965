#pragma once

#include "chart/DesignPixels.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

// Pure geometry of the level chart. A plot rectangle holds its edges as rows
// and columns: left() = L, top() = T, right() = R, bottom() = B, all drawn on.
namespace chart::chartgeometry {

// The pixel row of `value` on a vertical axis with the given bounds: B for the
// minimum, T for the maximum, rounded to the nearest row (halves to even).
// Bounds 1e-12 or less apart give the middle row (T + B) / 2.
int CalcYPosValue(double value, double minimum, double maximum, const QRect& plot);

// The values of an axis's labels: multiples of a step of 1, 2 or 5 × 10^n,
// no smaller than `minStep` and at least `minSpacing` pixels apart over
// `plotHeight` pixels, within the bounds. Empty for bounds that are not
// finite or not in order.
std::vector<double> tickValues(double minimum, double maximum, int plotHeight, int minSpacing, double minStep);

// The smallest step a picture can tell apart: 10^-decimals.
double pictureStep(const QString& picture);

struct AxisInput {
    double minimum = 0.0;
    double maximum = 1.0;
    QString title;
    QString picture;
};

struct ChartInput {
    QSize size;
    QString title;
    AxisInput left;
    AxisInput right;
    QString decimalSeparator;
};

struct ChartFonts {
    QFont title;
    QFont labels;
    QFont axisTitles;
};

struct AxisTick {
    int y = 0;
    QString text;
    QRect textRect;
};

struct AxisLayout {
    std::vector<AxisTick> ticks;
    int tickFrom = 0; // a tick runs from this column to tickTo, on each tick's row
    int tickTo = 0;
    QPoint titleCenter; // the rotated title is centred here
    QRect titleBox;     // the title's box before rotation, around titleCenter as (0, 0)
};

struct ChartLayout {
    QRect frame; // the whole chart; its raised edge runs along it
    QRect plot;
    QRect titleRect;
    QRect focusFrame; // the dotted frame of keyboard focus
    AxisLayout left;
    AxisLayout right;
};

// Everything the painter needs, in device-independent pixels.
ChartLayout layoutChart(const ChartInput& input, const ChartFonts& fonts);

} // namespace chart::chartgeometry
