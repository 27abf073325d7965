// The rows of --table FROM:TO:STEP.
#include "cli/TableRange.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TableRange, CountsItsRows)
{
    struct Case {
        const char* text;
        // Both ends count when the step lands on them: -60:24:6 gives 84 / 6 + 1 = 15 rows, while
        // 0:1:0.3 ends at 0.9 with 4.
        std::int64_t rows;
        // In 0,5:2:0,25 the step's two decimals win over the start's one.
        int decimals;
    };
    // clang-format off
    const Case cases[] = {
        {"-60:24:6", 15, 0}, {"24:-60:-6", 15, 0}, {"0:1:0.1", 11, 1}, {"0:1:0.3", 4, 1},
        {"0,5:2:0,25", 7, 2}, {"\xE2\x88\x92" "1:1:1", 3, 0}, {"1:1000000:1", 1000000, 0}, {"0:9999999:1", 10000000, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto result = cli::parseTableRange(c.text, ",");
        // A failed parse ends the test here, since the checks below dereference the range.
        ASSERT_TRUE(result.range) << c.text << ": " << result.error;
        EXPECT_EQ(result.range->rows, c.rows) << c.text;
        EXPECT_EQ(result.range->decimals, c.decimals) << c.text;
    }
    EXPECT_FALSE(cli::parseTableRange("0:10000000:1", ",").range); // one row too many
}

} // namespace
