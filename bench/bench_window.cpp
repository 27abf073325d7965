// The window's paint path, offscreen: one fader step end to end (the handlers
// and a complete drawing of the chart into an image), the same with the
// levels window or the level chain window open, and the chart alone.
#include "chart/LevelChart.h"
#include "ui/controls/Fader.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>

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
    benchmark::RegisterBenchmark("chart_paint", [&form](benchmark::State& state) { chartPaint(state, form); })
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
