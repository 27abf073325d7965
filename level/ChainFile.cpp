/*
 * Writes a chain as JSON and reads one back from JSON or plain text. readChainFile chooses by the
 * first character left after trimming: without an opening brace the content goes through fromText
 * to parseChain, while an object has its format and version checked before its keys are read. The
 * "chain" text and the "stages" list are parsed apart and then compared. Numbers in JSON use the
 * point; the caller's decimal separator counts for plain text alone. A refusal carries a reason
 * and no chain.
 */
#include "level/ChainFile.h"

#include "level/QuotedText.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace level {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Deeper than a chain file goes: such a file is refused, not built as a tree.
constexpr int kMaxDepth = 8;

std::string stageAt(std::size_t index)
{
    return "stage " + std::to_string(index + 1);
}

ChainFileRead refused(std::string why)
{
    return {std::nullopt, std::move(why)};
}

ChainFileRead fromText(std::string_view text, std::string_view decimalSeparator)
{
    // Lines part stages as ";" does; a blank line parts nothing.
    std::string joined;
    // The bound includes text.size(), so the piece after a final newline is visited as an empty
    // line and skipped; `from` then passes the end and the loop stops.
    for (std::size_t from = 0; from <= text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = withoutBlanks(text.substr(from, end - from));
        from = end + 1;
        if (line.empty())
            continue;
        // A line that already ends in ";" gets no second one, which would make an empty stage that
        // parseChain refuses: "gain 6;" and "unbal" join as "gain 6;unbal", while "gain 6" and
        // "unbal" join as "gain 6; unbal".
        if (!joined.empty() && joined.back() != ';')
            joined += "; ";
        joined.append(line);
    }
    ChainParse parsed = parseChain(joined, decimalSeparator);
    // parseChain counts stages from 1 and stageAt adds 1 itself, so an error at stage 3 goes in as
    // 2 and reads "stage 3".
    if (!parsed.ok())
        return refused(stageAt(parsed.error.stage - 1) + " " + level::quoted(parsed.error.stageText) + ": " +
                       parsed.error.message);
    return {std::move(parsed.chain), {}};
}

// The "stages" key: an array of {"name": TEXT, "steps": [TEXT, ...]}.
ChainFileRead fromStages(const Json& stages)
{
    if (!stages.is_array())
        return refused("its \"stages\" is no list of stages");
    if (stages.size() > kMaxChainStages)
        return refused("it holds more than " + std::to_string(kMaxChainStages) + " stages");
    Chain chain;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const Json& stage = stages[i];
        // Only an object is searched; anything else gets end() and is refused below. A missing
        // name is allowed and becomes empty, missing steps are not.
        const auto name = stage.is_object() ? stage.find("name") : stage.end();
        const auto steps = stage.is_object() ? stage.find("steps") : stage.end();
        if (!stage.is_object() || steps == stage.end() || !steps->is_array() ||
            (name != stage.end() && !name->is_string()))
            return refused("its " + stageAt(i) + " in \"stages\" is no {\"name\": TEXT, \"steps\": [TEXT, ...]}");
        const std::string nameText = name != stage.end() ? name->get<std::string>() : std::string();
        std::string stepsText;
        for (const Json& step : *steps) {
            if (!step.is_string())
                return refused("its " + stageAt(i) + " in \"stages\" has a step that is no text");
            // parseStage takes the steps as one text, so the entries "gain 40" and "max +24dBu"
            // reach it as "gain 40, max +24dBu".
            stepsText += (stepsText.empty() ? "" : ", ") + step.get<std::string>();
        }
        StageParse parsed = parseStage(nameText, stepsText, ".");
        if (!parsed.ok())
            return refused(stageAt(i) + " in \"stages\" " + level::quoted(nameText.empty() ? stepsText : nameText) +
                           ": " + parsed.error);
        chain.stages.push_back(std::move(*parsed.stage));
    }
    return {std::move(chain), {}};
}

// The first stage where two chains differ, or none.
std::optional<std::size_t> firstDifference(const Chain& a, const Chain& b)
{
    const std::size_t common = std::min(a.stages.size(), b.stages.size());
    for (std::size_t i = 0; i < common; ++i)
        if (stageText(a.stages[i], ".") != stageText(b.stages[i], "."))
            return i;
    // Where one chain is the beginning of the other, its length is the index of the first extra
    // stage: 2 stages against 3 give 2, reported as stage 3.
    if (a.stages.size() != b.stages.size())
        return common;
    return std::nullopt;
}

} // namespace

std::string chainFileText(const Chain& chain)
{
    // The ordered type keeps keys as inserted, where plain json would sort them by name.
    OrderedJson stages = OrderedJson::array();
    for (const ChainStage& stage : chain.stages) {
        OrderedJson steps = OrderedJson::array();
        for (const ChainStep& step : stage.steps)
            steps.push_back(stepText(step, "."));
        stages.push_back(OrderedJson{{"name", stage.name}, {"steps", std::move(steps)}});
    }
    const OrderedJson file{{"format", kChainFileFormat},
                           {"version", kChainFileVersion},
                           {"chain", chainText(chain, ".")},
                           {"stages", std::move(stages)}};
    // Bytes that are not valid UTF-8 are replaced; with the default handler dump would throw on
    // them.
    return file.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

ChainFileRead readChainFile(std::string_view content, std::string_view decimalSeparator)
{
    if (content.size() > kMaxChainFileBytes)
        return refused("it is larger than 1 MiB, and a chain is a few lines");
    const std::string_view text = withoutBlanks(content);
    if (text.empty() || text.front() != '{')
        return fromText(content, decimalSeparator);

    const Json::parser_callback_t shallow = [](int depth, Json::parse_event_t, Json&) { return depth <= kMaxDepth; };
    // With false as the last argument, a syntax error yields a discarded value instead of an
    // exception.
    const Json file = Json::parse(text.begin(), text.end(), shallow, false);
    if (file.is_discarded() || !file.is_object())
        return refused("it is neither JSON nor a chain's text");
    // A file without a "format" passes, as does one without a "version"; a "format" that is not a
    // string compares unequal and is refused.
    if (const auto format = file.find("format"); format != file.end() && *format != std::string(kChainFileFormat))
        return refused("it is no chain file: its \"format\" is not \"" + std::string(kChainFileFormat) + "\"");
    if (const auto version = file.find("version"); version != file.end()) {
        // A version written 1.0 is a float to the parser and is refused here, as is 0; 2 gets past
        // this check and is refused by the next.
        if (!version->is_number_integer() || version->get<long long>() < 1)
            return refused("its \"version\" is no version of chain files");
        if (version->get<long long>() > kChainFileVersion)
            return refused("it is a chain file of version " + std::to_string(version->get<long long>()) +
                           ", written by a newer program; this one reads version " + std::to_string(kChainFileVersion));
    }
    const auto chainKey = file.find("chain");
    const auto stagesKey = file.find("stages");
    if (chainKey == file.end() && stagesKey == file.end())
        return refused("it holds neither \"chain\", the chain's text, nor \"stages\", its list of stages");

    std::optional<ChainFileRead> fromChain;
    if (chainKey != file.end()) {
        if (!chainKey->is_string())
            return refused("its \"chain\" is no text");
        const std::string chainText = chainKey->get<std::string>();
        ChainParse parsed = parseChain(chainText, ".");
        if (!parsed.ok())
            return refused("its \"chain\" at " + stageAt(parsed.error.stage - 1) + " " +
                           level::quoted(parsed.error.stageText) + ": " + parsed.error.message);
        fromChain = ChainFileRead{std::move(parsed.chain), {}};
    }
    // At least one key is present, so without "stages" fromChain has been set and can be
    // dereferenced.
    if (stagesKey == file.end())
        return std::move(*fromChain);
    ChainFileRead listed = fromStages(*stagesKey);
    if (!listed.ok() || !fromChain)
        return listed;
    if (const auto differs = firstDifference(*fromChain->chain, *listed.chain)) {
        const auto shown = [&](const Chain& chain) {
            return *differs < chain.stages.size() ? level::quoted(stageText(chain.stages[*differs], "."))
                                                  : std::string("no stage");
        };
        return refused("its \"chain\" and \"stages\" differ at " + stageAt(*differs) + ": " + shown(*fromChain->chain) +
                       " against " + shown(*listed.chain));
    }
    return listed;
}

} // namespace level
