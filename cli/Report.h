#pragma once

#include "level/LevelSheet.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/TableRange.h"

#include <optional>
#include <string>
#include <vector>

// The three outputs of the command (the sheet of one quantity, one number of
// --to, a table), each in text, CSV or JSON.
namespace cli {

inline constexpr const char* kSineNote = "Peak values assume a sine.";

struct SheetReport {
    std::string quantity; // as typed
    const level::LevelSheet& sheet;
    const std::vector<level::Conversion>& values;
    int levelDigits;
};

struct ValueReport {
    std::string quantity; // as typed
    std::string unitText; // the --to unit as typed
    level::Unit unit;
    double value;
    std::optional<int> digits;
};

struct TableReport {
    std::string unitText; // the table's unit as typed
    level::Unit unit;
    TableRange range;
    const level::LevelSheet& sheet;
    int levelDigits;
};

std::string sheetText(const SheetReport& report, const TextStyle& style);
std::string sheetCsv(const SheetReport& report);
std::string sheetJson(const SheetReport& report);

std::string valueText(const ValueReport& report, const TextStyle& style);
std::string valueCsv(const ValueReport& report);
std::string valueJson(const ValueReport& report);

// Tables are written in pieces as they are made: everything that can fail is
// checked before.
void writeTableText(const TableReport& report, const TextStyle& style, Sink& sink);
void writeTableCsv(const TableReport& report, Sink& sink);
void writeTableJson(const TableReport& report, Sink& sink);

} // namespace cli
