#pragma once

#include "level/Quantity.h"

#include <optional>
#include <string>
#include <string_view>

// How a value in a unit is written for people and for programs. The rule:
// levels to 2 decimals ("-31.77 dBu"), voltages and powers to 4 significant
// digits with the prefix that keeps 1 to 3 digits before the separator
// ("1.228 mV", "8.000 µW"), beyond the prefixes in scientific notation.
namespace level {

inline constexpr int kLevelDecimals = 2;
inline constexpr int kSignificantDigits = 4;

struct TextRule {
    std::string decimalSeparator = ".";
    std::string micro = "\xC2\xB5"; // "u" where the micro sign cannot be shown
    // Decimals of levels and significant digits of voltages and powers,
    // instead of the defaults.
    std::optional<int> digits;
};

// The number and the unit apart: {"1.228", "mV"}, {"-31.77", "dBu"}. A value
// in a unit with a prefix (0.25 mW) is written with the prefix that suits it.
struct QuantityParts {
    std::string number;
    std::string unit;
};

// The text with every micro sign written as `micro` ("u" where the
// terminal's character set has no µ).
std::string withMicro(std::string text, std::string_view micro);

QuantityParts quantityParts(double value, const Unit& unit, const TextRule& rule);

// "1.228 mV", "-31.77 dBu".
std::string quantityText(double value, const Unit& unit, const TextRule& rule);

// The number alone in the unit as it stands (no prefix chosen): levels to
// their decimals, voltages and powers to their significant digits, in
// scientific notation beyond 1e-6 and 1e15 ("1e-30", never a run of zeros).
void appendNumberInUnit(std::string& out, double value, const Unit& unit, const TextRule& rule);

// For CSV and JSON, always with '.': without `digits`, the shortest text that
// reads back as the same double; with it, as appendNumberInUnit.
void appendMachineNumber(std::string& out, double value, const Unit& unit, std::optional<int> digits);

} // namespace level
