/*
 * Opens an input device, feeds its sound to a level meter and publishes the levels as signals.
 * listen() sets up the source and the meter; from then on arriving data drives readAvailable(),
 * which converts whole frames, adds them to the meter and emits a reading once enough sound has
 * passed. Failures end in stopped(), from listen() itself or later through sourceStateChanged().
 * Every ending goes through release(), which emits nothing, so the caller decides what is told.
 */
#include "audio/InputMeter.h"

#include "audio/AudioFormats.h"
#include "audio/ServerText.h"

#include <QAudioSource>
#include <QTimer>

namespace audio {
namespace {

QString failureText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return InputMeter::tr("The input could not be opened.");
    case QAudio::IOError:
    case QAudio::UnderrunError:
        return InputMeter::tr("The input stopped giving sound.");
    case QAudio::FatalError:
        return InputMeter::tr("The sound server stopped the input.");
    case QAudio::NoError:
        break;
    }
    return {};
}

} // namespace

InputMeter::InputMeter(QObject* parent) : QObject(parent) {}

InputMeter::~InputMeter()
{
    release();
}

void InputMeter::listen(const QAudioDevice& device, dsp::Ballistics ballistics)
{
    release();
    m_format = streamFormat(device);
    // The device is asked as well, because streamFormat() fills in a rate, channels and a sample
    // type even where there is no device.
    if (device.isNull() || !m_format.isValid()) {
        emit stopped(tr("There is no audio input to listen to."));
        return;
    }
    m_meter.emplace(m_format.sampleRate(), m_format.channelCount(), ballistics);
    m_framesSincePublished = 0;
    m_source = std::make_unique<QAudioSource>(device, m_format);
    // bytesForDuration() takes microseconds. At 48000 Hz with two float channels, 40 ms are 1920
    // frames of 8 bytes, or 15360 bytes.
    m_source->setBufferSize(static_cast<qsizetype>(m_format.bytesForDuration(qint64{kBufferMilliseconds} * 1000)));
    connect(m_source.get(), &QAudioSource::stateChanged, this, &InputMeter::sourceStateChanged);
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
        // Fatal at once: Qt has no connection to the server.
        const QString reason = m_source->error() == QAudio::FatalError ? unreachableServerText()
                                                                       : failureText(m_source->error());
        // Read before release(), which deletes the source that holds the error.
        const bool unreachable = m_source->error() == QAudio::FatalError;
        release();
        if (unreachable)
            emit serverUnreachable();
        // The reason is empty when the source gave no device to read from yet reported no error.
        emit stopped(reason.isEmpty() ? tr("The input could not be opened.") : reason);
        return;
    }
    connect(m_input.data(), &QIODevice::readyRead, this, &InputMeter::readAvailable);
    emit listening();
}

void InputMeter::setBallistics(dsp::Ballistics ballistics)
{
    if (m_meter)
        m_meter->setBallistics(ballistics);
}

void InputMeter::resetClip()
{
    if (m_meter)
        m_meter->resetClip();
}

void InputMeter::stop()
{
    if (!m_source)
        return;
    release();
    emit stopped(QString());
}

void InputMeter::readAvailable()
{
    if (!m_input || !m_meter)
        return;
    // Whole frames only: a part of one waits for the rest.
    m_pending += m_input->readAll();
    // With 8-byte frames, 20 pending bytes give 2 frames; 16 bytes are converted and 4 stay.
    const int frameBytes = std::max(1, m_format.bytesPerFrame());
    const qint64 frames = m_pending.size() / frameBytes;
    toFloats(m_format, m_pending.constData(), frames * frameBytes, m_samples);
    m_pending.remove(0, frames * frameBytes);
    m_meter->add(m_samples.data(), static_cast<std::size_t>(frames));
    m_framesSincePublished += frames;
    // At 48000 Hz this holds from 1920 frames on. The count restarts at zero, so a larger block
    // still gives one reading.
    if (m_framesSincePublished * kReadingsPerSecond >= m_format.sampleRate()) {
        m_framesSincePublished = 0;
        emit reading(MeterReading{m_meter->levels()});
    }
}

void InputMeter::sourceStateChanged()
{
    if (!m_source || m_source->state() != QAudio::StoppedState || m_source->error() == QAudio::NoError)
        return;
    const QString reason = failureText(m_source->error());
    // Put off until the source's signal has returned, since release() deletes the source that is
    // emitting it. By then stop() may have released it and told so, hence the check inside.
    QTimer::singleShot(0, this, [this, reason] {
        if (!m_source)
            return;
        release();
        emit stopped(reason);
    });
}

void InputMeter::release()
{
    // Disconnected first, so that stopping the source does not call back into this object. The
    // device belongs to the source and is only forgotten here, not deleted.
    if (m_input)
        m_input->disconnect(this);
    m_input = nullptr;
    if (m_source) {
        m_source->disconnect(this);
        // Stopped before it is deleted, or PulseAudio's stream is read
        // from after it is gone (an assertion in libpulse ends the program).
        m_source->stop();
    }
    m_source.reset();
    m_meter.reset();
    m_pending.clear();
}

} // namespace audio
