#pragma once

#include "chart/RecordingPlotGeometry.h"

#include <QFont>

class QPainter;

namespace chart {

// Draws the recording plot the layout describes, on black as the level chart:
// grid, axes and labels, the reference lines, the clipped runs, both series
// and the legend, or the note of an empty plot.
void paintRecordingPlot(QPainter& painter, const recordinggeometry::PlotLayout& layout, const QFont& font);

} // namespace chart
