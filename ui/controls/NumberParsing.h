#pragma once

#include <QLocale>
#include <QString>

// Reading a number from what the user typed. The reads never fail: an empty
// text is 0, and a text that is no number in the locale is 0, the minimum.
namespace ui::controls {

// Blanks trimmed; a group separator makes the text no number ("2.5" in a
// German locale is not 25); a result that is not finite counts as no number.
double parseFloat(const QString& text, const QLocale& locale);

// Blanks trimmed; anything that is not a whole number in the int range is 0.
int parseInt(const QString& text, const QLocale& locale);

} // namespace ui::controls
