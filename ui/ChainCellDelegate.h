#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace ui {

// Draws the level chain window's cells, which change at every step of the
// fader: one line of text in the view's font, plain or bold, on the view's
// row background, with laid-out texts kept by their text alone. Cheaper than
// PlainTextDelegate for these tables, as it asks the style for no item panel
// and builds no style option or font key per cell; a cell's foreground,
// font weight and alignment come from its model. Editing is the styled
// delegate's.
class ChainCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QStaticText& laidOut(const QString& text, const QFont& font, bool bold) const;

    mutable QHash<QString, QStaticText> m_plain; // by text
    mutable QHash<QString, QStaticText> m_bold;
};

} // namespace ui
