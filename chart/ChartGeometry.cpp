#include "chart/ChartGeometry.h"

#include "level/NumberText.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace chart::chartgeometry {
namespace {

// Margins of the chart panel (design 16, 16, 16, 24), the title's own margins
// (design 4 above and below), the length of a tick and the gaps between a
// tick, its label and the axis title.
constexpr int kMarginLeft = fromDesign(16);
constexpr int kMarginTop = fromDesign(16);
constexpr int kMarginRight = fromDesign(16);
constexpr int kMarginBottom = fromDesign(24);
constexpr int kTitleMargin = fromDesign(4);
constexpr int kTickLength = 4;
constexpr int kLabelGap = 3;
constexpr int kTitleGap = 6;
constexpr std::size_t kMaxTicks = 200;
constexpr int kFocusInset = 2;

// The ticks and label texts of an axis; the labels are placed beside the plot later.
AxisLayout layoutTicks(const AxisInput& axis, const QRect& plot, const QFontMetrics& labels, const QString& separator,
                       int& labelWidth)
{
    AxisLayout layout;
    const int spacing = labels.height() + 4;
    const auto values = tickValues(axis.minimum, axis.maximum, plot.bottom() - plot.top(), spacing,
                                   pictureStep(axis.picture));
    const std::string sep = separator.toStdString();
    const std::string picture = axis.picture.toStdString();
    labelWidth = 0;
    layout.ticks.reserve(values.size());
    for (double v : values) {
        AxisTick tick;
        tick.y = CalcYPosValue(v, axis.minimum, axis.maximum, plot);
        tick.text = QString::fromStdString(level::formatPicture(v, picture, sep));
        const int w = labels.horizontalAdvance(tick.text);
        labelWidth = std::max(labelWidth, w);
        tick.textRect = QRect(0, tick.y - labels.height() / 2, w, labels.height());
        layout.ticks.push_back(tick);
    }
    return layout;
}

} // namespace

int CalcYPosValue(double value, double minimum, double maximum, const QRect& plot)
{
    const int top = plot.top();
    const int bottom = plot.bottom();
    if (std::fabs(maximum - minimum) <= 1e-12)
        return (top + bottom) / 2;
    const double scale = static_cast<double>(bottom - top) / (maximum - minimum);
    return level::roundToInt32(bottom - (value - minimum) * scale);
}

std::vector<double> tickValues(double minimum, double maximum, int plotHeight, int minSpacing, double minStep)
{
    std::vector<double> values;
    const double span = maximum - minimum;
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(span) || span < 0 || plotHeight <= 0)
        return values;
    if (span == 0) {
        values.push_back(minimum);
        return values;
    }

    // The smallest 1-2-5 step whose labels stand minSpacing pixels apart.
    const double wanted = std::max(span * std::max(minSpacing, 1) / plotHeight, minStep);
    double magnitude = std::pow(10.0, std::floor(std::log10(wanted)));
    double step = magnitude;
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * magnitude;
        if (step >= wanted * (1 - 1e-9))
            break;
    }

    const double first = std::ceil(minimum / step - 1e-9);
    const double last = std::floor(maximum / step + 1e-9);
    if (!(last - first < kMaxTicks))
        return values;
    // A whole-number counter: past 2^53, ++ would leave a double unchanged.
    const int count = static_cast<int>(last - first);
    for (int k = 0; k <= count; ++k) {
        double v = (first + k) * step;
        if (std::fabs(v) < step * 1e-9)
            v = 0.0; // no "-0"
        values.push_back(v);
    }
    return values;
}

double pictureStep(const QString& picture)
{
    const qsizetype dot = picture.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < picture.size(); ++i)
            if (picture[i] == QLatin1Char('0') || picture[i] == QLatin1Char('#'))
                ++decimals;
    return std::pow(10.0, -decimals);
}

ChartLayout layoutChart(const ChartInput& input, const ChartFonts& fonts)
{
    const QFontMetrics titleMetrics(fonts.title);
    const QFontMetrics labelMetrics(fonts.labels);
    const QFontMetrics axisTitleMetrics(fonts.axisTitles);
    const int width = input.size.width();
    const int height = input.size.height();

    ChartLayout layout;
    const int titleTop = kMarginTop + kTitleMargin;
    layout.titleRect = QRect(0, titleTop, width, titleMetrics.height());

    // Half a label of room above the top label and below the bottom one.
    const int halfLabel = (labelMetrics.height() + 1) / 2;
    const int top = layout.titleRect.bottom() + 1 + kTitleMargin + halfLabel;
    const int bottom = std::max(top, height - 1 - kMarginBottom - halfLabel);

    // Ticks depend on the plot's height only, so the width can follow the labels.
    QRect plot(QPoint(0, top), QPoint(width - 1, bottom));
    int leftLabels = 0;
    int rightLabels = 0;
    layout.left = layoutTicks(input.left, plot, labelMetrics, input.decimalSeparator, leftLabels);
    layout.right = layoutTicks(input.right, plot, labelMetrics, input.decimalSeparator, rightLabels);

    const int axisTitle = axisTitleMetrics.height();
    const int left = kMarginLeft + axisTitle + kTitleGap + leftLabels + kLabelGap + kTickLength;
    const int right = std::max(
        left, width - 1 - (kMarginRight + axisTitle + kTitleGap + rightLabels + kLabelGap + kTickLength));
    plot = QRect(QPoint(left, top), QPoint(right, bottom));
    // Labels stand right-aligned left of the left axis, left-aligned right of the right one.
    for (AxisTick& tick : layout.left.ticks)
        tick.textRect.moveRight(left - kTickLength - kLabelGap);
    for (AxisTick& tick : layout.right.ticks)
        tick.textRect.moveLeft(right + kTickLength + kLabelGap);
    layout.left.tickFrom = left - kTickLength;
    layout.left.tickTo = left - 1;
    layout.right.tickFrom = right + 1;
    layout.right.tickTo = right + kTickLength;

    // An axis title is centred on its axis's middle row, in a box longer than the chart is high.
    const int middle = (top + bottom) / 2;
    const int reach = std::max(height, 1);
    const QRect titleBox(-reach, -axisTitle / 2, 2 * reach, axisTitle);
    layout.left.titleCenter = QPoint(kMarginLeft + axisTitle / 2, middle);
    layout.right.titleCenter = QPoint(width - 1 - kMarginRight - axisTitle / 2, middle);
    layout.left.titleBox = titleBox;
    layout.right.titleBox = titleBox;
    layout.frame = QRect(0, 0, width, height);
    layout.focusFrame = layout.frame.adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1);
    layout.plot = plot;
    return layout;
}

} // namespace chart::chartgeometry
