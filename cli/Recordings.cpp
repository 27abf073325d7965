/*
 * Runs one of the commands on recordings and turns a thrown Failure into an error line and status
 * 2. Writing a tone is checked first and needs no report; calibrating and measuring share the
 * chosen output form, the sinks and the terminal through RecordingOutputs.
 */
#include "cli/Recordings.h"

#include "cli/CommandInputs.h"
#include "cli/MeasureCommand.h"
#include "cli/Program.h"
#include "cli/RecordingReport.h"
#include "cli/Report.h"
#include "cli/ToneCommand.h"

namespace cli {
namespace {

std::unique_ptr<RecordingReport> recordingReportIn(OutputFormat format, const TextStyle& style)
{
    switch (format) {
    case OutputFormat::Csv:
        return recordingCsvReport();
    case OutputFormat::Json:
        return recordingJsonReport();
    // Text leaves the switch, so the return after it also covers a value outside the enumerators.
    case OutputFormat::Text:
        break;
    }
    return recordingTextReport(style);
}

} // namespace

int runRecordings(const Options& options, const TextStyle& style, Sink& out, Sink& errors,
                  std::optional<ProgressTerminal> terminal)
{
    try {
        if (options.writeTone)
            return runWriteTone(options, style, out, errors);
        const std::unique_ptr<Report> points = reportIn(options.format, style);
        const std::unique_ptr<RecordingReport> recordings = recordingReportIn(options.format, style);
        const RecordingOutputs outputs{*points, *recordings, out, errors, terminal};
        // Calibrating takes precedence if a measurement is asked for as well.
        return options.calibrate ? runCalibrate(options, style, outputs) : runMeasure(options, style, outputs);
    } catch (const Failure& failure) {
        errors.write(errorLine(failure.message) + "\n");
        return 2;
    }
}

} // namespace cli
