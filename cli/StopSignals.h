#pragma once

#include <csignal>
#include <functional>
#include <string>

class QObject;

namespace cli {

// SIGINT and SIGTERM (Ctrl+C, kill) as calls on the event loop, so that a
// tone fades out before the program ends instead of being cut off in a
// signal handler. Make it before any thread starts: it blocks both signals
// in the calling thread, and so in every thread started after, and reads
// them from a signalfd. They stay blocked until the program ends, so that a
// second Ctrl+C while the tone fades out cannot kill it.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Empty, or why the signals cannot be read.
    const std::string& error() const { return m_error; }

    // Calls `stop` on `context`'s thread when a signal comes (once for
    // signals that come together). Needs a QCoreApplication; what it makes
    // for this is `context`'s child, so it goes before the application.
    void watch(QObject* context, std::function<void()> stop) const;

private:
    int m_fd = -1;
    std::string m_error;
};

} // namespace cli
