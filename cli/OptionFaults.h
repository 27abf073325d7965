#pragma once

#include <optional>
#include <string>
#include <vector>

// What is wrong with a command line, in this program's own words. CLI11
// decides what it takes; these functions read the words as it does and name
// what it refused: an option it does not know, one without its values or
// given twice, a switch with a value.
namespace cli {

// An option as the command line reads it.
struct OptionShape {
    std::vector<std::string> names; // "--to", "-h"
    int values = 0;                 // how many words follow it at least
    bool isSwitch = false;          // it takes no value at all
    bool once = false;              // given twice, it is refused
    std::string valueNames;         // as the help writes them: "UNIT", "FROM:TO:STEP UNIT"
};

// What CLI11 refused, by the kind of its error.
enum class Refusal {
    UnknownOption, // an option it does not know
    ValueCount,    // an option with too few values, or given more than once
    SwitchValue,   // a switch with a value it does not read as on or off
    Other,
};

// The first of the words CLI11 did not take (`unread`, in the order typed)
// that is an option none of `shapes` names, with the closest one that does:
// before "--", a word that starts with "--", or with '-' and reads as no
// number ("-20dBu", "-.5dBV" and "-inf" are a quantity's).
std::optional<std::string> unknownOption(const std::vector<OptionShape>& shapes,
                                         const std::vector<std::string>& unread);

// One sentence for what CLI11 refused in `args` (in the order typed).
std::string refusalMessage(Refusal refusal, const std::vector<OptionShape>& shapes,
                           const std::vector<std::string>& args);

} // namespace cli
