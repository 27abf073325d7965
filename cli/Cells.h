#pragma once

#include "level/LevelSheet.h"
#include "cli/Output.h"

#include <optional>
#include <string>
#include <string_view>

// One value of a sheet row as text: levels to a count of decimals, voltages and
// powers to 4 significant digits.
namespace cli {

inline constexpr int kSignificantDigits = 4;
inline constexpr int kDefaultLevelDigits = 2;

// For the text form: the number in the user's locale and its unit, with a
// prefix chosen for voltages and powers ("1.228", "mV"; "4.00", "dBu").
struct TextCell {
    std::string number;
    std::string unit;
};

TextCell textCell(const level::SheetRow& row, double value, int levelDigits, const TextStyle& style);

// For CSV and JSON: the number in the row's own unit (V, dB, mW) with '.'.
void appendMachineCell(std::string& out, const level::SheetRow& row, double value, int levelDigits);

// A CSV field, quoted when it holds a comma, a quote or a line break.
void appendCsvField(std::string& out, std::string_view text);

// The text form replaces µ where the terminal cannot show it.
std::string forTerminal(std::string text, const TextStyle& style);

// The number of --to: `digits` decimals when given, else levels to
// kDefaultLevelDigits decimals and voltages and powers to 4 significant digits.
void appendTargetValue(std::string& out, const level::Unit& unit, double value, std::optional<int> digits,
                       std::string_view decimalSeparator);

} // namespace cli
