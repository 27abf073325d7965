/*
 * Renders a test tone into interleaved float blocks and takes in changes of level, tone and a stop
 * request as it goes. Level and stop arrive through atomics and a new tone through a mutex-guarded
 * slot, so render() picks them up without waiting. A tone of the same shape on the same channels
 * is crossfaded in; a different one starts once the old has faded out. The level ramp and the fade
 * envelope multiply, so both can run at once. After stop(), render() must still be called until
 * the fade reaches zero, where finished() turns true.
 */
#include "dsp/ToneGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace dsp {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kSilence = -std::numeric_limits<double>::infinity();

static_assert(std::atomic<double>::is_always_lock_free, "render() must not wait for setLevel()");

double amplitudeOf(double dbfs)
{
    return std::pow(10.0, dbfs / 20.0); // 0 for -infinity
}

int framesOf(double seconds, int rate)
{
    // At least one frame, since render() divides by these counts.
    return std::max(1, static_cast<int>(std::lround(seconds * rate)));
}

} // namespace

ToneGenerator::ToneGenerator(const Tone& tone, int rate, int channels)
    : m_rate(std::max(1, rate)), m_channels(std::max(1, channels)), m_fadeFrames(framesOf(kToneFadeSeconds, m_rate)),
      m_rampFrames(framesOf(kToneRampSeconds, m_rate)), m_targetDbfs(kSilence), m_voice(voiceOf(tone)),
      m_seenDbfs(kSilence)
{
}

ToneGenerator::Voice ToneGenerator::voiceOf(const Tone& tone) const
{
    Voice voice;
    // Built at 0 dBFS, so that m_gain alone sets the level and a level change needs no new
    // harmonics.
    voice.sum = HarmonicSum(harmonicsOf(tone.shape, tone.frequency, m_rate, 0.0));
    // Kept below one turn, so that render() can wrap the phase with a single subtraction.
    voice.step = std::fmod(kTwoPi * tone.frequency / m_rate, kTwoPi);
    voice.shape = tone.shape;
    voice.channels = tone.channels;
    return voice;
}

void ToneGenerator::setLevel(double rmsDbfs)
{
    // NaN equals nothing, itself included, so followLevel() would restart its ramp on every call.
    if (std::isnan(rmsDbfs))
        rmsDbfs = kSilence;
    m_targetDbfs.store(rmsDbfs, std::memory_order_relaxed);
}

void ToneGenerator::setTone(const Tone& tone)
{
    Voice voice = voiceOf(tone); // made here, so that render() never allocates
    const std::lock_guard<std::mutex> lock(m_pendingMutex);
    std::swap(m_pending, voice);
    m_hasPending = true;
    // The tone it replaces is freed here as well, after the lock.
}

void ToneGenerator::stop()
{
    m_stopping.store(true, std::memory_order_relaxed);
}

bool ToneGenerator::finished() const
{
    return m_finished.load(std::memory_order_acquire);
}

void ToneGenerator::takePendingTone()
{
    // While setTone() holds the lock the tone stays pending, and a later call takes it.
    const std::unique_lock<std::mutex> lock(m_pendingMutex, std::try_to_lock);
    if (!lock.owns_lock() || !m_hasPending)
        return;
    // Swapped, not copied: the old m_next goes back into the slot, where setTone() later frees it.
    std::swap(m_next, m_pending);
    m_hasPending = false;
    // The same shape on the same channels glides; a fade-out under way turns
    // back into a fade-in from where it stands.
    m_gliding = m_next.shape == m_voice.shape && m_next.channels == m_voice.channels;
    m_switching = !m_gliding;
    m_glide = 0;
}

void ToneGenerator::followLevel(double rmsDbfs)
{
    if (!m_started) {
        // The fade-in brings the first level in.
        m_started = true;
        m_seenDbfs = rmsDbfs;
        m_gain = m_rampTo = amplitudeOf(rmsDbfs);
        m_rampPosition = m_rampFrames;
        return;
    }
    if (rmsDbfs == m_seenDbfs)
        return;
    m_seenDbfs = rmsDbfs;
    // Starts from the gain as it stands, so that a change in mid-ramp makes no jump.
    m_rampFrom = m_gain;
    m_rampTo = amplitudeOf(rmsDbfs);
    m_rampPosition = 0;
}

void ToneGenerator::write(float* frame, float value) const
{
    if (m_channels == 1) {
        frame[0] = value;
        return;
    }
    if (m_voice.channels != ToneChannels::Right)
        frame[0] = value;
    // Channels past the second keep the zeros that render() filled in.
    if (m_voice.channels != ToneChannels::Left)
        frame[1] = value;
}

void ToneGenerator::render(float* interleaved, std::size_t frames)
{
    const auto channels = static_cast<std::size_t>(m_channels);
    std::fill(interleaved, interleaved + frames * channels, 0.0f);
    if (m_finished.load(std::memory_order_relaxed))
        return;
    followLevel(m_targetDbfs.load(std::memory_order_relaxed));
    const bool stopping = m_stopping.load(std::memory_order_relaxed);
    if (!m_gliding)
        takePendingTone(); // else as the crossfade ends

    for (std::size_t n = 0; n < frames; ++n) {
        // A raised cosine: 0 at m_fade 0, 0.5 halfway and 1 at m_fadeFrames.
        const double envelope = m_fade >= m_fadeFrames
                                    ? 1.0
                                    : 0.5 - 0.5 * std::cos(kPi * static_cast<double>(m_fade) / m_fadeFrames);
        const double gain = m_gain * envelope;
        if (gain != 0.0) {
            double value = m_voice.sum.at(m_phase);
            if (m_gliding) {
                const double part = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(m_glide) / m_fadeFrames);
                value += part * (m_next.sum.at(m_phase) - value);
            }
            write(interleaved + n * channels, static_cast<float>(gain * value));
        }

        // From the first crossfade frame on, the phase runs at the new tone's step and both voices
        // read it, so the swap at the end makes no phase jump.
        m_phase += m_gliding ? m_next.step : m_voice.step;
        if (m_gliding && ++m_glide >= m_fadeFrames) {
            std::swap(m_voice, m_next);
            m_gliding = false;
            takePendingTone(); // a tone set during the crossfade comes next
        }
        if (m_phase >= kTwoPi)
            m_phase -= kTwoPi;
        else if (m_phase < 0.0)
            m_phase += kTwoPi;
        if (m_rampPosition < m_rampFrames) {
            ++m_rampPosition;
            m_gain = m_rampPosition == m_rampFrames
                         ? m_rampTo
                         : m_rampFrom + (m_rampTo - m_rampFrom) * m_rampPosition / m_rampFrames;
        }

        if (!stopping && !m_switching) {
            m_fade = std::min(m_fade + 1, m_fadeFrames);
        } else if (m_fade > 0) {
            --m_fade;
        } else if (stopping) {
            // A stop wins over a waiting switch. The rest of the block is already zero.
            m_finished.store(true, std::memory_order_release);
            return;
        } else {
            // Faded out: the next tone starts from phase 0 and fades in.
            std::swap(m_voice, m_next);
            m_switching = false;
            m_phase = 0.0;
        }
    }
}

} // namespace dsp
