#pragma once

#include "MarkerGeometry.h"
#include "Reading.h"

#include <QWidget>

#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class Fader;
class LevelChart;
class SpinEdit;

// The one window: the chart on the left, the fader and the settings on the
// right. It holds the reading and the dBFS reference voltage; the handlers
// below keep them, the labels, the captions and the chart in step.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    const level::LevelReading& reading() const { return m_reading; }
    double refVolts0dBFS() const { return m_refVolts0dBFS; }

    // Handlers. A null sender stands for a call by the program itself.
    void FormCreate(QObject* Sender);
    void tbVoltageChange(QObject* Sender);
    void btnPresetVoltage_10000Click(QObject* Sender);
    void btnVoltagePlusClick(QObject* Sender);
    void seTrackbarButtonStepChange(QObject* Sender);
    void rbVoltageRange_VClick(QObject* Sender);
    void rbConv_dBuClick(QObject* Sender);
    void ser0dbFSRefdBuChange(QObject* Sender);
    void seGraphScaleLogMaxChange(QObject* Sender);
    void seVoltageMaxChange(QObject* Sender);
    void seGraphScaleLinMaxChange(QObject* Sender);
    void cbLinkTrackbarGraphScaleClick(QObject* Sender);
    void ActGraphCopyToClipboardExecute(QObject* Sender);
    void Chart1AfterDraw(QPainter* painter);

private:
    void createControls();
    void wireEvents();
    void UpdateReading();
    void RefreshChart();
    void applyLeftAxisBounds(level::VoltageRange range);
    void applyGraphScaleLin();
    void copyLinked(SpinEdit* from, SpinEdit* to);
    void DrawLevelMarkers(QPainter& painter, const markergeometry::Overlay& overlay, const QString& family);
    void DrawOutOfRangeArrows(QPainter& painter, const markergeometry::Overlay& overlay);
    std::optional<level::VoltageRange> checkedRange() const;
    std::optional<level::LevelReference> checkedReference() const;
    std::string decimalSeparator() const;

    LevelChart* Chart1 = nullptr;
    QWidget* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    SpinEdit* seGraphScaleLinMin = nullptr;
    SpinEdit* seGraphScaleLinMax = nullptr;
    SpinEdit* seGraphScaleLogMin = nullptr;
    SpinEdit* seGraphScaleLogMax = nullptr;
    SpinEdit* seVoltageMax = nullptr;
    SpinEdit* seVoltageMin = nullptr;
    SpinEdit* seTrackbarButtonStep = nullptr;
    SpinEdit* ser0dbFSRefdBu = nullptr;
    QCheckBox* cbLinkTrackbarGraphScale = nullptr;
    Fader* tbVoltage = nullptr;
    QLabel* lblVoltageMax = nullptr;
    QLabel* lblVoltageMin = nullptr;
    QLabel* lblTrackbarPos = nullptr;
    QPushButton* btnPresetVoltage[8] = {};
    QPushButton* btnVoltagePlus = nullptr;
    QPushButton* btnVoltageMinus = nullptr;
    QRadioButton* rbVoltageRange[4] = {};
    QRadioButton* rbConv[6] = {};
    QObject* ActionList1 = nullptr;
    QAction* ActGraphCopyToClipboard = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copytoclipboard1 = nullptr;

    level::LevelReading m_reading;
    double m_refVolts0dBFS = 0.0;
    // The bound factor the left axis's bounds are expressed in, so that a
    // range switch with an unusable graph-scale pair can rescale them.
    double m_leftAxisFactor = 1.0;
};
