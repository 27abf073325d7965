#include "chart/ChartPalette.h"
#include "chart/RecordingPlot.h"
#include "chart/RecordingPlotGeometry.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace chart::recordinggeometry;
using chart::RecordingPlot;
using chart::RecordingTrace;
namespace chartpalette = chart::chartpalette;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Series = std::vector<std::optional<double>>;

// How many pixels of a row, from column x0 to x1, have exactly this colour.
int countOnRow(const QImage& image, int y, int x0, int x1, QRgb colour)
{
    int count = 0;
    for (int x = x0; x <= x1; ++x)
        if (image.pixel(x, y) == colour)
            ++count;
    return count;
}

int countInImage(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += countOnRow(image, y, 0, image.width() - 1, colour);
    return count;
}

// How many pixels of a rectangle are light grey or brighter: text on black.
int countLight(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 96)
                ++count;
    return count;
}

TEST(RecordingPlotGeometry, MapsTimeAndDbOntoThePlotAndHoldsThemToIt)
{
    const QRect plot(QPoint(40, 20), QPoint(440, 170));
    const DbRange range; // -60 ... +6
    struct TimeCase {
        double seconds, span;
        int column;
    };
    const TimeCase times[] = {
        {0, 60, 40}, {60, 60, 440}, {30, 60, 240}, {-5, 60, 40}, {90, 60, 440}, {10, 0, 40}, {kNan, 60, 40},
    };
    for (const auto& c : times)
        EXPECT_EQ(columnOf(c.seconds, c.span, plot), c.column) << c.seconds << " s of " << c.span;
    struct DbCase {
        double db;
        int row;
    };
    const DbCase levels[] = {
        {6, 20}, {-60, 170}, {-27, 95}, {0, 34}, {20, 20}, {-200, 170}, {-kInf, 170},
    };
    for (const auto& c : levels)
        EXPECT_EQ(rowOf(c.db, range, plot), c.row) << c.db << " dB";
}

TEST(RecordingPlotGeometry, WidensTheDbRangeInStepsToTakeInTheValues)
{
    struct Case {
        Series loudness, peaks;
        double bottom, top;
    };
    const Case cases[] = {
        {{}, {}, -60, 6},
        {{-23.0}, {-1.0, std::nullopt}, -60, 6},
        {{-23.0}, {6.0}, -60, 6},
        {{-23.0}, {7.5}, -60, 12},
        {{-61.0}, {-70.0}, -72, 6},
        {{-500.0}, {100.0}, -120, 24},
        {{-kInf, kNan}, {kInf}, -60, 6},
    };
    for (const auto& c : cases) {
        RecordingTrace trace;
        trace.shortTermLufs = c.loudness;
        trace.truePeakDbtp = c.peaks;
        const DbRange range = dbRange(trace);
        EXPECT_EQ(range.bottom, c.bottom);
        EXPECT_EQ(range.top, c.top);
    }
}

TEST(RecordingPlotGeometry, WritesTimesInSecondsOrAsAClock)
{
    struct Case {
        double seconds, span, step;
        const char* text;
    };
    const Case cases[] = {
        {2.5, 10, 0.5, "2.5 s"},     {40, 59, 10, "40 s"},
        {0, 30, 5, "0 s"},           {65, 600, 5, "1:05"},
        {59.6, 120, 1, "1:00"}, // rounding carries into the minutes
        {3605, 10800, 5, "1:00:05"}, {10800, 10800, 3600, "3:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeText(c.seconds, c.span, c.step), QString::fromUtf8(c.text));
}

// From a second to three hours, narrow to wide, on the usual and the widest
// dB range: labels stand apart, inside the widget, in order, the time axis's
// from 0 on and not needlessly few.
TEST(RecordingPlotGeometry, AxisLabelsNeverCollide)
{
    const QSize sizes[] = {{240, 120}, {480, 200}, {1280, 480}};
    const double lengths[] = {1, 2.5, 9.9, 59.9, 60, 61, 600, 3599, 3600, 5400, 10800};
    for (const QSize& size : sizes) {
        for (double length : lengths) {
            for (bool widest : {false, true}) {
                SCOPED_TRACE(testing::Message() << length << " s at " << size.width() << " x " << size.height()
                                                << (widest ? ", widest range" : ""));
                RecordingTrace trace;
                trace.seconds = length;
                if (widest) {
                    trace.shortTermLufs = {-130.0};
                    trace.truePeakDbtp = {30.0};
                }
                const PlotLayout layout = layoutPlot(trace, size, plotFont());
                const QRect widget(QPoint(0, 0), size);
                EXPECT_TRUE(widget.contains(layout.plot));

                ASSERT_GE(layout.timeTicks.size(), 3u);
                EXPECT_EQ(layout.timeTicks.front().position, layout.plot.left());
                EXPECT_TRUE(layout.timeTicks.front().text.startsWith(QLatin1Char('0')));
                for (std::size_t i = 0; i < layout.timeTicks.size(); ++i) {
                    const Tick& tick = layout.timeTicks[i];
                    EXPECT_TRUE(widget.contains(tick.textRect)) << tick.text.toStdString();
                    EXPECT_LE(tick.position, layout.plot.right());
                    if (i > 0) {
                        const Tick& before = layout.timeTicks[i - 1];
                        EXPECT_GT(tick.position, before.position);
                        EXPECT_GT(tick.textRect.left(), before.textRect.right() + 4) << tick.text.toStdString();
                    }
                }

                ASSERT_GE(layout.dbTicks.size(), 3u);
                for (std::size_t i = 1; i < layout.dbTicks.size(); ++i)
                    EXPECT_FALSE(layout.dbTicks[i].textRect.intersects(layout.dbTicks[i - 1].textRect));
                EXPECT_TRUE(widget.contains(layout.dbTicks.back().textRect));

                ASSERT_EQ(layout.legend.size(), 2u);
                EXPECT_TRUE(widget.contains(layout.legend.back().textRect));
                EXPECT_GT(layout.legend.front().sample.x1(), layout.unitRect.right());
                EXPECT_GT(layout.legend.back().sample.x1(), layout.legend.front().textRect.right());

                for (std::size_t i = 0; i < layout.references.size(); ++i) {
                    const QRect& label = layout.references[i].textRect;
                    EXPECT_TRUE(widget.contains(label)) << layout.references[i].text.toStdString();
                    EXPECT_GT(label.left(), layout.plot.right());
                    if (i > 0) {
                        EXPECT_FALSE(label.intersects(layout.references[i - 1].textRect));
                    }
                }
            }
        }
    }
}

TEST(RecordingPlotGeometry, SeriesBreaksAtEveryGap)
{
    const std::optional<double> none;
    struct Case {
        Series values;
        std::vector<int> runSizes;
    };
    const Case cases[] = {
        {{-20.0, -20.0, -20.0}, {3}},
        {{-20.0, none, -10.0, -30.0, none, none, -20.0}, {1, 2, 1}},
        {{none, none}, {}},
        {{-20.0, kNan, -20.0, -kInf}, {1, 1}},
    };
    // Ten points over a second on 1001 columns: a column of their own each.
    const QRect plot(QPoint(0, 0), QPoint(1000, 660));
    for (const auto& c : cases) {
        const auto runs = seriesPolylines(c.values, 0.1, 1.0, DbRange(), plot);
        std::vector<int> sizes;
        sizes.reserve(runs.size());
        for (const QPolygon& run : runs)
            sizes.push_back(static_cast<int>(run.size()));
        EXPECT_EQ(sizes, c.runSizes);
    }
    // Point i stands at the end of its step.
    const auto runs = seriesPolylines(cases[1].values, 0.1, 1.0, DbRange(), plot);
    EXPECT_EQ(runs[1].front(), QPoint(300, rowOf(-10, DbRange(), plot)));
}

// An hour of points on a few columns keeps each column's extremes.
TEST(RecordingPlotGeometry, ManyPointsToAColumnKeepTheirHighestAndLowest)
{
    Series values;
    for (int i = 0; i < 36000; ++i)
        values.emplace_back(i == 20000 ? 0.0 : (i == 20001 ? -59.0 : -30.0 + (i % 7)));
    const QRect plot(QPoint(0, 0), QPoint(10, 65));
    const auto runs = seriesPolylines(values, 0.1, 3600.0, DbRange(), plot);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_LE(runs[0].size(), 4 * 11);
    const int spike = columnOf(2000.1, 3600.0, plot);
    EXPECT_TRUE(runs[0].contains(QPoint(spike, rowOf(0, DbRange(), plot))));
    EXPECT_TRUE(runs[0].contains(QPoint(spike, rowOf(-59, DbRange(), plot))));
}

TEST(RecordingPlotGeometry, ClipsKeepAtLeastAColumn)
{
    const QRect plot(QPoint(50, 10), QPoint(449, 150));
    struct Case {
        std::pair<double, double> clip;
        double span;
        int from, to;
    };
    const Case cases[] = {
        {{5400.0, 5400.0 + 1.0 / 48000}, 10800, 250, 250}, // one sample in three hours
        {{30.0, 30.0}, 60, 250, 250},
        {{45.0, 30.0}, 60, 250, 349}, // given backwards
        {{59.0, 75.0}, 60, 442, 449}, // held to the plot
        {{0.0, 0.01}, 60, 50, 50},
    };
    for (const auto& c : cases) {
        const auto columns = clipColumns({c.clip}, c.span, plot);
        ASSERT_EQ(columns.size(), 1u);
        EXPECT_EQ(columns[0].from, c.from) << c.clip.first;
        EXPECT_EQ(columns[0].to, c.to) << c.clip.first;
    }
    EXPECT_TRUE(clipColumns({{kNan, 1.0}}, 60, plot).empty());
    EXPECT_TRUE(clipColumns({{1.0, 2.0}}, 0, plot).empty());
}

// A minute: no loudness for its first half, then a steady -23 LUFS; a true
// peak steady at -10 dBTP; a run of one sample clipped at 16 s.
RecordingTrace steadyTrace()
{
    RecordingTrace trace;
    trace.seconds = 60.0;
    for (int i = 0; i < 600; ++i) {
        trace.shortTermLufs.push_back(i >= 300 ? std::optional<double>(-23.0) : std::nullopt);
        trace.truePeakDbtp.emplace_back(-10.0);
    }
    trace.clipSpans = {{16.0, 16.0 + 1.0 / 48000}};
    return trace;
}

TEST(RecordingPlot, DrawsLinesSeriesAndClipsOnTheRowsAndColumnsOfItsGeometry)
{
    RecordingPlot plot;
    plot.setTrace(steadyTrace());
    const QSize size(480, 200);
    const QImage image = plot.toImage(size);
    const PlotLayout layout = plot.layoutAt(size);
    const QRect& area = layout.plot;
    const int half = columnOf(29.0, 60.0, area);

    // Each reference line is dashed in its colour along its row, where no series covers it.
    for (const ReferenceMark& mark : layout.references) {
        SCOPED_TRACE(mark.text.toStdString());
        const int span = half - area.left();
        EXPECT_GT(countOnRow(image, mark.y, area.left(), half, mark.colour), span / 3);
        EXPECT_LT(countOnRow(image, mark.y, area.left(), half, mark.colour), span);
    }
    // The steady loudness lies on the -23 LUFS row, over the line, and on no row two away.
    const int row = rowOf(-23.0, layout.range, area);
    const int from = columnOf(31.0, 60.0, area);
    const int count = area.right() - from;
    EXPECT_GT(countOnRow(image, row, from, area.right() - 1, chartpalette::kLoudness), count * 9 / 10);
    EXPECT_EQ(countOnRow(image, row - 2, from, area.right() - 1, chartpalette::kLoudness), 0);
    EXPECT_EQ(countOnRow(image, row + 2, from, area.right() - 1, chartpalette::kLoudness), 0);
    // The first half has no loudness at all.
    EXPECT_EQ(countOnRow(image, row, area.left(), half, chartpalette::kLoudness), 0);
    const int peakRow = rowOf(-10.0, layout.range, area);
    EXPECT_GT(countOnRow(image, peakRow, area.left() + 5, area.right() - 5, chartpalette::kTruePeak),
              (area.width() - 10) * 9 / 10);

    // The clipped sample: a red mark along the top at its column, a dark red band below it.
    const int clip = columnOf(16.0, 60.0, area);
    EXPECT_EQ(image.pixel(clip, area.top() + 2), chartpalette::kClip);
    EXPECT_EQ(image.pixel(clip - 2, area.top() + 2), chartpalette::kBackground);
    EXPECT_EQ(image.pixel(clip + 2, area.top() + 2), chartpalette::kBackground);
    EXPECT_EQ(image.pixel(clip, rowOf(-40.0, layout.range, area)), chartpalette::kClipBand);
}

TEST(RecordingPlot, ImageIsWhatTheScreenShows)
{
    RecordingPlot plot;
    plot.setTrace(steadyTrace());
    plot.resize(plot.sizeHint());
    const QImage screen = plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, plot.toImage(plot.size()));
}

TEST(RecordingPlot, EmptyPlotShowsItsNoteAndNoSeries)
{
    RecordingPlot plot;
    plot.setTrace(steadyTrace());
    plot.clear();
    EXPECT_TRUE(plot.property("empty").toBool());
    const QSize size(480, 200);
    const PlotLayout layout = plot.layoutAt(size);
    EXPECT_EQ(layout.note, "No recording measured");
    EXPECT_TRUE(layout.timeTicks.empty());
    const QImage image = plot.toImage(size);
    const QRect& area = layout.plot;
    // The note's text is light grey on black, around the plot's centre and nowhere beside it.
    const QPoint centre = area.center();
    EXPECT_GT(countLight(image, QRect(centre - QPoint(80, 5), centre + QPoint(80, 5))), 20);
    EXPECT_EQ(countLight(image, QRect(QPoint(area.left() + 2, centre.y() - 5), centre + QPoint(-90, 5))), 0);
    EXPECT_EQ(countInImage(image, chartpalette::kClip), 0);
    // The legend's samples are the only places with the series' colours.
    EXPECT_EQ(countInImage(image.copy(area), chartpalette::kLoudness), 0);
    EXPECT_EQ(countInImage(image.copy(area), chartpalette::kTruePeak), 0);
}

// A minute of programme: loudness rising from -40 to -14 LUFS, a true peak
// that climbs towards 0 dBTP and goes over it once, clipping. With
// VELTARA_PLOT_SHOT set to a file name, the picture is saved there to look at.
TEST(RecordingPlot, DrawsARealisticMinute)
{
    RecordingTrace trace;
    trace.seconds = 60.0;
    for (int i = 0; i < 600; ++i) {
        const double t = (i + 1) * 0.1;
        const double lufs = -40.0 + 26.0 * t / 60.0 + 1.5 * std::sin(t * 1.3);
        trace.shortTermLufs.push_back(t < 3.0 ? std::nullopt : std::optional<double>(lufs));
        const double peak = std::min(-0.4, lufs + 12.0 + 2.5 * std::sin(t * 7.1) * std::sin(t * 0.37));
        trace.truePeakDbtp.emplace_back(i >= 450 && i < 453 ? 0.8 : peak);
    }
    trace.clipSpans = {{45.02, 45.23}};
    RecordingPlot plot;
    plot.setTrace(trace);
    const QImage image = plot.toImage(plot.sizeHint());
    EXPECT_GT(countInImage(image, chartpalette::kLoudness), 300);
    EXPECT_GT(countInImage(image, chartpalette::kTruePeak), 300);
    EXPECT_GT(countInImage(image, chartpalette::kClip), 0);
    const QString shot = qEnvironmentVariable("VELTARA_PLOT_SHOT");
    if (!shot.isEmpty()) {
        EXPECT_TRUE(image.save(shot));
    }
}

} // namespace
