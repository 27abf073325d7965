#pragma once

#include "level/Waveform.h"

// What a test tone is, wherever it is made: played as it is made, or written
// to a file.
namespace dsp {

// Where the tone sounds. In a stream of one channel the choice is moot; a
// tone file holds the channels up to the last one the tone sounds on, so that
// Left makes a one-channel file. The values are kept in settings: new ones go
// at the end.
enum class ToneChannels { Left, Right, Both };

struct Tone {
    level::WaveShape shape = level::WaveShape::Sine; // Sine, Square or Triangle
    double frequency = 997.0;
    ToneChannels channels = ToneChannels::Both;
};

// The largest magnitude of `tone` at `rmsDbfs` (AES17) at `rate`, before any
// dither (a band-limited square overshoots its level): above 1 it would pass
// full scale.
double tonePeak(const Tone& tone, double rmsDbfs, int rate);

} // namespace dsp
