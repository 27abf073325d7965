#pragma once

#include "level/LevelTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace level {

// The eight preset buttons, and the fader positions they select, top to bottom.
inline constexpr std::size_t kPresetCount = 8;
inline constexpr std::array<std::int32_t, kPresetCount> kPresetPositions = {10000, 4000, 1000, 775, 100, 77, 10, 7};

// The fader-range and fader-step settings count in units of this many fader
// steps, in every display range.
inline constexpr double kFaderStepsPerUnit = 1000.0;

// The fixed texts and factors of one display range.
struct RangeInfo {
    double stepsPerVolt;  // fader position / this = volts
    double displayFactor; // volts × this = the value in the range's unit
    std::string_view voltageTextFormat;
    double leftAxisBoundFactor; // graph-scale value × this = left-axis bound
    std::string_view leftAxisTitle;
    std::string_view leftAxisValuePicture;
    double boundLabelDivisor; // fader bound / this = the label's value
    std::string_view maxLabelFormat;
    std::string_view minLabelFormat;
    std::array<std::string_view, kPresetCount> presetCaptions; // in the order of kPresetPositions
    std::string_view stepUpCaption;
    std::string_view stepDownCaption;
};

const RangeInfo& rangeInfo(VoltageRange range);

// Position (in fader steps) to volts.
double valueLinFromPosition(std::int32_t position, VoltageRange range);

// Volts to the value in the range's unit.
double valueLinAxisFromVolts(double volts, VoltageRange range);

// A value in the range's unit written with the range's voltage text format.
std::string voltageText(double displayValue, VoltageRange range, std::string_view decimalSeparator);

struct BoundLabels {
    std::string max;
    std::string min;
};

// The texts of the fader's Max and Min labels for its bounds (in fader steps).
BoundLabels faderBoundLabels(std::int32_t faderMax, std::int32_t faderMin, VoltageRange range,
                             std::string_view decimalSeparator);

struct AxisBounds {
    double max = 0.0;
    double min = 0.0;
};

// The left axis's bounds, in the range's unit, from the linear graph-scale values.
AxisBounds leftAxisBounds(double graphScaleMax, double graphScaleMin, VoltageRange range);

} // namespace level
