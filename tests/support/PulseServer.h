#pragma once

#include <string>

// A private PulseAudio server for the tests that play and listen, started by
// pulse-server.sh (a null sink and a source remapped from its monitor) and
// stopped by its process id when this goes. Its address is put in
// PULSE_SERVER, so that everything this process and its children open plays
// and records there, never on the machine's own sound server.
namespace testsupport {

class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool running() const { return !m_address.empty(); }
    const std::string& address() const { return m_address; } // "unix:/tmp/.../native"
    const std::string& error() const { return m_error; }

    // Runs pactl on this server ("unload-module module-null-sink"); its exit status.
    int pactl(const std::string& arguments) const;

    static constexpr const char* kOutputName = "Veltara-test-output";
    static constexpr const char* kInputName = "Veltara-test-input";

private:
    std::string m_state;
    std::string m_address;
    std::string m_error;
};

// PULSE_SERVER set to a socket nobody listens on: no server at all.
void pointAtNoServer();

} // namespace testsupport
