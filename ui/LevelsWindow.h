#pragma once

#include "level/LevelSheet.h"
#include "level/QuantityText.h"
#include "level/Waveform.h"
#include "ui/WindowReading.h"

#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ui {

// "All levels": a tool window beside the main window with the rows of the
// level sheet for the reading's voltage: r.m.s., peak, peak-to-peak and
// average after the chosen waveform, its level against every reference and
// named alignment and its power into each load, with 0 dBu as 1 mW into
// 600 ohms. The row of the checked reference stands out. "Copy all" copies
// every row, Ctrl+C the selected ones (all when none is), as tab-separated
// cells a spreadsheet reads: name, plain number, unit.
class LevelsWindow : public QWidget {
    Q_OBJECT

public:
    explicit LevelsWindow(QWidget* parent);
    ~LevelsWindow() override;

    // The reading to show: its voltage, the checked reference and what 0 dBFS
    // stands for. A hidden window keeps it and shows it as it opens.
    void setReading(const ui::WindowReading& reading);

    // The chosen waveform, which the peak and average rows follow.
    level::Waveform waveform() const;

    // The rows as tab-separated lines after the header "Quantity\tValue\tUnit":
    // all of them, or only the selected ones.
    QString allLevelsText() const;
    QString selectedLevelsText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createWaveformChoice();
    void waveformChanged();
    void showReading();
    void rebuildRows();
    void fillValues();
    void highlightRow(int row);
    QString valueText(std::size_t row) const;
    QString rowsText(const std::vector<int>& rows) const;

    QComboBox* cbLevelsWaveform = nullptr;
    QDoubleSpinBox* sbLevelsCrestFactor = nullptr;
    QTableWidget* tblLevels = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* btnCopyAllLevels = nullptr;

    level::LevelSheet m_sheet;
    std::vector<level::Conversion> m_values;
    WindowReading m_reading;
    int m_highlighted = -1;
    level::TextRule m_textRule; // the window's decimal separator, and "µ"
};

} // namespace ui
