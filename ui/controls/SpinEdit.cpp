#include "ui/controls/SpinEdit.h"

#include "chart/DesignPixels.h"
#include "ui/controls/ControlColors.h"
#include "ui/controls/NumberParsing.h"

#include "level/NumberText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace ui::controls {

namespace {

// The look of the field: a flat grey border, white spin buttons that turn
// light blue under the mouse and blue while pressed, near-black arrows.
constexpr QRgb kBorderColor = controlcolors::kBorder;
constexpr QRgb kFocusedTextColor = qRgb(59, 59, 59);
constexpr QRgb kButtonColor = controlcolors::kFace;
constexpr QRgb kButtonHoverColor = controlcolors::kHover;
constexpr QRgb kButtonPressedColor = controlcolors::kPressed;
constexpr QRgb kArrowColor = controlcolors::kGlyph;
constexpr QRgb kDisabledArrowColor = qRgb(160, 160, 160);

// Between the right edge of the field and its caption: 4 design pixels, like
// every other place in the layout.
constexpr int kCaptionGap = chart::fromDesign(4);

// A step of the integer kind beyond this saturates whatever the text held;
// bounding it first keeps the 64-bit sum exact.
constexpr double kIntegerStepBound = 8589934592.0; // 2^33

// The parts of the spin buttons' column: the style places the buttons, they
// are painted out to the border so that no strip of the field shows around them.
struct ButtonAreas {
    QRect up;
    QRect down;
};

ButtonAreas buttonAreas(const QRect& upButton, const QRect& downButton, const QRect& inside)
{
    const bool onLeft = upButton.center().x() < inside.center().x();
    const int left = onLeft ? inside.left() : std::min(upButton.left(), downButton.left());
    const int right = onLeft ? std::max(upButton.right(), downButton.right()) : inside.right();
    const int split = downButton.top();
    return {QRect(QPoint(left, inside.top()), QPoint(right, split - 1)),
            QRect(QPoint(left, split), QPoint(right, inside.bottom()))};
}

// A pixel arrow, 7 wide and 4 high where the button allows, centred in `area`.
void paintArrow(QPainter& painter, const QRect& area, bool upward, const QColor& color)
{
    const int rows = std::min({4, (area.width() - 1) / 2, area.height()});
    if (rows <= 0)
        return;
    const int width = 2 * rows - 1;
    const int left = area.left() + (area.width() - width) / 2;
    const int top = area.top() + (area.height() - rows) / 2;
    for (int row = 0; row < rows; ++row) {
        // Row 0 is the widest; it lies at the bottom of an up arrow.
        const int y = upward ? top + rows - 1 - row : top + row;
        painter.fillRect(QRect(left + row, y, width - 2 * row, 1), color);
    }
}

} // namespace

SpinEdit::SpinEdit(Kind kind, QWidget* parent) : QAbstractSpinBox(parent), m_kind(kind)
{
    setAccelerated(false);
    setButtonSymbols(UpDownArrows);
    setFrame(true);
    // The spin buttons light up under the mouse.
    setAttribute(Qt::WA_Hover);

    connect(lineEdit(), &QLineEdit::textEdited, this, &SpinEdit::changed);
    connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
        if (m_label)
            m_label->setObjectName(name.isEmpty() ? QString() : name + QStringLiteral("_label"));
    });

    updatePalette();
    attachLabel();
}

double SpinEdit::floatValue() const
{
    return parseFloat(lineEdit()->text(), locale());
}

void SpinEdit::setFloatValue(double value)
{
    const std::string separator = locale().decimalPoint().toStdString();
    lineEdit()->setText(QString::fromStdString(level::formatFixed(value, m_precision, separator)));
}

int SpinEdit::value() const
{
    return parseInt(lineEdit()->text(), locale());
}

void SpinEdit::setValue(int value)
{
    lineEdit()->setText(QString::number(value));
}

void SpinEdit::setColor(const QColor& color)
{
    m_color = color;
    updatePalette();
    update();
}

void SpinEdit::setPrecision(int decimals)
{
    m_precision = std::clamp(decimals, 0, level::kMaxDecimals);
}

void SpinEdit::setSteps(double small, double large)
{
    m_smallStep = small;
    m_largeStep = large;
}

QString SpinEdit::labelCaption() const
{
    return m_caption;
}

void SpinEdit::setLabelCaption(const QString& caption)
{
    m_caption = caption;
    if (m_label) {
        m_label->setText(caption);
        placeLabel();
    }
}

void SpinEdit::stepBy(int steps)
{
    // The wheel reports turns below one notch as a step of 0: the text stays
    // as the user left it.
    if (steps == 0)
        return;
    stepByAmount(steps * m_smallStep);
    selectAfterStep();
}

void SpinEdit::stepByAmount(double amount)
{
    if (m_kind == Kind::Integer) {
        const double bounded = std::isnan(amount) ? 0.0 : std::clamp(amount, -kIntegerStepBound, kIntegerStepBound);
        const std::int64_t next = std::int64_t{value()} + std::int64_t{std::llround(bounded)};
        const std::int64_t lowest = std::numeric_limits<int>::min();
        const std::int64_t highest = std::numeric_limits<int>::max();
        setValue(static_cast<int>(std::clamp(next, lowest, highest)));
    } else {
        double next = floatValue() + amount;
        if (std::isinf(next))
            next = std::copysign(std::numeric_limits<double>::max(), next);
        setFloatValue(next);
    }
    emit changed();
}

void SpinEdit::selectAfterStep()
{
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State SpinEdit::validate(QString& input, int& pos) const
{
    Q_UNUSED(input)
    Q_UNUSED(pos)
    return QValidator::Acceptable;
}

void SpinEdit::fixup(QString& input) const
{
    Q_UNUSED(input)
}

Qt::KeyboardModifiers SpinEdit::withoutStepModifier(Qt::KeyboardModifiers modifiers) const
{
    // With the style's step modifier (Ctrl by default) held, the base class
    // takes ten small steps at a time.
    const auto stepModifier = Qt::KeyboardModifiers::fromInt(
        style()->styleHint(QStyle::SH_SpinBox_StepModifier, nullptr, this));
    return modifiers & ~stepModifier;
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The base class would take ten small steps; these keys take one large step.
        event->accept();
        stepByAmount(key == Qt::Key_PageUp ? m_largeStep : -m_largeStep);
        selectAfterStep();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const Qt::KeyboardModifiers modifiers = withoutStepModifier(event->modifiers());
        if (modifiers != event->modifiers()) {
            QKeyEvent plain(event->type(), key, modifiers, event->text(), event->isAutoRepeat(),
                            static_cast<quint16>(event->count()));
            QAbstractSpinBox::keyPressEvent(&plain);
            event->setAccepted(plain.isAccepted());
            return;
        }
        break;
    }
    default:
        break;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::wheelEvent(QWheelEvent* event)
{
    // A notch is one small step, whatever modifier is held.
    const Qt::KeyboardModifiers modifiers = withoutStepModifier(event->modifiers());
    if (modifiers == event->modifiers()) {
        QAbstractSpinBox::wheelEvent(event);
        return;
    }
    QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                      event->buttons(), modifiers, event->phase(), event->inverted(), event->source(),
                      event->pointingDevice());
    QAbstractSpinBox::wheelEvent(&plain);
    event->setAccepted(plain.isAccepted());
}

bool SpinEdit::event(QEvent* event)
{
    const bool result = QAbstractSpinBox::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        attachLabel();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        placeLabel();
        break;
    case QEvent::Show:
        placeLabel();
        syncLabelVisibility();
        break;
    case QEvent::Hide:
    case QEvent::HideToParent:
        syncLabelVisibility();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        updatePalette();
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The buttons are painted beyond the rectangles the base class repaints.
        update();
        break;
    default:
        break;
    }
    return result;
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_label && event->type() == QEvent::FontChange) {
        // The label takes its new size hint only once it has handled the event.
        QMetaObject::invokeMethod(this, &SpinEdit::placeLabel, Qt::QueuedConnection);
    }
    return QAbstractSpinBox::eventFilter(watched, event);
}

void SpinEdit::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOptionSpinBox option;
    initStyleOption(&option);

    QPainter painter(this);
    const QRect outline = rect();
    painter.fillRect(outline, m_color);

    if (option.subControls & (QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown)) {
        const QRect upButton = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, this);
        const QRect downButton = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, this);
        const ButtonAreas areas = buttonAreas(upButton, downButton, outline.adjusted(1, 1, -1, -1));
        const bool enabled = isEnabled();
        const bool pressed = option.state & QStyle::State_Sunken;
        const QColor arrow = enabled ? QColor(kArrowColor) : QColor(kDisabledArrowColor);
        const auto paintButton = [&](QStyle::SubControl control, const QRect& area, bool upward) {
            QColor fill = kButtonColor;
            if (enabled && option.activeSubControls == control)
                fill = pressed ? QColor(kButtonPressedColor) : QColor(kButtonHoverColor);
            painter.fillRect(area, fill);
            paintArrow(painter, area, upward, arrow);
        };
        paintButton(QStyle::SC_SpinBoxUp, areas.up, true);
        paintButton(QStyle::SC_SpinBoxDown, areas.down, false);
    }

    painter.setPen(QColor(kBorderColor));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outline.adjusted(0, 0, -1, -1));
}

void SpinEdit::updatePalette()
{
    // The field keeps its colour while focused; only the text darkens.
    QPalette colors = palette();
    colors.setColor(QPalette::Base, m_color);
    const QColor text = hasFocus() ? QColor(kFocusedTextColor)
                                   : QApplication::palette(this).color(QPalette::Active, QPalette::Text);
    colors.setColor(QPalette::Active, QPalette::Text, text);
    colors.setColor(QPalette::Inactive, QPalette::Text, text);
    setPalette(colors);
}

void SpinEdit::attachLabel()
{
    QWidget* const parent = parentWidget();
    if (!parent) {
        // Kept out of sight with the field until the field has a parent again.
        if (m_label && m_label->parentWidget() != this) {
            m_label->setParent(this);
            m_label->hide();
        }
        return;
    }

    if (!m_label) {
        m_label = new QLabel(parent);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setText(m_caption);
        m_label->setBuddy(this);
        if (!objectName().isEmpty())
            m_label->setObjectName(objectName() + QStringLiteral("_label"));
        m_label->installEventFilter(this);
        // The caption goes with the field, also when the field alone is deleted.
        connect(this, &QObject::destroyed, m_label, [label = m_label] { delete label; });
    } else if (m_label->parentWidget() != parent) {
        m_label->setParent(parent);
    }
    syncLabelVisibility();
    placeLabel();
}

void SpinEdit::placeLabel()
{
    if (!m_label || !parentWidget() || m_label->parentWidget() != parentWidget())
        return;
    m_label->adjustSize();
    const QRect field = geometry();
    m_label->move(field.x() + field.width() + kCaptionGap, field.y() + (field.height() - m_label->height()) / 2);
}

void SpinEdit::syncLabelVisibility()
{
    // The caption follows the field's own show() and hide() (a hide() while
    // the parent is hidden sends no Hide event, only HideToParent); when the
    // parent hides or shows, both go with it anyway.
    if (!m_label || !parentWidget() || m_label->parentWidget() != parentWidget())
        return;
    if (m_label->isHidden() != isHidden())
        m_label->setHidden(isHidden());
}

} // namespace ui::controls
