#include "cli/ProgramMain.h"

#include "cli/Command.h"
#include "cli/HandOff.h"
#include "cli/PlayCommand.h"
#include "cli/Program.h"
#include "cli/Recordings.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <langinfo.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace cli {
namespace {

// The user's decimal separator and whether the terminal shows µ, read once.
TextStyle styleFromLocale()
{
    TextStyle style;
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
class ErrorSink : public Sink {
public:
    void write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
};

} // namespace

int flushedOutput(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail(errorLine("could not write the output"), 1);
    return status;
}

int handOffRecordings(char** argv, const Options& /*options*/, const TextStyle& /*style*/, Sink& /*out*/,
                      Sink& /*errors*/)
{
    return handOff(argv[0], argv, "veltara-level-recordings", "recordings are read");
}

int handOffPlay(char** argv, const Options& /*options*/, const TextStyle& /*style*/, Sink& /*out*/, Sink& /*errors*/)
{
    return handOff(argv[0], argv, "veltara-level-play", "tones are played");
}

int runProgram(int argc, char** argv, const ProgramParts& parts)
{
    try {
        const TextStyle style = styleFromLocale();
        const CommandLine commandLine = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                                         isatty(STDIN_FILENO) == 1, style.decimalSeparator);
        if (!commandLine.options) {
            if (commandLine.exitCode != 0)
                return fail(commandLine.text, commandLine.exitCode);
            std::fputs(commandLine.text.c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        FileSink out(stdout);
        ErrorSink errors;
        const Options& options = *commandLine.options;
        if (asksForRecordings(options))
            return parts.recordings(argv, options, style, out, errors);
        if (asksForPlay(options))
            return parts.play(argv, options, style, out, errors);
        FileLineSource in(stdin);
        return flushedOutput(runCommand(options, style, in, out, errors));
    } catch (const std::exception& e) {
        return fail(errorLine(e.what()), 1);
    }
}

} // namespace cli
