#pragma once

#include <QAbstractSpinBox>
#include <QColor>

class QLabel;

namespace ui::controls {

// An edit field with spin buttons whose text is the truth: the value is
// parsed from the text whenever it is read, so any text is accepted and no
// read ever fails. A caption label stands to the right of the field.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(double floatValue READ floatValue WRITE setFloatValue)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(int precision READ precision WRITE setPrecision)
    Q_PROPERTY(QString labelCaption READ labelCaption WRITE setLabelCaption)

public:
    enum class Kind { Float, Integer };

    explicit SpinEdit(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }

    // The text read as a number in the widget's locale: blanks trimmed, an
    // empty text is 0, a text that is no (finite) number is 0, the minimum.
    double floatValue() const;
    // Writes the value with precision() decimals; emits nothing.
    void setFloatValue(double value);

    // The text read as a whole number: empty is 0, anything else that is no
    // whole number (decimals included) is 0.
    int value() const;
    // Writes the whole number; emits nothing.
    void setValue(int value);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    int precision() const { return m_precision; }
    void setPrecision(int decimals);

    // The small step (arrows, wheel, spin buttons) and the large step (Page Up/Down).
    void setSteps(double small, double large);
    double smallStep() const { return m_smallStep; }
    double largeStep() const { return m_largeStep; }

    QString labelCaption() const;
    void setLabelCaption(const QString& caption);
    QLabel* captionLabel() const { return m_label; }

    void stepBy(int steps) override;

signals:
    // Every change of the value by the user: each edit of the text, each step.
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void stepByAmount(double amount);
    void selectAfterStep();
    Qt::KeyboardModifiers withoutStepModifier(Qt::KeyboardModifiers modifiers) const;
    void updatePalette();
    void attachLabel();
    void placeLabel();
    void syncLabelVisibility();

    Kind m_kind;
    QColor m_color = Qt::white;
    int m_precision = 0;
    double m_smallStep = 1.0;
    double m_largeStep = 10.0;
    QLabel* m_label = nullptr;
    QString m_caption;
};

} // namespace ui::controls
