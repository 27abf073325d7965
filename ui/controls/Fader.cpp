#include "ui/controls/Fader.h"

#include "chart/DesignPixels.h"
#include "ui/controls/ControlColors.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ui::controls {

namespace {

// Sizes were drawn at 144 ppi; the widget works in device-independent
// pixels (96 ppi), so each design size is scaled by 96/144 and rounded.
constexpr int kButtonSize = chart::fromDesign(20);  // 13: square step buttons
constexpr int kThumbLength = chart::fromDesign(30); // 20: along the track
constexpr int kThumbWidth = chart::fromDesign(24);  // 16: across the track
constexpr int kTrackWidth = 4;
constexpr int kTrackGap = 3;     // between a step button and the track's end
constexpr int kTickCount = 10;   // tick marks at tenths of the travel
constexpr int kWheelNotch = 120; // angle delta of one wheel notch

using controlcolors::kBorder;
using controlcolors::kFace;
using controlcolors::kGlyph;
using controlcolors::kHover;
using controlcolors::kPressed;
constexpr QRgb kTrackFill = qRgb(0, 0, 0);
constexpr QRgb kFocus = qRgb(0, 120, 215);

int saturate(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The vertical line the track, the thumb and the buttons are centred on.
double centreX(int width)
{
    return double(width / 2); // NOLINT(bugprone-integer-division): on a whole pixel, as the thumb is drawn
}

// Thumb centre y for a value: the maximum at `top`, the minimum at `bottom`.
// Values outside the range stay at the nearest end; with minimum >= maximum
// everything sits at the top, where the maximum is.
double yForValue(int value, int minimum, int maximum, double top, double bottom)
{
    if (minimum >= maximum)
        return top;
    const double fraction = (double(value) - minimum) / (double(maximum) - minimum);
    return bottom - std::clamp(fraction, 0.0, 1.0) * (bottom - top);
}

// The value whose thumb centre lies nearest to y, within minimum..maximum.
// With minimum >= maximum (or no room to travel) every y gives the maximum.
int valueForY(double y, int minimum, int maximum, double top, double bottom)
{
    if (minimum >= maximum || !(bottom > top))
        return maximum;
    const double fraction = std::clamp((bottom - y) / (bottom - top), 0.0, 1.0);
    const qint64 span = qint64(maximum) - minimum;
    const qint64 value = minimum + std::llround(fraction * double(span));
    return int(std::clamp<qint64>(value, minimum, maximum));
}

QColor faceColor(bool pressed, bool hovered)
{
    if (pressed)
        return QColor(kPressed);
    return QColor(hovered ? kHover : kFace);
}

// A small square button with a triangle pointing to its end of the fader.
class StepButton : public QAbstractButton {
public:
    enum class Direction { Up, Down };

    StepButton(Direction direction, QWidget* parent) : QAbstractButton(parent), m_direction(direction)
    {
        setFocusPolicy(Qt::NoFocus);
        setAutoRepeat(true);
        setAutoRepeatDelay(400);
        setAutoRepeatInterval(100);
        setAttribute(Qt::WA_Hover); // repaint on enter and leave
    }

    QSize sizeHint() const override { return {kButtonSize, kButtonSize}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);

        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(QColor(kBorder), 1.0));
        painter.setBrush(faceColor(isDown(), underMouse() && isEnabled()));
        painter.drawRoundedRect(face, 2.0, 2.0);

        const QPointF c = face.center();
        const double halfWidth = 3.5;
        const double halfHeight = 2.0;
        const double tip = m_direction == Direction::Up ? -halfHeight : halfHeight;
        const QPointF triangle[3] = {
            {c.x() - halfWidth, c.y() - tip},
            {c.x() + halfWidth, c.y() - tip},
            {c.x(), c.y() + tip},
        };
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(isEnabled() ? kGlyph : kBorder));
        painter.drawPolygon(triangle, 3);
    }

private:
    Direction m_direction;
};

} // namespace

Fader::Fader(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // for the thumb's hover colour
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    m_stepUp = new StepButton(StepButton::Direction::Up, this);
    m_stepUp->setObjectName(QStringLiteral("btnStepUp"));
    m_stepDown = new StepButton(StepButton::Direction::Down, this);
    m_stepDown->setObjectName(QStringLiteral("btnStepDown"));
    connect(m_stepUp, &QAbstractButton::clicked, this, &Fader::stepUpClicked);
    connect(m_stepDown, &QAbstractButton::clicked, this, &Fader::stepDownClicked);

    layoutButtons();
}

void Fader::setValueText(const QString& text)
{
    if (text == m_valueText)
        return;
    m_valueText = text;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, m_position);
        QAccessible::updateAccessibility(&event);
    }
}

void Fader::setPosition(int position)
{
    if (position == m_position)
        return;
    m_position = std::min(std::max(position, m_minimum), m_maximum);
    update();
    emit changed();
}

void Fader::setMinimum(int minimum)
{
    m_minimum = minimum;
    update();
    pullIntoRange();
}

void Fader::setMaximum(int maximum)
{
    m_maximum = maximum;
    update();
    pullIntoRange();
}

// In a range in order, only the bound just written can have crossed the
// position. A range left with its minimum above its maximum holds the
// position at the maximum until a later bound puts it in order again.
void Fader::pullIntoRange()
{
    if (m_position < m_minimum || m_position > m_maximum) {
        m_position = std::min(std::max(m_position, m_minimum), m_maximum);
        emit changed();
    }
}

void Fader::setPageSize(int pageSize)
{
    m_pageSize = std::max(pageSize, 1);
    update();
}

QSize Fader::sizeHint() const
{
    return {chart::fromDesign(65), chart::fromDesign(582)}; // 43 x 388
}

void Fader::stepUpClicked()
{
    if (m_position >= m_maximum)
        return;
    setPosition(saturate(qint64(m_position) + m_buttonStep));
}

void Fader::stepDownClicked()
{
    if (m_position <= m_minimum)
        return;
    setPosition(saturate(qint64(m_position) - m_buttonStep));
}

void Fader::layoutButtons()
{
    const int x = int(centreX(width())) - kButtonSize / 2;
    m_stepUp->setGeometry(x, 0, kButtonSize, kButtonSize);
    m_stepDown->setGeometry(x, height() - kButtonSize, kButtonSize, kButtonSize);
}

double Fader::travelTop() const
{
    return kButtonSize + kThumbLength / 2.0;
}

double Fader::travelBottom() const
{
    return std::max(travelTop(), height() - kButtonSize - kThumbLength / 2.0);
}

QRectF Fader::trackRect() const
{
    const double top = kButtonSize + kTrackGap;
    const double bottom = std::max(top, double(height() - kButtonSize - kTrackGap));
    return {centreX(width()) - kTrackWidth / 2.0, top, double(kTrackWidth), bottom - top};
}

QRectF Fader::thumbRect() const
{
    const double y = yForValue(m_position, m_minimum, m_maximum, travelTop(), travelBottom());
    return {centreX(width()) - kThumbWidth / 2.0, y - kThumbLength / 2.0, double(kThumbWidth), double(kThumbLength)};
}

int Fader::positionAt(double thumbCentreY) const
{
    return valueForY(thumbCentreY, m_minimum, m_maximum, travelTop(), travelBottom());
}

bool Fader::thumbHovered() const
{
    return m_mouseInside && thumbRect().contains(m_mousePos);
}

void Fader::trackMouse(bool inside, const QPointF& pos)
{
    const bool wasHovered = thumbHovered();
    m_mouseInside = inside;
    m_mousePos = pos;
    if (thumbHovered() != wasHovered)
        update();
}

void Fader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Ticks beside the track; lines on pixel centres stay crisp.
    const double cx = centreX(width());
    const double top = travelTop();
    const double bottom = travelBottom();
    painter.setPen(QPen(QColor(kBorder), 1.0));
    for (int i = 0; i <= kTickCount; ++i) {
        const double y = std::floor(top + (bottom - top) * i / kTickCount) + 0.5;
        const double inner = kThumbWidth / 2.0 + 2.0;
        const double outer = inner + (i % 5 == 0 ? 7.0 : 4.0);
        painter.drawLine(QPointF(cx - outer, y), QPointF(cx - inner, y));
        painter.drawLine(QPointF(cx + inner, y), QPointF(cx + outer, y));
    }

    // The track.
    painter.setBrush(QColor(kTrackFill));
    painter.drawRoundedRect(trackRect().adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);

    // The thumb, with a line across it at the exact position.
    const bool focused = hasFocus();
    const double penWidth = focused ? 2.0 : 1.0;
    const QRectF thumb = thumbRect();
    painter.setPen(QPen(QColor(focused ? kFocus : kBorder), penWidth));
    painter.setBrush(faceColor(m_dragging, thumbHovered()));
    const double inset = penWidth / 2.0;
    painter.drawRoundedRect(thumb.adjusted(inset, inset, -inset, -inset), 3.0, 3.0);
    const double lineY = std::floor(thumb.center().y()) + 0.5;
    painter.setPen(QPen(QColor(kBorder), 1.0));
    painter.drawLine(QPointF(thumb.left() + 4.0, lineY), QPointF(thumb.right() - 4.0, lineY));
}

void Fader::resizeEvent(QResizeEvent* event)
{
    layoutButtons();
    QWidget::resizeEvent(event);
}

// Where a key sends the position, in 64 bits so that no end of the int range
// overflows; nothing for a key the fader does not take.
std::optional<qint64> Fader::keyTarget(int key) const
{
    const qint64 position = m_position;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        return position + 1;
    case Qt::Key_Down:
    case Qt::Key_Left:
        return position - 1;
    case Qt::Key_Home:
        return m_maximum;
    case Qt::Key_End:
        return m_minimum;
    case Qt::Key_PageUp:
        return m_pageSize * (position / m_pageSize + 1);
    case Qt::Key_PageDown:
        return m_pageSize * (position / m_pageSize - 1);
    default:
        return std::nullopt;
    }
}

void Fader::keyPressEvent(QKeyEvent* event)
{
    const std::optional<qint64> target = keyTarget(event->key());
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    setPosition(saturate(*target));
}

void Fader::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    const qint64 total = qint64(m_wheelRemainder) + delta;
    const qint64 notches = total / kWheelNotch;
    m_wheelRemainder = int(total % kWheelNotch);
    if (notches != 0)
        setPosition(saturate(m_position + notches));
}

void Fader::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    const bool onTrack = pos.y() >= kButtonSize && pos.y() < height() - kButtonSize;
    if (event->button() != Qt::LeftButton || !onTrack) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    trackMouse(true, pos);
    m_dragging = true;
    update();
    const QRectF thumb = thumbRect();
    if (thumb.contains(pos)) {
        m_grabOffset = pos.y() - thumb.center().y();
    } else {
        m_grabOffset = 0.0;
        setPosition(positionAt(pos.y()));
    }
}

void Fader::mouseMoveEvent(QMouseEvent* event)
{
    trackMouse(true, event->position());
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    setPosition(positionAt(event->position().y() - m_grabOffset));
}

void Fader::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    trackMouse(rect().contains(event->position().toPoint()), event->position());
    m_dragging = false;
    update();
}

void Fader::enterEvent(QEnterEvent* event)
{
    trackMouse(true, event->position());
    QWidget::enterEvent(event);
}

void Fader::leaveEvent(QEvent* event)
{
    trackMouse(false, m_mousePos);
    QWidget::leaveEvent(event);
}

} // namespace ui::controls
