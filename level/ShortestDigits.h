#pragma once

// The digits of the shortest decimal text that reads back as the same double,
// the common start of every rounding in the number texts.
namespace level {

struct ShortestDigits {
    char digits[24] = {}; // d0 d1 d2 ..., no separator
    int count = 0;
    int exponent = 0; // value = d0.d1d2... × 10^exponent
};

// For a finite magnitude above zero.
ShortestDigits shortestDigits(double magnitude);

} // namespace level
