#pragma once

#include "level/LevelTypes.h"
#include "level/Quantity.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace level {

// The fixed texts of one level reference.
struct ReferenceTexts {
    std::string_view caption;          // the radio button; a format with %d for dBFS
    std::string_view rightAxisTitle;   // title of the chart's dB axis
    std::string_view textLogFormat;    // the level text
    std::string_view chartLevelFormat; // the chart title's level, after the voltage and " <=> "
};

// One level reference: the unit it counts in, the load of a dBm, and its texts.
struct ReferenceInfo {
    LevelReference reference;
    QuantityKind kind;
    double loadOhms; // 0: the unit names no load
    ReferenceTexts texts;
};

// In the order of LevelReference.
const std::array<ReferenceInfo, 6>& referenceTable();

const ReferenceTexts& referenceTexts(LevelReference reference);

// The loads the references count into, in the table's order: 50, 75, 600 ohms.
std::vector<double> referenceLoads();

// Any voltage strictly below this reads as kLevelFloor under every reference.
inline constexpr double kVoltsFloor = 1e-9;
inline constexpr double kLevelFloor = -200.0;

// What the dBu reference divides by.
inline constexpr double kDbuReferenceVolts = 0.775;

// The level in dB of `volts` against `reference`; `refVolts0dBFS` is read only
// for dBFS. Below kVoltsFloor (zero and negative voltages included) the level
// is kLevelFloor. With no reference the level is not a number.
double VoltsToLevel(double volts, std::optional<LevelReference> reference, double refVolts0dBFS);

// The unit of the level sheet and of typed quantities that counts as a
// reference (dBFS without its full scale, which the caller gives).
Unit referenceUnit(LevelReference reference);

// The voltage of a level in dBu, counted from the square root of 0.6 V
// (1 mW into 600 ohms), not from the dBu reference's 0.775 V.
double DbuToVolts(double dBu);

// What the dBFS reference field yields: the voltage that 0 dBFS stands for,
// and the caption of the dBFS radio button.
struct DbfsReference {
    double refVolts0dBFS = 0.0;
    std::string caption;
};

// n is the whole number of dBu for 0 dBFS.
DbfsReference dbfsReference(std::int32_t n);

} // namespace level
