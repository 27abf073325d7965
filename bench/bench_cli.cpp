// veltara-level as a whole process: one conversion against GNU units doing
// the same in the same run, a table of a million CSV rows, and a million
// quantities read from standard input. Output goes to /dev/null; the time is
// wall-clock time from spawn to exit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ; // NOLINT(readability-redundant-declaration): POSIX has the program declare it

namespace {

// Runs the command to its end with its output thrown away and standard input
// read from `input` (/dev/null without one); false when it could not be
// started or did not exit with 0.
bool runQuietly(std::vector<std::string> args, const std::string& input = "/dev/null")
{
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void timeProcess(benchmark::State& state, const std::vector<std::string>& args, const std::string& input = "/dev/null")
{
    if (!runQuietly(args, input)) {
        state.SkipWithError((args[0] + " did not run").c_str());
        return;
    }
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        if (!runQuietly(args, input))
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

// A million quantities, one a line, as a user's file holds them: levels,
// voltages and powers in their usual spellings, with and without blanks and
// loads, and numbers that differ from line to line. Written once to a
// temporary file, removed at exit; empty when it could not be written.
class QuantityLines {
public:
    static constexpr long kLines = 1000000;

    QuantityLines()
    {
        char name[] = "/tmp/bench_cli_lines_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            return;
        std::FILE* file = fdopen(fd, "w");
        if (file == nullptr) {
            close(fd);
            unlink(name);
            return;
        }
        m_path = name;
        // A number from `low` to `low + span` in each format, in turns.
        struct Pattern {
            const char* format;
            double low;
            double span;
        };
        static constexpr Pattern kPatterns[] = {
            {"%+.1fdBu\n", -60.0, 84.0},   {"%.1f dBV\n", -80.0, 90.0},   {"%.4g V\n", 1e-3, 10.0},
            {"%.2f dBm50\n", -40.0, 60.0}, {"%.3g W @ 8\n", 1e-3, 100.0}, {"%.1f mVpp\n", 0.1, 2000.0},
            {"%.2f dBFS\n", -60.0, 60.0},  {"%.3g mW\n", 1e-3, 1000.0},
        };
        char line[64];
        unsigned state = 12345;
        for (long i = 0; i < kLines; ++i) {
            state = state * 1103515245u + 12345u; // the numbers of the lines, the same in every run
            const double r = static_cast<double>(state >> 8) / 16777216.0; // 0 to 1
            const Pattern& pattern = kPatterns[static_cast<std::size_t>(i) % std::size(kPatterns)];
            const int n = std::snprintf(line, sizeof line, pattern.format, pattern.low + pattern.span * r);
            std::fwrite(line, 1, static_cast<std::size_t>(n), file);
        }
        if (std::fclose(file) != 0) {
            unlink(name);
            m_path.clear();
        }
    }
    ~QuantityLines()
    {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    QuantityLines(const QuantityLines&) = delete;
    QuantityLines& operator=(const QuantityLines&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

const QuantityLines& quantityLines()
{
    static const QuantityLines lines;
    return lines;
}

void timeBatch(benchmark::State& state, std::vector<std::string> args)
{
    const std::string& input = quantityLines().path();
    if (input.empty()) {
        state.SkipWithError("the lines could not be written to /tmp");
        return;
    }
    args.insert(args.begin(), VELTARA_LEVEL_EXE);
    timeProcess(state, args, input);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * QuantityLines::kLines);
}

// Every line as the whole level sheet, and as one number in volts.
void millionLinesCsv(benchmark::State& state)
{
    timeBatch(state, {"--format", "csv"});
}
void millionLinesToVoltsCsv(benchmark::State& state)
{
    timeBatch(state, {"--to", "V", "--format", "csv"});
}
BENCHMARK(millionLinesCsv)->Name("batch_1M_lines_csv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(millionLinesToVoltsCsv)->Name("batch_1M_lines_csv_to_V")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
