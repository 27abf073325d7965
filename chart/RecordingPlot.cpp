#include "chart/RecordingPlot.h"

#include <QPainter>

#include <utility>

// A placeholder that keeps the trace and draws nothing yet, so that the
// windows that feed the plot build and can be tested.
namespace chart {

RecordingPlot::RecordingPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RecordingPlot"));
}

void RecordingPlot::setTrace(RecordingTrace trace)
{
    m_trace = std::move(trace);
    update();
}

void RecordingPlot::clear()
{
    m_trace = RecordingTrace();
    update();
}

bool RecordingPlot::isEmpty() const
{
    return m_trace.shortTermLufs.empty() && m_trace.truePeakDbtp.empty() && m_trace.clipSpans.empty();
}

QImage RecordingPlot::toImage(const QSize& size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette().color(QPalette::Base));
    return image;
}

QSize RecordingPlot::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 10};
}

QSize RecordingPlot::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 20, fontMetrics().height() * 4};
}

void RecordingPlot::paintEvent(QPaintEvent* /*event*/) {}

} // namespace chart
