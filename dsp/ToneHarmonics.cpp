#include "dsp/ToneHarmonics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dsp {
namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

std::vector<Harmonic> harmonicsOf(level::WaveShape shape, double frequency, int rate, double rmsDbfs)
{
    std::vector<Harmonic> harmonics;
    for (int k = 1; shape != level::WaveShape::Sine || k == 1; k += 2) {
        if (k > 1 && k * frequency >= kHarmonicLimit * rate)
            break;
        double amplitude = 1.0;
        if (shape == level::WaveShape::Square)
            amplitude = 1.0 / k;
        else if (shape == level::WaveShape::Triangle)
            amplitude = ((k / 2) % 2 == 0 ? 1.0 : -1.0) / (static_cast<double>(k) * k);
        harmonics.push_back({k, amplitude});
        if (shape == level::WaveShape::Sine)
            break;
    }
    double power = 0.0;
    for (const Harmonic& h : harmonics)
        power += h.amplitude * h.amplitude;
    const double scale = 1.0 / std::sqrt(power) * std::pow(10.0, rmsDbfs / 20.0);
    for (Harmonic& h : harmonics)
        h.amplitude *= scale;
    return harmonics;
}

double harmonicPeak(level::WaveShape shape, const std::vector<Harmonic>& harmonics)
{
    switch (shape) {
    case level::WaveShape::Sine:
    case level::WaveShape::Triangle:
    case level::WaveShape::CrestFactor: { // names no tone of its own: the sum bounds it
        // sin(k pi / 2) = (-1)^((k - 1) / 2) is each triangle harmonic's sign:
        // at a quarter period they all add.
        double peak = 0.0;
        for (const Harmonic& h : harmonics)
            peak += std::fabs(h.amplitude);
        return peak;
    }
    case level::WaveShape::Square: {
        // The sum's slope is a Dirichlet kernel, sin(2Nx) / (2 sin x): it has
        // its turns at m pi / 2N, and the lobes between them shrink towards
        // the middle of the half period, so the first crest is the highest.
        const double at = kPi / (2.0 * static_cast<double>(std::max<std::size_t>(1, harmonics.size())));
        return std::fabs(HarmonicSum(harmonics).at(at));
    }
    }
    return 0.0;
}

HarmonicSum::HarmonicSum(const std::vector<Harmonic>& harmonics)
{
    for (const Harmonic& h : harmonics) {
        const auto at = static_cast<std::size_t>(h.number / 2); // (k - 1) / 2 = 4m + j for odd k
        if (at >= m_amplitudes.size())
            m_amplitudes.resize((at / kChains + 1) * kChains, 0.0);
        m_amplitudes[at] += h.amplitude;
    }
}

double HarmonicSum::at(double phase) const
{
    // sin(x), sin(3x) ... by the rule with step 2x, then cos(2 kChains x) by
    // doubling the angle from cos(2x).
    const double s1 = std::sin(phase);
    const double cos2 = 1.0 - 2.0 * s1 * s1;
    std::array<double, kChains> current{};
    current[0] = s1;
    double before = -s1;
    for (std::size_t j = 1; j < kChains; ++j) {
        current[j] = 2.0 * cos2 * current[j - 1] - before;
        before = current[j - 1];
    }
    double cosStep = cos2;
    for (std::size_t span = 2; span < 2 * kChains; span *= 2)
        cosStep = 2.0 * cosStep * cosStep - 1.0;
    const double twoCosStep = 2.0 * cosStep;

    // sin((k - 2 kChains)x) of each chain's first harmonic k = 2j + 1.
    std::array<double, kChains> previous{};
    for (std::size_t j = 0; j < kChains; ++j)
        previous[j] = -current[kChains - 1 - j];
    std::array<double, kChains> sum{};
    const double* amplitude = m_amplitudes.data();
    for (std::size_t m = 0; m < m_amplitudes.size(); m += kChains) {
        for (std::size_t j = 0; j < kChains; ++j) {
            sum[j] += amplitude[m + j] * current[j];
            const double next = twoCosStep * current[j] - previous[j];
            previous[j] = current[j];
            current[j] = next;
        }
    }
    double total = 0.0;
    for (const double part : sum)
        total += part;
    return total;
}

} // namespace dsp
