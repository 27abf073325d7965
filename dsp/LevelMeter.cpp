#include "dsp/LevelMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dsp {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSilence = -std::numeric_limits<double>::infinity();

// The meter keeps its sums and maxima in blocks of 10 ms: the r.m.s. over
// the last 30 of them and the block being filled, the peak over the last 10
// and that one.
constexpr double kBlockSeconds = 0.010;
constexpr std::int64_t kRmsBlocks = 30;
constexpr std::int64_t kPeakBlocks = 10;
constexpr std::int64_t kHoldBlocks = 200;
// A 16-bit converter's largest code.
constexpr float kClipLevel = 32767.0f / 32768.0f;
// Below this (-200 dBFS) a ballistic's state is silence, before it decays
// into denormal numbers.
constexpr double kFloor = 1e-10;

// PPM: the rectified magnitude charges the reading with this time constant
// whenever it exceeds it, chosen so that a 5 ms burst of 5 kHz (or 1 kHz)
// reads 2.0 dB below the steady tone (a 10 ms burst then reads 0.7 dB low, a
// 3 ms one 3.6 dB); the reading falls 20 dB in 1.7 s.
constexpr double kPpmAttackSeconds = 0.001355;
constexpr double kPpmFallDb = 20.0;
constexpr double kPpmFallSeconds = 1.7;
// Between the peaks of a steady 1 kHz sine the reading falls a little, so
// that it stands this far below the sine's amplitude (-0.163 to -0.158 dB
// at 44.1 to 96 kHz): the reading is raised by as much.
constexpr double kPpmSineReadingDb = -0.161;

// VU: the rectified magnitude through a second-order low-pass of damping
// 0.8127, whose step response overshoots by 1.25 %, with the natural
// frequency (13.512 rad/s, 2.15 Hz) at which it first reaches 99 % of the
// step at 300 ms. The rectified average of a sine is 2 / pi of its amplitude.
constexpr double kVuDamping = 0.8127;
constexpr double kVuNaturalFrequency = 13.512; // rad/s
constexpr double kVuSineScale = kPi / 2.0;

double dbOf(double amplitude)
{
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : kSilence;
}

// One channel's frames: the sum of squares and the largest magnitude go on,
// and `follow` takes each rectified sample and returns the ballistics' level
// after it, whose highest goes on in `highest`.
template <typename Follow>
void scan(const float* x, std::size_t stride, std::size_t frames, double& sum, float& max, double& highest,
          Follow follow)
{
    for (std::size_t n = 0; n < frames; ++n) {
        const float v = x[n * stride];
        const float magnitude = std::fabs(v);
        sum += static_cast<double>(v) * v;
        max = std::max(max, magnitude);
        highest = std::max(highest, follow(static_cast<double>(magnitude)));
    }
}

} // namespace

LevelMeter::LevelMeter(int rate, int channels, Ballistics ballistics)
    : m_rate(std::max(1, rate)), m_channels(std::max(1, channels)), m_ballistics(ballistics),
      m_blockFrames(static_cast<std::size_t>(std::max(1L, std::lround(kBlockSeconds * m_rate)))),
      m_channel(static_cast<std::size_t>(m_channels)),
      m_blockSums(static_cast<std::size_t>(kRmsBlocks * m_channels), 0.0),
      m_blockMaxima(static_cast<std::size_t>(kPeakBlocks * m_channels), 0.0f),
      m_ppmAttack(1.0 - std::exp(-1.0 / (kPpmAttackSeconds * m_rate))),
      m_ppmRelease(std::pow(10.0, -kPpmFallDb / 20.0 / (kPpmFallSeconds * m_rate)))
{
    // The filter's state (output y, slope v) after one frame T of a constant
    // input u: x' = Phi x + Gamma u, Phi = exp(A T) with
    // A = [[0, 1], [-w^2, -2 zeta w]]. Gamma is taken as (1 - Phi) applied to
    // a steady state, so that a steady input reads exactly itself.
    const double w = kVuNaturalFrequency;
    const double sigma = kVuDamping * w;
    const double wd = w * std::sqrt(1.0 - kVuDamping * kVuDamping);
    const double t = 1.0 / m_rate;
    const double decay = std::exp(-sigma * t);
    const double c = std::cos(wd * t);
    const double s = std::sin(wd * t) / wd;
    const double phi00 = decay * (c + sigma * s);
    const double phi01 = decay * s;
    const double phi10 = -decay * w * w * s;
    const double phi11 = decay * (c - sigma * s);
    m_vuStep = {phi00, phi01, phi10, phi11, 1.0 - phi00, -phi10};
}

void LevelMeter::setBallistics(Ballistics ballistics)
{
    if (ballistics == m_ballistics)
        return;
    m_ballistics = ballistics;
    resetBallistics();
}

Ballistics LevelMeter::ballistics() const
{
    return m_ballistics;
}

int LevelMeter::channels() const
{
    return m_channels;
}

void LevelMeter::resetBallistics()
{
    for (Channel& channel : m_channel) {
        channel.ppm = 0.0;
        channel.vu = 0.0;
        channel.vuSlope = 0.0;
        channel.ppmHighest = 0.0;
        channel.vuHighest = 0.0;
    }
}

void LevelMeter::resetClip()
{
    for (Channel& channel : m_channel)
        channel.clipped = false;
}

void LevelMeter::add(const float* interleaved, std::size_t frames)
{
    const auto stride = static_cast<std::size_t>(m_channels);
    while (frames > 0) {
        const std::size_t now = std::min(frames, m_blockFrames - m_filled);
        addWithinBlock(interleaved, now);
        interleaved += now * stride;
        frames -= now;
        m_filled += now;
        if (m_filled == m_blockFrames)
            completeBlock();
    }
}

void LevelMeter::addWithinBlock(const float* interleaved, std::size_t frames)
{
    const auto stride = static_cast<std::size_t>(m_channels);
    for (std::size_t c = 0; c < stride; ++c) {
        Channel& channel = m_channel[c];
        const float* x = interleaved + c;
        // Summed onto the block's sum in frame order, so that however the
        // frames come, the sums are the same to the last bit.
        double sum = channel.blockSum;
        float max = 0.0f;
        switch (m_ballistics) {
        case Ballistics::Fast: {
            double none = 0.0;
            scan(x, stride, frames, sum, max, none, [](double) { return 0.0; });
            break;
        }
        case Ballistics::PpmType1: {
            double ppm = channel.ppm;
            const double attack = m_ppmAttack;
            const double release = m_ppmRelease;
            scan(x, stride, frames, sum, max, channel.ppmHighest, [&ppm, attack, release](double magnitude) {
                ppm = magnitude > ppm ? ppm + (magnitude - ppm) * attack : ppm * release;
                return ppm;
            });
            channel.ppm = ppm;
            break;
        }
        case Ballistics::Vu: {
            double y = channel.vu;
            double v = channel.vuSlope;
            const std::array<double, 6> k = m_vuStep;
            scan(x, stride, frames, sum, max, channel.vuHighest, [&y, &v, &k](double magnitude) {
                const double next = k[0] * y + k[1] * v + k[4] * magnitude;
                v = k[2] * y + k[3] * v + k[5] * magnitude;
                y = next;
                return y;
            });
            channel.vu = y;
            channel.vuSlope = v;
            break;
        }
        }
        channel.blockSum = sum;
        channel.blockMax = std::max(channel.blockMax, max);
        channel.peakHighest = std::max(channel.peakHighest, max);
        if (max >= kClipLevel)
            channel.clipped = true;
    }
}

void LevelMeter::completeBlock()
{
    const auto channels = static_cast<std::size_t>(m_channels);
    const auto sumSlot = static_cast<std::size_t>(m_blocks % kRmsBlocks) * channels;
    const auto maxSlot = static_cast<std::size_t>(m_blocks % kPeakBlocks) * channels;
    ++m_blocks;
    m_filled = 0;
    for (std::size_t c = 0; c < channels; ++c) {
        Channel& channel = m_channel[c];
        m_blockSums[sumSlot + c] = channel.blockSum;
        m_blockMaxima[maxSlot + c] = channel.blockMax;
        // Summed afresh from the blocks, so that no error piles up.
        channel.windowSum = 0.0;
        for (std::size_t b = c; b < m_blockSums.size(); b += channels)
            channel.windowSum += m_blockSums[b];
        channel.windowMax = 0.0f;
        for (std::size_t b = c; b < m_blockMaxima.size(); b += channels)
            channel.windowMax = std::max(channel.windowMax, m_blockMaxima[b]);

        if (channel.blockMax >= channel.hold) {
            channel.hold = channel.blockMax;
            channel.holdSince = m_blocks;
        } else if (m_blocks - channel.holdSince >= kHoldBlocks) {
            channel.hold = channel.windowMax; // held long enough: it follows the peak down
        }
        channel.blockSum = 0.0;
        channel.blockMax = 0.0f;

        if (channel.ppm < kFloor)
            channel.ppm = 0.0;
        if (channel.ppmHighest < kFloor)
            channel.ppmHighest = 0.0;
        if (std::fabs(channel.vu) < kFloor && std::fabs(channel.vuSlope) < kFloor) {
            channel.vu = 0.0;
            channel.vuSlope = 0.0;
        }
        if (channel.vuHighest < kFloor)
            channel.vuHighest = 0.0;
    }
}

std::vector<ChannelLevel> LevelMeter::levels()
{
    const auto frames = static_cast<double>(std::min(m_blocks, kRmsBlocks)) * static_cast<double>(m_blockFrames) +
                        static_cast<double>(m_filled);
    std::vector<ChannelLevel> levels;
    levels.reserve(m_channel.size());
    for (Channel& channel : m_channel) {
        ChannelLevel level{};
        const double meanSquare = frames > 0.0 ? (channel.windowSum + channel.blockSum) / frames : 0.0;
        // AES17: twice the mean square, so that a sine reads its amplitude.
        level.rmsDbfs = meanSquare > 0.0 ? 10.0 * std::log10(2.0 * meanSquare) : kSilence;
        const float peak = std::max({channel.windowMax, channel.blockMax, channel.peakHighest});
        level.peakDbfs = dbOf(peak);
        const bool held = m_blocks - channel.holdSince < kHoldBlocks;
        level.peakHoldDbfs = dbOf(held ? std::max(channel.hold, peak) : peak);
        switch (m_ballistics) {
        case Ballistics::Fast:
            level.levelDbfs = level.rmsDbfs;
            break;
        case Ballistics::PpmType1:
            level.levelDbfs = channel.ppmHighest > 0.0 ? dbOf(channel.ppmHighest) - kPpmSineReadingDb : kSilence;
            break;
        case Ballistics::Vu:
            level.levelDbfs = dbOf(channel.vuHighest * kVuSineScale);
            break;
        }
        level.clipped = channel.clipped;
        levels.push_back(level);
        // The next period starts where the ballistics stand.
        channel.ppmHighest = channel.ppm;
        channel.vuHighest = channel.vu;
        channel.peakHighest = 0.0f;
    }
    return levels;
}

} // namespace dsp
