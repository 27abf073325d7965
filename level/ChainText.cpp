// A chain read from and written back to its one line of text.
#include "level/Chain.h"

#include "level/Alignments.h"
#include "level/LevelSheet.h"
#include "level/QuotedText.h"
#include "level/StepWords.h"
#include "level/Units.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace level {
namespace {

// Ends the messages for an empty step, an unknown word and an unhandled kind, so they all list the
// same words and alignment ids.
std::string stepsAccepted()
{
    return "expected " + stepUsages() + " (REF: a number of dBu or an alignment: " + alignmentIds() + ")";
}

bool isLetter(char c)
{
    // The cast matters: std::isalpha is undefined for negative arguments, and a byte above 127 is
    // negative where char is signed.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// `text` ends in one of `suffixes` (ASCII ones in any case): the text before it.
std::string_view withoutSuffix(std::string_view text, std::initializer_list<std::string_view> suffixes)
{
    // The match runs on a lowered copy but the cut is made in the original, so lowering must keep
    // the byte count. The suffixes themselves must be given in lower case, or they never match.
    const std::string low = asciiLower(text);
    for (std::string_view suffix : suffixes)
        if (low.size() >= suffix.size() && low.compare(low.size() - suffix.size(), suffix.size(), suffix) == 0)
            return withoutBlanks(text.substr(0, text.size() - suffix.size()));
    return text;
}

// Splits a stage's steps at each "," that a step word (or the end) follows,
// so that a decimal comma ("gain 2,5") stays in its number.
std::vector<std::string_view> stepTexts(std::string_view text)
{
    std::vector<std::string_view> steps;
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != ',')
            continue;
        const std::string_view rest = withoutBlanks(text.substr(at + 1));
        // A comma stays in its step when the next character after blanks is a digit. "gain 2,5,
        // load 8" is thus cut at its second comma alone, into "gain 2,5" and "load 8". A comma
        // with nothing after it does cut, which leaves an empty last step for parseStep to refuse.
        if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest.front()))) {
            steps.push_back(withoutBlanks(text.substr(from, at - from)));
            from = at + 1;
        }
    }
    // Pushed even when empty, so the result has at least one entry and a stage without steps
    // reaches parseStep as an empty step, an error.
    steps.push_back(withoutBlanks(text.substr(from)));
    return steps;
}

// Holds either a step or an error; callers test the step and read the error when it is absent.
struct StepParse {
    std::optional<ChainStep> step;
    std::string error;
};

// Reads the full scale after adc or dac. Alignment ids are tried before numbers, so a text that
// could be both is taken as the alignment.
StepParse converterStep(StepKind kind, std::string_view argument, std::string_view decimalSeparator)
{
    ChainStep step;
    step.kind = kind;
    const std::string id = asciiLower(argument);
    if (const auto alignment = alignmentNamed(id)) {
        // Both are kept: the level as a number, and the id so that stepText writes the name back
        // instead of the number.
        step.value = alignment->fullScaleDbu;
        step.alignment = id;
        return {step, {}};
    }
    if (const auto dBu = readNumber(withoutSuffix(argument, {"dbu"}), decimalSeparator)) {
        step.value = *dBu;
        return {step, {}};
    }
    return {std::nullopt, quoted(argument) + " is no full scale: expected " + stepWordText(kind) +
                              " followed by a number of dBu or an alignment (" + alignmentIds() + ")"};
}

StepParse parseStep(std::string_view text, std::string_view decimalSeparator)
{
    if (text.empty())
        return {std::nullopt, "an empty step: " + stepsAccepted()};
    // The step word is the leading run of letters, so no blank is needed after it: "gain-6" gives
    // the word "gain" and the argument "-6".
    std::size_t wordEnd = 0;
    while (wordEnd < text.size() && isLetter(text[wordEnd]))
        ++wordEnd;
    const std::string typed = asciiLower(text.substr(0, wordEnd));
    const std::string_view argument = withoutBlanks(text.substr(wordEnd));
    const std::optional<StepKind> known = stepKindNamed(typed);
    if (!known) {
        // A text that starts with no letter, such as "40 dB", is quoted whole, and no similar word
        // is sought because there is none to compare.
        const std::string_view shown = wordEnd > 0 ? text.substr(0, wordEnd) : text;
        const auto nearest = wordEnd > 0 ? nearestStepWord(typed) : std::nullopt;
        return {std::nullopt, quoted(shown) + " is no step" +
                                  (nearest ? " (did you mean " + std::string(*nearest) + "?)" : std::string()) + ": " +
                                  stepsAccepted()};
    }

    ChainStep step;
    step.kind = *known;
    switch (*known) {
    case StepKind::Gain: {
        const auto dB = readNumber(withoutSuffix(argument, {"db"}), decimalSeparator);
        if (!dB) {
            const std::string gain = stepWordText(StepKind::Gain);
            return {std::nullopt, quoted(argument) + " is no gain: expected " + gain + " followed by dB, such as " +
                                      gain + " 40 or " + gain + " -6"};
        }
        step.value = *dB;
        return {step, {}};
    }
    case StepKind::Unbalanced:
        // Anything after the word is refused rather than dropped, so a mistyped step does not pass
        // unnoticed.
        if (!argument.empty())
            return {std::nullopt, stepWordText(StepKind::Unbalanced) + " takes nothing after it"};
        return {step, {}};
    case StepKind::Max: {
        // The limit may be whatever parseQuantity accepts, with its own unit and load; its message
        // is passed on behind the text it concerns.
        QuantityResult limit = parseQuantity(argument, decimalSeparator);
        if (!limit.ok())
            return {std::nullopt, "the limit " + quoted(argument) + ": " + limit.error.message};
        step.limit = limit.quantity;
        return {step, {}};
    }
    case StepKind::Adc:
    case StepKind::Dac:
        return converterStep(*known, argument, decimalSeparator);
    case StepKind::Load: {
        const auto ohms = readNumber(withoutSuffix(argument, {"ohms", "ohm", "\xCE\xA9", "\xE2\x84\xA6", "r"}),
                                     decimalSeparator);
        // Written as a negated comparison so that NaN is refused too; a test for "<= 0" would let
        // it through.
        if (!ohms || !(*ohms > 0.0)) {
            const std::string load = stepWordText(StepKind::Load);
            return {std::nullopt, quoted(argument) + " is no load: expected " + load +
                                      " followed by a number of ohms above 0, such as " + load + " 8"};
        }
        step.value = *ohms;
        return {step, {}};
    }
    }
    // Each case above returns, so this is reached only by a StepKind that has no case here.
    return {std::nullopt, stepsAccepted()};
}

} // namespace

// Returns nothing when the name will do. An empty name passes, since a stage may be unnamed.
std::optional<std::string> stageNameProblem(std::string_view name)
{
    // Counts characters, not bytes: the loop header adds one per round while the body moves on by
    // the length of the UTF-8 sequence.
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++characters) {
        const std::size_t n = utf8Length(name, at);
        // A length of 0 has to end the loop here, because the position would otherwise never
        // advance.
        if (n == 0 || isControlCharacter(name, at, n))
            return "a stage's name is printable text";
        const auto c = static_cast<unsigned char>(name[at]);
        // These three separate stages, steps and names, so a name holding one would not read back
        // from chainText as the same name. Testing the first byte is enough: later bytes of a
        // UTF-8 sequence are never ASCII.
        if (c == ';' || c == ',' || c == ':')
            return "a stage's name holds no \";\", \",\" or \":\"";
        at += n;
    }
    if (characters > kMaxStageNameLength)
        return "a stage's name is at most " + std::to_string(kMaxStageNameLength) + " characters long";
    return std::nullopt;
}

StageParse parseStage(std::string_view name, std::string_view steps, std::string_view decimalSeparator)
{
    ChainStage stage;
    stage.name = std::string(withoutBlanks(name));
    if (auto problem = stageNameProblem(stage.name))
        return {std::nullopt, std::move(*problem)};
    // The first step that fails ends the stage with its message; the steps read before it are
    // discarded.
    for (std::string_view text : stepTexts(withoutBlanks(steps))) {
        StepParse step = parseStep(text, decimalSeparator);
        if (!step.step)
            return {std::nullopt, std::move(step.error)};
        stage.steps.push_back(std::move(*step.step));
    }
    return {std::move(stage), {}};
}

// Cuts the text at each ";", takes an optional name before the first ":" of a segment and hands
// both parts to parseStage. The first failure ends the parse. A blank text is no error but a chain
// without stages.
ChainParse parseChain(std::string_view text, std::string_view decimalSeparator)
{
    Chain chain;
    std::size_t index = 0;
    // The "<=" gives an empty text, or one that ends in ";", a last round with an empty segment.
    // After the last segment the start lies one past the size, which ends the loop.
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t end = text.find(';', from);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view segment = withoutBlanks(text.substr(from, end - from));
        const bool last = end == text.size();
        from = end + 1;
        // Nothing at all, or nothing after a last ";".
        if (segment.empty() && last && (index > 0 || withoutBlanks(text).empty()))
            break;
        // Counted before any check, so errors number the stages from 1. One closing ";" is dropped
        // above, but "gain 4;;" fails as an empty stage 2.
        ++index;
        const auto fail = [&](std::string message) {
            return ChainParse{std::nullopt, ChainError{index, cleaned(segment), std::move(message)}};
        };
        if (index > kMaxChainStages)
            return fail("a chain has at most " + std::to_string(kMaxChainStages) + " stages");
        if (segment.empty())
            return fail("an empty stage: write its steps, or leave out the \";\" before it");

        std::string_view name;
        std::string_view body = segment;
        if (const std::size_t colon = segment.find(':'); colon != std::string_view::npos) {
            name = withoutBlanks(segment.substr(0, colon));
            body = segment.substr(colon + 1);
            if (name.empty())
                return fail("a name before \":\" is empty: write it, or leave out the \":\"");
            // Caught before parseStage so that "gain 4, mixer: load 8" gets a hint about the
            // order, not the general message about characters in names.
            if (name.find(',') != std::string_view::npos)
                return fail("a stage's name comes before its steps: name: step, step");
        }
        StageParse stage = parseStage(name, body, decimalSeparator);
        if (!stage.ok())
            return fail(std::move(stage.error));
        chain.stages.push_back(std::move(*stage.stage));
    }
    return {std::move(chain), {}};
}

// Writes what parseStep reads back, given the same decimal separator. Gain and load go without
// "dB" or "ohms", which parseStep treats as optional.
std::string stepText(const ChainStep& step, std::string_view decimalSeparator)
{
    std::string text(stepWord(step.kind));
    switch (step.kind) {
    case StepKind::Unbalanced:
        break;
    case StepKind::Max:
        if (step.limit) {
            // A level above 0 keeps its sign, as levels are written: "max +24dBu".
            const bool signedLevel = isLevel(step.limit->unit.kind) && step.limit->number > 0.0;
            text += (signedLevel ? " +" : " ") + plainNumber(step.limit->number, decimalSeparator) +
                    unitSymbol(step.limit->unit);
            // The load belongs to the limit's unit and follows it directly: 600 ohms is written as
            // "@600".
            if (step.limit->unit.loadOhms)
                text += "@" + plainNumber(*step.limit->unit.loadOhms, decimalSeparator);
        }
        break;
    case StepKind::Adc:
    case StepKind::Dac:
        text += " " + (step.alignment.empty() ? plainNumber(step.value, decimalSeparator) : step.alignment);
        break;
    case StepKind::Gain:
    case StepKind::Load:
        text += " " + plainNumber(step.value, decimalSeparator);
        break;
    }
    return text;
}

std::string stepsText(const ChainStage& stage, std::string_view decimalSeparator)
{
    std::string text;
    // parseStep needs a step to begin with letters, so stepTexts cuts at this comma even when the
    // numbers contain decimal commas.
    for (std::size_t i = 0; i < stage.steps.size(); ++i)
        text += (i ? ", " : "") + stepText(stage.steps[i], decimalSeparator);
    return text;
}

std::string stageText(const ChainStage& stage, std::string_view decimalSeparator)
{
    // An unnamed stage is written without ": ", since parseChain refuses an empty name before a
    // colon.
    return (stage.name.empty() ? std::string() : stage.name + ": ") + stepsText(stage, decimalSeparator);
}

std::string chainText(const Chain& chain, std::string_view decimalSeparator)
{
    std::string text;
    // The separator goes between stages, not after the last; an empty chain becomes an empty text,
    // which parseChain accepts as such.
    for (std::size_t i = 0; i < chain.stages.size(); ++i)
        text += (i ? "; " : "") + stageText(chain.stages[i], decimalSeparator);
    return text;
}

} // namespace level
