/*
 * Paints a finished PlotLayout, taking positions and texts from it and measuring nothing itself.
 * paintRecordingPlot runs the helpers from back to front, so the order of its calls decides what
 * covers what. Each helper sets the pens it needs and leaves the last one set, so none may count
 * on the pen it finds. Layout positions are pixel indices, which are moved by half a pixel for the
 * grid, axes, reference lines and series.
 */
#include "chart/RecordingPlotPainter.h"

#include "chart/ChartPalette.h"

#include <QPainter>
#include <QPen>

namespace chart {
namespace {

using recordinggeometry::PlotLayout;

// The series' pen: thicker than a pixel, so that it stands out of the grid
// and the dashed reference lines.
constexpr qreal kSeriesWidth = 1.5;
// The clipped runs' marks along the top of the plot.
constexpr int kClipMarkHeight = 5;

// A one-pixel line along a row, from column x0 to x1, both drawn on.
void drawRowLine(QPainter& painter, int x0, int x1, int y)
{
    // Whole coordinates are pixel corners in QPainter, so the 0.5 moves the line to the pixels'
    // centres: row 20 is drawn at 20.5 and fills 20 to 21.
    painter.drawLine(QPointF(x0 + 0.5, y + 0.5), QPointF(x1 + 0.5, y + 0.5));
}

void drawColumnLine(QPainter& painter, int x, int y0, int y1)
{
    painter.drawLine(QPointF(x + 0.5, y0 + 0.5), QPointF(x + 0.5, y1 + 0.5));
}

void drawGrid(QPainter& painter, const PlotLayout& layout)
{
    QPen pen(QColor(chartpalette::kGrid), 1);
    // QPen's default square cap would lengthen each dash by half a pixel at both ends and close
    // the one-pixel gaps.
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({1, 1});
    painter.setPen(pen);
    const QRect& plot = layout.plot;
    for (const auto& tick : layout.dbTicks)
        drawRowLine(painter, plot.left(), plot.right(), tick.position);
    for (const auto& tick : layout.timeTicks)
        drawColumnLine(painter, tick.position, plot.top(), plot.bottom());
}

void drawAxes(QPainter& painter, const PlotLayout& layout)
{
    const QRect& plot = layout.plot;
    const QColor text(chartpalette::kAxisText);
    painter.setPen(QPen(QColor(chartpalette::kPlotBottom), 1));
    drawRowLine(painter, plot.left(), plot.right(), plot.bottom());
    drawColumnLine(painter, plot.left(), plot.top(), plot.bottom());

    painter.setPen(QPen(text, 1));
    for (const auto& tick : layout.dbTicks) {
        // The tick lies outside the plot: with the left edge at 33 and a length of 4 it covers
        // columns 29 to 32.
        drawRowLine(painter, plot.left() - layout.tickLength, plot.left() - 1, tick.position);
        painter.drawText(tick.textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, tick.text);
    }
    for (const auto& tick : layout.timeTicks) {
        drawColumnLine(painter, tick.position, plot.bottom() + 1, plot.bottom() + layout.tickLength);
        painter.drawText(tick.textRect, Qt::AlignCenter | Qt::TextDontClip, tick.text);
    }
    painter.drawText(layout.unitRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, QStringLiteral("dB"));
}

// Dashed, a pixel wide, never antialiased: unlike the series in every way.
void drawReferenceLines(QPainter& painter, const PlotLayout& layout)
{
    for (const auto& mark : layout.references) {
        QPen pen(QColor(mark.colour), 1);
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({4, 3});
        painter.setPen(pen);
        // Starts one column in, so that the dashes don't cover the left axis line.
        drawRowLine(painter, layout.plot.left() + 1, layout.plot.right(), mark.y);
    }
}

void drawReferenceLabels(QPainter& painter, const PlotLayout& layout)
{
    for (const auto& mark : layout.references) {
        painter.setPen(QColor(mark.colour));
        painter.drawText(mark.textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, mark.text);
    }
}

void drawSeries(QPainter& painter, const std::vector<QPolygon>& runs, QRgb colour)
{
    QPen pen(QColor(colour), kSeriesWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    for (const QPolygon& run : runs) {
        // drawPolyline draws nothing for a single point, so a value between two gaps would vanish
        // without drawPoint.
        if (run.size() == 1)
            painter.drawPoint(run.front());
        else
            painter.drawPolyline(run);
    }
}

void drawLegend(QPainter& painter, const PlotLayout& layout)
{
    for (const auto& entry : layout.legend) {
        painter.setPen(QPen(QColor(entry.colour), 2));
        painter.drawLine(entry.sample);
        painter.setPen(QColor(chartpalette::kAxisText));
        painter.drawText(entry.textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, entry.text);
    }
}

} // namespace

void paintRecordingPlot(QPainter& painter, const PlotLayout& layout, const QFont& font)
{
    const QRect& plot = layout.plot;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.fillRect(layout.frame, QColor(chartpalette::kBackground));

    // Behind everything inside the plot: a clipped run's band down its height.
    const int clipTop = plot.top() + 1;
    // `to` is drawn on, and a QRect made from two points includes both, so a run with equal ends
    // is one pixel wide. The band stops above the bottom axis row.
    for (const auto& clip : layout.clips)
        painter.fillRect(QRect(QPoint(clip.from, clipTop), QPoint(clip.to, plot.bottom() - 1)),
                         QColor(chartpalette::kClipBand));

    drawGrid(painter, layout);
    drawAxes(painter, layout);
    drawReferenceLines(painter, layout);

    // The series: points stand on the middle of their pixels, the loudness over the true peak.
    painter.save();
    // Keeps the thick, round-ended strokes from spilling over the plot's edge onto ticks and
    // labels.
    painter.setClipRect(plot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(0.5, 0.5);
    drawSeries(painter, layout.truePeak, chartpalette::kTruePeak);
    drawSeries(painter, layout.loudness, chartpalette::kLoudness);
    // Has to come before the labels: they stand outside the plot and would be cut off by the clip.
    // It also ends the antialiasing and the half-pixel shift.
    painter.restore();

    // Drawn after the series so that a curve near the top can't hide the marks. With the plot's
    // top at 24 they fill rows 25 to 29.
    for (const auto& clip : layout.clips)
        painter.fillRect(QRect(QPoint(clip.from, clipTop), QPoint(clip.to, clipTop + kClipMarkHeight - 1)),
                         QColor(chartpalette::kClip));

    drawReferenceLabels(painter, layout);
    drawLegend(painter, layout);
    if (!layout.note.isEmpty()) {
        painter.setPen(QColor(chartpalette::kNote));
        painter.drawText(layout.noteRect, Qt::AlignCenter, layout.note);
    }
    // Gives the caller's painter back with the font, pen and render hints it came with.
    painter.restore();
}

} // namespace chart
