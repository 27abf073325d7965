/*
 * Keeps the label's size independent of its text: both hints ask for one line, 20 average
 * characters wide, and painting cuts the text to the width there is.
 */
#include "ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace ui {

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * 20 + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/)
{
    const QRect area = contentsRect();
    const QString whole = text().simplified();
    const QString shown = fontMetrics().elidedText(whole, Qt::ElideRight, area.width());
    // Set at each paint, as whether the text fits depends on the current width.
    setToolTip(shown == whole ? QString() : text());
    QPainter painter(this);
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), shown,
                          foregroundRole());
}

} // namespace ui
