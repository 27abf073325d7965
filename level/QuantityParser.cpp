/*
 * Reads typed text such as "1 W @ 8" into a number and a unit in one pass from left to right.
 * parseQuantity lets scanNumber read the number, then hands the position after it to scanUnit,
 * which matches the unit word, takes an optional load and refuses leftovers. parseUnit enters at
 * scanUnit directly, and readNumber uses scanNumber alone. The scanners pass byte positions in the
 * whole text rather than cut copies, so the offsets in a ParseError can mark the offending part of
 * what was typed.
 */
#include "level/Quantity.h"

#include "level/QuotedText.h"
#include "level/UnitSpelling.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace level {
namespace {

constexpr std::string_view kSomeUnits = "V, mV, Vpp, dBu, dBV, dBm, dBFS, W or mW";
constexpr std::string_view kExamples = "such as \"1.228 V\", \"+4 dBu\" or \"1 W @ 8\"";

// ---------------------------------------------------------------- the text

// The blanks a quantity may have: space, tab, no-break space, narrow no-break space.
constexpr std::array<std::string_view, 4> kBlanks = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"};

// A blank at `at`: its length in bytes, or 0.
std::size_t blankAt(std::string_view text, std::size_t at)
{
    // substr throws for a position past the end, so such a position is answered before the loop.
    if (at >= text.size())
        return 0;
    // No blank is the beginning of another, so their order does not matter. The no-break spaces
    // take 2 and 3 bytes in UTF-8, hence a length as the answer.
    for (std::string_view blank : kBlanks)
        if (text.substr(at, blank.size()) == blank)
            return blank.size();
    return 0;
}

std::size_t skipBlanks(std::string_view text, std::size_t at)
{
    // A length of 0 ends the loop. Line ends are not in kBlanks, so they stop the skipping;
    // withoutBlanks is the one that strips them.
    while (std::size_t n = blankAt(text, at))
        at += n;
    return at;
}

bool isDigit(char c)
{
    // A plain range test holds for a negative char too, which bytes of UTF-8 can be and which
    // std::isdigit must not be given.
    return c >= '0' && c <= '9';
}

// The end of the word that starts at `at`: everything up to a blank, an '@' or the end.
std::size_t wordEnd(std::string_view text, std::size_t at)
{
    // Stopping at '@' lets "1 W@8" split without blanks: the word is "W".
    while (at < text.size() && text[at] != '@' && blankAt(text, at) == 0)
        ++at;
    return at;
}

ParseError errorAt(std::size_t offset, std::size_t length, std::string message)
{
    return ParseError{offset, length, std::move(message)};
}

// ---------------------------------------------------------------- numbers

struct NumberScan {
    double value = 0.0;
    // Stays 0 on failure, so it may be used only when ok is set.
    std::size_t end = 0;  // just after the number
    bool hadMark = false; // a decimal mark was read
    bool ok = false;
    ParseError error;
};

// sign? (digits (mark digits?)? | mark digits) (e sign? digits)?
NumberScan scanNumber(std::string_view text, std::size_t start, std::string_view separator)
{
    NumberScan scan;
    std::string ascii; // the number in the one form from_chars reads
    std::size_t at = start;

    // from_chars takes a leading minus but no leading plus, so a plus is stepped over and not
    // copied into ascii.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-')
            ascii += '-';
        ++at;
    } else if (text.substr(at, 3) == "\xE2\x88\x92") { // the minus sign
        ascii += '-';
        at += 3;
    }

    // Moves `at` and fills ascii together; the count returned tells "no digits" apart from the
    // digit 0.
    auto readDigits = [&] {
        const std::size_t from = at;
        while (at < text.size() && isDigit(text[at]))
            ascii += text[at++];
        return at - from;
    };
    auto readMark = [&] {
        // An empty separator would match everywhere without moving on, so it is ruled out first.
        if (!separator.empty() && text.substr(at, separator.size()) == separator) {
            at += separator.size();
            return true;
        }
        if (at < text.size() && text[at] == '.') {
            ++at;
            return true;
        }
        return false;
    };

    std::size_t digits = readDigits();
    const std::size_t beforeMark = at;
    if (readMark()) {
        // Whichever mark was typed, ascii gets a point: "1,5" with the separator "," becomes
        // "1.5".
        ascii += '.';
        const std::size_t decimals = readDigits();
        if (decimals == 0 && digits == 0) {
            at = beforeMark; // a lone mark is no number
        } else {
            scan.hadMark = true;
            digits += decimals;
        }
    }
    // The error covers the whole word, so "abc V" is reported as "abc". The length is 0 where the
    // text ends or an '@' stands at `start`.
    if (digits == 0) {
        const std::size_t end = wordEnd(text, start);
        const std::size_t length = end > start ? end - start : 0;
        scan.error = errorAt(start, length,
                             (length == 0 ? std::string("no number")
                                          : quoted(text.substr(start, length)) + " is no number") +
                                 ": a quantity is a number and a unit, " + std::string(kExamples));
        return scan;
    }

    // An exponent only where a digit follows the e and its sign; otherwise the e
    // belongs to what follows and is refused there.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        // `e` looks ahead while `at` stays put. "2e3 V" moves `at` past the 3 and gives 2000;
        // "2eV" leaves it on the e, so the unit word becomes "eV".
        std::size_t e = at + 1;
        std::string exponent = "e";
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            exponent += text[e];
            ++e;
        } else if (text.substr(e, 3) == "\xE2\x88\x92") {
            exponent += '-';
            e += 3;
        }
        if (e < text.size() && isDigit(text[e])) {
            ascii += exponent;
            at = e;
            readDigits();
        }
    }

    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    // ascii already has the form from_chares reads, so what is refused here is a matter of range,
    // such as 1e999.
    const auto [ptr, ec] = std::from_chars(first, last, scan.value);
    if (ec != std::errc() || ptr != last || !std::isfinite(scan.value)) {
        scan.error = errorAt(start, at - start,
                             "the number " + quoted(text.substr(start, at - start)) +
                                 " is beyond the range of numbers this program computes with");
        return scan;
    }
    scan.end = at;
    scan.ok = true;
    return scan;
}

// ---------------------------------------------------------------- units

std::string listed(const std::vector<std::string>& choices)
{
    std::string out;
    // Three choices read "a, b or c" and two read "a or b". A single one stands alone because i ==
    // 0 is tested before the last place.
    for (std::size_t i = 0; i < choices.size(); ++i)
        out += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    return out;
}

// Picks the message for a word that matched no unit. The tests run from the most specific cause to
// the plain "unknown unit", so their order decides what the user reads.
ParseError unknownUnit(std::string_view text, std::size_t at, std::size_t end, const UnitMatch& match,
                       bool numberHadMark, std::string_view separator)
{
    const std::string_view word = text.substr(at, end - at);
    if (match.ambiguous && match.choices.size() > 1)
        return errorAt(at, end - at, quoted(word) + " is ambiguous: did you mean " + listed(match.choices) + "?");
    // choices.front() relies on an ambiguous match carrying at least one choice.
    if (match.ambiguous)
        return errorAt(at, end - at,
                       "unknown unit " + quoted(word) + " (a capital M is mega): did you mean " +
                           match.choices.front() + "?");
    // scanNumber stops at a mark it does not take, and the rest arrives here as if it were a unit:
    // "1,5 V" with the separator "." leaves the word ",5".
    const bool markFollows = word.size() > 1 && (word[0] == '.' || word[0] == ',' ||
                                                 (!separator.empty() && word.substr(0, separator.size()) == separator));
    // In "1.2.3 V" the number ends after 1.2 and the word is ".3", so the fault is the second mark
    // and not the choice of mark.
    if (markFollows && numberHadMark)
        return errorAt(at, end - at, "a number has at most one decimal mark, and " + quoted(word) + " holds another");
    if (markFollows)
        return errorAt(at, end - at,
                       quoted(word.substr(0, 1)) + " is not the decimal mark here: use \".\"" +
                           (separator == "." ? std::string() : " or " + quoted(separator)));
    if (!match.choices.empty())
        return errorAt(at, end - at, "unknown unit " + quoted(word) + ": did you mean " + listed(match.choices) + "?");
    return errorAt(at, end - at, "unknown unit " + quoted(word) + ": use a unit such as " + std::string(kSomeUnits));
}

// Compared exactly, case included: "Ohm" is taken, "OHM" is not.
constexpr std::array<std::string_view, 7> kOhmWords = {"ohm",         "ohms", "Ohm", "Ohms", "R",
                                                       "\xCE\xA9",      // Greek capital omega
                                                       "\xE2\x84\xA6"}; // ohm sign

// The unit is filled in only at the end of scanUnit, so having one means the text was read to its
// end.
struct UnitScan {
    std::optional<Unit> unit;
    ParseError error;
};

// A unit word at `at`, an optional "@ load", then nothing but blanks to the
// end. `number` is the text of the number before it, empty for a unit alone.
UnitScan scanUnit(std::string_view text, std::size_t at, std::string_view separator, bool numberHadMark,
                  std::string_view number)
{
    UnitScan scan;
    const std::size_t end = wordEnd(text, at);
    // The word is empty at the end of the text or at an '@', so "5 @ 8" is told that it lacks a
    // unit.
    if (end == at) {
        const std::string what = number.empty() ? std::string("the target") : quoted(number);
        scan.error = errorAt(at, 0, what + " has no unit: add one such as " + std::string(kSomeUnits));
        return scan;
    }
    const UnitMatch match = matchUnitWord(text.substr(at, end - at));
    std::optional<Unit> unit = match.unit;
    if (!unit) {
        scan.error = unknownUnit(text, at, end, match, numberHadMark, separator);
        return scan;
    }

    std::size_t next = skipBlanks(text, end);
    if (next < text.size() && text[next] == '@') {
        const std::size_t atSign = next;
        const std::size_t loadStart = skipBlanks(text, atSign + 1);
        const NumberScan load = scanNumber(text, loadStart, separator);
        // Serves the checks and error spans below. The error inside `load` is dropped, since its
        // wording is about quantities and not loads.
        const std::size_t loadEnd = wordEnd(text, loadStart);
        auto badLoad = [&](std::size_t from, std::size_t to) {
            return errorAt(from, to - from,
                           "the load " + quoted(text.substr(from, to - from)) +
                               " is no number of ohms above zero: write it as \"@ 600\" or \"@ 8 ohm\"");
        };
        if (loadEnd == loadStart) {
            scan.error = errorAt(atSign, 1, "no load after \"@\": write it as \"@ 600\" or \"@ 8 ohm\"");
            return scan;
        }
        // Refuses "@ 0" and "@ -8" as well as text that is no number.
        if (!load.ok || !(load.value > 0.0)) {
            scan.error = badLoad(loadStart, std::max(loadEnd, load.ok ? load.end : loadStart));
            return scan;
        }
        // The unit word itself can bring a load, as in "dBm50 @ 8"; the typed one must not
        // silently replace it.
        if (unit->loadOhms) {
            scan.error = errorAt(atSign, load.end - atSign,
                                 "two loads: " + quoted(text.substr(at, end - at)) + " names its load already");
            return scan;
        }
        unit->loadOhms = load.value;
        // Goes on from the end of the number, not of the word, so "8ohm" and "8 ohm" both leave
        // "ohm" to be checked.
        next = skipBlanks(text, load.end);
        const std::size_t ohmEnd = wordEnd(text, next);
        if (ohmEnd > next) {
            const std::string_view ohm = text.substr(next, ohmEnd - next);
            bool known = false;
            for (std::string_view w : kOhmWords)
                known = known || ohm == w;
            if (!known) {
                scan.error = badLoad(loadStart, ohmEnd);
                return scan;
            }
            next = skipBlanks(text, ohmEnd);
        }
    }
    if (next < text.size() && text[next] == '@' && unit->loadOhms) {
        scan.error = errorAt(next, text.size() - next,
                             "two loads: " + quoted(text.substr(at)) + " has more than one \"@\"; give the load once");
        return scan;
    }
    // Catches what neither the unit nor the load used up, such as the "8" in "1 W 8".
    if (next < text.size()) {
        scan.error = errorAt(next, text.size() - next,
                             "unexpected " + quoted(text.substr(next)) +
                                 " after the unit: a load follows \"@\", as in \"1 W @ 8\"");
        return scan;
    }
    scan.unit = unit;
    return scan;
}

} // namespace

QuantityResult parseQuantity(std::string_view text, std::string_view decimalSeparator)
{
    QuantityResult result;
    const std::size_t start = skipBlanks(text, 0);
    // For blank text the error spans all of it.
    if (start == text.size()) {
        result.error = errorAt(0, text.size(), "no quantity: type a number and a unit, " + std::string(kExamples));
        return result;
    }
    const NumberScan number = scanNumber(text, start, decimalSeparator);
    if (!number.ok) {
        result.error = number.error;
        return result;
    }
    const UnitScan unit = scanUnit(text, skipBlanks(text, number.end), decimalSeparator, number.hadMark,
                                   text.substr(start, number.end - start));
    if (!unit.unit) {
        result.error = unit.error;
        return result;
    }
    // Can be decided only once the unit is known: "-10 dBV" is a level and passes, "-1 V" is
    // refused with the number marked. "-0 V" passes, because minus zero is not below zero.
    if (number.value < 0.0 && !isLevel(unit.unit->kind)) {
        result.error = errorAt(start, number.end - start, negativeRefusal(unit.unit->kind));
        return result;
    }
    // The number stays as typed and the prefix stays in the unit: "5 mV" is 5 with a scale of
    // 1e-3.
    result.quantity = Quantity{number.value, *unit.unit};
    return result;
}

std::optional<double> readNumber(std::string_view text, std::string_view decimalSeparator)
{
    const std::string_view number = withoutBlanks(text);
    if (number.empty())
        return std::nullopt;
    const NumberScan scan = scanNumber(number, 0, decimalSeparator);
    // A number followed by more text is refused: "12 V" stops after 12, and "1e" stops before the
    // e.
    if (!scan.ok || scan.end != number.size())
        return std::nullopt;
    return scan.value;
}

// Only narrows the view, so the result points into the caller's text and lives no longer than that
// does.
std::string_view withoutBlanks(std::string_view text)
{
    constexpr std::array<std::string_view, 2> kLineEnds = {"\r", "\n"};
    const auto trim = [&text](std::string_view blank) {
        bool trimmed = false;
        for (; text.substr(0, blank.size()) == blank && !text.empty(); trimmed = true)
            text.remove_prefix(blank.size());
        for (; text.size() >= blank.size() && text.substr(text.size() - blank.size()) == blank; trimmed = true)
            text.remove_suffix(blank.size());
        return trimmed;
    };
    // One round tries each blank once, so mixed blanks need more: in "\t 1" the space is tried
    // before the tab is gone and falls in the second round. The loop ends after a round that
    // removes nothing.
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        // trim stands left of the ||, so it runs even when an earlier blank was already trimmed in
        // this round.
        for (std::string_view blank : kBlanks)
            trimmed = trim(blank) || trimmed;
        for (std::string_view lineEnd : kLineEnds)
            trimmed = trim(lineEnd) || trimmed;
    }
    return text;
}

UnitResult parseUnit(std::string_view text, std::string_view decimalSeparator)
{
    UnitResult result;
    const std::size_t start = skipBlanks(text, 0);
    // The empty number makes a missing unit read "the target has no unit", and `false` says that
    // no decimal mark came before.
    const UnitScan unit = scanUnit(text, start, decimalSeparator, false, {});
    if (unit.unit)
        result.unit = unit.unit;
    else
        result.error = unit.error;
    return result;
}

} // namespace level
