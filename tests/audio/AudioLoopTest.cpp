// The tone player and the input meter through the private PulseAudio server:
// what is played on its null sink comes back on the source remapped from
// the sink's monitor, sample for sample (the sink takes 32-bit floats).
#include "audio/InputMeter.h"
#include "audio/TonePlayer.h"
#include "tests/support/PulseDevices.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using testsupport::testInput;
using testsupport::testOutput;

// The meter's first reading within a few seconds whose `channel`'s level
// passes `test`, or its last reading.
template <typename Test>
std::optional<audio::MeterReading> readingWhere(audio::InputMeter& meter, std::size_t channel, Test test)
{
    std::optional<audio::MeterReading> last;
    const QMetaObject::Connection connection = QObject::connect(
        &meter, &audio::InputMeter::reading, &meter, [&last](const audio::MeterReading& reading) { last = reading; });
    static_cast<void>(QTest::qWaitFor(
        [&] { return last && last->channels.size() > channel && test(last->channels[channel].levelDbfs); }, 5000));
    QObject::disconnect(connection);
    return last;
}

// The first reading at `levelDbfs` (to 0.05 dB) on `channel`.
std::optional<audio::MeterReading> readingAt(audio::InputMeter& meter, double levelDbfs, std::size_t channel = 0)
{
    return readingWhere(meter, channel, [levelDbfs](double level) { return std::abs(level - levelDbfs) < 0.05; });
}

dsp::Tone sine(dsp::ToneChannels channels = dsp::ToneChannels::Both)
{
    dsp::Tone tone;
    tone.channels = channels;
    return tone;
}

} // namespace

TEST(AudioLoop, TheServerListsItsOutputAndInput)
{
    EXPECT_FALSE(testOutput().isNull());
    EXPECT_FALSE(testInput().isNull());
}

// -18 dBFS played is read back at -18.00 dBFS r.m.s. and sample peak, on
// both channels, or on the chosen one only.
TEST(AudioLoop, ATonePlayedIsMeteredAtItsLevel)
{
    struct Case {
        dsp::ToneChannels channels;
        bool left;
        bool right;
    };
    const Case cases[] = {
        {dsp::ToneChannels::Both, true, true},
        {dsp::ToneChannels::Left, true, false},
        {dsp::ToneChannels::Right, false, true},
    };
    for (const Case& c : cases) {
        audio::TonePlayer player;
        audio::InputMeter meter;
        QSignalSpy started(&player, &audio::TonePlayer::started);
        player.play(testOutput(), sine(c.channels), -18.0);
        ASSERT_EQ(started.size(), 1);
        meter.listen(testInput(), dsp::Ballistics::Fast);
        ASSERT_TRUE(meter.isListening());
        const std::optional<audio::MeterReading> reading = readingAt(meter, -18.0, c.left ? 0 : 1);
        ASSERT_TRUE(reading);
        ASSERT_EQ(reading->channels.size(), 2U);
        const bool on[] = {c.left, c.right};
        for (std::size_t channel = 0; channel < 2; ++channel) {
            const dsp::ChannelLevel& level = reading->channels[channel];
            if (on[channel]) {
                EXPECT_NEAR(level.rmsDbfs, -18.0, 0.05) << channel;
                EXPECT_NEAR(level.peakDbfs, -18.0, 0.05) << channel;
                EXPECT_FALSE(level.clipped);
            } else {
                EXPECT_LT(level.rmsDbfs, -100.0) << channel;
            }
        }
        meter.stop();
        player.stop();
        QSignalSpy stopped(&player, &audio::TonePlayer::stopped);
        ASSERT_TRUE(stopped.wait(2000));
    }
}

// A level changed while it plays is followed, and stop() fades out: the
// player reports that it stopped only after the device has played the fade,
// and the input falls silent.
TEST(AudioLoop, TheLevelFollowsAndStopFadesOut)
{
    audio::TonePlayer player;
    audio::InputMeter meter;
    player.play(testOutput(), sine(), -30.0);
    meter.listen(testInput(), dsp::Ballistics::Fast);
    ASSERT_TRUE(readingAt(meter, -30.0));
    player.setLevel(-12.0);
    std::optional<audio::MeterReading> reading = readingAt(meter, -12.0);
    ASSERT_TRUE(reading);
    EXPECT_NEAR(reading->channels[0].rmsDbfs, -12.0, 0.05);

    QSignalSpy stopped(&player, &audio::TonePlayer::stopped);
    player.stop();
    EXPECT_TRUE(player.isPlaying()); // still playing out its fade
    ASSERT_TRUE(stopped.wait(1000));
    EXPECT_EQ(stopped.at(0).at(0).toString(), QString());
    EXPECT_FALSE(player.isPlaying());
    reading = readingWhere(meter, 0, [](double level) { return level < -100.0; });
    ASSERT_TRUE(reading);
    EXPECT_LT(reading->channels[0].levelDbfs, -100.0);
}

// Nothing to play on or listen to: each says so at once.
TEST(AudioLoop, NoDeviceIsRefusedWithAReason)
{
    audio::TonePlayer player;
    QSignalSpy stopped(&player, &audio::TonePlayer::stopped);
    player.play(QAudioDevice(), sine(), -18.0);
    ASSERT_EQ(stopped.size(), 1);
    EXPECT_FALSE(stopped.at(0).at(0).toString().isEmpty());
    audio::InputMeter meter;
    QSignalSpy meterStopped(&meter, &audio::InputMeter::stopped);
    meter.listen(QAudioDevice(), dsp::Ballistics::Fast);
    ASSERT_EQ(meterStopped.size(), 1);
    EXPECT_FALSE(meter.isListening());
}
