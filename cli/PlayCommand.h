#pragma once

#include "cli/Options.h"
#include "cli/Output.h"

// --play: the tone of a quantity on the default audio output. It plays
// through Qt Multimedia, shared libraries that a conversion must not wait
// for, so it lives in a program of its own, veltara-level-play, that
// veltara-level hands these command lines to (HandOff.h).
namespace cli {

inline bool asksForPlay(const Options& options)
{
    return options.play;
}

// Plays the tone of options.quantity (in dBFS at --fs-ref) until
// options.duration has passed or SIGINT or SIGTERM comes, then fades it out
// and returns 0; while it plays, one line on `out` says what plays where.
// Refused with one line on `errors` and 2: a level past full scale or none
// (0 V), no audio output. An output that fails while it plays: its line, 1.
// Call it before any thread is started: it blocks SIGINT and SIGTERM.
int runPlay(const Options& options, const TextStyle& style, Sink& out, Sink& errors);

} // namespace cli
