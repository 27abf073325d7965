/*
 * Checks how a chain point's columns become text, using one analog and one digital point. Each
 * column goes through pointCell, which picks a unit for display and returns nothing where the
 * point has no value. The analog point then goes through appendPointNumber, which writes bare
 * numbers for copying. Both use a decimal comma.
 */
#include "level/ChainPointText.h"

#include <gtest/gtest.h>

#include <string>

using namespace level;

namespace {

// Joins number and unit with a bar so that one comparison checks both; an empty optional becomes a
// lone dash.
std::string cell(const ChainPoint& point, PointColumn column, const TextRule& rule)
{
    const std::optional<QuantityParts> parts = pointCell(point, column, rule);
    return parts ? parts->number + "|" + parts->unit : "-";
}

} // namespace

TEST(ChainPointText, WritesEachColumnInThePointsUnit)
{
    ChainPoint analog;
    analog.level = 4.0;
    analog.voltsRms = 1.228;
    analog.voltsPeak = 1.7366;
    analog.loadOhms = 4.7;
    analog.watts = 0.3208;
    analog.headroomDb = 12.5;
    ChainPoint digital;
    digital.domain = Domain::Digital;
    digital.level = -18.0;
    digital.headroomDb = 15.0;

    TextRule comma;
    comma.decimalSeparator = ",";
    struct Case {
        PointColumn column;
        const char* analog;
        const char* digital;
    };
    const Case cases[] = {
        {PointColumn::Level, "4,00|dBu", "-18,00|dBFS"}, {PointColumn::VoltsRms, "1,228|V", "-"},
        {PointColumn::VoltsPeak, "1,737|Vpk", "-"},      {PointColumn::Load, "4,7|ohms", "-"},
        {PointColumn::Watts, "320,8|mW", "-"},           {PointColumn::Headroom, "12,50|dB", "15,00|dB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell(analog, c.column, comma), c.analog);
        EXPECT_EQ(cell(digital, c.column, comma), c.digital);
    }

    // A copied number stays in its unit, without a prefix chosen.
    std::string copied;
    for (PointColumn column : kPointColumns) {
        appendPointNumber(copied, analog, column, comma);
        copied += ';';
    }
    // The power shown as 320,8 mW in its cell is copied here as 0,3208, still in watts.
    EXPECT_EQ(copied, "4,00;1,228;1,737;4,7;0,3208;12,50;");
}
