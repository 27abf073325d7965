/*
 * Runs a shell script to start and stop a PulseAudio server, and pactl to question it. m_address
 * holds the state: startIn() fills it from the file the script is given, and kill() clears it, so
 * running() and the destructor go by it. Both ways of starting also set PULSE_SERVER in this
 * process, so construct the object before a client here connects. A start that fails leaves its
 * reason in m_error and the address empty.
 */
#include "tests/support/PulseServer.h"
#include "tests/support/Poll.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace testsupport {
namespace {

// Makes one shell word of the text. A quote inside closes the word, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

PulseServer::PulseServer(Start start)
{
    // A state file of this server's own: a test may start a second server
    // beside its suite's, and each must stop its own.
    const char* temp = std::getenv("TMPDIR");
    const std::string folder = temp && *temp ? temp : "/tmp";
    m_state = folder + "/veltara-pulse-XXXXXX.env";
    // The X's are replaced in place; 4 is the length of ".env", which has to stay behind them.
    const int file = ::mkstemps(m_state.data(), 4);
    if (file < 0) {
        m_error = "no state file for the private PulseAudio server in " + m_state;
        return;
    }
    ::close(file);
    m_folder = folder + "/veltara-pulse.XXXXXX";
    if (::mkdtemp(m_folder.data()) == nullptr) {
        m_error = "no folder for the private PulseAudio server in " + folder;
        return;
    }
    if (start == Start::Now) {
        startIn(m_folder);
        return;
    }
    // The address pulse-server.sh gives a server in this folder.
    ::setenv("PULSE_SERVER", ("unix:" + m_folder + "/runtime/native").c_str(), 1);
}

PulseServer::~PulseServer()
{
    // Must come first: the stop command is handed m_state, so the file has to be there until it
    // has run.
    kill();
    std::remove(m_state.c_str());    // empty, or none
    (void)::rmdir(m_folder.c_str()); // empty, or removed by the script
}

bool PulseServer::startIn(const std::string& folder)
{
    const std::string command = quoted(VELTARA_PULSE_SERVER_SCRIPT) + " start " + quoted(m_state) + " " +
                                quoted(folder) + " 2>&1";
    if (std::system(command.c_str()) != 0) {
        m_error = "the private PulseAudio server did not start";
        return false;
    }
    // The last line that starts with PULSE_SERVER= counts, and 13 is the length of that prefix:
    // "PULSE_SERVER=unix:/tmp/a" gives "unix:/tmp/a".
    std::ifstream state(m_state);
    std::string line;
    while (std::getline(state, line))
        if (line.rfind("PULSE_SERVER=", 0) == 0)
            m_address = line.substr(13);
    if (m_address.empty()) {
        m_error = "the private PulseAudio server wrote no address";
        return false;
    }
    ::setenv("PULSE_SERVER", m_address.c_str(), 1);
    return true;
}

bool PulseServer::restart()
{
    // Does nothing where no server was started, so this also serves as the first start after
    // NotYet.
    kill();
    return startIn(m_folder);
}

void PulseServer::kill()
{
    // No address means startIn() has not succeeded since the last kill, so a second call runs no
    // script.
    if (m_address.empty())
        return;
    const std::string command = quoted(VELTARA_PULSE_SERVER_SCRIPT) + " stop " + quoted(m_state);
    (void)std::system(command.c_str());
    m_address.clear();
}

int PulseServer::pactl(const std::string& arguments) const
{
    // The arguments reach the shell unquoted, so that one string can hold several words; a caller
    // quotes what needs it.
    const std::string command = "PULSE_SERVER=" + quoted(m_address) + " pactl " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // An exit status exists only after a normal exit; a shell ended by a signal, or not started,
    // gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string PulseServer::pactlOutput(const std::string& arguments) const
{
    const std::string command = "PULSE_SERVER=" + quoted(m_address) + " pactl " + arguments + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string text;
    char block[4096];
    // A few lines; the bound keeps a runaway command from filling the memory.
    for (std::size_t got; text.size() < (1U << 20) && (got = std::fread(block, 1, sizeof block, pipe)) > 0;)
        text.append(block, got);
    return ::pclose(pipe) == 0 ? text : std::string();
}

bool PulseServer::waitForOutputState(const std::string& state, std::chrono::milliseconds within) const
{
    // Each try runs pactl anew. Name and state must stand in the same line, and a pactl that fails
    // gives no lines, so the wait goes on.
    return pollUntil(
        [&] {
            std::istringstream sinks(pactlOutput("list sinks short"));
            for (std::string line; std::getline(sinks, line);)
                if (line.find("veltara_test_output") != std::string::npos && line.find(state) != std::string::npos)
                    return true;
            return false;
        },
        within, std::chrono::milliseconds(50));
}

bool PulseServer::suspendWhenIdle() const
{
    // True says that the module was loaded, not that the output is suspended yet;
    // waitForOutputState() tells that.
    return pactl("load-module module-suspend-on-idle timeout=1") == 0;
}

void pointAtNoServer()
{
    const std::string nowhere = "unix:/nonexistent/veltara-no-pulse-" + std::to_string(::getpid());
    ::setenv("PULSE_SERVER", nowhere.c_str(), 1);
}

} // namespace testsupport
