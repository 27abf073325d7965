#pragma once

#include <string>
#include <string_view>

// Numbers with a given count of significant digits, for voltages and powers.
// Rounding follows level::appendFixed: half away from zero at the last digit
// shown, applied to the shortest decimal text that reads back as the same double.
namespace level {

// `value` to `significant` digits (1 to 17): value = d0.d1d2... × 10^exponent.
// Zero has all digits zero and exponent 0. `value` must be finite.
struct SignificantDigits {
    bool negative = false;
    int exponent = 0;
    int count = 0;
    char digits[17] = {};
};

SignificantDigits roundSignificant(double value, int significant);

// The digits as a number in units of 10^unitExponent, in fixed notation with
// every significant digit shown ("1.228" for 1.228e-3 in units of 1e-3,
// "0.01000" for 1e-5 in units of 1e-3).
void appendDigits(std::string& out, const SignificantDigits& d, int unitExponent, std::string_view decimalSeparator);

// A voltage or power with a unit prefix that keeps 1 to 3 digits before the
// separator: "1.228 mV", "30.18 W". Beyond the prefixes p to G it is written
// as "1.228e-15 V". `micro` is the prefix for 1e-6 ("µ", or "u" where the
// terminal cannot show it).
void appendWithPrefix(std::string& out, double value, int significant, std::string_view unit,
                      std::string_view decimalSeparator, std::string_view micro);

// A number without a prefix: fixed notation for exponents -6 to 14 and
// "1.228e-7" beyond.
void appendPlainSignificant(std::string& out, double value, int significant, std::string_view decimalSeparator);

} // namespace level
