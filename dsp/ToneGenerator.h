#pragma once

#include "dsp/Tone.h"
#include "dsp/ToneHarmonics.h"
#include "dsp/ToneTiming.h"

#include <atomic>
#include <cstddef>
#include <mutex>

// A test tone made as it plays: the tone files' sine, band-limited square or
// triangle, on the left, the right or both channels of an interleaved
// stream. The level follows setLevel() with a gain ramp of 20 ms, the tone
// fades in and out over 10 ms (raised cosine), and another frequency is
// crossfaded in over as long, so that nothing clicks.
// setLevel(), setTone() and stop() may be called from any thread while
// another renders; render() never waits for them (no lock it must wait for,
// no allocation).
namespace dsp {

class ToneGenerator {
public:
    // `rate` in Hz, `channels` the stream's interleaved channels (1 or more;
    // with 1 the channel choice is moot, with more than 2 the others are silent).
    ToneGenerator(const Tone& tone, int rate, int channels);

    // The tone's r.m.s. (AES17) in dBFS; -infinity (and NaN) for silence, the
    // level until the first call. Reached over kToneRampSeconds from wherever
    // the gain stands; a level set before the first render() holds from its
    // first frame.
    void setLevel(double rmsDbfs);
    // Another frequency alone: the new tone is crossfaded in over 10 ms from
    // the phase where the old one stands, at the same level (a sweep keeps its
    // level). Another shape or channel: the tone fades out, changes and fades
    // back in.
    void setTone(const Tone& tone);
    // Fades out; finished() once the fade has been rendered. For good: a
    // later setTone() is not played.
    void stop();
    bool finished() const;

    // The next `frames` frames; silence once finished. The first call starts
    // the fade-in.
    void render(float* interleaved, std::size_t frames);

private:
    // A tone ready to play: its harmonics at 0 dBFS and its phase step.
    struct Voice {
        HarmonicSum sum;
        double step = 0.0; // radians per frame
        level::WaveShape shape = level::WaveShape::Sine;
        ToneChannels channels = ToneChannels::Both;
    };

    Voice voiceOf(const Tone& tone) const;
    // The tone setTone() left, if the lock is free at once.
    void takePendingTone();
    // Follows a new target level, from the gain where it stands.
    void followLevel(double rmsDbfs);
    void write(float* frame, float value) const;

    const int m_rate;
    const int m_channels;
    const int m_fadeFrames;
    const int m_rampFrames;

    // Set from any thread.
    std::atomic<double> m_targetDbfs;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_finished{false};
    std::mutex m_pendingMutex;
    Voice m_pending;           // guarded by m_pendingMutex
    bool m_hasPending = false; // guarded by m_pendingMutex

    // render()'s own.
    Voice m_voice;
    Voice m_next; // played after the fade-out when m_switching, crossfaded into when m_gliding
    bool m_switching = false;
    bool m_gliding = false;
    int m_glide = 0; // frames into the crossfade
    bool m_started = false;
    double m_phase = 0.0; // of the fundamental, in [0, 2 pi)
    int m_fade = 0;       // frames into the fade-in: 0 silent, m_fadeFrames full
    double m_seenDbfs;
    double m_gain = 0.0; // linear amplitude of the 0 dBFS tone
    double m_rampFrom = 0.0;
    double m_rampTo = 0.0;
    int m_rampPosition = 0; // frames into the ramp; m_rampFrames once there
};

// The largest magnitude of `tone` at `rmsDbfs` at `rate` (a band-limited
// square overshoots its level): above 1 it would pass full scale.

} // namespace dsp
