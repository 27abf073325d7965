#include "ui/SignalAudio.h"

#include "audio/ServerText.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ui {
namespace {

constexpr const char* kHostName = "veltara-audio";
// A host let go ends when its stdin closes; one that does not is killed.
constexpr int kHostEndMilliseconds = 2000;
constexpr qint64 kReadBytes = qint64{64} * 1024; // at a time, into the bounded line splitter

// Beside the program in the build; in libexec/veltara when installed.
// VELTARA_AUDIO_HOST names another (the tests' binaries stand elsewhere).
QString hostProgram()
{
    QString named = qEnvironmentVariable("VELTARA_AUDIO_HOST");
    if (!named.isEmpty())
        return named;
    const QString folder = QCoreApplication::applicationDirPath();
    QString installed = folder + QStringLiteral("/" VELTARA_HELPERS_FROM_BIN "/") + QLatin1String(kHostName);
    if (QFileInfo(installed).isExecutable())
        return installed;
    return folder + QLatin1Char('/') + QLatin1String(kHostName);
}

audio::host::Command command(audio::host::CommandKind kind)
{
    audio::host::Command out;
    out.kind = kind;
    return out;
}

} // namespace

SignalAudio::SignalAudio(QObject* parent) : QObject(parent), m_retry(this), m_answering(this)
{
    qRegisterMetaType<audio::MeterReading>();
    m_retry.setInterval(kRetryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, &SignalAudio::retry);
    m_answering.setInterval(kSilentMilliseconds / 6);
    connect(&m_answering, &QTimer::timeout, this, &SignalAudio::checkAnswering);
    startHost();
}

SignalAudio::~SignalAudio()
{
    letHostGo();
}

void SignalAudio::startHost()
{
    m_lines = {};
    m_anyDevice = false;
    auto* host = new QProcess(this);
    host->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_host = host;
    connect(host, &QProcess::readyReadStandardOutput, this, &SignalAudio::readEvents);
    connect(host, &QProcess::finished, this, [this] {
        letHostGo();
        hostLost(tr("The sound host stopped; it is started again."));
        // One that ends as it starts is tried again no faster than one with no devices.
        if (m_hostAge.elapsed() >= kRetryMilliseconds)
            startHost();
        else
            m_retry.start();
    });
    connect(host, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            hostLost(tr("The sound host could not be started.")); // tried again while no device is listed
    });
    host->start(hostProgram(), {});
    m_hostAge.start();
    m_lastHeard.start();
    m_heard = false;
    m_answering.start();
    m_retry.start();
}

// Its stdin closed, the host stops its streams and ends; it is deleted then.
void SignalAudio::letHostGo()
{
    QProcess* host = m_host;
    if (!host)
        return;
    m_host.clear();
    m_answering.stop();
    host->disconnect(this);
    if (host->state() == QProcess::NotRunning) {
        host->deleteLater();
        return;
    }
    // Not deleted with this object, which would kill it and wait: it ends on
    // its own once its stdin closes, or goes with the application.
    host->setParent(QCoreApplication::instance());
    connect(host, &QProcess::finished, host, &QObject::deleteLater);
    QTimer::singleShot(kHostEndMilliseconds, host, &QProcess::kill);
    host->closeWriteChannel();
}

// What ran in the host has stopped with it.
void SignalAudio::hostLost(const QString& reason)
{
    if (m_toneOn) {
        m_toneOn = false;
        emit toneStopped(reason);
    }
    if (m_listenOn) {
        m_listenOn = false;
        emit listeningStopped(reason);
    }
}

void SignalAudio::retry()
{
    if (m_host && m_anyDevice) {
        m_retry.stop();
        return;
    }
    if (m_host && !m_searching)
        return;
    letHostGo();
    startHost();
}

// A host that has stopped answering is killed, and what ran in it stopped.
void SignalAudio::checkAnswering()
{
    QProcess* host = m_host;
    if (!host || m_lastHeard.elapsed() < (m_heard ? kSilentMilliseconds : kStartingMilliseconds))
        return;
    host->kill();
    letHostGo();
    hostLost(tr("The sound host stopped answering; it is started again."));
    startHost();
}

void SignalAudio::readEvents()
{
    QProcess* host = m_host;
    if (!host)
        return;
    if (host->bytesAvailable() > 0) {
        m_lastHeard.start();
        m_heard = true;
    }
    while (host->bytesAvailable() > 0) {
        m_lines.append(host->read(kReadBytes));
        while (const std::optional<QByteArray> line = m_lines.next()) {
            const std::optional<audio::host::Event> event = audio::host::decodeEvent(*line);
            if (!event)
                continue;
            handle(*event);
            if (host != m_host)
                return; // replaced while handling
        }
        if (m_lines.failed()) {
            // A host that writes no lines is no host to keep.
            letHostGo();
            hostLost(tr("The sound host stopped making sense; it is started again."));
            startHost();
            return;
        }
    }
}

void SignalAudio::handle(const audio::host::Event& event)
{
    using audio::host::EventKind;
    switch (event.kind) {
    case EventKind::Devices:
        m_anyDevice = !event.outputs.isEmpty() || !event.inputs.isEmpty();
        if (m_anyDevice) {
            m_retry.stop();
        } else if (!m_retry.isActive()) {
            m_retry.start();
        }
        emit devicesChanged(event.outputs, event.inputs);
        break;
    case EventKind::ToneStarted:
        emit toneStarted();
        break;
    case EventKind::ToneStopped:
        m_toneOn = false;
        emit toneStopped(event.reason);
        break;
    case EventKind::Listening:
        emit listening();
        break;
    case EventKind::Reading:
        emit reading(event.reading);
        break;
    case EventKind::ListeningStopped:
        m_listenOn = false;
        emit listeningStopped(event.reason);
        break;
    case EventKind::ServerLost:
        letHostGo();
        hostLost(audio::lostServerText());
        startHost();
        break;
    case EventKind::Alive:
        emit hostAlive();
        break;
    }
}

void SignalAudio::send(const audio::host::Command& command)
{
    // Written once the host has started, if it has not yet.
    if (m_host && m_host->state() != QProcess::NotRunning)
        m_host->write(audio::host::encode(command));
}

void SignalAudio::play(const QByteArray& deviceId, const dsp::Tone& tone, double rmsDbfs)
{
    audio::host::Command out = command(audio::host::CommandKind::Play);
    out.deviceId = deviceId;
    out.tone = tone;
    out.dbfs = rmsDbfs;
    m_toneOn = true;
    send(out);
}

void SignalAudio::setLevel(double rmsDbfs)
{
    audio::host::Command out = command(audio::host::CommandKind::SetLevel);
    out.dbfs = rmsDbfs;
    send(out);
}

void SignalAudio::setTone(const dsp::Tone& tone)
{
    audio::host::Command out = command(audio::host::CommandKind::SetTone);
    out.tone = tone;
    send(out);
}

void SignalAudio::stopTone()
{
    send(command(audio::host::CommandKind::StopTone));
}

void SignalAudio::listen(const QByteArray& deviceId, dsp::Ballistics ballistics)
{
    audio::host::Command out = command(audio::host::CommandKind::Listen);
    out.deviceId = deviceId;
    out.ballistics = ballistics;
    m_listenOn = true;
    send(out);
}

void SignalAudio::setBallistics(dsp::Ballistics ballistics)
{
    audio::host::Command out = command(audio::host::CommandKind::SetBallistics);
    out.ballistics = ballistics;
    send(out);
}

void SignalAudio::resetClip()
{
    send(command(audio::host::CommandKind::ResetClip));
}

void SignalAudio::stopListening()
{
    send(command(audio::host::CommandKind::StopListening));
}

} // namespace ui
