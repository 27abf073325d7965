#pragma once

#include "audio/MeterReading.h"
#include "dsp/LevelMeter.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QAudioSource;
class QIODevice;

namespace audio {

// Meters an input device: its samples go through a dsp::LevelMeter and
// the meter's reading is published 25 times a second of sound. A
// device that fails or goes away stops it with the reason. Like the tone
// player, it lives on one thread and is called there.
class InputMeter : public QObject {
    Q_OBJECT

public:
    explicit InputMeter(QObject* parent = nullptr);
    ~InputMeter() override;

    // Meters `device` in place of what was metered; listening() or stopped() tells how it went.
    void listen(const QAudioDevice& device, dsp::Ballistics ballistics);
    void setBallistics(dsp::Ballistics ballistics);
    void resetClip();
    void stop();

    bool isListening() const { return m_source != nullptr; }
    QAudioFormat format() const { return m_format; }

    static constexpr int kBufferMilliseconds = 40;
    static constexpr int kReadingsPerSecond = 25;

signals:
    void listening();
    void reading(const audio::MeterReading& reading);
    // After stop() with an empty reason; else the device's failure.
    void stopped(const QString& reason);
    // Just before stopped(): Qt has no connection to its sound server, and
    // this process will not get one again.
    void serverUnreachable();

private:
    void readAvailable();
    void sourceStateChanged();
    void release();

    QAudioFormat m_format;
    std::unique_ptr<QAudioSource> m_source;
    // The source's, while it runs; Qt deletes it when the source fails.
    QPointer<QIODevice> m_input;
    std::optional<dsp::LevelMeter> m_meter;
    QByteArray m_pending; // a part of a frame, read before the rest of it
    std::vector<float> m_samples;
    qint64 m_framesSincePublished = 0;
};

} // namespace audio
