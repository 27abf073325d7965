#pragma once

#include <QWidget>

#include <optional>

class QAbstractButton;

namespace ui::controls {

// A vertical fader: maximum at the top, minimum at the bottom, a step button
// at each end. Every change of the position, by the program or by the user,
// goes through setPosition().
class Fader : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition NOTIFY changed)
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int buttonStep READ buttonStep WRITE setButtonStep)
    Q_PROPERTY(int pageSize READ pageSize WRITE setPageSize)
    Q_PROPERTY(QString valueText READ valueText WRITE setValueText)

public:
    explicit Fader(QWidget* parent = nullptr);

    int position() const { return m_position; }
    // A value equal to the position does nothing. Any other value is clamped
    // to minimum..maximum, stored, repainted, and changed() is emitted before
    // this returns, even when the clamped value equals the old position.
    void setPosition(int position);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // A bound is stored as given, never compared with the other one. A
    // position outside the bounds is pulled back and changed() is emitted;
    // otherwise nothing is emitted. With the minimum above the maximum the
    // position stays at the maximum.
    void setMinimum(int minimum);
    void setMaximum(int maximum);

    // Read at each press of a step button; writing it repaints nothing and emits nothing.
    int buttonStep() const { return m_buttonStep; }
    void setButtonStep(int step) { m_buttonStep = step; }

    int pageSize() const { return m_pageSize; }
    void setPageSize(int pageSize);

    // What the position stands for, as a screen reader speaks it.
    QString valueText() const { return m_valueText; }
    void setValueText(const QString& text);

    QAbstractButton* stepUpButton() const { return m_stepUp; }
    QAbstractButton* stepDownButton() const { return m_stepDown; }

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void pullIntoRange();
    std::optional<qint64> keyTarget(int key) const;
    int m_position = 0;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_buttonStep = 1;
    int m_pageSize = 10;
    QString m_valueText;
    QAbstractButton* m_stepUp = nullptr;
    QAbstractButton* m_stepDown = nullptr;

    bool m_dragging = false;   // the left button went down on the track or the thumb
    double m_grabOffset = 0.0; // press y minus thumb centre y, kept while dragging
    int m_wheelRemainder = 0;  // angle delta not yet worth a whole notch
    bool m_mouseInside = false;
    QPointF m_mousePos; // last known, valid while m_mouseInside

    void stepUpClicked();
    void stepDownClicked();
    void layoutButtons();
    void trackMouse(bool inside, const QPointF& pos);
    bool thumbHovered() const;

    // Geometry, all in device-independent pixels of this widget.
    double travelTop() const;    // thumb centre at the maximum
    double travelBottom() const; // thumb centre at the minimum
    QRectF trackRect() const;
    QRectF thumbRect() const;
    int positionAt(double thumbCentreY) const;
};

} // namespace ui::controls
