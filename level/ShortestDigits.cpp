/*
 * Turns a double into its shortest round-trip decimal digits without the separator, plus a power
 * of ten, so that callers can round decimally.
 */
#include "level/ShortestDigits.h"

#include <charconv>

namespace level {

ShortestDigits shortestDigits(double magnitude)
{
    ShortestDigits d;
    // "d.ddde+XX" in scientific notation.
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific);
    const char* p = sci;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.digits[d.count++] = *p;
    // std::from_chars accepts a minus sign but no plus, so the "+" of "e+03" is skipped.
    if (p < res.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), res.ptr, d.exponent);
    return d;
}

} // namespace level
