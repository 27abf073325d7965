#pragma once

#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/TableRange.h"
#include "level/Chain.h"
#include "level/LevelSheet.h"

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

// The text form. A sheet ends with the note on the waveform.
std::string sheetText(const SheetReport& report, const TextStyle& style);
std::string valueText(const ValueReport& report, const TextStyle& style);

// CSV: a sheet as one line per row; in batch, a header and one line per quantity.
std::string sheetCsv(const SheetReport& report);
std::string valueCsv(const ValueReport& report);
void appendSheetCsvHeader(std::string& out, const level::LevelSheet& sheet);
void appendSheetCsvLine(std::string& out, const SheetReport& report);
void appendValueCsvHeader(std::string& out, const std::string& unitText);
void appendValueCsvLine(std::string& out, const ValueReport& report);

// JSON: indented for one quantity, one object per line in batch.
std::string sheetJson(const SheetReport& report, bool oneLine = false);
std::string valueJson(const ValueReport& report, bool oneLine = false);

// A chain: one row (text, CSV) or object (JSON) per point, the start first.
// The text form ends with the least headroom or the points that clip, and the
// waveform peaks are counted with.
std::string chainPointsText(const ChainReport& report, const TextStyle& style);
std::string chainPointsCsv(const ChainReport& report);
std::string chainPointsJson(const ChainReport& report);

// Tables are written in pieces as they are made: everything that can fail is
// checked before.
void writeTableText(const TableReport& report, const TextStyle& style, Sink& sink);
void writeTableCsv(const TableReport& report, Sink& sink);
void writeTableJson(const TableReport& report, Sink& sink);

} // namespace cli
