#pragma once

#include "cli/Options.h"
#include "cli/Output.h"

// --write-tone: a test tone file at a typed level.
namespace cli {

// Writes the tone of options.quantity (in dBFS at --fs-ref) to
// *options.writeTone whole or not at all and says what it wrote: status 0,
// or 2 with one line on `errors` when the tone is refused or the file cannot
// be written (the system's reason; an existing file is left as it was).
int runWriteTone(const Options& options, const TextStyle& style, Sink& out, Sink& errors);

} // namespace cli
