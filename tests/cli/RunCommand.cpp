/*
 * Runs a program as a child process and hands back what it wrote to standard output and standard
 * error along with its exit status. The work sits in runProgram, which run calls with the
 * VELTARA_LEVEL_EXE path. The child gets its standard input from a temporary file and its
 * environment from a filtered copy of the caller's, while two pipes carry its output back.
 * Captured text can then be split into lines for comparison.
 */
#include "tests/cli/RunCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX has the program declare it

namespace clitest {
namespace {

// Reads until end of file or a read error, then closes fd, so the caller must not use it again.
std::string readAll(int fd)
{
    std::string text;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

} // namespace

// The process id and a running counter keep names apart between processes and between calls. The
// file stays on disk until the caller removes it.
std::string inputFile(const std::string& text)
{
    static int count = 0;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("veltara-cli-input-" + std::to_string(getpid()) + "-" + std::to_string(++count)))
                           .string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path;
}

Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const std::string& input)
{
    return runProgram(VELTARA_LEVEL_EXE, args, extraEnv, input);
}

std::vector<std::string> environment(const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> dropped{"DISPLAY=", "WAYLAND_DISPLAY="};
    // The '=' stays in the prefix, so overriding "PATH=/x" drops "PATH=..." but keeps
    // "PATHEXT=...".
    for (const std::string& set : extraEnv)
        dropped.push_back(set.substr(0, set.find('=') + 1));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::none_of(dropped.begin(), dropped.end(),
                         [e](const std::string& name) { return std::strncmp(*e, name.c_str(), name.size()) == 0; }))
            env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return env;
}

Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& extraEnv, const std::string& input)
{
    std::vector<std::string> env = environment(extraEnv);

    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // These pointers refer into env, which must stay unchanged until the spawn call.
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return {};
    const std::string inputPath = inputFile(input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write ends, or readAll would never see end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    Outcome result;
    result.out = readAll(outPipe[0]); // the error output is a few lines, so reading it second cannot block
    result.err = readAll(errPipe[0]);
    // Waiting comes after reading, since a child blocked on a full pipe would never exit. After a
    // failed spawn or death by signal, status keeps its default.
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    std::filesystem::remove(inputPath);
    return result;
}

// Only text ended by a newline counts: "a\n\nb" gives "a" and "", and "b" is left out.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    return result;
}

} // namespace clitest
