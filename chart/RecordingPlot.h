#pragma once

#include <QImage>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

// A recording over time: its short-term loudness (LUFS) and its true peak
// (dBTP) every 100 ms, with lines at 0 dBFS, -1 dBTP and -23 LUFS, and its
// clipped runs marked. Drawn by the chart module's own painter, as the level
// chart is; the geometry is pure functions (RecordingPlotGeometry.h).
namespace chart {

struct RecordingTrace {
    double stepSeconds = 0.1;                         // between the points
    std::vector<std::optional<double>> shortTermLufs; // none: not yet 3 s, or silence
    std::vector<std::optional<double>> truePeakDbtp;  // none: silence
    std::vector<std::pair<double, double>> clipSpans; // clipped runs, from and to in seconds
    double seconds = 0.0;                             // the recording's length
};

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
    QImage toImage(const QSize& size) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RecordingTrace m_trace;
};

} // namespace chart
