#pragma once

#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/RecordingReport.h"
#include "cli/Report.h"

#include <optional>

// --measure and --calibrate: recordings measured, and what they tell.
namespace cli {

// Where the measuring commands write.
struct RecordingOutputs {
    const Report& report;              // of a chain's points
    const RecordingReport& recordings; // of measurements and calibrations
    Sink& out;
    Sink& errors;
    std::optional<ProgressTerminal> terminal;
};

// Writes each file's measurement (and with --chain its points) in the order
// given. Status 2 at the end when a file cannot be measured or followed
// through the chain (each with its line on standard error), else 3 with
// --fail-on-clip when a file clips, else 0.
int runMeasure(const Options& options, const TextStyle& style, const RecordingOutputs& outputs);

// Writes the alignment found from the tone: status 0, or 3 when the
// recording is no steady sine and gives none; 2 when it cannot be measured.
int runCalibrate(const Options& options, const TextStyle& style, const RecordingOutputs& outputs);

} // namespace cli
