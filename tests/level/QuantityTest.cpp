#include "level/Quantity.h"
#include "level/References.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace level;

namespace {

const ConversionSettings kDefaults; // 600 ohms, 0 dBFS at 20 dBu

double volts(std::string_view text, const ConversionSettings& settings = kDefaults, std::string_view sep = ".")
{
    const QuantityResult parsed = parseQuantity(text, sep);
    EXPECT_TRUE(parsed.ok()) << text << ": " << parsed.error.message;
    if (!parsed.ok())
        return std::nan("");
    const Conversion v = toVoltsRms(*parsed.quantity, settings);
    EXPECT_TRUE(v.ok()) << text << ": " << v.error;
    return v.value.value_or(std::nan(""));
}

double in(double voltsRms, std::string_view unit, const ConversionSettings& settings = kDefaults)
{
    const UnitResult parsed = parseUnit(unit, ".");
    EXPECT_TRUE(parsed.ok()) << unit << ": " << parsed.error.message;
    if (!parsed.ok())
        return std::nan("");
    const Conversion c = fromVoltsRms(voltsRms, *parsed.unit, settings);
    EXPECT_TRUE(c.ok()) << unit << ": " << c.error;
    return c.value.value_or(std::nan(""));
}

TEST(ParseQuantity, AcceptsNumbersAndUnitsAsEngineersWriteThem)
{
    struct Case {
        const char* text;
        const char* separator;
        QuantityKind kind;
        double value; // in V, W or dB
        double load;  // 0: none typed
    };
    const Case cases[] = {
        {"1.228 V", ".", QuantityKind::VoltsRms, 1.228, 0},
        {"1,228 V", ",", QuantityKind::VoltsRms, 1.228, 0},
        {"1.228V", ",", QuantityKind::VoltsRms, 1.228, 0}, // the point is always a decimal mark
        {"  +4 dBu  ", ".", QuantityKind::dBu, 4, 0},
        // clang-format off
        {"\xE2\x88\x92" "10 dBV", ".", QuantityKind::dBV, -10, 0}, // the minus sign
        // clang-format on
        {"-10dBV", ".", QuantityKind::dBV, -10, 0},
        {"0 dBm600", ".", QuantityKind::dBm, 0, 600},
        {"3 dBm50", ".", QuantityKind::dBm, 3, 50},
        {"0 dBm @ 75", ".", QuantityKind::dBm, 0, 75},
        {"-3 dBm@8", ".", QuantityKind::dBm, -3, 8},
        {"2.83 Vpp", ".", QuantityKind::VoltsPeakToPeak, 2.83, 0},
        {"1 Vp", ".", QuantityKind::VoltsPeak, 1, 0},
        {"1 Vpk", ".", QuantityKind::VoltsPeak, 1, 0},
        {"1 Vrms", ".", QuantityKind::VoltsRms, 1, 0},
        {"1 W @ 8", ".", QuantityKind::Watts, 1, 8},
        {"1W@8ohm", ".", QuantityKind::Watts, 1, 8},
        {"1 W @8\xCE\xA9", ".", QuantityKind::Watts, 1, 8},       // Greek omega
        {"1 W @ 8 \xE2\x84\xA6", ".", QuantityKind::Watts, 1, 8}, // ohm sign
        {"1 W @ 4,5 ohms", ",", QuantityKind::Watts, 1, 4.5},
        {"250 mW", ".", QuantityKind::Watts, 0.25, 0},
        {"5 \xC2\xB5W", ".", QuantityKind::Watts, 5e-6, 0},
        {"10 mV", ".", QuantityKind::VoltsRms, 0.01, 0},
        {"5 uVpp", ".", QuantityKind::VoltsPeakToPeak, 5e-6, 0},
        {"5 \xC2\xB5Vrms", ".", QuantityKind::VoltsRms, 5e-6, 0}, // micro sign
        {"5 \xCE\xBCV", ".", QuantityKind::VoltsRms, 5e-6, 0},    // Greek mu
        {"3 nV", ".", QuantityKind::VoltsRms, 3e-9, 0},
        {"1e-3 V", ".", QuantityKind::VoltsRms, 1e-3, 0},
        {"1,5E+3 mV", ",", QuantityKind::VoltsRms, 1.5, 0},
        {".5 V", ".", QuantityKind::VoltsRms, 0.5, 0},
        {"5. V", ".", QuantityKind::VoltsRms, 5, 0},
        {"60 dB\xC2\xB5V", ".", QuantityKind::dBuV, 60, 0},
        {"60 dBuV", ".", QuantityKind::dBuV, 60, 0},
        {"-18 dBFS", ".", QuantityKind::dBFS, -18, 0},
        // clang-format off
        {"4\xC2\xA0" "dBu", ".", QuantityKind::dBu, 4, 0},   // no-break space
        {"1\xD9\xAB" "5 V", "\xD9\xAB", QuantityKind::VoltsRms, 1.5, 0}, // a separator of two bytes
        // clang-format on
    };
    for (const Case& c : cases) {
        const QuantityResult r = parseQuantity(c.text, c.separator);
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.error.message;
        EXPECT_EQ(r.quantity->unit.kind, c.kind) << c.text;
        EXPECT_NEAR(r.quantity->value(), c.value, std::fabs(c.value) * 1e-12) << c.text;
        if (c.load == 0)
            EXPECT_FALSE(r.quantity->unit.loadOhms) << c.text;
        else
            EXPECT_EQ(r.quantity->unit.loadOhms.value_or(0), c.load) << c.text;
    }
}

TEST(ParseQuantity, RefusesWithTheOffendingPartNamed)
{
    struct Case {
        const char* text;
        const char* separator;
        const char* says; // a part of the message
        const char* part; // the part of the text the error points at
    };
    const Case cases[] = {
        {"", ".", "no quantity", ""},
        {"   ", ".", "no quantity", "   "},
        {"nonsense", ".", "\"nonsense\" is no number", "nonsense"},
        {"--4 V", ".", "\"--4\" is no number", "--4"},
        {"4", ".", "\"4\" has no unit", ""},
        {"4 dBv", ".", "did you mean dBu or dBV?", "dBv"},
        {"4 dBU", ".", "did you mean dBu or dBV?", "dBU"},
        {"4 mv", ".", "did you mean mV?", "mv"},
        {"4 dbfs", ".", "did you mean dBFS?", "dbfs"},
        {"4 xyz", ".", "unknown unit \"xyz\": use V, Vrms", "xyz"},
        {"4 kV", ".", "unknown unit \"kV\"", "kV"},
        {"4 dBm0", ".", "unknown unit \"dBm0\"", "dBm0"},
        {"1,5 V", ".", "\",\" is not the decimal mark here", ",5"},
        {"1.2.3 V", ".", "at most one decimal mark", ".3"},
        {"1e V", ".", "unknown unit \"e\"", "e"},
        {"1 W @", ".", "no load after \"@\"", "@"},
        {"1 W @ 0", ".", "the load \"0\" is no number of ohms above zero", "0"},
        {"1 W @ -8", ".", "the load \"-8\"", "-8"},
        {"1 W @ 8 apples", ".", "the load \"8 apples\"", "8 apples"},
        {"0 dBm50 @ 8", ".", "two loads", "@ 8"},
        {"1 V extra", ".", "unexpected \"extra\" after the unit", "extra"},
        {"1e999 V", ".", "\"1e999\" is beyond the range", "1e999"},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        const QuantityResult r = parseQuantity(text, c.separator);
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_NE(r.error.message.find(c.says), std::string::npos) << text << ": " << r.error.message;
        ASSERT_LE(r.error.offset + r.error.length, text.size()) << text;
        EXPECT_EQ(text.substr(r.error.offset, r.error.length), c.part) << text;
    }
}

TEST(ParseQuantity, IsSafeOnAnyText)
{
    // Control bytes and broken UTF-8 are shown as '?', and a long text is cut short in the message.
    const QuantityResult garbage = parseQuantity(std::string("4 \x01\xFFz", 5), ".");
    ASSERT_FALSE(garbage.ok());
    EXPECT_NE(garbage.error.message.find("\"??z\""), std::string::npos) << garbage.error.message;

    const std::string longWord(100000, 'x');
    const QuantityResult longText = parseQuantity(longWord, ".");
    ASSERT_FALSE(longText.ok());
    EXPECT_LT(longText.error.message.size(), 200u);

    // Very many digits are still one number, read exactly.
    const std::string digits = "0." + std::string(5000, '0') + "1e5001 V";
    EXPECT_DOUBLE_EQ(volts(digits), 1.0);
    EXPECT_FALSE(parseQuantity(std::string(400, '9') + " V", ".").ok());

    // A separator cut off at the end of the text, and an empty separator.
    EXPECT_FALSE(parseQuantity("1\xD9", "\xD9\xAB").ok());
    EXPECT_DOUBLE_EQ(volts("1.5 V", kDefaults, ""), 1.5);
}

TEST(ParseUnit, TakesAUnitAloneAsATarget)
{
    const UnitResult dBm8 = parseUnit(" dBm@8 ", ".");
    ASSERT_TRUE(dBm8.ok());
    EXPECT_EQ(dBm8.unit->kind, QuantityKind::dBm);
    EXPECT_EQ(dBm8.unit->loadOhms.value_or(0), 8);
    EXPECT_EQ(unitSymbol(*parseUnit("uVpp", ".").unit), "\xC2\xB5Vpp");
    EXPECT_EQ(unitSymbol(*parseUnit("dBuV", ".").unit), "dB\xC2\xB5V");
    EXPECT_FALSE(parseUnit("", ".").ok());
    EXPECT_FALSE(parseUnit("4 V", ".").ok());
    EXPECT_NE(parseUnit("dBv", ".").error.message.find("did you mean dBu or dBV?"), std::string::npos);
}

TEST(Conversion, MatchesValuesWorkedByHand)
{
    EXPECT_NEAR(volts("+4 dBu"), 1.2283, 1e-4);   // 0.775 V x 10^(4/20)
    EXPECT_NEAR(volts("1 W @ 8"), 2.8284, 1e-4);  // sqrt(1 W x 8 ohm)
    EXPECT_NEAR(volts("60 dBuV"), 1e-3, 1e-12);   // 1 uV x 10^3
    EXPECT_NEAR(volts("0 dBm600"), 0.7746, 1e-4); // sqrt(1 mW x 600 ohm)
    EXPECT_NEAR(volts("0 dBm50"), 0.2236, 1e-4);
    EXPECT_NEAR(volts("0 dBm"), 0.7746, 1e-4); // the default load
    EXPECT_NEAR(volts("0 dBm", {50.0, 20.0}), 0.2236, 1e-4);
    EXPECT_NEAR(volts("2.83 Vpp"), 1.0006, 1e-4); // a sine: peak-to-peak / (2 sqrt 2)
    EXPECT_NEAR(volts("1 Vpk"), 0.7071, 1e-4);
    EXPECT_NEAR(volts("10 mW @ 50"), 0.7071, 1e-4);
    // 0 dBFS is the full-scale dBu level counted from sqrt(0.6) V, as the dBFS reference.
    EXPECT_DOUBLE_EQ(volts("0 dBFS"), 7.745966692414834);
    EXPECT_NEAR(volts("-18 dBFS", {600.0, 18.0}), 0.7746, 1e-4);

    EXPECT_NEAR(in(0.775, "dBV"), -2.2, 0.05);
    EXPECT_NEAR(in(0.775, "dBm50"), 10.8, 0.05);
    EXPECT_NEAR(in(0.775, "Vpk"), 1.096, 5e-4);
    EXPECT_NEAR(in(1.0, "mW@50"), 20.0, 1e-9);
    EXPECT_NEAR(in(1e-3, "dBuV"), 60.0, 1e-9);
    EXPECT_NEAR(in(1.0, "mVpp"), 2828.43, 0.01);
}

TEST(Conversion, AgreesWithTheWindowsReferences)
{
    const ConversionSettings settings{600.0, 20.0};
    const double ref = dbfsReference(20).refVolts0dBFS;
    struct Case {
        const char* unit;
        LevelReference reference;
    };
    const Case cases[] = {{"dBu", LevelReference::dBu},         {"dBV", LevelReference::dBV},
                          {"dBm50", LevelReference::dBm_50R},   {"dBm75", LevelReference::dBm_75R},
                          {"dBm600", LevelReference::dBm_600R}, {"dBFS", LevelReference::dBFS}};
    for (double v : {1e-9, 0.001, 0.775, 1.0, 7.745966692414834, 1234.5})
        for (const Case& c : cases)
            EXPECT_EQ(in(v, c.unit, settings), VoltsToLevel(v, c.reference, ref)) << v << " V in " << c.unit;
}

TEST(Conversion, RoundTripsEveryLevelAndUnit)
{
    const ConversionSettings settings{8.0, -10.0};
    for (const char* unit : {"dBu", "dBV", "dBm", "dBm50", "dBm@75", "dBFS", "dBuV"})
        for (double level : {-180.0, -60.0, -0.5, 0.0, 4.0, 24.0, 150.0}) {
            const Unit u = *parseUnit(unit, ".").unit;
            const Conversion v = toVoltsRms(Quantity{level, u}, settings);
            ASSERT_TRUE(v.ok()) << level << " " << unit;
            EXPECT_NEAR(in(*v.value, unit, settings), level, 1e-9) << unit;
        }
    // Near the ends of the doubles, where a factor or a square alone would lose its digits.
    for (const char* text : {"-3164 dBm", "-6466 dBm @ 8.9e115", "3000 dBm @ 1e-300", "-6000 dBuV"}) {
        const Quantity q = *parseQuantity(text, ".").quantity;
        const Conversion v = toVoltsRms(q, settings);
        ASSERT_TRUE(v.ok()) << text << ": " << v.error;
        EXPECT_NEAR(*fromVoltsRms(*v.value, q.unit, settings).value, q.value(), 1e-9) << text;
    }
    for (const char* unit : {"V", "mVpp", "uVpk", "nV", "W", "mW@50", "uW"})
        for (double value : {1e-6, 0.775, 1.0, 3e4}) {
            const Unit u = *parseUnit(unit, ".").unit;
            const Conversion v = toVoltsRms(Quantity{value, u}, settings);
            ASSERT_TRUE(v.ok()) << value << " " << unit;
            EXPECT_NEAR(in(*v.value, unit, settings), value, value * 1e-12) << unit;
        }
}

TEST(Conversion, RefusesWhatHasNoValue)
{
    const Unit dBu = *parseUnit("dBu", ".").unit;
    const Unit watts = *parseUnit("W", ".").unit;
    for (double v : {0.0, -1.0, -0.0})
        for (const char* unit : {"dBu", "dBV", "dBm", "dBFS", "dBuV"}) {
            const Conversion c = fromVoltsRms(v, *parseUnit(unit, ".").unit, kDefaults);
            EXPECT_FALSE(c.ok()) << v << " V in " << unit;
            EXPECT_NE(c.error.find("no level"), std::string::npos) << c.error;
        }
    EXPECT_FALSE(fromVoltsRms(-1.0, watts, kDefaults).ok());
    EXPECT_EQ(fromVoltsRms(0.0, watts, kDefaults).value, 0.0);
    EXPECT_FALSE(toVoltsRms(Quantity{-1.0, watts}, kDefaults).ok());
    EXPECT_FALSE(toVoltsRms(Quantity{1e6, dBu}, kDefaults).ok());     // beyond a double
    EXPECT_FALSE(toVoltsRms(Quantity{-1e6, dBu}, kDefaults).ok());    // below the smallest voltage
    EXPECT_FALSE(toVoltsRms(Quantity{1.0, watts}, {0.0, 20.0}).ok()); // no load
    EXPECT_FALSE(fromVoltsRms(std::nan(""), dBu, kDefaults).ok());
    // A negative voltage is still a voltage.
    EXPECT_EQ(volts("-1 V"), -1.0);
}

} // namespace
