// The true peak meter: steady sines against their analytic peak, the EBU
// Tech 3341 cases between the samples, and noise against every point of the
// meter's grid computed here in doubles, however the signal is cut into calls.
#include "dsp/TruePeak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace dsp {
namespace {

const double kPi = std::acos(-1.0);

double db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

// A sine faded in and out over 10 ms, so that neither end rings: its true
// peak is its amplitude.
std::vector<float> steadySine(int rate, double frequency, double amplitude, double phaseDegrees)
{
    const auto frames = static_cast<std::size_t>(rate / 10);
    const auto fade = static_cast<std::size_t>(rate / 100);
    std::vector<float> x(frames);
    for (std::size_t n = 0; n < frames; ++n) {
        const std::size_t edge = std::min(n, frames - 1 - n);
        const double gain = edge < fade
                                ? 0.5 - 0.5 * std::cos(kPi * static_cast<double>(edge) / static_cast<double>(fade))
                                : 1.0;
        x[n] = static_cast<float>(
            gain * amplitude *
            std::sin(2.0 * kPi * frequency * static_cast<double>(n) / rate + phaseDegrees * kPi / 180));
    }
    return x;
}

double wholePeak(const std::vector<float>& x, int rate)
{
    TruePeakMeter meter(1, rate);
    meter.add(x.data(), x.size());
    meter.finish();
    return meter.peak(0);
}

TEST(TruePeak, SteadySinesOfEveryPhaseReadTheirPeak)
{
    struct Case {
        int rate;
        double frequency;
        double tolerance; // dB
    };
    std::vector<Case> cases;
    // Up to 16 kHz at the usual rates.
    for (const int rate : {44100, 48000})
        for (int k = 1; k <= 32; ++k)
            cases.push_back({rate, 500.0 * k, 0.05});
    // The fractions of the rate whose crests fall worst between the grid
    // points, to 0.41 of the rate and beyond, at every kind of rate.
    for (const int rate : {8000, 22050, 48000, 96000, 192000})
        for (const auto& [fraction, tolerance] :
             {std::pair{1.0 / 3, 0.05}, std::pair{2.0 / 5, 0.05}, std::pair{0.41, 0.05}, std::pair{5.0 / 12, 0.1},
              std::pair{4.0 / 9, 0.1}, std::pair{9.0 / 20, 0.1}})
            cases.push_back({rate, fraction * rate, tolerance});
    for (const Case& c : cases)
        for (const double phase : {0.0, 22.5, 45.0, 60.0, 67.5, 90.0, 112.5, 135.0, 157.5}) {
            const double peak = wholePeak(steadySine(c.rate, c.frequency, 0.5, phase), c.rate);
            EXPECT_NEAR(db(peak / 0.5), 0.0, c.tolerance)
                << c.frequency << " Hz at " << c.rate << " Hz, " << phase << " degrees";
        }
}

// EBU Tech 3341 cases 15 to 19: 12 kHz at 48 kHz, the peaks between samples,
// started and stopped at once. Every stretch reads the sine's peak within
// 0.05 dB, and so does the whole: its cut ends do not ring.
TEST(TruePeak, Tech3341CasesBetweenTheSamples)
{
    struct Case {
        int number;
        double amplitude;
        double phaseDegrees;
        double truePeak; // dBTP
    };
    const Case cases[] = {{15, 0.5, 0.0, -6.02},
                          {16, 0.5, 45.0, -6.02},
                          {17, 0.5, 60.0, -6.02},
                          {18, 0.5, 67.5, -6.02},
                          {19, 1.41, 45.0, 2.98}};
    constexpr int kRate = 48000;
    constexpr std::size_t kChunk = kRate / 10;
    for (const Case& c : cases) {
        std::vector<float> x(10 * kChunk);
        for (std::size_t n = 0; n < x.size(); ++n)
            x[n] = static_cast<float>(c.amplitude *
                                      std::sin(kPi / 2 * static_cast<double>(n) + c.phaseDegrees * kPi / 180));
        TruePeakMeter meter(1, kRate);
        for (std::size_t at = 0; at < x.size(); at += kChunk) {
            meter.add(x.data() + at, kChunk);
            if (at > 0 && at + kChunk < x.size()) {
                EXPECT_NEAR(db(meter.lastPeak()), c.truePeak, 0.05) << "case " << c.number << " at " << at;
            }
        }
        meter.finish();
        EXPECT_NEAR(db(meter.peak(0)), c.truePeak, 0.05) << "case " << c.number;
    }
}

// The meter's grid in doubles, every point: 16 points per sample interval
// through a 16-tap Kaiser-windowed sinc (beta 6). Near the signal's ends,
// where the points would read beyond it, the samples alone.
class Grid {
public:
    Grid(const std::vector<float>& interleaved, int channels) : m_channels(channels)
    {
        const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
        m_frames = static_cast<long>(frames);
        m_x.assign(static_cast<std::size_t>(channels), std::vector<double>(frames + 2 * kPad, 0.0));
        for (std::size_t n = 0; n < frames; ++n)
            for (int c = 0; c < channels; ++c)
                m_x[static_cast<std::size_t>(c)][n + kPad] =
                    interleaved[n * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        for (std::size_t p = 0; p < m_taps.size(); ++p)
            for (std::size_t t = 0; t < m_taps[p].size(); ++t)
                m_taps[p][t] = kernel(static_cast<double>(p) / 16.0 - (static_cast<double>(t) - 7.0));
    }

    // The largest magnitude of one channel's points in the intervals after
    // frames first to last - 1, all channels when channel is -1.
    double peak(long first, long last, int channel = -1) const
    {
        double m = 0.0;
        for (int c = 0; c < m_channels; ++c) {
            if (channel >= 0 && c != channel)
                continue;
            const std::vector<double>& x = m_x[static_cast<std::size_t>(c)];
            for (long n = std::max(first, 0L); n < std::min(last, m_frames); ++n) {
                const auto at = static_cast<std::size_t>(n + static_cast<long>(kPad));
                if (n < 7 || n + 9 >= m_frames) {
                    m = std::max(m, std::fabs(x[at]));
                    continue;
                }
                for (const auto& taps : m_taps) {
                    double y = 0.0;
                    for (std::size_t t = 0; t < taps.size(); ++t)
                        y += taps[t] * x[at - 7 + t];
                    m = std::max(m, std::fabs(y));
                }
            }
        }
        return m;
    }

private:
    static constexpr std::size_t kPad = 16;

    static double besselI0(double x)
    {
        double sum = 1.0;
        double term = 1.0;
        for (int k = 1; k < 50; ++k) {
            term *= (x / (2.0 * k)) * (x / (2.0 * k));
            sum += term;
        }
        return sum;
    }

    static double kernel(double t)
    {
        if (std::fabs(t) >= 8.0)
            return 0.0;
        const double sinc = t == 0.0 ? 1.0 : std::sin(kPi * t) / (kPi * t);
        return sinc * besselI0(6.0 * std::sqrt(1.0 - (t / 8.0) * (t / 8.0))) / besselI0(6.0);
    }

    int m_channels;
    long m_frames = 0;
    std::vector<std::vector<double>> m_x;
    std::array<std::array<double, 16>, 16> m_taps{};
};

// The meter computes in floats.
void expectClose(double measured, double reference, const std::string& what)
{
    EXPECT_NEAR(measured, reference, 1e-5 * reference + 1e-9) << what;
}

// Two channels: full-band white noise, its worst case for the meter's bounds,
// and band-limited noise with single loud samples; the peaks are wherever
// the noise puts them.
std::vector<float> twoNoises(std::size_t frames, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> gauss(0.0f, 0.2f);
    std::vector<float> x(2 * frames);
    float smooth = 0.0f;
    for (std::size_t n = 0; n < frames; ++n) {
        x[2 * n] = gauss(random);
        smooth = 0.7f * smooth + 0.3f * gauss(random);
        x[2 * n + 1] = n % 997 == 500 ? -0.9f : smooth;
    }
    return x;
}

TEST(TruePeak, EveryCutOfTheSignalGivesEveryGridPointsPeak)
{
    const std::vector<float> x = twoNoises(12000, 1770);
    const Grid grid(x, 2);
    const long frames = 12000;
    const double expected[] = {grid.peak(0, frames, 0), grid.peak(0, frames, 1)};
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4800}, std::size_t{12000}}) {
        TruePeakMeter meter(2, 48000);
        for (std::size_t at = 0; at < 12000; at += chunk)
            meter.add(x.data() + 2 * at, std::min(chunk, 12000 - at));
        meter.finish();
        for (int c = 0; c < 2; ++c)
            expectClose(meter.peak(c), expected[c], "chunks of " + std::to_string(chunk));
    }
}

// A call's peak is that of its frames, 9 frames late: a loud burst in the
// third call and nowhere else shows there, and every call reads exactly its
// own stretch of the signal (spikes on the right at the edges of two of them),
// the last frames that finish() reads included.
TEST(TruePeak, LastPeakIsThatOfTheCallsFrames)
{
    constexpr long kChunk = 4800;
    std::vector<float> x = twoNoises(5 * kChunk, 3341);
    for (float& v : x)
        v *= 0.1f;
    // A 15 kHz burst on the left only, its peaks between samples.
    for (long n = 2 * kChunk + 1000; n < 2 * kChunk + 1400; ++n)
        x[2 * static_cast<std::size_t>(n)] = static_cast<float>(
            0.7 * std::sin(2.0 * kPi * 15000.0 * static_cast<double>(n) / 48000.0 + 1.0));
    // The last frame the second call reads, the first the fifth call reads.
    x[2 * (2 * kChunk - 10) + 1] = 0.15f;
    x[2 * (4 * kChunk - 9) + 1] = 0.15f;
    const Grid grid(x, 2);
    TruePeakMeter meter(2, 48000);
    for (long k = 0; k < 5; ++k) {
        meter.add(x.data() + 2 * k * kChunk, kChunk);
        expectClose(meter.lastPeak(), grid.peak(k * kChunk - 9, (k + 1) * kChunk - 9), "call " + std::to_string(k));
        if (k == 2)
            EXPECT_GT(meter.lastPeak(), 0.69);
        else
            EXPECT_LT(meter.lastPeak(), 0.2);
    }
    meter.finish();
    expectClose(meter.lastPeak(), grid.peak(5 * kChunk - 9, 5 * kChunk), "the last frames");
    expectClose(meter.peak(0), grid.peak(0, 5 * kChunk, 0), "left");
    expectClose(meter.peak(1), grid.peak(0, 5 * kChunk, 1), "right");
}

// A signal cut off in full swing at either end reads its samples there, not
// the ringing a cut into silence would have between them.
TEST(TruePeak, TheEndsReadTheirSamplesOnly)
{
    for (const auto& [first, second] : {std::pair{0.8f, 0.8f}, std::pair{0.6f, -0.8f}}) {
        std::vector<float> x(1000);
        for (std::size_t n = 0; n < x.size(); ++n)
            x[n] = static_cast<float>(0.1 * std::sin(0.05 * static_cast<double>(n)));
        for (const bool atStart : {true, false}) {
            std::vector<float> cut = x;
            cut[atStart ? 0 : 998] = first;
            cut[atStart ? 1 : 999] = second;
            const Grid grid(cut, 1);
            TruePeakMeter meter(1, 44100);
            meter.add(cut.data(), cut.size());
            meter.finish();
            const std::string what = std::to_string(first) + ", " + std::to_string(second) +
                                     (atStart ? " first" : " last");
            EXPECT_FLOAT_EQ(static_cast<float>(meter.peak(0)), 0.8f) << what;
            expectClose(meter.peak(0), grid.peak(0, 1000), what);
        }
    }
}

} // namespace
} // namespace dsp
