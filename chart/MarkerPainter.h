#pragma once

#include "chart/MarkerGeometry.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

namespace chart {

struct MarkerStyle {
    QString fontFamily; // the axis labels' typeface
    QColor color;       // the axis labels' colour
};

// A marker: a 3-pixel line and its label in bold 10-point type.
void paintMarker(QPainter& painter, const markergeometry::Marker& marker, const QString& text,
                 const MarkerStyle& style);

// The out-of-range arrows: red triangles outlined with the given pen width.
void paintArrows(QPainter& painter, const markergeometry::Overlay& overlay);

// The font of a marker's label: bold, 10 points, in the given typeface.
QFont markerFont(const QString& family);

} // namespace chart
