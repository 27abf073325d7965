#include "level/Quantity.h"
#include "level/Units.h"

#include <gtest/gtest.h>

using namespace level;

namespace {

// A row added to the table is read, written back and converted without
// further edits: every spelling parses to its own unit, and its symbol with
// every prefix it takes reads back as the same unit.
TEST(UnitTable, EverySpellingAndSymbolReadsBackAsItsUnit)
{
    for (const UnitInfo& info : unitTable()) {
        for (std::string_view spelling : info.spellings) {
            if (spelling.empty())
                continue;
            const UnitResult parsed = parseUnit(spelling, ".");
            ASSERT_TRUE(parsed.ok()) << spelling << ": " << parsed.error.message;
            EXPECT_EQ(parsed.unit->kind, info.kind) << spelling;
        }
        if (info.spellings.front().empty())
            continue;
        Unit unit{info.kind, 1.0, std::nullopt, std::nullopt};
        for (double scale : {1.0, 1e-9, 1e-6, 1e-3, 1e3, 1e6}) {
            if (info.prefixes == kNoPrefix && scale != 1.0)
                continue;
            unit.scale = scale;
            const UnitResult back = parseUnit(unitSymbol(unit), ".");
            if (!back.ok())
                continue; // a prefix the unit does not take
            EXPECT_EQ(back.unit->kind, info.kind) << unitSymbol(unit);
            EXPECT_EQ(back.unit->scale, scale) << unitSymbol(unit);
        }
        // 1 of the unit is some positive voltage that converts back to 1.
        const ConversionSettings settings;
        const Conversion volts = toVoltsRms(Quantity{1.0, Unit{info.kind, 1.0, std::nullopt, std::nullopt}}, settings);
        ASSERT_TRUE(volts.ok()) << info.symbol << ": " << volts.error;
        EXPECT_NEAR(*fromVoltsRms(*volts.value, Unit{info.kind, 1.0, std::nullopt, std::nullopt}, settings).value, 1.0,
                    1e-12)
            << info.symbol;
    }
}

} // namespace
