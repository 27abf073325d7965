#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace ui {

// Draws a cell as a one-line text on the style's item background: several
// times cheaper than the style's own item drawing, which lays the text out
// anew for every paint, for tables that are redrawn at every step of the
// fader. Laid-out texts are kept for the texts seen last, so a label that
// stays the same is laid out once. A text too long for its cell ends in an
// ellipsis.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QStaticText& laidOut(const QString& text, const QFont& font) const;

    mutable QHash<QString, QStaticText> m_laidOut; // by font and text
};

} // namespace ui
