/*
 * Each setter stores its value and ends in changed(), and the bound setters compare before they
 * store, so a throw skips both the write and the repaint.
 */
#include "chart/ChartAxis.h"

#include <QWidget>

namespace chart {

void ChartAxis::setMaximum(double maximum)
{
    if (maximum < m_minimum)
        throw AxisRangeError("Axis Maximum Value must be >= Minimum");
    m_maximum = maximum;
    changed();
}

void ChartAxis::setMinimum(double minimum)
{
    if (minimum > m_maximum)
        throw AxisRangeError("Axis Minimum Value must be <= Maximum");
    m_minimum = minimum;
    changed();
}

void ChartAxis::setMinMax(double minimum, double maximum)
{
    // Compares only the new pair, so a range can jump past the old one: from 0..1 to 5..10,
    // setMinimum(5) alone would throw.
    if (minimum > maximum)
        throw AxisRangeError("Axis Minimum Value must be <= Maximum");
    m_minimum = minimum;
    m_maximum = maximum;
    changed();
}

void ChartAxis::setTitle(const QString& title)
{
    m_title = title;
    changed();
}

void ChartAxis::setValuePicture(const QString& picture)
{
    m_picture = picture;
    changed();
}

void ChartAxis::setLabelColor(const QColor& color)
{
    m_labelColor = color;
    changed();
}

void ChartAxis::setTitleColor(const QColor& color)
{
    m_titleColor = color;
    changed();
}

void ChartAxis::setGridColor(const QColor& color)
{
    m_gridColor = color;
    changed();
}

void ChartAxis::changed()
{
    // Without an owner the value is kept and nothing is repainted; update() only queues a repaint,
    // so several changes in a row can share one.
    if (m_owner)
        m_owner->update();
}

} // namespace chart
