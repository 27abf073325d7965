#pragma once

#include <string>
#include <vector>

// veltara-level run as a user runs it: the built program in a child process,
// without a display, its standard output, standard error and exit status.
namespace clitest {

struct Outcome {
    int status = -1; // the exit status, or -1 when a signal ended the program
    std::string out;
    std::string err;
};

// A file holding `text`, for standard input.
std::string inputFile(const std::string& text);

// Runs the command with DISPLAY and WAYLAND_DISPLAY removed from the
// environment, `extraEnv` ("NAME=value") set and `input` on standard input
// (never a terminal).
Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
            const std::string& input = {});

// This process's environment without DISPLAY and WAYLAND_DISPLAY, with
// `extraEnv` ("NAME=value") in place of the variables of those names.
std::vector<std::string> environment(const std::vector<std::string>& extraEnv);

// The same for any program, found on PATH.
Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& extraEnv = {}, const std::string& input = {});

// The lines of a text, each without its line end.
std::vector<std::string> lines(const std::string& text);

} // namespace clitest
