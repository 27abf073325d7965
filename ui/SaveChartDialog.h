#pragma once

#include "chart/ChartFile.h"

#include <QFileDialog>

class QComboBox;

namespace chart {
class LevelChart;
} // namespace chart

namespace ui {

// The file dialog of "Save chart as": Qt's own dialog, never the system's,
// so that it can offer the PNG's size (the chart's size on screen, 2× or 4×;
// SVG has none) beside the format. It opens on the folder it is given, and
// its listing reads names and attributes only, never a file's contents, so a
// folder with FIFOs or /proc cannot block it.
class SaveChartDialog : public QFileDialog {
    Q_OBJECT

public:
    SaveChartDialog(QWidget* parent, const QString& folder, const chart::LevelChart& chart);

    // The format of the name and filter as they stand.
    chart::FileFormat format() const;
    void selectFormat(chart::FileFormat format);
    // 1, 2 or 4 times the chart's size on screen.
    int pngScale() const;
    void selectPngScale(int scale);

private:
    void updateSizeChoice();

    QComboBox* m_size;
};

} // namespace ui
