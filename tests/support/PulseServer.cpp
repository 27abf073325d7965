#include "tests/support/PulseServer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace testsupport {
namespace {

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

PulseServer::PulseServer()
{
    // A state file of this server's own: a test may start a second server
    // beside its suite's, and each must stop its own.
    const char* temp = std::getenv("TMPDIR");
    m_state = std::string(temp && *temp ? temp : "/tmp") + "/veltara-pulse-XXXXXX.env";
    const int file = ::mkstemps(m_state.data(), 4);
    if (file < 0) {
        m_error = "no state file for the private PulseAudio server in " + m_state;
        return;
    }
    ::close(file);
    const std::string command = quoted(VELTARA_PULSE_SERVER_SCRIPT) + " start " + quoted(m_state) + " 2>&1";
    if (std::system(command.c_str()) != 0) {
        m_error = "the private PulseAudio server did not start";
        return;
    }
    std::ifstream state(m_state);
    std::string line;
    while (std::getline(state, line))
        if (line.rfind("PULSE_SERVER=", 0) == 0)
            m_address = line.substr(13);
    if (m_address.empty())
        m_error = "the private PulseAudio server wrote no address";
    else
        ::setenv("PULSE_SERVER", m_address.c_str(), 1);
}

PulseServer::~PulseServer()
{
    if (m_address.empty()) {
        std::remove(m_state.c_str()); // empty, or none
        return;
    }
    const std::string command = quoted(VELTARA_PULSE_SERVER_SCRIPT) + " stop " + quoted(m_state);
    (void)std::system(command.c_str());
}

int PulseServer::pactl(const std::string& arguments) const
{
    const std::string command = "PULSE_SERVER=" + quoted(m_address) + " pactl " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void pointAtNoServer()
{
    const std::string nowhere = "unix:/nonexistent/veltara-no-pulse-" + std::to_string(::getpid());
    ::setenv("PULSE_SERVER", nowhere.c_str(), 1);
}

} // namespace testsupport
