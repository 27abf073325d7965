/*
 * Feeds a signal to a libebur128 meter block by block and keeps the largest momentary and
 * short-term loudness, with one short-term value per block. Blocks of exactly 100 ms leave their
 * mean squares in a short list from which both windows are averaged; for other blocks, or while
 * the list is too short, the meter is asked for the window. The integrated loudness and the range
 * are read from the meter at the end, when everything is copied into the measurement. Blocks must
 * therefore come in order, and all of them before finish().
 */
#include "measure/LoudnessTrack.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>

namespace measure {
namespace {

// A figure the meter gave; none where it gave none or found silence.
std::optional<double> finite(int status, double value)
{
    // The meter reports silence as minus infinity with a success status, so the status alone is
    // not enough.
    if (status != EBUR128_SUCCESS || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The first value found becomes the maximum, with no floor value to start from; an empty one
// changes nothing.
void keepLargest(std::optional<double>& largest, const std::optional<double>& value)
{
    if (value)
        largest = std::max(largest.value_or(*value), *value);
}

constexpr std::size_t kMomentaryBlocks = 4;
constexpr std::size_t kShortTermBlocks = 30;

// The meter's loudness of a mean square, and the mean square of its loudness.
double loudnessOf(double energy)
{
    // A mean square of 1 gives -0.691, and energyOf() undoes this, with minus infinity going back
    // to 0.
    return 10.0 * (std::log(energy) / std::log(10.0)) - 0.691;
}
double energyOf(double loudness)
{
    return std::isfinite(loudness) ? std::pow(10.0, (loudness + 0.691) / 10.0) : 0.0;
}

// The loudness of the mean of the last `blocks` mean squares; none in silence.
std::optional<double> meanLoudness(const std::vector<double>& energies, std::size_t blocks)
{
    // The list must hold at least `blocks` entries, or the unsigned start index would wrap.
    double sum = 0.0;
    for (std::size_t i = energies.size() - blocks; i < energies.size(); ++i)
        sum += energies[i];
    if (!(sum > 0.0))
        return std::nullopt;
    return loudnessOf(sum / static_cast<double>(blocks));
}

} // namespace

struct LoudnessTrack::Meter {
    ebur128_state* state = nullptr;

    Meter(int channels, int rate)
        : state(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(rate),
                             EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_M | EBUR128_MODE_S))
    {
    }
    ~Meter()
    {
        // The state is null when ebur128_init failed, and there is then nothing to destroy.
        if (state)
            ebur128_destroy(&state);
    }
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;
};

// A rate of 44100 gives blocks of 4410 frames, while 11025 has no whole 100 ms and leaves m_block
// at 0. The 400 ms are rounded up to a whole frame: 3200.4 becomes 3201 at a rate of 8001.
LoudnessTrack::LoudnessTrack(int channels, int rate)
    : m_meter(std::make_unique<Meter>(channels, rate)),
      m_block(rate % 10 == 0 ? static_cast<std::size_t>(rate / 10) : 0),
      m_momentaryFrames((static_cast<std::int64_t>(rate) * 4 + 9) / 10),
      m_shortTermFrames(static_cast<std::int64_t>(rate) * 3)
{
}

LoudnessTrack::~LoudnessTrack() = default;

bool LoudnessTrack::ok() const
{
    return m_meter->state != nullptr;
}

void LoudnessTrack::add(const float* frames, std::size_t count)
{
    ebur128_state* state = m_meter->state;
    if (!state || count == 0)
        return;
    // The block goes in before any window is read, so each window ends with its last frame.
    ebur128_add_frames_float(state, frames, count);
    m_fed += static_cast<std::int64_t>(count);
    // A block of 100 ms exactly: its mean square, and the windows from those
    // of the blocks just before it.
    const bool whole = m_block != 0 && count == m_block;
    if (whole) {
        double window = -HUGE_VAL;
        // The last 100 ms are just this block, so the result is its own loudness, turned back into
        // a mean square below.
        const int status = ebur128_loudness_window(state, 100, &window);
        if (m_energies.size() == kShortTermBlocks)
            m_energies.erase(m_energies.begin());
        m_energies.push_back(status == EBUR128_SUCCESS ? energyOf(window) : 0.0);
    } else {
        // A block of another length breaks the run: the list starts again, so that a mean never
        // spans a gap or unequal blocks.
        m_energies.clear();
    }
    // Before 400 ms and 3 s the meter's window would count silence before the start.
    std::optional<double> shortTerm;
    // At 48000 Hz this is 19200 frames, reached with the fourth block of 4800.
    if (m_fed >= m_momentaryFrames) {
        if (whole && m_energies.size() >= kMomentaryBlocks) {
            keepLargest(m_maxMomentary, meanLoudness(m_energies, kMomentaryBlocks));
        } else {
            double momentary = -HUGE_VAL;
            const int status = ebur128_loudness_momentary(state, &momentary);
            keepLargest(m_maxMomentary, finite(status, momentary));
        }
    }
    // The same with 3 s: until then the block's short-term value stays empty.
    if (m_fed >= m_shortTermFrames) {
        if (whole && m_energies.size() == kShortTermBlocks) {
            shortTerm = meanLoudness(m_energies, kShortTermBlocks);
        } else {
            double value = -HUGE_VAL;
            const int status = ebur128_loudness_shortterm(state, &value);
            shortTerm = finite(status, value);
        }
        keepLargest(m_maxShortTerm, shortTerm);
    }
    // Pushed even when empty, so that an index here is the index of the timeline point.
    m_shortTerm.push_back(shortTerm);
}

void LoudnessTrack::finish(Measurement& measurement) const
{
    ebur128_state* state = m_meter->state;
    if (!state)
        return;
    Loudness& loudness = measurement.loudness;
    double integrated = -HUGE_VAL;
    const int status = ebur128_loudness_global(state, &integrated);
    loudness.integratedLufs = finite(status, integrated);
    // The range is left unset when there is no integrated loudness, as in silence.
    if (loudness.integratedLufs) {
        double range = 0.0;
        if (ebur128_loudness_range(state, &range) == EBUR128_SUCCESS)
            loudness.rangeLu = range;
    }
    loudness.maxMomentaryLufs = m_maxMomentary;
    loudness.maxShortTermLufs = m_maxShortTerm;
    // The shorter of the two lengths bounds the copy, so neither list is read or written past its
    // end.
    const std::size_t points = std::min(m_shortTerm.size(), measurement.timeline.size());
    for (std::size_t i = 0; i < points; ++i)
        measurement.timeline[i].shortTermLufs = m_shortTerm[i];
}

} // namespace measure
