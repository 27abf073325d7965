#pragma once

#include "audio/HostProtocol.h"
#include "audio/MeterReading.h"
#include "dsp/LevelMeter.h"
#include "dsp/ToneGenerator.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>

namespace ui {

// The tone player and the input meter of the "Signal" window, in a sound
// host process of their own (veltara-audio): nothing the windows do holds up
// the sound card's buffers, and a host whose Qt has lost the sound server is
// replaced by a fresh one, which reaches the server there is now. Called
// from the window's thread; what the host reports comes back there.
class SignalAudio : public QObject {
    Q_OBJECT

public:
    explicit SignalAudio(QObject* parent = nullptr);
    ~SignalAudio() override; // lets the host go: it stops both and ends

    void play(const QByteArray& deviceId, const dsp::Tone& tone, double rmsDbfs);
    void setLevel(double rmsDbfs);
    void setTone(const dsp::Tone& tone);
    void stopTone();

    void listen(const QByteArray& deviceId, dsp::Ballistics ballistics);
    void setBallistics(dsp::Ballistics ballistics);
    void resetClip();
    void stopListening();

    // Whether to look for a server while no device is listed (the window is
    // open); when it is closed, the host there is keeps what it lists.
    void setSearching(bool searching) { m_searching = searching; }

    // While no device is listed, a fresh host this often: a server started
    // later is listed within two seconds.
    static constexpr int kRetryMilliseconds = 1500;
    // A host silent this long has stopped answering (Qt's sound server code
    // can deadlock in it as the server dies) and is replaced; one that has
    // said nothing yet is given longer to start.
    static constexpr int kSilentMilliseconds = 1500;
    static constexpr int kStartingMilliseconds = 5000;

signals:
    void devicesChanged(const QList<audio::Device>& outputs, const QList<audio::Device>& inputs);
    void toneStarted();
    void toneStopped(const QString& reason);
    void listening();
    void reading(const audio::MeterReading& reading);
    void listeningStopped(const QString& reason);
    // The host said it is alive, as it does four times a second when it has
    // nothing else to say: its time goes on.
    void hostAlive();

private:
    void startHost();
    void letHostGo();
    void hostLost(const QString& reason);
    void readEvents();
    void handle(const audio::host::Event& event);
    void send(const audio::host::Command& command);
    void retry();
    void checkAnswering();

    QPointer<QProcess> m_host;
    audio::host::LineSplitter m_lines;
    QTimer m_retry;
    QElapsedTimer m_hostAge;
    QTimer m_answering;
    QElapsedTimer m_lastHeard; // since the host's start or its last line
    bool m_heard = false;
    bool m_anyDevice = false;
    bool m_searching = true;
    bool m_toneOn = false;   // asked to play, not yet told it stopped
    bool m_listenOn = false; // asked to listen, not yet told it stopped
};

} // namespace ui
