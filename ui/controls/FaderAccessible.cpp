/*
 * Presents a Fader to assistive technology as a slider whose value can be read and set. The
 * factory creates the interface, which keeps no value of its own: reads ask the fader at that
 * moment, and a write goes through setPosition(), so clamping and changed() apply as for any other
 * move.
 */
#include "ui/controls/FaderAccessible.h"

#include "ui/controls/Fader.h"

#include <QAccessibleWidget>

namespace ui::controls {

namespace {

class FaderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit FaderAccessible(Fader* fader) : QAccessibleWidget(fader, QAccessible::Slider) {}

    Fader* fader() const { return static_cast<Fader*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast selects the value base before the pointer becomes void*; a plain `this` could
        // point at the other base.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // Without a value text the bare position is spoken, such as "775".
        if (t == QAccessible::Value)
            return fader()->valueText().isEmpty() ? QString::number(fader()->position()) : fader()->valueText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return fader()->position(); }
    void setCurrentValue(const QVariant& value) override { fader()->setPosition(value.toInt()); }
    QVariant maximumValue() const override { return fader()->maximum(); }
    QVariant minimumValue() const override { return fader()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }
};

} // namespace

QAccessibleInterface* faderAccessibleFactory(const QString& className, QObject* object)
{
    // Qt asks with the class's name as its meta-object gives it, namespace included.
    if (className == QLatin1String(Fader::staticMetaObject.className()) && object && object->isWidgetType())
        return new FaderAccessible(static_cast<Fader*>(object));
    // Null lets Qt go on to its other factories.
    return nullptr;
}

} // namespace ui::controls
