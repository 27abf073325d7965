#include "dsp/SteadyLevel.h"

#include <algorithm>
#include <cmath>

namespace dsp {

SteadyLevel::SteadyLevel(const SteadyRule& rule) : m_rule(rule) {}

void SteadyLevel::reset()
{
    m_readings.clear();
}

std::optional<double> SteadyLevel::add(double seconds, double levelDbfs)
{
    if (!std::isfinite(seconds) || (!m_readings.empty() && seconds < m_readings.back().seconds))
        m_readings.clear();
    // Silence, or a level at or below the floor, is never part of a steady span.
    if (!std::isfinite(levelDbfs) || levelDbfs <= m_rule.floorDbfs || !std::isfinite(seconds)) {
        m_readings.clear();
        return std::nullopt;
    }
    m_readings.push_back({seconds, levelDbfs});

    // The readings that share a band with the new one, from the newest back.
    double low = levelDbfs;
    double high = levelDbfs;
    auto kept = m_readings.end() - 1;
    while (kept != m_readings.begin()) {
        const double dbfs = (kept - 1)->dbfs;
        if (std::max(high, dbfs) - std::min(low, dbfs) > 2.0 * m_rule.withinDb)
            break;
        --kept;
        low = std::min(low, dbfs);
        high = std::max(high, dbfs);
    }
    m_readings.erase(m_readings.begin(), kept);
    // Only the last one at or before the span's start is needed of the older ones.
    const double start = seconds - m_rule.seconds;
    while (m_readings.size() > 1 && m_readings[1].seconds <= start)
        m_readings.pop_front();

    if (m_readings.front().seconds > start)
        return std::nullopt;
    high = levelDbfs;
    for (const Reading& reading : m_readings)
        high = std::max(high, reading.dbfs);
    return high;
}

} // namespace dsp
