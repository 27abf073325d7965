// CSV: '.' as decimal mark whatever the locale, a header line, no unit prefixes
// (voltages in V, powers in mW, as the ids say), every digit of the double
// unless --digits is given.
#include "cli/ReportPieces.h"
#include "cli/Report.h"
#include "level/ChainPointText.h"
#include "level/NumberText.h"

namespace cli {
namespace {

// A failed conversion appends nothing, which leaves the field empty. Callers write the commas
// themselves, so the later columns stay in place.
void appendValue(std::string& out, const level::Unit& unit, const level::Conversion& value, std::optional<int> digits)
{
    if (value.ok())
        level::appendMachineNumber(out, *value.value, unit, digits);
}

// One line for each level. values[i] belongs to rows[i], so the report must carry a value, even a
// failed one, for each row of its sheet.
std::string sheetCsv(const SheetReport& report)
{
    std::string out = "id,label,unit,value\n";
    const auto& rows = report.sheet.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        appendCsvField(out, rows[i].id);
        out += ',';
        appendCsvField(out, rows[i].label);
        out += ',';
        appendCsvField(out, rows[i].unitText);
        out += ',';
        appendValue(out, rows[i].unit, report.values[i], report.digits);
        out += '\n';
    }
    return out;
}

// Two lines: the unit as the user typed it for a header, then the number.
std::string valueCsv(const ValueReport& report)
{
    std::string out;
    appendCsvField(out, report.unitText);
    out += '\n';
    level::appendMachineNumber(out, report.value, report.unit, report.digits);
    out += '\n';
    return out;
}

// Here the levels run across, one column each, so that a batch puts a whole quantity on one line;
// sheetCsv runs them down the page.
void appendSheetCsvHeader(std::string& out, const level::LevelSheet& sheet)
{
    out += "input";
    for (const auto& row : sheet.rows()) {
        out += ',';
        appendCsvField(out, row.id);
    }
    out += '\n';
}

// The fields match the header only if the report uses a sheet with the same rows as the one given
// to appendSheetCsvHeader.
void appendSheetCsvLine(std::string& out, const SheetReport& report)
{
    appendCsvField(out, report.quantity);
    const auto& rows = report.sheet.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += ',';
        appendValue(out, rows[i].unit, report.values[i], report.digits);
    }
    out += '\n';
}

void appendValueCsvHeader(std::string& out, const std::string& unitText)
{
    out += "input,";
    appendCsvField(out, unitText);
    out += '\n';
}

// Needs no test for a failed value: the value is a plain double, and a line that could not be
// converted was refused before its report was made.
void appendValueCsvLine(std::string& out, const ValueReport& report)
{
    appendCsvField(out, report.quantity);
    out += ',';
    level::appendMachineNumber(out, report.value, report.unit, report.digits);
    out += '\n';
}

// The header is put in the same writer that receives the rows, so it goes out ahead of them, and
// the table never has to be held as one string.
void writeTableCsv(const TableReport& report, Sink& sink)
{
    ChunkWriter writer(sink);
    std::string& out = writer.buffer();
    // Named apart from the columns of the levels, one of which may have the table's unit.
    appendCsvField(out, "input_" + report.unitText);
    const auto& rows = report.sheet.rows();
    for (const auto& row : rows) {
        out += ',';
        appendCsvField(out, row.id);
    }
    out += '\n';
    writeTableRows(
        report.range, report.unit, report.sheet,
        [&](std::string& text, std::int64_t, double input, const std::vector<level::Conversion>& values) {
            // The input is written with the decimals of the range, so with one decimal 2 appears
            // as 2.0; the levels beside it follow --digits instead.
            level::appendFixed(text, input, report.range.decimals, ".");
            for (std::size_t c = 0; c < rows.size(); ++c) {
                text += ',';
                appendValue(text, rows[c].unit, values[c], report.digits);
            }
            text += '\n';
        },
        writer);
}

std::string chainPointsCsv(const ChainReport& report)
{
    std::string out =
        "name,domain,unit,level,volts_rms,volts_peak,load_ohms,watts,headroom_db,limit,clips,after_clip_at\n";
    for (const level::ChainPoint& p : report.result.points) {
        // The comma goes out before the value is looked up, so a point without that value still
        // fills its column with an empty field.
        const auto number = [&](level::PointColumn column) {
            out += ',';
            const std::optional<double> value = level::pointValue(p, column);
            if (!value)
                return;
            // A column with a unit is written by that unit's rules and obeys --digits; one without
            // is written as a plain number, whatever --digits says.
            if (const std::optional<level::Unit> unit = level::pointUnit(p.domain, column))
                level::appendMachineNumber(out, *value, *unit, report.digits);
            else
                out += level::plainNumber(*value);
        };
        appendCsvField(out, p.name);
        out += ',';
        out += level::domainName(p.domain);
        out += ',';
        out += level::unitSymbol(level::chainLevelUnit(p.domain));
        // kPointColumns must list the columns from level to headroom_db in the order of the header
        // above, as nothing here checks one against the other.
        for (level::PointColumn column : level::kPointColumns)
            number(column);
        out += ',';
        appendCsvField(out, p.limit);
        // The commas around the word close the limit field and open after_clip_at, which stays
        // empty when the point has no such stage.
        out += p.clips ? ",true," : ",false,";
        if (p.afterClipAt)
            out += std::to_string(*p.afterClipAt);
        out += '\n';
    }
    return out;
}

// Holds no state: each method passes its arguments to the function above that does the work, so
// one object can serve several threads at a time.
class CsvReport : public Report {
public:
    // runChain passes this on to chainSettings, so the names and limits inside a chain get the
    // same mark as the numbers.
    std::string decimalSeparator() const override { return "."; }
    std::string sheet(const SheetReport& report) const override { return sheetCsv(report); }
    std::string value(const ValueReport& report) const override { return valueCsv(report); }
    std::string chainPoints(const ChainReport& report) const override { return chainPointsCsv(report); }
    void writeTable(const TableReport& report, Sink& sink) const override { writeTableCsv(report, sink); }

    void appendValueHeader(std::string& out, const std::string& unitText) const override
    {
        appendValueCsvHeader(out, unitText);
    }
    void appendSheetHeader(std::string& out, const level::LevelSheet& sheet) const override
    {
        appendSheetCsvHeader(out, sheet);
    }
    void appendValueLine(std::string& out, const ValueReport& report) const override
    {
        appendValueCsvLine(out, report);
    }
    void appendSheetLine(std::string& out, const SheetReport& report) const override
    {
        appendSheetCsvLine(out, report);
    }
    // Makes runBatch keep the shared sheet even for a line with its own load, since the header is
    // written once and its columns cannot change later.
    bool sheetOfEachLine() const override { return false; }
};

} // namespace

std::unique_ptr<Report> csvReport()
{
    return std::make_unique<CsvReport>();
}

} // namespace cli
