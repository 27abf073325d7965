/*
 * Checks how a value and its unit are written for people and for machines. quantityText picks a
 * fitting prefix and adds the symbol; the append functions write the bare number in the unit
 * given, at the end of the caller's string.
 */
#include "level/QuantityText.h"

#include <gtest/gtest.h>

using namespace level;

namespace {

// The scale is the factor to the base unit, 1e-3 for milli; both optional fields stay empty.
Unit unitOf(QuantityKind kind, double scale = 1.0)
{
    return Unit{kind, scale, std::nullopt, std::nullopt};
}

TEST(QuantityText, LevelsToTwoDecimalsVoltagesAndPowersToFourDigitsWithAPrefix)
{
    struct Case {
        double value;
        Unit unit;
        const char* separator;
        // Counts decimals for levels but significant digits for voltages and powers: 3 gives
        // -31.765 dBu, 6 gives 1.23457 V.
        std::optional<int> digits;
        const char* expected;
    };
    // The incoming prefix is not kept: 8e-3 mW is 8e-6 W and is written as 8.000 micro.
    const Case cases[] = {
        {-31.7654, unitOf(QuantityKind::dBu), ".", {}, "-31.77 dBu"},
        {-0.004, unitOf(QuantityKind::dBV), ",", {}, "0,00 dBV"},
        {60.0, unitOf(QuantityKind::dBuV), ".", {}, "60.00 dB\xC2\xB5V"},
        {1.22774, unitOf(QuantityKind::VoltsRms), ".", {}, "1.228 V"},
        {0.0012277, unitOf(QuantityKind::VoltsRms), ",", {}, "1,228 mV"},
        {8e-3, unitOf(QuantityKind::Watts, 1e-3), ".", {}, "8.000 \xC2\xB5W"}, // 8e-3 mW
        {223.607, unitOf(QuantityKind::VoltsPeakToPeak), ".", {}, "223.6 Vpp"},
        {2.5e6, unitOf(QuantityKind::Watts), ".", {}, "2.500 MW"},
        {1e-30, unitOf(QuantityKind::VoltsRms), ".", {}, "1.000e-30 V"},
        {1.2345678, unitOf(QuantityKind::VoltsRms), ".", 6, "1.23457 V"},
        {-31.7654, unitOf(QuantityKind::dBu), ".", 3, "-31.765 dBu"},
    };
    for (const Case& c : cases) {
        TextRule rule;
        rule.decimalSeparator = c.separator;
        rule.digits = c.digits;
        EXPECT_EQ(quantityText(c.value, c.unit, rule), c.expected) << c.value;
    }
    TextRule ascii;
    // Replaces the micro sign both as a prefix and inside the symbol of dBuV.
    ascii.micro = "u";
    EXPECT_EQ(quantityText(5e-6, unitOf(QuantityKind::VoltsRms), ascii), "5.000 uV");
    EXPECT_EQ(quantityText(1.0, unitOf(QuantityKind::dBuV), ascii), "1.00 dBuV");
}

TEST(QuantityText, NumbersInTheirOwnUnitNeverRunToZeros)
{
    std::string out;
    // The unit is fixed here, so no prefix can bring 1e-30 into reach and an exponent takes over.
    appendNumberInUnit(out, 1e-30, unitOf(QuantityKind::VoltsRms), TextRule{});
    EXPECT_EQ(out, "1.000e-30");
    // Needed because the function appends; the first number would otherwise stay in front.
    out.clear();
    appendNumberInUnit(out, 1.5e20, unitOf(QuantityKind::Watts), TextRule{});
    EXPECT_EQ(out, "1.500e20");
}

TEST(QuantityText, MachineNumbersReadBackToTheSameDouble)
{
    for (double value : {1.2277420375426744, 0.1, 1e-30, 6.666666666666667e305, -18.000000000000004}) {
        std::string out;
        appendMachineNumber(out, value, unitOf(QuantityKind::VoltsRms), std::nullopt);
        // Exact comparison: -18.000000000000004 survives only with 17 significant digits.
        EXPECT_EQ(std::stod(out), value) << out;
    }
    std::string rounded;
    appendMachineNumber(rounded, 1.2277420375426744, unitOf(QuantityKind::VoltsRms), 6);
    EXPECT_EQ(rounded, "1.22774");
}

} // namespace
