#pragma once

#include "level/LevelSheet.h"
#include "level/LevelTypes.h"
#include "level/QuantityText.h"
#include "ui/WindowReading.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace ui {

// "All levels": a tool window beside the main window with the rows of the
// level sheet for the reading's voltage: r.m.s., peak, peak-to-peak and
// average, its level against every reference and its power into each load.
// The row of the checked reference stands out. Ctrl+C copies the selected
// rows, "Copy all" the whole table, both as tab-separated text.
class LevelsWindow : public QWidget {
    Q_OBJECT

public:
    explicit LevelsWindow(QWidget* parent);

    // The reading to show: its voltage, the checked reference and what 0 dBFS
    // stands for. A hidden window keeps it and shows it as it opens.
    void setReading(const ui::WindowReading& reading);

    // The rows as tab-separated text: all of them after a line naming the
    // voltage, or only the selected ones.
    QString allLevelsText() const;
    QString selectedLevelsText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showReading();
    void rebuildRows();
    void fillValues();
    void highlightRow(int row);
    QString valueText(std::size_t row) const;
    QString rowText(int row) const;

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
