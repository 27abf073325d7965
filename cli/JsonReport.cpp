// JSON with nlohmann-json. Numbers carry the rounding of the other forms: the
// value is the number those write, read back.
#include "cli/Cells.h"
#include "level/NumberText.h"
#include "cli/Report.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

Json numberOf(const std::string& text)
{
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

Json cellOf(const level::SheetRow& row, const level::Conversion& value, int levelDigits, std::string& scratch)
{
    if (!value.ok())
        return nullptr;
    scratch.clear();
    appendMachineCell(scratch, row, *value.value, levelDigits);
    return numberOf(scratch);
}

Json settingsOf(const level::LevelSheet& sheet)
{
    return Json{{"load_ohms", sheet.settings().defaultLoadOhms}, {"full_scale_dbu", sheet.settings().fullScaleDbu}};
}

std::string dumped(const Json& json)
{
    // Replace, not throw, should a typed text hold bytes that are no UTF-8.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace

std::string sheetJson(const SheetReport& report)
{
    Json rows = Json::array();
    std::string scratch;
    const auto& sheetRows = report.sheet.rows();
    for (std::size_t i = 0; i < sheetRows.size(); ++i) {
        Json row{{"id", sheetRows[i].id},
                 {"label", sheetRows[i].label},
                 {"unit", sheetRows[i].unitText},
                 {"value", cellOf(sheetRows[i], report.values[i], report.levelDigits, scratch)}};
        if (!report.values[i].ok())
            row["reason"] = report.values[i].error;
        rows.push_back(std::move(row));
    }
    Json json{{"quantity", report.quantity},
              {"settings", settingsOf(report.sheet)},
              {"note", kSineNote},
              {"rows", std::move(rows)}};
    return dumped(json);
}

std::string valueJson(const ValueReport& report)
{
    std::string text;
    appendTargetValue(text, report.unit, report.value, report.digits, ".");
    Json json{{"quantity", report.quantity}, {"unit", report.unitText}, {"value", numberOf(text)}};
    return dumped(json);
}

void writeTableJson(const TableReport& report, Sink& sink)
{
    const auto& rows = report.sheet.rows();
    Json columns = Json::array();
    columns.push_back(Json{{"id", "input"}, {"label", "Input"}, {"unit", report.unitText}});
    for (const auto& row : rows)
        columns.push_back(Json{{"id", row.id}, {"label", row.label}, {"unit", row.unitText}});
    Json head{{"unit", report.unitText},
              {"settings", settingsOf(report.sheet)},
              {"note", kSineNote},
              {"columns", std::move(columns)}};

    // The head as an object whose last member, the rows, follows one row at a time.
    std::string text = head.dump(2, ' ', false, Json::error_handler_t::replace);
    text.pop_back(); // the closing brace
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    ChunkWriter writer(sink);
    std::string& out = writer.buffer();
    out += text;
    out += ",\n  \"rows\": [";
    std::string scratch;
    forEachTableRow(report.range, report.unit, report.sheet,
                    [&](std::int64_t index, double input, const std::vector<level::Conversion>& values) {
                        Json row;
                        scratch.clear();
                        level::appendFixed(scratch, input, report.range.decimals, ".");
                        row["input"] = numberOf(scratch);
                        for (std::size_t c = 0; c < rows.size(); ++c)
                            row[rows[c].id] = cellOf(rows[c], values[c], report.levelDigits, scratch);
                        out += index == 0 ? "\n    " : ",\n    ";
                        out += row.dump();
                        writer.maybeFlush();
                    });
    out += report.range.rows > 0 ? "\n  ]\n}\n" : "]\n}\n";
}

} // namespace cli
