#pragma once

#include "level/Quantity.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which unit a word spells, from the unit table's spellings and prefixes.
namespace level {

struct UnitMatch {
    std::optional<Unit> unit;
    // Without a unit: the spellings the word could have meant. With
    // `ambiguous`, the word matches each of them in another letter case and
    // the case decides; otherwise they are merely the closest spellings.
    std::vector<std::string> choices;
    bool ambiguous = false;
};

// Exact spellings first; then a word in another letter case where exactly
// one unit matches it ("dbu", "MV" excepted: a capital M is mega). A load
// written after dBm ("dBm600") is part of the word.
UnitMatch matchUnitWord(std::string_view word);

} // namespace level
