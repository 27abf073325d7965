#include "cli/Cells.h"

#include "level/SignificantText.h"
#include "level/NumberText.h"

namespace cli {

TextCell textCell(const level::SheetRow& row, double value, int levelDigits, const TextStyle& style)
{
    TextCell cell;
    if (level::isLevel(row.unit.kind)) {
        cell.number = level::formatFixed(value, levelDigits, style.decimalSeparator);
        cell.unit = forTerminal(row.unitText, style);
        return cell;
    }
    // In the base unit, so that the prefix can be chosen afresh: 2.5 mW, not 0.0025 W.
    const char* base = row.unit.kind == level::QuantityKind::Watts ? "W" : "V";
    std::string text;
    level::appendWithPrefix(text, value * row.unit.scale, kSignificantDigits, base, style.decimalSeparator,
                            style.micro);
    const std::size_t blank = text.rfind(' ');
    cell.number = text.substr(0, blank);
    cell.unit = text.substr(blank + 1);
    return cell;
}

void appendMachineCell(std::string& out, const level::SheetRow& row, double value, int levelDigits)
{
    if (level::isLevel(row.unit.kind))
        level::appendFixed(out, value, levelDigits, ".");
    else
        level::appendMachineSignificant(out, value, kSignificantDigits);
}

std::string forTerminal(std::string text, const TextStyle& style)
{
    const std::string_view micro = "\xC2\xB5";
    if (style.micro == micro)
        return text;
    for (std::size_t at = text.find(micro); at != std::string::npos; at = text.find(micro, at))
        text.replace(at, micro.size(), style.micro);
    return text;
}

void appendTargetValue(std::string& out, const level::Unit& unit, double value, std::optional<int> digits,
                       std::string_view decimalSeparator)
{
    if (digits || level::isLevel(unit.kind)) {
        level::appendFixed(out, value, digits.value_or(kDefaultLevelDigits), decimalSeparator);
        return;
    }
    level::appendDigits(out, level::roundSignificant(value, kSignificantDigits), 0, decimalSeparator);
}

void appendCsvField(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace cli
