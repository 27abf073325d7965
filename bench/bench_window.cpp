// The window's paint path, offscreen: one fader step end to end (the handlers
// and a complete drawing of the chart into an image), the same with the
// levels window or the level chain window open, the same while the "Measure"
// window reads a recording or the "Signal" window plays and meters, and the
// chart alone; the "Measure" window's measurement stopped for the next file
// or by its closing.
#include "chart/LevelChart.h"
#include "measure/ToneFile.h"
#include "ui/MeasureWindow.h"
#include "ui/SignalWindow.h"
#include "ui/controls/Fader.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

namespace {

// One step of the fader, the handlers it runs, and the chart drawn as it would be painted.
void faderStep(benchmark::State& state, ui::TForm1& form)
{
    const qreal ratio = static_cast<qreal>(state.range(0));
    auto* fader = form.findChild<ui::controls::Fader*>(QStringLiteral("tbVoltage"));
    auto* chart = form.findChild<chart::LevelChart*>(QStringLiteral("Chart1"));
    int position = 775;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        position = position == 775 ? 776 : 775;
        fader->setPosition(position);
        QImage image = chart->renderImage(ratio);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(
        QStringLiteral("%1 x %2 at ratio %3").arg(chart->width()).arg(chart->height()).arg(ratio).toStdString());
}

// The same step with a window beside the main one open, opened by its
// action: it follows the reading and is drawn as well. A drag through a
// thousand fresh positions, so that every step shows values the window has
// not drawn just before.
void stepWithWindowBeside(benchmark::State& state, ui::TForm1& form, const char* action, const char* besideName)
{
    auto* fader = form.findChild<ui::controls::Fader*>(QStringLiteral("tbVoltage"));
    auto* chart = form.findChild<chart::LevelChart*>(QStringLiteral("Chart1"));
    form.findChild<QAction*>(QString::fromLatin1(action))->trigger();
    auto* beside = form.findChild<QWidget*>(QString::fromLatin1(besideName));
    int position = 775;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        position = position < 1775 ? position + 1 : 775;
        fader->setPosition(position);
        QImage image = chart->renderImage(1.0);
        QPixmap drawn = beside->grab();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::DoNotOptimize(drawn.cacheKey());
    }
    beside->close();
}

// The step while the "Measure" window reads a minute of stereo 48 kHz
// 24-bit tone, over and over, on its threads. The benchmark runs pinned to
// one core; the measurement is let onto every core, as in the program, so
// that it shares this one with the step as the system schedules them.
// A minute of stereo 48 kHz 24-bit tone written in the folder; its path,
// empty if it could not be written.
QString writeMinute(const QTemporaryDir& folder)
{
    QString path = QDir(folder.path()).filePath(QStringLiteral("minute.wav"));
    measure::ToneRecipe recipe;
    recipe.seconds = 60.0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray::fromStdString(measure::toneFile(recipe, "minute.wav").bytes)) < 0)
        return {};
    return path;
}

void stepWhileMeasuring(benchmark::State& state, ui::TForm1& form)
{
    QTemporaryDir folder;
    const QString path = writeMinute(folder);
    if (path.isEmpty()) {
        state.SkipWithError("the recording could not be written");
        return;
    }
    cpu_set_t every;
    CPU_ZERO(&every);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        CPU_SET(cpu, &every);
    cpu_set_t pinned;
    pthread_getaffinity_np(pthread_self(), sizeof pinned, &pinned);
    pthread_setaffinity_np(pthread_self(), sizeof every, &every); // the measuring threads inherit it

    auto* fader = form.findChild<ui::controls::Fader*>(QStringLiteral("tbVoltage"));
    auto* chart = form.findChild<chart::LevelChart*>(QStringLiteral("Chart1"));
    form.findChild<QAction*>(QStringLiteral("ActMeasureRecording"))->trigger();
    auto* measureWindow = form.findChild<ui::MeasureWindow*>(QStringLiteral("frmMeasure"));
    measureWindow->measureFile(path);
    pthread_setaffinity_np(pthread_self(), sizeof pinned, &pinned);
    int position = 775;
    int readings = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        if (!measureWindow->isMeasuring()) {
            pthread_setaffinity_np(pthread_self(), sizeof every, &every);
            measureWindow->measureFile(path);
            pthread_setaffinity_np(pthread_self(), sizeof pinned, &pinned);
            ++readings;
        }
        position = position == 775 ? 776 : 775;
        fader->setPosition(position);
        QImage image = chart->renderImage(1.0);
        benchmark::DoNotOptimize(image.constBits());
        QCoreApplication::processEvents(); // the measurement's progress and its end
    }
    state.SetLabel(std::to_string(readings) + " recordings read again meanwhile");
    measureWindow->cancelMeasuring();
    measureWindow->close();
}

// On the window's thread, while the "Measure" window reads a minute of tone:
// Escape and the next file (which waits for the first one's thread), or the
// window closed. Each starts once the measurement has come under way.
void measureStopped(benchmark::State& state, ui::TForm1& form, bool closed)
{
    QTemporaryDir folder;
    const QString path = writeMinute(folder);
    if (path.isEmpty()) {
        state.SkipWithError("the recording could not be written");
        return;
    }
    form.findChild<QAction*>(QStringLiteral("ActMeasureRecording"))->trigger();
    auto* measureWindow = form.findChild<ui::MeasureWindow*>(QStringLiteral("frmMeasure"));
    auto* progress = measureWindow->findChild<QProgressBar*>(QStringLiteral("pbMeasure"));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        state.PauseTiming();
        if (!measureWindow->isVisible())
            form.findChild<QAction*>(QStringLiteral("ActMeasureRecording"))->trigger();
        measureWindow->measureFile(path);
        if (!QTest::qWaitFor([progress] { return progress->value() > 0; }, 10000)) {
            state.SkipWithError("the measurement did not come under way");
            break;
        }
        state.ResumeTiming();
        if (closed) {
            measureWindow->close();
        } else {
            measureWindow->cancelMeasuring();
            measureWindow->measureFile(path);
        }
        state.PauseTiming();
        measureWindow->cancelMeasuring();
        state.ResumeTiming();
    }
    measureWindow->close();
}

// The step while the "Signal" window plays the reading as a tone and meters
// the input, on the sound server PULSE_SERVER names (run-benchmarks.sh starts
// a private one). The tone follows each step; the meter's readings are
// drawn as they come.
void stepWhilePlayingAndMetering(benchmark::State& state, ui::TForm1& form)
{
    auto* fader = form.findChild<ui::controls::Fader*>(QStringLiteral("tbVoltage"));
    auto* chart = form.findChild<chart::LevelChart*>(QStringLiteral("Chart1"));
    form.findChild<QAction*>(QStringLiteral("ActShowSignal"))->trigger();
    auto* window = form.findChild<ui::SignalWindow*>(QStringLiteral("frmSignal"));
    (void)QTest::qWaitFor([window] { return window->hasDeviceLists(); }, 5000); // from its sound host
    window->findChild<QPushButton*>(QStringLiteral("btnPlayTone"))->click();
    window->findChild<QPushButton*>(QStringLiteral("btnListen"))->click();
    QTest::qWait(500);
    if (!window->isPlaying() || !window->isListening()) {
        state.SkipWithError("the window neither plays nor listens: no sound server");
        window->close();
        return;
    }
    int position = 775;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        position = position == 775 ? 776 : 775;
        fader->setPosition(position);
        QImage image = chart->renderImage(1.0);
        benchmark::DoNotOptimize(image.constBits());
        QCoreApplication::processEvents(); // the meter's readings, drawn
    }
    window->close();
    QTest::qWait(300);
}

// The chart alone, at the window's default size and at 3840 x 2160.
void chartPaint(benchmark::State& state, const ui::TForm1& form)
{
    const chart::LevelChart* chart = form.findChild<chart::LevelChart*>(QStringLiteral("Chart1"));
    chart::LevelChart alone;
    alone.resize(state.range(0) ? QSize(3840, 2160) : chart->size());
    alone.leftAxis().setMinMax(0, 2);
    alone.leftAxis().setValuePicture(QStringLiteral("0.000"));
    alone.rightAxis().setMinMax(-120, 20);
    alone.rightAxis().setValuePicture(QStringLiteral("0.0"));
    alone.setTitle(QStringLiteral("0.775 V <=> 0.0 dBu"));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        QImage image = alone.renderImage(1.0);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(QStringLiteral("%1 x %2").arg(alone.width()).arg(alone.height()).toStdString());
}
// Every benchmark on `form`, the window at its stored size.
void registerBenchmarks(ui::TForm1& form)
{
    benchmark::RegisterBenchmark("fader_step", [&form](benchmark::State& state) { faderStep(state, form); })
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMicrosecond);
    // "All levels", its table of 19 rows.
    benchmark::RegisterBenchmark("fader_step_with_levels", [&form](benchmark::State& state) {
        stepWithWindowBeside(state, form, "ActShowAllLevels", "frmLevels");
    })->Unit(benchmark::kMicrosecond);
    // "Level chain" on its example chain, its 8 points.
    benchmark::RegisterBenchmark("fader_step_with_chain", [&form](benchmark::State& state) {
        stepWithWindowBeside(state, form, "ActShowLevelChain", "frmLevelChain");
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("fader_step_while_measuring", [&form](benchmark::State& state) {
        stepWhileMeasuring(state, form);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("measure_cancel_and_next",
                                 [&form](benchmark::State& state) { measureStopped(state, form, false); })
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("measure_close_while_measuring",
                                 [&form](benchmark::State& state) { measureStopped(state, form, true); })
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fader_step_while_playing", [&form](benchmark::State& state) {
        stepWhilePlayingAndMetering(state, form);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("chart_paint", [&form](benchmark::State& state) { chartPaint(state, form); })
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELTARA_AUDIO_HOST", VELTARA_AUDIO_HOST_EXE); // built beside the program, not here
    QApplication app(argc, argv);
    {
        ui::TForm1 form;
        registerBenchmarks(form);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    return 0;
}
