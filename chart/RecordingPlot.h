#pragma once

#include "chart/RecordingTrace.h"
#include "chart/RecordingPlotGeometry.h"

#include <QImage>
#include <QWidget>

// A recording over time: its short-term loudness (LUFS) and its true peak
// (dBTP) every 100 ms, with lines at 0 dBFS, -1 dBTP and -23 LUFS, and its
// clipped runs marked. Drawn by the chart module's own painter, as the level
// chart is; the geometry is pure functions (RecordingPlotGeometry.h).
namespace chart {

class RecordingPlot : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool empty READ isEmpty)

public:
    explicit RecordingPlot(QWidget* parent = nullptr);

    void setTrace(RecordingTrace trace);
    void clear();
    bool isEmpty() const;
    const RecordingTrace& trace() const { return m_trace; }

    // The plot as drawn on screen, at `size`.
    // `size` is in device-independent pixels; the image has the widget's
    // device pixel ratio, as a grab of the widget would.
    QImage toImage(const QSize& size) const;

    // What is drawn at `size`: rows, columns and texts.
    recordinggeometry::PlotLayout layoutAt(const QSize& size) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void traceChanged();

    RecordingTrace m_trace;
};

} // namespace chart
