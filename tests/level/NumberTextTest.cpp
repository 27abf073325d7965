/*
 * Checks how numbers turn into text and into 32-bit integers. The table tests stream the input
 * into the failure message, so a failing row names itself. Two rounding rules meet here: the text
 * functions take halves away from zero, while the integer conversion takes them to even. The tests
 * share no state and can run in any order.
 */
#include "level/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace level;

namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* point;
};

// Rounding works on the shortest decimal that reads back as the same double, not on its binary
// value: 1.005 is stored slightly below 1.005 and still gives 1.01. The sign is settled after
// rounding, so -0.00049 at three decimals loses its minus and -0.0005 keeps it as -0.001.
TEST(FormatFixed, RoundsHalvesAwayFromZeroAndDropsTheMinusOfZero)
{
    // clang-format off
    const FixedCase cases[] = {
        {2.5, 0, "3"},          {-2.5, 0, "-3"},       {0.25, 1, "0.3"},        {-0.25, 1, "-0.3"},
        {3.5, 0, "4"},          {0.5, 0, "1"},         {-0.5, 0, "-1"},         {0.0005, 3, "0.001"},
        {-0.04, 1, "0.0"},      {-0.0, 1, "0.0"},      {-0.0112, 1, "0.0"},     {-0.0004, 3, "0.000"},
        {0.0045, 1, "0.0"},     {0.775, 3, "0.775"},   {-177.8151, 1, "-177.8"}, {-200.0, 1, "-200.0"},
        {9.9996, 3, "10.000"},  {999.5, 0, "1000"},    {0.96, 1, "1.0"},        {0.05, 1, "0.1"},
        {1.005, 2, "1.01"},     {775.0, 0, "775"},     {774.9999999999999, 0, "775"},
        {0.1 + 0.2, 1, "0.3"},  {999999999.6, 0, "1000000000"}, {123456789.5, 0, "123456790"},
        {4294967296.5, 0, "4294967297"}, {-0.00049, 3, "0.000"}, {-0.0005, 3, "-0.001"},
        {-5.0, 3, "-5.000"},    {1234567.0, 0, "1234567"}, {1e-320, 3, "0.000"}, {0.0, 0, "0"},
        {12.34, 40, "12.3400000000000000000000000000000000000000"}, // the shortest decimal, not the binary expansion
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals, "."), c.point) << c.value << " with " << c.decimals;
}

TEST(FormatFixed, UsesTheSeparatorItIsGiven)
{
    EXPECT_EQ(formatFixed(0.775, 3, ","), "0,775");
    EXPECT_EQ(formatFixed(-0.25, 1, ","), "-0,3");
    EXPECT_EQ(formatFixed(1234.5, 0, ","), "1235"); // no thousands separator
    EXPECT_EQ(formatFixed(2.0, 3, "\u066B"), "2\u066B000");
}

TEST(FormatFixed, GivesDefinedTextsForExtremeValues)
{
    EXPECT_EQ(formatFixed(std::nan(""), 1, "."), "NaN");
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 1, "."), "Inf");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 3, "."), "-Inf");

    const std::string huge = formatFixed(1e300, 3, ".");
    // 1e300 has 301 digits before the separator; the separator and three decimals add four.
    EXPECT_EQ(huge.size(), 301u + 4u);
    EXPECT_EQ(huge.substr(0, 2), "10");
    EXPECT_EQ(huge.substr(huge.size() - 4), ".000");

    const std::string largest = formatFixed(-std::numeric_limits<double>::max(), 40, ",");
    EXPECT_EQ(largest.substr(0, 4), "-179");
    // Sign, 309 integer digits of the largest double, separator and 40 decimals.
    EXPECT_EQ(largest.size(), 1u + 309u + 1u + 40u);
}

// A 0 in the picture forces a digit and a # allows one: 0.5 as "#.##" is ".5", yet 0 as "#" still
// gives "0" and not an empty text. Integer digits beyond the picture are kept, so 2000 as "#000"
// stays "2000".
TEST(FormatPicture, FollowsForcedAndOptionalDigits)
{
    struct Case {
        double value;
        const char* picture;
        const char* text;
    };
    const Case cases[] = {
        {0.775, "0.000", "0.775"},  {2.0, "0.000", "2.000"},   {-0.0001, "0.000", "0.000"},
        {0.0005, "0.000", "0.001"}, {-120.0, "0.0", "-120.0"}, {-12.25, "0.0", "-12.3"},
        {0.0, "#000", "000"},       {5.0, "#000", "005"},      {2000.0, "#000", "2000"},
        {-5.0, "#000", "-005"},     {199.5, "#000", "200"},    {0.5, "#.##", ".5"},
        {1.25, "0.0#", "1.25"},     {1.2, "0.0#", "1.2"},      {0.0, "#", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPicture(c.value, c.picture, "."), c.text) << c.value << " as " << c.picture;
    EXPECT_EQ(formatPicture(0.775, "0.000", ","), "0,775");
    EXPECT_EQ(formatPicture(std::nan(""), "0.0", "."), "NaN");
}

TEST(FormatText, FillsTheFormatsOfTheLevelTexts)
{
    EXPECT_EQ(formatText("%s <=> %.1f dBm (50R)", {"0.775 V", 10.7918}, "."), "0.775 V <=> 10.8 dBm (50R)");
    EXPECT_EQ(formatText("dBFS (ref %d dBu)", {-10}, "."), "dBFS (ref -10 dBu)");
    EXPECT_EQ(formatText("Max = %.3f V", {2.0}, ","), "Max = 2,000 V");
    // The doubled percent sign takes no argument, so 7 is still there for %d.
    EXPECT_EQ(formatText("100%% at %d", {7}, "."), "100% at 7");
    // A directive without an argument, or one it does not know, stays as it stands.
    EXPECT_EQ(formatText("%d and %d", {1}, "."), "1 and %d");
    EXPECT_EQ(formatText("%x %", {1}, "."), "%x %");
}

// Halves go to the even neighbour, so 2.5 gives 2 here where formatFixed gives "3". Clamping has
// to come before the cast, because casting a double outside the range of the integer type is
// undefined in C++.
TEST(RoundToInt32, RoundsHalvesToEvenAndSaturates)
{
    struct Case {
        double value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {1000.5, 1000}, // 1.0005 V as fader steps
        {1.5, 2},       // 0.0015 V
        {0.5, 0},       // 0.0005 V
        {2.4999999, 2},
        {1e20, std::numeric_limits<std::int32_t>::max()},
        {-1e20, std::numeric_limits<std::int32_t>::min()},
        {2147483647.4, std::numeric_limits<std::int32_t>::max()},
        {-2147483648.4, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundToInt32(c.value), c.expected) << c.value;
}

} // namespace
