// veltara-audio: the sound of the "Signal" window, started by the window
// (ui/SignalAudio.h) and spoken to on stdin and stdout (audio/HostProtocol.h).
#include "audio/AudioHost.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

int main(int argc, char* argv[])
{
    // A window that has gone leaves a closed pipe: a write fails, not the process.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    audio::AudioHost host;
    QTimer::singleShot(0, &host, &audio::AudioHost::start);
    return QCoreApplication::exec();
}
