// veltara-level: a quantity in, every level out. See --help.
#include "cli/Command.h"
#include "cli/HandOff.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/PlayCommand.h"
#include "cli/Program.h"
#include "cli/Recordings.h"

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The user's decimal separator and whether the terminal shows µ, read once.
cli::TextStyle styleFromLocale()
{
    cli::TextStyle style;
    // Only the two categories read here: each one more is files to open at start.
    const bool ctype = std::setlocale(LC_CTYPE, "") != nullptr;
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const char* point = std::localeconv()->decimal_point;
        if (point != nullptr && *point != '\0')
            style.decimalSeparator = point;
    }
    if (ctype && std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        style.micro = "u";
    // Everything after this reads and writes numbers with '.'.
    std::setlocale(LC_NUMERIC, "C");
    return style;
}

int fail(const std::string& line, int status)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return status;
}

// Standard error unbuffered, so that a batch's messages come as they happen.
class ErrorSink : public cli::Sink {
public:
    void write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
};

#ifdef VELTARA_RECORDINGS
// Standard error as a terminal for a progress bar, with its width; none when it is no terminal.
std::optional<cli::ProgressTerminal> errorTerminal()
{
    if (isatty(STDERR_FILENO) != 1)
        return std::nullopt;
    cli::ProgressTerminal terminal;
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        terminal.columns = size.ws_col;
    return terminal;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    try {
        const cli::TextStyle style = styleFromLocale();
        const cli::CommandLine commandLine = cli::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                                   isatty(STDIN_FILENO) == 1, style.decimalSeparator);
        if (!commandLine.options) {
            if (commandLine.exitCode != 0)
                return fail(commandLine.text, commandLine.exitCode);
            std::fputs(commandLine.text.c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        cli::FileSink out(stdout);
        cli::FileLineSource in(stdin);
        ErrorSink errors;
        const cli::Options& options = *commandLine.options;
        if (cli::asksForRecordings(options)) {
#ifdef VELTARA_RECORDINGS
            const int status = cli::runRecordings(options, style, out, errors, errorTerminal());
            if (std::fflush(stdout) != 0 || std::ferror(stdout))
                return fail(cli::errorLine("could not write the output"), 1);
            return status;
#else
            return cli::handOff(argv[0], argv, "veltara-level-recordings", "recordings are read");
#endif
        }
        if (cli::asksForPlay(options)) {
#ifdef VELTARA_PLAY
            int status = cli::runPlay(options, style, out, errors);
            if (std::fflush(stdout) != 0 || std::ferror(stdout))
                status = fail(cli::errorLine("could not write the output"), 1);
            // Qt 6.4's PulseAudio engine, a global, disconnects from the
            // server at exit without the lock of its own thread, which now
            // and then aborts the process (about one run in a hundred). So
            // the helper ends without the globals' destructors, once that
            // thread has had the time to send the closing of the tone's
            // stream: a PulseAudio 16 server that loses a client whose
            // stream still plays can abort on its own.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::fflush(stderr);
            std::_Exit(status);
#else
            return cli::handOff(argv[0], argv, "veltara-level-play", "tones are played");
#endif
        }
        const int status = cli::runCommand(options, style, in, out, errors);
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return fail(cli::errorLine("could not write the output"), 1);
        return status;
    } catch (const std::exception& e) {
        return fail(cli::errorLine(e.what()), 1);
    }
}
