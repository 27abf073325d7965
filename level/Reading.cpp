/*
 * Computes the voltage and level shown for a fader position, and builds the chart title from a
 * voltage and a level. UpdateReading starts from the previous reading and overwrites what the
 * chosen range and reference allow; the title functions keep no state and take both numbers from
 * the caller.
 */
#include "level/Reading.h"

#include "level/NumberText.h"
#include "level/Ranges.h"
#include "level/References.h"

#include <utility>

namespace level {

ReadingUpdate UpdateReading(LevelReading previous, const ReadingInputs& inputs, std::string_view decimalSeparator)
{
    ReadingUpdate update{std::move(previous), {}};
    LevelReading& r = update.reading;

    if (inputs.range) {
        // Each step feeds the next: position 775 in mV gives 0.775 V, then 775 on the axis, then
        // "775 mV".
        r.ValueLin = valueLinFromPosition(inputs.position, *inputs.range);
        r.ValueLinAxis = valueLinAxisFromVolts(r.ValueLin, *inputs.range);
        r.TextLin = voltageText(r.ValueLinAxis, *inputs.range, decimalSeparator);
    }

    // Runs even without a range, so a changed reference re-evaluates the voltage kept from
    // `previous`. Without a reference the number may become NaN while TextLog keeps its old text.
    r.ValueLog = VoltsToLevel(r.ValueLin, inputs.reference, inputs.refVolts0dBFS);
    r.ValueLogAxis = r.ValueLog;

    if (inputs.reference)
        r.TextLog = formatText(referenceTexts(*inputs.reference).textLogFormat, {r.ValueLogAxis}, decimalSeparator);

    update.positionLabel = std::to_string(inputs.position);
    return update;
}

std::string FormatChartTitle(double lin, double log, std::optional<VoltageRange> range,
                             std::optional<LevelReference> reference, std::string_view decimalSeparator)
{
    return chartTitle(chartTitleHalves(lin, log, range, reference, decimalSeparator));
}

std::string chartTitle(ChartTitleHalves halves)
{
    // Without a reference there is no level, and no title.
    if (halves.level.empty())
        return {};
    halves.voltage += " <=> ";
    halves.voltage += halves.level;
    // A member of a parameter is not moved implicitly on return, so std::move saves a copy.
    return std::move(halves.voltage);
}

ChartTitleHalves chartTitleHalves(double lin, double log, std::optional<VoltageRange> range,
                                  std::optional<LevelReference> reference, std::string_view decimalSeparator)
{
    if (!reference)
        return {};
    ChartTitleHalves halves;
    if (range)
        halves.voltage = voltageText(valueLinAxisFromVolts(lin, *range), *range, decimalSeparator);
    halves.level = formatText(referenceTexts(*reference).chartLevelFormat, {log}, decimalSeparator);
    return halves;
}

} // namespace level
