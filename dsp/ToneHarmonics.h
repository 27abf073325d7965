#pragma once

#include "level/Waveform.h"

#include <cstddef>
#include <vector>

// The harmonic content of a test tone, shared by the tone files and the tone
// made as it plays: a sine, or a square or a triangle built from its odd
// harmonics below 0.45 of the rate, so that nothing aliases.
namespace dsp {

// The harmonics of a square or a triangle stop below this part of the rate.
inline constexpr double kHarmonicLimit = 0.45;

struct Harmonic {
    int number = 1;
    double amplitude = 1.0;
};

// The odd harmonics of `shape` at `frequency` below the limit, scaled so
// that their r.m.s. is that of a sine of amplitude 10^(rmsDbfs / 20) (the
// AES17 level).
std::vector<Harmonic> harmonicsOf(level::WaveShape shape, double frequency, int rate, double rmsDbfs);

// The largest magnitude over one period of harmonicsOf(shape, ...), worked
// out from where it falls rather than by sampling: a sine's amplitude; a
// triangle's at a quarter period, where every harmonic has its crest; a
// square's at its first overshoot, pi / 2N into the period for N harmonics.
// A few microseconds for the most harmonics a tone has.
double harmonicPeak(level::WaveShape shape, const std::vector<Harmonic>& harmonics);

// The tone at a phase (radians of its fundamental): the sum of its
// harmonics' sines, at a cost of a few multiplications per harmonic rather
// than a sine each: the sines of the odd multiples of the phase follow from one
// sine by sin((k + 2n)x) = 2 cos(2nx) sin(kx) - sin((k - 2n)x), in n = kChains
// chains (k = 1, 3 ... 2n - 1 modulo 2n) that the processor runs side by side.
class HarmonicSum {
public:
    HarmonicSum() = default;
    explicit HarmonicSum(const std::vector<Harmonic>& harmonics);

    double at(double phase) const;
    bool empty() const { return m_amplitudes.empty(); }

    static constexpr std::size_t kChains = 8;

private:
    // Harmonic k at (k - 1) / 2, chain j = that modulo kChains; zero where
    // there is none.
    std::vector<double> m_amplitudes;
};

} // namespace dsp
