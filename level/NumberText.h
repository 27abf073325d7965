#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Number texts. Every function takes the decimal separator from its caller;
// nothing here reads a locale.
//
// Rounding is half away from zero at the last digit shown, applied to the
// shortest decimal text that reads back as the same double (so 1.005 counts as
// 1.005, as a user typed it). A value that rounds to zero is written without a
// minus sign. Not-a-number and infinities are written "NaN", "Inf" and "-Inf".
namespace level {

// The most decimals a fixed-notation text is written with.
inline constexpr int kMaxDecimals = 40;

// Fixed notation with `decimals` digits after the separator (0 to kMaxDecimals) and no
// thousands separator: the "%.Nf" of the level texts.
std::string formatFixed(double value, int decimals, std::string_view decimalSeparator);
void appendFixed(std::string& out, double value, int decimals, std::string_view decimalSeparator);
// The same with a plus sign before a number that does not read as zero: "+4.00", "0.00", "-18.00".
std::string signedFixed(double value, int decimals, std::string_view decimalSeparator);

// A number picture of the chart's axes: '0' a forced digit, '#' an optional
// digit, '.' the decimal separator ("0.000", "0.0", "#000"). Other characters
// of the picture are copied as they stand.
std::string formatPicture(double value, std::string_view picture, std::string_view decimalSeparator);

// One argument of formatText: a double for "%.Nf", an integer for "%d", a
// text for "%s".
struct TextArg {
    enum class Kind { Double, Integer, Text };

    TextArg(double value) : kind(Kind::Double), number(value) {}
    TextArg(int value) : kind(Kind::Integer), integer(value) {}
    TextArg(std::int64_t value) : kind(Kind::Integer), integer(value) {}
    TextArg(std::string_view value) : kind(Kind::Text), text(value) {}
    TextArg(const char* value) : kind(Kind::Text), text(value) {}
    TextArg(const std::string& value) : kind(Kind::Text), text(value) {}

    Kind kind;
    double number = 0.0;
    std::int64_t integer = 0;
    std::string_view text;
};

// Fills a format such as "%s <=> %.1f dBu" or "Max = %.3f V": "%.Nf" takes a
// double written by formatFixed, "%d" an integer, "%s" a text, "%%" a percent
// sign. A directive without a matching argument is written as it stands.
std::string formatText(std::string_view format, std::initializer_list<TextArg> args, std::string_view decimalSeparator);
void appendFormatted(std::string& out, std::string_view format, std::initializer_list<TextArg> args,
                     std::string_view decimalSeparator);

// A double to the nearest 32-bit integer, halves to the even neighbour.
// Values beyond the 32-bit range saturate to its ends; not-a-number gives 0.
std::int32_t roundToInt32(double value);

} // namespace level
