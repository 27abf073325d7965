#pragma once

#include "chart/ChartGeometry.h"

#include <QColor>

class QPainter;

namespace chart {

// What the chart looks like beyond its geometry.
struct AxisColors {
    QColor labels;
    QColor title;
    QColor grid;
};

struct ChartColors {
    QColor background;
    QColor title;
    AxisColors left;
    AxisColors right;
};

// Draws background, edge, grid, axes, labels, titles and the chart title.
void paintChart(QPainter& painter, const chartgeometry::ChartInput& input, const chartgeometry::ChartLayout& layout,
                const chartgeometry::ChartFonts& fonts, const ChartColors& colors);

} // namespace chart
