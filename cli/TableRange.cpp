/*
 * Parses FROM:TO:STEP into a range of rows. The text is split at its colons, each piece goes
 * through the quantity parser, and the step and row count are checked before the count becomes an
 * integer. Last, the range is marked decimal if its numbers are whole in units of the last typed
 * decimal, so that rows can be computed from integers. The first failure returns an error and no
 * range.
 */
#include "cli/TableRange.h"

#include "level/Quantity.h"
#include "level/QuotedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cli {
namespace {

// Digits after the decimal mark, less the exponent: 2 for "0.25", 3 for "1e-3".
int decimalsOf(std::string_view text, std::string_view separator)
{
    // A point is taken as the mark whatever the locale; the separator is looked for only when
    // there is no point.
    std::size_t mark = text.find('.');
    std::size_t markLength = 1;
    if (mark == std::string_view::npos && !separator.empty()) {
        mark = text.find(separator);
        markLength = separator.size();
    }
    int decimals = 0;
    if (mark != std::string_view::npos)
        for (std::size_t i = mark + markLength; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            ++decimals;
    const std::size_t e = text.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::size_t from = e + 1;
        bool negative = false;
        if (from < text.size() && (text[from] == '+' || text[from] == '-')) {
            negative = text[from] == '-';
            ++from;
        } else if (text.substr(from, 3) == "\xE2\x88\x92") {
            negative = true;
            from += 3;
        }
        int exponent = 0;
        std::from_chars(text.data() + from, text.data() + text.size(), exponent);
        // The exponent moves the mark: "1.5e-3" has 1 + 3 = 4 decimals, while "1.5e3" has 1 - 3 =
        // -2, which the clamp raises to 0.
        decimals += negative ? exponent : -exponent;
    }
    return std::clamp(decimals, 0, 15);
}

} // namespace

TableRangeResult parseTableRange(std::string_view text, std::string_view decimalSeparator)
{
    TableRangeResult result;
    const char* usage = "write --table FROM:TO:STEP UNIT, for example --table -60:24:6 dBu";

    std::string_view pieces[3];
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        // Three pieces are stored and another follows, so this stops before a write past the
        // array.
        if (count == 3) {
            result.error = "--table " + level::quoted(text) + " has more than three numbers: " + usage;
            return result;
        }
        pieces[count++] = text.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    if (count != 3) {
        result.error = "--table " + level::quoted(text) + " needs three numbers: " + usage;
        return result;
    }

    double numbers[3];
    const char* names[3] = {"FROM", "TO", "STEP"};
    TableRange range;
    for (std::size_t i = 0; i < 3; ++i) {
        // The quantity parser reads the number; any unit will do, dBV has no prefix.
        const level::QuantityResult parsed = level::parseQuantity(std::string(pieces[i]) + " dBV", decimalSeparator);
        if (!parsed.ok()) {
            result.error = std::string("--table ") + names[i] + " " + level::quoted(pieces[i]) +
                           " is no number: " + usage;
            return result;
        }
        numbers[i] = parsed.quantity->number;
        // The finest number sets the decimals of all rows: 0:1:0.25 gives 2.
        range.decimals = std::max(range.decimals, decimalsOf(pieces[i], decimalSeparator));
    }
    range.from = numbers[0];
    range.to = numbers[1];
    range.step = numbers[2];

    // A zero STEP gives infinity or NaN here; it is tested first below so that it gets its own
    // message.
    const double steps = (range.to - range.from) / range.step;
    if (range.step == 0.0) {
        result.error = "--table STEP " + level::quoted(pieces[2]) + " is zero: " + usage;
        return result;
    }
    if (!std::isfinite(steps) || steps < 0.0) {
        result.error = "--table STEP " + level::quoted(pieces[2]) + " does not lead from FROM to TO: " +
                       "use a negative STEP to count down, as in --table 24:-60:-6 dBu";
        return result;
    }
    // A last row that floating point puts a hair beyond TO still counts.
    const double whole = std::floor(steps + 1e-9 * std::max(1.0, steps));
    // Compared as doubles, because casting a count too large for int64 is undefined. -60:24:6
    // makes 84 / 6 = 14 steps, so 15 rows.
    if (whole + 1.0 > static_cast<double>(kMaxTableRows)) {
        result.error = "--table " + level::quoted(text) + " makes more than 10000000 rows: use a larger STEP";
        return result;
    }
    range.rows = static_cast<std::int64_t>(whole) + 1;

    constexpr double kExactWhole = 9007199254740992.0; // 2^53
    const double perOne = std::pow(10.0, range.decimals);
    const double fromUnits = std::round(range.from * perOne);
    const double stepUnits = std::round(range.step * perOne);
    const double lastUnits = fromUnits + static_cast<double>(range.rows - 1) * stepUnits;
    // The rounded units must give back the typed numbers. -0.3:0.3:0.1 becomes -3 and 1 in tenths,
    // and row 3 is -3 + 3 * 1 = 0 exactly. A STEP of 1e-20 is held to 15 decimals, rounds to 0
    // units and fails the test, so the rows stay binary sums. First and last row are both below
    // 2^53, and so is every row between them.
    if (std::fabs(fromUnits) < kExactWhole && std::fabs(lastUnits) < kExactWhole &&
        std::fabs(fromUnits / perOne - range.from) <= 1e-9 * std::fabs(range.from) &&
        std::fabs(stepUnits / perOne - range.step) <= 1e-9 * std::fabs(range.step)) {
        range.decimal = true;
        range.fromUnits = static_cast<std::int64_t>(fromUnits);
        range.stepUnits = static_cast<std::int64_t>(stepUnits);
        range.unitsPerOne = perOne;
    }
    result.range = range;
    return result;
}

} // namespace cli
