#include "NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace level {
namespace {

constexpr int kMaxDecimals = 40;

// |value| rounded half away from zero to `decimals` places, as plain digits:
// the first `integerDigits` of them stand before the separator.
struct RoundedDigits {
    bool negative = false;
    int integerDigits = 0;
    int count = 0;
    // 309 integer digits of the largest double, one carry, the decimals.
    std::array<char, 320 + kMaxDecimals> digits{};
};

RoundedDigits roundDecimal(double value, int decimals)
{
    RoundedDigits r;
    r.negative = std::signbit(value);

    // Shortest scientific text that reads back as the same double: "d.ddde+XX".
    char sci[64];
    const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific);
    char mantissa[32];
    int n = 0;
    const char* p = sci;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            mantissa[n++] = *p;
    int exponent = 0;
    if (p < res.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);

    // The digit of place `place` (10^place) of the shortest text.
    auto digitAt = [&](int place) {
        const int index = exponent - place;
        return index >= 0 && index < n ? mantissa[index] : '0';
    };

    // Slot 0 takes a carry out of the top digit.
    const int top = std::max(exponent, 0);
    r.digits[0] = '0';
    int count = 1;
    for (int place = top; place >= -decimals; --place)
        r.digits[count++] = digitAt(place);

    if (digitAt(-decimals - 1) >= '5') {
        int i = count - 1;
        while (r.digits[i] == '9')
            r.digits[i--] = '0';
        ++r.digits[i];
    }

    const int first = r.digits[0] == '0' ? 1 : 0;
    std::copy(r.digits.begin() + first, r.digits.begin() + count, r.digits.begin());
    r.count = count - first;
    r.integerDigits = top + 1 + (first == 0 ? 1 : 0);

    const bool zero = std::all_of(r.digits.begin(), r.digits.begin() + r.count, [](char c) { return c == '0'; });
    if (zero)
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
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

} // namespace

void appendFixed(std::string& out, double value, int decimals, std::string_view decimalSeparator)
{
    if (appendNonFinite(out, value))
        return;
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    const RoundedDigits r = roundDecimal(value, decimals);
    if (r.negative)
        out += '-';
    out.append(r.digits.data(), static_cast<std::size_t>(r.integerDigits));
    if (decimals > 0) {
        out += decimalSeparator;
        out.append(r.digits.data() + r.integerDigits, static_cast<std::size_t>(decimals));
    }
}

std::string formatFixed(double value, int decimals, std::string_view decimalSeparator)
{
    std::string out;
    appendFixed(out, value, decimals, decimalSeparator);
    return out;
}

std::string formatPicture(double value, std::string_view picture, std::string_view decimalSeparator)
{
    std::string out;
    if (appendNonFinite(out, value))
        return out;

    const std::size_t dot = picture.find('.');
    const std::string_view integerPart = picture.substr(0, dot);
    const std::string_view fractionPart = dot == std::string_view::npos ? std::string_view{} : picture.substr(dot + 1);

    const int forcedInteger = static_cast<int>(std::count(integerPart.begin(), integerPart.end(), '0'));
    int decimals = 0;
    int forcedDecimals = 0;
    for (char c : fractionPart) {
        if (c == '0' || c == '#')
            ++decimals;
        if (c == '0')
            forcedDecimals = decimals;
    }
    decimals = std::min(decimals, kMaxDecimals);
    forcedDecimals = std::min(forcedDecimals, decimals);

    const RoundedDigits r = roundDecimal(value, decimals);

    // Integer digits without leading zeros, then padded to the forced count.
    int skip = 0;
    while (skip < r.integerDigits && r.digits[skip] == '0')
        ++skip;
    const int shown = r.integerDigits - skip;

    int fraction = decimals;
    while (fraction > forcedDecimals && r.digits[r.integerDigits + fraction - 1] == '0')
        --fraction;

    if (r.negative)
        out += '-';
    if (forcedInteger > shown)
        out.append(static_cast<std::size_t>(forcedInteger - shown), '0');
    out.append(r.digits.data() + skip, static_cast<std::size_t>(shown));
    if (fraction > 0) {
        out += decimalSeparator;
        out.append(r.digits.data() + r.integerDigits, static_cast<std::size_t>(fraction));
    }
    if (out.empty() || out == "-")
        out = "0";
    return out;
}

void appendFormatted(std::string& out, std::string_view format, std::initializer_list<TextArg> args,
                     std::string_view decimalSeparator)
{
    auto next = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t percent = format.find('%', i);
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
            const auto res = std::from_chars(format.data() + j + 1, format.data() + format.size(), decimals);
            j = static_cast<std::size_t>(res.ptr - format.data());
        }
        const char type = j < format.size() ? format[j] : '\0';
        const bool known = (type == 'f' && decimals >= 0) || ((type == 'd' || type == 's') && decimals < 0);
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
            if (type == 'f')
                appendFixed(out, static_cast<double>(arg.integer), decimals, decimalSeparator);
            else
                appendInteger(out, arg.integer);
            break;
        case TextArg::Kind::Double:
            appendFixed(out, arg.number, type == 'f' ? decimals : 0, decimalSeparator);
            break;
        }
        i = j + 1;
    }
}

std::string formatText(std::string_view format, std::initializer_list<TextArg> args,
                       std::string_view decimalSeparator)
{
    std::string out;
    appendFormatted(out, format, args, decimalSeparator);
    return out;
}

std::int32_t roundToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    const double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    if (rounded <= lowest)
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

} // namespace level
