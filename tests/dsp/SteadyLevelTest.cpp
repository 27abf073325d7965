// The rule by which "Follow input" moves the fader, on readings made here
// 25 times a second: a level that holds within ±0.5 dB for 300 ms above
// -60 dBFS is steady; a fade, a stop, a jump or a level too low is not.
#include "dsp/SteadyLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace dsp {
namespace {

constexpr double kReadingSeconds = 0.04;
const double kSilence = -std::numeric_limits<double>::infinity();

TEST(SteadyLevel, HoldsSteadyOnlyWithinTheBandForTheSpanAboveTheFloor)
{
    const struct {
        const char* name;
        std::function<double(double)> level; // dBFS at a time in seconds
        double seconds;                      // how long it is read
        std::optional<double> firstSteady;   // when it first holds steady, if ever
        std::optional<double> lastSteady;    // the last steady level
        bool steadyAtTheEnd;
    } cases[] = {
        {"steady", [](double) { return -20.0; }, 1.0, 0.32, -20.0, true},
        {"within the band", [](double t) { return -10.0 + 0.45 * std::sin(40.0 * t); }, 1.0, 0.32, std::nullopt, true},
        {"at the floor", [](double) { return -60.0; }, 1.0, std::nullopt, std::nullopt, false},
        {"just above it", [](double) { return -59.9; }, 1.0, 0.32, -59.9, true},
        {"a fade", [](double t) { return -10.0 - 6.0 * t; }, 2.0, std::nullopt, std::nullopt, false},
        {"a jump of 2 dB at 0.5 s", [](double t) { return t < 0.5 ? -20.0 : -18.0; }, 1.0, 0.32, -18.0, true},
        {"a tone that ends at 1 s, its r.m.s. falling over 300 ms, the first reading of the fall within the band",
         [](double t) { return t < 1.01  ? -14.0
                               : t < 1.3 ? -14.0 + 10.0 * std::log10((1.31 - t) / 0.3)
                                         : kSilence; },
         2.0, 0.32, -14.0, false},
        {"a dropout at 0.6 s", [](double t) { return std::fabs(t - 0.6) < 0.01 ? kSilence : -30.0; }, 0.8, 0.32, -30.0,
         false},
    };
    for (const auto& c : cases) {
        SteadyLevel steady;
        std::optional<double> first;
        std::optional<double> last;
        std::optional<double> now;
        for (int i = 0; i * kReadingSeconds <= c.seconds + 1e-9; ++i) {
            const double t = i * kReadingSeconds;
            now = steady.add(t, c.level(t));
            if (now && !first)
                first = t;
            if (now)
                last = now;
        }
        const std::string name = c.name;
        ASSERT_EQ(first.has_value(), c.firstSteady.has_value()) << name;
        if (first) {
            EXPECT_NEAR(*first, *c.firstSteady, 1e-9) << name;
        }
        if (c.lastSteady) {
            EXPECT_NEAR(*last, *c.lastSteady, 1e-9) << name;
        }
        EXPECT_EQ(now.has_value(), c.steadyAtTheEnd) << name;
    }
}

// The jump: steady again 300 ms after it, at the new level; and a dropout
// starts the span afresh.
TEST(SteadyLevel, AfterAChangeTheSpanStartsAgain)
{
    SteadyLevel steady;
    for (int i = 0; i < 50; ++i)
        steady.add(i * 0.01, -20.0);
    EXPECT_EQ(steady.add(0.5, -18.0), std::nullopt);
    EXPECT_EQ(steady.add(0.79, -18.0), std::nullopt);
    const std::optional<double> again = steady.add(0.81, -18.2);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, -18.0); // the highest of the span
    steady.add(0.82, kSilence);
    EXPECT_EQ(steady.add(0.83, -18.0), std::nullopt);
    EXPECT_EQ(steady.add(1.0, -18.0), std::nullopt);
    EXPECT_EQ(steady.add(1.14, -18.0), std::optional<double>(-18.0));
    // A reading from before the last one (another clock) starts afresh as well.
    EXPECT_EQ(steady.add(0.5, -18.0), std::nullopt);
    steady.reset();
    EXPECT_EQ(steady.add(2.0, -18.0), std::nullopt);
}

} // namespace
} // namespace dsp
