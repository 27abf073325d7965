#pragma once

#include "level/Chain.h"
#include "level/QuantityText.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// A chain's points as tables and texts write them: the level and the headroom
// in the point's level unit, the voltage r.m.s. and peak, the load in ohms
// and the power into it.
namespace level {

enum class PointColumn { Level, VoltsRms, VoltsPeak, Load, Watts, Headroom };

// Every column, in the order tables show them.
inline constexpr std::array<PointColumn, 6> kPointColumns = {PointColumn::Level,     PointColumn::VoltsRms,
                                                             PointColumn::VoltsPeak, PointColumn::Load,
                                                             PointColumn::Watts,     PointColumn::Headroom};

// A point's level unit: dBu while analog, dBFS while digital.
Unit chainLevelUnit(Domain domain);

// "analog", "digital".
std::string_view domainName(Domain domain);

// A column's value, none where the point has none (the voltage of a digital point).
std::optional<double> pointValue(const ChainPoint& point, PointColumn column);

// What a column's value counts in; none for the load, a plain number of ohms.
std::optional<Unit> pointUnit(Domain domain, PointColumn column);

// A column's cell, number and unit apart: {"-31.77", "dBu"}, {"1.228", "mV"},
// {"8", "ohms"}, the headroom as {"12.00", "dB"}; none where the point has no
// such value.
std::optional<QuantityParts> pointCell(const ChainPoint& point, PointColumn column, const TextRule& rule);

// A column's number alone in its unit (no prefix chosen), as a copied text
// holds it; nothing where the point has no such value.
void appendPointNumber(std::string& out, const ChainPoint& point, PointColumn column, const TextRule& rule);

} // namespace level
