#pragma once

#include "chart/ChartAxis.h"
#include "chart/ChartGeometry.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <optional>

namespace chart {

// A line series of the chart. It never holds a point: it lends its colour to
// its axis, and clearing it schedules a repaint.
struct ChartSeries {
    QColor lineColor;
};

// The reading the chart marks: the voltage on the left axis and the level on
// the right, each with its label. A value beyond its axis shows as an arrow.
struct ChartMarkers {
    double voltageOnAxis = 0.0; // in the left axis's unit
    QString voltageText;
    double level = 0.0;       // decides marker or arrow
    double levelOnAxis = 0.0; // places the marker
    QString levelText;

    bool operator==(const ChartMarkers& other) const;
    bool operator!=(const ChartMarkers& other) const { return !(*this == other); }
};

// The level chart: a black plot with a title, a linear axis on the left and a
// dB axis on the right, and the markers of the reading it is given. Every
// complete drawing, on screen, into an image or into a file, ends with the
// markers and then emits afterDraw() with the painter.
class LevelChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(double leftMinimum READ leftMinimum)
    Q_PROPERTY(double leftMaximum READ leftMaximum)
    Q_PROPERTY(double rightMinimum READ rightMinimum)
    Q_PROPERTY(double rightMaximum READ rightMaximum)
    Q_PROPERTY(QString leftTitle READ leftTitle)
    Q_PROPERTY(QString rightTitle READ rightTitle)
    Q_PROPERTY(QString leftFormat READ leftFormat)
    Q_PROPERTY(QString rightFormat READ rightFormat)
    Q_PROPERTY(QRect chartRect READ chartRect)

public:
    explicit LevelChart(QWidget* parent = nullptr);

    ChartAxis& leftAxis() { return m_left; }
    ChartAxis& rightAxis() { return m_right; }
    const ChartAxis& leftAxis() const { return m_left; }
    const ChartAxis& rightAxis() const { return m_right; }

    ChartSeries& serieLin() { return m_serieLin; }
    ChartSeries& serieLog() { return m_serieLog; }
    // Clearing an (always empty) series schedules a complete repaint.
    void clearSeries() { update(); }

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // The reading to mark; none, the plain chart.
    const std::optional<ChartMarkers>& markers() const { return m_markers; }
    void setMarkers(const std::optional<ChartMarkers>& markers);

    double leftMinimum() const { return m_left.minimum(); }
    double leftMaximum() const { return m_left.maximum(); }
    double rightMinimum() const { return m_right.minimum(); }
    double rightMaximum() const { return m_right.maximum(); }
    QString leftTitle() const { return m_left.title(); }
    QString rightTitle() const { return m_right.title(); }
    QString leftFormat() const { return m_left.valuePicture(); }
    QString rightFormat() const { return m_right.valuePicture(); }

    // The plot rectangle of the last complete drawing.
    QRect chartRect() const { return m_chartRect; }

    // The chart as it is now, drawn completely into an image of its size in
    // device pixels, markers included: at the widget's device pixel ratio,
    // or at the one given.
    QImage renderImage();
    // The chart drawn completely, markers included, with any painter (an SVG
    // generator's, a printer's) at the widget's size.
    void renderTo(QPainter& painter);
    QImage renderImage(qreal devicePixelRatio);

    chartgeometry::ChartFonts fonts() const;
    chartgeometry::ChartInput currentInput() const;
    chartgeometry::ChartLayout currentLayout() const;

signals:
    // The end of every complete drawing, on screen or into an image.
    void afterDraw(QPainter* painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    chartgeometry::ChartLayout drawComplete(QPainter& painter);
    void paintMarkers(QPainter& painter) const;

    QString m_title;
    std::optional<ChartMarkers> m_markers;
    ChartAxis m_left;
    ChartAxis m_right;
    ChartSeries m_serieLin;
    ChartSeries m_serieLog;
    QRect m_chartRect;
    bool m_keyboardFocus = false;
};

} // namespace chart
