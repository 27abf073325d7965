#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QRect>

namespace ui {

// The window's two areas: a side panel that keeps its width at the right edge
// and a main area that takes what the panel leaves. The window has no size
// limits: narrower than the panel, the panel still ends at the right edge
// (its left part out of sight) and the main area has no width.
class SidePanelLayout : public QLayout {
public:
    SidePanelLayout(QWidget* window, QWidget* main, QWidget* panel, int panelWidth);
    ~SidePanelLayout() override;

    struct Areas {
        QRect main;
        QRect panel;
    };
    static Areas split(const QRect& area, int panelWidth);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_panel;
    int m_panelWidth;
    QList<QLayoutItem*> m_items;
};

} // namespace ui
