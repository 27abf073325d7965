/*
 * Rounds doubles to a count of significant decimal digits and appends them to a string in fixed,
 * prefixed or exponent notation. roundSignificant first tries the quick arithmetic of roundScaled
 * and falls back to rounding the characters from shortestDigits; either way the result is one
 * digit string with an exponent. appendWithPrefix and appendPlainSignificant choose the notation
 * from that rounded exponent and leave the placing of the separator to appendDigits.
 */
#include "level/SignificantText.h"

#include "level/ShortestDigits.h"
#include "level/Units.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace level {
namespace {

// Powers up to 1e9 are exact as doubles, so scaling by one of them adds a single rounding error.
// The table's end is also why roundScaled refuses shifts beyond 9 either way.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Fast path without a decimal conversion: scale |value| to `significant`
// digits with one multiplication or division by an exact power of ten and
// round there, unless the result is near a half (where the error of the
// scaling could matter) or the estimate of the exponent was off. False when
// it does not apply.
bool roundScaled(SignificantDigits& d, double value, int significant)
{
    const double magnitude = std::fabs(value);
    // For 1.228e-3 to 4 digits the exponent is -3, the shift 4 - 1 + 3 = 6, and the scaled value
    // about 1228. log10 can land on the wrong side of a power of ten; the range check on the
    // scaled value catches that.
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    const int shift = significant - 1 - exponent;
    if (significant > 9 || shift > 9 || shift < -9)
        return false;
    const double scaled = shift >= 0 ? magnitude * kPowersOfTen[shift] : magnitude / kPowersOfTen[-shift];
    const double low = kPowersOfTen[significant - 1];
    if (!(scaled >= low && scaled < low * 10.0))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // 1.0005 to 4 digits scales to about 1000.5, where the binary error could tip the rounding.
    // The decimal route sees the digits 10005 and rounds up to 1.001.
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;
    auto n = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);
    d.exponent = exponent;
    // With 4 digits, 9.9996 scales to 9999.6 and rounds to 10000, one digit too many. Dividing by
    // ten gives 1000 and the raised exponent keeps the value. At 9 digits n reaches at most 1e9,
    // which fits 32 bits.
    if (n == static_cast<std::uint32_t>(low * 10.0)) { // 9.9996 -> 10.00
        n /= 10;
        ++d.exponent;
    }
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    d.count = static_cast<int>(res.ptr - buf);
    std::copy(buf, res.ptr, d.digits);
    d.negative = std::signbit(value);
    return true;
}

void appendExponent(std::string& out, int exponent)
{
    char buf[8];
    out += 'e';
    const auto res = std::to_chars(buf, buf + sizeof buf, exponent);
    out.append(buf, res.ptr);
}

} // namespace

SignificantDigits roundSignificant(double value, int significant)
{
    // 17 is also the size of the digits array, so the clamp keeps every write below inside it.
    significant = std::clamp(significant, 1, 17);
    SignificantDigits d;
    // Zero has no logarithm and must leave before roundScaled. Negative zero compares equal and
    // comes out without a sign.
    if (value == 0.0) {
        d.count = significant;
        std::fill(d.digits, d.digits + significant, '0');
        return d;
    }
    if (roundScaled(d, value, significant))
        return d;

    const ShortestDigits shortest = shortestDigits(std::fabs(value));
    const char* mantissa = shortest.digits;
    const int n = shortest.count;
    const int exponent = shortest.exponent;

    // The shortest text may have fewer digits than asked for: 1e-12 gives just "1", and the zeros
    // behind it make "1000" for 4 digits.
    std::fill(d.digits, d.digits + significant, '0');
    std::copy(mantissa, mantissa + std::min(n, significant), d.digits);
    d.count = significant;
    d.exponent = exponent;
    d.negative = std::signbit(value);
    // The first dropped digit alone decides, and as the digits are those of the magnitude, a half
    // goes away from zero. A carry runs left through the nines.
    if (n > significant && mantissa[significant] >= '5') {
        int i = significant - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else { // 9.9999 -> 10.00: one digit more in front, one less behind
            std::copy_backward(d.digits, d.digits + significant - 1, d.digits + significant);
            d.digits[0] = '1';
            ++d.exponent;
        }
    }
    return d;
}

void appendDigits(std::string& out, const SignificantDigits& d, int unitExponent, std::string_view decimalSeparator)
{
    // Digits that are all zero get no minus sign, so "-0.00" is not written.
    if (d.negative && std::any_of(d.digits, d.digits + d.count, [](char c) { return c != '0'; }))
        out += '-';
    // For 1.000e-5 in units of 1e-3 the position is -2: "0", the separator, one zero and then
    // "1000" make 0.01000.
    const int position = d.exponent - unitExponent; // of the first digit
    if (position < 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(-position - 1), '0');
        out.append(d.digits, static_cast<std::size_t>(d.count));
        return;
    }
    const int integerDigits = position + 1;
    out.append(d.digits, static_cast<std::size_t>(std::min(integerDigits, d.count)));
    // Digits 12 with position 3 need four integer places and become "1200", with no separator.
    if (integerDigits >= d.count) {
        out.append(static_cast<std::size_t>(integerDigits - d.count), '0');
        return;
    }
    out += decimalSeparator;
    out.append(d.digits + integerDigits, static_cast<std::size_t>(d.count - integerDigits));
}

void appendWithPrefix(std::string& out, double value, int significant, std::string_view unit,
                      std::string_view decimalSeparator, std::string_view micro)
{
    if (!std::isfinite(value)) {
        out += std::isnan(value) ? "NaN" : value < 0 ? "-Inf" : "Inf";
        out += ' ';
        out += unit;
        return;
    }
    const SignificantDigits d = roundSignificant(value, significant);
    // Integer division cuts toward zero, so negative exponents are rounded down by hand: -4 gives
    // -((4 + 2) / 3) = -2, and 1.228e-4 is shown as 122.8 in millionths. The exponent is the one
    // after rounding, so 999.96 to 4 digits becomes "1.000 k", not "1000".
    const int group = value == 0.0 ? 0 : (d.exponent >= 0 ? d.exponent / 3 : -((-d.exponent + 2) / 3));
    const PrefixInfo* prefix = prefixOfExponent(group * 3);
    if (!prefix) {
        SignificantDigits mantissa = d;
        mantissa.exponent = 0;
        appendDigits(out, mantissa, 0, decimalSeparator);
        appendExponent(out, d.exponent);
        out += ' ';
        out += unit;
        return;
    }
    appendDigits(out, d, group * 3, decimalSeparator);
    out += ' ';
    out += prefix->flag == kMicro ? micro : prefix->symbol;
    out += unit;
}

void appendPlainSignificant(std::string& out, double value, int significant, std::string_view decimalSeparator)
{
    if (!std::isfinite(value)) { // not reached with finite inputs; JSON has no such numbers
        out += std::isnan(value) ? "NaN" : value < 0 ? "-Inf" : "Inf";
        return;
    }
    const SignificantDigits d = roundSignificant(value, significant);
    if (d.exponent >= -6 && d.exponent <= 14) {
        appendDigits(out, d, 0, decimalSeparator);
        return;
    }
    SignificantDigits mantissa = d;
    mantissa.exponent = 0;
    appendDigits(out, mantissa, 0, decimalSeparator);
    appendExponent(out, d.exponent);
}

} // namespace level
