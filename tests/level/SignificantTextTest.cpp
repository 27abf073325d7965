// Significant digits and unit prefixes of voltages and powers.
#include "level/SignificantText.h"

#include <gtest/gtest.h>

namespace {

std::string prefixed(double value, std::string_view separator = ".")
{
    std::string out;
    level::appendWithPrefix(out, value, 4, "V", separator, "µ");
    return out;
}

std::string machine(double value)
{
    std::string out;
    level::appendPlainSignificant(out, value, 4, ".");
    return out;
}

TEST(SignificantText, FourSignificantDigitsWithAPrefix)
{
    const std::pair<double, const char*> cases[] = {
        {1.2283, "1.228 V"},      {0.0012283, "1.228 mV"}, {0.775, "775.0 mV"},
        {1e-6, "1.000 µV"},       {12.345, "12.35 V"},  // a typed half rounds away from zero
        {-12.345, "-12.35 V"},    {0.99996, "1.000 V"}, // rounding up crosses into the next prefix
        {999.96, "1.000 kV"},     {999.94, "999.9 V"},     {0.0, "0.000 V"},
        {1.5e-15, "1.500e-15 V"}, // beyond the prefixes
        {2.5e12, "2.500e12 V"},   {123456.0, "123.5 kV"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(prefixed(value), text) << value;
    EXPECT_EQ(prefixed(1.2283, ","), "1,228 V");
}

TEST(SignificantText, MachineNumbersUseThePointAndNoPrefix)
{
    const std::pair<double, const char*> cases[] = {
        {1.2283, "1.228"}, {0.0007746, "0.0007746"}, {1.2e-7, "1.200e-7"}, {3000.0, "3000"}, {2.5e16, "2.500e16"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(machine(value), text) << value;
}

} // namespace
