/*
 * Paints a cell in two passes: the style draws it with its text taken out, then the text goes on
 * top in the palette colour of the cell's state.
 */
#include "ui/PlainTextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace ui {

void PlainTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const QString text = item.text;
    // The text and its area are taken before this; left in, the style would draw the text too.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (text.isEmpty())
        return;

    // The margins and colours of the style's own item text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // With a margin of 3, an area 100 wide leaves 94 for the text.
    const QRect rect = textRect.adjusted(margin, 0, -margin, 0);
    // Disabled is tested first, so it wins over inactive.
    QPalette::ColorGroup group = QPalette::Normal;
    if (!(item.state & QStyle::State_Enabled))
        group = QPalette::Disabled;
    else if (!(item.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role = item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;

    // The view's other cells share this painter, so the pen and font must not carry over.
    painter->save();
    painter->setPen(item.palette.color(group, role));
    painter->setFont(item.font);
    const QFontMetrics metrics(item.font);
    const QString shown = metrics.horizontalAdvance(text) > rect.width()
                              ? metrics.elidedText(text, item.textElideMode, rect.width())
                              : text;
    painter->drawText(rect, static_cast<int>(item.displayAlignment) | Qt::TextSingleLine, shown);
    painter->restore();
}

} // namespace ui
