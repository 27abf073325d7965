#include "chart/RecordingPlot.h"

#include "chart/RecordingPlotPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace chart {
namespace {

constexpr QSize kSizeHint(480, 200);
constexpr QSize kMinimumSize(240, 120);

// The largest finite value of a series.
std::optional<double> highest(const std::vector<std::optional<double>>& values)
{
    std::optional<double> top;
    for (const auto& value : values)
        if (value && std::isfinite(*value))
            top = std::max(top.value_or(*value), *value);
    return top;
}

// What a screen reader says of the plot: its length, the loudest short-term
// loudness, the highest true peak and the clipped runs.
QString describe(const RecordingTrace& trace)
{
    if (recordinggeometry::isEmptyTrace(trace))
        return QStringLiteral("No recording measured");
    const double seconds = recordinggeometry::traceSeconds(trace);
    QStringList parts;
    parts << QStringLiteral("Short-term loudness and true peak over %1")
                 .arg(recordinggeometry::timeText(seconds, seconds, 1.0));
    if (const auto loudest = highest(trace.shortTermLufs))
        parts << QStringLiteral("loudest %1 LUFS").arg(recordinggeometry::dbText(*loudest, 1));
    if (const auto peak = highest(trace.truePeakDbtp))
        parts << QStringLiteral("true peak up to %1 dBTP").arg(recordinggeometry::dbText(*peak, 1));
    const auto clips = static_cast<int>(trace.clipSpans.size());
    parts << (clips == 1 ? QStringLiteral("1 clipped run") : QStringLiteral("%1 clipped runs").arg(clips));
    return parts.join(QStringLiteral(", "));
}

} // namespace

RecordingPlot::RecordingPlot(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(QStringLiteral("Loudness and true peak over time"));
    traceChanged();
}

void RecordingPlot::setTrace(RecordingTrace trace)
{
    m_trace = std::move(trace);
    traceChanged();
}

void RecordingPlot::clear()
{
    setTrace({});
}

bool RecordingPlot::isEmpty() const
{
    return recordinggeometry::isEmptyTrace(m_trace);
}

void RecordingPlot::traceChanged()
{
    setAccessibleDescription(describe(m_trace));
    update();
}

recordinggeometry::PlotLayout RecordingPlot::layoutAt(const QSize& size) const
{
    return recordinggeometry::layoutPlot(m_trace, size, recordinggeometry::plotFont());
}

QImage RecordingPlot::toImage(const QSize& size) const
{
    if (size.isEmpty())
        return QImage();
    const qreal ratio = devicePixelRatioF();
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paintRecordingPlot(painter, layoutAt(size), recordinggeometry::plotFont());
    return image;
}

QSize RecordingPlot::sizeHint() const
{
    return kSizeHint;
}

QSize RecordingPlot::minimumSizeHint() const
{
    return kMinimumSize;
}

void RecordingPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRecordingPlot(painter, layoutAt(size()), recordinggeometry::plotFont());
}

} // namespace chart
