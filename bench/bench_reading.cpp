// One full reading per iteration: the conversion, both readout texts, the
// position label and the chart title.
#include "level/Reading.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace {

void reading(benchmark::State& state)
{
    level::LevelReading current;
    level::ReadingInputs inputs{775, level::VoltageRange::V, level::LevelReference::dBu, 7.745966692414834};
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's variable, unread
        inputs.position = inputs.position == 775 ? 776 : 775;
        auto update = level::UpdateReading(std::move(current), inputs, ".");
        std::string title = level::FormatChartTitle(update.reading.ValueLin, update.reading.ValueLog, inputs.range,
                                                    inputs.reference, ".");
        benchmark::DoNotOptimize(title);
        benchmark::DoNotOptimize(update);
        current = std::move(update.reading);
    }
}
BENCHMARK(reading);

} // namespace
