#pragma once

#include "level/Chain.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The words of a chain's steps and what each takes after it. Reading and
// writing a chain, its messages and its "did you mean" all go by this table.
namespace level {

struct StepWord {
    StepKind kind;
    std::string_view word;  // as typed and written: "gain"
    std::string_view usage; // as a message shows it: "gain DB"
};

// In the order of StepKind.
const std::array<StepWord, 6>& stepWordTable();

// The step a word in small letters names.
std::optional<StepKind> stepKindNamed(std::string_view word);

// The step word nearest to a mistyped one, where one is near enough.
std::optional<std::string_view> nearestStepWord(std::string_view word);

// stepWord as a text, to build a message with.
std::string stepWordText(StepKind kind);

// What a step takes, as a message shows it: "load OHMS".
std::string_view stepUsage(StepKind kind);

// Every step's usage as a list: "gain DB, unbal, ... or load OHMS".
std::string stepUsages();

} // namespace level
