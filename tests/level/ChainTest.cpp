// Signal chains worked by hand from the definitions: 0 dBu = sqrt(0.6) V,
// an unbalanced input halves the voltage (20 log 0.5 = -6.0206 dB), a
// converter at +18 dBu puts 0 dBFS at +18 dBu, and headroom is the limit less
// the level less the crest factor above a sine's 3.0103 dB.
#include "level/Chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using level::ChainPoint;
using level::ChainResult;
using level::Domain;

const char* const kExample =
    "preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6; dac ebu-r68; amp: gain 26; load 8";

level::Quantity quantity(const char* text)
{
    const level::QuantityResult parsed = level::parseQuantity(text, ".");
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.quantity.value_or(level::Quantity{});
}

ChainResult follow(const char* chainText, const char* start, level::Waveform waveform = {})
{
    const level::ChainParse parsed = level::parseChain(chainText, ".");
    EXPECT_TRUE(parsed.ok()) << chainText << ": " << parsed.error.message;
    level::ConversionSettings settings;
    settings.waveform = waveform;
    return level::evaluateChain(quantity(start), parsed.chain.value_or(level::Chain{}), settings);
}

TEST(Chain, FollowsTheWorkedExample)
{
    const ChainResult result = follow(kExample, "-50dBu");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.points.size(), 8u);
    struct Expected {
        const char* name;
        Domain domain;
        double level;
        double headroom; // NAN: no limit
    };
    const Expected expected[] = {
        {"input", Domain::Analog, -50.0, NAN},
        {"preamp", Domain::Analog, -10.0, 34.0}, // +24 - (-10)
        {"unbal", Domain::Analog, -16.0206, NAN},
        {"adc ebu-r68", Domain::Digital, -34.0206, 34.0206}, // -16.02 - 18, against 0 dBFS
        {"gain 6", Domain::Digital, -28.0206, 28.0206},
        {"dac ebu-r68", Domain::Analog, -10.0206, NAN},
        {"amp", Domain::Analog, 15.9794, NAN},
        {"load 8", Domain::Analog, 15.9794, NAN},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ChainPoint& p = result.points[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(p.name, expected[i].name);
        EXPECT_EQ(p.domain, expected[i].domain);
        EXPECT_NEAR(p.level, expected[i].level, 5e-5);
        EXPECT_EQ(p.headroomDb.has_value(), !std::isnan(expected[i].headroom));
        if (p.headroomDb) {
            EXPECT_NEAR(*p.headroomDb, expected[i].headroom, 5e-5);
        }
        EXPECT_FALSE(p.clips);
        EXPECT_EQ(p.voltsRms.has_value(), p.domain == Domain::Analog);
    }
    // +15.98 dBu = 0.77460 x 10^(15.9794 / 20) = 0.77460 x 6.2946 = 4.8758 V r.m.s., 6.8954 V peak
    // for a sine; into 8 ohms 4.8758^2 / 8 = 2.9717 W. The amplifier's point has no load yet.
    const ChainPoint& speaker = result.points[7];
    EXPECT_NEAR(*speaker.voltsRms, 4.8758, 5e-4);
    EXPECT_NEAR(*speaker.voltsPeak, 6.8954, 5e-4);
    EXPECT_NEAR(*speaker.watts, 2.9717, 5e-4);
    EXPECT_FALSE(result.points[6].watts.has_value());
    EXPECT_EQ(result.tightest(), 4);
    EXPECT_FALSE(result.clips());
}

TEST(Chain, HeadroomFollowsTheCrestFactor)
{
    const ChainResult sine = follow(kExample, "-50dBu");
    // A square's peak is its r.m.s. value: 3.01 dB more at every point with a limit.
    const ChainResult square = follow(kExample, "-50dBu", {level::WaveShape::Square, 0});
    for (std::size_t i = 0; i < sine.points.size(); ++i)
        if (sine.points[i].headroomDb) {
            EXPECT_NEAR(*square.points[i].headroomDb - *sine.points[i].headroomDb, 3.0103, 5e-5);
        }
    // 20 dB of crest factor is 16.99 dB above a sine's: the digital gain leaves 28.02 - 16.99.
    const ChainResult peaky = follow(kExample, "-50dBu", {level::WaveShape::CrestFactor, 20});
    ASSERT_EQ(peaky.tightest(), 4);
    EXPECT_NEAR(*peaky.points[4].headroomDb, 11.0309, 5e-4);
    EXPECT_NEAR(*peaky.points[1].headroomDb, 17.0103, 5e-4);
}

TEST(Chain, PointsClipWhereThePeakPassesALimit)
{
    struct Case {
        const char* chain;
        const char* start;
        std::size_t clipping; // the point that clips
        double headroom;
    };
    const Case cases[] = {
        {"gain 80, max +24dBu", "-50dBu", 1, -6.0},          // +30 dBu against +24
        {"adc ebu-r68", "+24dBu", 1, -6.0},                  // +6 dBFS
        {"adc 18; gain 25", "0dBu", 2, -7.0},                // -18 + 25 = +7 dBFS
        {"gain 12, max -1dBFS", "-12dBFS", 1, -1.0},         // 0 dBFS against -1
        {"max 10V", "12.3V", 1, 20 * std::log10(10 / 12.3)}, // a limit as a voltage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        const ChainResult result = follow(c.chain, c.start);
        ASSERT_TRUE(result.ok()) << result.error->message;
        ASSERT_LT(c.clipping, result.points.size());
        EXPECT_TRUE(result.points[c.clipping].clips);
        EXPECT_NEAR(*result.points[c.clipping].headroomDb, c.headroom, 1e-9);
        EXPECT_TRUE(result.clips());
    }
}

TEST(Chain, SaysWhichStageItCannotReadOrFollow)
{
    struct Case {
        const char* chain;
        std::size_t stage;
        const char* stageText;
        const char* says;
    };
    const Case cases[] = {
        {"gain 40; gian 6", 2, "gian 6", "\"gian\" is no step: expected gain DB"},
        {"gain", 1, "gain", "is no gain"},
        {"preamp gain 40", 1, "preamp gain 40", "\"preamp\" is no step"},
        {": gain 4", 1, ": gain 4", "name before \":\" is empty"},
        {"adc r69", 1, "adc r69", "is no full scale"},
        {"load -8", 1, "load -8", "above 0"},
        {"max 1W", 1, "max 1W", "a limit is a level or a voltage"},
        {"max -5V", 1, "max -5V", "cannot be negative"},
        {"unbal 6", 1, "unbal 6", "unbal takes nothing"},
        {"gain 1,", 1, "gain 1,", "an empty step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        const level::ChainParse parsed = level::parseChain(c.chain, ".");
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error.stage, c.stage);
        EXPECT_EQ(parsed.error.stageText, c.stageText);
        EXPECT_NE(parsed.error.message.find(c.says), std::string::npos) << parsed.error.message;
    }
    // Read, but not to be followed: a converter in the wrong domain, a limit in the wrong unit.
    const Case followed[] = {
        {"adc 18; adc 18", 2, "adc 18", "the signal is digital here"},
        {"dac 18", 1, "dac 18", "the signal is analog here"},
        {"adc 18; max +4dBu", 2, "max +4dBu", "in dBFS"},
        {"adc 18; load 8", 2, "load 8", "digital here"},
    };
    for (const Case& c : followed) {
        SCOPED_TRACE(c.chain);
        const ChainResult result = follow(c.chain, "0dBu");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error->stage, c.stage);
        EXPECT_EQ(result.error->stageText, c.stageText);
        EXPECT_NE(result.error->message.find(c.says), std::string::npos) << result.error->message;
        EXPECT_EQ(result.points.size(), c.stage); // the points up to the stage
    }
}

TEST(Chain, WritesItselfBackAsItReadsAndTakesADecimalComma)
{
    const level::ChainParse parsed = level::parseChain(kExample, ".");
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(level::chainText(*parsed.chain),
              "preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6; dac ebu-r68; amp: gain 26; load 8");
    const level::ChainParse again = level::parseChain(level::chainText(*parsed.chain), ".");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(level::chainText(*again.chain), level::chainText(*parsed.chain));

    // A comma between digits is a decimal comma; one before a step word parts the steps.
    const level::ChainParse comma = level::parseChain("Pad: GAIN -2,5 dB, max 1,5V; load 4,7 ohms; ADC 14,5", ",");
    ASSERT_TRUE(comma.ok()) << comma.error.message;
    EXPECT_EQ(level::chainText(*comma.chain), "Pad: gain -2.5, max 1.5V; load 4.7; adc 14.5");
    EXPECT_TRUE(level::parseChain("", ".").ok());
    EXPECT_TRUE(level::parseChain(" ; ", ".").chain->stages.empty());
}

} // namespace
