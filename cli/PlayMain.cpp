// veltara-level-play: veltara-level with --play, on Qt Multimedia (PlayCommand.h).
#include "cli/PlayCommand.h"
#include "cli/ProgramMain.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

int play(char** /*argv*/, const cli::Options& options, const cli::TextStyle& style, cli::Sink& out, cli::Sink& errors)
{
    const int status = cli::flushedOutput(cli::runPlay(options, style, out, errors));
    // Qt 6.4's PulseAudio engine, a global, disconnects from the server at
    // exit without the lock of its own thread, which now and then aborts the
    // process (about one run in a hundred). So the helper ends without the
    // globals' destructors, once that thread has had the time to send the
    // closing of the tone's stream: a PulseAudio 16 server that loses a
    // client whose stream still plays can abort on its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::fflush(stderr);
    std::_Exit(status);
}

} // namespace

int main(int argc, char** argv)
{
    return cli::runProgram(argc, argv, {cli::handOffRecordings, play});
}
