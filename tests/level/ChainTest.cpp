// Signal chains worked by hand from the definitions: 0 dBu = sqrt(0.6) V,
// an unbalanced input halves the voltage (20 log 0.5 = -6.0206 dB), a
// converter at +18 dBu puts 0 dBFS at +18 dBu, and headroom is the limit less
// the level less the crest factor above a sine's 3.0103 dB.
#include "level/Chain.h"
#include "level/StepWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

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

ChainResult follow(const char* chainText, const char* start, level::Waveform waveform = {},
                   std::optional<double> load = std::nullopt)
{
    const level::ChainParse parsed = level::parseChain(chainText, ".");
    EXPECT_TRUE(parsed.ok()) << chainText << ": " << parsed.error.message;
    level::ChainSettings settings;
    settings.conversion.waveform = waveform;
    settings.loadOhms = load;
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
        {"dac ebu-r68", Domain::Analog, -10.0206, 28.0206}, // +18 - (-10.02), the dac's output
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
        {"gain 40; gian 6", 2, "gian 6", "\"gian\" is no step (did you mean gain?): expected gain DB"},
        {"gain", 1, "gain", "is no gain"},
        {"preamp gain 40", 1, "preamp gain 40", "\"preamp\" is no step"},
        {": gain 4", 1, ": gain 4", "name before \":\" is empty"},
        {"adc r69", 1, "adc r69", "is no full scale"},
        {"load -8", 1, "load -8", "above 0"},
        {"gain 3;; load 8", 2, "", "an empty stage"},
        {"; gain 3", 1, "", "an empty stage"},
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
        {"max -1dBFS", 1, "max -1dBFS", "dBFS is a digital level: put the max after the adc"},
        {"gain 20, max 1W", 1, "gain 20, max 1W", "needs the load"},
        {"gain 200; gain 1e308", 2, "gain 1e+308", "beyond the range"},
        {"gain 1e5", 1, "gain 1e+05", "beyond the range"}, // +100000 dBu is finite, its voltage is not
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
    EXPECT_EQ(level::chainText(*parsed.chain, "."),
              "preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6; dac ebu-r68; amp: gain 26; load 8");
    const level::ChainParse again = level::parseChain(level::chainText(*parsed.chain, "."), ".");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(level::chainText(*again.chain, "."), level::chainText(*parsed.chain, "."));

    // A comma between digits is a decimal comma; one before a step word parts the steps.
    const level::ChainParse comma = level::parseChain("Pad: GAIN -2,5 dB, max 1,5V; load 4,7 ohms; ADC 14,5", ",");
    ASSERT_TRUE(comma.ok()) << comma.error.message;
    EXPECT_EQ(level::chainText(*comma.chain, "."), "Pad: gain -2.5, max 1.5V; load 4.7; adc 14.5");
    // Written in the decimal form asked for, and read back in either.
    const std::string written = level::chainText(*comma.chain, ",");
    EXPECT_EQ(written, "Pad: gain -2,5, max 1,5V; load 4,7; adc 14,5");
    ASSERT_TRUE(level::parseChain(written, ",").ok());
    EXPECT_EQ(level::chainText(*level::parseChain(written, ",").chain, "."), level::chainText(*comma.chain, "."));
    EXPECT_TRUE(level::parseChain("", ".").ok());
    EXPECT_TRUE(level::parseChain("gain 3;", ".").ok()); // one ";" may end the text
}

TEST(StepWords, EachWordIsReadWrittenListedAndSuggested)
{
    using level::StepKind;
    const std::pair<StepKind, const char*> examples[] = {
        {StepKind::Gain, "gain -6"}, {StepKind::Unbalanced, "unbal"}, {StepKind::Max, "max +24dBu"},
        {StepKind::Adc, "adc 18"},   {StepKind::Dac, "dac ebu-r68"},  {StepKind::Load, "load 8"},
    };
    ASSERT_EQ(std::size(examples), level::stepWordTable().size());
    for (const auto& [kind, text] : examples) {
        const std::string word(level::stepWord(kind));
        const level::StageParse parsed = level::parseStage("", text, ".");
        ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.error;
        ASSERT_EQ(parsed.stage->steps.size(), 1u);
        EXPECT_EQ(parsed.stage->steps[0].kind, kind) << text;
        EXPECT_EQ(level::stepText(parsed.stage->steps[0], "."), text);
        EXPECT_NE(level::stepUsages().find(level::stepUsage(kind)), std::string::npos) << word;
        // A word short of its last letter is taken for the word.
        EXPECT_EQ(level::nearestStepWord(word.substr(0, word.size() - 1)), word);
    }
}

// A step's numbers are read as a quantity's numbers are.
TEST(Chain, ReadsNumbersAsQuantitiesAre)
{
    struct Case {
        const char* text;
        const char* separator;
        const char* written;
    };
    const Case cases[] = {
        {"gain \u22123", ".", "gain -3"},                    // the minus sign
        {"gain\u00A0-3\u00A0dB", ".", "gain -3"},            // no-break spaces
        {"load 8\u202F\u03A9", ".", "load 8"},               // a narrow no-break space and omega
        {"load 8\u2126", ".", "load 8"},                     // the ohm sign
        {"gain 1e1, adc 1,8e1 dBu", ",", "gain 10, adc 18"}, // an exponent and a decimal comma
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const level::ChainParse parsed = level::parseChain(c.text, c.separator);
        ASSERT_TRUE(parsed.ok()) << parsed.error.message;
        EXPECT_EQ(level::chainText(*parsed.chain, "."), c.written);
    }
}

// Names are printable, short and without the marks that part a chain; what a
// message echoes is cleaned and cut, however long the text.
TEST(Chain, RefusesNamesAndEchoesShortly)
{
    EXPECT_FALSE(level::stageNameProblem("preamp 2 \u00B5").has_value());
    // Every control character is refused as a character, not a byte: C0, DEL
    // and C1 (U+009B starts a terminal's escape); U+00A0 and U+0100, whose
    // bytes hold 0x80 to 0x9F too, are printable.
    struct Control {
        const char* name;
        bool control;
    };
    const Control controls[] = {
        {"esc \x1B[31m", true},   {"nul \x01", true},           {"del \x7F", true},
        {"c1 \xC2\x80", true},    {"csi \xC2\x9B[2J", true},    {"c1 \xC2\x9F", true},
        {"nbsp\xC2\xA0x", false}, {"\xC4\x80 \xC4\x9B", false}, {"\xE2\x80\x9B quote", false},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> problem = level::stageNameProblem(c.name);
        EXPECT_EQ(problem, c.control ? std::optional<std::string>("a stage's name is printable text") : std::nullopt);
        const level::ChainParse parsed = level::parseChain(std::string(c.name) + ": gain 3", ".");
        ASSERT_EQ(parsed.ok(), !c.control);
        if (c.control) {
            EXPECT_EQ(parsed.error.message, "a stage's name is printable text");
            // The echo holds no control character either.
            for (const char* control : {"\x1B", "\x01", "\x7F", "\xC2\x80", "\xC2\x9B", "\xC2\x9F"})
                EXPECT_EQ(parsed.error.stageText.find(control), std::string::npos) << parsed.error.stageText;
        } else {
            EXPECT_EQ(parsed.chain->stages.at(0).name, c.name);
        }
    }
    for (const char* name : {"a;b", "a,b", "a:b", "tab\there", "0123456789012345678901234567890123456789x",
                             "overlong \xE0\x80\xAF", "surrogate \xED\xA0\x80"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(level::stageNameProblem(name).has_value());
        EXPECT_FALSE(level::parseStage(name, "gain 3", ".").ok());
    }
    const std::string word(1 << 20, 'x');
    const level::ChainParse parsed = level::parseChain("gain 3; " + word, ".");
    ASSERT_FALSE(parsed.ok());
    EXPECT_LT(parsed.error.message.size(), 400u);
    EXPECT_LT(parsed.error.stageText.size(), 50u);

    std::string many;
    for (int i = 0; i < 1001; ++i)
        many += "gain 1; ";
    const level::ChainParse tooMany = level::parseChain(many, ".");
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.error.stage, 1001u);
    EXPECT_NE(tooMany.error.message.find("at most 1000 stages"), std::string::npos);
}

// Every step checked where it stands, worked by hand: a sine, 0 dBu = 0.7746 V.
TEST(Chain, ChecksEveryStepWhereItStands)
{
    struct Case {
        const char* rule;
        const char* chain;
        const char* start;
        std::size_t point; // the point checked
        double headroom;
        const char* limit; // what set it
    };
    const Case cases[] = {
        // +15 dBu against +10: 5 dB over, though the adc after it leaves 3 dB.
        {"a limit before a converter in one stage", "max +10dBu, adc 18", "15dBu", 1, -5.0, "max +10dBu"},
        // -18 dBFS out of the adc, +12 dBFS after 30 dB of gain.
        {"a digital step in a stage that ends analog", "adc 18, gain 30, dac 18", "0dBu", 1, -12.0, "0 dBFS"},
        // +25 dBu into a converter whose full scale is +18 dBu: 7 dB over at its input.
        {"a converter's input", "adc ebu-r68, gain -30", "25dBu", 1, -7.0, "adc ebu-r68"},
        // +20 dBu = 7.746 V, into 8 ohms 7.5 W; 1 W into 8 ohms is 2.828 V = +11.25 dBu.
        {"a power into the chain's load", "load 8; gain 20, max 1W", "0dBu", 2, -8.7506, "max 1W"},
        {"a power level into the chain's load", "load 8; gain 20, max 30dBm", "0dBu", 2, -8.7506, "max +30dBm"},
        {"a power level in dBW", "load 8; gain 20, max 0dBW", "0dBu", 2, -8.7506, "max 0dBW"},
        // A dac at +18 dBu fed +2 dBFS puts out +20 dBu: 2 dB over its full scale.
        {"a dac's output", "adc 18; gain 20; dac 18", "0dBu", 3, -2.0, "dac 18"},
        {"a digital start", "gain 0", "3dBFS", 0, -3.0, "0 dBFS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const ChainResult result = follow(c.chain, c.start);
        ASSERT_TRUE(result.ok()) << result.error->message;
        ASSERT_LT(c.point, result.points.size());
        const ChainPoint& p = result.points[c.point];
        ASSERT_TRUE(p.headroomDb.has_value());
        EXPECT_NEAR(*p.headroomDb, c.headroom, 5e-5);
        EXPECT_EQ(p.limit, c.limit);
        EXPECT_TRUE(p.clips);
    }

    // A power limit without a load of the chain counts into the load given for
    // the chain (the command's --load).
    const ChainResult given = follow("gain 20, max 1W", "0dBu", {}, 8.0);
    ASSERT_TRUE(given.ok());
    EXPECT_NEAR(*given.points[1].headroomDb, -8.7506, 5e-5);
}

// The load given for the chain counts wherever the chain starts: 1 W into
// 16 ohms is 4 V = +14.2597 dBu, against -2 dBu at the dac's output.
TEST(Chain, APowerLimitCountsIntoTheGivenLoadFromAnyStart)
{
    struct Case {
        const char* start;
        const char* chain;
        std::size_t point; // the point of the limit
    };
    const Case cases[] = {
        {"-2dBu", "adc 18; dac 18, max 1W", 2},
        {"-20dBFS", "dac 18, max 1W", 1},
        {"-26dBFS", "gain 6; dac 18, max 1W", 2},
        {"-20dBFS", "dac 18; max 1W", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " through " + c.chain);
        const ChainResult result = follow(c.chain, c.start, {}, 16.0);
        ASSERT_TRUE(result.ok()) << result.error->message;
        ASSERT_LT(c.point, result.points.size());
        const ChainPoint& p = result.points[c.point];
        ASSERT_TRUE(p.headroomDb.has_value());
        EXPECT_NEAR(*p.headroomDb, 16.2597, 5e-5);
        EXPECT_EQ(p.loadOhms, std::optional<double>(16.0));
        ASSERT_TRUE(p.watts.has_value());
        EXPECT_NEAR(*p.watts, std::pow(10.0, -1.62597), 1e-6);
    }
    // Without a load anywhere, a power limit is still refused.
    const ChainResult none = follow("dac 18, max 1W", "-20dBFS");
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error->message.find("a power limit needs the load it drives"), std::string::npos);
}

TEST(Chain, MarksThePointsAfterAClip)
{
    // +19.98 dBu out of a dac at +18 dBu: what a clean signal would have been.
    const ChainResult result = follow("gain 10; adc 18; gain 20; dac 18; gain -10", "-10dBu");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.points.size(), 6u);
    EXPECT_FALSE(result.points[2].clips);
    EXPECT_TRUE(result.points[3].clips); // +2 dBFS
    for (std::size_t i = 0; i < result.points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.points[i].afterClipAt, i > 3 ? std::optional<std::size_t>(3) : std::nullopt);
    }
    EXPECT_NEAR(result.points[4].level, 20.0, 1e-9);
    EXPECT_EQ(level::afterClipText(3), "after a clip at stage 3");
}

TEST(Chain, EqualStartsStartTheSameChain)
{
    const std::pair<const char*, const char*> pairs[] = {{"1 W", "0 dBW"}, {"1 mW", "0 dBm"}, {"1 W @ 8", "0 dBW @ 8"}};
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a);
        const ChainResult first = follow("gain 6, max 4W", a);
        const ChainResult second = follow("gain 6, max 4W", b);
        ASSERT_TRUE(first.ok() && second.ok());
        for (std::size_t i = 0; i < first.points.size(); ++i) {
            EXPECT_NEAR(first.points[i].level, second.points[i].level, 1e-9);
            EXPECT_EQ(first.points[i].loadOhms, second.points[i].loadOhms);
            ASSERT_TRUE(first.points[i].watts.has_value());
            EXPECT_NEAR(*first.points[i].watts, *second.points[i].watts, 1e-9);
        }
    }
}

} // namespace
