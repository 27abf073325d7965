// JSON with nlohmann-json. Numbers are the doubles themselves, which it writes
// as the shortest text that reads back the same; with --digits, the rounded
// number the other forms write.
#include "cli/ReportPieces.h"
#include "cli/Report.h"
#include "level/ChainPointText.h"
#include "level/NumberText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <system_error>

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

// With no --digits the double goes in as it is. Otherwise the value is written as text by
// appendMachineNumber and read back, so that the JSON holds a number, not a string, with the
// rounding of that text: if 1.22789 is written as 1.228, the member is 1.228.
Json numberOf(double value, const level::Unit& unit, std::optional<int> digits)
{
    if (!digits)
        return value;
    std::string text;
    level::appendMachineNumber(text, value, unit, digits);
    double rounded = 0.0;
    // std::from_chars reads a point whatever the locale, and `ptr` shows whether the whole text
    // was used; a number followed by anything else counts as unread too.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), rounded);
    // Rounded up beyond the largest double (1.7977e308 to 3 digits): the value as it is.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return value;
    return rounded;
}

Json cellOf(const level::SheetRow& row, const level::Conversion& value, std::optional<int> digits)
{
    // A conversion without a value becomes null rather than a missing member, so that each row
    // keeps the same keys. The reason is added by the callers, each in its own place.
    if (!value.ok())
        return nullptr;
    return numberOf(*value.value, row.unit, digits);
}

Json settingsOf(const level::ConversionSettings& settings)
{
    const level::Waveform& waveform = settings.waveform;
    // The crest factor is written beside the waveform's name, so that a reader can work out peaks
    // without knowing what the name stands for.
    return Json{{"load_ohms", settings.defaultLoadOhms},
                {"full_scale_dbu", settings.fullScaleDbu},
                {"waveform", std::string(level::waveformName(waveform.shape))},
                {"crest_factor_db", waveform.crestFactorInDb()}};
}

std::string dumped(const Json& json, bool oneLine)
{
    // Replace, not throw, should a typed text hold bytes that are no UTF-8.
    return json.dump(oneLine ? -1 : 2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Rows and values are matched by index: report.values must hold a conversion for each row of the
// sheet, in the sheet's order.
std::string sheetJson(const SheetReport& report, bool oneLine = false)
{
    Json rows = Json::array();
    const auto& sheetRows = report.sheet.rows();
    for (std::size_t i = 0; i < sheetRows.size(); ++i) {
        Json row{{"id", sheetRows[i].id},
                 {"label", sheetRows[i].label},
                 {"unit", sheetRows[i].unitText},
                 {"value", cellOf(sheetRows[i], report.values[i], report.digits)}};
        // Present just where "value" is null, so a reader can test for either one.
        if (!report.values[i].ok())
            row["reason"] = report.values[i].error;
        rows.push_back(std::move(row));
    }
    Json json{{"quantity", report.quantity},
              {"settings", settingsOf(report.sheet.settings())},
              {"note", waveformNote(report.sheet.settings().waveform)},
              {"rows", std::move(rows)}};
    return dumped(json, oneLine);
}

std::string valueJson(const ValueReport& report, bool oneLine = false)
{
    Json json{{"quantity", report.quantity},
              {"unit", report.unitText},
              {"value", numberOf(report.value, report.unit, report.digits)}};
    return dumped(json, oneLine);
}

// Writes a table without holding its rows in memory: the head is dumped whole, its closing brace
// is taken off, the rows are appended one by one, and the brackets are closed by hand. The result
// has to stay one valid JSON object.
void writeTableJson(const TableReport& report, Sink& sink)
{
    const auto& rows = report.sheet.rows();
    Json columns = Json::array();
    // The typed level is a column of its own before the sheet's rows. The ids listed here are the
    // keys of each row object below, so the two must change together.
    columns.push_back(Json{{"id", "input"}, {"label", "Input"}, {"unit", report.unitText}});
    for (const auto& row : rows)
        columns.push_back(Json{{"id", row.id}, {"label", row.label}, {"unit", row.unitText}});
    Json head{{"unit", report.unitText},
              {"settings", settingsOf(report.sheet.settings())},
              {"note", waveformNote(report.sheet.settings().waveform)},
              {"columns", std::move(columns)}};

    // The head as an object whose last member, the rows, follows one row at a time.
    std::string text = head.dump(2, ' ', false, Json::error_handler_t::replace);
    // The indented dump ends in "]", a newline and "}". Without the brace and the blanks before it
    // the text ends at the "]" of the columns, where a comma and the next member can follow.
    text.pop_back(); // the closing brace
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    ChunkWriter writer(sink);
    // A reference to the writer's own buffer: what is appended before and after writeTableRows
    // goes out through the same writer as the rows, in that order.
    std::string& out = writer.buffer();
    out += text;
    out += ",\n  \"rows\": [";
    writeTableRows(
        report.range, report.unit, report.sheet,
        [&](std::string& text, std::int64_t index, double input, const std::vector<level::Conversion>& values) {
            Json row;
            std::string typed;
            // The input is written with the decimals of the range and read back, which drops what
            // adding up steps leaves behind: with one decimal, 0.30000000000000004 becomes 0.3.
            level::appendFixed(typed, input, report.range.decimals, ".");
            double number = 0.0;
            std::from_chars(typed.data(), typed.data() + typed.size(), number);
            row["input"] = number;
            Json reasons; // of the cells without a value, as a quantity's rows give theirs
            for (std::size_t c = 0; c < rows.size(); ++c) {
                row[rows[c].id] = cellOf(rows[c], values[c], report.digits);
                if (!values[c].ok())
                    reasons[rows[c].id] = values[c].error;
            }
            // A Json made without a value is null and turns into an object at its first key. Null
            // here means that each cell had a value, and the member is left out.
            if (!reasons.is_null())
                row["reasons"] = std::move(reasons);
            // The comma goes before each row but the first, so that none follows the last, whose
            // index isn't known here.
            text += index == 0 ? "\n    " : ",\n    ";
            text += row.dump();
        },
        writer);
    // A range without rows closes on the same line, as "rows": [].
    out += report.range.rows > 0 ? "\n  ]\n}\n" : "]\n}\n";
}

std::string chainPointsJson(const ChainReport& report)
{
    Json points = Json::array();
    for (const level::ChainPoint& p : report.result.points) {
        // One column of the point as JSON: null when the point has no such value, rounded by its
        // unit when it has one, and else the plain double, which --digits doesn't touch. The
        // return type is spelled out because the branches return different types.
        const auto number = [&](level::PointColumn column) -> Json {
            const std::optional<double> value = level::pointValue(p, column);
            if (!value)
                return nullptr;
            if (const std::optional<level::Unit> unit = level::pointUnit(p.domain, column))
                return numberOf(*value, *unit, report.digits);
            return *value;
        };
        using level::PointColumn;
        points.push_back(Json{{"name", p.name},
                              {"domain", level::domainName(p.domain)},
                              {"unit", level::unitSymbol(level::chainLevelUnit(p.domain))},
                              {"level", number(PointColumn::Level)},
                              {"volts_rms", number(PointColumn::VoltsRms)},
                              {"volts_peak", number(PointColumn::VoltsPeak)},
                              {"load_ohms", number(PointColumn::Load)},
                              {"watts", number(PointColumn::Watts)},
                              {"headroom_db", number(PointColumn::Headroom)},
                              {"limit", p.limit.empty() ? Json(nullptr) : Json(p.limit)},
                              {"clips", p.clips},
                              {"after_clip_at", p.afterClipAt ? Json(*p.afterClipAt) : Json(nullptr)}});
    }
    // A negative index means that no point is the tightest. It becomes null, as 0 is a valid index
    // into "points".
    const int tightest = report.result.tightest();
    Json json{{"start", report.start},
              {"chain", level::chainText(report.chain, ".")},
              {"settings", settingsOf(report.settings)},
              {"note", chainWaveformNote(report.settings.waveform)},
              {"clips", report.result.clips()},
              {"tightest", tightest >= 0 ? Json(tightest) : Json(nullptr)},
              {"points", std::move(points)}};
    return dumped(json, false);
}

// Holds no state: each method hands its report to one of the functions above, so one object can
// write any number of reports.
class JsonReport : public Report {
public:
    // Also used outside this class: runMeasure passes it on to chainSettings, so a chain followed
    // for JSON output gets a point whatever the locale.
    std::string decimalSeparator() const override { return "."; }
    std::string sheet(const SheetReport& report) const override { return sheetJson(report); }
    std::string value(const ValueReport& report) const override { return valueJson(report); }
    std::string chainPoints(const ChainReport& report) const override { return chainPointsJson(report); }
    void writeTable(const TableReport& report, Sink& sink) const override { writeTableJson(report, sink); }

    // One object per line.
    void appendValueLine(std::string& out, const ValueReport& report) const override { out += valueJson(report, true); }
    void appendSheetLine(std::string& out, const SheetReport& report) const override { out += sheetJson(report, true); }
};

} // namespace

std::unique_ptr<Report> jsonReport()
{
    return std::make_unique<JsonReport>();
}

} // namespace cli
