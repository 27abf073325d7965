#pragma once

#include "cli/Options.h"
#include "cli/Output.h"

#include <string>

// What veltara-level does with its options.
namespace cli {

// Writes the output to `out` and returns 0, or returns 2 with one line in
// `error` (naming the bad text and what is accepted) and writes nothing.
// Tables are written in pieces, after everything that can fail is checked.
int runCommand(const Options& options, const TextStyle& style, Sink& out, std::string& error);

} // namespace cli
