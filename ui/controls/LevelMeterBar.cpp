/*
 * Paints level bars, held peaks, a clip mark and a numbered scale from two lists and a flag. Each
 * setter ignores an equal value, otherwise stores it and schedules a repaint, and paintEvent()
 * reads the stored state. Bars, peaks and scale marks get their x from meterX() over the same
 * width, which keeps them aligned.
 */
#include "ui/controls/LevelMeterBar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace ui::controls {
namespace {

constexpr int kBarHeight = 12;
constexpr int kBarGap = 3;
constexpr int kClipWidth = 14;
constexpr double kScaleMarks[] = {-60, -50, -40, -30, -20, -18, -10, -6, -3, 0};

// The bounds are exclusive: exactly -6 is yellow and exactly -18 is green. The whole bar takes the
// one colour of its level.
QColor barColour(double dBFS)
{
    if (dBFS > -6.0)
        return QColor(0xd0, 0x30, 0x30);
    if (dBFS > -18.0)
        return QColor(0xe0, 0xb0, 0x20);
    return QColor(0x30, 0xa0, 0x40);
}

} // namespace

// Linear in dB: -30 on a width of 300 gives 30 / 60 = 0.5, so 150.
int meterX(double dBFS, int width)
{
    // Written as a negation so that NaN also ends here and never reaches lround().
    if (!(dBFS > LevelMeterBar::kFloorDbfs))
        return 0;
    const double part = std::min(1.0, (dBFS - LevelMeterBar::kFloorDbfs) / -LevelMeterBar::kFloorDbfs);
    return static_cast<int>(std::lround(part * width));
}

LevelMeterBar::LevelMeterBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The gaps and the ground behind the scale are not painted here, so Qt has to fill the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void LevelMeterBar::setLevelsDbfs(const QList<double>& levels)
{
    if (levels == m_levels)
        return;
    // Only the number of bars changes the size hint; new values alone need no new layout.
    const bool resized = levels.size() != m_levels.size();
    m_levels = levels;
    if (resized)
        updateGeometry();
    update();
}

void LevelMeterBar::setPeakHoldsDbfs(const QList<double>& holds)
{
    if (holds == m_holds)
        return;
    m_holds = holds;
    update();
}

void LevelMeterBar::setClipped(bool clipped)
{
    if (clipped == m_clipped)
        return;
    m_clipped = clipped;
    update();
}

QSize LevelMeterBar::sizeHint() const
{
    // An empty list still takes the room of one bar.
    const int bars = std::max<int>(1, static_cast<int>(m_levels.size()));
    const int scale = fontMetrics().height();
    return {360, bars * (kBarHeight + kBarGap) + scale + 2};
}

QSize LevelMeterBar::minimumSizeHint() const
{
    return {160, sizeHint().height()};
}

QRect LevelMeterBar::scaleRect() const
{
    return {0, 0, std::max(0, width() - kClipWidth - 4), height()};
}

QRect LevelMeterBar::clipMarkRect() const
{
    const int bars = std::max<int>(1, static_cast<int>(m_levels.size()));
    // The gap after the last bar is left out: two bars give 2 * 15 - 3 = 27, the bottom of the
    // second bar.
    return {width() - kClipWidth, 0, kClipWidth, bars * (kBarHeight + kBarGap) - kBarGap};
}

void LevelMeterBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect scale = scaleRect();
    const int bars = std::max<int>(1, static_cast<int>(m_levels.size()));
    for (int i = 0; i < bars; ++i) {
        const QRect track(scale.left(), i * (kBarHeight + kBarGap), scale.width(), kBarHeight);
        painter.fillRect(track, pal.color(QPalette::Base).darker(110));
        if (i < m_levels.size()) {
            const double level = m_levels.at(i);
            const int x = meterX(level, track.width());
            painter.fillRect(QRect(track.left(), track.top(), x, track.height()), barColour(level));
        }
        // The lists may differ in length; holds beyond the drawn bars are not shown.
        if (i < m_holds.size() && m_holds.at(i) > kFloorDbfs) {
            // At 0 dBFS meterX() returns the full width, one past the last pixel. On a width of
            // 300, x becomes 299 and the line covers 298 and 299.
            const int x = std::min(track.width() - 1, meterX(m_holds.at(i), track.width()));
            painter.fillRect(QRect(track.left() + x - 1, track.top(), 2, track.height()), pal.color(QPalette::Text));
        }
    }
    const QRect clip = clipMarkRect();
    painter.fillRect(clip, m_clipped ? QColor(0xe0, 0x20, 0x20) : pal.color(QPalette::Base).darker(110));
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawRect(clip.adjusted(0, 0, -1, -1));

    // The scale under the bars: marks and their numbers.
    painter.setPen(pal.color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    const int top = bars * (kBarHeight + kBarGap);
    for (const double mark : kScaleMarks) {
        const int x = scale.left() + meterX(mark, scale.width());
        painter.drawLine(x, top - kBarGap + 1, x, top);
        const QString text = QString::number(mark, 'f', 0);
        const int textWidth = metrics.horizontalAdvance(text);
        // Numbers are centred under their marks but pushed inwards at the ends. The inner max
        // keeps the upper bound from falling below 0, which std::clamp does not allow.
        const int left = std::clamp(x - textWidth / 2, 0, std::max(0, scale.right() - textWidth));
        painter.drawText(left, top + metrics.ascent(), text);
    }
}

void LevelMeterBar::mousePressEvent(QMouseEvent* event)
{
    // The click only emits; the mark stays lit until setClipped(false).
    if (event->button() == Qt::LeftButton && clipMarkRect().contains(event->position().toPoint()))
        emit clipMarkClicked();
    QWidget::mousePressEvent(event);
}

} // namespace ui::controls
