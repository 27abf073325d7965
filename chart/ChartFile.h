#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// The chart saved as a file: PNG, at the screen's pixel density the same
// image as the clipboard copy, or drawn anew at 2 or 4 times that; or SVG, a
// vector drawing with its texts as text. Files are written whole or not at all.
namespace chart {

class LevelChart;

enum class FileFormat { Png, Svg };

// The filters of the save dialog, PNG first.
QString pngFilter();
QString svgFilter();

// The format a chosen name and filter ask for: the name's suffix when it has
// one of the two, else the filter's.
FileFormat fileFormatOf(const QString& path, const QString& selectedFilter);

// The path with the format's suffix, added when it has none of the two.
QString withFileSuffix(const QString& path, FileFormat format);

// "veltara 0.775 V 0.0 dBu.png" for the voltage "0.775 V" and the level "0.0 dBu".
QString suggestedFileName(const QString& voltageText, const QString& levelText, FileFormat format);

// The PNG's size in pixels at `scale` times the chart on screen: its size in
// device-independent pixels times the screen's pixel ratio times `scale`.
QSize pngSize(const LevelChart& chart, int scale);

// The chart as PNG data of pngSize(chart, scale), drawn at that density (its
// lines and texts as sharp as on a screen of that ratio, not an enlarged copy).
QByteArray pngOf(LevelChart& chart, int scale = 1);

// The chart as an SVG drawing. Each text names a list of font families that
// ends in a generic one: the chart's family, the one this screen draws it
// with, look-alikes, sans-serif; so a renderer without the first family
// places the texts as the screen does.
QByteArray svgOf(LevelChart& chart);

// Writes the chart to `path`, a PNG at `pngScale` (1, 2 or 4) times the
// screen's size; on failure leaves any older file as it was and returns why
// in `error`.
bool saveChartFile(LevelChart& chart, const QString& path, FileFormat format, QString* error, int pngScale = 1);

} // namespace chart
