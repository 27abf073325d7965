/*
 * Runs the two tasks that read recordings: one writes each file's figures, and on request its way
 * through a signal chain, the other finds a converter's alignment from a recorded tone. Both first
 * turn the options into settings, then build a MeasureFiles and pass it a callback, which gets
 * each measurement in the order the files were given and writes it at once. The callbacks return a
 * reason when a file can't be used, and keep what the exit status needs in local flags that are
 * read after the run. Typed values are converted before any file is opened.
 */
#include "cli/MeasureCommand.h"

#include "cli/CommandInputs.h"
#include "cli/MeasureFiles.h"
#include "cli/Program.h"
#include "level/Chain.h"
#include "measure/Calibration.h"
#include "measure/Figures.h"
#include "measure/RecordingChain.h"

#include <algorithm>
#include <cmath>

namespace cli {
namespace {

bool unicodeTerminal(const TextStyle& style)
{
    // The style's micro sign tells what the terminal can show: where it is a plain "u", the
    // progress bar is told to do without Unicode.
    return style.micro != "u";
}

// A recording clips where it holds clipped runs or its true peak passes full scale.
bool clips(const measure::Measurement& measurement)
{
    // The true peak is a ratio to full scale, so a peak of exactly 1.0 is no clip, while 1.06
    // (about 0.5 dB over) is one.
    return measurement.file.clipRuns > 0 || measurement.file.truePeak > 1.0;
}

// A chain is refused before any file is measured when it cannot be followed
// from a recording at all (it starts with an adc, or a load while digital):
// followed here from a full-scale sine.
void checkChain(const level::Chain& chain, const level::ChainSettings& settings)
{
    measure::ChannelFigures sine;
    // A full-scale sine: peak 1, r.m.s. 0.7071, so a crest factor of 3.01 dB. It stands in for the
    // recordings, whose figures aren't known yet.
    sine.samplePeak = sine.truePeak = 1.0;
    sine.rms = 1.0 / std::sqrt(2.0);
    const level::ChainResult result = measure::followRecording(sine, chain, settings);
    // Stage 0 is the start of the chain, the recording itself; an error there is left for
    // followChain to report for each file. Errors of later stages end the command before any
    // measuring starts.
    if (result.error && result.error->stage > 0)
        throw Failure{stageFailure(*result.error)};
}

// A recording followed through the chain: its points in the report's form,
// or why it cannot be followed (a silent recording has no level).
struct FollowedChain {
    // Set on success alone: the caller tests it, and reads `error` when it is missing.
    std::optional<std::string> points;
    std::string error;
    bool clips = false;
};

FollowedChain followChain(const std::string& path, const measure::Measurement& measurement, const level::Chain& chain,
                          const level::ChainSettings& settings, std::optional<int> digits, const Report& report)
{
    FollowedChain followed;
    const level::ChainResult result = measure::followRecording(measurement.file, chain, settings);
    if (result.error) {
        // An error at stage 0 is about the recording, not about a step of the chain, so its
        // message is given without a stage.
        followed.error = result.error->stage == 0 ? printable(result.error->message) : stageFailure(*result.error);
        return followed;
    }
    followed.clips = result.clips();
    // The waveform the recording's points count their peaks with: its own crest factor.
    level::ConversionSettings conversion = settings.conversion;
    // The shape has to change along with the number below: the settings may still hold the
    // waveform of a conversion, and the recording's peaks don't follow it.
    conversion.waveform.shape = level::WaveShape::CrestFactor;
    // Rounded to 0.01 dB, as its note and settings show it.
    const double crest = std::round(measure::crestFactorDb(measurement.file).value_or(0.0) * 100.0) / 100.0;
    // Worked through: 13.4567 dB times 100 is 1345.67, rounds to 1346 and gives 13.46 dB. A
    // recording without a crest factor counts as 0, and the clamp keeps the number within the
    // limits --crest-factor has too.
    conversion.waveform.crestFactorDb = std::clamp(crest, level::kMinCrestFactorDb, level::kMaxCrestFactorDb);
    followed.points = report.chainPoints(ChainReport{path, chain, result, conversion, digits});
    return followed;
}

} // namespace

int runMeasure(const Options& options, const TextStyle& style, const RecordingOutputs& outputs)
{
    const level::ConversionSettings settings = baseSettings(options, style.decimalSeparator);
    std::optional<level::Chain> chain;
    const level::ChainSettings followed = chainSettings(options, settings, outputs.report.decimalSeparator());
    if (options.chain) {
        // Parsed and checked once, ahead of the files, so that a mistake in the chain is told
        // before a long measurement and not once per file.
        chain = chainOf(*options.chain, style.decimalSeparator);
        checkChain(*chain, followed);
    }
    MeasureFiles files(options.measure, outputs.terminal, unicodeTerminal(style));
    bool written = false;
    bool clipped = false;
    const bool measured = files.run(
        [&](const std::string& path, const measure::Measurement& measurement) -> std::optional<std::string> {
            MeasurementReport report{path,           measurement,  settings.fullScaleDbu,
                                     options.digits, std::nullopt, files.mostChannels()};
            if (chain) {
                FollowedChain through = followChain(path, measurement, *chain, followed, options.digits,
                                                    outputs.report);
                // Returning before the write leaves no half output for this file, and `written`
                // stays as it was, so the next good file is still treated as the first.
                if (!through.points)
                    return through.error;
                report.chainPoints = std::move(through.points);
                clipped = clipped || through.clips;
            }
            clipped = clipped || clips(measurement);
            // `!written` marks the first measurement that is really written, which need not be the
            // first file given.
            outputs.out.write(outputs.recordings.measurement(report, !written));
            written = true;
            return std::nullopt;
        },
        outputs.errors);
    // What follows the measurements is written only if there was one.
    if (written)
        outputs.out.write(outputs.recordings.afterMeasurements());
    // A failed file outranks a clipped one: the status is 2 even with --fail-on-clip and a clip in
    // another file.
    if (!measured)
        return 2;
    return options.failOnClip && clipped ? 3 : 0;
}

int runCalibrate(const Options& options, const TextStyle& style, const RecordingOutputs& outputs)
{
    const level::ConversionSettings settings = baseSettings(options, style.decimalSeparator);
    // The tone may be typed as any quantity; it is converted to dBu here, before the file is
    // opened.
    const double toneDbu = quantityIn(*options.tone, level::plainUnit(level::QuantityKind::dBu), settings,
                                      style.decimalSeparator, "--tone");
    MeasureFiles files({*options.calibrate}, outputs.terminal, unicodeTerminal(style));
    bool steady = false;
    const bool measured = files.run(
        [&](const std::string& path, const measure::Measurement& measurement) -> std::optional<std::string> {
            const measure::Calibration calibration = measure::calibrate(measurement, toneDbu);
            // Digital silence has an r.m.s. of 0 and so no level in dBFS: the report gets none
            // instead of the figure calculated from it.
            const std::optional<double> toneDbfs = measurement.file.rms > 0.0 ? std::optional(calibration.toneDbfs)
                                                                              : std::nullopt;
            outputs.out.write(outputs.recordings.calibration(
                CalibrationReport{path, toneDbu, toneDbfs, calibration, options.digits}));
            // The list holds one file, so the callback runs at most once and this flag speaks for
            // the whole command.
            steady = calibration.fullScaleDbu.has_value();
            return std::nullopt;
        },
        outputs.errors);
    if (!measured)
        return 2;
    return steady ? 0 : 3;
}

} // namespace cli
