#pragma once

// veltara-level is linked statically, so that a conversion starts at once.
// What needs shared libraries runs in a helper program of its own, installed
// beside it in the library folder: veltara-level-recordings (libsndfile and
// libebur128) and veltara-level-play (Qt Multimedia). veltara-level hands
// the whole command line over to it.
namespace cli {

// Replaces the process with `program` on the same arguments, found beside
// `self` (the build tree) or in the library folder an install puts it in.
// Returns only when it cannot: status 2, with one line on standard error
// that names the missing program and what it does ("tones are played").
int handOff(const char* self, char** argv, const char* program, const char* whatItDoes);

} // namespace cli
