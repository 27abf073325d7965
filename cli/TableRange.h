#pragma once

#include "level/LevelSheet.h"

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
                     RowFunction&& row)
{
    std::vector<level::Conversion> values;
    for (std::int64_t i = 0; i < range.rows; ++i) {
        const double input = range.at(i);
        const level::SignalResult signal = level::toSignal(level::Quantity{input, unit}, sheet.settings());
        if (signal.ok())
            sheet.values(*signal.signal, values);
        else
            values.assign(sheet.rows().size(), level::Conversion{std::nullopt, signal.error});
        row(i, input, values);
    }
}

} // namespace cli
