#pragma once

// Recordings for the tests, written as real files by libsndfile: any format
// it writes, any number of channels, cut short where a test wants, and long
// ones made once per build and kept.
#include <sndfile.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// Interleaved frames of `channels` channels at `rate`, written as `format`
// `repeats` times over, without dither; false on failure. Floats are parts
// of full scale; 16-bit samples are written as they are.
bool writeSoundFile(const std::string& path, const std::vector<float>& frames, int channels, int rate = 48000,
                    int format = kWavFloat, int repeats = 1);
bool writeSoundFile(const std::string& path, const std::vector<std::int16_t>& frames, int channels, int rate = 48000,
                    int format = kWav16, int repeats = 1);

// Cuts the file to its first `bytes`, as a copy stopped early leaves it: its
// header still declares the whole; false on failure.
bool cutTo(const std::string& path, std::uintmax_t bytes);

// The file `name` ("folder/file.wav") in this build's cache of test
// recordings, made by `write` (given a path beside it, then renamed) unless a
// test before made it. The name says what the file holds, so that a new
// content takes a new name; empty if it cannot be made.
std::string cachedFile(const std::string& name, const std::function<bool(const std::string& path)>& write);

} // namespace testsupport
