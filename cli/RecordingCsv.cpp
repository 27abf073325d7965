// CSV of recordings: a row per file (the file's figures, then each
// channel's), or with --chain a row per point of each file's chain; '.' as
// decimal mark, every digit of the double unless --digits is given.
#include "cli/RecordingFigures.h"
#include "cli/RecordingReport.h"
#include "cli/ReportPieces.h"
#include "level/Alignments.h"
#include "level/NumberText.h"
#include "level/QuantityText.h"

#include <algorithm>

namespace cli {
namespace {

// The figures of a channel or of the file, in the order of their columns:
// the first ones, or those added later, which follow all of them.
std::vector<Figure> figuresOf(const measure::ChannelFigures& figures, double fullScaleDbu, bool added = false)
{
    std::vector<Figure> all = fullScaleFigures(figures);
    const std::vector<Figure> atAlignment = alignmentFigures(figures, fullScaleDbu);
    all.insert(all.end(), atAlignment.begin(), atAlignment.end());
    // Keeps one of two groups: with added false the figures flagged addedColumn go, with added
    // true only they stay.
    all.erase(std::remove_if(all.begin(), all.end(), [added](const Figure& f) { return f.addedColumn != added; }),
              all.end());
    return all;
}

void appendNumber(std::string& out, double value, std::optional<int> digits)
{
    level::appendMachineNumber(out, value, level::plainUnit(level::QuantityKind::dBFS), digits);
}

std::string measurementHeader(int channels)
{
    std::string out = "file,container,sample_format,rate_hz,channels,frames,duration_s,full_scale_dbu";
    // Only the ids are used here, so the figures of an empty measurement will do. measurementRow()
    // must walk the same functions in the same order, or values land under the wrong headings.
    const measure::ChannelFigures none;
    for (const Figure& figure : figuresOf(none, 0.0))
        out += "," + std::string(figure.id);
    for (const Figure& figure : loudnessFigures({}))
        out += "," + std::string(figure.id);
    // Added figures form a second group after all the first ones, so the columns before them keep
    // their places. With two channels the order is ch1, ch2, the file's added figures, then ch1
    // and ch2 with theirs.
    for (const bool added : {false, true}) {
        if (added)
            for (const Figure& figure : figuresOf(none, 0.0, true))
                out += "," + std::string(figure.id);
        for (int c = 1; c <= channels; ++c)
            for (const Figure& figure : figuresOf(none, 0.0, added))
                out += ",ch" + std::to_string(c) + "_" + std::string(figure.id);
    }
    return out + ",truncated,declared_frames,declared_duration_s\n";
}

std::string measurementRow(const MeasurementReport& report)
{
    const measure::Measurement& m = report.measurement;
    std::string out;
    appendCsvField(out, report.path);
    out += ',';
    appendCsvField(out, m.info.container);
    out += ',';
    appendCsvField(out, m.info.sampleFormat);
    out += "," + std::to_string(m.info.rate) + "," + std::to_string(m.info.channels) + "," +
           std::to_string(m.info.frames) + ",";
    appendNumber(out, m.info.seconds(), report.digits);
    out += ',';
    // Takes no --digits, unlike the durations and figures in this row.
    appendNumber(out, report.fullScaleDbu, std::nullopt);
    const auto appendFigures = [&](const std::vector<Figure>& figures) {
        for (const Figure& figure : figures) {
            out += ',';
            appendFigureNumber(out, figure, report.digits);
        }
    };
    appendFigures(figuresOf(m.file, report.fullScaleDbu));
    appendFigures(loudnessFigures(m.loudness));
    for (const bool added : {false, true}) {
        if (added)
            appendFigures(figuresOf(m.file, report.fullScaleDbu, true));
        // The count is read off the file's own figures, since channels use the same list. Each
        // figure starts with its comma, so a perChannel of 5 pads a missing channel with five
        // commas, five empty fields.
        const std::size_t perChannel = figuresOf(m.file, report.fullScaleDbu, added).size();
        // A negative channelColumns counts as zero, as it does in the header's loop.
        for (std::size_t c = 0; c < static_cast<std::size_t>(std::max(0, report.channelColumns)); ++c) {
            if (c < m.channels.size())
                appendFigures(figuresOf(m.channels[c], report.fullScaleDbu, added));
            else
                out.append(perChannel, ','); // a file with fewer channels than the widest
        }
    }
    out += m.info.truncated() ? ",true," : ",false,";
    out += std::to_string(m.info.declaredFrames) + ",";
    appendNumber(out, m.info.declaredSeconds(), report.digits);
    return out + "\n";
}

// The chain's CSV with the file as its first column. Its fields hold no line
// break (stage names are printable), so a line is a row.
std::string chainRows(const MeasurementReport& report, bool first)
{
    // Needs chainPoints set, which measurement() checks before calling.
    const std::string& points = *report.chainPoints;
    std::string file;
    appendCsvField(file, report.path);
    std::string out;
    std::size_t start = 0;
    // Each pass takes the text up to the next line break; a last piece without one would not be
    // copied.
    for (std::size_t end; (end = points.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line(points.data() + start, end - start);
        // The line at offset 0 is the chain's own heading, written for the first file only: "a,b"
        // then "1,2" for x.wav gives "file,a,b" and "x.wav,1,2".
        if (start == 0) {
            if (first)
                out += "file," + std::string(line) + "\n";
            continue;
        }
        out += file + "," + std::string(line) + "\n";
    }
    return out;
}

std::string calibrationCsv(const CalibrationReport& report)
{
    std::string out = "file,tone_dbu,tone_dbfs,full_scale_dbu";
    // Heading and row both loop over alignmentTable(), which keeps each above_ column over its
    // value.
    for (const level::Alignment& alignment : level::alignmentTable())
        out += ",above_" + std::string(alignment.id) + "_db";
    out += ",not_steady\n";
    appendCsvField(out, report.path);
    out += ',';
    appendNumber(out, report.toneDbu, report.digits);
    out += ',';
    if (report.toneDbfs)
        appendNumber(out, *report.toneDbfs, report.digits);
    const std::optional<double>& fullScale = report.calibration.fullScaleDbu;
    out += ',';
    if (fullScale)
        appendNumber(out, *fullScale, report.digits);
    // The comma comes before the test, so a missing full scale leaves empty fields and the row
    // keeps its column count. Otherwise a full scale of 24 dBu against an alignment at 18 gives 6.
    for (const level::Alignment& alignment : level::alignmentTable()) {
        out += ',';
        if (fullScale)
            appendNumber(out, *fullScale - alignment.fullScaleDbu, report.digits);
    }
    out += ',';
    appendCsvField(out, report.calibration.notSteady);
    return out + "\n";
}

class RecordingCsv : public RecordingReport {
public:
    // The class holds no state, so the caller says with first when the heading is due.
    // channelColumns has to be the same for every report of one output, since the heading is built
    // from the first alone.
    std::string measurement(const MeasurementReport& report, bool first) const override
    {
        if (report.chainPoints)
            return chainRows(report, first);
        return (first ? measurementHeader(report.channelColumns) : std::string()) + measurementRow(report);
    }
    std::string calibration(const CalibrationReport& report) const override { return calibrationCsv(report); }
};

} // namespace

std::unique_ptr<RecordingReport> recordingCsvReport()
{
    return std::make_unique<RecordingCsv>();
}

} // namespace cli
