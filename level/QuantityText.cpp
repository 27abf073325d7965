/*
 * Writes a value as text, a level with fixed decimals and other kinds with significant digits.
 * quantityParts chooses a prefix and quantityText joins its halves, while appendNumberInUnit
 * leaves the unit alone and appendMachineNumber calls it when digits are asked for.
 */
#include "level/QuantityText.h"

#include "level/NumberText.h"
#include "level/SignificantText.h"

#include <charconv>

namespace level {
namespace {

int levelDecimals(const TextRule& rule)
{
    return rule.digits.value_or(kLevelDecimals);
}

// A request for 0 digits is raised to 1 here, while levelDecimals passes 0 on.
int significantDigits(std::optional<int> digits)
{
    return digits ? std::max(1, *digits) : kSignificantDigits;
}

} // namespace

std::string withMicro(std::string text, std::string_view micro)
{
    const std::string_view sign = "\xC2\xB5";
    if (micro == sign)
        return text;
    // The search resumes behind the inserted text, so a replacement that itself holds the sign
    // cannot loop forever.
    for (std::size_t at = text.find(sign); at != std::string::npos; at = text.find(sign, at + micro.size()))
        text.replace(at, sign.size(), micro);
    return text;
}

QuantityParts quantityParts(double value, const Unit& unit, const TextRule& rule)
{
    QuantityParts parts;
    if (isLevel(unit.kind)) {
        parts.number = formatFixed(value, levelDecimals(rule), rule.decimalSeparator);
        parts.unit = withMicro(unitSymbol(unit), rule.micro);
        return parts;
    }
    // In the unit without its prefix, so that the prefix is chosen afresh: 2.5 mW, not 0.0025 W.
    std::string text;
    // With a scale of 0.001, 0.25 mW goes in as 0.00025 W and comes out as "250.0 µW".
    appendWithPrefix(text, value * unit.scale, significantDigits(rule.digits), unitInfo(unit.kind).symbol,
                     rule.decimalSeparator, rule.micro);
    // Relies on a blank before the unit; without one, blank + 1 wraps to 0 and both halves get the
    // whole text.
    const std::size_t blank = text.rfind(' ');
    parts.number = text.substr(0, blank);
    parts.unit = text.substr(blank + 1);
    return parts;
}

std::string quantityText(double value, const Unit& unit, const TextRule& rule)
{
    QuantityParts parts = quantityParts(value, unit, rule);
    return parts.number + " " + parts.unit;
}

void appendNumberInUnit(std::string& out, double value, const Unit& unit, const TextRule& rule)
{
    if (isLevel(unit.kind))
        appendFixed(out, value, levelDecimals(rule), rule.decimalSeparator);
    else
        appendPlainSignificant(out, value, significantDigits(rule.digits), rule.decimalSeparator);
}

void appendMachineNumber(std::string& out, double value, const Unit& unit, std::optional<int> digits)
{
    if (digits) {
        TextRule rule;
        rule.digits = digits;
        appendNumberInUnit(out, value, unit, rule);
        return;
    }
    // The shortest form of a double needs at most 24 characters, so the buffer suffices; to_chars
    // writes no terminator, hence the length from res.ptr.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
}

} // namespace level
