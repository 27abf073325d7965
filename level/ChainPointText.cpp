/*
 * Turns one column of a chain's point into a number and its unit. pointValue picks the number and
 * pointUnit what it counts in; pointCell and appendPointNumber join the two, as a table cell or as
 * a bare number. An absent value yields no text, and a value without a unit is the load, written
 * as a plain number.
 */
#include "level/ChainPointText.h"

#include "level/LevelSheet.h"
#include "level/NumberText.h"

namespace level {

Unit chainLevelUnit(Domain domain)
{
    return plainUnit(domain == Domain::Digital ? QuantityKind::dBFS : QuantityKind::dBu);
}

std::string_view domainName(Domain domain)
{
    return domain == Domain::Digital ? "digital" : "analog";
}

std::optional<double> pointValue(const ChainPoint& point, PointColumn column)
{
    // The order must be that of PointColumn, whose enumerator is the index below: Load is 3 and
    // finds loadOhms, the fourth entry.
    const std::array<std::optional<double>, kPointColumns.size()> values = {point.level,     point.voltsRms,
                                                                            point.voltsPeak, point.loadOhms,
                                                                            point.watts,     point.headroomDb};
    return values[static_cast<std::size_t>(column)];
}

std::optional<Unit> pointUnit(Domain domain, PointColumn column)
{
    switch (column) {
    // Headroom shares the level's unit, so both are formatted by the same rule; pointCell then
    // puts "dB" in place of the unit's own text.
    case PointColumn::Level:
    case PointColumn::Headroom:
        return chainLevelUnit(domain);
    case PointColumn::VoltsRms:
        return plainUnit(QuantityKind::VoltsRms);
    case PointColumn::VoltsPeak:
        return plainUnit(QuantityKind::VoltsPeak);
    case PointColumn::Watts:
        return plainUnit(QuantityKind::Watts);
    case PointColumn::Load:
        break;
    }
    return std::nullopt;
}

std::optional<QuantityParts> pointCell(const ChainPoint& point, PointColumn column, const TextRule& rule)
{
    const std::optional<double> value = pointValue(point, column);
    if (!value)
        return std::nullopt;
    const std::optional<Unit> unit = pointUnit(point.domain, column);
    if (!unit)
        return QuantityParts{plainNumber(*value, rule.decimalSeparator), "ohms"};
    QuantityParts parts = quantityParts(*value, *unit, rule);
    if (column == PointColumn::Headroom)
        parts.unit = "dB"; // a difference of levels
    return parts;
}

void appendPointNumber(std::string& out, const ChainPoint& point, PointColumn column, const TextRule& rule)
{
    const std::optional<double> value = pointValue(point, column);
    if (!value)
        return;
    if (const std::optional<Unit> unit = pointUnit(point.domain, column))
        appendNumberInUnit(out, *value, *unit, rule);
    else
        out += plainNumber(*value, rule.decimalSeparator);
}

} // namespace level
