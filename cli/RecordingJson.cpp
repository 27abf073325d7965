// JSON of recordings: one object per file on one line (JSON Lines), numbers
// the doubles themselves (with --digits, as the other forms round them),
// null where a figure is none.
#include "cli/RecordingFigures.h"
#include "cli/RecordingReport.h"
#include "level/Alignments.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <system_error>

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

// The order of the tests matters: a missing value becomes null before anything reads it, and a
// count is settled before digits could round it.
Json numberOf(const Figure& figure, std::optional<int> digits)
{
    if (!figure.value)
        return nullptr;
    // As an integer the count is written as 12; a double would come out as 12.0.
    if (figure.kind == FigureKind::Count)
        return static_cast<std::int64_t>(*figure.value);
    if (!digits)
        return *figure.value;
    // Rounds by way of the CSV text so that both forms show the same number: with 1 digit, a level
    // of -20.04 is written as -20.0, and that text is read back as a double.
    std::string text;
    appendFigureNumber(text, figure, digits);
    double rounded = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), rounded);
    // The whole text must be read as one number. If any of it is left over, the unrounded value is
    // used.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return *figure.value;
    return rounded;
}

// For values that stand in no figure table. As a Level, the value is rounded to decimals by
// digits; the empty id, label and unit are never written.
Json numberOf(std::optional<double> value, std::optional<int> digits)
{
    return numberOf(Figure{"", "", "", FigureKind::Level, value}, digits);
}

Json figuresJson(const measure::ChannelFigures& figures, double fullScaleDbu, std::optional<int> digits)
{
    // Both lists share one object, so an id used in both would overwrite the first value. The
    // ordered JSON type keeps the keys in the order of the tables.
    Json json = Json::object();
    for (const Figure& figure : fullScaleFigures(figures))
        json[std::string(figure.id)] = numberOf(figure, digits);
    for (const Figure& figure : alignmentFigures(figures, fullScaleDbu))
        json[std::string(figure.id)] = numberOf(figure, digits);
    return json;
}

std::string dumped(const Json& json, bool oneLine)
{
    // Replace, not throw, should a file name hold bytes that are no UTF-8.
    return json.dump(oneLine ? -1 : 2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string measurementJson(const MeasurementReport& report)
{
    const measure::Measurement& m = report.measurement;
    Json loudness = Json::object();
    for (const Figure& figure : loudnessFigures(m.loudness))
        loudness[std::string(figure.id)] = numberOf(figure, report.digits);
    // Made an array explicitly, as are the clip runs below: a file without clipped runs then gives
    // [] and not null.
    Json channels = Json::array();
    for (const measure::ChannelFigures& channel : m.channels)
        channels.push_back(figuresJson(channel, report.fullScaleDbu, report.digits));
    Json runs = Json::array();
    // Channels count from 0 in the run and from 1 in the output. The division is done in doubles
    // to keep the fraction: frame 72000 at 48000 Hz starts at 1.5 s.
    for (const measure::ClipRun& run : m.clipRuns)
        runs.push_back(Json{{"channel", run.channel + 1},
                            {"first_frame", run.firstFrame},
                            {"frames", run.frames},
                            {"start_s", static_cast<double>(run.firstFrame) / m.info.rate}});
    // A braced list becomes an object only while each element is a pair that starts with a string.
    // "channels" is the number of channels; their figures are under "channel_figures". The
    // alignment in "full_scale_dbu" is written as given, without rounding to digits.
    Json json{{"file", report.path},
              {"container", m.info.container},
              {"sample_format", m.info.sampleFormat},
              {"rate_hz", m.info.rate},
              {"channels", m.info.channels},
              {"frames", m.info.frames},
              {"duration_s", m.info.seconds()},
              {"truncated", m.info.truncated()},
              {"declared_frames", m.info.declaredFrames},
              {"declared_duration_s", m.info.declaredSeconds()},
              {"full_scale_dbu", report.fullScaleDbu},
              {"figures", figuresJson(m.file, report.fullScaleDbu, report.digits)},
              {"loudness", std::move(loudness)},
              {"channel_figures", std::move(channels)},
              {"clip_runs", std::move(runs)}};
    // The chain's points arrive as JSON text. Parsing nests them as values, where adding the
    // string would give one quoted, escaped text. Without a chain the key is absent, not null.
    if (report.chainPoints)
        json["chain"] = Json::parse(*report.chainPoints);
    // Must stay on one line, as each file's object is one record of JSON Lines.
    return dumped(json, true);
}

std::string calibrationJson(const CalibrationReport& report)
{
    const std::optional<double>& fullScale = report.calibration.fullScaleDbu;
    Json alignments = Json::array();
    // Each known alignment is listed even if no full scale was found; "above_db" is then null.
    // Otherwise it is the found level minus the table's: 20.5 dBu found against 18 dBu gives 2.5,
    // and a negative number means the found one lies lower.
    for (const level::Alignment& alignment : level::alignmentTable())
        alignments.push_back(
            Json{{"id", std::string(alignment.id)},
                 {"name", std::string(alignment.name)},
                 {"full_scale_dbu", alignment.fullScaleDbu},
                 {"above_db", numberOf(fullScale ? std::optional(*fullScale - alignment.fullScaleDbu) : std::nullopt,
                                       report.digits)}});
    // "full_scale_dbu" and "not_steady" complement each other: the second is null whenever the
    // first has a value.
    Json json{{"file", report.path},
              {"tone_dbu", numberOf(report.toneDbu, report.digits)},
              {"tone_dbfs", numberOf(report.toneDbfs, report.digits)},
              {"full_scale_dbu", numberOf(fullScale, report.digits)},
              {"alignments", std::move(alignments)},
              {"not_steady", fullScale ? Json(nullptr) : Json(report.calibration.notSteady)}};
    // Indented over several lines, unlike a measurement.
    return dumped(json, false);
}

// Holds no state. The first flag is ignored because JSON Lines has neither a header nor a
// separator, and afterMeasurements keeps its empty default so that no plain text follows the
// objects.
class RecordingJson : public RecordingReport {
public:
    std::string measurement(const MeasurementReport& report, bool /*first*/) const override
    {
        return measurementJson(report);
    }
    std::string calibration(const CalibrationReport& report) const override { return calibrationJson(report); }
};

} // namespace

std::unique_ptr<RecordingReport> recordingJsonReport()
{
    return std::make_unique<RecordingJson>();
}

} // namespace cli
