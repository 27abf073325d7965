#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace ui {

// Draws a table's cells, which change at every step of the fader: one line
// of text in the view's font, plain or bold, on the view's row background,
// with laid-out texts kept by their text. It asks the style for no item
// panel and builds no style option or font key per cell, several times
// cheaper than the styled delegate's drawing. A cell's background,
// foreground, font weight and alignment come from its model; a text too
// long for its cell ends in an ellipsis. Editing is the styled delegate's.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QStaticText& laidOut(const QString& text, const QFont& font, bool bold) const;

    // Kept for the texts seen last, plain and bold apart; a view draws in one font.
    mutable QHash<QString, QStaticText> m_plain;
    mutable QHash<QString, QStaticText> m_bold;
};

} // namespace ui
