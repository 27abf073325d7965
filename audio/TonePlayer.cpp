#include "audio/TonePlayer.h"

#include "audio/AudioFormats.h"
#include "audio/ServerText.h"
#include "audio/ToneStream.h"
#include "dsp/ToneTiming.h"

#include <QAudioSink>

namespace audio {
namespace {

constexpr int kFirstSoundCheckMilliseconds = 5;

QString failureText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return TonePlayer::tr("The output could not be opened.");
    case QAudio::IOError:
        return TonePlayer::tr("The output stopped taking the tone.");
    case QAudio::UnderrunError:
        return TonePlayer::tr("The output ran out of the tone.");
    case QAudio::FatalError:
        return TonePlayer::tr("The sound server stopped the output.");
    case QAudio::NoError:
        break;
    }
    return {};
}

} // namespace

TonePlayer::TonePlayer(QObject* parent)
    : QObject(parent)
      // Children, so that they move to the player's thread with it.
      ,
      m_playOut(this), m_watch(this)
{
    m_playOut.setSingleShot(true);
    connect(&m_playOut, &QTimer::timeout, this, [this] {
        release();
        emit stopped(QString());
    });
    connect(&m_watch, &QTimer::timeout, this, &TonePlayer::checkProgress);
}

TonePlayer::~TonePlayer()
{
    release();
}

void TonePlayer::play(const QAudioDevice& device, const dsp::Tone& tone, double rmsDbfs)
{
    release();
    m_device = device;
    m_format = streamFormat(device);
    if (device.isNull() || !m_format.isValid()) {
        emit stopped(tr("There is no audio output to play on."));
        return;
    }
    m_stream = std::make_unique<ToneStream>(m_format, tone, rmsDbfs);
    m_stream->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, m_format);
    m_sink->setBufferSize(static_cast<qsizetype>(m_format.bytesForDuration(qint64{kBufferMilliseconds} * 1000)));
    connect(m_sink.get(), &QAudioSink::stateChanged, this, &TonePlayer::sinkStateChanged);
    m_sink->start(m_stream.get());
    if (m_sink->error() != QAudio::NoError) {
        // Fatal at once: Qt has no connection to the server.
        const QString reason = m_sink->error() == QAudio::FatalError ? unreachableServerText()
                                                                     : failureText(m_sink->error());
        const bool unreachable = m_sink->error() == QAudio::FatalError;
        release();
        if (unreachable)
            emit serverUnreachable();
        emit stopped(reason);
        return;
    }
    m_playedUSecs = 0;
    m_hasPlayed = false;
    m_sincePlayed.start();
    // Often until the first sound, which sounding() tells within a few
    // milliseconds; then four times in the second a stall may last.
    m_watch.start(kFirstSoundCheckMilliseconds);
    emit started();
}

void TonePlayer::setLevel(double rmsDbfs)
{
    if (m_stream)
        m_stream->generator().setLevel(rmsDbfs);
}

void TonePlayer::setTone(const dsp::Tone& tone)
{
    if (m_stream)
        m_stream->generator().setTone(tone);
}

void TonePlayer::stop()
{
    if (!m_sink || m_playOut.isActive())
        return;
    m_stream->generator().stop();
    // The fade, and the buffer the sink holds before it, are played before
    // the sink stops: stopping at once would cut the fade off with a click.
    m_playOut.start(static_cast<int>(dsp::kToneFadeSeconds * 1000) + 2 * kBufferMilliseconds + 20);
}

void TonePlayer::sinkStateChanged()
{
    if (!m_sink || m_sink->state() != QAudio::StoppedState || m_sink->error() == QAudio::NoError)
        return;
    const QString reason = failureText(m_sink->error());
    // Not from inside the sink's own signal: it is deleted here.
    QTimer::singleShot(0, this, [this, reason] {
        if (!m_sink)
            return;
        release();
        emit stopped(reason);
    });
}

void TonePlayer::checkProgress()
{
    if (!m_sink)
        return;
    // Qt counts what it has written to the server: the first buffer is
    // written at once, and only what follows it shows that the server plays.
    const qint64 played = m_sink->processedUSecs();
    if (played != m_playedUSecs) {
        m_playedUSecs = played;
        if (played > qint64{kBufferMilliseconds} * 1000) {
            m_sincePlayed.start();
            if (!m_hasPlayed) {
                m_hasPlayed = true;
                m_watch.setInterval(kStallMilliseconds / 4);
                emit sounding();
            }
        }
        if (m_hasPlayed)
            return;
    }
    if (m_sincePlayed.elapsed() < (m_hasPlayed ? kStallMilliseconds : kStartMilliseconds))
        return;
    const QString reason = m_hasPlayed
                               ? tr("The device or the sound server went away (nothing played for a second).")
                               : tr("The device or the sound server went away (nothing played in %n second(s)).",
                                    nullptr, kStartMilliseconds / 1000);
    release();
    emit stopped(reason);
}

void TonePlayer::release()
{
    m_playOut.stop();
    m_watch.stop();
    if (m_sink) {
        m_sink->disconnect(this);
        // Stopped before it is deleted: the PulseAudio stream is torn down
        // on its own terms, not under a callback still running.
        m_sink->stop();
    }
    m_sink.reset();
    m_stream.reset();
}

} // namespace audio
