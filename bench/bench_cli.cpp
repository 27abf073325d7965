// veltara-level as a whole process: one conversion against GNU units doing
// the same in the same run, and a table of a million CSV rows. Output goes to
// /dev/null; the time is wall-clock time from spawn to exit.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX has the program declare it

namespace {

// Runs the command to its end with its output thrown away; false when it
// could not be started or did not exit with 0.
bool runQuietly(std::vector<std::string> args)
{
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void timeProcess(benchmark::State& state, const std::vector<std::string>& args)
{
    if (!runQuietly(args)) {
        state.SkipWithError((args[0] + " did not run").c_str());
        return;
    }
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        if (!runQuietly(args))
            state.SkipWithError((args[0] + " failed").c_str());
}

// The same conversion, +4 dBu in volts, by both programs.
void conversionVeltara(benchmark::State& state)
{
    timeProcess(state, {VELTARA_LEVEL_EXE, "4dBu", "--to", "V"});
}
void conversionUnits(benchmark::State& state)
{
    timeProcess(state, {"units", "-t", "dBu(4)", "V"});
}
BENCHMARK(conversionVeltara)->Name("process/veltara-level")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(conversionUnits)->Name("process/units")->Unit(benchmark::kMicrosecond)->UseRealTime();

void millionCsvRows(benchmark::State& state)
{
    timeProcess(state, {VELTARA_LEVEL_EXE, "--table", "1:1000000:1", "mV", "--format", "csv"});
}
BENCHMARK(millionCsvRows)->Name("table_1M_csv_rows")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
