/*
 * Maps step kinds to their typed words and usage texts, and words back to kinds, all from one
 * constant table. Lookups by kind index the table directly, while lookups by word scan it, exactly
 * or by edit distance. The views handed out point at string literals and stay valid throughout the
 * program.
 */
#include "level/StepWords.h"

#include "level/EditDistance.h"
#include "level/TableOrder.h"

namespace level {
namespace {

constexpr std::array<StepWord, 6> kStepWords = {{
    {StepKind::Gain, "gain", "gain DB"},
    {StepKind::Unbalanced, "unbal", "unbal"},
    {StepKind::Max, "max", "max LEVEL"},
    {StepKind::Adc, "adc", "adc REF"},
    {StepKind::Dac, "dac", "dac REF"},
    {StepKind::Load, "load", "load OHMS"},
}};

// stepWord and stepUsage use the enum value as an index, so a misplaced row would give another
// step's text; the build stops instead.
static_assert(rowsInEnumOrder(kStepWords, &StepWord::kind),
              "a row of the step words stands out of the order of StepKind");

} // namespace

const std::array<StepWord, 6>& stepWordTable()
{
    return kStepWords;
}

std::string_view stepWord(StepKind kind)
{
    return kStepWords[static_cast<std::size_t>(kind)].word;
}

std::string stepWordText(StepKind kind)
{
    return std::string(stepWord(kind));
}

std::string_view stepUsage(StepKind kind)
{
    return kStepWords[static_cast<std::size_t>(kind)].usage;
}

std::optional<StepKind> stepKindNamed(std::string_view word)
{
    for (const StepWord& w : kStepWords)
        if (w.word == word)
            return w.kind;
    return std::nullopt;
}

std::optional<std::string_view> nearestStepWord(std::string_view word)
{
    std::optional<std::string_view> nearest;
    std::size_t best = 3; // at most two edits away
    // The strict comparison keeps the earlier row when two words are equally near.
    for (const StepWord& w : kStepWords)
        if (const std::size_t d = editDistance(word, w.word); d < best && d < w.word.size()) {
            best = d;
            nearest = w.word;
        }
    return nearest;
}

// Gives "gain DB, unbal, max LEVEL, adc REF, dac REF or load OHMS".
std::string stepUsages()
{
    std::string text;
    for (std::size_t i = 0; i < kStepWords.size(); ++i)
        text += std::string(i == 0                       ? ""
                            : i + 1 == kStepWords.size() ? " or "
                                                         : ", ") +
                std::string(kStepWords[i].usage);
    return text;
}

} // namespace level
