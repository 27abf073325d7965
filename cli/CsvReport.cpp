// CSV: '.' as decimal mark whatever the locale, a header line, no unit prefixes
// (voltages in V, powers in mW, as the ids say).
#include "cli/Cells.h"
#include "level/NumberText.h"
#include "cli/Report.h"

namespace cli {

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
        if (report.values[i].ok())
            appendMachineCell(out, rows[i], *report.values[i].value, report.levelDigits);
        out += '\n';
    }
    return out;
}

std::string valueCsv(const ValueReport& report)
{
    std::string out;
    appendCsvField(out, report.unitText);
    out += '\n';
    appendTargetValue(out, report.unit, report.value, report.digits, ".");
    out += '\n';
    return out;
}

void writeTableCsv(const TableReport& report, Sink& sink)
{
    ChunkWriter writer(sink);
    std::string& out = writer.buffer();
    appendCsvField(out, report.unitText);
    const auto& rows = report.sheet.rows();
    for (const auto& row : rows) {
        out += ',';
        appendCsvField(out, row.id);
    }
    out += '\n';
    forEachTableRow(report.range, report.unit, report.sheet,
                    [&](std::int64_t, double input, const std::vector<level::Conversion>& values) {
                        level::appendFixed(out, input, report.range.decimals, ".");
                        for (std::size_t c = 0; c < rows.size(); ++c) {
                            out += ',';
                            if (values[c].ok())
                                appendMachineCell(out, rows[c], *values[c].value, report.levelDigits);
                        }
                        out += '\n';
                        writer.maybeFlush();
                    });
}

} // namespace cli
