#pragma once

#include "cli/Options.h"
#include "cli/Output.h"

// What every program of veltara-level does with its command line: the
// locale read, the options parsed, help and refusals written, a conversion,
// table or chain run, the output flushed and checked. A command line that
// asks for recordings or for a tone to play goes to the program's own part
// for it: the program that links it runs it, the others hand it over
// (HandOff.h).
namespace cli {

// The part of one program for a kind of command line: runs it and returns the
// exit status. `argv` for a hand-over.
using ProgramPart = int (*)(char** argv, const Options& options, const TextStyle& style, Sink& out, Sink& errors);

struct ProgramParts {
    ProgramPart recordings; // --measure, --calibrate, --write-tone
    ProgramPart play;       // --play
};

int runProgram(int argc, char** argv, const ProgramParts& parts);

// The parts a program does not run itself: handed over to the program that does.
int handOffRecordings(char** argv, const Options& options, const TextStyle& style, Sink& out, Sink& errors);
int handOffPlay(char** argv, const Options& options, const TextStyle& style, Sink& out, Sink& errors);

// 0, or one line on standard error and 1 when standard output could not be written.
int flushedOutput(int status);

} // namespace cli
