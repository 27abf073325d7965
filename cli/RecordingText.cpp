// The readable form of recordings: a block per file with a column for the
// file and one per channel, numbers in the user's locale.
#include "cli/CommandInputs.h"
#include "cli/Program.h"
#include "cli/RecordingFigures.h"
#include "cli/RecordingReport.h"
#include "cli/ReportPieces.h"
#include "level/Alignments.h"
#include "level/NumberText.h"
#include "measure/Figures.h"

#include <algorithm>
#include <functional>

namespace cli {
namespace {

// The clipped runs the text names by their time; the others are counted.
constexpr std::size_t kRunsNamed = 5;

// Number and unit are kept apart so that text() can align each in its own sub-column.
struct Cell {
    std::string number;
    std::string unit;
};

// A line of the table: a label and a cell per column, or a heading alone.
struct Line {
    std::string label;
    // The file's cell first, then one per channel. Loudness lines hold the file's cell alone, so a
    // line may have fewer cells than the table has columns, but never more.
    std::vector<Cell> cells;
    // A heading is printed as it stands and is left out of the column widths.
    bool heading = false;
};

// Builds the block of one file. text() drives the rest: it collects headings and lines, measures
// them, and only then writes, since no column can be padded before its widest cell is known.
// Report and style are held by reference and must outlive the object; RecordingText uses it as a
// temporary within one expression.
class MeasurementText {
public:
    MeasurementText(const MeasurementReport& report, const TextStyle& style) : m_report(report), m_style(style) {}

    std::string text() const;

private:
    std::string infoLine() const;
    std::vector<std::string> headings() const;
    std::vector<Line> lines() const;
    void addFigures(std::vector<Line>& lines,
                    const std::function<std::vector<Figure>(const measure::ChannelFigures&)>& figures) const;
    Cell cellOf(const Figure& figure) const;
    std::string clipRunsLine() const;
    // Times keep 3 decimals whatever digits says.
    std::string seconds(double value) const { return level::formatFixed(value, 3, m_style.decimalSeparator) + " s"; }

    const MeasurementReport& m_report;
    const TextStyle& m_style;
};

Cell MeasurementText::cellOf(const Figure& figure) const
{
    FigureText text = figureText(figure, m_style.decimalSeparator, m_style.micro, m_report.digits);
    return {std::move(text.number), std::move(text.unit)};
}

// "tone.wav: WAV, 24-bit, 48000 Hz, 2 channels, 10.000 s"
std::string MeasurementText::infoLine() const
{
    const measure::AudioInfo& info = m_report.measurement.info;
    return printable(m_report.path) + ": " + info.container + ", " + info.sampleFormat + ", " +
           std::to_string(info.rate) + " Hz, " + std::to_string(info.channels) +
           (info.channels == 1 ? " channel, " : " channels, ") + seconds(info.seconds()) + "\n";
}

// A line per figure: the file's first, then each channel's where there are several.
void MeasurementText::addFigures(
    std::vector<Line>& lines, const std::function<std::vector<Figure>(const measure::ChannelFigures&)>& figures) const
{
    const measure::Measurement& m = m_report.measurement;
    // The builder is called once for the file and once per channel, and the results are joined by
    // index. It must therefore return the same figures in the same order for any input, with
    // missing values as empty entries and not left out.
    const std::vector<Figure> file = figures(m.file);
    std::vector<std::vector<Figure>> channels;
    // A single channel gets no column of its own beside the file's. headings() applies the same
    // rule, and the two must agree because text() indexes its widths by cell.
    if (m.channels.size() > 1)
        for (const measure::ChannelFigures& channel : m.channels)
            channels.push_back(figures(channel));
    for (std::size_t i = 0; i < file.size(); ++i) {
        Line line{std::string(file[i].label), {cellOf(file[i])}};
        for (const std::vector<Figure>& channel : channels)
            line.cells.push_back(cellOf(channel[i]));
        lines.push_back(std::move(line));
    }
}

// The file's column, and a column per channel where there are several.
std::vector<std::string> MeasurementText::headings() const
{
    std::vector<std::string> headings{"File"};
    const std::size_t channels = m_report.measurement.channels.size();
    // Two channels give "File", "Channel 1", "Channel 2"; one channel gives "File" alone.
    for (std::size_t c = 1; c <= channels && channels > 1; ++c)
        headings.push_back("Channel " + std::to_string(c));
    return headings;
}

std::vector<Line> MeasurementText::lines() const
{
    const measure::Measurement& m = m_report.measurement;
    std::vector<Line> lines;
    addFigures(lines, fullScaleFigures);
    const std::string fullScale = level::fullScaleText(m_report.fullScaleDbu, m_style.decimalSeparator);
    const std::string alignment = level::alignmentText(m_report.fullScaleDbu, m_style.decimalSeparator);
    // When the alignment has no text other than its full-scale level, that level is written once;
    // otherwise both stand in the heading, separated by a comma.
    lines.push_back({"At " + (alignment == fullScale ? fullScale : alignment + ", " + fullScale) + ":", {}, true});
    const double fullScaleDbu = m_report.fullScaleDbu;
    // The lambda binds the alignment so that alignmentFigures fits the one-argument builder
    // addFigures expects.
    addFigures(lines, [fullScaleDbu](const measure::ChannelFigures& f) { return alignmentFigures(f, fullScaleDbu); });
    lines.push_back({"Loudness (EBU R128):", {}, true});
    // Loudness is measured for the file as a whole, so these lines have one cell and leave the
    // channel columns blank.
    for (const Figure& figure : loudnessFigures(m.loudness))
        lines.push_back({std::string(figure.label), {cellOf(figure)}});
    return lines;
}

// "Clipped runs at 1.234 s (channel 1, 12 samples), ... and 43 more."; the channel only where there are several.
std::string MeasurementText::clipRunsLine() const
{
    const measure::Measurement& m = m_report.measurement;
    if (m.file.clipRuns == 0)
        return {};
    std::string out = "Clipped runs at ";
    // Bounded by the list as well as by the limit, so fewer than five runs are all named.
    const std::size_t named = std::min(kRunsNamed, m.clipRuns.size());
    for (std::size_t i = 0; i < named; ++i) {
        const measure::ClipRun& run = m.clipRuns[i];
        out += (i == 0 ? "" : ", ") + seconds(static_cast<double>(run.firstFrame) / m.info.rate) + " (";
        if (m.info.channels > 1)
            out += "channel " + std::to_string(run.channel + 1) + ", ";
        out += std::to_string(run.frames) + (run.frames == 1 ? " sample)" : " samples)");
    }
    // Counted from the file's total and not from the list, so runs that the list does not hold are
    // included: 48 runs with 5 named leave "and 43 more".
    const std::int64_t more = m.file.clipRuns - static_cast<std::int64_t>(named);
    if (more > 0)
        out += " and " + std::to_string(more) + " more";
    return out + ".\n";
}

std::string MeasurementText::text() const
{
    const std::vector<std::string> columnHeadings = headings();
    const std::vector<Line> table = lines();
    const std::size_t columns = columnHeadings.size();
    // Per column its numbers, right-aligned, and its units, left-aligned; the
    // whole of number, blank and unit never narrower than its heading.
    std::size_t labelWidth = 0;
    std::vector<std::size_t> numberWidths(columns);
    std::vector<std::size_t> unitWidths(columns);
    // First pass: find the widths. Headings are skipped, as a long one would push all columns to
    // the right.
    for (const Line& line : table) {
        if (line.heading)
            continue;
        labelWidth = std::max(labelWidth, displayWidth(line.label));
        for (std::size_t c = 0; c < line.cells.size(); ++c) {
            numberWidths[c] = std::max(numberWidths[c], displayWidth(line.cells[c].number));
            unitWidths[c] = std::max(unitWidths[c], displayWidth(line.cells[c].unit));
        }
    }
    std::vector<std::size_t> widths(columns);
    // The 1 is the blank between number and unit. Numbers up to 6 wide and units up to 4 need 11,
    // which also covers the 9 of "Channel 1".
    for (std::size_t c = 0; c < columns; ++c)
        widths[c] = std::max(displayWidth(columnHeadings[c]), numberWidths[c] + 1 + unitWidths[c]);

    std::string out = infoLine();
    // An empty text means there is no truncation to warn about.
    if (const std::string cut = measure::truncationText(m_report.measurement.info, m_style.decimalSeparator);
        !cut.empty())
        out += "Warning: " + cut + ".\n";
    // Drops the blanks that padding leaves after short or empty units. The line break of the line
    // before stops the loop, so only the current line is trimmed.
    const auto endLine = [&out] {
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += '\n';
    };
    // The heading row has no label, so blanks fill that column. Here and in the rows below, two
    // blanks go before each column.
    out.append(labelWidth, ' ');
    for (std::size_t c = 0; c < columns; ++c) {
        out += "  ";
        pad(out, columnHeadings[c], widths[c], true);
    }
    endLine();
    for (const Line& line : table) {
        if (line.heading) {
            out += line.label + "\n";
            continue;
        }
        pad(out, line.label, labelWidth, false);
        for (std::size_t c = 0; c < line.cells.size(); ++c) {
            out += "  ";
            // Extra width due to a long heading goes to the left of the number: a column 10 wide
            // with numbers of 4 and units of 3 gets 2 blanks. The unsigned subtraction cannot
            // wrap, because widths[c] was made at least as large as this sum.
            out.append(widths[c] - numberWidths[c] - 1 - unitWidths[c], ' ');
            pad(out, line.cells[c].number, numberWidths[c], true);
            out += ' ';
            pad(out, line.cells[c].unit, unitWidths[c], false);
        }
        endLine();
    }
    out += clipRunsLine();
    const measure::Loudness& loudness = m_report.measurement.loudness;
    if (!loudness.integratedLufs)
        out += "No integrated loudness: every block is below the gates.\n";
    // Relies on the exact "-" that figureText returns for a missing value. The note appears once,
    // however many dashes the table has.
    const bool dashes = std::any_of(table.begin(), table.end(), [](const Line& line) {
        return std::any_of(line.cells.begin(), line.cells.end(), [](const Cell& cell) { return cell.number == "-"; });
    });
    if (dashes)
        out += "A \"-\" has no value: silence has no level, and loudness takes 0.4 s (short-term 3 s).\n";
    // The chain's points are already in text form and follow the table after a blank line.
    if (m_report.chainPoints)
        out += "\n" + *m_report.chainPoints;
    return out;
}

// The line with the tone's reading needs both a measured tone and a full scale found from it. If
// either is missing, only the text of measure::calibrationText is returned. Both levels default to
// 2 decimals, like those in the table.
std::string calibrationText(const CalibrationReport& report, const TextStyle& style)
{
    std::string out;
    if (report.calibration.fullScaleDbu && report.toneDbfs)
        out += printable(report.path) + ": the tone reads " +
               level::formatFixed(*report.toneDbfs, report.digits.value_or(2), style.decimalSeparator) +
               " dBFS r.m.s. (AES17) for " +
               level::formatFixed(report.toneDbu, report.digits.value_or(2), style.decimalSeparator) + " dBu\n";
    return out + measure::calibrationText(report.calibration, style.decimalSeparator);
}

// Serves all files of a run with one style. The caller must pass first as true for the first file
// only, or the blank lines between blocks go wrong.
class RecordingText : public RecordingReport {
public:
    explicit RecordingText(const TextStyle& style) : m_style(style) {}

    // Blocks apart by a blank line.
    std::string measurement(const MeasurementReport& report, bool first) const override
    {
        return (first ? "" : "\n") + MeasurementText(report, m_style).text();
    }
    std::string afterMeasurements() const override
    {
        // Starts with a line break to set the note apart from the last block, which ends its own
        // line.
        return "\nr.m.s. (AES17: a full-scale sine reads 0 dBFS); a peak as a sine is the dBu level of the sine "
               "with that peak.\n";
    }
    std::string calibration(const CalibrationReport& report) const override { return calibrationText(report, m_style); }

private:
    // A copy, so the report does not depend on the lifetime of the style given to the factory.
    TextStyle m_style;
};

} // namespace

std::unique_ptr<RecordingReport> recordingTextReport(const TextStyle& style)
{
    return std::make_unique<RecordingText>(style);
}

} // namespace cli
