#pragma once

#include "dsp/Tone.h"

#include <cstddef>
#include <string>
#include <string_view>

// Test tone files: a sine, or a band-limited square or triangle (its odd
// harmonics below 0.45 of the rate), at a level in dBFS, with raised-cosine
// fades of dsp::kToneFadeSeconds and TPDF dither for the integer formats. The file is
// made in memory, so that it is written whole in one step by the caller's
// safe writer.
namespace measure {

enum class ToneBits { Pcm16, Pcm24, Float32 };

// The tone (its shape, frequency and channels: Left makes one channel, Right
// and Both two) and what the file adds to it.
struct ToneRecipe : dsp::Tone {
    double rmsDbfs = -18.0; // AES17: the tone's r.m.s. against a full-scale sine's
    double seconds = 10.0;
    int rate = 48000;
    ToneBits bits = ToneBits::Pcm24;
};

// The file's channels for the tone's: up to the last one it sounds on.
int fileChannels(dsp::ToneChannels channels);

// The largest tone file made, so that it fits in memory.
inline constexpr std::size_t kMaxToneBytes = std::size_t{512} << 20;

struct ToneFileResult {
    std::string bytes; // the whole file
    std::string error; // why there is none: a peak past full scale (giving it), a bad rate...

    bool ok() const { return error.empty(); }
};

// The container follows the file name's suffix: .wav (also the default),
// .flac, .aif/.aiff, .w64, .rf64; FLAC takes 16 or 24 bits only.
ToneFileResult toneFile(const ToneRecipe& recipe, std::string_view fileName);

} // namespace measure
