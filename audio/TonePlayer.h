#pragma once

#include "dsp/ToneGenerator.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QAudioSink;

namespace audio {

class ToneStream;

// Plays a test tone on an output device until it is stopped: it fades in,
// follows setLevel() with a 20 ms ramp, and fades out on stop(), which
// reports stopped() once the device has played the fade. A device that
// fails or goes away stops it with the reason. It lives on one thread
// (the audio thread of a window, or a command's main thread) and is
// called there.
class TonePlayer : public QObject {
    Q_OBJECT

public:
    explicit TonePlayer(QObject* parent = nullptr);
    ~TonePlayer() override;

    // Plays `tone` at `rmsDbfs` (AES17) on `device`, in place of what plays.
    // started() or stopped() with the reason tells how it went.
    void play(const QAudioDevice& device, const dsp::Tone& tone, double rmsDbfs);
    // -infinity fades to silence and keeps playing it.
    void setLevel(double rmsDbfs);
    void setTone(const dsp::Tone& tone);
    void stop();

    bool isPlaying() const { return m_sink != nullptr; }
    QAudioFormat format() const { return m_format; }

    // The sink's own buffer: what is played after a change is rendered.
    // Not less: with 50 ms, Qt 6.4's PulseAudio sink wrote one 20 ms period
    // (7680 bytes) and waited for room for a whole next one, while the
    // server waited for its pre-buffer (9608 bytes) before it played: the
    // stream never started, and nothing played. At 60 to 70 ms it played
    // with dropouts now and then.
    static constexpr int kBufferMilliseconds = 100;
    // A sink whose played time stands still this long, once it has played,
    // has failed, whether or not Qt says so (6.4 does not when PulseAudio
    // kills the stream).
    static constexpr int kStallMilliseconds = 1000;
    // A sink that has not played yet may be waiting for its device: a
    // suspended sink resumes, a loaded server takes its time. It has failed
    // only when nothing has played this long after play().
    static constexpr int kStartMilliseconds = 5000;

signals:
    void started();
    // The output has begun to play the tone (more than its first buffer has
    // been taken): what it plays is heard from about now.
    void sounding();
    // Played out after stop(), with an empty reason; else the device's failure.
    void stopped(const QString& reason);
    // Just before stopped(): Qt has no connection to its sound server, and
    // this process will not get one again.
    void serverUnreachable();

private:
    void sinkStateChanged();
    void checkProgress();
    void release();

    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<ToneStream> m_stream;
    QTimer m_playOut; // after the fade-out, until the buffer has played it
    QTimer m_watch;   // while it plays: is the sink still playing?
    qint64 m_playedUSecs = 0;
    bool m_hasPlayed = false; // more than its first buffer has been taken
    QElapsedTimer m_sincePlayed;
};

} // namespace audio
