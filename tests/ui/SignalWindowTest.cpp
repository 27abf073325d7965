// The "Signal" window through the real main window, playing and listening
// on the private PulseAudio server's null sink and the source remapped from
// its monitor: what it plays comes back on its input.
#include "SignalFixture.h"
#include "audio/TonePlayer.h"
#include "tests/support/PulseDevices.h"
#include "ui/ReadingActions.h"
#include "ui/WindowReading.h"

#include <QSignalSpy>

#include <cmath>
#include <vector>

// Ctrl+G opens it beside the main window with the server's devices listed,
// and nothing plays until asked.
TEST_P(Signal, OpensByItsShortcutWithTheDevicesAndPlaysNothing)
{
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(part<QComboBox>("cbOutputDevice")->currentText(), testsupport::PulseServer::kOutputName);
    EXPECT_EQ(part<QComboBox>("cbInputDevice")->currentText(), testsupport::PulseServer::kInputName);
    EXPECT_FALSE(part<QLabel>("lblNoOutput")->isVisible());
    EXPECT_FALSE(part<QLabel>("lblNoInput")->isVisible());
    EXPECT_EQ(part<QSpinBox>("sbToneFrequency")->value(), 997);
    EXPECT_EQ(part<QComboBox>("cbToneChannels")->currentText(), "Both");
    QTest::qWait(200);
    EXPECT_FALSE(window->isPlaying());
    EXPECT_FALSE(window->isListening());

    // Ctrl+C copies what it shows, a line each.
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              local(QStringLiteral("997 Hz sine, -20.00 dBFS = 0.00 dBu at 0 dBFS = +20 dBu\nNot listening\n")));
}

// 0 dBu at EBU R68 (0 dBFS = +18 dBu) is a tone of -18 dBFS: Space plays it,
// the input reads it back at -18.00 dBFS = 0.00 dBu, and the tone follows
// the fader while it plays.
TEST_P(Signal, PlaysTheReadingAtTheAlignmentAndMetersItInDbu)
{
    type("ser0dbFSRefdBu", QStringLiteral("18"));
    setReading(QStringLiteral("0 dBu"));
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(part<QLabel>("lblTone")->text(), local(QStringLiteral("997 Hz sine, -18.00 dBFS = 0.00 dBu at EBU R68")));

    QTest::keyClick(part<QPushButton>("btnPlayTone"), Qt::Key_Space);
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    QTest::qWait(1200);
    EXPECT_TRUE(window->isPlaying());
    EXPECT_TRUE(window->isListening());
    std::optional<std::pair<double, double>> level = meterNumbers("lblMeterLevel");
    ASSERT_TRUE(level) << part<QLabel>("lblMeterLevel")->text().toStdString();
    EXPECT_NEAR(level->first, -18.0, 0.05);
    EXPECT_NEAR(level->second, 0.0, 0.05);

    setReading(QStringLiteral("+6 dBu"));
    window->activateWindow();
    QTest::qWait(900);
    level = meterNumbers("lblMeterLevel");
    ASSERT_TRUE(level);
    EXPECT_NEAR(level->first, -12.0, 0.05);
    EXPECT_NEAR(level->second, 6.0, 0.05);

    // Space again stops it: after its fade, nothing plays.
    QTest::keyClick(part<QPushButton>("btnPlayTone"), Qt::Key_Space);
    QTest::qWait(400);
    EXPECT_FALSE(window->isPlaying());
}

// A reading whose tone would pass full scale plays nothing and says why:
// +8 dBu where 0 dBFS is +6 dBu is a sine whose peak is at +2 dBFS.
TEST_P(Signal, RefusesATonePastFullScale)
{
    type("ser0dbFSRefdBu", QStringLiteral("6"));
    setReading(QStringLiteral("+8 dBu"));
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    const QString why = part<QLabel>("lblTone")->text();
    EXPECT_TRUE(why.startsWith(QStringLiteral("Nothing plays: this tone would pass full scale"))) << why.toStdString();
    EXPECT_TRUE(why.contains(local(QStringLiteral("+2.00 dBFS")))) << why.toStdString();
    QTest::mouseClick(part<QPushButton>("btnPlayTone"), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_FALSE(window->isPlaying());
    EXPECT_FALSE(part<QPushButton>("btnPlayTone")->isChecked());
    EXPECT_FALSE(part<QLabel>("lblSignalMessage")->text().isEmpty());
}

// "Follow input": a tone of -12 dBFS played from elsewhere puts the fader
// at that level, +6 dBu at EBU R68, as the title shows.
TEST_P(Signal, FollowInputPutsTheInputsLevelOnTheFader)
{
    type("ser0dbFSRefdBu", QStringLiteral("18"));
    auto* actions = m_form->findChild<ui::ReadingActions*>(QStringLiteral("ReadingActions"));
    ASSERT_NE(actions, nullptr);
    std::optional<ui::WindowReading> reading;
    QObject::connect(actions, &ui::ReadingActions::readingChanged, actions,
                     [&reading](const ui::WindowReading& r) { reading = r; });
    audio::TonePlayer elsewhere;
    elsewhere.play(testsupport::testOutput(), measure::ToneShape(), -12.0);
    ASSERT_TRUE(elsewhere.isPlaying());

    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    QTest::mouseClick(part<QCheckBox>("cbFollowInput"), Qt::LeftButton);
    // Once the level has held steady for 300 ms, the fader follows.
    EXPECT_TRUE(QTest::qWaitFor([&reading] { return reading && ui::readingDbfs(*reading) > -12.5; }, 5000));
    const std::optional<std::pair<double, double>> metered = meterNumbers("lblMeterLevel");
    ASSERT_TRUE(metered);
    ASSERT_TRUE(reading);
    const std::optional<double> dBFS = ui::readingDbfs(*reading);
    ASSERT_TRUE(dBFS);
    EXPECT_NEAR(*dBFS, metered->first, 0.05);
    EXPECT_NEAR(*dBFS, -12.0, 0.05);
    click("rbConv_dBu");
    EXPECT_TRUE(title().endsWith(local(QStringLiteral("6.0 dBu")))) << title().toStdString();

    // Unchecked, the fader stays where it is.
    QTest::mouseClick(part<QCheckBox>("cbFollowInput"), Qt::LeftButton);
    elsewhere.setLevel(-30.0);
    QTest::qWait(600);
    EXPECT_NEAR(*ui::readingDbfs(*reading), -12.0, 0.05);
}

// A tone of +4 dBu at EBU R68 (-14 dBFS) that ends: the fader follows it
// while it holds steady, and stays at +4 dBu as the meter's level falls
// through every value to silence.
TEST_P(Signal, FollowInputKeepsTheLastSteadyLevelWhenTheInputEnds)
{
    type("ser0dbFSRefdBu", QStringLiteral("18"));
    auto* actions = m_form->findChild<ui::ReadingActions*>(QStringLiteral("ReadingActions"));
    ASSERT_NE(actions, nullptr);
    std::vector<double> fader; // dBFS, each time the reading changes
    QObject::connect(actions, &ui::ReadingActions::readingChanged, actions, [&fader](const ui::WindowReading& r) {
        if (const std::optional<double> dBFS = ui::readingDbfs(r))
            fader.push_back(*dBFS);
    });
    audio::TonePlayer elsewhere;
    elsewhere.play(testsupport::testOutput(), measure::ToneShape(), -14.0);
    ASSERT_TRUE(elsewhere.isPlaying());

    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    QTest::mouseClick(part<QCheckBox>("cbFollowInput"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&fader] { return !fader.empty() && std::fabs(fader.back() + 14.0) < 0.05; }, 5000));

    const std::size_t followed = fader.size();
    QSignalSpy stopped(&elsewhere, &audio::TonePlayer::stopped);
    elsewhere.stop();
    ASSERT_TRUE(stopped.wait(2000));
    // The meter's r.m.s. falls over its 300 ms window, read 25 times a second.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            const std::optional<std::pair<double, double>> level = meterNumbers("lblMeterLevel");
            return !level || level->first < -80.0;
        },
        5000));
    QSignalSpy followTicks(window, &ui::SignalWindow::faderTargetChosen);
    EXPECT_FALSE(followTicks.wait(500)); // in silence, nothing more
    for (std::size_t i = followed; i < fader.size(); ++i)
        EXPECT_NEAR(fader[i], -14.0, 0.05) << "change " << i;
    ASSERT_FALSE(fader.empty());
    EXPECT_NEAR(fader.back(), -14.0, 0.05);
    click("rbConv_dBu");
    EXPECT_TRUE(title().endsWith(local(QStringLiteral("4.0 dBu")))) << title().toStdString();
}

// Closed, the window plays and meters nothing.
TEST_P(Signal, ClosingStopsTheToneAndTheMeter)
{
    setReading(QStringLiteral("-10 dBV"));
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(part<QPushButton>("btnPlayTone"), Qt::LeftButton);
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    QTest::qWait(300);
    ASSERT_TRUE(window->isPlaying());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    QTest::qWait(400);
    EXPECT_FALSE(window->isPlaying());
    EXPECT_FALSE(window->isListening());
}

INSTANTIATE_TEST_SUITE_P(Locales, Signal, ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });
