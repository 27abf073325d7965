#include "ChartPainter.h"

#include <QPainter>
#include <QPen>

namespace {

using chartgeometry::AxisLayout;

// Dotted grid: every other pixel.
QPen gridPen(const QColor& color)
{
    QPen pen(color, 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({1, 1});
    return pen;
}

void drawGrid(QPainter& painter, const AxisLayout& axis, const QRect& plot, const QColor& color)
{
    painter.setPen(gridPen(color));
    for (const auto& tick : axis.ticks)
        painter.drawLine(QPointF(plot.left() + 0.5, tick.y + 0.5), QPointF(plot.right() + 0.5, tick.y + 0.5));
}

void drawLabels(QPainter& painter, const AxisLayout& axis, int tickX0, int tickX1, const QColor& color,
                Qt::Alignment alignment)
{
    painter.setPen(QPen(color, 1));
    for (const auto& tick : axis.ticks) {
        painter.drawLine(QPointF(tickX0 + 0.5, tick.y + 0.5), QPointF(tickX1 + 0.5, tick.y + 0.5));
        painter.drawText(tick.textRect, alignment | Qt::AlignVCenter | Qt::TextDontClip, tick.text);
    }
}

void drawAxisTitle(QPainter& painter, const QString& title, const QPoint& center, qreal angle, const QColor& color)
{
    painter.save();
    painter.translate(center);
    painter.rotate(angle);
    painter.setPen(color);
    const QRect box(-2000, -painter.fontMetrics().height() / 2, 4000, painter.fontMetrics().height());
    painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, title);
    painter.restore();
}

} // namespace

void paintChart(QPainter& painter, const chartgeometry::ChartInput& input, const chartgeometry::ChartLayout& layout,
                const chartgeometry::ChartFonts& fonts, const ChartColors& colors)
{
    const QRect all(QPoint(0, 0), input.size);
    const QRect& plot = layout.plot;
    painter.fillRect(all, colors.background);

    // A raised edge, one pixel wide.
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(all.topLeft(), all.topRight());
    painter.drawLine(all.topLeft(), all.bottomLeft());
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(all.bottomLeft(), all.bottomRight());
    painter.drawLine(all.topRight(), all.bottomRight());

    drawGrid(painter, layout.left, plot, colors.leftGrid);
    drawGrid(painter, layout.right, plot, colors.rightGrid);

    // The frame of the plot: the two vertical axes and the bottom line.
    painter.setPen(QPen(QColor(96, 96, 96), 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.setPen(QPen(colors.leftLabels.darker(250), 1));
    painter.drawLine(plot.topLeft(), plot.bottomLeft());
    painter.setPen(QPen(colors.rightLabels.darker(250), 1));
    painter.drawLine(plot.topRight(), plot.bottomRight());

    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(fonts.labels);
    drawLabels(painter, layout.left, plot.left() - 4, plot.left() - 1, colors.leftLabels, Qt::AlignRight);
    drawLabels(painter, layout.right, plot.right() + 1, plot.right() + 4, colors.rightLabels, Qt::AlignLeft);

    painter.setFont(fonts.axisTitles);
    drawAxisTitle(painter, input.left.title, layout.left.titleCenter, -90, colors.leftTitle);
    drawAxisTitle(painter, input.right.title, layout.right.titleCenter, 90, colors.rightTitle);

    painter.setFont(fonts.title);
    painter.setPen(colors.title);
    painter.drawText(layout.titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, input.title);
}
