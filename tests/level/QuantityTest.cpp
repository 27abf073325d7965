/*
 * Checks that typed text becomes a quantity or a unit, and that values convert between units by
 * way of volts r.m.s. The parsing tests look at the parsed fields, or at the message and the text
 * span of a refusal. The conversion tests mostly go through small helpers that parse first, record
 * a failure and return NaN, so that the caller's comparison fails as well. Results are compared
 * exactly where two routes must agree to the last bit, and within a tolerance elsewhere.
 */
#include "level/Quantity.h"
#include "level/References.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace level;

namespace {

const ConversionSettings kDefaults; // 600 ohms, 0 dBFS at 20 dBu

// Uses EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
// only in functions returning void.
double volts(std::string_view text, const ConversionSettings& settings = kDefaults, std::string_view sep = ".")
{
    const QuantityResult parsed = parseQuantity(text, sep);
    EXPECT_TRUE(parsed.ok()) << text << ": " << parsed.error.message;
    // Leaving here keeps the empty optional below from being dereferenced. NaN equals nothing and
    // is near nothing, so the caller's check fails too.
    if (!parsed.ok())
        return std::nan("");
    const Conversion v = toVoltsRms(*parsed.quantity, settings);
    EXPECT_TRUE(v.ok()) << text << ": " << v.error;
    return v.value.value_or(std::nan(""));
}

// The reverse of volts(): starts from a voltage and reads it in the named unit. A load belongs in
// the unit text, as in "dBm600"; without one the settings supply it.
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

// The kind never carries the prefix; value() applies it, so "250 mW" is Watts with 0.25. An exact
// spelling wins over a match in another letter case: "2 MW" is megawatts although mW exists, while
// "2 KW" has only kW to match.
TEST(ParseQuantity, AcceptsNumbersAndUnitsAsEngineersWriteThem)
{
    struct Case {
        const char* text;
        const char* separator;
        QuantityKind kind;
        double value; // in V, W or dB
        double load;  // 0: none typed
    };
    // Some literals are split in two because a hex escape swallows all hex digits that follow it:
    // "\x92" joined to "10 dBV" would be read as one escape, \x9210.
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
        // Any letter case where exactly one unit matches.
        {"+4 dbu", ".", QuantityKind::dBu, 4, 0},
        {"1DBU", ".", QuantityKind::dBu, 1, 0},
        {"1 v", ".", QuantityKind::VoltsRms, 1, 0},
        {"10 mv", ".", QuantityKind::VoltsRms, 0.01, 0},
        {"0 DBM", ".", QuantityKind::dBm, 0, 0},
        {"2.83 vpp", ".", QuantityKind::VoltsPeakToPeak, 2.83, 0},
        {"-18 dbfs", ".", QuantityKind::dBFS, -18, 0},
        {"-10 DBV", ".", QuantityKind::dBV, -10, 0},
        {"0 dbm600", ".", QuantityKind::dBm, 0, 600},
        {"2 KW", ".", QuantityKind::Watts, 2000, 0},
        // The units and prefixes of RF and cable work.
        {"0 dBmV", ".", QuantityKind::dBmV, 0, 0},
        {"0 dBW @ 50", ".", QuantityKind::dBW, 0, 50},
        {"1.5 kV", ".", QuantityKind::VoltsRms, 1500, 0},
        {"1 kW @ 50", ".", QuantityKind::Watts, 1000, 50},
        {"2 MW", ".", QuantityKind::Watts, 2e6, 0},
        {"0.9 Vavg", ".", QuantityKind::VoltsAverage, 0.9, 0},
        {"-0 V", ".", QuantityKind::VoltsRms, 0, 0},
    };
    for (const Case& c : cases) {
        const QuantityResult r = parseQuantity(c.text, c.separator);
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.error.message;
        EXPECT_EQ(r.quantity->unit.kind, c.kind) << c.text;
        // The tolerance is relative, leaving room for the rounding of the prefix factor. For an
        // expected 0 it is 0 too, so those rows must match exactly; "-0 V" passes because the two
        // zeros compare equal.
        EXPECT_NEAR(r.quantity->value(), c.value, std::fabs(c.value) * 1e-12) << c.text;
        // Without a typed load the field must stay empty instead of holding the default, which is
        // filled in only on conversion.
        if (c.load == 0)
            EXPECT_FALSE(r.quantity->unit.loadOhms) << c.text;
        else
            EXPECT_EQ(r.quantity->unit.loadOhms.value_or(0), c.load) << c.text;
    }
}

// Each refusal has a message and a span, given as offset and length in bytes of the original text.
// The span is as narrow as the fault: "-5V" points at "-5" without the unit, and "1.2.3 V" at the
// second mark and what follows it. In "1e V" the e has no exponent digits, so it counts as the
// unit.
TEST(ParseQuantity, RefusesWithTheOffendingPartNamed)
{
    struct Case {
        const char* text;
        const char* separator;
        const char* says; // a part of the message
        // Empty where nothing in the text is at fault, as for the missing unit of "4"; a text of
        // blanks is marked as a whole.
        const char* part; // the part of the text the error points at
    };
    // A small v in a dB unit is refused in any of these spellings, as it may mean dBu or dBV. "MV"
    // is refused too, although "mv" is taken as mV: read as mega it would be a billion times
    // larger.
    const Case cases[] = {
        {"", ".", "no quantity", ""},
        {"   ", ".", "no quantity", "   "},
        {"nonsense", ".", "\"nonsense\" is no number", "nonsense"},
        {"--4 V", ".", "\"--4\" is no number", "--4"},
        {"4", ".", "\"4\" has no unit", ""},
        {"4 dBv", ".", "did you mean dBu or dBV?", "dBv"},
        {"4 DBv", ".", "did you mean dBu or dBV?", "DBv"},
        {"4 dbv", ".", "did you mean dBu or dBV?", "dbv"},
        {"4 mw", ".", "did you mean mW or MW?", "mw"},
        {"4 MV", ".", "did you mean mV?", "MV"},
        {"4 dBx", ".", "did you mean dBu, dBV or dBm?", "dBx"},
        {"4 xyzzyq", ".", "unknown unit \"xyzzyq\": use a unit such as V", "xyzzyq"},
        {"4 dBm0", ".", "unknown unit \"dBm0\"", "dBm0"},
        {"4 GV", ".", "unknown unit \"GV\"", "GV"},
        {"-5 V", ".", "a voltage r.m.s. cannot be negative", "-5"},
        {"-5V", ".", "a voltage r.m.s. cannot be negative", "-5"},
        {"-1 mVpp", ".", "a voltage peak-to-peak cannot be negative", "-1"},
        {"-1 W @ 8", ".", "a power cannot be negative", "-1"},
        {"1 W @ 8 @ 8", ".", "two loads", "@ 8"},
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
        // Checked before substr, which throws for an offset past the end and silently shortens a
        // length that runs over it. An overlong span would otherwise pass unnoticed.
        ASSERT_LE(r.error.offset + r.error.length, text.size()) << text;
        EXPECT_EQ(text.substr(r.error.offset, r.error.length), c.part) << text;
    }
}

TEST(ParseQuantity, IsSafeOnAnyText)
{
    // Control bytes and broken UTF-8 are shown as '?', and a long text is cut short in the message.
    const QuantityResult garbage = parseQuantity(std::string("4 \x01\xFFz", 5), ".");
    ASSERT_FALSE(garbage.ok());
    // The quotes are part of the search, so the unit must show as exactly three characters, one
    // for each byte after the blank.
    EXPECT_NE(garbage.error.message.find("\"??z\""), std::string::npos) << garbage.error.message;

    const std::string longWord(100000, 'x');
    const QuantityResult longText = parseQuantity(longWord, ".");
    ASSERT_FALSE(longText.ok());
    // The word has 100000 bytes, so the bound holds only if the message quotes a shortened form.
    EXPECT_LT(longText.error.message.size(), 200u);

    // Very many digits are still one number, read exactly.
    const std::string digits = "0." + std::string(5000, '0') + "1e5001 V";
    // The 1 stands at decimal place 5001, which the exponent 5001 cancels. Reading the digits
    // first and scaling afterwards would give 0, since 1e-5001 is far below the smallest double.
    EXPECT_DOUBLE_EQ(volts(digits), 1.0);
    // 400 nines are about 1e400, beyond the largest double of about 1.8e308.
    EXPECT_FALSE(parseQuantity(std::string(400, '9') + " V", ".").ok());

    // A separator cut off at the end of the text, and an empty separator.
    EXPECT_FALSE(parseQuantity("1\xD9", "\xD9\xAB").ok());
    // With an empty separator the point still works as the decimal mark.
    EXPECT_DOUBLE_EQ(volts("1.5 V", kDefaults, ""), 1.5);
}

// Reads what parseQuantity expects behind the number, so a leading number as in "4 V" is refused.
// Blanks around the unit are ignored.
TEST(ParseUnit, TakesAUnitAloneAsATarget)
{
    const UnitResult dBm8 = parseUnit(" dBm@8 ", ".");
    ASSERT_TRUE(dBm8.ok());
    EXPECT_EQ(dBm8.unit->kind, QuantityKind::dBm);
    EXPECT_EQ(dBm8.unit->loadOhms.value_or(0), 8);
    // The symbol is the canonical spelling: a typed u comes back as the micro sign.
    EXPECT_EQ(unitSymbol(*parseUnit("uVpp", ".").unit), "\xC2\xB5Vpp");
    EXPECT_EQ(unitSymbol(*parseUnit("dBuV", ".").unit), "dB\xC2\xB5V");
    EXPECT_FALSE(parseUnit("", ".").ok());
    EXPECT_FALSE(parseUnit("4 V", ".").ok());
    EXPECT_NE(parseUnit("dBv", ".").error.message.find("did you mean dBu or dBV?"), std::string::npos);
}

// The crest factor matters to WaveShape::CrestFactor only: the triangle rows leave it at 0 dB and
// still expect a peak of 1.732 times the r.m.s. value.
ConversionSettings withWaveform(WaveShape shape, double crestFactorDb = 0.0)
{
    ConversionSettings settings;
    settings.waveform = Waveform{shape, crestFactorDb};
    return settings;
}

// Sets two independent things: the level in dBu that 0 dBFS stands for, and the load for power
// units typed without one.
ConversionSettings withFullScale(double dBu, double load = 600.0)
{
    ConversionSettings settings;
    settings.fullScaleDbu = dBu;
    settings.defaultLoadOhms = load;
    return settings;
}

// Calls convert() on the parsed quantity, where volts() and in() each test one half of the way.
// Both texts are read with a point as the decimal mark.
double converted(std::string_view text, std::string_view unit, const ConversionSettings& settings = kDefaults)
{
    const QuantityResult q = parseQuantity(text, ".");
    const UnitResult u = parseUnit(unit, ".");
    EXPECT_TRUE(q.ok() && u.ok()) << text << " in " << unit;
    if (!q.ok() || !u.ok())
        return std::nan("");
    const Conversion c = convert(*q.quantity, *u.unit, settings);
    EXPECT_TRUE(c.ok()) << text << " in " << unit << ": " << c.error;
    return c.value.value_or(std::nan(""));
}

// Worked by hand from the definitions: 0 dBu = sqrt(0.6) V = 1 mW into 600
// ohms; peak = crest factor x r.m.s.; average = form factor x r.m.s.
TEST(Conversion, MatchesValuesWorkedByHand)
{
    struct Case {
        const char* text;
        const char* unit;
        double expected;
        // Absolute, in the target unit: wide where the expected figure is itself rounded, as 223.6
        // V with 0.05, and 1e-12 where the result is a plain sum of decibels.
        double tolerance;
        ConversionSettings settings;
    };
    // Full-scale rows just add: -9 dBFS with full scale at 15 dBu is 15 - 9 = 6 dBu. For the crest
    // factor of 2, 1 Vpp has a peak of 0.5 V and so 0.25 V r.m.s.
    const Case cases[] = {
        {"+4 dBu", "V", 1.2277, 1e-4, kDefaults},                // 0.7746 V x 10^(4/20)
        {"1 W @ 8", "V", 2.8284, 1e-4, kDefaults},               // sqrt(1 W x 8 ohm)
        {"60 dBuV", "V", 1e-3, 1e-12, kDefaults},                // 1 uV x 10^3
        {"60 dBuV", "dBmV", 0.0, 1e-12, kDefaults},              // 1 mV
        {"0 dBmV", "mV", 1.0, 1e-12, kDefaults},                 //
        {"0 dBm600", "V", 0.7746, 1e-4, kDefaults},              // sqrt(1 mW x 600 ohm)
        {"0 dBm50", "V", 0.2236, 1e-4, kDefaults},               //
        {"0 dBm", "V", 0.2236, 1e-4, withFullScale(20.0, 50.0)}, // the default load
        {"30 dBm @ 50", "dBW@50", 0.0, 1e-12, kDefaults},        // 1 W
        {"1 kW @ 50", "V", 223.6, 0.05, kDefaults},              // sqrt(1000 W x 50 ohm)
        {"2.83 Vpp", "V", 1.0006, 1e-4, kDefaults},              // a sine: peak-to-peak / (2 sqrt 2)
        {"1 Vpk", "V", 0.7071, 1e-4, kDefaults},                 //
        {"1 V", "Vavg", 0.9003, 1e-4, kDefaults},                // a sine: 2 sqrt 2 / pi
        {"1 V", "Vpk", 1.0, 1e-15, withWaveform(WaveShape::Square)},
        {"1 V", "Vavg", 1.0, 1e-15, withWaveform(WaveShape::Square)},
        {"1 V", "Vpk", 1.732, 5e-4, withWaveform(WaveShape::Triangle)}, // sqrt 3
        {"1 V", "Vavg", 0.8660, 1e-4, withWaveform(WaveShape::Triangle)},
        {"1 Vpp", "V", 0.25, 1e-6, withWaveform(WaveShape::CrestFactor, 6.0206)}, // a crest factor of 2
        {"-18 dBFS", "dBu", 0.0, 1e-12, withFullScale(18.0)},                     // EBU R68
        {"-20 dBFS", "dBu", 4.0, 1e-12, withFullScale(24.0)},                     // SMPTE RP155
        {"-9 dBFS", "dBu", 6.0, 1e-12, withFullScale(15.0)},                      // ARD
        {"0 dBFS", "V", 7.7460, 1e-4, kDefaults},                                 // 20 dBu
        {"20 dBu", "V", 7.7460, 1e-4, kDefaults},                                 //
        // A full-scale square: 3.01 dB above a full-scale sine's r.m.s., its peak at full scale.
        {"3.0103 dBFS", "dBFS", 3.0103, 1e-12, withWaveform(WaveShape::Square)},
        {"3.0103 dBFS", "dBFSPEAK", 0.0, 1e-4, withWaveform(WaveShape::Square)},
        {"0.775 V", "dBV", -2.214, 1e-3, kDefaults},
        {"0.775 V", "dBm50", 10.79, 0.01, kDefaults},
        {"1 V", "mW@50", 20.0, 1e-12, kDefaults},
        {"1 V", "mVpp", 2828.43, 0.01, kDefaults},
    };
    for (const Case& c : cases)
        if (std::string_view(c.unit) == "dBFSPEAK") {
            // "dBFSPEAK" is a marker of this table and is not parsed; the peak unit is built by
            // hand below. dBFS compares r.m.s. values with a full-scale sine, this unit compares
            // peaks. A square's peak equals its r.m.s. value, so 3.0103 dBFS lands at a peak of 0.
            const Quantity q = *parseQuantity(c.text, ".").quantity;
            const Unit peak{QuantityKind::dBFSPeak, 1.0, std::nullopt, std::nullopt};
            EXPECT_NEAR(*convert(q, peak, c.settings).value, c.expected, c.tolerance) << c.text;
        } else {
            EXPECT_NEAR(converted(c.text, c.unit, c.settings), c.expected, c.tolerance) << c.text << " in " << c.unit;
        }
}

// Compares with EXPECT_EQ, so one differing bit fails. Shared references must therefore be the
// same number on both sides: 0 dBu rounded one way and 1 mW into 600 ohms worked out another could
// already differ in the last digit.
TEST(Conversion, OneZeroDbuEverywhereExactly)
{
    // 0 dBu and 0 dBm into 600 ohms are one level, and 0 dBFS is exactly its full-scale level.
    for (double v : {1e-9, 0.001, 0.775, 0.7745966692414834, 1.0, 7.745966692414834, 1234.5})
        EXPECT_EQ(in(v, "dBu"), in(v, "dBm600")) << v;
    for (double n : {-10.0, 0.0, 4.5, 15.0, 18.0, 20.0, 24.0}) {
        EXPECT_EQ(converted("0 dBFS", "dBu", withFullScale(n)), n);
        EXPECT_EQ(converted("0 dBFS", "dBm600", withFullScale(n)), n);
        // std::to_string writes six decimals, enough to hold these values exactly, as in
        // "4.500000". It takes its decimal mark from the C locale, which must still be the default
        // one for the parser to accept a point.
        EXPECT_EQ(converted(std::to_string(n) + " dBu", "dBFS", withFullScale(n)), 0.0);
    }
    EXPECT_EQ(converted("0 dBm50", "dBm50"), 0.0);
    // A level asked for in its own unit comes back unchanged, with no trace of rounding from a
    // power and a logarithm.
    EXPECT_EQ(converted("-3.7 dBV", "dBV"), -3.7);
    EXPECT_EQ(dbuVolts(0.0), 0.7745966692414834);
}

// Holds the unit conversion to VoltsToLevel bit for bit, so a change to the arithmetic of one must
// be made in the other. dBu is not in the table because the two count it from different voltages.
TEST(Conversion, AgreesWithTheWindowsDbvAndDbmReferences)
{
    struct Case {
        const char* unit;
        LevelReference reference;
    };
    const Case cases[] = {{"dBV", LevelReference::dBV},
                          {"dBm50", LevelReference::dBm_50R},
                          {"dBm75", LevelReference::dBm_75R},
                          {"dBm600", LevelReference::dBm_600R}};
    for (double v : {1e-9, 0.001, 0.775, 1.0, 7.745966692414834, 1234.5})
        for (const Case& c : cases)
            EXPECT_EQ(in(v, c.unit), VoltsToLevel(v, c.reference, 0.0)) << v << " V in " << c.unit;
    // The window's own dBu counts from 0.775 V, 0.0045 dB away.
    EXPECT_NEAR(in(0.775, "dBu") - VoltsToLevel(0.775, LevelReference::dBu, 0.0), 0.0045, 1e-4);
}

TEST(Conversion, ComputesThroughLogarithmsWhereAnIntermediateWouldOverflow)
{
    // Dividing by 1 uV first would give 1e309, beyond a double. As logarithms it is 20 x (303 + 6)
    // = 6180.
    EXPECT_NEAR(converted("1e303 V", "dBuV"), 6180.0, 1e-9);
    EXPECT_NEAR(converted("1.5e308 V", "dBu"), 20.0 * (std::log10(1.5e308) - std::log10(0.7745966692414834)), 1e-9);
    // 1e306 W x 600 ohms is 6e308, too large for a double, although its root is about 2.4e154.
    // Dividing by the expected value makes the tolerance relative, a few units in the last place.
    EXPECT_NEAR(converted("1e306 W", "V") / 2.449489742783178e154, 1.0, 1e-15);
    // The square alone, 4e308, would overflow; divided by 600 ohms it fits.
    EXPECT_NEAR(converted("2e154 V", "W") / 6.666666666666667e305, 1.0, 1e-15);
    EXPECT_NEAR(converted("1e-200 V", "dBu"), -4000.0 - 20.0 * std::log10(0.7745966692414834), 1e-9);
    // A result beyond the doubles is still refused.
    const Quantity huge = *parseQuantity("1e300 V", ".").quantity;
    // 1e300 V squared over 600 ohms is above 1e597 W, so here the result itself does not fit.
    EXPECT_FALSE(convert(huge, *parseUnit("W", ".").unit, kDefaults).ok());
}

// A prefix may take a number beyond the doubles in V or W although the
// result, in its own unit, is well inside them. Worked in decimals:
// 1e306 MW into 600 ohms is sqrt(6e314) V; 5e305 kVpp of a sine is
// 5e308 / (2 sqrt 2) V.
TEST(Conversion, PutsThePrefixInWhereBaseUnitsAloneWouldLeaveTheDoubles)
{
    struct Case {
        const char* text;
        const char* unit;
        double expected;
    };
    // The prefix has to join the calculation before a base unit is formed: 1e156 V is about
    // 1.7e309 W, which overflows, but 1.7e303 MW. At the low end 3e-300 nW would be 3e-309 W, a
    // subnormal double with fewer digits, and would not come back exactly enough.
    const Case cases[] = {
        {"1e306 MW", "V", 2.449489742783178e157},
        {"5e305 kVpp", "V", 1.7677669529663687e308},
        {"2e305 kVpk", "V", 1.4142135623730951e308},
        {"1e308 V", "kVpp", 2.8284271247461903e305},
        {"1e156 V", "MW", 1.6666666666666667e303},
        {"1e306 kW", "kW", 1e306},
        {"1e-155 V", "nW", 1.6666666666666667e-304},   // below the doubles as a square of volts
        {"1e-300 W @ 1e-30", "V", 1e-165},             // below them as watts times ohms
        {"3e-300 nW", "nW", 3e-300},                   // and as watts
        {"1e-200 V", "nVpp", 2.8284271247461903e-191}, //
        {"1e308 V", "kVavg", 9.003163161571061e304},   //
    };
    for (const Case& c : cases)
        EXPECT_NEAR(converted(c.text, c.unit) / c.expected, 1.0, 1e-15) << c.text << " in " << c.unit;

    // Refused: a result beyond the doubles, and a quantity whose r.m.s.
    // voltage, which every conversion goes through, is beyond them.
    const std::pair<const char*, const char*> refused[] = {
        {"1e308 kV", "kV"}, {"2e305 kVpp", "nVpp"}, {"1.1e154 V", "mW"}, {"1e-160 V", "nW"}};
    // Asking for the same unit does not help "1e308 kV", since its 1e311 V cannot be held. The
    // last pair fails at the low end: 1e-160 V is about 1.7e-314 nW, under the smallest normal
    // double, and is refused with the same message.
    for (const auto& [text, unit] : refused) {
        const Conversion c = convert(*parseQuantity(text, ".").quantity, *parseUnit(unit, ".").unit, kDefaults);
        EXPECT_FALSE(c.ok()) << text << " in " << unit;
        EXPECT_NE(c.error.find("beyond the range"), std::string::npos) << text << " in " << unit << ": " << c.error;
    }
}

TEST(Conversion, RoundTripsEveryLevelAndUnit)
{
    // Both values differ from the defaults, so a direction that ignored the settings would not
    // return to its starting value.
    const ConversionSettings settings = withFullScale(-10.0, 8.0);
    for (const char* unit : {"dBu", "dBV", "dBm", "dBm50", "dBm@75", "dBW", "dBFS", "dBuV", "dBmV"})
        for (double level : {-180.0, -60.0, -0.5, 0.0, 4.0, 24.0, 150.0}) {
            const Unit u = *parseUnit(unit, ".").unit;
            // Builds the quantity directly from a number and a unit, without the parser's checks.
            const Conversion v = toVoltsRms(Quantity{level, u}, settings);
            ASSERT_TRUE(v.ok()) << level << " " << unit;
            // Absolute tolerance, as decibels are already a ratio; the linear units further down
            // use a relative one.
            EXPECT_NEAR(in(*v.value, unit, settings), level, 1e-9) << unit;
        }
    // Near the ends of the doubles, where a factor or a square alone would lose its digits.
    for (const char* text : {"-3164 dBm", "-6466 dBm @ 8.9e115", "3000 dBm @ 1e-300", "-6000 dBuV"}) {
        // "-3164 dBm" is about 4e-320 W, where doubles are subnormal and keep few digits, yet into
        // 8 ohms it is an ordinary 5.6e-160 V. Passing through watts would spoil the level.
        const Quantity q = *parseQuantity(text, ".").quantity;
        const Conversion v = toVoltsRms(q, settings);
        ASSERT_TRUE(v.ok()) << text << ": " << v.error;
        // Going back with q.unit reuses the typed load, so both directions see the same ohms.
        EXPECT_NEAR(*fromVoltsRms(*v.value, q.unit, settings).value, q.value(), 1e-9) << text;
    }
    for (const char* unit : {"V", "mVpp", "uVpk", "nV", "kV", "Vavg", "W", "mW@50", "uW", "kW", "MW"})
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
    // Minus zero is listed because it compares equal to zero but carries a sign; neither has a
    // logarithm.
    for (double v : {0.0, -1.0, -0.0})
        for (const char* unit : {"dBu", "dBV", "dBm", "dBW", "dBFS", "dBuV", "dBmV"}) {
            const Conversion c = fromVoltsRms(v, *parseUnit(unit, ".").unit, kDefaults);
            EXPECT_FALSE(c.ok()) << v << " V in " << unit;
            EXPECT_NE(c.error.find("no level"), std::string::npos) << c.error;
        }
    EXPECT_EQ(fromVoltsRms(0.0, dBu, kDefaults).error, "0 V has no level");
    // Squaring would hide the sign and give a positive power, so a negative voltage is refused
    // beforehand.
    EXPECT_FALSE(fromVoltsRms(-1.0, watts, kDefaults).ok());
    // Zero volts has no level but does have a power, so the refusal of zero must stay with the
    // decibel units.
    EXPECT_EQ(fromVoltsRms(0.0, watts, kDefaults).value, 0.0);
    EXPECT_FALSE(toVoltsRms(Quantity{-1.0, watts}, kDefaults).ok());
    EXPECT_EQ(toVoltsRms(Quantity{-1.0, *parseUnit("Vpp", ".").unit}, kDefaults).error,
              "a voltage peak-to-peak cannot be negative");                        // a table's row as the parser
    // 1e6 dBu is a factor of 10^50000 in volts. The opposite case below would round to 0 V, which
    // is refused too instead of being returned as a voltage.
    EXPECT_FALSE(toVoltsRms(Quantity{1e6, dBu}, kDefaults).ok());                  // beyond a double
    EXPECT_FALSE(toVoltsRms(Quantity{-1e6, dBu}, kDefaults).ok());                 // below the smallest voltage
    EXPECT_FALSE(toVoltsRms(Quantity{1.0, watts}, withFullScale(20.0, 0.0)).ok()); // no load
    // NaN fails both v > 0 and v <= 0, so it needs a check of its own to end as an error and not
    // as a value.
    EXPECT_FALSE(fromVoltsRms(std::nan(""), dBu, kDefaults).ok());
    // A negative voltage of the window's fader is still a voltage, with no average a crest factor alone gives.
    EXPECT_EQ(fromVoltsRms(-1.0, *parseUnit("V", ".").unit, kDefaults).value, -1.0);
    EXPECT_FALSE(fromVoltsRms(1.0, *parseUnit("Vavg", ".").unit, withWaveform(WaveShape::CrestFactor, 6.0)).ok());
}

} // namespace
