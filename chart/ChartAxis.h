#pragma once

#include "chart/ChartPalette.h"

#include <QColor>
#include <QString>

#include <stdexcept>

class QWidget;

namespace chart {

// The error of an axis that refuses a bound crossing its other bound.
class AxisRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A vertical axis of the level chart: bounds, title, value picture and colours.
// Any change repaints the chart that owns it.
class ChartAxis {
public:
    explicit ChartAxis(QWidget* owner) : m_owner(owner) {}

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    // Throws AxisRangeError for a maximum below the current minimum, and for a
    // minimum above the current maximum; equal bounds are accepted. A refused
    // write changes nothing.
    void setMaximum(double maximum);
    void setMinimum(double minimum);
    // Both bounds at once; refused (AxisRangeError) only when minimum > maximum.
    void setMinMax(double minimum, double maximum);

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // A number picture: '0' a forced digit, '#' an optional digit, '.' the decimal separator.
    QString valuePicture() const { return m_picture; }
    void setValuePicture(const QString& picture);

    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor& color);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& color);
    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& color);

private:
    void changed();

    QWidget* m_owner;
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    QString m_title;
    QString m_picture = QStringLiteral("0.###");
    QColor m_labelColor = QColor(chartpalette::kAxisText);
    QColor m_titleColor = QColor(chartpalette::kAxisText);
    QColor m_gridColor = QColor(chartpalette::kGrid);
};

} // namespace chart
