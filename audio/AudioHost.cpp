#include "audio/AudioHost.h"

#include "audio/AudioFormats.h"
#include "audio/InputMeter.h"
#include "audio/ServerText.h"
#include "audio/TonePlayer.h"

#include <QCoreApplication>
#include <QMediaDevices>
#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

namespace audio {
namespace {

QList<Device> listed(const QList<QAudioDevice>& devices, const QAudioDevice& fallback)
{
    QList<Device> out;
    for (const QAudioDevice& device : devices)
        out << Device{device.id(), device.description(), device.id() == fallback.id(),
                      streamFormat(device).sampleRate()};
    return out;
}

QAudioDevice withId(const QList<QAudioDevice>& devices, const QByteArray& id)
{
    for (const QAudioDevice& device : devices)
        if (device.id() == id)
            return device;
    return {};
}

host::Event hostEvent(host::EventKind kind)
{
    host::Event out;
    out.kind = kind;
    return out;
}

} // namespace

AudioHost::AudioHost(QObject* parent)
    : QObject(parent), m_player(new TonePlayer(this)), m_meter(new InputMeter(this)), m_deviceCheck(this)
{
    connect(m_player, &TonePlayer::started, this, [this] {
        m_toneStarted = true;
        send(hostEvent(host::EventKind::ToneStarted));
    });
    connect(m_player, &TonePlayer::serverUnreachable, this, [this] { m_toneUnreachable = true; });
    connect(m_player, &TonePlayer::stopped, this, [this](const QString& reason) {
        streamStopped(host::EventKind::ToneStopped, m_toneStarted, m_toneUnreachable, reason);
    });
    connect(m_meter, &InputMeter::listening, this, [this] {
        m_listenStarted = true;
        send(hostEvent(host::EventKind::Listening));
    });
    connect(m_meter, &InputMeter::serverUnreachable, this, [this] { m_listenUnreachable = true; });
    connect(m_meter, &InputMeter::stopped, this, [this](const QString& reason) {
        streamStopped(host::EventKind::ListeningStopped, m_listenStarted, m_listenUnreachable, reason);
    });
    connect(m_meter, &InputMeter::reading, this, [this](const MeterReading& reading) {
        host::Event out = hostEvent(host::EventKind::Reading);
        out.reading = reading;
        send(out);
    });
    // Qt 6.4 tells of a device that comes, not of one that goes: the lists
    // are read again four times a second, and a check that finds them as they
    // were says the host is alive.
    m_deviceCheck.setInterval(kDeviceCheckMilliseconds);
    connect(&m_deviceCheck, &QTimer::timeout, this, &AudioHost::checkDevices);
}

AudioHost::~AudioHost() = default;

void AudioHost::start()
{
    checkDevices();
    m_deviceCheck.start();
    m_commands = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_commands, &QSocketNotifier::activated, this, &AudioHost::readCommands);
}

void AudioHost::readCommands()
{
    char block[64 * 1024];
    const ssize_t got = ::read(STDIN_FILENO, block, sizeof block);
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (got <= 0) {
        // The window is gone, or has let this host go.
        m_commands->setEnabled(false);
        QCoreApplication::quit();
        return;
    }
    m_lines.append(QByteArray(block, static_cast<qsizetype>(got)));
    while (const std::optional<QByteArray> line = m_lines.next())
        if (const std::optional<host::Command> command = host::decodeCommand(*line))
            run(*command);
    if (m_lines.failed()) {
        m_commands->setEnabled(false);
        QCoreApplication::quit();
    }
}

void AudioHost::run(const host::Command& command)
{
    switch (command.kind) {
    case host::CommandKind::Play:
        m_toneStarted = false;
        m_toneUnreachable = false;
        m_player->play(withId(QMediaDevices::audioOutputs(), command.deviceId), command.tone, command.dbfs);
        break;
    case host::CommandKind::SetLevel:
        m_player->setLevel(command.dbfs);
        break;
    case host::CommandKind::SetTone:
        m_player->setTone(command.tone);
        break;
    case host::CommandKind::StopTone:
        m_player->stop();
        break;
    case host::CommandKind::Listen:
        m_listenStarted = false;
        m_listenUnreachable = false;
        m_meter->listen(withId(QMediaDevices::audioInputs(), command.deviceId), command.ballistics);
        break;
    case host::CommandKind::SetBallistics:
        m_meter->setBallistics(command.ballistics);
        break;
    case host::CommandKind::ResetClip:
        m_meter->resetClip();
        break;
    case host::CommandKind::StopListening:
        m_meter->stop();
        break;
    }
}

// A stream that fails once it ran, or that cannot reach the server at all:
// Qt 6.4 in this process does not come back from either (it keeps a dead
// server's devices listed and never finds a new server), so the window is
// told to start a fresh host.
void AudioHost::streamStopped(host::EventKind kind, bool& started, bool& unreachable, const QString& reason)
{
    const bool lost = !reason.isEmpty() && (started || unreachable);
    host::Event out = hostEvent(kind);
    // The window starts a fresh host, which reaches a server started since.
    out.reason = unreachable ? lostServerText() : reason;
    started = false;
    unreachable = false;
    send(out);
    if (lost)
        send(hostEvent(host::EventKind::ServerLost));
}

void AudioHost::checkDevices()
{
    host::Event out = hostEvent(host::EventKind::Devices);
    out.outputs = listed(QMediaDevices::audioOutputs(), QMediaDevices::defaultAudioOutput());
    out.inputs = listed(QMediaDevices::audioInputs(), QMediaDevices::defaultAudioInput());
    const QByteArray line = host::encode(out);
    if (line == m_listed) {
        send(hostEvent(host::EventKind::Alive));
        return;
    }
    m_listed = line;
    send(out);
}

void AudioHost::send(const host::Event& event)
{
    const QByteArray line = host::encode(event);
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t wrote = ::write(STDOUT_FILENO, line.constData() + done, static_cast<size_t>(line.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            QCoreApplication::quit(); // nobody reads: the window is gone
            return;
        }
        done += wrote;
    }
}

} // namespace audio
