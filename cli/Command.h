#pragma once

#include "cli/Options.h"
#include "cli/Output.h"

// What veltara-level does with its options.
namespace cli {

// Writes the output to `out` and returns 0, or returns 2 with one line on
// `errors` (naming the bad text and what is accepted). A single quantity or a
// table writes nothing when it fails; tables are written in pieces, after
// everything that can fail is checked. Batch input (options.batch) reads
// `in`: each line that is no quantity gets a line on `errors` and the status
// 2 at the end, every other line is still converted. A chain (options.chain)
// that clips returns 3 with options.failOnClip, after its points are written.
// Recordings (--measure, --calibrate, --write-tone) are runRecordings'
// (Recordings.h), in a program of their own; here they are refused.
int runCommand(const Options& options, const TextStyle& style, LineSource& in, Sink& out, Sink& errors);

} // namespace cli
