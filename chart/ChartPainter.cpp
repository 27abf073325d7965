/*
 * Draws a finished layout from back to front: background and raised edge, both grids, the plot's
 * frame, then ticks, labels and titles, so that later parts cover earlier ones. Positions come
 * from the layout, which has to be computed from the same input and fonts, because its text boxes
 * were measured with them. The painter's pen, font and text hint stay changed afterwards;
 * drawAxisTitle alone restores what it alters.
 */
#include "chart/ChartPainter.h"

#include "chart/ChartPalette.h"

#include <QPainter>
#include <QPen>

namespace chart {

namespace {

using chartgeometry::AxisLayout;

// Dotted grid: every other pixel.
QPen gridPen(const QColor& color)
{
    // Dash lengths count in pen widths, so at width 1 the pattern is one pixel on, one off. A
    // square cap would lengthen each dash by half a pixel at both ends and close the gaps.
    QPen pen(color, 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({1, 1});
    return pen;
}

// A one-pixel line along a pixel row, from column x0 to x1, both drawn on.
void drawRowLine(QPainter& painter, int x0, int x1, int y)
{
    // Row y covers y to y + 1, so the added half puts the line through the pixels' centres: row 40
    // is drawn at 40.5.
    painter.drawLine(QPointF(x0 + 0.5, y + 0.5), QPointF(x1 + 0.5, y + 0.5));
}

void drawGrid(QPainter& painter, const AxisLayout& axis, const QRect& plot, const QColor& color)
{
    painter.setPen(gridPen(color));
    for (const auto& tick : axis.ticks)
        drawRowLine(painter, plot.left(), plot.right(), tick.y);
}

void drawLabels(QPainter& painter, const AxisLayout& axis, const QColor& color, Qt::Alignment alignment)
{
    painter.setPen(QPen(color, 1));
    for (const auto& tick : axis.ticks) {
        drawRowLine(painter, axis.tickFrom, axis.tickTo, tick.y);
        // The box is exactly as wide as the text's advance, so a glyph reaching past it would be
        // cut without TextDontClip.
        painter.drawText(tick.textRect, static_cast<int>(alignment | Qt::AlignVCenter) | Qt::TextDontClip, tick.text);
    }
}

void drawAxisTitle(QPainter& painter, const QString& title, const AxisLayout& axis, qreal angle, const QColor& color)
{
    painter.save();
    // Move first, then turn: titleBox lies around (0, 0), so the title spins about its own centre.
    // In the other order the offset itself would be rotated and the title would land elsewhere.
    painter.translate(axis.titleCenter);
    painter.rotate(angle);
    painter.setPen(color);
    painter.drawText(axis.titleBox, Qt::AlignCenter | Qt::TextDontClip, title);
    painter.restore();
}

} // namespace

void paintChart(QPainter& painter, const chartgeometry::ChartInput& input, const chartgeometry::ChartLayout& layout,
                const chartgeometry::ChartFonts& fonts, const ChartColors& colors)
{
    const QRect& all = layout.frame;
    const QRect& plot = layout.plot;
    painter.fillRect(all, colors.background);

    // A raised edge, one pixel wide.
    painter.setPen(QColor(chartpalette::kEdgeLight));
    painter.drawLine(all.topLeft(), all.topRight());
    painter.drawLine(all.topLeft(), all.bottomLeft());
    // Drawn after the light lines, so the two corners they share end up in shadow.
    painter.setPen(QColor(chartpalette::kEdgeShadow));
    painter.drawLine(all.bottomLeft(), all.bottomRight());
    painter.drawLine(all.topRight(), all.bottomRight());

    // Both grids start their dashes at the plot's left column, so where two ticks share a row the
    // dots coincide instead of filling each other's gaps.
    drawGrid(painter, layout.left, plot, colors.left.grid);
    drawGrid(painter, layout.right, plot, colors.right.grid);

    // The frame of the plot: the two vertical axes and the bottom line.
    painter.setPen(QPen(QColor(chartpalette::kPlotBottom), 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    // A factor of 250 divides the brightness by 2.5: labels in (0, 255, 0) give an axis line in
    // (0, 102, 0).
    painter.setPen(QPen(colors.left.labels.darker(chartpalette::kAxisLineDarker), 1));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.setPen(QPen(colors.right.labels.darker(chartpalette::kAxisLineDarker), 1));
    painter.drawLine(plot.topRight(), plot.bottomRight());

    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(fonts.labels);
    drawLabels(painter, layout.left, colors.left.labels, Qt::AlignRight);
    drawLabels(painter, layout.right, colors.right.labels, Qt::AlignLeft);

    painter.setFont(fonts.axisTitles);
    // -90 makes the left title read upwards, 90 makes the right one read downwards.
    drawAxisTitle(painter, input.left.title, layout.left, -90, colors.left.title);
    drawAxisTitle(painter, input.right.title, layout.right, 90, colors.right.title);

    painter.setFont(fonts.title);
    painter.setPen(colors.title);
    painter.drawText(layout.titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, input.title);
}

} // namespace chart
