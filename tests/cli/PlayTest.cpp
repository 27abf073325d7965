// veltara-level --play as a user runs it, without a display, on a private
// PulseAudio server: what it plays comes back on the server's input and is
// measured here.
#include "tests/cli/RunCommand.h"
#include "tests/support/Poll.h"
#include "tests/support/PulseServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using clitest::Outcome;
using clitest::run;
using namespace std::chrono_literals;

// A program started in the background with run()'s environment: its standard
// output on a pipe, read line by line, and its standard error on another;
// killed if the test leaves it running.
class Background {
public:
    Background(const std::string& program, const std::vector<std::string>& args)
    {
        std::vector<std::string> env = clitest::environment({});
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        m_out = fdopen(out[0], "r");
        m_err = fdopen(err[0], "r");
    }
    ~Background()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        for (std::FILE* file : {m_out, m_err})
            if (file != nullptr)
                std::fclose(file);
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // The first line it writes, waiting for it; empty at the end of its output.
    std::string firstLine()
    {
        std::string line;
        for (int c; m_out != nullptr && (c = std::fgetc(m_out)) != EOF && c != '\n';)
            line += static_cast<char>(c);
        return line;
    }

    void signal(int number) const { kill(m_pid, number); }

    // What it wrote on standard error, once it has ended (a few lines).
    std::string errors()
    {
        std::string text;
        for (int c; m_err != nullptr && (c = std::fgetc(m_err)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

    // Whether it ends within `within`; wait() then gives its status.
    bool endsWithin(std::chrono::milliseconds within)
    {
        m_ended = testsupport::pollUntil([this] { return waitpid(m_pid, &m_status, WNOHANG) == m_pid; }, within);
        return m_ended;
    }

    // Its exit status once it has ended (-1 for a signal), and how long that took.
    std::pair<int, std::chrono::steady_clock::duration> wait()
    {
        const auto start = std::chrono::steady_clock::now();
        const bool ended = m_ended || waitpid(m_pid, &m_status, 0) == m_pid;
        m_pid = -1;
        return {ended && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1, std::chrono::steady_clock::now() - start};
    }

private:
    pid_t m_pid = -1;
    bool m_ended = false; // reaped by endsWithin()
    int m_status = 0;
    std::FILE* m_out = nullptr;
    std::FILE* m_err = nullptr;
};

// Stereo float samples as parec writes them.
struct Recording {
    std::vector<float> left;
    std::vector<float> right;
};

Recording readRecording(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<float> frame(2);
    Recording recording;
    while (file.read(reinterpret_cast<char*>(frame.data()), sizeof(float) * 2)) {
        recording.left.push_back(frame[0]);
        recording.right.push_back(frame[1]);
    }
    return recording;
}

constexpr int kRate = 48000;

// The AES17 r.m.s. of samples [from, to): a full-scale sine reads 0 dBFS.
double aes17Dbfs(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / static_cast<double>(to - from)) + 3.0103;
}

float peakOf(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    float peak = 0.0F;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// The private server for the whole suite: every program the tests start
// plays and records there.
class Play : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testsupport::PulseServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override { ASSERT_TRUE(server->running()) << server->error(); }

    // Plays with `args` for 1.5 s while parec records the server's input.
    static std::pair<Outcome, Recording> playRecorded(std::vector<std::string> args)
    {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("veltara-played-" + std::to_string(getpid()) + ".raw")).string();
        std::pair<Outcome, Recording> result;
        {
            Background parec("parec", {"--latency-msec=20", "-d", "veltara_test_input", "--format=float32le",
                                       "--channels=2", "--rate=48000", "--raw", path});
            // Recording once it writes: silence until the tone comes.
            EXPECT_TRUE(testsupport::pollUntil(
                [&path] { return std::filesystem::exists(path) && std::filesystem::file_size(path) > 0; }, 5s));
            args.insert(args.begin(), {"--play", "--duration", "1.5"});
            // QT_QPA_PLATFORM=xcb with no DISPLAY would stop any program that opens a window.
            result.first = run(args, {"QT_QPA_PLATFORM=xcb"});
            // What parec still holds: 0.2 s more of recording, at 48 kHz in two floats.
            const std::uintmax_t tail = std::filesystem::file_size(path) + std::uintmax_t{kRate} / 5 * 8;
            EXPECT_TRUE(testsupport::pollUntil([&] { return std::filesystem::file_size(path) >= tail; }, 2s));
            parec.signal(SIGINT);
            parec.wait();
        }
        result.second = readRecording(path);
        std::filesystem::remove(path);
        return result;
    }

    static std::unique_ptr<testsupport::PulseServer> server;
};

std::unique_ptr<testsupport::PulseServer> Play::server;

// The tone comes back at its level, on the channels asked for, and fades out
// at the end of --duration instead of stopping with a click.
TEST_F(Play, PlaysTheQuantitysToneAtItsLevelOnTheChannelsAsked)
{
    struct Case {
        std::vector<std::string> args;
        std::string line;
        bool left;
        bool right;
    };
    const std::string output = testsupport::PulseServer::kOutputName;
    const Case cases[] = {
        {{"--fs-ref", "ebu-r68", "--", "0dBu"},
         "Playing 997 Hz sine, -18.00 dBFS (0.00 dBu at EBU R68) on " + output + " for 1.5 s; Ctrl+C stops it",
         true,
         true},
        {{"--fs-ref", "ebu-r68", "--channels", "left", "--", "0dBu"},
         "Playing 997 Hz sine, -18.00 dBFS (0.00 dBu at EBU R68) on the left on " + output +
             " for 1.5 s; Ctrl+C stops it",
         true,
         false},
        {{"--fs-ref", "ebu-r68", "--side", "right", "--", "0dBu"},
         "Playing 997 Hz sine, -18.00 dBFS (0.00 dBu at EBU R68) on the right on " + output +
             " for 1.5 s; Ctrl+C stops it",
         false,
         true},
    };
    for (const Case& c : cases) {
        const auto [outcome, recording] = playRecorded(c.args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, c.line + "\n");
        EXPECT_EQ(outcome.err, "");
        const std::vector<float>& sounding = c.left ? recording.left : recording.right;
        const auto loud = [](float x) { return std::abs(x) > 1e-3F; };
        const auto first = std::find_if(sounding.begin(), sounding.end(), loud);
        const auto last = std::find_if(sounding.rbegin(), sounding.rend(), loud);
        ASSERT_NE(first, sounding.end()) << "nothing came back of " << c.line;
        const auto start = static_cast<std::size_t>(first - sounding.begin());
        const auto end = sounding.size() - static_cast<std::size_t>(last - sounding.rbegin());
        // The tone's own 1.5 s, and what the sink held when it was stopped (about 0.1 s).
        const double seconds = static_cast<double>(end - start) / kRate;
        EXPECT_GE(seconds, 1.5) << c.line;
        EXPECT_LE(seconds, 1.75) << c.line;
        // The steady middle, away from the fades.
        const std::size_t from = start + kRate / 4;
        const std::size_t to = end - kRate / 4;
        ASSERT_LT(from, to) << c.line;
        const std::vector<float>& other = c.left ? recording.right : recording.left;
        EXPECT_NEAR(aes17Dbfs(sounding, from, to), -18.0, 0.05) << c.line;
        if (c.left && c.right)
            EXPECT_NEAR(aes17Dbfs(other, from, to), -18.0, 0.05) << c.line;
        else
            EXPECT_LT(peakOf(other, 0, other.size()), 1e-5F) << c.line << ": the other channel is not silent";
        // A cut would leave the last 2 ms of sound at the tone's full peak.
        EXPECT_LT(peakOf(sounding, end - kRate / 500, end), 0.5F * peakOf(sounding, from, to)) << c.line;
    }
}

// Ctrl+C, or a kill, fades the tone out and ends the command with status 0.
TEST_F(Play, StopsOnCtrlCOrTermWithStatusZero)
{
    for (const int number : {SIGINT, SIGTERM}) {
        Background playing(VELTARA_LEVEL_EXE, {"--play", "--", "0dBu"});
        EXPECT_EQ(playing.firstLine(), "Playing 997 Hz sine, -20.00 dBFS (0.00 dBu at 0 dBFS = +20 dBu) on " +
                                           std::string(testsupport::PulseServer::kOutputName) + "; Ctrl+C stops it");
        EXPECT_TRUE(server->waitForOutputState("RUNNING", 5s));
        playing.signal(number);
        EXPECT_TRUE(playing.endsWithin(5s)) << strsignal(number);
        EXPECT_EQ(playing.wait().first, 0) << strsignal(number);
    }
}

// An output that goes away while the tone plays (its sink unloaded from a
// server of this test's own) ends the command with its line and status 1.
TEST_F(Play, SaysWhenTheOutputStopsUnderIt)
{
    const std::string suiteAddress = server->address();
    {
        const testsupport::PulseServer own;
        ASSERT_TRUE(own.running()) << own.error();
        Background playing(VELTARA_LEVEL_EXE, {"--play", "--", "0dBu"});
        EXPECT_NE(playing.firstLine(), "");
        EXPECT_TRUE(own.waitForOutputState("RUNNING", 5s));
        EXPECT_EQ(own.pactl("unload-module module-remap-source"), 0);
        EXPECT_EQ(own.pactl("unload-module module-null-sink"), 0);
        // A second once it has played; else the time an output may take to start.
        EXPECT_TRUE(playing.endsWithin(7s));
        EXPECT_EQ(playing.wait().first, 1);
        const std::string errors = playing.errors();
        EXPECT_EQ(errors.rfind("veltara-level: the output stopped: the device or the sound server went away "
                               "(nothing played ",
                               0),
                  0U)
            << errors;
    }
    setenv("PULSE_SERVER", suiteAddress.c_str(), 1);
}

// An output its idle server has suspended (as a desktop's is after a few
// seconds of silence) may take a while to start: held suspended past the
// second after which a playing output that stands still has failed, and
// past --duration, it plays the whole tone once it resumes.
TEST_F(Play, PlaysOnAnOutputTheIdleServerSuspended)
{
    ASSERT_TRUE(server->suspendWhenIdle());
    ASSERT_TRUE(server->waitForOutputState("SUSPENDED", 10s));
    ASSERT_EQ(server->pactl("suspend-sink veltara_test_output 1"), 0);
    Background playing(VELTARA_LEVEL_EXE, {"--play", "--duration", "0.5", "--", "0dBu"});
    EXPECT_NE(playing.firstLine(), "");
    EXPECT_FALSE(playing.endsWithin(2s)) << playing.errors();
    server->pactl("suspend-sink veltara_test_output 0");
    EXPECT_TRUE(server->waitForOutputState("RUNNING", 5s));
    const auto [status, took] = playing.wait();
    server->pactl("unload-module module-suspend-on-idle");
    EXPECT_EQ(status, 0);
    EXPECT_GE(took, 300ms); // most of the tone's half second, counted from its first sound
    EXPECT_EQ(playing.errors(), "");
}

// Each refusal is one line and status 2, with nothing played.
TEST_F(Play, RefusesWhatItCannotPlay)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string line;
    };
    const Case cases[] = {
        {{"--fs-ref", "ebu-r68", "--", "+20dBu"},
         {},
         "veltara-level: the tone would pass full scale: its peak would be +2.00 dBFS"},
        {{"--", "0V"}, {}, "veltara-level: the tone's level \"0V\": 0 V has no level"},
        {{"--channels", "middle", "--", "0dBu"},
         {},
         "veltara-level: --channels \"middle\" is no channel for --play: use left, right or both (see --help)"},
        {{"--", "0dBu"}, {"PULSE_SERVER=unix:/nonexistent/veltara-no-pulse"}, "veltara-level: no audio output found"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--play"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = run(args, c.env);
        EXPECT_EQ(outcome.status, 2) << c.line;
        EXPECT_EQ(outcome.out, "") << c.line;
        EXPECT_EQ(outcome.err, c.line + "\n");
    }
}

} // namespace
