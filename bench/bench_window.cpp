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

// The window at its stored size, made and destroyed by main within the application's life.
ui::TForm1* g_window = nullptr;

ui::TForm1& window()
{
    return *g_window;
}

// One step of the fader, the handlers it runs, and the chart drawn as it would be painted.
void fader_step(benchmark::State& state)
{
    const qreal ratio = static_cast<qreal>(state.range(0));
    ui::TForm1& form = window();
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
BENCHMARK(fader_step)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same step with a window beside the main one open, opened by its
// action: it follows the reading and is drawn as well. A drag through a
// thousand fresh positions, so that every step shows values the window has
// not drawn just before.
void stepWithWindowBeside(benchmark::State& state, const char* action, const char* besideName)
{
    ui::TForm1& form = window();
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

// "All levels", its table of 19 rows.
void fader_step_with_levels(benchmark::State& state)
{
    stepWithWindowBeside(state, "ActShowAllLevels", "frmLevels");
}
BENCHMARK(fader_step_with_levels)->Unit(benchmark::kMicrosecond);

// "Level chain" on its example chain, its 8 points.
void fader_step_with_chain(benchmark::State& state)
{
    stepWithWindowBeside(state, "ActShowLevelChain", "frmLevelChain");
}
BENCHMARK(fader_step_with_chain)->Unit(benchmark::kMicrosecond);

// The chart alone, at the window's default size and at 3840 x 2160.
void chart_paint(benchmark::State& state)
{
    const chart::LevelChart* chart = window().findChild<chart::LevelChart*>(QStringLiteral("Chart1"));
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
BENCHMARK(chart_paint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    {
        ui::TForm1 form;
        g_window = &form;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_window = nullptr;
    }
    return 0;
}
