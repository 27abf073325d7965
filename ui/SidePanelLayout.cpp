/*
 * Places a main area and a fixed-width side panel next to each other in one window. The
 * constructor takes in both widgets and wraps each in an item, which serves Qt's counting and
 * enumeration, while setGeometry passes the rectangles from split straight to the widgets. The
 * widgets are held by guarded pointers, so one that has been deleted is skipped.
 */
#include "ui/SidePanelLayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace ui {

SidePanelLayout::SidePanelLayout(QWidget* window, QWidget* main, QWidget* panel, int panelWidth)
    : QLayout(window), m_main(main), m_panel(panel), m_panelWidth(panelWidth)
{
    setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : {main, panel}) {
        addChildWidget(widget);
        m_items.append(new QWidgetItem(widget));
    }
}

SidePanelLayout::~SidePanelLayout()
{
    qDeleteAll(m_items);
}

SidePanelLayout::Areas SidePanelLayout::split(const QRect& area, int panelWidth)
{
    // In an area 200 wide, a panel of 300 leaves the main area 0, and the panel starts 100 left of
    // the area's own edge.
    const int mainWidth = std::max(0, area.width() - panelWidth);
    return {QRect(area.left(), area.top(), mainWidth, area.height()),
            QRect(area.left() + area.width() - panelWidth, area.top(), panelWidth, area.height())};
}

// The two areas are fixed at construction; nothing else is laid out here.
void SidePanelLayout::addItem(QLayoutItem* item)
{
    // Qt hands addItem the ownership, so an item not kept must be deleted here.
    delete item;
}

int SidePanelLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* SidePanelLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* SidePanelLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize SidePanelLayout::sizeHint() const
{
    const QSize main = m_main ? m_main->sizeHint() : QSize();
    // An unset QSize is -1 by -1, hence the clamp to 0.
    return {std::max(main.width(), 0) + m_panelWidth, std::max(main.height(), 0)};
}

QSize SidePanelLayout::minimumSize() const
{
    return {0, 0};
}

void SidePanelLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const Areas areas = split(rect, m_panelWidth);
    // Placed directly: a layout item would hold a widget at its minimum size.
    if (m_main)
        m_main->setGeometry(areas.main);
    if (m_panel)
        m_panel->setGeometry(areas.panel);
}

} // namespace ui
