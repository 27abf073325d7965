#pragma once

#include "audio/MeterReading.h"
#include "measure/LevelMeter.h"
#include "measure/ToneGenerator.h"

#include <QAudioDevice>
#include <QObject>
#include <QString>
#include <QThread>

namespace audio {
class InputMeter;
class TonePlayer;
} // namespace audio

namespace ui {

// The tone player and the input meter of the "Signal" window, on a thread of
// their own, so that nothing the windows do (a chart saved, a dialog opened)
// holds up the sound card's buffers. Called from the window's thread; what
// they report comes back there.
class SignalAudio : public QObject {
    Q_OBJECT

public:
    explicit SignalAudio(QObject* parent = nullptr);
    ~SignalAudio() override; // stops both and ends the thread

    void play(const QAudioDevice& device, const measure::ToneShape& tone, double rmsDbfs);
    void setLevel(double rmsDbfs);
    void setTone(const measure::ToneShape& tone);
    void stopTone();

    void listen(const QAudioDevice& device, measure::Ballistics ballistics);
    void setBallistics(measure::Ballistics ballistics);
    void resetClip();
    void stopListening();

signals:
    void toneStarted();
    void toneStopped(const QString& reason);
    void listening();
    void reading(const audio::MeterReading& reading);
    void listeningStopped(const QString& reason);

private:
    QThread m_thread;
    audio::TonePlayer* m_player;
    audio::InputMeter* m_meter;
};

} // namespace ui
