#pragma once

#include "audio/HostProtocol.h"

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace audio {

class InputMeter;
class TonePlayer;

// The sound of the "Signal" window, in a process of its own: it plays and
// meters as the window's commands on stdin say, and tells on stdout what
// became of them and which devices there are. Qt Multimedia reaches its
// sound server once per process; when a stream shows that it has lost it,
// the host says serverLost, and the window starts a fresh host. It ends
// when stdin closes.
class AudioHost : public QObject {
    Q_OBJECT

public:
    explicit AudioHost(QObject* parent = nullptr);
    ~AudioHost() override;

    // Lists the devices and reads the commands.
    void start();

    static constexpr int kDeviceCheckMilliseconds = 250;

private:
    void readCommands();
    void run(const host::Command& command);
    void checkDevices();
    void send(const host::Event& event);
    void streamStopped(host::EventKind kind, bool& started, bool& unreachable, const QString& reason);

    TonePlayer* m_player;
    InputMeter* m_meter;
    QSocketNotifier* m_commands = nullptr;
    host::LineSplitter m_lines;
    QTimer m_deviceCheck;
    QByteArray m_listed; // the devices event last sent
    bool m_toneStarted = false;
    bool m_toneUnreachable = false;
    bool m_listenStarted = false;
    bool m_listenUnreachable = false;
};

} // namespace audio
