#pragma once

#include <QList>
#include <QWidget>

namespace ui::controls {

// A horizontal level meter, a bar per channel, from kFloorDbfs to 0 dBFS:
// the level as a filled bar (green, yellow above -18 dBFS, red above -6),
// the held peak as a line, and a clip mark at the right end that lights
// while `clipped` is set. Levels below the floor, and -infinity, draw no bar.
class LevelMeterBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QList<double> levelsDbfs READ levelsDbfs WRITE setLevelsDbfs)
    Q_PROPERTY(QList<double> peakHoldsDbfs READ peakHoldsDbfs WRITE setPeakHoldsDbfs)
    Q_PROPERTY(bool clipped READ clipped WRITE setClipped)

public:
    explicit LevelMeterBar(QWidget* parent = nullptr);

    QList<double> levelsDbfs() const { return m_levels; }
    void setLevelsDbfs(const QList<double>& levels);
    QList<double> peakHoldsDbfs() const { return m_holds; }
    void setPeakHoldsDbfs(const QList<double>& holds);
    bool clipped() const { return m_clipped; }
    void setClipped(bool clipped);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double kFloorDbfs = -60.0;

signals:
    // The clip mark was clicked: the owner may clear it.
    void clipMarkClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect clipMarkRect() const;
    QRect scaleRect() const;

    QList<double> m_levels;
    QList<double> m_holds;
    bool m_clipped = false;
};

// Where `dBFS` stands on a scale `width` pixels wide from kFloorDbfs (0) to
// 0 dBFS (width), clamped to the scale; -infinity at 0.
int meterX(double dBFS, int width);

} // namespace ui::controls
