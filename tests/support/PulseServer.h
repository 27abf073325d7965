#pragma once

#include <chrono>
#include <string>

// A private PulseAudio server for the tests that play and listen, started by
// pulse-server.sh (a null sink and a source remapped from its monitor) and
// stopped by its process id when this goes. Its address is put in
// PULSE_SERVER, so that everything this process and its children open plays
// and records there, never on the machine's own sound server.
namespace testsupport {

class PulseServer {
public:
    // Started now, or (NotYet) only given its address, for restart() to start it.
    enum class Start { Now, NotYet };
    explicit PulseServer(Start start = Start::Now);
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool running() const { return !m_address.empty(); }
    const std::string& address() const { return m_address; } // "unix:/tmp/.../native"
    const std::string& error() const { return m_error; }

    // Runs pactl on this server ("unload-module module-null-sink"); its exit status.
    int pactl(const std::string& arguments) const;
    // What pactl writes on this server ("list sinks short"); empty if it fails.
    std::string pactlOutput(const std::string& arguments) const;
    // Whether its output ("veltara_test_output") comes to `state` ("SUSPENDED",
    // "RUNNING") within `within`, as pactl lists it.
    bool waitForOutputState(const std::string& state, std::chrono::milliseconds within) const;
    // Suspends its output when nothing has played on it for a second, as a
    // desktop's server does after its own timeout (module-suspend-on-idle).
    bool suspendWhenIdle() const;
    // Kills the server now, as a user or a crash would; running() is false after.
    void kill();
    // Starts a server (again) at the same address, as a user would after a
    // kill; whether it runs.
    bool restart();

    static constexpr const char* kOutputName = "Veltara-test-output";
    static constexpr const char* kInputName = "Veltara-test-input";

private:
    bool startIn(const std::string& folder);

    std::string m_state;
    std::string m_folder; // its socket, runtime files and cookie
    std::string m_address;
    std::string m_error;
};

// PULSE_SERVER set to a socket nobody listens on: no server at all.
void pointAtNoServer();

// The server the test binary's main started for all its tests; null where it started none.
PulseServer* suiteServer();

} // namespace testsupport
