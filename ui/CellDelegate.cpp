#include "ui/CellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace ui {
namespace {

// Enough for a few tables' worth of cells; beyond it the texts are laid out afresh.
constexpr int kLaidOutTexts = 512;

} // namespace

const QStaticText& CellDelegate::laidOut(const QString& text, const QFont& font) const
{
    const QString key = font.key() + QLatin1Char('\n') + text;
    auto found = m_laidOut.find(key);
    if (found != m_laidOut.end())
        return *found;
    if (m_laidOut.size() >= kLaidOutTexts)
        m_laidOut.clear();
    QStaticText staticText(text);
    staticText.setTextFormat(Qt::PlainText);
    staticText.setPerformanceHint(QStaticText::AggressiveCaching);
    staticText.prepare(QTransform(), font);
    return *m_laidOut.insert(key, staticText);
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();

    // The background and the selection as the style draws them, then the
    // focus frame; the item has no icon and no check box.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    if (item.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(item);
        focus.rect = item.rect;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = item.palette.color(
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
            item.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    if (item.text.isEmpty())
        return;

    // The margins and colours of the style's own item text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect rect = item.rect.adjusted(margin, 0, -margin, 0);
    QPalette::ColorGroup group = QPalette::Normal;
    if (!(item.state & QStyle::State_Enabled))
        group = QPalette::Disabled;
    else if (!(item.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role = item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;

    painter->save();
    painter->setPen(item.palette.color(group, role));
    painter->setFont(item.font);
    const QStaticText* text = &laidOut(item.text, item.font);
    if (text->size().width() > rect.width())
        text = &laidOut(QFontMetrics(item.font).elidedText(item.text, item.textElideMode, rect.width()), item.font);
    const QSizeF size = text->size();
    const QRect placed = QStyle::alignedRect(item.direction, item.displayAlignment,
                                             QSize(qCeil(size.width()), qCeil(size.height())), rect);
    painter->drawStaticText(placed.topLeft(), *text);
    painter->restore();
}

} // namespace ui
