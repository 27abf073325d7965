/*
 * Turns SIGINT and SIGTERM into a callback on the Qt event loop. The constructor blocks both and
 * opens a signalfd for them; watch puts a notifier on that descriptor, which the destructor
 * closes. The object must therefore outlive the watching.
 */
#include "cli/StopSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace cli {

StopSignals::StopSignals()
{
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    const int blocked = pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    // pthread_sigmask returns its error code and does not set errno, unlike signalfd below.
    if (blocked != 0) {
        m_error = std::strerror(blocked);
        return;
    }
    m_fd = signalfd(-1, &stopping, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        m_error = std::strerror(errno);
}

StopSignals::~StopSignals()
{
    if (m_fd >= 0)
        close(m_fd);
}

void StopSignals::watch(QObject* context, std::function<void()> stop) const
{
    if (m_fd < 0)
        return;
    auto* notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [fd = m_fd, stop = std::move(stop)] {
        signalfd_siginfo info{};
        bool came = false;
        // Empties the non-blocking descriptor, so SIGINT and SIGTERM pending together make one
        // call.
        while (read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            came = true;
        if (came)
            stop();
    });
}

} // namespace cli
