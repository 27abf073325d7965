// One step of the "Signal" window's frequency box, as Up or a wheel notch
// makes it, on the window's own thread: for each waveform, through fresh
// frequencies from 20 Hz up (the most harmonics a tone has), while the tone
// plays on the sound server PULSE_SERVER names (run-benchmarks.sh starts a
// private one; without one the step is measured as it stands still).
#include "level/Waveform.h"
#include "ui/AppSettings.h"
#include "ui/SignalWindow.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kLowest = 20;
constexpr int kHighest = 220;

void frequencyStep(benchmark::State& state, ui::TForm1& form, level::WaveShape shape)
{
    level::Waveform waveform;
    waveform.shape = shape;
    ui::AppSettings().setLevelsWaveform(waveform);
    form.findChild<QAction*>(QStringLiteral("ActShowSignal"))->trigger();
    auto* window = form.findChild<ui::SignalWindow*>(QStringLiteral("frmSignal"));
    auto* frequency = window->findChild<QSpinBox*>(QStringLiteral("sbToneFrequency"));
    frequency->setValue(kLowest);
    window->findChild<QPushButton*>(QStringLiteral("btnPlayTone"))->click();
    const bool playing = QTest::qWaitFor([window] { return window->isPlaying(); }, 2000);
    int direction = 1;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        if (frequency->value() >= kHighest)
            direction = -1;
        else if (frequency->value() <= kLowest)
            direction = 1;
        frequency->stepBy(direction);
    }
    // What the window shows of the tone, its waveform's name among it.
    const QString shown = window->findChild<QLabel*>(QStringLiteral("lblTone"))->text().section(QLatin1Char(','), 0, 0);
    state.SetLabel(shown.toStdString() + (playing ? ", playing" : ", not playing: no sound server"));
    window->close();
    if (!QTest::qWaitFor([window] { return !window->isPlaying(); }, 2000))
        state.SkipWithError("the tone did not stop");
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    {
        ui::TForm1 form;
        for (const level::WaveShape shape :
             {level::WaveShape::Sine, level::WaveShape::Square, level::WaveShape::Triangle})
            benchmark::RegisterBenchmark(("tone_frequency_step/" + std::string(level::waveformName(shape))).c_str(),
                                         [&form, shape](benchmark::State& state) { frequencyStep(state, form, shape); })
                ->Unit(benchmark::kMicrosecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
