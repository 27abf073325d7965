#include "chart/ChartFile.h"

#include "chart/LevelChart.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

namespace chart::chartfile {
namespace {

QString suffixOf(Format format)
{
    return format == Format::Svg ? QStringLiteral("svg") : QStringLiteral("png");
}

QByteArray svgOf(LevelChart& chart)
{
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(chart.size());
    svg.setViewBox(QRect(QPoint(0, 0), chart.size()));
    svg.setResolution(chart.logicalDpiX());
    // The generator writes its title and description as they stand, so the
    // reading's "<=>" is escaped here.
    svg.setTitle(QStringLiteral("Veltara chart"));
    svg.setDescription(chart.title().toHtmlEscaped());
    {
        QPainter painter(&svg);
        chart.renderTo(painter);
    }
    return buffer.data();
}

QByteArray pngOf(LevelChart& chart)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    chart.renderImage().save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

QString pngFilter()
{
    return QObject::tr("PNG image (*.png)");
}
QString svgFilter()
{
    return QObject::tr("SVG drawing (*.svg)");
}

Format formatOf(const QString& path, const QString& selectedFilter)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    if (suffix == QLatin1String("png"))
        return Format::Png;
    return selectedFilter == svgFilter() ? Format::Svg : Format::Png;
}

QString withSuffix(const QString& path, Format format)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("png"))
        return path;
    return path + QLatin1Char('.') + suffixOf(format);
}

QString suggestedName(const QString& voltageText, const QString& levelText, Format format)
{
    QString name = voltageText + QLatin1Char(' ') + levelText;
    // Characters that some file systems refuse.
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("-"));
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("veltara") : QStringLiteral("veltara ") + name) + QLatin1Char('.') +
           suffixOf(format);
}

bool save(LevelChart& chart, const QString& path, Format format, QString* error)
{
    if (chart.width() <= 0 || chart.height() <= 0) {
        *error = QObject::tr("The chart has no area to save.");
        return false;
    }
    const QByteArray data = format == Format::Svg ? svgOf(chart) : pngOf(chart);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace chart::chartfile
