#pragma once

#include "cli/OrderedBlocks.h"
#include "cli/Output.h"
#include "level/LevelSheet.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rows of --table FROM:TO:STEP UNIT.
namespace cli {

inline constexpr std::int64_t kMaxTableRows = 10'000'000;

struct TableRange {
    double from = 0.0;
    double to = 0.0;
    double step = 1.0;
    std::int64_t rows = 0;
    int decimals = 0; // of the typed numbers, for writing the first column back
    // FROM and STEP in units of 10^-decimals, where both are whole numbers
    // there that a double holds exactly: the rows are then the decimal values
    // typed (-0.3:0.3:0.1 has a row of exactly 0), not sums in binary.
    bool decimal = false;
    std::int64_t fromUnits = 0;
    std::int64_t stepUnits = 0;
    double unitsPerOne = 1.0;

    // Counted from FROM each time, so that no error adds up over the rows.
    double at(std::int64_t row) const
    {
        if (decimal)
            return static_cast<double>(fromUnits + row * stepUnits) / unitsPerOne;
        return from + static_cast<double>(row) * step;
    }
};

struct TableRangeResult {
    std::optional<TableRange> range;
    std::string error; // one sentence naming the bad part
};

// "-60:24:6", numbers as the quantity parser reads them (either decimal mark,
// the Unicode minus, an exponent). Refuses a step of zero or one that leads
// away from TO, and more than kMaxTableRows rows.
TableRangeResult parseTableRange(std::string_view text, std::string_view decimalSeparator);

// Calls row(index, input, values) for each row: the row's number in the
// table's unit and every sheet value of its signal. A row whose number has no
// voltage (a power below zero) has the reason in every value.
template <class RowFunction>
void forEachTableRow(const TableRange& range, const level::Unit& unit, const level::LevelSheet& sheet,
                     RowFunction&& row, std::int64_t first = 0, std::int64_t end = -1)
{
    std::vector<level::Conversion> values;
    for (std::int64_t i = first; i < (end < 0 ? range.rows : end); ++i) {
        const double input = range.at(i);
        const level::SignalResult signal = level::toSignal(level::Quantity{input, unit}, sheet.settings());
        if (signal.ok())
            sheet.values(*signal.signal, values);
        else
            values.assign(sheet.rows().size(), level::Conversion{std::nullopt, signal.error});
        row(i, input, values);
    }
}

// Appends every row to `writer` through appendRow(out, index, input, values),
// in blocks made on two threads (appendRow may run on either).
template <class AppendRow>
void writeTableRows(const TableRange& range, const level::Unit& unit, const level::LevelSheet& sheet,
                    AppendRow&& appendRow, ChunkWriter& writer)
{
    constexpr std::int64_t kRowsPerBlock = 8192;
    std::int64_t nextRow = 0;
    auto next = [&]() -> std::optional<std::int64_t> {
        if (nextRow >= range.rows)
            return std::nullopt;
        const std::int64_t first = nextRow;
        nextRow = std::min(range.rows, nextRow + kRowsPerBlock);
        return first;
    };
    auto format = [&](std::int64_t first) {
        std::string out;
        // About what a row takes, so that the text grows once or twice rather than twenty times.
        out.reserve(static_cast<std::size_t>(kRowsPerBlock) * (sheet.rows().size() * 20 + 32));
        forEachTableRow(
            range, unit, sheet,
            [&](std::int64_t index, double input, const std::vector<level::Conversion>& values) {
                appendRow(out, index, input, values);
            },
            first, std::min(range.rows, first + kRowsPerBlock));
        return out;
    };
    auto write = [&](const std::string& text) { writer.writeThrough(text); };
    formatInOrderOnTwoThreads(next, format, write);
}

} // namespace cli
