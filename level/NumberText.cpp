/*
 * Turns numbers into text with a chosen decimal separator, independent of any locale, and rounds
 * doubles to 32-bit integers. The fixed and picture formats share one rounding step, which yields
 * plain digits and a sign; each then places the separator and trims or pads. That step tries a
 * quick multiplication first and falls back to the shortest decimal digits where the quick way
 * might round wrongly. NaN and infinities are written as words before any rounding.
 */
#include "level/NumberText.h"

#include "level/ShortestDigits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace level {
namespace {

// |value| rounded half away from zero to `decimals` places, as plain digits:
// the first `integerDigits` of them stand before the separator.
struct RoundedDigits {
    // Cleared when all the digits are zero, so no "-0" comes out.
    bool negative = false;
    int integerDigits = 0;
    // Integer digits plus decimals; characters of the storage outside this run may be unset.
    int count = 0;
    int first = 0; // where the digits start in storage
    // A slot for the carry, 309 integer digits of the largest double, the decimals.
    std::array<char, 320 + kMaxDecimals> storage;

    const char* digits() const { return storage.data() + first; }
};

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The common case, without a decimal conversion: |value| × 10^decimals is
// small and not near a half, so the error of the one multiplication (below
// 1e-7 here) cannot change the rounding. False when it does not apply.
bool roundScaled(RoundedDigits& r, double value, int decimals)
{
    // Also keeps the index inside the table of powers.
    if (decimals >= static_cast<int>(std::size(kPowersOfTen)))
        return false;
    const double scaled = std::fabs(value) * kPowersOfTen[decimals];
    // Written so that NaN fails as well. Below 1e9 the whole part fits 32 bits, even after
    // rounding up.
    if (!(scaled < 1e9))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // 1.005 × 100 comes out slightly below 100.5 in binary. Such near halves go to roundDecimal,
    // which sees the digits 1005 and gives 1.01.
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;
    const auto n = static_cast<std::uint32_t>(whole) + (fraction > 0.5 ? 1u : 0u);

    char buf[16];
    const int written = static_cast<int>(std::to_chars(buf, buf + sizeof buf, n).ptr - buf);
    // At least one digit before the separator.
    const int padding = std::max(decimals + 1 - written, 0);
    // 0.05 at 2 decimals gives the number 5, one digit; two zeros of padding make "005", of which
    // one digit stands before the separator.
    char* d = r.storage.data();
    std::fill(d, d + padding, '0');
    std::copy(buf, buf + written, d + padding);
    r.first = 0;
    r.count = padding + written;
    r.integerDigits = r.count - decimals;
    r.negative = n != 0 && std::signbit(value);
    return true;
}

RoundedDigits roundDecimal(double value, int decimals)
{
    RoundedDigits r;
    // A refusal leaves the result untouched, so the slow path starts from the defaults.
    if (roundScaled(r, value, decimals))
        return r;
    r.negative = std::signbit(value);

    const ShortestDigits shortest = shortestDigits(std::fabs(value));
    const char* mantissa = shortest.digits;
    const int n = shortest.count;
    const int exponent = shortest.exponent;

    // The digit of place `place` (10^place) of the shortest text.
    auto digitAt = [&](int place) {
        // The exponent is the place of the first digit: for 1234.5 it is 3, so place 3 is index 0.
        // Places outside the digits read as 0.
        const int index = exponent - place;
        return index >= 0 && index < n ? mantissa[index] : '0';
    };

    // Slot 0 takes a carry out of the top digit.
    char* d = r.storage.data();
    // At least place 0, so that 0.004 still has a digit before the separator.
    const int top = std::max(exponent, 0);
    d[0] = '0';
    int count = 1;
    for (int place = top; place >= -decimals; --place)
        d[count++] = digitAt(place);

    // The first dropped digit decides alone, which rounds halves away from zero. For 9.995 at 2
    // decimals the slots hold 0999 and the dropped digit is 5; the nines turn to 0 and slot 0 to
    // 1, giving 10.00. The loop stops at slot 0 at the latest, since that holds a 0.
    if (digitAt(-decimals - 1) >= '5') {
        int i = count - 1;
        while (d[i] == '9')
            d[i--] = '0';
        ++d[i];
    }

    const bool carried = d[0] != '0';
    r.first = carried ? 0 : 1;
    r.count = carried ? count : count - 1;
    // A carry into slot 0 makes the number one integer digit longer, as from 9.99 to 10.0.
    r.integerDigits = top + 1 + (carried ? 1 : 0);

    if (std::all_of(r.digits(), r.digits() + r.count, [](char c) { return c == '0'; }))
        r.negative = false;
    return r;
}

// Writes NaN and the infinities; true when `value` was one of them.
bool appendNonFinite(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Inf" : "Inf";
        return true;
    }
    return false;
}

void appendInteger(std::string& out, std::int64_t value)
{
    // The longest 64-bit integer takes 20 characters with its sign.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

} // namespace

std::string signedFixed(double value, int decimals, std::string_view decimalSeparator)
{
    const std::string text = formatFixed(value, decimals, decimalSeparator);
    // The sign is decided by the rounded text, not by the value: at 2 decimals 0.004 becomes
    // "0.00" without a plus, while 0.005 becomes "+0.01".
    if (text.find_first_of("123456789") == std::string::npos)
        return formatFixed(0.0, decimals, decimalSeparator); // no "-0.00"
    return text.front() == '-' ? text : "+" + text;
}

void appendFixed(std::string& out, double value, int decimals, std::string_view decimalSeparator)
{
    if (appendNonFinite(out, value))
        return;
    // Keeps the digits within the storage of RoundedDigits, which has room for kMaxDecimals.
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const RoundedDigits r = roundDecimal(value, decimals);
    if (r.negative)
        out += '-';
    out.append(r.digits(), static_cast<std::size_t>(r.integerDigits));
    if (decimals > 0) {
        out += decimalSeparator;
        out.append(r.digits() + r.integerDigits, static_cast<std::size_t>(decimals));
    }
}

std::string formatFixed(double value, int decimals, std::string_view decimalSeparator)
{
    std::string out;
    appendFixed(out, value, decimals, decimalSeparator);
    return out;
}

// In the picture a 0 is a digit that is shown in any case and a # one that is shown when needed.
// "0.0##" writes 1.5 as "1.5" and 2 as "2.0".
std::string formatPicture(double value, std::string_view picture, std::string_view decimalSeparator)
{
    std::string out;
    if (appendNonFinite(out, value))
        return out;

    const std::size_t dot = picture.find('.');
    const std::string_view integerPart = picture.substr(0, dot);
    const std::string_view fractionPart = dot == std::string_view::npos ? std::string_view{} : picture.substr(dot + 1);

    // A # before the point changes nothing, because integer digits are never cut.
    const int forcedInteger = static_cast<int>(std::count(integerPart.begin(), integerPart.end(), '0'));
    int decimals = 0;
    int forcedDecimals = 0;
    for (char c : fractionPart) {
        if (c == '0' || c == '#')
            ++decimals;
        // Remembers the place of the last 0, so a # before it is forced as well: "#0" shows both
        // decimals.
        if (c == '0')
            forcedDecimals = decimals;
    }
    decimals = std::min(decimals, kMaxDecimals);
    forcedDecimals = std::min(forcedDecimals, decimals);

    const RoundedDigits r = roundDecimal(value, decimals);

    // Integer digits without leading zeros, then padded to the forced count.
    int skip = 0;
    // Drops even the single zero of 0.5, so the picture "#.##" gives ".5"; a 0 before the point
    // brings it back through the padding below.
    while (skip < r.integerDigits && r.digits()[skip] == '0')
        ++skip;
    const int shown = r.integerDigits - skip;

    int fraction = decimals;
    while (fraction > forcedDecimals && r.digits()[r.integerDigits + fraction - 1] == '0')
        --fraction;

    if (r.negative)
        out += '-';
    if (forcedInteger > shown)
        out.append(static_cast<std::size_t>(forcedInteger - shown), '0');
    out.append(r.digits() + skip, static_cast<std::size_t>(shown));
    if (fraction > 0) {
        out += decimalSeparator;
        out.append(r.digits() + r.integerDigits, static_cast<std::size_t>(fraction));
    }
    // With "#.##" a zero leaves no digits at all, and the text would be empty.
    if (out.empty() || out == "-")
        out = "0";
    return out;
}

void appendFormatted(std::string& out, std::string_view format, std::initializer_list<TextArg> args,
                     std::string_view decimalSeparator)
{
    // Arguments are used up in order, whatever their kind; those left over at the end are ignored.
    auto next = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t percent = format.find('%', i);
        // Without a further percent sign the count is huge, and substr cuts it to the rest of the
        // format.
        out.append(format.substr(i, percent - i));
        if (percent == std::string_view::npos)
            break;
        i = percent + 1;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }

        // "%d", "%s" or "%.Nf"
        int decimals = -1;
        std::size_t j = i;
        if (j < format.size() && format[j] == '.') {
            // If no number follows the point, decimals stays at -1 and the directive counts as
            // unknown.
            const auto res = std::from_chars(format.data() + j + 1, format.data() + format.size(), decimals);
            j = static_cast<std::size_t>(res.ptr - format.data());
        }
        const char type = j < format.size() ? format[j] : '\0';
        const bool known = (type == 'f' && decimals >= 0) || ((type == 'd' || type == 's') && decimals < 0);
        // An unknown directive, or one without an argument left, is copied as it stands: the
        // percent sign here, the rest in the next round, because the position has not moved past
        // it. No argument is used up.
        if (!known || next == args.end()) {
            out += '%';
            continue;
        }
        const TextArg& arg = *next++;
        switch (arg.kind) {
        case TextArg::Kind::Text:
            out += arg.text;
            break;
        case TextArg::Kind::Integer:
            // The argument's kind leads and the directive adapts: an integer under "%.2f" gets two
            // decimals, under "%s" plain digits.
            if (type == 'f')
                appendFixed(out, static_cast<double>(arg.integer), decimals, decimalSeparator);
            else
                appendInteger(out, arg.integer);
            break;
        case TextArg::Kind::Double:
            // Under "%d" or "%s" a double is rounded to a whole number, halves away from zero: 2.5
            // gives "3".
            appendFixed(out, arg.number, type == 'f' ? decimals : 0, decimalSeparator);
            break;
        }
        i = j + 1;
    }
}

std::string formatText(std::string_view format, std::initializer_list<TextArg> args, std::string_view decimalSeparator)
{
    std::string out;
    out.reserve(format.size() + 16);
    appendFormatted(out, format, args, decimalSeparator);
    return out;
}

std::int32_t roundToInt32(double value)
{
    // Casting NaN or a value beyond the target type is undefined, so NaN and both ends are dealt
    // with before the cast.
    if (std::isnan(value))
        return 0;
    constexpr double kLowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double kHighest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // Differs from the text formats at halves: 2.5 becomes 2 here but "3" in appendFixed without
    // decimals.
    const double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    if (rounded <= kLowest)
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= kHighest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

} // namespace level
