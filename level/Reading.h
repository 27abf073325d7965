#pragma once

#include "level/LevelTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace level {

// The reading: the voltage of the fader position and its level, as numbers and texts.
struct LevelReading {
    double ValueLin = 0.0;     // volts
    double ValueLog = 0.0;     // dB against the active reference
    double ValueLinAxis = 0.0; // the voltage in the range's unit, as placed on the left axis
    double ValueLogAxis = 0.0; // the level as placed on the right axis; always equals ValueLog
    std::string TextLin;
    std::string TextLog;
};

// The inputs of a reading. An empty range or reference stands for a group
// with no button checked.
struct ReadingInputs {
    std::int32_t position = 0;
    std::optional<VoltageRange> range;
    std::optional<LevelReference> reference;
    double refVolts0dBFS = 0.0;
};

struct ReadingUpdate {
    LevelReading reading;
    std::string positionLabel; // the text of the fader's position label
};

// Recomputes the reading from the fader. With no range, the voltage, its axis
// value and its text keep their values from `previous`; with no reference,
// the level text keeps its value.
ReadingUpdate UpdateReading(LevelReading previous, const ReadingInputs& inputs, std::string_view decimalSeparator);

// The chart title for a voltage in volts and a level in dB, "0.775 V <=> 0.0 dBu",
// and its two halves. With no range the voltage text is empty; with no
// reference the title and both halves are empty.
struct ChartTitleHalves {
    std::string voltage;
    std::string level;
};
ChartTitleHalves chartTitleHalves(double lin, double log, std::optional<VoltageRange> range,
                                  std::optional<LevelReference> reference, std::string_view decimalSeparator);
// The title of its two halves: empty without a level half.
std::string chartTitle(ChartTitleHalves halves);
std::string FormatChartTitle(double lin, double log, std::optional<VoltageRange> range,
                             std::optional<LevelReference> reference, std::string_view decimalSeparator);

} // namespace level
