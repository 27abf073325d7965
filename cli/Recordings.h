#pragma once

#include "cli/Options.h"
#include "cli/Output.h"

#include <optional>

// The commands on recordings: --measure, --calibrate and --write-tone. They
// link libsndfile and libebur128, shared libraries whose loading would take
// longer than a conversion itself, so they live in a program of their own,
// veltara-level-recordings, that veltara-level hands these command lines to
// (HandOff.h).
namespace cli {

inline bool asksForRecordings(const Options& options)
{
    return !options.measure.empty() || options.calibrate || options.writeTone;
}

// Runs the recordings' command of the options (see MeasureCommand.h and
// ToneCommand.h); refusals as runCommand gives them, status 2.
int runRecordings(const Options& options, const TextStyle& style, Sink& out, Sink& errors,
                  std::optional<ProgressTerminal> terminal);

} // namespace cli
