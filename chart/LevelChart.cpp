/*
 * Turns two axes, a title and an optional reading into a picture. Screen, image and foreign
 * painter all go through drawComplete, which collects the current state, lays it out, paints the
 * chart, stores the plot rectangle, adds the markers and emits afterDraw. The setters here draw
 * nothing themselves; they store a value and schedule a repaint. The focus frame is added by
 * paintEvent after that common path, which keeps it out of copies.
 */
#include "chart/LevelChart.h"

#include "chart/ChartPainter.h"
#include "chart/ChartPalette.h"
#include "chart/MarkerGeometry.h"
#include "chart/MarkerPainter.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

namespace chart {

namespace {

QFont chartFont(const QStringList& families, int pixelSize)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    // A size in pixels, not points, keeps the text in proportion to the layout whatever the
    // resolution of the device drawn on.
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

LevelChart::LevelChart(QWidget* parent) : QWidget(parent), m_left(this), m_right(this)
{
    // Qt does not clear the widget before paintEvent, so each drawing has to cover the whole area;
    // the background fill in paintChart does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    m_serieLin.lineColor = QColor(chartpalette::kLin);
    m_serieLog.lineColor = QColor(chartpalette::kLog);
}

bool ChartMarkers::operator==(const ChartMarkers& other) const
{
    // Numbers compare exactly, so the slightest change repaints. Not-a-number never equals itself,
    // so setting such a reading again repaints too.
    return voltageOnAxis == other.voltageOnAxis && voltageText == other.voltageText && level == other.level &&
           levelOnAxis == other.levelOnAxis && levelText == other.levelText;
}

void LevelChart::setTitle(const QString& title)
{
    m_title = title;
    update();
}

void LevelChart::setMarkers(const std::optional<ChartMarkers>& markers)
{
    // Two empty values are equal as well, so clearing markers that are already absent costs no
    // repaint.
    if (markers == m_markers)
        return;
    m_markers = markers;
    update();
}

chartgeometry::ChartFonts LevelChart::fonts() const
{
    // The chart draws its own texts at 150 %: a 16-pixel title becomes 24,
    // 8-point labels become 12 points (16 pixels).
    return {chartFont({QStringLiteral("Tahoma")}, 24), chartFont({QStringLiteral("Arial")}, 16),
            chartFont({QStringLiteral("Arial")}, 16)};
}

chartgeometry::ChartInput LevelChart::currentInput() const
{
    // Read afresh on each call, so a new size, axis range or locale needs no cache to be reset.
    // The order in the braces is the field order of ChartInput and AxisInput.
    return {size(),
            m_title,
            {m_left.minimum(), m_left.maximum(), m_left.title(), m_left.valuePicture()},
            {m_right.minimum(), m_right.maximum(), m_right.title(), m_right.valuePicture()},
            locale().decimalPoint()};
}

chartgeometry::ChartLayout LevelChart::currentLayout() const
{
    // Follows the present state, whereas chartRect() keeps the plot of the last drawing; the two
    // can differ until the next repaint.
    return chartgeometry::layoutChart(currentInput(), fonts());
}

QImage LevelChart::renderImage()
{
    return renderImage(devicePixelRatioF());
}

QImage LevelChart::renderImage(qreal ratio)
{
    // A chart with no area has nothing to draw into.
    if (size().isEmpty())
        return QImage();
    // The pixels start uninitialised and rely on the background fill. With the ratio set before
    // the painter opens, drawing stays in widget coordinates: 400 × 300 at 1.5 gives 600 × 450
    // pixels, still addressed as 400 × 300.
    QImage image(size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    drawComplete(painter);
    return image;
}

void LevelChart::renderTo(QPainter& painter)
{
    // Drawing starts at the painter's own origin, and its pen, brush, font and hints are not
    // restored; a caller that goes on drawing saves them itself.
    drawComplete(painter);
}

void LevelChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const chartgeometry::ChartLayout layout = drawComplete(painter);
    // Focus reached from the keyboard (for the menu key's copy) shows on
    // screen only, never in a copy; a click gives focus without a frame.
    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(QColor(chartpalette::kFocusFrame), 1, Qt::DotLine));
        // drawComplete leaves a solid brush behind, which would make drawRect fill the chart.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(layout.focusFrame);
    }
}

void LevelChart::focusInEvent(QFocusEvent* event)
{
    // Focus coming back from the menu or another window keeps how it came first.
    const Qt::FocusReason reason = event->reason();
    // Tab sets the flag and a click clears it. When a menu closes, the popup reason skips the
    // assignment, so a frame gained by Tab comes back.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                          reason == Qt::ShortcutFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void LevelChart::focusOutEvent(QFocusEvent* event)
{
    // Repaints to remove the frame. The flag stays untouched, since focusInEvent may need it when
    // focus returns.
    update();
    QWidget::focusOutEvent(event);
}

void LevelChart::changeEvent(QEvent* event)
{
    // The locale supplies the decimal separator of the tick labels.
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

chartgeometry::ChartLayout LevelChart::drawComplete(QPainter& painter)
{
    // Input and fonts are taken once and used for both layout and painting, so the measured boxes
    // fit the drawn texts.
    const chartgeometry::ChartInput input = currentInput();
    const chartgeometry::ChartFonts chartFonts = fonts();
    chartgeometry::ChartLayout layout = chartgeometry::layoutChart(input, chartFonts);
    const ChartColors colors{QColor(chartpalette::kBackground),
                             QColor(chartpalette::kTitle),
                             {m_left.labelColor(), m_left.titleColor(), m_left.gridColor()},
                             {m_right.labelColor(), m_right.titleColor(), m_right.gridColor()}};
    paintChart(painter, input, layout, chartFonts, colors);
    // Has to precede paintMarkers, which places its lines by this rectangle.
    m_chartRect = layout.plot;

    // The overlay starts from a known canvas: black 1-pixel solid pen, white
    // solid brush, the chart's typeface in black.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    QFont font = chartFonts.labels;
    font.setPointSizeF(10);
    painter.setFont(font);
    paintMarkers(painter);
    // Receivers have to draw during the emit, as the painter may be a local of the caller. With a
    // reading set, they find the pen, brush and font the markers left.
    emit afterDraw(&painter);
    return layout;
}

void LevelChart::paintMarkers(QPainter& painter) const
{
    if (!m_markers)
        return;
    // The canvas is in the typeface of the axes' labels; both marker labels use it.
    const QString family = painter.font().family();
    // The marker font is sized in points, so its pixel width depends on the device; measuring for
    // this painter's device lets the voltage label end at the middle.
    const QFontMetrics metrics(markerFont(family), painter.device());
    const markergeometry::OverlayInput input{
        m_markers->voltageOnAxis, m_markers->level, m_markers->levelOnAxis,
        m_left.minimum(),         m_left.maximum(), m_right.minimum(),
        m_right.maximum(),        m_chartRect,      metrics.horizontalAdvance(m_markers->voltageText)};
    const markergeometry::Overlay overlay = markergeometry::overlayGeometry(input);
    paintMarker(painter, overlay.voltage, m_markers->voltageText, {family, m_left.labelColor()});
    paintMarker(painter, overlay.level, m_markers->levelText, {family, m_right.labelColor()});
    paintArrows(painter, overlay);
}

} // namespace chart
