/*
 * Works out where everything on the recording plot stands, in whole pixels, without drawing.
 * layoutPlot is the way in: it takes the dB range and the time span from the trace, fixes the
 * plot's rows, then its columns, and hands that rectangle to the functions that place ticks,
 * reference labels, legend, series and clipped runs. columnOf and rowOf are the one mapping from
 * seconds and dB to pixels, so grid, lines and curves agree. No state is kept between calls.
 */
#include "chart/RecordingPlotGeometry.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace chart::recordinggeometry {
namespace {

// Around the plot: the widget's margin, a tick's length, the gap between a
// tick and its label, between the legend row and the plot, and between two
// time labels.
constexpr int kMargin = 6;
constexpr int kTickLength = 4;
constexpr int kLabelGap = 3;
constexpr int kLegendGap = 4;
constexpr int kTimeLabelGap = 12;
// A legend entry: a stretch of line, a gap, its text; entries stand apart.
constexpr int kLegendSample = 14;
constexpr int kLegendSampleGap = 4;
constexpr int kLegendEntryGap = 12;
// Time ticks closer than this many pixels are never tried.
constexpr int kDensestTicks = 4;

const QChar kMinus(0x2212);

// The time axis's steps from a second up, in seconds: 1-2-5 of seconds, of
// minutes and of hours, with the clock's half minute and half hour between
// 20 and the next unit (an hour and a half at the narrowest gets 0:30:00
// steps rather than 1:00:00 ones).
constexpr std::array<double, 16> kClockSteps{1,   2,   5,    10,   20,   30,   60,    120,
                                             300, 600, 1200, 1800, 3600, 7200, 18000, 36000};

// A legend entry's text, and its unit alone for a legend too wide for the widget.
struct LegendItem {
    const char* text;
    const char* shortText;
    QRgb colour;
};

// The painter names the same two palette colours when it draws the series, so a colour changed
// here must be changed there too.
constexpr std::array<LegendItem, 2> kLegendItems{{
    {"Short-term LUFS", "LUFS", chartpalette::kLoudness},
    {"True peak dBTP", "dBTP", chartpalette::kTruePeak},
}};

// The lowest and highest finite values of the given series.
void extendBounds(const std::vector<std::optional<double>>& values, std::optional<double>& lowest,
                  std::optional<double>& highest)
{
    for (const auto& value : values) {
        if (!value || !std::isfinite(*value))
            continue;
        lowest = std::min(lowest.value_or(*value), *value);
        highest = std::max(highest.value_or(*value), *value);
    }
}

// The points of one column, as seriesPolylines keeps them.
struct ColumnPoints {
    int x = 0;
    int first = 0;
    int top = 0; // the highest value: the smallest row
    int bottom = 0;
    int last = 0;
};

// Adds up to four points and leaves out one that repeats the point before it. Rows 50, 40, 70, 60
// give all four; first 50, top 50, bottom 70, last 50 give 50, 70, 50; a lone value gives one
// point.
void appendColumn(QPolygon& run, const ColumnPoints& column)
{
    for (int y : {column.first, column.top, column.bottom, column.last}) {
        const QPoint point(column.x, y);
        if (run.isEmpty() || run.back() != point)
            run.append(point);
    }
}

// The ticks of one step, or none when two of their labels come too close.
std::vector<Tick> ticksOfStep(double span, double step, const QRect& plot, const QFontMetrics& metrics, int labelGap,
                              int labelTop, int widgetWidth)
{
    std::vector<Tick> ticks;
    // The small addend keeps the last tick when the division falls just short: 0.3 / 0.1 comes out
    // a hair under 3 in doubles, and floor alone would give 2.
    const auto last = static_cast<long long>(std::floor(span / step + 1e-9));
    for (long long k = 0; k <= last; ++k) {
        const double seconds = static_cast<double>(k) * step;
        Tick tick;
        tick.position = columnOf(seconds, span, plot);
        tick.text = timeText(seconds, span, step);
        const int width = metrics.horizontalAdvance(tick.text);
        tick.textRect = QRect(tick.position - width / 2, labelTop, width, metrics.height());
        if (tick.textRect.left() < 0)
            tick.textRect.moveLeft(0);
        if (tick.textRect.right() > widgetWidth - 1)
            tick.textRect.moveRight(widgetWidth - 1);
        // right() is the last column covered, hence the - 1: a label ending at 50 and one starting
        // at 63 have 12 free pixels between them. One failure rejects the whole step. The first
        // tick has no neighbour to fail against, so for a positive span an empty result means "too
        // close".
        if (!ticks.empty() && tick.textRect.left() - ticks.back().textRect.right() - 1 < labelGap)
            return {};
        ticks.push_back(tick);
    }
    return ticks;
}

// The legend, right-aligned in the row from `left` to `right`; with the
// units alone where the whole texts do not fit.
std::vector<LegendEntry> layoutLegend(const QFontMetrics& metrics, int left, int right, int top)
{
    const auto text = [](const LegendItem& item, bool whole) {
        return QString::fromUtf8(whole ? item.text : item.shortText);
    };
    const auto widthOf = [&](bool whole) {
        int width = kLegendEntryGap * static_cast<int>(kLegendItems.size() - 1);
        for (const LegendItem& item : kLegendItems)
            width += kLegendSample + kLegendSampleGap + metrics.horizontalAdvance(text(item, whole));
        return width;
    };
    // With text widths of 80 and 76 the whole legend takes 12 + 98 + 94 = 204 pixels, so columns
    // 33 to 233, which are 201, get the short texts.
    const bool whole = widthOf(true) <= right - left + 1;
    // The last text ends on `right`. If even the short texts are too wide, the legend starts at
    // `left` and runs past `right`.
    int x = std::max(left, right + 1 - widthOf(whole));
    const int sampleRow = top + metrics.height() / 2;
    std::vector<LegendEntry> legend;
    for (const LegendItem& item : kLegendItems) {
        LegendEntry entry;
        entry.text = text(item, whole);
        entry.colour = item.colour;
        entry.sample = QLine(x, sampleRow, x + kLegendSample - 1, sampleRow);
        entry.textRect = QRect(x + kLegendSample + kLegendSampleGap, top, metrics.horizontalAdvance(entry.text),
                               metrics.height());
        x = entry.textRect.right() + 1 + kLegendEntryGap;
        legend.push_back(entry);
    }
    return legend;
}

// The reference lines' rows and their labels right of the plot, each label
// below the plot's top and clear of the one above it.
std::vector<ReferenceMark> layoutReferences(const QFontMetrics& metrics, const DbRange& range, const QRect& plot)
{
    const int textHeight = metrics.height();
    std::vector<ReferenceMark> marks;
    for (const ReferenceLine& line : kReferenceLines) {
        ReferenceMark mark;
        mark.y = rowOf(line.db, range, plot);
        mark.text = QString::fromUtf8(line.text);
        mark.colour = line.colour;
        int textTop = mark.y - textHeight / 2;
        if (line.side == LabelSide::Above)
            textTop = mark.y - textHeight;
        else if (line.side == LabelSide::Below)
            textTop = mark.y + 1;
        // Only the previous label is checked, so kReferenceLines must stay ordered from the top
        // down. With text 14 high and the plot's top at 24, 0 dBFS on row 30 moves from 16 to 24
        // and covers rows 24 to 37; -1 dBTP on row 31 is then pushed from 32 to 38.
        textTop = std::max(textTop, plot.top());
        if (!marks.empty())
            textTop = std::max(textTop, marks.back().textRect.bottom() + 1);
        mark.textRect = QRect(plot.right() + 1 + kLabelGap, textTop, metrics.horizontalAdvance(mark.text), textHeight);
        marks.push_back(mark);
    }
    return marks;
}

} // namespace

// Both series feed both ends. A lowest value of -63.2 gives floor(-10.53) * 6 = -66, a highest of
// 7.1 gives ceil(1.18) * 6 = 12. The inner min and max keep the axis from getting narrower than
// its default, which also stands when no value is finite.
DbRange dbRange(const RecordingTrace& trace)
{
    std::optional<double> lowest;
    std::optional<double> highest;
    extendBounds(trace.shortTermLufs, lowest, highest);
    extendBounds(trace.truePeakDbtp, lowest, highest);
    DbRange range;
    if (lowest)
        range.bottom = std::max(kDbFloor, std::min(kDbBottom, std::floor(*lowest / kDbWidenStep) * kDbWidenStep));
    if (highest)
        range.top = std::min(kDbCeiling, std::max(kDbTop, std::ceil(*highest / kDbWidenStep) * kDbWidenStep));
    return range;
}

double traceSeconds(const RecordingTrace& trace)
{
    double seconds = std::isfinite(trace.seconds) ? std::max(trace.seconds, 0.0) : 0.0;
    const std::size_t points = std::max(trace.shortTermLufs.size(), trace.truePeakDbtp.size());
    if (points == 0)
        return seconds;
    const double lastPoint = pointSeconds(points - 1, trace.stepSeconds);
    return std::isfinite(lastPoint) ? std::max(seconds, lastPoint) : seconds;
}

double pointSeconds(std::size_t index, double stepSeconds)
{
    return static_cast<double>(index + 1) * stepSeconds;
}

int columnOf(double seconds, double span, const QRect& plot)
{
    // The negated test catches a NaN span too. A NaN time would pass through std::clamp and leave
    // lround without a defined result.
    if (!(span > 0) || std::isnan(seconds))
        return plot.left();
    // On columns 40 to 140, 2.5 s of 10 s is a ratio of 0.25 and lands on column 65.
    const double ratio = std::clamp(seconds / span, 0.0, 1.0);
    return plot.left() + static_cast<int>(std::lround(ratio * (plot.right() - plot.left())));
}

int rowOf(double db, const DbRange& range, const QRect& plot)
{
    if (!(range.top > range.bottom) || std::isnan(db))
        return (plot.top() + plot.bottom()) / 2;
    const double ratio = (std::clamp(db, range.bottom, range.top) - range.bottom) / (range.top - range.bottom);
    // Rows count downward, so the ratio is taken off the bottom. For -60 to +6 dB on rows 20 to
    // 152 one dB is 2 pixels: 0 dB is row 32, -23 dB row 78.
    return plot.bottom() - static_cast<int>(std::lround(ratio * (plot.bottom() - plot.top())));
}

QString dbText(double db, int decimals)
{
    QString text = QString::number(std::fabs(db), 'f', decimals);
    // A value that rounds to 0 is written without a sign.
    if (text.toDouble() == 0.0)
        return text;
    return (db < 0 ? QString(kMinus) : QStringLiteral("+")) + text;
}

std::vector<double> dbTickValues(const DbRange& range, int plotHeight, int minSpacing)
{
    std::vector<double> values;
    const double span = range.top - range.bottom;
    if (!(span > 0) || !std::isfinite(span) || plotHeight <= 0)
        return values;
    const std::array<double, 4> steps{6.0, 12.0, 24.0, 48.0};
    // The widest step stands when none passes, so ticks may then be closer than asked. For 66 dB
    // over 132 pixels and a spacing of 16, 6 dB gives 12 pixels and 12 dB gives 24, so 12 is
    // taken.
    double step = steps.back();
    for (double candidate : steps) {
        if (candidate * plotHeight / span >= minSpacing) {
            step = candidate;
            break;
        }
    }
    // Ticks are multiples of the step, not offsets from the bottom: -60 to +6 in steps of 12 gives
    // k from -5 to 0. The 1e-9 keeps an end that misses its multiple by a rounding error.
    const auto first = static_cast<int>(std::ceil(range.bottom / step - 1e-9));
    const auto last = static_cast<int>(std::floor(range.top / step + 1e-9));
    for (int k = first; k <= last; ++k)
        values.push_back(k * step);
    return values;
}

QString timeText(double seconds, double span, double step)
{
    // The span, not the time itself, picks the form, so the labels of one axis look alike.
    if (span < 60.0)
        return QString::number(seconds, 'f', step < 1.0 ? 1 : 0) + QStringLiteral(" s");
    const long long total = std::llround(seconds);
    const QString secondsText = QStringLiteral("%1").arg(total % 60, 2, 10, QLatin1Char('0'));
    if (span < 3600.0)
        return QStringLiteral("%1:%2").arg(total / 60).arg(secondsText);
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secondsText);
}

std::vector<double> timeSteps(double span)
{
    std::vector<double> steps;
    if (span < 60.0)
        steps = {0.1, 0.2, 0.5};
    // timeTicks takes the first step that fits, so the tenths must stay in front of the longer
    // steps.
    steps.insert(steps.end(), kClockSteps.begin(), kClockSteps.end());
    return steps;
}

std::vector<Tick> timeTicks(double span, const QRect& plot, const QFont& font, int labelGap, int labelTop,
                            int widgetWidth)
{
    if (!(span > 0) || !std::isfinite(span))
        return {};
    const QFontMetrics metrics(font);
    const int widthPx = plot.right() - plot.left();
    for (double step : timeSteps(span)) {
        // Ruling steps out by arithmetic saves measuring thousands of labels. For an hour on 600
        // pixels, 20 s needs 180 * 4 = 720 and is skipped; 30 s needs 480 and is tried.
        if (span / step * kDensestTicks > widthPx)
            continue;
        std::vector<Tick> ticks = ticksOfStep(span, step, plot, metrics, labelGap, labelTop, widgetWidth);
        if (!ticks.empty())
            return ticks;
    }
    // Not even the widest step fits: the start alone.
    return ticksOfStep(span, span * 2, plot, metrics, labelGap, labelTop, widgetWidth);
}

std::vector<QPolygon> seriesPolylines(const std::vector<std::optional<double>>& values, double stepSeconds, double span,
                                      const DbRange& range, const QRect& plot)
{
    std::vector<QPolygon> runs;
    QPolygon run;
    std::optional<ColumnPoints> column;
    // Writes out the open column, then closes the run. It must also be called after the last
    // value, or the last column would be lost. Empty runs aren't stored, so each stored run has at
    // least one point.
    const auto endRun = [&] {
        if (column)
            appendColumn(run, *column);
        column.reset();
        if (!run.isEmpty())
            runs.push_back(run);
        run.clear();
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<double>& value = values[i];
        if (!value || !std::isfinite(*value)) {
            endRun();
            continue;
        }
        const int x = columnOf(pointSeconds(i, stepSeconds), span, plot);
        const int y = rowOf(*value, range, plot);
        // Points come in time order, so those sharing a column follow each other and one open
        // column is enough.
        if (column && column->x == x) {
            column->top = std::min(column->top, y);
            column->bottom = std::max(column->bottom, y);
            column->last = y;
            continue;
        }
        if (column)
            appendColumn(run, *column);
        column = ColumnPoints{x, y, y, y, y};
    }
    endRun();
    return runs;
}

std::vector<ColumnSpan> clipColumns(const std::vector<std::pair<double, double>>& spans, double span, const QRect& plot)
{
    std::vector<ColumnSpan> columns;
    if (!(span > 0))
        return columns;
    for (auto [from, to] : spans) {
        if (!std::isfinite(from) || !std::isfinite(to))
            continue;
        if (from > to)
            std::swap(from, to);
        const int first = columnOf(from, span, plot);
        // columnOf holds times outside the plot to its edges. On an hour's plot 600 pixels wide, a
        // run from 10.00 to 10.01 s has both ends on one column.
        columns.push_back({first, std::max(first, columnOf(to, span, plot))});
    }
    return columns;
}

bool isEmptyTrace(const RecordingTrace& trace)
{
    return trace.shortTermLufs.empty() && trace.truePeakDbtp.empty() && trace.clipSpans.empty() && !(trace.seconds > 0);
}

QFont plotFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// `font` must be the one later given to paintRecordingPlot, as all texts are measured with it. The
// order of steps matters: range and rows decide the dB ticks, their widest label decides the left
// edge, and only the finished rectangle can turn values into pixels.
PlotLayout layoutPlot(const RecordingTrace& trace, const QSize& size, const QFont& font)
{
    const QFontMetrics metrics(font);
    const int textHeight = metrics.height();
    const int width = size.width();
    const int height = size.height();
    const bool empty = isEmptyTrace(trace);

    PlotLayout layout;
    layout.frame = QRect(QPoint(0, 0), size);
    layout.range = dbRange(trace);
    layout.seconds = traceSeconds(trace);
    layout.tickLength = kTickLength;

    // Rows: the legend, the plot, the ticks and the time labels.
    const int legendTop = kMargin;
    const int top = legendTop + textHeight + kLegendGap;
    // With a height of 200 and text 14 high, top is 6 + 14 + 4 = 24 and bottom 200 - 1 - 6 - 14 -
    // 3 - 4 = 172. The max leaves one row in a widget that is too low.
    const int bottom = std::max(top, height - 1 - kMargin - textHeight - kLabelGap - kTickLength);

    // Columns: the dB labels and the unit, then the plot.
    const std::vector<double> dbValues = dbTickValues(layout.range, bottom - top, textHeight + 2);
    const QString unit = QStringLiteral("dB");
    int labelWidth = metrics.horizontalAdvance(unit);
    // Texts only, to find the widest; positions follow in a second loop, which relies on dbTicks
    // and dbValues sharing their indices.
    for (double db : dbValues) {
        Tick tick;
        tick.text = dbText(db, 0);
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(tick.text));
        layout.dbTicks.push_back(tick);
    }
    const int left = kMargin + labelWidth + kLabelGap + kTickLength;
    // On the right, the reference labels, and at least half the widest time
    // label, as the last one is centred on the plot's last column.
    int referenceWidth = 0;
    for (const ReferenceLine& line : kReferenceLines)
        referenceWidth = std::max(referenceWidth, metrics.horizontalAdvance(QString::fromUtf8(line.text)));
    // Tenths are assumed below a minute because timeTicks may pick such a step, and it runs only
    // after this room is fixed.
    const QString widestTime = timeText(layout.seconds, layout.seconds, layout.seconds < 60.0 ? 0.1 : 1.0);
    const int halfTimeLabel = empty ? 0 : (metrics.horizontalAdvance(widestTime) + 1) / 2;
    const int rightRoom = std::max(kLabelGap + referenceWidth, halfTimeLabel);
    const int right = std::max(left, width - 1 - kMargin - rightRoom);
    const QRect plot(QPoint(left, top), QPoint(right, bottom));
    layout.plot = plot;

    const int labelRight = left - kTickLength - kLabelGap;
    for (std::size_t i = 0; i < dbValues.size(); ++i) {
        Tick& tick = layout.dbTicks[i];
        tick.position = rowOf(dbValues[i], layout.range, plot);
        tick.textRect = QRect(0, tick.position - textHeight / 2, labelWidth, textHeight);
        tick.textRect.moveRight(labelRight);
    }
    layout.unitRect = QRect(QPoint(labelRight - labelWidth + 1, legendTop), QPoint(labelRight, top - kLegendGap - 1));
    if (!empty)
        layout.timeTicks = timeTicks(layout.seconds, plot, font, kTimeLabelGap, bottom + kTickLength + kLabelGap + 1,
                                     width);

    layout.references = layoutReferences(metrics, layout.range, plot);
    layout.legend = layoutLegend(metrics, left, width - 1 - kMargin, legendTop);
    layout.loudness = seriesPolylines(trace.shortTermLufs, trace.stepSeconds, layout.seconds, layout.range, plot);
    layout.truePeak = seriesPolylines(trace.truePeakDbtp, trace.stepSeconds, layout.seconds, layout.range, plot);
    layout.clips = clipColumns(trace.clipSpans, layout.seconds, plot);
    if (empty) {
        layout.note = QStringLiteral("No recording measured");
        layout.noteRect = plot;
    }
    return layout;
}

} // namespace chart::recordinggeometry
