// Signal chains on any bytes: read, followed from a start, and written by
// veltara-level --chain. The first byte picks the decimal separator, the
// waveform, the output form and --fail-on-clip, the second the start; the
// rest is the chain. Reading never throws; a chain it refuses names a stage
// and says why in one short line; one it reads is written back, with a
// point and with the decimal separator, as texts that read as the same
// chain. Followed, a chain gives one point per stage and the start, or the
// points up to the stage it cannot follow; each point has finite numbers, a
// voltage exactly while analog, power only into a load, headroom exactly
// where a step limits it (always while digital), clips exactly where the
// headroom is below zero, and is marked after the first point that clips. The
// command agrees: status 2 with one printable line where the chain fails,
// else the points (one CSV line or JSON object each) and status 3 only for a
// clipping chain with --fail-on-clip.
#include "CommandOutput.h"
#include "FuzzChecks.h"
#include "cli/Command.h"
#include "level/Chain.h"
#include "level/Quantity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

class NoLines : public cli::LineSource {
public:
    bool readLine(std::string&) override { return false; }
};

void checkPoints(const level::ChainResult& result, std::size_t stages, const std::string& text)
{
    if (result.error) {
        FUZZ_CHECK(result.error->stage <= stages && !result.error->message.empty(), text);
        FUZZ_CHECK(result.points.size() == result.error->stage, text);
    } else {
        FUZZ_CHECK(result.points.size() == stages + 1, text);
    }
    std::optional<std::size_t> clipped;
    for (std::size_t i = 0; i < result.points.size(); ++i) {
        const level::ChainPoint& p = result.points[i];
        const bool analog = p.domain == level::Domain::Analog;
        FUZZ_CHECK(!p.name.empty(), text);
        FUZZ_CHECK(p.voltsRms.has_value() == analog && p.voltsPeak.has_value() == analog, text);
        FUZZ_CHECK(!(p.voltsRms && *p.voltsRms < 0.0), text);
        FUZZ_CHECK(p.watts.has_value() == p.loadOhms.has_value() && (analog || !p.loadOhms), text);
        FUZZ_CHECK(!(p.loadOhms && !(*p.loadOhms > 0.0)), text);
        FUZZ_CHECK(p.headroomDb.has_value() == !p.limit.empty() && (analog || p.headroomDb), text);
        FUZZ_CHECK(p.clips == (p.headroomDb && *p.headroomDb < 0.0), text);
        FUZZ_CHECK(std::isfinite(p.level), text);
        for (const std::optional<double>& value : {p.voltsRms, p.voltsPeak, p.watts, p.headroomDb})
            FUZZ_CHECK(!value || std::isfinite(*value), text);
        FUZZ_CHECK(p.afterClipAt == clipped, text);
        if (p.clips && !clipped)
            clipped = i;
    }
    const int tightest = result.tightest();
    FUZZ_CHECK(tightest < static_cast<int>(result.points.size()), text);
    if (result.clips())
        FUZZ_CHECK(tightest >= 0 && result.points[static_cast<std::size_t>(tightest)].clips, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const char* const starts[] = {"-50dBu",   "0dBFS", "-18 dBFS", "1 W @ 8", "0 dBm50",
                                         "2.83 Vpp", "0V",    "1e300 V",  "1 W",     "-10dBV"};
    static const char* const waveforms[] = {nullptr, "square", "triangle", nullptr};
    const unsigned pick = data[0];
    cli::TextStyle style;
    if (pick % 2)
        style.decimalSeparator = ",";
    cli::Options options;
    options.format = static_cast<cli::OutputFormat>(pick / 2 % 3);
    options.failOnClip = pick / 6 % 2;
    level::ChainSettings settings;
    if (const char* waveform = waveforms[pick / 12 % 4]) {
        options.waveform = level::waveShapeNamed(waveform);
        settings.conversion.waveform.shape = *options.waveform;
    } else if (pick / 12 % 4 == 3) {
        options.crestFactorDb = 12.0;
        settings.conversion.waveform = level::Waveform{level::WaveShape::CrestFactor, 12.0};
    }
    options.quantity = starts[data[1] % std::size(starts)];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    // Read and written back.
    const level::ChainParse parsed = level::parseChain(text, style.decimalSeparator);
    if (!parsed.ok()) {
        const level::ChainError& error = parsed.error;
        FUZZ_CHECK(error.stage >= 1 && !error.message.empty(), text);
        FUZZ_CHECK(error.stageText.size() <= 4 * 40 + 3 && !hasControl(error.stageText), text);
        FUZZ_CHECK(error.message.size() < 600, error.message);
    } else {
        for (const std::string_view separator : {std::string_view("."), std::string_view(style.decimalSeparator)}) {
            const std::string written = level::chainText(*parsed.chain, separator);
            const level::ChainParse again = level::parseChain(written, separator);
            FUZZ_CHECK(again.ok(), written + " (" + again.error.message + ")");
            FUZZ_CHECK(again.chain->stages.size() == parsed.chain->stages.size(), written);
            FUZZ_CHECK(level::chainText(*again.chain, separator) == written, written);
        }
    }

    // Followed from the start, as the command follows it: lines part stages as ';' does.
    std::string commandText = text;
    std::replace(commandText.begin(), commandText.end(), '\n', ';');
    const level::ChainParse chain = level::parseChain(commandText, style.decimalSeparator);
    const level::Quantity start = *level::parseQuantity(options.quantity, ".").quantity;
    std::optional<level::ChainResult> result;
    if (chain.ok()) {
        result = level::evaluateChain(start, *chain.chain, settings);
        checkPoints(*result, chain.chain->stages.size(), commandText);
    }

    // veltara-level --chain, never with @FILE.
    options.chain = commandText;
    if (!commandText.empty() && commandText[0] == '@')
        options.chain->insert(options.chain->begin(), ' ');
    Collect out;
    Collect errors;
    NoLines in;
    int status = -1;
    try {
        status = cli::runCommand(options, style, in, out, errors);
    } catch (const std::exception& e) {
        FUZZ_CHECK(!"runCommand threw", e.what());
    }
    const bool fails = !result || !result->ok() || chain.chain->stages.empty();
    if (fails) {
        FUZZ_CHECK(status == 2 && out.all.empty(), commandText);
        FUZZ_CHECK(splitLines(errors.all).size() == 1 && errors.all.back() == '\n', errors.all);
        FUZZ_CHECK(!hasControl(std::string_view(errors.all).substr(0, errors.all.size() - 1)), errors.all);
        return 0;
    }
    FUZZ_CHECK(status == (options.failOnClip && result->clips() ? 3 : 0), errors.all);
    FUZZ_CHECK(errors.all.empty(), errors.all);
    const std::vector<level::ChainPoint>& points = result->points;
    const std::vector<std::string> lines = splitLines(out.all);
    if (options.format == cli::OutputFormat::Csv) {
        FUZZ_CHECK(lines.size() == points.size() + 1, out.all);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto fields = csvFields(lines[i]);
            FUZZ_CHECK(fields && fields->size() == 12, lines[i]);
            if (i > 0) {
                FUZZ_CHECK((*fields)[0] == points[i - 1].name, lines[i]);
                FUZZ_CHECK((*fields)[10] == (points[i - 1].clips ? "true" : "false"), lines[i]);
            }
        }
    } else if (options.format == cli::OutputFormat::Json) {
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(out.all);
        } catch (const nlohmann::json::exception& e) {
            FUZZ_CHECK(!"the JSON does not parse", out.all + " (" + e.what() + ")");
        }
        FUZZ_CHECK(json["clips"] == result->clips() && json["points"].size() == points.size(), out.all);
        for (std::size_t i = 0; i < points.size(); ++i)
            FUZZ_CHECK(json["points"][i]["clips"] == points[i].clips, out.all);
    } else {
        // A heading, the points, a blank line, the least headroom or the clipping points, the waveform.
        const bool summary = result->tightest() >= 0;
        FUZZ_CHECK(lines.size() == points.size() + 3 + (summary ? 1 : 0), out.all);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::string& row = lines[i + 1];
            FUZZ_CHECK(!hasControl(row), row);
            const bool marked = row.size() >= 7 && row.compare(row.size() - 7, 7, "  CLIPS") == 0;
            FUZZ_CHECK(marked == points[i].clips, row);
        }
    }
    return 0;
}
