#include "level/Quantity.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace level {
namespace {

constexpr std::string_view kAcceptedUnits =
    "V, Vrms, Vpk, Vp or Vpp (with m, u, \xC2\xB5 or n before them), dBu, dBV, dBm, dBm50, dBm75, dBm600, "
    "dBFS, dBuV, dB\xC2\xB5V, W, mW, uW or \xC2\xB5W, optionally followed by @ and a load in ohms";
constexpr std::string_view kExamples = "such as \"1.228 V\", \"+4 dBu\" or \"1 W @ 8\"";

// ---------------------------------------------------------------- the text

// A blank: space, tab, no-break space, narrow no-break space. Returns its length in bytes, or 0.
std::size_t blankAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    const char c = text[at];
    if (c == ' ' || c == '\t')
        return 1;
    const std::string_view rest = text.substr(at);
    if (rest.substr(0, 2) == "\xC2\xA0")
        return 2;
    if (rest.substr(0, 3) == "\xE2\x80\xAF")
        return 3;
    return 0;
}

std::size_t skipBlanks(std::string_view text, std::size_t at)
{
    while (std::size_t n = blankAt(text, at))
        at += n;
    return at;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of the word that starts at `at`: everything up to a blank, an '@' or the end.
std::size_t wordEnd(std::string_view text, std::size_t at)
{
    while (at < text.size() && text[at] != '@' && blankAt(text, at) == 0)
        ++at;
    return at;
}

// Length in bytes of a valid UTF-8 sequence at `at`, or 0.
std::size_t utf8Length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || at + n > text.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[at + i]) >> 6) != 0x2)
            return 0;
    return n;
}

// A part of the text in quotes for a message: printable, valid UTF-8 and short.
std::string quoted(std::string_view part)
{
    constexpr std::size_t kMaxShown = 40;
    std::string out = "\"";
    std::size_t shown = 0;
    for (std::size_t at = 0; at < part.size();) {
        if (shown == kMaxShown) {
            out += "\xE2\x80\xA6"; // an ellipsis
            break;
        }
        const std::size_t n = utf8Length(part, at);
        const auto c = static_cast<unsigned char>(part[at]);
        if (n == 0 || c < 0x20 || c == 0x7F) {
            out += '?';
            at += n == 0 ? 1 : n;
        } else {
            out.append(part.substr(at, n));
            at += n;
        }
        ++shown;
    }
    out += '"';
    return out;
}

ParseError errorAt(std::size_t offset, std::size_t length, std::string message)
{
    return ParseError{offset, length, std::move(message)};
}

// ---------------------------------------------------------------- numbers

struct NumberScan {
    double value = 0.0;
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

    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-')
            ascii += '-';
        ++at;
    } else if (text.substr(at, 3) == "\xE2\x88\x92") { // the minus sign
        ascii += '-';
        at += 3;
    }

    auto readDigits = [&] {
        const std::size_t from = at;
        while (at < text.size() && isDigit(text[at]))
            ascii += text[at++];
        return at - from;
    };
    auto readMark = [&] {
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
        ascii += '.';
        const std::size_t decimals = readDigits();
        if (decimals == 0 && digits == 0) {
            at = beforeMark; // a lone mark is no number
        } else {
            scan.hadMark = true;
            digits += decimals;
        }
    }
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

struct Prefix {
    std::string_view text;
    double scale;
};

constexpr std::array<Prefix, 5> kPrefixes = {{
    {"m", 1e-3},
    {"u", 1e-6},
    {"\xC2\xB5", 1e-6}, // micro sign
    {"\xCE\xBC", 1e-6}, // Greek small mu
    {"n", 1e-9},
}};

struct Suffix {
    std::string_view text;
    QuantityKind kind;
};

constexpr std::array<Suffix, 6> kPrefixedUnits = {{
    {"V", QuantityKind::VoltsRms},
    {"Vrms", QuantityKind::VoltsRms},
    {"Vpk", QuantityKind::VoltsPeak},
    {"Vp", QuantityKind::VoltsPeak},
    {"Vpp", QuantityKind::VoltsPeakToPeak},
    {"W", QuantityKind::Watts},
}};

constexpr std::array<Suffix, 7> kLevelUnits = {{
    {"dBu", QuantityKind::dBu},
    {"dBV", QuantityKind::dBV},
    {"dBm", QuantityKind::dBm},
    {"dBFS", QuantityKind::dBFS},
    {"dBuV", QuantityKind::dBuV},
    {"dB\xC2\xB5V", QuantityKind::dBuV},
    {"dB\xCE\xBCV", QuantityKind::dBuV},
}};

// The exact spelling of a unit word, with dBm followed by a load ("dBm600").
std::optional<Unit> matchUnit(std::string_view word)
{
    for (const Suffix& u : kLevelUnits)
        if (word == u.text)
            return Unit{u.kind, 1.0, std::nullopt};
    if (word.size() > 3 && word.substr(0, 3) == "dBm") {
        const std::string_view digits = word.substr(3);
        double ohms = 0.0;
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ohms);
        if (ec == std::errc() && ptr == digits.data() + digits.size() && isDigit(digits.front()) && ohms > 0.0 &&
            std::isfinite(ohms))
            return Unit{QuantityKind::dBm, 1.0, ohms};
        return std::nullopt;
    }
    for (const Suffix& u : kPrefixedUnits)
        if (word == u.text)
            return Unit{u.kind, 1.0, std::nullopt};
    for (const Prefix& p : kPrefixes)
        if (word.size() > p.text.size() && word.substr(0, p.text.size()) == p.text)
            for (const Suffix& u : kPrefixedUnits)
                if (word.substr(p.text.size()) == u.text)
                    return Unit{u.kind, p.scale, std::nullopt};
    return std::nullopt;
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The right spelling of a word written in the wrong case, when there is exactly one.
std::optional<std::string> caseHint(std::string_view word)
{
    const std::string lower = asciiLower(word);
    std::optional<std::string> found;
    int matches = 0;
    auto consider = [&](std::string candidate) {
        if (asciiLower(candidate) == lower) {
            found = std::move(candidate);
            ++matches;
        }
    };
    for (const Suffix& u : kLevelUnits)
        consider(std::string(u.text));
    for (const Suffix& u : kPrefixedUnits) {
        consider(std::string(u.text));
        for (const Prefix& p : kPrefixes)
            consider(std::string(p.text) + std::string(u.text));
    }
    if (lower.size() > 3 && lower.substr(0, 3) == "dbm")
        consider("dBm" + std::string(word.substr(3)));
    if (matches == 1 && *found != word)
        return found;
    return std::nullopt;
}

ParseError unknownUnit(std::string_view text, std::size_t at, std::size_t end, bool numberHadMark,
                       std::string_view separator)
{
    const std::string_view word = text.substr(at, end - at);
    const std::string lower = asciiLower(word);
    if (lower == "dbu" || lower == "dbv")
        return errorAt(at, end - at, quoted(word) + " is ambiguous: did you mean dBu or dBV?");
    if (auto hint = caseHint(word))
        return errorAt(at, end - at, "unknown unit " + quoted(word) + ": did you mean " + *hint + "?");
    const bool markFollows = word.size() > 1 && (word[0] == '.' || word[0] == ',' ||
                                                 (!separator.empty() && word.substr(0, separator.size()) == separator));
    if (markFollows && numberHadMark)
        return errorAt(at, end - at, "a number has at most one decimal mark, and " + quoted(word) + " holds another");
    if (markFollows)
        return errorAt(at, end - at,
                       quoted(word.substr(0, 1)) + " is not the decimal mark here: use \".\"" +
                           (separator == "." ? std::string() : " or " + quoted(separator)));
    return errorAt(at, end - at, "unknown unit " + quoted(word) + ": use " + std::string(kAcceptedUnits));
}

constexpr std::array<std::string_view, 7> kOhmWords = {"ohm",         "ohms", "Ohm", "Ohms", "R",
                                                       "\xCE\xA9",      // Greek capital omega
                                                       "\xE2\x84\xA6"}; // ohm sign

struct UnitScan {
    std::optional<Unit> unit;
    ParseError error;
};

// A unit word at `at`, an optional "@ load", then nothing but blanks to the end.
UnitScan scanUnit(std::string_view text, std::size_t at, std::string_view separator, bool numberHadMark,
                  std::string_view what)
{
    UnitScan scan;
    const std::size_t end = wordEnd(text, at);
    if (end == at) {
        scan.error = errorAt(at, 0, std::string(what) + " has no unit: add one of " + std::string(kAcceptedUnits));
        return scan;
    }
    std::optional<Unit> unit = matchUnit(text.substr(at, end - at));
    if (!unit) {
        scan.error = unknownUnit(text, at, end, numberHadMark, separator);
        return scan;
    }

    std::size_t next = skipBlanks(text, end);
    if (next < text.size() && text[next] == '@') {
        const std::size_t atSign = next;
        const std::size_t loadStart = skipBlanks(text, atSign + 1);
        const NumberScan load = scanNumber(text, loadStart, separator);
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
        if (!load.ok || !(load.value > 0.0)) {
            scan.error = badLoad(loadStart, std::max(loadEnd, load.ok ? load.end : loadStart));
            return scan;
        }
        if (unit->loadOhms) {
            scan.error = errorAt(atSign, load.end - atSign,
                                 "two loads: " + quoted(text.substr(at, end - at)) + " names its load already");
            return scan;
        }
        unit->loadOhms = load.value;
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

bool isLevel(QuantityKind kind)
{
    switch (kind) {
    case QuantityKind::dBu:
    case QuantityKind::dBV:
    case QuantityKind::dBm:
    case QuantityKind::dBFS:
    case QuantityKind::dBuV:
        return true;
    default:
        return false;
    }
}

bool isVoltage(QuantityKind kind)
{
    return kind == QuantityKind::VoltsRms || kind == QuantityKind::VoltsPeak || kind == QuantityKind::VoltsPeakToPeak;
}

std::string unitSymbol(const Unit& unit)
{
    std::string prefix;
    if (unit.scale == 1e-3)
        prefix = "m";
    else if (unit.scale == 1e-6)
        prefix = "\xC2\xB5";
    else if (unit.scale == 1e-9)
        prefix = "n";
    switch (unit.kind) {
    case QuantityKind::VoltsRms:
        return prefix + "V";
    case QuantityKind::VoltsPeak:
        return prefix + "Vpk";
    case QuantityKind::VoltsPeakToPeak:
        return prefix + "Vpp";
    case QuantityKind::Watts:
        return prefix + "W";
    case QuantityKind::dBu:
        return "dBu";
    case QuantityKind::dBV:
        return "dBV";
    case QuantityKind::dBm:
        return "dBm";
    case QuantityKind::dBFS:
        return "dBFS";
    case QuantityKind::dBuV:
        return "dB\xC2\xB5V";
    }
    return {};
}

QuantityResult parseQuantity(std::string_view text, std::string_view decimalSeparator)
{
    QuantityResult result;
    const std::size_t start = skipBlanks(text, 0);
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
                                   quoted(text.substr(start, number.end - start)));
    if (!unit.unit) {
        result.error = unit.error;
        return result;
    }
    result.quantity = Quantity{number.value, *unit.unit};
    return result;
}

UnitResult parseUnit(std::string_view text, std::string_view decimalSeparator)
{
    UnitResult result;
    const std::size_t start = skipBlanks(text, 0);
    const UnitScan unit = scanUnit(text, start, decimalSeparator, false, "the target");
    if (unit.unit)
        result.unit = unit.unit;
    else
        result.error = unit.error;
    return result;
}

} // namespace level
