#pragma once

#include "level/FaderTarget.h"
#include "level/LevelTypes.h"
#include "level/Ranges.h"
#include "level/Reading.h"
#include "ui/WindowReading.h"

#include <QHash>
#include <QWidget>

#include <array>
#include <optional>
#include <string>

class QAction;
class QButtonGroup;
class QCheckBox;
class QColor;
class QGroupBox;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;

namespace chart {
class LevelChart;
} // namespace chart

namespace ui::controls {
class Fader;
class SpinEdit;
} // namespace ui::controls

namespace ui {

class ReadingActions;

// The one window: the chart on the left, the fader and the settings on the
// right. It holds the reading and the dBFS reference voltage; the handlers
// below keep them, the labels, the captions and the chart in step.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    const level::LevelReading& reading() const { return m_reading; }
    double refVolts0dBFS() const { return m_refVolts0dBFS; }

    // A typed target planned against the published fader frame: a wider
    // fader range goes in through the fader-range spin edits, then the fader
    // takes the step, as the user would set them.
    void setFaderTarget(const level::FaderTarget& target);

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

signals:
    // The reading, or how it is shown, changed: after every refresh of the chart.
    void readingPublished(const ui::WindowReading& reading);

private:
    // The controls made from the layout table, by name, and their tab orders.
    struct BuiltControls {
        QHash<QString, QWidget*> byName;
        QHash<QWidget*, int> tabOrders;
    };

    // The steps that make the window, in this order.
    BuiltControls buildFromLayout();
    void bindControls(const BuiltControls& built);
    void createRadioGroups(const BuiltControls& built);
    void createWindowLayout();
    void applyStoredValues(const BuiltControls& built);
    void setupChart();
    void createActions();
    void setTabChain(const BuiltControls& built);
    void wireEvents();

    void UpdateReading();
    void RefreshChart();
    void writeFaderBoundLabels(level::VoltageRange range);
    void applyLeftAxisBounds(level::VoltageRange range);
    void applyGraphScaleLin();
    void copyLinked(controls::SpinEdit* from, controls::SpinEdit* to);
    QRadioButton* rangeButton(level::VoltageRange range) const;
    QRadioButton* referenceButton(level::LevelReference reference) const;
    std::optional<level::VoltageRange> checkedRange() const;
    std::optional<level::LevelReference> checkedReference() const;
    std::string decimalSeparator() const;
    level::FaderFrame faderFrame() const;
    // The reading as the windows and commands beside this one see it, with
    // the chart title's halves as RefreshChart made them.
    WindowReading publishedReading(const level::ChartTitleHalves& titleHalves) const;

    chart::LevelChart* Chart1 = nullptr;
    QWidget* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    controls::SpinEdit* seGraphScaleLinMin = nullptr;
    controls::SpinEdit* seGraphScaleLinMax = nullptr;
    controls::SpinEdit* seGraphScaleLogMin = nullptr;
    controls::SpinEdit* seGraphScaleLogMax = nullptr;
    controls::SpinEdit* seVoltageMax = nullptr;
    controls::SpinEdit* seVoltageMin = nullptr;
    controls::SpinEdit* seTrackbarButtonStep = nullptr;
    controls::SpinEdit* ser0dbFSRefdBu = nullptr;
    QCheckBox* cbLinkTrackbarGraphScale = nullptr;
    controls::Fader* tbVoltage = nullptr;
    QLabel* lblVoltageMax = nullptr;
    QLabel* lblVoltageMin = nullptr;
    QLabel* lblTrackbarPos = nullptr;
    std::array<QPushButton*, level::kPresetCount> btnPresetVoltage{};
    QPushButton* btnVoltagePlus = nullptr;
    QPushButton* btnVoltageMinus = nullptr;
    // The display-range and level-reference radio buttons, each with its enum value as id.
    QButtonGroup* m_rangeGroup = nullptr;
    QButtonGroup* m_referenceGroup = nullptr;
    QObject* ActionList1 = nullptr;
    QAction* ActGraphCopyToClipboard = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copytoclipboard1 = nullptr;
    ReadingActions* m_readingActions = nullptr;

    level::LevelReading m_reading;
    double m_refVolts0dBFS = 0.0;
    // The bound factor the left axis's bounds are expressed in, so that a
    // range switch with an unusable graph-scale pair can rescale them.
    double m_leftAxisFactor = 1.0;
};

} // namespace ui
