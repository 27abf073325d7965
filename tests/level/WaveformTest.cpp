/*
 * Checks the wording of a waveform, short or as part of a sentence, and the range of crest factors
 * that is accepted. Only the crest factor rows carry a number, so decimals and separator show in
 * those alone.
 */
#include "level/Waveform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace level;

TEST(Waveform, IsNamedShortOrInASentence)
{
    struct Case {
        Waveform waveform;
        WaveformWording wording;
        std::optional<int> decimals;
        const char* separator;
        const char* text;
    };
    // Without a count of decimals the number is as short as it can be, so 12.0 gives "12" and 6.5
    // gives "6,5"; a count of 2 pads 6.0 to "6,00".
    const Case cases[] = {
        {{WaveShape::Sine}, WaveformWording::Short, std::nullopt, ".", "sine"},
        {{WaveShape::Sine}, WaveformWording::Sentence, std::nullopt, ".", "sine"},
        {{WaveShape::Square}, WaveformWording::Short, std::nullopt, ".", "square"},
        {{WaveShape::Triangle}, WaveformWording::Sentence, std::nullopt, ".", "triangle wave"},
        {{WaveShape::CrestFactor, 6.5}, WaveformWording::Short, std::nullopt, ",", "crest factor 6,5 dB"},
        {{WaveShape::CrestFactor, 6.0}, WaveformWording::Short, 2, ",", "crest factor 6,00 dB"},
        {{WaveShape::CrestFactor, 12.0}, WaveformWording::Sentence, std::nullopt, ".", "crest factor of 12 dB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(waveformText(c.waveform, c.wording, c.decimals, c.separator), c.text);
}

TEST(Waveform, TakesCrestFactorsFromASquaresUp)
{
    // Both limits are themselves accepted.
    EXPECT_TRUE(isCrestFactorDb(kMinCrestFactorDb));
    EXPECT_TRUE(isCrestFactorDb(kMaxCrestFactorDb));
    EXPECT_FALSE(isCrestFactorDb(-0.01));
    EXPECT_FALSE(isCrestFactorDb(kMaxCrestFactorDb + 0.01));
    // NaN compares false with everything, so a check written as "below the minimum or above the
    // maximum" would let it through.
    EXPECT_FALSE(isCrestFactorDb(std::nan("")));
}
