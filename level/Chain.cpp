#include "level/Chain.h"

#include "level/Alignments.h"
#include "level/LevelSheet.h"
#include "level/Units.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace level {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// `text` ends in one of `suffixes` (any case): the text before it.
std::string_view withoutSuffix(std::string_view text, std::initializer_list<std::string_view> suffixes)
{
    const std::string low = lower(text);
    for (std::string_view suffix : suffixes)
        if (low.size() >= suffix.size() && low.compare(low.size() - suffix.size(), suffix.size(), suffix) == 0)
            return trimmed(text.substr(0, text.size() - suffix.size()));
    return text;
}

// A plain number with an optional sign, in the given decimal form or with a point.
std::optional<double> number(std::string_view text, std::string_view decimalSeparator)
{
    std::string ascii(trimmed(text));
    if (!decimalSeparator.empty() && decimalSeparator != ".") {
        for (std::size_t at = ascii.find(decimalSeparator); at != std::string::npos;
             at = ascii.find(decimalSeparator, at + 1))
            ascii.replace(at, decimalSeparator.size(), ".");
    }
    std::size_t start = ascii.size() > 1 && ascii[0] == '+' && ascii[1] != '-' ? 1 : 0;
    double value = 0.0;
    const char* first = ascii.data() + start;
    const char* last = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

const std::string kStepsAccepted =
    "expected gain DB, unbal, max LEVEL, adc REF, dac REF or load OHMS (REF: a number of dBu or an alignment: "
    "ebu-r68, smpte-rp155, ard)";

// Splits a stage's steps at each "," that a step word follows, so that a
// decimal comma ("gain 2,5") stays in its number.
std::vector<std::string_view> stepTexts(std::string_view text)
{
    std::vector<std::string_view> steps;
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != ',')
            continue;
        const std::size_t next = text.find_first_not_of(kBlanks, at + 1);
        if (next == std::string_view::npos || isLetter(text[next])) {
            steps.push_back(trimmed(text.substr(from, at - from)));
            from = at + 1;
        }
    }
    steps.push_back(trimmed(text.substr(from)));
    return steps;
}

struct StepParse {
    std::optional<ChainStep> step;
    std::string error;
};

StepParse converterStep(StepKind kind, std::string_view argument, std::string_view decimalSeparator)
{
    ChainStep step;
    step.kind = kind;
    const std::string id = lower(argument);
    if (const auto alignment = alignmentNamed(id)) {
        step.value = alignment->fullScaleDbu;
        step.alignment = id;
        return {step, {}};
    }
    if (const auto dBu = number(withoutSuffix(argument, {"dbu"}), decimalSeparator)) {
        step.value = *dBu;
        return {step, {}};
    }
    return {std::nullopt, "\"" + std::string(argument) + "\" is no full scale: expected " +
                              std::string(stepWord(kind)) +
                              " followed by a number of dBu or an alignment (ebu-r68, smpte-rp155, ard)"};
}

StepParse parseStep(std::string_view text, std::string_view decimalSeparator)
{
    std::size_t wordEnd = 0;
    while (wordEnd < text.size() && isLetter(text[wordEnd]))
        ++wordEnd;
    const std::string word = lower(text.substr(0, wordEnd));
    const std::string_view argument = trimmed(text.substr(wordEnd));
    if (text.empty())
        return {std::nullopt, "an empty step: " + kStepsAccepted};

    ChainStep step;
    if (word == "gain") {
        step.kind = StepKind::Gain;
        const auto dB = number(withoutSuffix(argument, {"db"}), decimalSeparator);
        if (!dB)
            return {std::nullopt, "\"" + std::string(argument) +
                                      "\" is no gain: expected gain followed by dB, "
                                      "such as gain 40 or gain -6"};
        step.value = *dB;
        return {step, {}};
    }
    if (word == "unbal") {
        if (!argument.empty())
            return {std::nullopt, "unbal takes nothing after it"};
        step.kind = StepKind::Unbalanced;
        return {step, {}};
    }
    if (word == "max") {
        QuantityResult limit = parseQuantity(argument, decimalSeparator);
        if (!limit.ok())
            return {std::nullopt, "the limit \"" + std::string(argument) + "\": " + limit.error.message};
        const UnitFamily family = unitInfo(limit.quantity->unit.kind).family;
        if (family == UnitFamily::Power)
            return {std::nullopt, "a limit is a level or a voltage, such as max +24dBu or max 12.3V"};
        step.kind = StepKind::Max;
        step.limit = limit.quantity;
        return {step, {}};
    }
    if (word == "adc")
        return converterStep(StepKind::Adc, argument, decimalSeparator);
    if (word == "dac")
        return converterStep(StepKind::Dac, argument, decimalSeparator);
    if (word == "load") {
        const auto ohms = number(withoutSuffix(argument, {"ohms", "ohm", "\xCE\xA9", "r"}), decimalSeparator);
        if (!ohms || !(*ohms > 0.0))
            return {std::nullopt, "\"" + std::string(argument) +
                                      "\" is no load: expected load followed by a "
                                      "number of ohms above 0, such as load 8"};
        step.kind = StepKind::Load;
        step.value = *ohms;
        return {step, {}};
    }
    return {std::nullopt,
            "\"" + std::string(text.substr(0, std::max<std::size_t>(wordEnd, 1))) + "\" is no step: " + kStepsAccepted};
}

// The level of a sine that just clips at the limit, in the point's unit.
Conversion limitLevel(const Quantity& limit, Domain domain, const ConversionSettings& settings)
{
    Unit unit;
    unit.kind = domain == Domain::Digital ? QuantityKind::dBFS : QuantityKind::dBu;
    const bool isDbfs = limit.unit.kind == QuantityKind::dBFS;
    if (domain == Domain::Digital && !isDbfs)
        return {std::nullopt, "a limit in the digital domain is in dBFS, such as max -1dBFS"};
    if (domain == Domain::Digital)
        return {limit.value(), {}};
    // The limit is a sine's r.m.s. level, whatever the chain's waveform.
    ConversionSettings sine = settings;
    sine.waveform = Waveform();
    return convert(limit, unit, sine);
}

std::string formatNumber(double value)
{
    return plainNumber(value);
}

} // namespace

std::string_view stepWord(StepKind kind)
{
    switch (kind) {
    case StepKind::Gain:
        return "gain";
    case StepKind::Unbalanced:
        return "unbal";
    case StepKind::Max:
        return "max";
    case StepKind::Adc:
        return "adc";
    case StepKind::Dac:
        return "dac";
    case StepKind::Load:
        return "load";
    }
    return {};
}

ChainParse parseChain(std::string_view text, std::string_view decimalSeparator)
{
    Chain chain;
    std::size_t index = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find(';', from);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view segment = trimmed(text.substr(from, end - from));
        from = end + 1;
        if (segment.empty())
            continue;
        ++index;
        const auto fail = [&](std::string message) {
            return ChainParse{std::nullopt, ChainError{index, std::string(segment), std::move(message)}};
        };

        ChainStage stage;
        std::string_view body = segment;
        if (const std::size_t colon = segment.find(':'); colon != std::string_view::npos) {
            stage.name = std::string(trimmed(segment.substr(0, colon)));
            body = trimmed(segment.substr(colon + 1));
            if (stage.name.empty())
                return fail("a name before \":\" is empty: write it, or leave out the \":\"");
            if (stage.name.find(',') != std::string::npos)
                return fail("a stage's name comes before its steps: name: step, step");
        }
        for (std::string_view stepText : stepTexts(body)) {
            StepParse step = parseStep(stepText, decimalSeparator);
            if (!step.step)
                return fail(std::move(step.error));
            stage.steps.push_back(std::move(*step.step));
        }
        chain.stages.push_back(std::move(stage));
    }
    return {std::move(chain), {}};
}

std::string stepText(const ChainStep& step)
{
    std::string text(stepWord(step.kind));
    switch (step.kind) {
    case StepKind::Unbalanced:
        break;
    case StepKind::Max:
        if (step.limit) {
            // A level above 0 keeps its sign, as levels are written: "max +24dBu".
            const bool signedLevel = isLevel(step.limit->unit.kind) && step.limit->number > 0.0;
            text += (signedLevel ? " +" : " ") + formatNumber(step.limit->number) + unitSymbol(step.limit->unit);
            if (step.limit->unit.loadOhms)
                text += "@" + formatNumber(*step.limit->unit.loadOhms);
        }
        break;
    case StepKind::Adc:
    case StepKind::Dac:
        text += " " + (step.alignment.empty() ? formatNumber(step.value) : step.alignment);
        break;
    case StepKind::Gain:
    case StepKind::Load:
        text += " " + formatNumber(step.value);
        break;
    }
    return text;
}

std::string stageText(const ChainStage& stage)
{
    std::string text = stage.name.empty() ? std::string() : stage.name + ": ";
    for (std::size_t i = 0; i < stage.steps.size(); ++i)
        text += (i ? ", " : "") + stepText(stage.steps[i]);
    return text;
}

std::string chainText(const Chain& chain)
{
    std::string text;
    for (std::size_t i = 0; i < chain.stages.size(); ++i)
        text += (i ? "; " : "") + stageText(chain.stages[i]);
    return text;
}

bool ChainResult::clips() const
{
    return std::any_of(points.begin(), points.end(), [](const ChainPoint& p) { return p.clips; });
}

int ChainResult::tightest() const
{
    int found = -1;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].headroomDb &&
            (found < 0 || *points[i].headroomDb < *points[static_cast<std::size_t>(found)].headroomDb))
            found = static_cast<int>(i);
    return found;
}

ChainResult evaluateChain(const Quantity& start, const Chain& chain, const ConversionSettings& settings)
{
    ChainResult result;
    const double crestOverSine = settings.waveform.crestFactorInDb() - 10.0 * std::log10(2.0);
    const double crestFactor = settings.waveform.crestFactor();
    const double unbalancedDb = 20.0 * std::log10(0.5);

    Domain domain = Domain::Analog;
    double level = 0.0;
    std::optional<double> load;
    if (start.unit.kind == QuantityKind::dBFS) {
        domain = Domain::Digital;
        level = start.value();
    } else {
        Unit dBu;
        dBu.kind = QuantityKind::dBu;
        const Conversion converted = convert(start, dBu, settings);
        if (!converted.ok()) {
            result.error = ChainError{0, "input", converted.error};
            return result;
        }
        level = *converted.value;
        // A power, or a level typed with its load, sets the load of the start.
        if (start.unit.loadOhms)
            load = *start.unit.loadOhms;
        else if (unitInfo(start.unit.kind).family == UnitFamily::Power)
            load = settings.defaultLoadOhms;
    }

    const auto point = [&](std::string name, std::optional<double> limit) {
        ChainPoint p;
        p.name = std::move(name);
        p.domain = domain;
        p.level = level;
        if (domain == Domain::Analog) {
            p.voltsRms = dbuVolts(level);
            p.voltsPeak = *p.voltsRms * crestFactor;
            if (load) {
                p.loadOhms = load;
                p.watts = *p.voltsRms * *p.voltsRms / *load;
            }
        } else if (!limit || *limit > 0.0) {
            limit = 0.0; // full scale
        }
        if (limit) {
            p.limit = limit;
            p.headroomDb = *limit - level - crestOverSine;
            p.clips = *p.headroomDb < 0.0;
        }
        return p;
    };
    result.points.push_back(point("input", std::nullopt));

    for (std::size_t i = 0; i < chain.stages.size(); ++i) {
        const ChainStage& stage = chain.stages[i];
        const auto fail = [&](std::string message) {
            result.error = ChainError{i + 1, stageText(stage), std::move(message)};
            return result;
        };
        std::optional<double> limit;
        for (const ChainStep& step : stage.steps) {
            switch (step.kind) {
            case StepKind::Gain:
                level += step.value;
                break;
            case StepKind::Unbalanced:
                level += unbalancedDb;
                break;
            case StepKind::Max: {
                const Conversion atLimit = limitLevel(*step.limit, domain, settings);
                if (!atLimit.ok())
                    return fail("the limit " + stepText(step) + ": " + atLimit.error);
                limit = limit ? std::min(*limit, *atLimit.value) : *atLimit.value;
                break;
            }
            case StepKind::Adc:
                if (domain == Domain::Digital)
                    return fail("adc needs an analog signal, and the signal is digital here: dac comes first");
                level -= step.value;
                domain = Domain::Digital;
                limit.reset();
                break;
            case StepKind::Dac:
                if (domain == Domain::Analog)
                    return fail("dac needs a digital signal, and the signal is analog here: adc comes first");
                level += step.value;
                domain = Domain::Analog;
                limit.reset();
                break;
            case StepKind::Load:
                if (domain == Domain::Digital)
                    return fail("a load needs an analog signal, and the signal is digital here");
                load = step.value;
                break;
            }
        }
        result.points.push_back(point(stage.name.empty() ? stageText(stage) : stage.name, limit));
    }
    return result;
}

} // namespace level
