#include "dsp/TruePeak.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace dsp {
namespace {

constexpr int kPhases = 16; // points per sample interval
constexpr int kHalf = kPhases / 2;
constexpr std::size_t kTaps = 16; // samples each point reads: x[-7] to x[8]
constexpr double kReach = 8.0;    // the filter's half length, in samples
constexpr std::size_t kLanes = 8; // the points of a segment, one lane left empty: two Float4
constexpr double kBeta = 6.0;

// The frames a frame's points need before it (the bound's reach) and after it
// (the next halfway point's taps).
constexpr std::size_t kBehind = 8;
constexpr std::size_t kAhead = 9;
constexpr std::size_t kKept = kBehind + kAhead;
// The frames read before the signal's first points that read it alone: the
// silence the buffers start with, then the first 7 frames, whose points
// would read that silence too.
constexpr std::size_t kUncountedAtStart = (kKept - 1 - kBehind) + 7;
// Frames read at most at once; the buffers stay in the cache.
constexpr std::size_t kBlock = 2048;
constexpr std::size_t kStride = kKept + kBlock;
// Frames whose bound is compared with the threshold at once.
constexpr std::size_t kGroup = 16;
constexpr std::size_t kGroups = (kBlock + kGroup - 1) / kGroup;

double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 50; ++k) {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

// The filter at time t (in samples): a sinc in a Kaiser window 16 samples long.
double kernel(double t)
{
    if (std::fabs(t) >= kReach)
        return 0.0;
    const double pi = std::acos(-1.0);
    const double sinc = t == 0.0 ? 1.0 : std::sin(pi * t) / (pi * t);
    const double r = t / kReach;
    return sinc * besselI0(kBeta * std::sqrt(1.0 - r * r)) / besselI0(kBeta);
}

// The cubic through four equally spaced points, at s between the middle two.
std::array<double, 4> lagrangeWeights(double s)
{
    return {-s * (s - 1.0) * (s - 2.0) / 6.0, (s + 1.0) * (s - 1.0) * (s - 2.0) / 2.0, -(s + 1.0) * s * (s - 2.0) / 2.0,
            (s + 1.0) * s * (s - 1.0) / 6.0};
}

float roundedUp(double v)
{
    const auto f = static_cast<float>(v);
    return static_cast<double>(f) >= v ? f : std::nextafter(f, HUGE_VALF);
}

// Four floats in one vector register (SSE, NEON); the compiler's vector
// extension, as the loops below are beyond its own vectorising.
using Float4 = float __attribute__((vector_size(16)));

inline Float4 load(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(float* p, Float4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// The larger of two values, by value: unlike std::max's reference, the
// compiler makes it a single instruction.
inline float larger(float a, float b)
{
    return a > b ? a : b;
}

inline Float4 larger(Float4 a, Float4 b)
{
    return a > b ? a : b;
}

inline Float4 magnitude(Float4 v)
{
    using Int4 = std::int32_t __attribute__((vector_size(16)));
    return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & 0x7fffffff);
}

inline float largest(Float4 v)
{
    return larger(larger(v[0], v[1]), larger(v[2], v[3]));
}

// The largest magnitudes of x[k], x[k + 4] and so on to x[k + 4 * vectors - 4],
// for k from 0 to 3.
template <std::size_t vectors>
Float4 columnMagnitudes(const float* x)
{
    Float4 m = magnitude(load(x));
    for (std::size_t v = 1; v < vectors; ++v)
        m = larger(m, magnitude(load(x + 4 * v)));
    return m;
}

// The largest magnitude of n values.
float largestMagnitude(const float* x, std::size_t n)
{
    Float4 m{};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        m = larger(m, magnitude(load(x + i)));
    float tail = 0.0f;
    for (; i < n; ++i)
        tail = larger(tail, std::fabs(x[i]));
    return larger(largest(m), tail);
}

} // namespace

TruePeakMeter::TruePeakMeter(int channels, int /*rate*/)
    : m_channels(channels), m_segmentTaps(2 * kTaps * kLanes), m_samples(static_cast<std::size_t>(channels) * kStride),
      m_halfway(static_cast<std::size_t>(channels) * kStride), m_groups(static_cast<std::size_t>(channels) * kGroups),
      m_buffered(kKept - 1), m_uncounted(kUncountedAtStart), m_peaks(static_cast<std::size_t>(channels))
{
    // Point p of the interval after x[0] reads x[t - 7] with tap t.
    std::array<std::array<float, kTaps>, kPhases> taps{};
    for (int p = 0; p < kPhases; ++p)
        for (int t = 0; t < static_cast<int>(kTaps); ++t)
            taps[p][t] = static_cast<float>(kernel(static_cast<double>(p) / kPhases - (t - 7)));
    // The halfway point's taps are symmetric.
    std::copy_n(taps[kHalf].begin(), m_halfwayTaps.size(), m_halfwayTaps.begin());
    for (std::size_t segment = 0; segment < 2; ++segment)
        for (std::size_t t = 0; t < kTaps; ++t)
            for (std::size_t lane = 0; lane + 1 < kLanes; ++lane)
                m_segmentTaps[(segment * kTaps + t) * kLanes + lane] = taps[segment * kHalf + 1 + lane][t];

    // The bound: a point at s between grid points g0 and g1 (a sample and a
    // halfway point) is the cubic through g-1, g0, g1, g2 plus a rest, which
    // is a filter of the samples x[-8] to x[9]. Their weights, as the float
    // taps compute them, give the largest weight of each part over the points.
    const auto tap = [&taps](int phase, int offset) {
        const int t = offset + 7;
        return t < 0 || t >= static_cast<int>(kTaps) ? 0.0 : static_cast<double>(taps[phase][t]);
    };
    double near = 0.0;
    double far = 0.0;
    double rest = 0.0;
    for (int p = 1; p < kPhases; ++p) {
        if (p == kHalf)
            continue;
        const double s = static_cast<double>(p % kHalf) / kHalf;
        const std::array<double, 4> w = lagrangeWeights(s);
        double restSum = 0.0;
        for (int j = -8; j <= 9; ++j) {
            double r = tap(p, j);
            for (int g = 0; g < 4; ++g) {
                // In half samples from x[0]: g0 is x[0] before the halfway point,
                // the halfway point after it.
                const int index = g - 1 + (p > kHalf ? 1 : 0);
                const bool isSample = index % 2 == 0;
                const int at = isSample ? index / 2 : (index - 1) / 2;
                r -= w[g] * (isSample ? (j == at ? 1.0 : 0.0) : tap(kHalf, j - at));
            }
            restSum += std::fabs(r);
        }
        near = std::max(near, std::fabs(w[1]) + std::fabs(w[2]));
        far = std::max(far, std::fabs(w[0]) + std::fabs(w[3]));
        rest = std::max(rest, restSum);
    }
    // The rounding of the points and of the bound in floats stays far below
    // 2^-10 of the largest sample around.
    m_nearWeight = roundedUp(near);
    m_farWeight = roundedUp(far);
    m_restWeight = roundedUp(rest + 1.0 / 1024.0);
}

void TruePeakMeter::add(const float* interleaved, std::size_t frames)
{
    const auto channels = static_cast<std::size_t>(m_channels);
    float chunkPeak = 0.0f;
    while (frames > 0) {
        const std::size_t take = std::min(frames, kStride - m_buffered);
        if (channels == 2) {
            // Stereo, the usual case, in a loop the compiler vectorises.
            float* left = m_samples.data() + m_buffered;
            float* right = left + kStride;
            for (std::size_t i = 0; i < take; ++i) {
                left[i] = interleaved[2 * i];
                right[i] = interleaved[2 * i + 1];
            }
        } else {
            for (std::size_t c = 0; c < channels; ++c) {
                float* to = m_samples.data() + c * kStride + m_buffered;
                for (std::size_t i = 0; i < take; ++i)
                    to[i] = interleaved[i * channels + c];
            }
        }
        m_buffered += take;
        interleaved += take * channels;
        frames -= take;
        readBuffered(chunkPeak);
    }
    m_lastPeak = chunkPeak;
}

void TruePeakMeter::finish()
{
    // The frames not read yet: their points would read past the last sample,
    // so their samples alone count.
    float chunkPeak = 0.0f;
    for (std::size_t c = 0; c < static_cast<std::size_t>(m_channels); ++c) {
        const float samples = largestMagnitude(m_samples.data() + c * kStride + kBehind, m_buffered - kBehind);
        m_peaks[c] = larger(m_peaks[c], samples);
        chunkPeak = larger(chunkPeak, samples);
    }
    m_lastPeak = chunkPeak;
}

double TruePeakMeter::peak(int channel) const
{
    return m_peaks[static_cast<std::size_t>(channel)];
}

double TruePeakMeter::lastPeak() const
{
    return m_lastPeak;
}

// The buffers hold frames from 8 before the first unread one; frame i of a
// buffer is read once the frames to i + 9 are there.
void TruePeakMeter::readBuffered(float& chunkPeak)
{
    if (m_buffered <= kKept)
        return;
    const std::size_t frames = m_buffered - kKept;
    const auto channels = static_cast<std::size_t>(m_channels);
    // The grid points first, on every channel: the largest of them is the
    // threshold that the points between have to pass.
    for (std::size_t c = 0; c < channels; ++c) {
        const float grid = readGrid(c, frames);
        m_peaks[c] = larger(m_peaks[c], grid);
        chunkPeak = larger(chunkPeak, grid);
    }
    for (std::size_t c = 0; c < channels; ++c)
        chunkPeak = searchBetween(c, frames, chunkPeak);
    m_uncounted -= std::min(m_uncounted, frames);
    for (std::size_t c = 0; c < channels; ++c) {
        float* samples = m_samples.data() + c * kStride;
        std::memmove(samples, samples + frames, kKept * sizeof(float));
        float* halfway = m_halfway.data() + c * kStride;
        std::memmove(halfway, halfway + frames, kKept * sizeof(float));
    }
    m_buffered = kKept;
}

float TruePeakMeter::readGrid(std::size_t channel, std::size_t frames)
{
    const float* x = m_samples.data() + channel * kStride;
    float* z = m_halfway.data() + channel * kStride;
    // Those of the frames read and of the one after them, for its bound.
    const std::size_t end = kBehind + frames;
    // The taps in registers: z might alias them as far as the compiler knows.
    std::array<Float4, kTaps / 2> taps{};
    for (std::size_t t = 0; t < taps.size(); ++t)
        taps[t] = Float4{} + m_halfwayTaps[t];
    std::size_t i = kBehind;
    for (; i + 4 <= end + 1; i += 4) {
        Float4 sum{};
        for (std::size_t t = 0; t < taps.size(); ++t)
            sum += taps[t] * (load(x + i - 7 + t) + load(x + i + 8 - t));
        store(z + i, sum);
    }
    for (; i <= end; ++i) {
        float sum = 0.0f;
        for (std::size_t t = 0; t < m_halfwayTaps.size(); ++t)
            sum += m_halfwayTaps[t] * (x[i - 7 + t] + x[i + 8 - t]);
        z[i] = sum;
    }
    float grid = 0.0f;
    GroupMaxima* groups = m_groups.data() + channel * kGroups;
    for (std::size_t s = kBehind; s < end; s += kGroup, ++groups) {
        // The group's own grid points; the grid points the bounds of its
        // intervals read, to z[s - 1] and x[s + n] and z[s + n]; the samples
        // the rest of their points read, x[s - 8] to x[s + n + 8].
        const std::size_t n = std::min(kGroup, end - s);
        float samples = 0.0f;
        float own = 0.0f;
        if (n == kGroup) {
            const Float4 xs = columnMagnitudes<kGroup / 4>(x + s);
            own = largest(larger(xs, columnMagnitudes<kGroup / 4>(z + s)));
            samples = largest(larger(xs, larger(columnMagnitudes<2>(x + s - kBehind), columnMagnitudes<2>(x + s + n))));
            samples = larger(samples, std::fabs(x[s + n + 8]));
        } else {
            samples = largestMagnitude(x + s, n);
            own = larger(samples, largestMagnitude(z + s, n));
            samples = larger(samples,
                             larger(largestMagnitude(x + s - kBehind, kBehind), largestMagnitude(x + s + n, kAhead)));
        }
        grid = larger(grid, own);
        groups->grid = larger(larger(own, std::fabs(z[s - 1])), larger(std::fabs(x[s + n]), std::fabs(z[s + n])));
        groups->samples = samples;
    }
    if (m_uncounted > 0) {
        // The first halfway points read the silence before the signal: they
        // bound their neighbours above, but do not count themselves.
        const std::size_t uncounted = std::min(m_uncounted, frames);
        grid = larger(largestMagnitude(x + kBehind, frames),
                      largestMagnitude(z + kBehind + uncounted, frames - uncounted));
    }
    return grid;
}

float TruePeakMeter::searchBetween(std::size_t channel, std::size_t frames, float chunkPeak)
{
    const float* x = m_samples.data() + channel * kStride;
    const float* z = m_halfway.data() + channel * kStride;
    const GroupMaxima* groups = m_groups.data() + channel * kGroups;
    float& peak = m_peaks[channel];
    const float near = m_nearWeight;
    const float far = m_farWeight;
    const std::size_t end = kBehind + frames;
    for (std::size_t s = kBehind; s < end; s += kGroup, ++groups) {
        // A value of the group counts if it exceeds the channel's peak or the chunk's.
        const float rest = m_restWeight * groups->samples;
        if ((near + far) * groups->grid + rest <= std::min(chunkPeak, peak))
            continue;
        for (std::size_t i = std::max(s, kBehind + m_uncounted); i < std::min(s + kGroup, end); ++i) {
            const float x0 = std::fabs(x[i]);
            const float z0 = std::fabs(z[i]);
            const float x1 = std::fabs(x[i + 1]);
            const float before = near * larger(x0, z0) + far * larger(std::fabs(z[i - 1]), x1) + rest;
            const float after = near * larger(z0, x1) + far * larger(x0, std::fabs(z[i + 1])) + rest;
            for (const auto& [bound, segment] : {std::pair{before, 0}, std::pair{after, 1}})
                if (bound > std::min(chunkPeak, peak)) {
                    const float v = segmentPeak(x + i, segment);
                    peak = larger(peak, v);
                    chunkPeak = larger(chunkPeak, v);
                }
        }
    }
    return chunkPeak;
}

float TruePeakMeter::segmentPeak(const float* x, int segment) const
{
    const float* taps = m_segmentTaps.data() + static_cast<std::size_t>(segment) * kTaps * kLanes;
    const float* window = x - 7;
    Float4 first{};
    Float4 second{};
    for (std::size_t t = 0; t < kTaps; ++t) {
        first += load(taps + t * kLanes) * window[t];
        second += load(taps + t * kLanes + 4) * window[t];
    }
    return largest(larger(magnitude(first), magnitude(second)));
}

} // namespace dsp
