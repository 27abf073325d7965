/*
 * Paints a cell in layers: the model's background, the selection, the focus frame and then the
 * text. The model's roles are fetched in one call, and the laid out texts come from laidOut(),
 * which keeps them in one hash for plain and one for bold, so repainting the same text skips its
 * layout. A text too wide for its cell is shortened and looked up again under its shortened form.
 */
#include "ui/CellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <array>

namespace ui {
namespace {

// A few tables' worth of cells; beyond it the texts are laid out afresh.
constexpr int kLaidOutTexts = 512;

} // namespace

// The reference points into the hash, so it holds only until the next call, which may clear or
// grow that hash.
const QStaticText& CellDelegate::laidOut(const QString& text, const QFont& font, bool bold) const
{
    QHash<QString, QStaticText>& kept = bold ? m_bold : m_plain;
    auto found = kept.find(text);
    if (found != kept.end())
        return *found;
    // The whole hash is emptied at the limit: with 512 texts kept, the next new one ends up alone
    // in it. Each weight has its own count.
    if (kept.size() >= kLaidOutTexts)
        kept.clear();
    QFont drawn = font;
    drawn.setBold(bold);
    QStaticText staticText(text);
    // Markup in a cell's text is shown as written instead of being interpreted.
    staticText.setTextFormat(Qt::PlainText);
    staticText.setPerformanceHint(QStaticText::AggressiveCaching);
    staticText.prepare(QTransform(), drawn);
    return *kept.insert(text, staticText);
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QPalette::ColorGroup group = QPalette::Normal;
    if (!(option.state & QStyle::State_Enabled))
        group = QPalette::Disabled;
    else if (!(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    // The cell's roles in one call: its text, background, colour, weight and alignment.
    std::array<QModelRoleData, 5> roles{QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::BackgroundRole),
                                        QModelRoleData(Qt::ForegroundRole), QModelRoleData(Qt::FontRole),
                                        QModelRoleData(Qt::TextAlignmentRole)};
    // The results are read by position below, so the order of the roles above must match those
    // indices.
    index.multiData(roles);
    if (roles[1].data().canConvert<QBrush>())
        painter->fillRect(option.rect, qvariant_cast<QBrush>(roles[1].data()));
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        // Some styles draw the focus frame only when the keyboard focus flag is set.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    const QString text = roles[0].data().toString();
    // Left only now, so an empty cell still gets its background, selection and focus frame.
    if (text.isEmpty())
        return;
    QColor color = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // The model's colour gives way on a selected cell, where the highlight's own text colour is
    // used.
    if (!selected && roles[2].data().canConvert<QBrush>())
        color = qvariant_cast<QBrush>(roles[2].data()).color();
    // Only the weight is taken from the model's font; family and size stay those of the option.
    const bool bold = roles[3].data().isValid() && qvariant_cast<QFont>(roles[3].data()).bold();
    const QVariant& alignment = roles[4].data();
    const Qt::Alignment aligned = alignment.isValid() ? Qt::Alignment(alignment.toInt())
                                                      : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The margins of the style's own item text; a text too long ends in an ellipsis.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    // With a margin of 3, a cell 100 wide leaves 94 for the text.
    const QRect rect = option.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText* laid = &laidOut(text, option.font, bold);
    if (laid->size().width() > rect.width()) {
        QFont drawn = option.font;
        drawn.setBold(bold);
        // The second lookup may clear the hash, so the pointer is replaced and the earlier layout
        // is not used again.
        laid = &laidOut(QFontMetrics(drawn).elidedText(text, Qt::ElideRight, rect.width()), option.font, bold);
    }
    const QSizeF size = laid->size();
    // Sizes are rounded up, 40.2 to 41, so the box is never smaller than the text.
    const QRect placed = QStyle::alignedRect(option.direction, aligned,
                                             QSize(qCeil(size.width()), qCeil(size.height())), rect);
    painter->save();
    painter->setPen(color);
    QFont drawn = option.font;
    drawn.setBold(bold);
    // This has to be the font the text was prepared with, or QStaticText lays it out again while
    // drawing.
    painter->setFont(drawn);
    painter->drawStaticText(placed.topLeft(), *laid);
    painter->restore();
}

} // namespace ui
