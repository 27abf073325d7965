/*
 * Picks a report for the output format and runs one job on the options: a table, a chain, a batch
 * of lines or a single quantity, tested in that order. Each job builds its settings from the
 * options, parses what was typed and hands the results to the report, which makes the text for the
 * sink. A refusal is thrown as a Failure and caught in runCommand, which writes it as one line and
 * returns 2. A batch also catches them line by line, so that a bad line does not stop the rest.
 */
#include "cli/Command.h"

#include "cli/CommandInputs.h"
#include "cli/OrderedBlocks.h"
#include "cli/Program.h"
#include "cli/Report.h"
#include "cli/TableRange.h"
#include "cli/Recordings.h"
#include "level/Chain.h"
#include "level/LevelSheet.h"
#include "level/Quantity.h"
#include "level/QuotedText.h"

#include <memory>

namespace cli {
namespace {

// A load typed with the quantity ("1 W @ 8") shows dBm and power into that
// load as well, unless --load says otherwise.
level::ConversionSettings settingsFor(const Options& options, level::ConversionSettings settings,
                                      const level::Unit& typed)
{
    // Without --load, "1 W @ 8" makes 8 the default load; with --load 600 the default stays 600
    // and the 8 is kept apart in Converted::typedLoad.
    if (!options.load && typed.loadOhms)
        settings.defaultLoadOhms = *typed.loadOhms;
    return settings;
}

// `what` names the option at fault, so the refusal reads as the option, the quoted text and then
// the parser's reason.
level::Unit unitOf(const std::string& text, std::string_view separator, const char* what)
{
    const level::UnitResult parsed = level::parseUnit(text, separator);
    if (!parsed.ok())
        throw Failure{std::string(what) + " " + level::quoted(text) + ": " + parsed.error.message};
    return *parsed.unit;
}

// The unit of --to, when it is given.
std::optional<level::Unit> targetUnit(const Options& options, std::string_view separator)
{
    if (!options.to)
        return std::nullopt;
    return unitOf(*options.to, separator, "--to");
}

int runTable(const Options& options, const TextStyle& style, const Report& output, Sink& out)
{
    const std::string_view separator = style.decimalSeparator;
    TableRangeResult range = parseTableRange(*options.tableRange, separator);
    if (!range.range)
        throw Failure{range.error};
    const level::Unit unit = unitOf(options.tableUnit, separator, "--table unit");
    const level::LevelSheet sheet(settingsFor(options, baseSettings(options, separator), unit),
                                  level::SheetOptions{options.alignments});
    const TableReport report{options.tableUnit, unit, *range.range, sheet, options.digits};
    output.writeTable(report, out);
    return 0;
}

// One quantity converted: its signal under its settings, or why there is none.
struct Converted {
    // The settings with a typed load already taken in. Later conversions of `signal` must use
    // these and not the base ones, or they would assume another load.
    level::ConversionSettings settings;
    level::Signal signal;
    std::optional<double> typedLoad; // "1 W @ 8": 8
};

// The rows of a quantity's sheet: those of a load typed with it as well,
// when --load makes another the default.
level::SheetOptions sheetOptionsFor(const Options& options, const Converted& converted)
{
    return level::SheetOptions{options.alignments, converted.typedLoad};
}

Converted convertedOf(const std::string& text, const Options& options, const level::ConversionSettings& base,
                      std::string_view separator)
{
    const level::QuantityResult parsed = level::parseQuantity(text, separator);
    if (!parsed.ok())
        throw Failure{parsed.error.message};
    // The signal is filled in only once toSignal succeeds. The typed load is copied even when
    // --load wins, since sheetOptionsFor needs it to show that load's rows.
    Converted converted{settingsFor(options, base, parsed.quantity->unit), {}, parsed.quantity->unit.loadOhms};
    const level::SignalResult signal = level::toSignal(*parsed.quantity, converted.settings);
    if (!signal.ok())
        throw Failure{level::quoted(text) + ": " + signal.error};
    converted.signal = *signal.signal;
    return converted;
}

// options.to must be set, as the refusal quotes it; `unit` is its parsed form.
double valueIn(const Converted& converted, const std::string& text, const Options& options, const level::Unit& unit)
{
    const level::Conversion value = level::fromSignal(converted.signal, unit, converted.settings);
    if (!value.ok())
        throw Failure{level::quoted(text) + " in " + level::quoted(*options.to) + ": " + value.error};
    return *value.value;
}

int runQuantity(const Options& options, const TextStyle& style, const Report& output, Sink& out)
{
    const std::string_view separator = style.decimalSeparator;
    const level::ConversionSettings base = baseSettings(options, separator);
    // The target is read before the quantity, so when both are wrong the refusal names --to.
    const std::optional<level::Unit> to = targetUnit(options, separator);
    const Converted converted = convertedOf(options.quantity, options, base, separator);

    std::string text;
    if (to) {
        const double value = valueIn(converted, options.quantity, options, *to);
        const ValueReport report{options.quantity, *options.to, *to, value, options.digits, converted.settings};
        text = output.value(report);
    } else {
        const level::LevelSheet sheet(converted.settings, sheetOptionsFor(options, converted));
        std::vector<level::Conversion> values;
        sheet.values(converted.signal, values);
        const SheetReport report{options.quantity, sheet, values, options.digits};
        text = output.sheet(report);
    }
    out.write(text);
    return 0;
}

// The start followed through the chain. Nothing is written when the chain
// cannot be followed to its end; a chain that clips is a result (status 3
// with --fail-on-clip).
int runChain(const Options& options, const TextStyle& style, const Report& output, Sink& out)
{
    const std::string_view separator = style.decimalSeparator;
    const level::ConversionSettings base = baseSettings(options, separator);
    const level::Chain chain = chainOf(*options.chain, separator);
    const level::QuantityResult start = level::parseQuantity(options.quantity, separator);
    if (!start.ok())
        throw Failure{start.error.message};
    // Typed text is read with the style's separator, but the chain's names and limits are written
    // with the report's. CSV output therefore keeps '.' even where the user types a comma.
    const level::ChainSettings settings = chainSettings(options, base, output.decimalSeparator());
    const level::ChainResult result = level::evaluateChain(*start.quantity, chain, settings);
    if (const std::optional<level::ChainError>& error = result.error) {
        // Stage 0 stands for the start, which is quoted from the options; a later stage is named
        // by its number and its own text.
        if (error->stage == 0)
            throw Failure{"the start " + level::quoted(options.quantity) + ": " + printable(error->message)};
        throw Failure{stageFailure(*error)};
    }
    const ChainReport report{options.quantity, chain, result, settings.conversion, options.digits};
    out.write(output.chainPoints(report));
    // Status 3 needs both the option and a clip, and is settled after the points are written.
    return options.failOnClip && result.clips() ? 3 : 0;
}

bool isBlank(const std::string& line)
{
    // An empty line counts as blank too, since the search finds nothing in it.
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// A block of lines of standard input, and what becomes of it.
struct LineBlock {
    long firstNumber = 1; // of its first line
    std::vector<std::string> lines;
};

struct BlockText {
    std::string text;
    // The messages of lines that are no quantity, each with the length of
    // the text that goes before it, so that both streams keep their order.
    std::vector<std::pair<std::size_t, std::string>> errors;
};

constexpr std::size_t kLinesPerBlock = 8192;

// One quantity per line. CSV takes its columns from the options alone, so
// that every line has the same ones; a load typed on a line still counts for
// that line's quantity, and the text and JSON forms show its rows.
int runBatch(const Options& options, const TextStyle& style, const Report& output, LineSource& in, Sink& out,
             Sink& errors)
{
    const std::string_view separator = style.decimalSeparator;
    const level::ConversionSettings base = baseSettings(options, separator);
    const std::optional<level::Unit> to = targetUnit(options, separator);
    const level::LevelSheet sheet(base, level::SheetOptions{options.alignments});
    // With --to each line gives a single value, so the character that parts one sheet from the
    // next is neither expected nor removed.
    const bool sheetsApart = output.sheetLinesApart() && !to;

    // Changes nothing but its own block and local variables, and only reads the options, base
    // settings and shared sheet. Keep it so, because blocks are formatted off the order in which
    // they are written.
    auto format = [&](LineBlock block) {
        BlockText result;
        std::string& text = result.text;
        // A guess at the size to save reallocations, not a limit: a sheet of 10 rows reserves 232
        // bytes a line, a --to value 32.
        text.reserve(block.lines.size() * (to ? 32 : sheet.rows().size() * 20 + 32));
        std::vector<level::Conversion> values;
        long number = block.firstNumber;
        for (std::string& line : block.lines) {
            // Counted before blank lines are skipped, so that the number in a message is the
            // line's place in the input.
            const long lineNumber = number++;
            // Input with CRLF line ends would otherwise carry the '\r' into the quantity and its
            // echo in the output.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (isBlank(line))
                continue;
            try {
                const Converted converted = convertedOf(line, options, base, separator);
                if (to) {
                    const double value = valueIn(converted, line, options, *to);
                    const ValueReport report{line, *options.to, *to, value, options.digits, converted.settings};
                    output.appendValueLine(text, report);
                    continue;
                }
                std::optional<level::LevelSheet> own;
                // The shared sheet fits unless the line changes the default load or names a load
                // the sheet does not show. Without --load, "1 W @ 8" meets the first test when the
                // base default is not 8; with --load 600 the default stays 600 and the second test
                // decides.
                const bool ownLoad = converted.settings.defaultLoadOhms != base.defaultLoadOhms ||
                                     (converted.typedLoad && !sheet.showsLoad(*converted.typedLoad));
                // A format with fixed columns answers false here and keeps the shared sheet, whose
                // rows made the header.
                if (output.sheetOfEachLine() && ownLoad)
                    own.emplace(converted.settings, sheetOptionsFor(options, converted));
                const level::LevelSheet& used = own ? *own : sheet;
                used.values(converted.signal, values);
                const SheetReport report{line, used, values, options.digits};
                output.appendSheetLine(text, report);
            } catch (const Failure& failure) {
                // Parsing and conversion come before the appends, so a refused line leaves nothing
                // half written and text.size() is where the text of the lines before it ends.
                result.errors.emplace_back(text.size(),
                                           errorLine("line " + std::to_string(lineNumber) + ": " + failure.message));
            }
        }
        return result;
    };

    long nextNumber = 1;
    auto next = [&]() -> std::optional<LineBlock> {
        LineBlock block;
        block.firstNumber = nextNumber;
        std::string line;
        // The size is tested first: the other way round, a full block would read one more line and
        // lose it.
        while (block.lines.size() < kLinesPerBlock && in.readLine(line))
            block.lines.push_back(std::move(line));
        // Blank lines are in the block too, so the next block's first number stays true to the
        // input.
        nextNumber += static_cast<long>(block.lines.size());
        if (block.lines.empty())
            return std::nullopt;
        return block;
    };

    // The header goes into the writer's buffer ahead of the first block, so it leads the output
    // even when no line can be converted.
    ChunkWriter writer(out);
    if (to)
        output.appendValueHeader(writer.buffer(), *options.to);
    else
        output.appendSheetHeader(writer.buffer(), sheet);
    bool failed = false;
    bool written = false;
    auto write = [&](BlockText block) {
        std::string_view text = block.text;
        // Each sheet's text starts with a character that parts it from the one before, which the
        // first sheet of the output does not need. Offsets move with the text: a message at 41
        // goes to 40, one at 0 stays. `written` remains false over blocks that hold only messages,
        // so the removal waits for the first block with text.
        if (sheetsApart && !written && !text.empty()) {
            text.remove_prefix(1);
            for (auto& error : block.errors)
                error.first = error.first > 0 ? error.first - 1 : 0;
        }
        written = written || !text.empty();
        // What goes before a message goes out first, so that the two streams keep their order on a terminal.
        std::size_t done = 0;
        // With 100 characters and messages at 40 and 40, this writes 40 characters, the first
        // message, an empty piece, the second message, and then the last 60. The offsets must not
        // decrease, which holds because they are recorded as the text grows.
        for (const auto& [at, message] : block.errors) {
            writer.writeThrough(text.substr(done, at - done));
            done = at;
            errors.write(message + "\n");
            failed = true;
        }
        writer.writeThrough(text.substr(done));
    };
    // `next` numbers the lines and `write` remembers whether any text went out, so both depend on
    // blocks being taken and written in input order.
    formatInOrderOnTwoThreads(next, format, write);
    return failed ? 2 : 0;
}

} // namespace

// Text leaves the switch and shares the last return, so a value outside the enumeration also gets
// the text report.
std::unique_ptr<Report> reportIn(OutputFormat format, const TextStyle& style)
{
    switch (format) {
    case OutputFormat::Csv:
        return csvReport();
    case OutputFormat::Json:
        return jsonReport();
    case OutputFormat::Text:
        break;
    }
    return textReport(style);
}

int runCommand(const Options& options, const TextStyle& style, LineSource& in, Sink& out, Sink& errors)
{
    const std::unique_ptr<Report> output = reportIn(options.format, style);
    try {
        if (asksForRecordings(options))
            throw Failure{"recordings are measured by veltara-level-recordings"};
        if (options.tableRange)
            return runTable(options, style, *output, out);
        if (options.chain)
            return runChain(options, style, *output, out);
        if (options.batch)
            return runBatch(options, style, *output, in, out, errors);
        return runQuantity(options, style, *output, out);
    } catch (const Failure& failure) {
        errors.write(errorLine(failure.message) + "\n");
        return 2;
    }
}

} // namespace cli
