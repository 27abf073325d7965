#pragma once

#include <QAudioDevice>
#include <QAudioFormat>

#include <vector>

// The sample formats the tone is played and the input is read in, and their
// samples as floats (full scale 1).
namespace audio {

// The device's preferred rate, two channels where it has them (else one),
// 32-bit float where it takes it, else 16-bit integers.
QAudioFormat streamFormat(const QAudioDevice& device);

// `bytes` of whole frames in `format` as floats, appended to `out` (cleared first).
void toFloats(const QAudioFormat& format, const char* bytes, qsizetype size, std::vector<float>& out);

// `count` floats into `format`'s samples at `bytes`, clipped at full scale.
void fromFloats(const QAudioFormat& format, const float* samples, qsizetype count, char* bytes);

} // namespace audio
