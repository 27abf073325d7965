#pragma once

#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/TableRange.h"
#include "level/Chain.h"
#include "level/LevelSheet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The outputs of the command (the sheet of one quantity, one number of --to,
// a table), each in text, CSV or JSON, and the rows of each for batch input.
namespace cli {

struct SheetReport {
    std::string quantity; // as typed
    const level::LevelSheet& sheet;
    const std::vector<level::Conversion>& values;
    std::optional<int> digits;
};

struct ValueReport {
    std::string quantity; // as typed
    std::string unitText; // the --to unit as typed
    level::Unit unit;
    double value;
    std::optional<int> digits;
    const level::ConversionSettings& settings;
};

struct TableReport {
    std::string unitText; // the table's unit as typed
    level::Unit unit;
    TableRange range;
    const level::LevelSheet& sheet;
    std::optional<int> digits;
};

struct ChainReport {
    std::string start; // the quantity as typed
    const level::Chain& chain;
    const level::ChainResult& result; // followed to its end
    const level::ConversionSettings& settings;
    std::optional<int> digits;
};

// One output form: text (aligned, in the user's locale), CSV or JSON.
class Report {
public:
    virtual ~Report() = default;

    // The decimal separator of the numbers in names and limits of a chain's points.
    virtual std::string decimalSeparator() const = 0;

    // A sheet ends, in text, with the note on the waveform.
    virtual std::string sheet(const SheetReport& report) const = 0;
    virtual std::string value(const ValueReport& report) const = 0;
    // A chain: one row (text, CSV) or object (JSON) per point, the start
    // first. The text form ends with the least headroom or the points that
    // clip, and the waveform peaks are counted with.
    virtual std::string chainPoints(const ChainReport& report) const = 0;
    // A table is written in pieces as it is made: everything that can fail is checked before.
    virtual void writeTable(const TableReport& report, Sink& sink) const = 0;

    // Batch input: what goes before the first line, and each line's output
    // (one CSV line, one JSON object per line, a block of text).
    virtual void appendValueHeader(std::string& /*out*/, const std::string& /*unitText*/) const {}
    virtual void appendSheetHeader(std::string& /*out*/, const level::LevelSheet& /*sheet*/) const {}
    virtual void appendValueLine(std::string& out, const ValueReport& report) const = 0;
    virtual void appendSheetLine(std::string& out, const SheetReport& report) const = 0;
    // Whether a line with a load of its own shows that load's rows; CSV keeps
    // the columns of its header.
    virtual bool sheetOfEachLine() const { return true; }
    // Whether each line's sheet starts with a blank line, dropped before the first.
    virtual bool sheetLinesApart() const { return false; }
};

std::unique_ptr<Report> textReport(const TextStyle& style);
// The one place where the output form is chosen.
std::unique_ptr<Report> reportIn(OutputFormat format, const TextStyle& style);
std::unique_ptr<Report> csvReport();
std::unique_ptr<Report> jsonReport();

} // namespace cli
