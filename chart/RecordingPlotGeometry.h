#pragma once

#include "chart/ChartPalette.h"
#include "chart/RecordingTrace.h"

#include <QColor>
#include <QFont>
#include <QLine>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// Pure geometry of the recording plot. As in the level chart, a plot
// rectangle's edges are rows and columns drawn on: left() = L, right() = R,
// top() = T, bottom() = B. Time runs from 0 at L to the recording's length at
// R; dB from the range's bottom at B to its top at T.
namespace chart::recordinggeometry {

// The dB axis shows -60 ... +6 dB. A loudness below it or a true peak above it
// widens it in 6 dB steps, at most to -120 ... +24 dB; a value beyond even
// that is drawn on the edge.
inline constexpr double kDbBottom = -60.0;
inline constexpr double kDbTop = 6.0;
inline constexpr double kDbWidenStep = 6.0;
inline constexpr double kDbFloor = -120.0;
inline constexpr double kDbCeiling = 24.0;

struct DbRange {
    double bottom = kDbBottom;
    double top = kDbTop;
};

DbRange dbRange(const RecordingTrace& trace);

// The time the plot spans: the recording's length, or the end of its last
// point when that lies later.
double traceSeconds(const RecordingTrace& trace);

// Where point `index` stands: at the end of its step.
double pointSeconds(std::size_t index, double stepSeconds);

// The column of a time on a plot spanning `span` seconds, the row of a dB
// value; both rounded to the nearest pixel and held to the plot.
int columnOf(double seconds, double span, const QRect& plot);
int rowOf(double db, const DbRange& range, const QRect& plot);

// A dB value as the plot writes it: a true minus sign, a plus before a value
// above 0.
QString dbText(double db, int decimals);

// The dB axis's values: multiples of 6, 12, 24 or 48 dB, the smallest step
// whose rows stand at least `minSpacing` apart.
std::vector<double> dbTickValues(const DbRange& range, int plotHeight, int minSpacing);

// A time as the time axis writes it: "2.5 s" and "40 s" on a plot shorter
// than a minute, "1:05" up to an hour, "1:00:05" beyond.
QString timeText(double seconds, double span, double step);

// The steps the time axis chooses from, smallest first: 1-2-5 of tenths of a
// second (only on a plot shorter than a minute), of seconds up to 20 s and of
// minutes up to 20 min, each followed by the clock's 30, then 1-2-5 of hours
// up to 10 h.
std::vector<double> timeSteps(double span);

// A tick of an axis: its row (dB) or column (time), its label and where the
// label stands.
struct Tick {
    int position = 0;
    QString text;
    QRect textRect;
};

// The time axis's ticks: those of the smallest step whose labels, centred on
// their columns, stand at least `labelGap` pixels apart, with none leaving the
// widget (0 ... widgetWidth - 1). Labels stand from row `labelTop`.
std::vector<Tick> timeTicks(double span, const QRect& plot, const QFont& font, int labelGap, int labelTop,
                            int widgetWidth);

// The polylines of a series, one for each run of values without a gap
// (none, or not finite). Where several points fall on one column, the column
// keeps the first, the highest, the lowest and the last of them, so that a
// long recording keeps its peaks and the line its way in and out.
std::vector<QPolygon> seriesPolylines(const std::vector<std::optional<double>>& values, double stepSeconds, double span,
                                      const DbRange& range, const QRect& plot);

// The columns of a clipped run, both drawn on: at least one, so that a run of
// a single sample stays visible on an hour's plot.
struct ColumnSpan {
    int from = 0;
    int to = 0;
};

std::vector<ColumnSpan> clipColumns(const std::vector<std::pair<double, double>>& spans, double span,
                                    const QRect& plot);

// The reference lines, highest first, with their labels and colours. A label
// stands right of the plot at its line's end, above, beside or below its row:
// 0 dBFS and -1 dBTP lie a few pixels apart, so one goes above, one below.
enum class LabelSide { Above, Beside, Below };

struct ReferenceLine {
    double db;
    const char* text; // UTF-8
    QRgb colour;
    LabelSide side;
};

inline constexpr std::array<ReferenceLine, 3> kReferenceLines{{
    {0.0, "0 dBFS", chartpalette::kFullScaleLine, LabelSide::Above},
    {-1.0, "\u22121 dBTP", chartpalette::kTruePeakLine, LabelSide::Below},
    {-23.0, "\u221223 LUFS", chartpalette::kLoudnessLine, LabelSide::Beside},
}};

struct ReferenceMark {
    int y = 0;
    QString text;
    QRect textRect; // left-aligned right of the plot; pushed down clear of the label above it
    QRgb colour = 0;
};

struct LegendEntry {
    QLine sample; // a short stretch of the series' line
    QRect textRect;
    QString text;
    QRgb colour = 0;
};

struct PlotLayout {
    QRect frame; // the whole widget
    QRect plot;
    DbRange range;
    double seconds = 0.0;
    int tickLength = 0;
    std::vector<Tick> dbTicks;   // positions are rows
    std::vector<Tick> timeTicks; // positions are columns; none for an empty trace
    QRect unitRect;              // "dB", above the dB labels
    std::vector<ReferenceMark> references;
    std::vector<LegendEntry> legend;
    std::vector<QPolygon> loudness;
    std::vector<QPolygon> truePeak;
    std::vector<ColumnSpan> clips;
    QString note; // for a trace with nothing to draw, centred in noteRect
    QRect noteRect;
};

// A trace with no points and no length: the plain plot with its note.
bool isEmptyTrace(const RecordingTrace& trace);

// The plot's typeface: the chart's sans-serif at 11 pixels.
QFont plotFont();

// Everything the painter draws, in device-independent pixels.
PlotLayout layoutPlot(const RecordingTrace& trace, const QSize& size, const QFont& font);

} // namespace chart::recordinggeometry
