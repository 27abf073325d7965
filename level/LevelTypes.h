#pragma once

#include <array>

namespace level {

// The display range: how a fader position becomes a voltage and in which unit
// it is shown. The order is the order in which the window asks its buttons.
enum class VoltageRange { V, mV, uV, nV };

inline constexpr std::array<VoltageRange, 4> kVoltageRanges = {VoltageRange::V, VoltageRange::mV, VoltageRange::uV,
                                                               VoltageRange::nV};

// What 0 dB stands for. The order is the order in which the window asks its buttons.
enum class LevelReference { dBu, dBV, dBm_50R, dBm_75R, dBm_600R, dBFS };

inline constexpr std::array<LevelReference, 6> kLevelReferences = {LevelReference::dBu,      LevelReference::dBV,
                                                                   LevelReference::dBm_50R,  LevelReference::dBm_75R,
                                                                   LevelReference::dBm_600R, LevelReference::dBFS};

} // namespace level
