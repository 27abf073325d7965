// veltara-level-recordings: veltara-level with --measure, --calibrate and
// --write-tone, on libsndfile and libebur128 (Recordings.h).
#include "cli/ProgramMain.h"
#include "cli/Recordings.h"

#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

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

int recordings(char** /*argv*/, const cli::Options& options, const cli::TextStyle& style, cli::Sink& out,
               cli::Sink& errors)
{
    return cli::flushedOutput(cli::runRecordings(options, style, out, errors, errorTerminal()));
}

} // namespace

int main(int argc, char** argv)
{
    return cli::runProgram(argc, argv, {recordings, cli::handOffPlay});
}
