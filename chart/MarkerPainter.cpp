/*
 * Draws the lines, labels and arrows that overlayGeometry placed. The voltage label's width is
 * measured beforehand with markerFont, so paintMarker has to use that same font for the label to
 * end where planned. Painter settings are left changed, except when there is nothing to draw.
 */
#include "chart/MarkerPainter.h"

#include "chart/ChartPalette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

namespace chart {

QFont markerFont(const QString& family)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

void paintMarker(QPainter& painter, const markergeometry::Marker& marker, const QString& text, const MarkerStyle& style)
{
    if (!marker.visible)
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A flat cap ends the line at its endpoints; a square one would run 1.5 pixels past each.
    painter.setPen(QPen(style.color, markergeometry::kMarkerPenWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(marker.from, marker.to);

    painter.setFont(markerFont(style.fontFamily));
    const QFontMetrics metrics(painter.font());
    // The text is anchored top left and unclipped, so the box's size does not move it.
    const QRect box(marker.textTopLeft, QSize(metrics.horizontalAdvance(text), metrics.height()));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void paintArrows(QPainter& painter, const markergeometry::Overlay& overlay)
{
    if (overlay.arrows.empty())
        return;
    const QColor red(chartpalette::kArrow);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(red);
    // Outline and fill share one red, so a wider pen simply makes the arrow larger.
    painter.setPen(QPen(red, overlay.arrowPenWidth, Qt::SolidLine));
    for (const auto& triangle : overlay.arrows)
        painter.drawPolygon(QPolygon({triangle[0], triangle[1], triangle[2]}));
}

} // namespace chart
