// The level meter on signals made here: steady sines under each ballistics,
// the PPM's bursts and fall, the VU's rise, the peak hold, the clip mark,
// silence, and the same readings however the frames come.
#include "dsp/LevelMeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace dsp {
namespace {

const double kPi = std::acos(-1.0);
constexpr int kRate = 48000;
const double kSilence = -std::numeric_limits<double>::infinity();

std::size_t framesOf(double seconds)
{
    return static_cast<std::size_t>(std::llround(seconds * kRate));
}

double amplitudeOf(double dbfs)
{
    return std::pow(10.0, dbfs / 20.0);
}

// Interleaved frames of `channels`; each channel's samples come from `value`.
template <typename Value>
std::vector<float> signal(int channels, std::size_t frames, Value value)
{
    std::vector<float> x;
    for (std::size_t n = 0; n < frames; ++n)
        for (int c = 0; c < channels; ++c)
            x.push_back(static_cast<float>(value(c, n)));
    return x;
}

std::vector<float> sine(double frequency, double dbfs, double seconds)
{
    const double amplitude = amplitudeOf(dbfs);
    return signal(1, framesOf(seconds), [&](int, std::size_t n) {
        return amplitude * std::sin(2.0 * kPi * frequency * static_cast<double>(n) / kRate);
    });
}

std::vector<float> silence(double seconds)
{
    return std::vector<float>(framesOf(seconds), 0.0f);
}

void add(LevelMeter& meter, const std::vector<float>& x)
{
    meter.add(x.data(), x.size() / static_cast<std::size_t>(meter.channels()));
}

// A reading, which starts the next period of the highest levels.
ChannelLevel level(LevelMeter& meter, int channel = 0)
{
    return meter.levels()[static_cast<std::size_t>(channel)];
}

TEST(LevelMeter, SteadySinesReadTheirLevelUnderEachBallistics)
{
    const struct {
        Ballistics ballistics;
        double frequency;
        double dbfs;
        double tolerance; // of levelDbfs
    } cases[] = {
        {Ballistics::Fast, 1000, 0.0, 0.01},      {Ballistics::Fast, 100, -20.0, 0.01},
        {Ballistics::Fast, 10000, -40.0, 0.01},   {Ballistics::Fast, 997, -70.0, 0.01},
        {Ballistics::PpmType1, 1000, 0.0, 0.1},   {Ballistics::PpmType1, 1000, -20.0, 0.1},
        {Ballistics::PpmType1, 1000, -60.0, 0.1}, {Ballistics::Vu, 1000, 0.0, 0.1},
        {Ballistics::Vu, 1000, -20.0, 0.1},       {Ballistics::Vu, 1000, -60.0, 0.1},
    };
    for (const auto& c : cases) {
        // The tone on the left, the right silent.
        LevelMeter meter(kRate, 2, c.ballistics);
        const double amplitude = amplitudeOf(c.dbfs);
        const auto tone = [&](std::size_t from) {
            return signal(2, framesOf(1.5), [&](int channel, std::size_t n) {
                return channel == 1
                           ? 0.0
                           : amplitude * std::sin(2.0 * kPi * c.frequency * static_cast<double>(from + n) / kRate);
            });
        };
        // Read once past the rise (the VU's overshoot), then the steady tone alone.
        add(meter, tone(0));
        meter.levels();
        add(meter, tone(framesOf(1.5)));
        const std::vector<ChannelLevel> levels = meter.levels();
        const ChannelLevel left = levels[0];
        const ChannelLevel right = levels[1];
        const std::string name = std::to_string(static_cast<int>(c.ballistics)) + " " + std::to_string(c.frequency) +
                                 " Hz at " + std::to_string(c.dbfs);
        EXPECT_NEAR(left.rmsDbfs, c.dbfs, 0.01) << name;
        EXPECT_NEAR(left.levelDbfs, c.dbfs, c.tolerance) << name;
        EXPECT_NEAR(left.peakDbfs, c.dbfs, 0.01) << name; // each of these sines has a sample at its crest
        EXPECT_NEAR(left.peakHoldDbfs, c.dbfs, 0.01) << name;
        EXPECT_EQ(left.clipped, c.dbfs >= 0.0) << name; // a full-scale sine reaches the clip level
        EXPECT_EQ(right.rmsDbfs, kSilence) << name;
        EXPECT_EQ(right.levelDbfs, kSilence) << name;
        EXPECT_EQ(right.peakHoldDbfs, kSilence) << name;
    }
}

// Single bursts of a steady tone, read well after each has ended, against
// the steady tone: the type I meter's dynamic response, IEC 60268-10
// clause 4.5 (bursts of 5 kHz, the method of clause 3.5). The 5 ms burst
// sets the integration time (clause 4.6).
TEST(LevelMeter, PpmReadsTheTypeOneToneBurstsWithinTheirTolerances)
{
    const struct {
        double milliseconds;
        double expectedDb; // below the steady tone
        double toleranceDb;
    } bursts[] = {
        {100.0, 0.0, 0.5}, {10.0, -1.0, 0.5}, {5.0, -2.0, 0.5}, {3.0, -4.0, 1.0}, {0.4, -15.0, 4.0},
    };
    for (const double frequency : {5000.0, 1000.0}) {
        LevelMeter steady(kRate, 1, Ballistics::PpmType1);
        add(steady, sine(frequency, -10.0, 1.0));
        steady.levels();
        add(steady, sine(frequency, -10.0, 0.1));
        const double steadyDb = level(steady).levelDbfs;
        for (const auto& b : bursts) {
            if (frequency * b.milliseconds < 1000.0 * 2.0)
                continue; // less than two periods of 1 kHz is no burst of it
            LevelMeter burst(kRate, 1, Ballistics::PpmType1);
            add(burst, silence(0.1));
            level(burst);
            add(burst, sine(frequency, -10.0, b.milliseconds / 1000.0));
            add(burst, silence(0.2));
            EXPECT_NEAR(level(burst).levelDbfs - steadyDb, b.expectedDb, b.toleranceDb)
                << b.milliseconds << " ms of " << frequency << " Hz";
        }
    }
}

// The ballistics, and the sample peak, between two readings at any pace:
// the highest over readings 40 ms apart, from any start, is the highest
// over readings at every frame, to the bit. A short burst and one spike on
// a falling tone.
TEST(LevelMeter, NoPeakIsMissedBetweenReadings)
{
    std::vector<float> x = signal(1, framesOf(1.5), [](int, std::size_t n) {
        const double t = static_cast<double>(n) / kRate;
        const double envelope = t < 0.3 ? 0.5 : t < 0.305 ? 1.0 : 0.5 * std::exp(-(t - 0.305) * 4.0);
        return envelope * std::sin(2.0 * kPi * 5000.0 * t);
    });
    x[framesOf(0.9) + 7] = 0.75f;
    for (const Ballistics ballistics : {Ballistics::PpmType1, Ballistics::Vu}) {
        LevelMeter everyFrame(kRate, 1, ballistics);
        double highestLevel = kSilence;
        double highestPeak = kSilence;
        for (std::size_t n = 0; n < framesOf(1.5); ++n) {
            everyFrame.add(x.data() + n, 1);
            const ChannelLevel l = level(everyFrame);
            highestLevel = std::max(highestLevel, l.levelDbfs);
            highestPeak = std::max(highestPeak, l.peakDbfs);
        }
        for (const double startMs : {0.0, 13.0, 27.0}) {
            LevelMeter meter(kRate, 1, ballistics);
            double readLevel = kSilence;
            double readPeak = kSilence;
            std::size_t fed = 0;
            for (std::size_t next = framesOf(startMs / 1000.0); fed < x.size();
                 next = std::min(x.size(), next + framesOf(0.04))) {
                meter.add(x.data() + fed, next - fed);
                fed = next;
                const ChannelLevel l = level(meter);
                readLevel = std::max(readLevel, l.levelDbfs);
                readPeak = std::max(readPeak, l.peakDbfs);
            }
            const std::string name = "ballistics " + std::to_string(static_cast<int>(ballistics)) + ", from " +
                                     std::to_string(startMs);
            EXPECT_EQ(readLevel, highestLevel) << name;
            EXPECT_EQ(readPeak, highestPeak) << name;
        }
    }
}

TEST(LevelMeter, PpmFallsTwentyDecibelsInOnePointSevenSeconds)
{
    LevelMeter meter(kRate, 1, Ballistics::PpmType1);
    add(meter, sine(1000.0, -6.0, 1.0));
    const double start = level(meter).levelDbfs;
    double seconds = 0.0;
    while (level(meter).levelDbfs > start - 20.0 && seconds < 5.0) {
        add(meter, silence(0.01));
        seconds += 0.01;
    }
    EXPECT_NEAR(seconds, 1.7, 0.2);
}

TEST(LevelMeter, VuRisesToNinetyNinePercentIn300MsWithASmallOvershoot)
{
    LevelMeter meter(kRate, 1, Ballistics::Vu);
    const std::vector<float> tone = sine(1000.0, -6.0, 3.0);
    std::vector<double> readings; // linear, each millisecond
    for (std::size_t at = 0; at < tone.size(); at += 48) {
        meter.add(tone.data() + at, 48);
        readings.push_back(amplitudeOf(level(meter).levelDbfs));
    }
    const double final = readings.back();
    const auto reached = std::find_if(readings.begin(), readings.end(), [&](double r) { return r >= 0.99 * final; });
    const double ms = static_cast<double>(reached - readings.begin() + 1);
    EXPECT_NEAR(ms, 300.0, 30.0);
    const double overshoot = 100.0 * (*std::max_element(readings.begin(), readings.end()) / final - 1.0);
    EXPECT_GE(overshoot, 0.8);
    EXPECT_LE(overshoot, 1.7);
    EXPECT_NEAR(20.0 * std::log10(final), -6.0, 0.1);
}

TEST(LevelMeter, PeakIsHeldTwoSecondsThenFollowsThePeak)
{
    // A tone falling from -30 to -60 dBFS over 4 s, with one sample of
    // -6 dBFS at 0.5 s.
    std::vector<float> x = signal(1, framesOf(4.0), [](int, std::size_t n) {
        const double t = static_cast<double>(n) / kRate;
        return amplitudeOf(-30.0 - 7.5 * t) * std::sin(2.0 * kPi * 1000.0 * t);
    });
    x[framesOf(0.5) + 3] = 0.5f;
    LevelMeter meter(kRate, 1);
    std::size_t fed = 0;
    const auto feedTo = [&](double seconds) {
        meter.add(x.data() + fed, framesOf(seconds) - fed);
        fed = framesOf(seconds);
        return level(meter);
    };
    const double spike = 20.0 * std::log10(0.5);
    const ChannelLevel atOnce = feedTo(0.5001);
    EXPECT_NEAR(atOnce.peakDbfs, spike, 1e-6); // at once, not at the end of a block
    EXPECT_NEAR(atOnce.peakHoldDbfs, spike, 1e-6);
    const ChannelLevel later = feedTo(0.65);
    EXPECT_LT(later.peakDbfs, -30.0); // 100 ms later the peak is the tone's
    EXPECT_NEAR(later.peakHoldDbfs, spike, 1e-6);
    EXPECT_NEAR(feedTo(2.45).peakHoldDbfs, spike, 1e-6);
    // Then the hold follows the falling peak, not holding any of it.
    const ChannelLevel over = feedTo(2.6);
    EXPECT_EQ(over.peakHoldDbfs, over.peakDbfs);
    feedTo(3.1);
    const ChannelLevel falling = feedTo(3.2); // the last 100 ms, and since 3.1 s
    EXPECT_EQ(falling.peakHoldDbfs, falling.peakDbfs);
    EXPECT_LT(falling.peakDbfs, over.peakDbfs - 3.0);
    // A peak below the one held once starts a hold of its own.
    x[framesOf(3.3)] = 0.25f;
    EXPECT_NEAR(feedTo(4.0).peakHoldDbfs, 20.0 * std::log10(0.25), 1e-6);
}

TEST(LevelMeter, ClipIsMarkedPerChannelUntilReset)
{
    LevelMeter meter(kRate, 2);
    const float fullScale = 32767.0f / 32768.0f;
    const float belowFullScale = 32766.0f / 32768.0f;
    add(meter, signal(2, 100, [&](int channel, std::size_t n) {
            return n != 50 ? 0.0 : channel == 0 ? fullScale : belowFullScale;
        }));
    EXPECT_TRUE(level(meter, 0).clipped);
    EXPECT_FALSE(level(meter, 1).clipped);
    add(meter, std::vector<float>(2 * framesOf(3.0), 0.0f));
    EXPECT_TRUE(level(meter, 0).clipped); // latched long after the peak has gone
    meter.resetClip();
    EXPECT_FALSE(level(meter, 0).clipped);
    add(meter, signal(2, 10, [](int channel, std::size_t n) { return channel == 1 && n == 5 ? -1.0 : 0.0; }));
    EXPECT_FALSE(level(meter, 0).clipped);
    EXPECT_TRUE(level(meter, 1).clipped);
}

TEST(LevelMeter, SilenceReadsMinusInfinity)
{
    for (const Ballistics ballistics : {Ballistics::Fast, Ballistics::PpmType1, Ballistics::Vu}) {
        LevelMeter meter(kRate, 1, ballistics);
        const auto allSilent = [&meter]() {
            const ChannelLevel l = level(meter);
            return l.rmsDbfs == kSilence && l.levelDbfs == kSilence && l.peakDbfs == kSilence &&
                   l.peakHoldDbfs == kSilence;
        };
        EXPECT_TRUE(allSilent()) << "before any frame, ballistics " << static_cast<int>(ballistics);
        add(meter, silence(0.5));
        EXPECT_TRUE(allSilent()) << "in silence, ballistics " << static_cast<int>(ballistics);
        // After a tone, once every reading has fallen away (the PPM's last:
        // 20 dB in 1.7 s down to -200 dBFS).
        add(meter, sine(1000.0, -20.0, 1.0));
        level(meter);
        add(meter, silence(20.0));
        level(meter); // the period's highest, from the fall's start
        EXPECT_TRUE(allSilent()) << "after a tone, ballistics " << static_cast<int>(ballistics);
    }
}

TEST(LevelMeter, SwitchingBallisticsRestartsOnlyTheirReading)
{
    LevelMeter meter(kRate, 1, Ballistics::PpmType1);
    std::vector<float> x = sine(1000.0, -12.0, 1.0);
    x[100] = 1.0f;
    add(meter, x);
    level(meter); // the spike's period over
    const ChannelLevel before = level(meter);
    meter.setBallistics(Ballistics::Vu);
    EXPECT_EQ(meter.ballistics(), Ballistics::Vu);
    const ChannelLevel switched = level(meter);
    EXPECT_EQ(switched.levelDbfs, kSilence); // the VU starts from rest
    EXPECT_EQ(switched.rmsDbfs, before.rmsDbfs);
    EXPECT_EQ(switched.peakDbfs, before.peakDbfs);
    EXPECT_EQ(switched.peakHoldDbfs, before.peakHoldDbfs);
    EXPECT_TRUE(switched.clipped);
    add(meter, sine(1000.0, -12.0, 2.0));
    level(meter); // past the VU's overshoot
    add(meter, sine(1000.0, -12.0, 0.5));
    EXPECT_NEAR(level(meter).levelDbfs, -12.0, 0.1);
    meter.setBallistics(Ballistics::PpmType1);
    EXPECT_EQ(level(meter).levelDbfs, kSilence); // and so does the PPM, afresh
    meter.setBallistics(Ballistics::Fast);
    EXPECT_EQ(level(meter).levelDbfs, level(meter).rmsDbfs);
}

// Bursts, a ramp, silence and a clip on two channels that differ, fed at
// once and in frames cut every which way: the same readings to the last bit,
// compared at several points.
TEST(LevelMeter, ReadingsDoNotDependOnHowTheFramesCome)
{
    const std::vector<float> x = signal(2, framesOf(4.0), [](int channel, std::size_t n) {
        const double t = static_cast<double>(n) / kRate;
        if (channel == 0)
            return std::fmod(t, 0.7) < 0.2 ? 0.5 * std::sin(2.0 * kPi * 1000.0 * t) : 0.0;
        if (n == framesOf(1.3))
            return -1.0;
        return t / 4.0 * std::sin(2.0 * kPi * 313.0 * t);
    });
    const std::size_t checkpoints[] = {framesOf(0.0153), framesOf(0.2), framesOf(1.31), framesOf(2.5), framesOf(4.0)};
    const std::size_t chunks[] = {1, 7, 480, 1001, 33, 4800, 2};
    for (const Ballistics ballistics : {Ballistics::Fast, Ballistics::PpmType1, Ballistics::Vu}) {
        LevelMeter whole(kRate, 2, ballistics);
        LevelMeter cut(kRate, 2, ballistics);
        std::size_t fed = 0;
        std::size_t next = 0;
        for (const std::size_t checkpoint : checkpoints) {
            whole.add(x.data() + 2 * fed, checkpoint - fed);
            while (fed < checkpoint) {
                const std::size_t now = std::min(chunks[next++ % std::size(chunks)], checkpoint - fed);
                cut.add(x.data() + 2 * fed, now);
                fed += now;
            }
            for (int c = 0; c < 2; ++c) {
                const ChannelLevel a = level(whole, c);
                const ChannelLevel b = level(cut, c);
                const std::string at = std::to_string(checkpoint) + " frames, channel " + std::to_string(c) +
                                       ", ballistics " + std::to_string(static_cast<int>(ballistics));
                EXPECT_EQ(a.rmsDbfs, b.rmsDbfs) << at;
                EXPECT_EQ(a.levelDbfs, b.levelDbfs) << at;
                EXPECT_EQ(a.peakDbfs, b.peakDbfs) << at;
                EXPECT_EQ(a.peakHoldDbfs, b.peakHoldDbfs) << at;
                EXPECT_EQ(a.clipped, b.clipped) << at;
            }
        }
        EXPECT_TRUE(level(cut, 1).clipped);
        EXPECT_FALSE(level(cut, 0).clipped);
    }
}

} // namespace
} // namespace dsp
