/*
 * Renders a LevelChart into bytes in memory and passes them in one call to the file writer, so the
 * rendering is finished before the target path is touched. PNG data comes from the chart's own
 * image; SVG data is painted through Qt's generator and then has its font names rewritten into
 * fallback lists. The name helpers work on text alone and share one rule: a suffix of svg or png
 * in the path outranks the chosen format.
 */
#include "chart/ChartFile.h"

#include "chart/LevelChart.h"
#include "file/WholeFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <utility>

namespace chart {
namespace {

QString suffixOf(FileFormat format)
{
    return format == FileFormat::Svg ? QStringLiteral("svg") : QStringLiteral("png");
}

// One family in the syntax of CSS and within an XML attribute: quoted
// unless it is a plain word.
QString cssFamily(QString family)
{
    // Quotes inside the name would end the quoting added below too early.
    family.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    static const QRegularExpression plainWord(QStringLiteral("^[A-Za-z][A-Za-z-]*$"));
    // Arial stays bare, while DejaVu Sans has a space and is quoted; single quotes, because the
    // attribute itself stands in double ones.
    if (!plainWord.match(family).hasMatch())
        family = QLatin1Char('\'') + family + QLatin1Char('\'');
    return family.toHtmlEscaped();
}

// The families a renderer tries for `family`, best first, ending in the
// generic family every renderer has.
QString familyList(const QString& family)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // QFontInfo tells which family the system really matched, so that one comes second, right
    // after the requested name.
    QStringList families{family, QFontInfo(font).family()};
    // Tahoma's look-alike is Verdana; Arial's is Helvetica, and Liberation
    // Sans has its metrics.
    if (family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
        families << QStringLiteral("Verdana");
    else
        families << QStringLiteral("Arial") << QStringLiteral("Helvetica") << QStringLiteral("Liberation Sans");
    families << QStringLiteral("DejaVu Sans");
    // The first occurrence stays, which keeps the order of preference: Arial drawn with Liberation
    // Sans gives Arial, 'Liberation Sans', Helvetica, 'DejaVu Sans', sans-serif.
    families.removeDuplicates();
    QStringList css;
    for (const QString& name : std::as_const(families))
        if (!name.isEmpty())
            css << cssFamily(name);
    return css.join(QLatin1String(", ")) + QLatin1String(", sans-serif");
}

// The generator names the QFont's first family alone; every font-family it
// writes becomes a list that ends in a generic family.
QByteArray withFamilyLists(const QByteArray& svg)
{
    static const QRegularExpression attribute(QStringLiteral("font-family=\"([^\"]*)\""));
    const QString text = QString::fromUtf8(svg);
    QString out;
    out.reserve(text.size() + text.size() / 4);
    // One list per distinct family, so the font lookup isn't repeated for each text element.
    QHash<QString, QString> lists;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = attribute.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString family = match.captured(1).trimmed();
        auto list = lists.find(family);
        if (list == lists.end())
            list = lists.insert(family, familyList(family));
        // Copies the text between the previous match and this one unchanged; `done` is the end of
        // the last attribute replaced.
        out += QStringView(text).mid(done, match.capturedStart() - done);
        out += QLatin1String("font-family=\"") + *list + QLatin1Char('"');
        done = match.capturedEnd();
    }
    // The rest after the last match, or the whole drawing when nothing matched.
    out += QStringView(text).mid(done);
    return out.toUtf8();
}

} // namespace

// A scale below 1 counts as 1. For a chart of 800 by 400 at a pixel ratio of 1.5, scale 2 gives a
// factor of 3 and 2400 by 1200 pixels.
QSize pngSize(const LevelChart& chart, int scale)
{
    // As LevelChart::renderImage sizes its image.
    return chart.size() * (chart.devicePixelRatioF() * qMax(1, scale));
}

QByteArray pngOf(LevelChart& chart, int scale)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    chart.renderImage(chart.devicePixelRatioF() * qMax(1, scale)).save(&buffer, "PNG");
    return buffer.data();
}

QByteArray svgOf(LevelChart& chart)
{
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(chart.size());
    svg.setViewBox(QRect(QPoint(0, 0), chart.size()));
    // With the screen's resolution, font sizes in points come out at the same pixel size as in the
    // window.
    svg.setResolution(chart.logicalDpiX());
    // The generator writes its title and description as they stand, so the
    // reading's "<=>" is escaped here.
    svg.setTitle(QStringLiteral("Veltara chart"));
    svg.setDescription(chart.title().toHtmlEscaped());
    {
        // The inner block ends the painter before the buffer is read, since the generator
        // completes its output only when painting ends.
        QPainter painter(&svg);
        chart.renderTo(painter);
    }
    return withFamilyLists(buffer.data());
}

QString pngFilter()
{
    return QObject::tr("PNG image (*.png)");
}
QString svgFilter()
{
    return QObject::tr("SVG drawing (*.svg)");
}

FileFormat fileFormatOf(const QString& path, const QString& selectedFilter)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg"))
        return FileFormat::Svg;
    if (suffix == QLatin1String("png"))
        return FileFormat::Png;
    // Reached for a missing or foreign suffix; a filter text other than svgFilter()'s, even an
    // empty one, means PNG.
    return selectedFilter == svgFilter() ? FileFormat::Svg : FileFormat::Png;
}

QString withFileSuffix(const QString& path, FileFormat format)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("png"))
        return path;
    // A foreign suffix is kept and extended: "chart.v2" becomes "chart.v2.png".
    return path + QLatin1Char('.') + suffixOf(format);
}

QString suggestedFileName(const QString& voltageText, const QString& levelText, FileFormat format)
{
    QString name = voltageText + QLatin1Char(' ') + levelText;
    // Characters that some file systems refuse.
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("-"));
    // Trims the ends and collapses runs of spaces, so two empty texts leave an empty name and the
    // result is "veltara.png".
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("veltara") : QStringLiteral("veltara ") + name) + QLatin1Char('.') +
           suffixOf(format);
}

bool saveChartFile(LevelChart& chart, const QString& path, FileFormat format, QString* error, int pngScale)
{
    // An empty chart is refused before anything is rendered or written.
    if (chart.width() <= 0 || chart.height() <= 0) {
        *error = QObject::tr("The chart has no area to save.");
        return false;
    }
    const QByteArray data = format == FileFormat::Svg ? svgOf(chart) : pngOf(chart, pngScale);
    // The view points into `data`, which therefore has to live until the write returns.
    const std::string reason = file::writeWholeFile(QFile::encodeName(path).toStdString(),
                                                    std::string_view(data.constData(), data.size()));
    // An empty reason means success, and `error` is then left as the caller set it.
    if (reason.empty())
        return true;
    *error = QString::fromLocal8Bit(reason.c_str());
    return false;
}

} // namespace chart
