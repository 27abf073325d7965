#pragma once

#include <QStyledItemDelegate>

namespace ui {

// Draws a cell as the style does (background, selection, focus) but its text
// in one line with the painter's plain text drawing: several times cheaper
// than the style's text layout, for tables that are redrawn at every step of
// the fader. A text too long for its cell ends in an ellipsis.
class PlainTextDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace ui
