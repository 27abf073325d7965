/*
 * Tracks the largest absolute sample value of each channel across all calls, and separately the
 * largest over all channels within the latest add(). The two have different lifetimes: m_peaks
 * only ever rises, while m_lastPeak starts again with each block.
 */
#include "measure/TruePeak.h"

#include <algorithm>
#include <cmath>

namespace measure {

// Placeholder until the oversampling filter lands: the sample peak.
TruePeakMeter::TruePeakMeter(int channels, int /*rate*/)
    : m_channels(channels), m_peaks(static_cast<std::size_t>(channels))
{
}

void TruePeakMeter::add(const float* interleaved, std::size_t frames)
{
    // Reset even when `frames` is 0, so a caller wanting a block's peak must read lastPeak()
    // before the next add().
    m_lastPeak = 0.0;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < m_channels; ++c) {
            const double v = std::fabs(
                interleaved[i * static_cast<std::size_t>(m_channels) + static_cast<std::size_t>(c)]);
            m_peaks[static_cast<std::size_t>(c)] = std::max(m_peaks[static_cast<std::size_t>(c)], v);
            m_lastPeak = std::max(m_lastPeak, v);
        }
}

void TruePeakMeter::finish() {}

double TruePeakMeter::peak(int channel) const
{
    return m_peaks[static_cast<std::size_t>(channel)];
}

double TruePeakMeter::lastPeak() const
{
    return m_lastPeak;
}

} // namespace measure
