// The chart as files: a PNG drawn at the density asked for, an SVG whose
// texts name font families any renderer can resolve.
#include "chart/ChartFile.h"
#include "chart/LevelChart.h"
#include "../support/PrintQString.h"

#include <QFontInfo>
#include <QImage>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using chart::LevelChart;

namespace {

// The chart as the window starts it, with its markers.
void setUpChart(LevelChart& chart)
{
    chart.resize(449, 462);
    chart.leftAxis().setMinMax(0, 2);
    chart.leftAxis().setValuePicture(QStringLiteral("0.000"));
    chart.rightAxis().setMinMax(-120, 20);
    chart.rightAxis().setValuePicture(QStringLiteral("0.0"));
    chart.setTitle(QStringLiteral("0.775 V <=> 0.0 dBu"));
    chart.setMarkers(chart::ChartMarkers{0.775, QStringLiteral("0.775 V"), 0.0, 0.0, QStringLiteral("0.0 dBu")});
}

// Blocks of scale × scale pixels that are not all one colour. An image
// enlarged from a smaller one has none.
int mixedBlocks(const QImage& image, int scale)
{
    int mixed = 0;
    for (int y = 0; y + scale <= image.height(); y += scale)
        for (int x = 0; x + scale <= image.width(); x += scale) {
            const QRgb first = image.pixel(x, y);
            bool uniform = true;
            for (int dy = 0; dy < scale && uniform; ++dy)
                for (int dx = 0; dx < scale && uniform; ++dx)
                    uniform = image.pixel(x + dx, y + dy) == first;
            mixed += uniform ? 0 : 1;
        }
    return mixed;
}

TEST(ChartFile, PngAtTwoAndFourTimesIsDrawnAtThatDensityNotEnlarged)
{
    LevelChart chart;
    setUpChart(chart);
    const qreal ratio = chart.devicePixelRatioF();
    for (const int scale : {1, 2, 4}) {
        SCOPED_TRACE(scale);
        const QImage png = QImage::fromData(chart::pngOf(chart, scale), "PNG");
        ASSERT_FALSE(png.isNull());
        EXPECT_EQ(png.size(), QSize(449, 462) * (ratio * scale));
        EXPECT_EQ(chart::pngSize(chart, scale), png.size());
        if (scale > 1) {
            // Text edges fall between the screen's pixels: hundreds of blocks.
            EXPECT_GT(mixedBlocks(png, scale), 500);
        }
    }
}

TEST(ChartFile, SvgTextsNameFamilyListsThatEndInAGenericFamily)
{
    LevelChart chart;
    setUpChart(chart);
    QXmlStreamReader xml(chart::svgOf(chart));
    const QSet<QString> generic{QStringLiteral("serif"),   QStringLiteral("sans-serif"), QStringLiteral("monospace"),
                                QStringLiteral("cursive"), QStringLiteral("fantasy"),    QStringLiteral("system-ui")};
    QSet<QString> firstFamilies;
    int lists = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || !xml.attributes().hasAttribute("font-family"))
            continue;
        const QString list = xml.attributes().value("font-family").toString();
        SCOPED_TRACE(list.toStdString());
        ++lists;
        QStringList families;
        for (QString family : list.split(QLatin1Char(','))) {
            family = family.trimmed();
            if (family.size() > 1 && family.startsWith(QLatin1Char('\'')) && family.endsWith(QLatin1Char('\'')))
                family = family.mid(1, family.size() - 2);
            EXPECT_FALSE(family.isEmpty());
            EXPECT_FALSE(family.contains(QLatin1Char('\'')) || family.contains(QLatin1Char('"')));
            families << family;
        }
        EXPECT_TRUE(generic.contains(families.last()));
        EXPECT_EQ(families.count(families.last()), 1);
        // The family the chart asks for first, then the one this screen draws it with.
        if (xml.name() == QLatin1String("text"))
            firstFamilies << families.first();
        QFont font(families.first());
        font.setStyleHint(QFont::SansSerif);
        EXPECT_TRUE(families.contains(QFontInfo(font).family()));
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(lists, 0);
    QStringList textFamilies = firstFamilies.values();
    textFamilies.sort();
    EXPECT_EQ(textFamilies, (QStringList{QStringLiteral("Arial"), QStringLiteral("Tahoma")}));
}

} // namespace
