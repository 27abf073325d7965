/*
 * Resolves a typed word to a unit by trying ever looser matches: exact spelling, dBm with a load
 * attached, another letter case, and at last the nearest spellings as suggestions. All but the dBm
 * step search one list, built from the unit and prefix tables. The same tables serve to write a
 * unit's symbol and the list of accepted units.
 */
#include "level/UnitSpelling.h"

#include "level/EditDistance.h"
#include "level/QuotedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace level {
namespace {

struct Spelling {
    std::string text;
    Unit unit;
};

// Each unit with each prefix it takes; micro also as "u" and the Greek mu.
std::vector<Spelling> makeSpellings()
{
    std::vector<Spelling> out;
    for (const UnitInfo& info : unitTable()) {
        for (std::string_view spelling : info.spellings) {
            // Rows with fewer than three spellings leave empty slots. Taken as spellings, they
            // would let a bare prefix such as "m" name millivolts.
            if (spelling.empty())
                continue;
            out.push_back({std::string(spelling), Unit{info.kind, 1.0, std::nullopt, std::nullopt}});
            // The entry without a prefix has flag 0 and fails the mask, so the plain spelling
            // added above is not repeated.
            for (const PrefixInfo& prefix : prefixTable()) {
                if ((info.prefixes & prefix.flag) == 0)
                    continue;
                out.push_back({std::string(prefix.symbol) + std::string(spelling),
                               Unit{info.kind, prefix.scale, std::nullopt, std::nullopt}});
                if (prefix.flag == kMicro) {
                    out.push_back({"u" + std::string(spelling), Unit{info.kind, prefix.scale, {}, {}}});
                    out.push_back({"\xCE\xBC" + std::string(spelling), Unit{info.kind, prefix.scale, {}, {}}});
                }
            }
        }
    }
    return out;
}

// The list is built on the first call and not changed afterwards, so matchUnitWord can hold
// pointers into it.
const std::vector<Spelling>& spellings()
{
    static const std::vector<Spelling> kSpellings = makeSpellings();
    return kSpellings;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Comparing scales exactly works because both are copied from the prefix table.
bool sameUnit(const Unit& a, const Unit& b)
{
    return a.kind == b.kind && a.scale == b.scale;
}

// dBm followed by a load in ohms, in any case: "dBm600", "DBM8".
std::optional<Unit> dBmWithLoad(std::string_view word)
{
    // Asking for a digit here leaves "dBmV" to the later steps and keeps out signs and words such
    // as "inf", which from_chars would read.
    if (word.size() <= 3 || asciiLower(word.substr(0, 3)) != "dbm" || !isDigit(word[3]))
        return std::nullopt;
    const std::string_view digits = word.substr(3);
    double ohms = 0.0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ohms);
    // The number must use up the whole rest and be above zero: "dBm600" passes, while "dBm600x",
    // "dBm0" and an overflowing "dBm1e999" do not.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || !(ohms > 0.0) || !std::isfinite(ohms))
        return std::nullopt;
    return Unit{QuantityKind::dBm, 1.0, ohms, std::nullopt};
}

// The unit symbols nearest to a word that names none, at most three.
std::vector<std::string> closestSymbols(std::string_view word)
{
    // Comparing at most 40 bytes bounds the work for a very long word.
    constexpr std::size_t kLongestCompared = 40;
    const std::string lower = asciiLower(word.substr(0, kLongestCompared));
    // The allowance is two edits or half the word's length, so a word of ten letters may be five
    // edits away. A nearer spelling lowers it and drops what was found so far; equally near ones
    // collect in table order.
    std::size_t best = std::max<std::size_t>(2, lower.size() / 2);
    std::vector<std::string> found;
    for (const Spelling& s : spellings()) {
        const std::string symbol = unitSymbol(s.unit);
        const std::size_t d = editDistance(lower, asciiLower(s.text));
        if (d > best)
            continue;
        if (d < best) {
            best = d;
            found.clear();
        }
        if (std::find(found.begin(), found.end(), symbol) == found.end())
            found.push_back(symbol);
    }
    if (found.size() > 3)
        found.resize(3);
    return found;
}

} // namespace

std::string unitSymbol(const Unit& unit)
{
    std::string prefix;
    // Levels are written without a prefix. For the others a scale of 1 finds the table's empty
    // prefix, and a scale the table lacks gives none.
    for (const PrefixInfo& p : prefixTable())
        if (unit.scale == p.scale && !isLevel(unit.kind))
            prefix = p.symbol;
    return prefix + std::string(unitInfo(unit.kind).symbol);
}

UnitMatch matchUnitWord(std::string_view word)
{
    UnitMatch match;
    for (const Spelling& s : spellings())
        if (s.text == word) {
            match.unit = s.unit;
            return match;
        }
    if (auto unit = dBmWithLoad(word)) {
        match.unit = unit;
        return match;
    }

    const std::string lower = asciiLower(word);
    // "dBv", however its d and b are written: the old name of dBu, read by others as dBV.
    if (lower == "dbv" && word.back() == 'v') {
        match.choices = {"dBu", "dBV"};
        match.ambiguous = true;
        return match;
    }
    // "mw" finds both mW and MW and is ambiguous. "MV" finds only mV, as volts take no mega, and
    // is returned as a choice instead of being accepted.
    std::vector<const Spelling*> found;
    for (const Spelling& s : spellings())
        if (asciiLower(s.text) == lower &&
            std::none_of(found.begin(), found.end(), [&](const Spelling* f) { return sameUnit(f->unit, s.unit); }))
            found.push_back(&s);
    // A capital M is mega: "MV" is no millivolt.
    const bool megaAsMilli = found.size() == 1 && word.front() == 'M' && found.front()->text.front() == 'm';
    if (found.size() == 1 && !megaAsMilli) {
        match.unit = found.front()->unit;
        return match;
    }
    if (!found.empty()) {
        for (const Spelling* s : found)
            match.choices.push_back(unitSymbol(s->unit));
        match.ambiguous = true;
        return match;
    }
    match.choices = closestSymbols(word);
    return match;
}

std::string acceptedUnitsText()
{
    std::string out;
    for (const UnitInfo& info : unitTable()) {
        if (info.spellings.front().empty())
            continue;
        if (!out.empty())
            out += ", ";
        std::string spelt;
        // The byte CE begins the Greek mu in UTF-8. That spelling is accepted but not listed, as
        // it looks like the micro sign already shown.
        for (std::string_view spelling : info.spellings)
            if (!spelling.empty() && spelling.find('\xCE') == std::string_view::npos)
                spelt += (spelt.empty() ? "" : " or ") + std::string(spelling);
        out += spelt;
        if (info.kind == QuantityKind::dBm)
            out += " (or dBm50, dBm75, dBm600)";
    }
    // This part is fixed text and does not follow the tables, so a change to the prefixes of V or
    // W must be made here too.
    out += "; V and W with the prefixes n, u (\xC2\xB5), m and k, W also with M; "
           "a load in ohms after @ for dBm, dBW and W";
    return out;
}

} // namespace level
