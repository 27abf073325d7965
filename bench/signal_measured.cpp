// The "Signal" window's sound as it runs: what playing and metering cost
// the process, and how soon the meter's reading follows a level step, on
// the sound server PULSE_SERVER names (run-benchmarks.sh starts a private
// one: a null sink and a source remapped from its monitor).
//
//   1. CPU: the real window offscreen plays the reading and meters the
//      input for 10 s; the process's user and system time over that wall
//      time, as a share of one core (the sound server's own time apart),
//      for the window's process and for its sound host (veltara-audio).
//   2. The meter alone, on synthetic buffers: from a step of 20 dB up, the
//      time until each ballistics reads within 0.5 dB of the new level.
//   3. Through the server: a tone stepped 20 dB up; the time until the
//      first reading that moved 3 dB, and until one within 0.5 dB, for
//      each ballistics (the sink's buffer and the server's take part).
#include "audio/InputMeter.h"
#include "audio/TonePlayer.h"
#include "dsp/LevelMeter.h"
#include "dsp/ToneGenerator.h"
#include "ui/SignalWindow.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the event loop for `milliseconds`, asleep between events (QTest::qWait
// would wake every 10 ms and count its own waking).
void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The user and system time of this process's children (the sound host) so far.
double childrenCpuSeconds()
{
    const std::string self = std::to_string(::getpid());
    std::ifstream children("/proc/self/task/" + self + "/children");
    double seconds = 0.0;
    for (std::string pid; children >> pid;) {
        std::ifstream statFile("/proc/" + pid + "/stat");
        std::string stat;
        std::getline(statFile, stat);
        // Past the command's name in brackets: the 14th and 15th fields, in clock ticks.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        double ticks = 0.0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14)
                ticks += std::stod(field);
        seconds += ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    return seconds;
}

const char* nameOf(dsp::Ballistics ballistics)
{
    switch (ballistics) {
    case dsp::Ballistics::Fast:
        return "fast";
    case dsp::Ballistics::PpmType1:
        return "PPM";
    case dsp::Ballistics::Vu:
        return "VU";
    }
    return "";
}

constexpr dsp::Ballistics kAll[] = {dsp::Ballistics::Fast, dsp::Ballistics::PpmType1, dsp::Ballistics::Vu};

bool cpuWhilePlayingAndMetering()
{
    ui::TForm1 form;
    form.show();
    form.findChild<QAction*>(QStringLiteral("ActShowSignal"))->trigger();
    auto* window = form.findChild<ui::SignalWindow*>(QStringLiteral("frmSignal"));
    (void)QTest::qWaitFor([window] { return window->hasDeviceLists(); }, 5000); // from its sound host
    window->findChild<QPushButton*>(QStringLiteral("btnPlayTone"))->click();
    window->findChild<QPushButton*>(QStringLiteral("btnListen"))->click();
    QTest::qWait(1000);
    if (!window->isPlaying() || !window->isListening()) {
        std::fprintf(stderr, "signal_measured: the window neither plays nor listens (no sound server?)\n");
        return false;
    }
    const double cpuBefore = processCpuSeconds();
    const double hostBefore = childrenCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(10000);
    const double cpu = processCpuSeconds() - cpuBefore;
    const double host = childrenCpuSeconds() - hostBefore;
    const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
    std::printf("%-40s %8.2f %% of one core (%.3f s CPU in %.1f s)\n", "play and meter, the window's process",
                100.0 * cpu / seconds, cpu, seconds);
    std::printf("%-40s %8.2f %% of one core (%.3f s CPU in %.1f s)\n", "play and meter, its sound host",
                100.0 * host / seconds, host, seconds);
    window->close();
    QTest::qWait(300);
    return true;
}

void meterAloneStep()
{
    constexpr int kRate = 48000;
    constexpr double kPi = 3.14159265358979323846;
    for (const dsp::Ballistics ballistics : kAll) {
        dsp::LevelMeter meter(kRate, 1, ballistics);
        std::vector<float> block(48); // 1 ms
        long frame = 0;
        const auto feed = [&](double dBFS) {
            const double amplitude = std::pow(10.0, dBFS / 20.0);
            for (float& sample : block)
                sample = static_cast<float>(amplitude *
                                            std::sin(2.0 * kPi * 997.0 * static_cast<double>(frame++) / kRate));
            meter.add(block.data(), block.size());
        };
        for (int ms = 0; ms < 3000; ++ms)
            feed(-40.0);
        int within = -1;
        for (int ms = 1; ms <= 3000 && within < 0; ++ms) {
            feed(-20.0);
            if (std::fabs(meter.levels()[0].levelDbfs + 20.0) <= 0.5)
                within = ms;
        }
        std::printf("%-40s %8d ms to within 0.5 dB of a 20 dB step\n",
                    (std::string("meter alone, ") + nameOf(ballistics)).c_str(), within);
    }
}

void stepThroughServer()
{
    for (const dsp::Ballistics ballistics : kAll) {
        audio::TonePlayer player;
        audio::InputMeter meter;
        player.play(QMediaDevices::defaultAudioOutput(), dsp::Tone(), -40.0);
        meter.listen(QMediaDevices::defaultAudioInput(), ballistics);
        QTest::qWait(1500);
        QElapsedTimer sinceStep;
        qint64 moved = -1;
        qint64 within = -1;
        QObject::connect(&meter, &audio::InputMeter::reading, &meter, [&](const audio::MeterReading& reading) {
            if (!sinceStep.isValid() || reading.channels.empty())
                return;
            const double level = reading.channels[0].levelDbfs;
            if (moved < 0 && level > -37.0)
                moved = sinceStep.elapsed();
            if (within < 0 && std::fabs(level + 20.0) <= 0.5)
                within = sinceStep.elapsed();
        });
        sinceStep.start();
        player.setLevel(-20.0);
        QTest::qWait(2000);
        std::printf("%-40s %8lld ms to move 3 dB, %lld ms to within 0.5 dB\n",
                    (std::string("through the server, ") + nameOf(ballistics)).c_str(), static_cast<long long>(moved),
                    static_cast<long long>(within));
        meter.stop();
        player.stop();
        QTest::qWait(300);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTARA_AUDIO_HOST", VELTARA_AUDIO_HOST_EXE); // built beside the program, not here
    QApplication app(argc, argv);
    if (!cpuWhilePlayingAndMetering())
        return 1;
    meterAloneStep();
    stepThroughServer();
    return 0;
}
