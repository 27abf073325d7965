#include "Reading.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const std::string separator = QLocale().decimalPoint().toStdString();
    const auto update = level::UpdateReading({}, {775, level::VoltageRange::V, level::LevelReference::dBu, 0.0},
                                             separator);
    QLabel label(QString::fromStdString(level::FormatChartTitle(update.reading.ValueLin, update.reading.ValueLog,
                                                                level::VoltageRange::V,
                                                                level::LevelReference::dBu, separator)));
    label.setWindowTitle(QStringLiteral("Veltara"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(480, 160);
    label.show();
    return app.exec();
}
