#pragma once

#include <QString>

namespace chart {
class LevelChart;
} // namespace chart

// The chart saved as a file: PNG, the same image as the clipboard copy at the
// screen's pixel density, or SVG, a vector drawing with its texts as text.
// Files are written whole or not at all.
namespace chart::chartfile {

enum class Format { Png, Svg };

// The filters of the save dialog, PNG first.
QString pngFilter();
QString svgFilter();

// The format a chosen name and filter ask for: the name's suffix when it has
// one of the two, else the filter's.
Format formatOf(const QString& path, const QString& selectedFilter);

// The path with the format's suffix, added when it has none of the two.
QString withSuffix(const QString& path, Format format);

// "veltara 0.775 V 0.0 dBu.png" for the voltage "0.775 V" and the level "0.0 dBu".
QString suggestedName(const QString& voltageText, const QString& levelText, Format format);

// Writes the chart to `path`; on failure leaves any older file as it was
// and returns why in `error`.
bool save(chart::LevelChart& chart, const QString& path, Format format, QString* error);

} // namespace chart::chartfile
