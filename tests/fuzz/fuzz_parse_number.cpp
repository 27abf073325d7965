// The spin edits' reading of typed text: any bytes, in four locales. The read
// never fails and is always finite; a whole number reads the same both ways.
#include "FuzzChecks.h"
#include "level/NumberText.h"
#include "ui/controls/NumberParsing.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::French, QLocale::France),
                                      QLocale(QLocale::Arabic, QLocale::Egypt)};
    const QLocale& locale = locales[data[0] % 4];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    const double number = ui::controls::parseFloat(text, locale);
    FUZZ_CHECK(std::isfinite(number), text.toStdString());
    const int whole = ui::controls::parseInt(text, locale);
    if (whole != 0)
        FUZZ_CHECK(number == whole, text.toStdString());

    // What the spin edits write, they read back as the value rounded to its decimals.
    const int decimals = data[0] % 4;
    const std::string written = level::formatFixed(number, decimals, locale.decimalPoint().toStdString());
    const double back = ui::controls::parseFloat(QString::fromStdString(written), locale);
    FUZZ_CHECK(std::fabs(back - number) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(number) * 1e-15,
               written);
    return 0;
}
