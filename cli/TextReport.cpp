// The readable form: aligned columns, numbers in the user's locale.
#include "cli/ReportPieces.h"
#include "cli/Report.h"
#include "level/ChainPointText.h"
#include "level/NumberText.h"
#include "level/QuantityText.h"

#include <algorithm>
#include <array>

namespace cli {
namespace {

// The text of a table cell: a level's number alone (its unit heads the
// column), a voltage or power with its prefixed unit.
void tableCell(std::string& out, const level::SheetRow& row, const level::Conversion& value,
               const level::TextRule& rule)
{
    out.clear();
    // The cell shows only that there is no value; writeTableText gathers the reasons and prints
    // them under the table.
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

// Lines the numbers up at their decimal separator by padding the part before it on the left and
// the part after it on the right. The widths are known only after the last row, so all lines are
// gathered first and written in a second loop.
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
    // Labels and units come from the sheet's rows and numbers from report.values, matched by
    // index, so both must have the same length and order.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Line line;
        line.label = level::withMicro(rows[i].label, style.micro);
        if (report.values[i].ok()) {
            level::QuantityParts cell = level::quantityParts(*report.values[i].value, rows[i].unit, rule);
            // The separator stays with the decimals: "12.5" splits into "12" and ".5". A number
            // without one, such as "100", goes whole into the integer part, and its blank fraction
            // is padded so that the unit still lines up.
            const std::size_t mark = cell.number.find(style.decimalSeparator);
            line.integer = cell.number.substr(0, mark);
            line.fraction = mark == std::string::npos ? std::string() : cell.number.substr(mark);
            line.unit = std::move(cell.unit);
        } else {
            // Only this one reason is shortened, and it is recognised by its text, so it must
            // arrive here unchanged.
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
        // An empty reason marks a line with a value. A reason starts where the numbers start and
        // is not measured, so a long sentence does not widen the number columns.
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

// Computes every row twice, once to measure and once to write, rather than keeping the cells of a
// table that may have millions of rows. Both passes must make their cells with the same inputText,
// tableCell and rule, or a cell could be wider than the width measured for it.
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
    std::vector<std::string> reasons; // why cells are "-", each once
    const level::TextRule rule = textRule(style, report.digits);
    // Fills the same `cell` that tableCell overwrites, so the text has to be measured or padded
    // before the next cell is made.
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
                            // Column 0 is the input number, so the sheet's row c stands in column
                            // c + 1, here as in the second pass.
                            widths[c + 1] = std::max(widths[c + 1], displayWidth(cell));
                            // A row without a signal has the same error in all its cells; the
                            // search keeps it to one entry, in the order first met.
                            if (!values[c].ok() &&
                                std::find(reasons.begin(), reasons.end(), values[c].error) == reasons.end())
                                reasons.push_back(values[c].error);
                        }
                    });

    ChunkWriter writer(sink);
    // A reference to the writer's buffer, not a copy: what is appended here is what maybeFlush
    // works on.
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
                        // Called only between rows, when the buffer ends with a whole line.
                        writer.maybeFlush();
                    });
    out += waveformNote(report.sheet.settings().waveform);
    out += '\n';
    // Two reasons read: A cell "-" has no value: first; second. The period follows after the loop,
    // and a table without "-" cells gets no such line.
    for (std::size_t i = 0; i < reasons.size(); ++i)
        out += (i == 0 ? "A cell \"-\" has no value: " : "; ") + reasons[i];
    if (!reasons.empty())
        out += ".\n";
}

// A cell of the chain's table: its number, aligned on the right, and its unit, on the left.
struct ChainCell {
    // The default stands for a missing value, so chainCell can return an empty initialiser for a
    // point that has nothing in that column.
    std::string number = "-";
    std::string unit;
};

ChainCell chainCell(const level::ChainPoint& point, level::PointColumn column, const level::TextRule& rule)
{
    std::optional<level::QuantityParts> parts = level::pointCell(point, column, rule);
    if (!parts)
        return {};
    return {std::move(parts->number), std::move(parts->unit)};
}

// A stage's name as the user typed it, each control byte shown as '?'.
std::string shownName(const std::string& name, const TextStyle& style)
{
    // A line break or an escape sequence in a name would otherwise upset the table or the
    // terminal. The bytes replaced are plain ASCII and never part of a longer UTF-8 character. The
    // cast matters where char is signed: without it, the bytes of "é" would be negative and turn
    // into '?'.
    std::string shown = level::withMicro(name, style.micro);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return shown;
}

// Formats every cell first, then measures the columns, then writes the heading, one line per
// point, and a closing verdict with the waveform note. `names`, `rows` and `points` share one
// index throughout.
std::string chainPointsText(const ChainReport& report, const TextStyle& style)
{
    const level::TextRule rule = textRule(style, report.digits);
    const auto& points = report.result.points;
    const bool loads = std::any_of(points.begin(), points.end(),
                                   [](const level::ChainPoint& p) { return p.loadOhms.has_value(); });
    // Cells are filled by index from kPointColumns, while headings and shown go by these names, so
    // a change of order must be made in all of them. Columns is the count.
    enum Column { Level, Rms, Peak, Load, Power, Headroom, Columns }; // as level::kPointColumns
    const std::array<const char*, Columns> headings = {"Level", "Voltage r.m.s.", "Voltage peak",
                                                       "Load",  "Power",          "Headroom"};
    // Load and Power go together: one point with a load shows both columns for all points, and
    // with none both are left out.
    const auto shown = [&](int column) { return loads || (column != Load && column != Power); };

    std::vector<std::string> names;
    std::vector<std::array<ChainCell, Columns>> rows;
    for (const level::ChainPoint& p : points) {
        names.push_back(shownName(p.name, style));
        std::array<ChainCell, Columns>& row = rows.emplace_back();
        for (int c = 0; c < Columns; ++c)
            row[c] = chainCell(p, level::kPointColumns[c], rule);
    }

    // Widths: the names; per column its numbers, its units, and the whole of
    // number, blank and unit, which is never narrower than its heading.
    std::size_t nameWidth = displayWidth("Point");
    for (const std::string& name : names)
        nameWidth = std::max(nameWidth, displayWidth(name));
    std::array<std::size_t, Columns> numberWidths{};
    std::array<std::size_t, Columns> unitWidths{};
    std::array<std::size_t, Columns> widths{};
    for (const auto& row : rows)
        for (int c = 0; c < Columns; ++c) {
            numberWidths[c] = std::max(numberWidths[c], displayWidth(row[c].number));
            unitWidths[c] = std::max(unitWidths[c], displayWidth(row[c].unit));
        }
    // With numbers 6 wide and units 2 wide, the content takes 6 + 1 + 2 = 9 columns, but the
    // heading "Voltage r.m.s." needs 14, so the column becomes 14.
    for (int c = 0; c < Columns; ++c)
        widths[c] = std::max(displayWidth(headings[c]), numberWidths[c] + 1 + unitWidths[c]);

    std::size_t limitWidth = displayWidth("Limit");
    for (const level::ChainPoint& p : points)
        limitWidth = std::max(limitWidth, displayWidth(p.limit));
    // Without any limit the whole column is dropped, heading included.
    const bool limits = std::any_of(points.begin(), points.end(),
                                    [](const level::ChainPoint& p) { return !p.limit.empty(); });

    std::string out;
    // Drops the padding of the last column. The line break before it stops the loop, so earlier
    // lines are not touched.
    const auto endLine = [&out] {
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += '\n';
    };
    pad(out, "Point", nameWidth, false);
    for (int c = 0; c < Columns; ++c)
        if (shown(c)) {
            out += "  ";
            pad(out, headings[c], widths[c], true);
        }
    if (limits) {
        out += "  ";
        pad(out, "Limit", limitWidth, false);
    }
    endLine();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        pad(out, names[i], nameWidth, false);
        for (int c = 0; c < Columns; ++c) {
            if (!shown(c))
                continue;
            out += "  ";
            // Takes up what the heading has beyond the content, 14 - 9 = 5 blanks in the example
            // above. The width is at least the sum subtracted, so the unsigned result cannot wrap.
            out.append(widths[c] - numberWidths[c] - 1 - unitWidths[c], ' ');
            pad(out, rows[i][c].number, numberWidths[c], true);
            out += ' ';
            pad(out, rows[i][c].unit, unitWidths[c], false);
        }
        if (limits) {
            out += "  ";
            pad(out, points[i].limit, limitWidth, false);
        }
        // At most one mark per point, and the order decides: a point that clips says so even if it
        // is also at full scale or follows a clip. The marks come last on the line and need no
        // padding.
        if (points[i].clips)
            out += "  CLIPS";
        else if (points[i].atFullScale)
            out += "  at full scale";
        else if (points[i].afterClipAt)
            out += "  " + level::afterClipText(*points[i].afterClipAt);
        endLine();
    }

    out += '\n';
    // Names every clipping point if there is one; otherwise gives the point with the least
    // headroom. A negative index from tightest means there is none to name, and then neither
    // sentence is written.
    if (report.result.clips()) {
        out += "Clips at ";
        bool first = true;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].clips) {
                out += (first ? "" : "; ") + names[i];
                first = false;
            }
        out += ": the peak passes the limit.\n";
    } else if (const int tightest = report.result.tightest(); tightest >= 0) {
        const auto at = static_cast<std::size_t>(tightest);
        // Uses the table's own cell, so the sentence and the table show the same rounded number.
        out += "Least headroom: " + rows[at][Headroom].number + " dB, at " + names[at] + ".\n";
    }
    out += chainWaveformNote(report.settings.waveform);
    out += '\n';
    return out;
}

// Binds the functions above to one style, so that callers of the Report interface need not pass it
// with each report.
class TextReport : public Report {
public:
    explicit TextReport(const TextStyle& style) : m_style(style) {}

    std::string decimalSeparator() const override { return m_style.decimalSeparator; }
    std::string sheet(const SheetReport& report) const override { return sheetText(report, m_style); }
    std::string value(const ValueReport& report) const override { return valueText(report, m_style); }
    std::string chainPoints(const ChainReport& report) const override { return chainPointsText(report, m_style); }
    void writeTable(const TableReport& report, Sink& sink) const override { writeTableText(report, m_style, sink); }

    void appendValueLine(std::string& out, const ValueReport& report) const override
    {
        out += valueText(report, m_style);
    }
    // Blocks apart by a blank line, each headed by its quantity.
    void appendSheetLine(std::string& out, const SheetReport& report) const override
    {
        // The leading line break makes the blank line, so the first block has one above it too.
        out += "\n" + level::withMicro(report.quantity, m_style.micro) + ":\n" + sheetText(report, m_style);
    }
    bool sheetLinesApart() const override { return true; }

private:
    // A copy, so the report does not depend on how long the caller's style lives.
    TextStyle m_style;
};

} // namespace

std::unique_ptr<Report> textReport(const TextStyle& style)
{
    return std::make_unique<TextReport>(style);
}

} // namespace cli
