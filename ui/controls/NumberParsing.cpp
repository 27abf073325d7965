/*
 * Both parsers trim the text, return 0 if nothing is left, and convert with a locale copy that
 * rejects group separators.
 */
#include "ui/controls/NumberParsing.h"

#include <cmath>

namespace ui::controls {
namespace {

QLocale withoutGroups(QLocale locale)
{
    // Adds to the options already set; the caller's locale stays unchanged.
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

double parseFloat(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    bool ok = false;
    const double number = withoutGroups(locale).toDouble(trimmed, &ok);
    // QLocale reads "inf" and "nan" successfully, so ok alone is not enough.
    return ok && std::isfinite(number) ? number : 0.0;
}

int parseInt(const QString& text, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const int number = withoutGroups(locale).toInt(trimmed, &ok);
    return ok ? number : 0;
}

} // namespace ui::controls
