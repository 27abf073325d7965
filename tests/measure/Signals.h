#pragma once

#include "tests/support/SoundFile.h"

#include <cmath>
#include <string>
#include <vector>

// Test signals made here, written as real files with libsndfile.
namespace measure::test {

constexpr int kRate = 48000;

// Interleaved frames of `channels` channels.
struct Signal {
    int channels = 1;
    int rate = kRate;
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// A sine of `amplitude` (1 = full scale) on every channel, appended.
inline void appendSine(Signal& signal, double amplitude, double seconds, double frequency = 1000.0,
                       double phaseDegrees = 0.0)
{
    const auto frames = static_cast<std::size_t>(std::llround(seconds * signal.rate));
    const double pi = std::acos(-1.0);
    for (std::size_t n = 0; n < frames; ++n) {
        const double value = amplitude * std::sin(2.0 * pi * frequency * static_cast<double>(n) / signal.rate +
                                                  phaseDegrees * pi / 180.0);
        for (int c = 0; c < signal.channels; ++c)
            signal.samples.push_back(static_cast<float>(value));
    }
}

inline double amplitudeOf(double dbfs)
{
    return std::pow(10.0, dbfs / 20.0);
}

// Writes the signal as a file of `format` (SF_FORMAT_WAV | SF_FORMAT_FLOAT and so on); false on failure.
inline bool writeSignal(const std::string& path, const Signal& signal, int format = testsupport::kWavFloat)
{
    return testsupport::writeSoundFile(path, signal.samples, signal.channels, signal.rate, format);
}

} // namespace measure::test
