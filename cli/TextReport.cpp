// The readable form: aligned columns, numbers in the user's locale.
#include "cli/Cells.h"
#include "cli/Report.h"
#include "level/NumberText.h"
#include "level/QuantityText.h"

#include <algorithm>

namespace cli {
namespace {

// Columns on a terminal: UTF-8 continuation bytes take none.
std::size_t displayWidth(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void pad(std::string& out, std::string_view text, std::size_t width, bool right)
{
    const std::size_t fill = width > displayWidth(text) ? width - displayWidth(text) : 0;
    if (right)
        out.append(fill, ' ');
    out += text;
    if (!right)
        out.append(fill, ' ');
}

// The text of a table cell: a level's number alone (its unit heads the
// column), a voltage or power with its prefixed unit.
void tableCell(std::string& out, const level::SheetRow& row, const level::Conversion& value,
               const level::TextRule& rule)
{
    out.clear();
    if (!value.ok()) {
        out = "-";
        return;
    }
    const level::QuantityParts cell = level::quantityParts(*value.value, row.unit, rule);
    out = cell.number;
    if (!level::isLevel(row.unit.kind)) {
        out += ' ';
        out += cell.unit;
    }
}

} // namespace

std::string sheetText(const SheetReport& report, const TextStyle& style)
{
    struct Line {
        std::string label;
        std::string integer;  // up to the decimal separator
        std::string fraction; // the separator and the decimals
        std::string unit;
        std::string reason;
    };
    std::vector<Line> lines;
    std::size_t labelWidth = 0;
    std::size_t integerWidth = 0;
    std::size_t fractionWidth = 0;
    const auto& rows = report.sheet.rows();
    const level::TextRule rule = textRule(style, report.digits);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Line line;
        line.label = level::withMicro(rows[i].label, style.micro);
        if (report.values[i].ok()) {
            level::QuantityParts cell = level::quantityParts(*report.values[i].value, rows[i].unit, rule);
            const std::size_t mark = cell.number.find(style.decimalSeparator);
            line.integer = cell.number.substr(0, mark);
            line.fraction = mark == std::string::npos ? std::string() : cell.number.substr(mark);
            line.unit = std::move(cell.unit);
        } else {
            const std::string& error = report.values[i].error;
            line.reason = error == level::kZeroVoltsHasNoLevel ? "no level" : error;
        }
        labelWidth = std::max(labelWidth, displayWidth(line.label));
        integerWidth = std::max(integerWidth, displayWidth(line.integer));
        fractionWidth = std::max(fractionWidth, displayWidth(line.fraction));
        lines.push_back(std::move(line));
    }

    std::string out;
    for (const Line& line : lines) {
        pad(out, line.label, labelWidth + 2, false);
        if (line.reason.empty()) {
            pad(out, line.integer, integerWidth, true);
            pad(out, line.fraction, fractionWidth, false);
            out += ' ';
            out += line.unit;
        } else {
            out += line.reason;
        }
        out += '\n';
    }
    out += waveformNote(report.sheet.settings().waveform);
    out += '\n';
    return out;
}

std::string valueText(const ValueReport& report, const TextStyle& style)
{
    std::string out;
    level::appendNumberInUnit(out, report.value, report.unit, textRule(style, report.digits));
    out += '\n';
    return out;
}

void writeTableText(const TableReport& report, const TextStyle& style, Sink& sink)
{
    const auto& rows = report.sheet.rows();
    std::vector<std::string> headings;
    headings.push_back(level::withMicro(report.unitText, style.micro));
    for (const auto& row : rows)
        headings.push_back(level::withMicro(row.heading, style.micro));

    // Two passes: the widths of every column first, then the rows.
    std::vector<std::size_t> widths;
    widths.reserve(headings.size());
    for (const auto& heading : headings)
        widths.push_back(displayWidth(heading));
    std::string cell;
    const level::TextRule rule = textRule(style, report.digits);
    auto inputText = [&](double input) {
        cell.clear();
        level::appendFixed(cell, input, report.range.decimals, style.decimalSeparator);
    };
    forEachTableRow(report.range, report.unit, report.sheet,
                    [&](std::int64_t, double input, const std::vector<level::Conversion>& values) {
                        inputText(input);
                        widths[0] = std::max(widths[0], displayWidth(cell));
                        for (std::size_t c = 0; c < rows.size(); ++c) {
                            tableCell(cell, rows[c], values[c], rule);
                            widths[c + 1] = std::max(widths[c + 1], displayWidth(cell));
                        }
                    });

    ChunkWriter writer(sink);
    std::string& out = writer.buffer();
    for (std::size_t c = 0; c < headings.size(); ++c) {
        out += c == 0 ? "" : "  ";
        pad(out, headings[c], widths[c], true);
    }
    out += '\n';
    forEachTableRow(report.range, report.unit, report.sheet,
                    [&](std::int64_t, double input, const std::vector<level::Conversion>& values) {
                        inputText(input);
                        pad(out, cell, widths[0], true);
                        for (std::size_t c = 0; c < rows.size(); ++c) {
                            tableCell(cell, rows[c], values[c], rule);
                            out += "  ";
                            pad(out, cell, widths[c + 1], true);
                        }
                        out += '\n';
                        writer.maybeFlush();
                    });
    out += waveformNote(report.sheet.settings().waveform);
    out += '\n';
}

} // namespace cli
