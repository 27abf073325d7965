// Significant digits and unit prefixes of voltages and powers.
#include "NumberFormat.h"
#include "TableRange.h"

#include <gtest/gtest.h>

namespace {

// Fixes four digits, the unit V and the micro sign, so that a case varies only the value and the
// separator. The function appends, hence the fresh empty string.
std::string prefixed(double value, std::string_view separator = ".")
{
    std::string out;
    cli::appendWithPrefix(out, value, 4, "V", separator, "µ");
    return out;
}

std::string machine(double value)
{
    std::string out;
    cli::appendMachineSignificant(out, value, 4);
    return out;
}

TEST(NumberFormat, FourSignificantDigitsWithAPrefix)
{
    // Rounding to four digits comes before the choice of prefix: 999.96 becomes 1000 and so reads
    // 1.000 kV, while 999.94 stays at 999.9 V.
    const std::pair<double, const char*> cases[] = {
        {1.2283, "1.228 V"},
        {0.0012283, "1.228 mV"},
        {0.775, "775.0 mV"},
        {1e-6, "1.000 µV"},
        {12.345, "12.35 V"},     // a typed half rounds away from zero
        {-12.345, "-12.35 V"},
        {0.99996, "1.000 V"},    // rounding up crosses into the next prefix
        {999.96, "1.000 kV"},
        {999.94, "999.9 V"},
        {0.0, "0.000 V"},
        {1.5e-15, "1.500e-15 V"}, // beyond the prefixes
        {2.5e12, "2.500e12 V"},
        {123456.0, "123.5 kV"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(prefixed(value), text) << value;
    EXPECT_EQ(prefixed(1.2283, ","), "1,228 V");
}

TEST(NumberFormat, MachineNumbersUseThePointAndNoPrefix)
{
    const std::pair<double, const char*> cases[] = {
        {1.2283, "1.228"}, {0.0007746, "0.0007746"}, {1.2e-7, "1.200e-7"}, {3000.0, "3000"}, {2.5e16, "2.500e16"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(machine(value), text) << value;
}

TEST(TableRange, CountsItsRows)
{
    struct Case {
        const char* text;
        std::int64_t rows;
        int decimals;
    };
    // Rows are the whole steps that fit, plus one for the start: -60:24:6 gives 84 / 6 + 1 = 15,
    // and 0:1:0.3 gives 4 because 0.9 is the last value not past the end. The escaped bytes are
    // the UTF-8 minus sign U+2212; the literal is split after them so that the digit 1 is not read
    // as part of the hex escape.
    const Case cases[] = {
        {"-60:24:6", 15, 0}, {"24:-60:-6", 15, 0}, {"0:1:0.1", 11, 1}, {"0:1:0.3", 4, 1},
        {"0,5:2:0,25", 7, 2}, {"\xE2\x88\x92" "1:1:1", 3, 0}, {"1:1000000:1", 1000000, 0}, {"0:9999999:1", 10000000, 0},
    };
    for (const auto& c : cases) {
        const auto result = cli::parseTableRange(c.text, ",");
        ASSERT_TRUE(result.range) << c.text << ": " << result.error;
        EXPECT_EQ(result.range->rows, c.rows) << c.text;
        EXPECT_EQ(result.range->decimals, c.decimals) << c.text;
    }
    // Both ends count, so 0 to 10000000 makes 10000001 rows, one above the largest table accepted
    // in the cases.
    EXPECT_FALSE(cli::parseTableRange("0:10000000:1", ",").range); // one row too many
}

} // namespace
