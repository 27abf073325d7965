#pragma once

#include "level/Waveform.h"
#include "ui/ToolWindow.h"
#include "ui/WindowReading.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableView;

namespace ui {

class LevelSheetModel;

// "All levels": a tool window beside the main window with the rows of the
// level sheet for the reading's voltage: r.m.s., peak, peak-to-peak and
// average after the chosen waveform, its level against every reference and
// named alignment and its power into each load, with 0 dBu as 1 mW into
// 600 ohms. The row of the checked reference stands out. "Copy all" copies
// every row, Ctrl+C the selected ones (all when none is), as tab-separated
// cells a spreadsheet reads: name, plain number, unit.
class LevelsWindow : public ToolWindow {
    Q_OBJECT

public:
    explicit LevelsWindow(QWidget* mainWindow);

    // The reading to show: its voltage, the checked reference and what 0 dBFS
    // stands for. A hidden window keeps it and shows it as it opens.
    void setReading(const ui::WindowReading& reading);

    // The chosen waveform, which the peak and average rows follow.
    level::Waveform waveform() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createWaveformChoice();
    void waveformChanged();
    void showReading();

    LevelSheetModel* m_model = nullptr;
    QComboBox* cbLevelsWaveform = nullptr;
    QDoubleSpinBox* sbLevelsCrestFactor = nullptr;
    QTableView* tblLevels = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* btnCopyAllLevels = nullptr;

    WindowReading m_reading;
};

} // namespace ui
