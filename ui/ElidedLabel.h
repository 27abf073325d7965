#pragma once

#include <QLabel>

namespace ui {

// A label of one line that never asks for more room than a line: a text
// too long for its width ends in an ellipsis, and the whole text is its
// tool tip. text() is the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
