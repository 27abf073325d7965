// The "Signal" window through the real main window, playing and listening
// on the private PulseAudio server's null sink and the source remapped from
// its monitor: what it plays comes back on its input.
#include "SignalFixture.h"
#include "audio/TonePlayer.h"
#include "tests/support/PulseDevices.h"
#include "ui/ReadingActions.h"
#include "ui/SignalAudio.h"
#include "ui/WindowReading.h"

#include <QScopeGuard>
#include <QSignalSpy>

#include <chrono>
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
    QCoreApplication::processEvents();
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
    ASSERT_TRUE(comesTo(window, true, true));
    EXPECT_TRUE(meterComesTo(-18.0)) << part<QLabel>("lblMeterLevel")->text().toStdString();
    std::optional<std::pair<double, double>> level = meterNumbers("lblMeterLevel");
    ASSERT_TRUE(level);
    EXPECT_NEAR(level->second, 0.0, 0.05);

    setReading(QStringLiteral("+6 dBu"));
    window->activateWindow();
    EXPECT_TRUE(meterComesTo(-12.0)) << part<QLabel>("lblMeterLevel")->text().toStdString();
    level = meterNumbers("lblMeterLevel");
    ASSERT_TRUE(level);
    EXPECT_NEAR(level->second, 6.0, 0.05);

    // Space again stops it: after its fade, nothing plays.
    QTest::keyClick(part<QPushButton>("btnPlayTone"), Qt::Key_Space);
    EXPECT_TRUE(comesTo(window, false, true));
}

// A reading whose tone would pass full scale plays nothing and says why:
// +8 dBu where 0 dBFS is +6 dBu is a sine whose peak is at +2 dBFS. Back in
// range, the reason goes, and the next Play plays at once.
TEST_P(Signal, RefusesATonePastFullScaleThenPlaysBackInRange)
{
    type("ser0dbFSRefdBu", QStringLiteral("6"));
    setReading(QStringLiteral("+8 dBu"));
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    const QString why = part<QLabel>("lblTone")->text();
    EXPECT_TRUE(why.startsWith(QStringLiteral("Nothing plays: this tone would pass full scale"))) << why.toStdString();
    EXPECT_TRUE(why.contains(local(QStringLiteral("+2.00 dBFS")))) << why.toStdString();
    QTest::keyClick(window, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isPlaying());
    EXPECT_FALSE(part<QPushButton>("btnPlayTone")->isChecked());
    EXPECT_FALSE(part<QLabel>("lblSignalMessage")->text().isEmpty());

    // 0 dBu is -6 dBFS here.
    setReading(QStringLiteral("0 dBu"));
    EXPECT_EQ(part<QLabel>("lblSignalMessage")->text(), QString());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(comesTo(window, true, true));
    EXPECT_TRUE(meterComesTo(-6.0)) << part<QLabel>("lblMeterLevel")->text().toStdString();
    EXPECT_TRUE(window->isPlaying()) << part<QLabel>("lblSignalMessage")->text().toStdString();
    EXPECT_EQ(part<QLabel>("lblSignalMessage")->text(), QString());
}

// Play and Stop are one button on one access key.
TEST_P(Signal, PlayAndStopShareTheirAccessKey)
{
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    auto* button = part<QPushButton>("btnPlayTone");
    EXPECT_EQ(button->text(), "&Play Tone");
    QTest::keyClick(window, Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(comesTo(window, true, false));
    EXPECT_EQ(button->text(), "Sto&p Tone");
    QTest::keyClick(window, Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(comesTo(window, false, false));
    EXPECT_EQ(button->text(), "&Play Tone");
}

// An output suspended by its idle server (as a desktop's is after a few
// seconds of silence) may take a while to start: here it is held suspended
// past the second after which a playing output that stands still has
// failed. The first Play plays once it resumes.
TEST_P(Signal, PlaysOnAnOutputTheIdleServerSuspended)
{
    testsupport::PulseServer* server = testsupport::suiteServer();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(server->suspendWhenIdle());
    const auto unload = qScopeGuard([server] {
        server->pactl("suspend-sink veltara_test_output 0");
        server->pactl("unload-module module-suspend-on-idle");
    });
    ASSERT_TRUE(server->waitForOutputState("SUSPENDED", std::chrono::seconds(10)));
    ASSERT_EQ(server->pactl("suspend-sink veltara_test_output 1"), 0);

    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(comesTo(window, true, false));
    // Held for twice the stall time as the host counts it: it says it is alive
    // four times a second, in order with what it says of the tone, so a stop
    // would come before the last of these.
    auto* sound = window->findChild<ui::SignalAudio*>();
    ASSERT_NE(sound, nullptr);
    QSignalSpy alive(sound, &ui::SignalAudio::hostAlive);
    const int stall = audio::TonePlayer::kStallMilliseconds;
    const qsizetype held = 2 * stall / 250 + 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.size() >= held || !window->isPlaying(); }, 4 * stall + 5000));
    EXPECT_GE(alive.size(), held);
    EXPECT_TRUE(window->isPlaying()) << part<QLabel>("lblSignalMessage")->text().toStdString();

    ASSERT_EQ(server->pactl("suspend-sink veltara_test_output 0"), 0);
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    EXPECT_TRUE(meterComesTo(-20.0)) << part<QLabel>("lblMeterLevel")->text().toStdString();
    EXPECT_TRUE(window->isPlaying()) << part<QLabel>("lblSignalMessage")->text().toStdString();
    EXPECT_EQ(part<QLabel>("lblSignalMessage")->text(), QString());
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
    elsewhere.play(testsupport::testOutput(), dsp::Tone(), -12.0);
    ASSERT_TRUE(elsewhere.isPlaying());

    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    QTest::mouseClick(part<QCheckBox>("cbFollowInput"), Qt::LeftButton);
    const auto faderAt = [&reading](double dBFS) {
        const std::optional<double> at = reading ? ui::readingDbfs(*reading) : std::nullopt;
        return at && std::abs(*at - dBFS) < 0.05;
    };
    EXPECT_TRUE(meterComesTo(-12.0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return faderAt(-12.0); }, 3000));
    click("rbConv_dBu");
    EXPECT_TRUE(title().endsWith(local(QStringLiteral("6.0 dBu")))) << title().toStdString();

    // Unchecked, the fader stays where it is.
    QTest::mouseClick(part<QCheckBox>("cbFollowInput"), Qt::LeftButton);
    elsewhere.setLevel(-30.0);
    EXPECT_TRUE(meterComesTo(-30.0));
    EXPECT_TRUE(faderAt(-12.0));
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
    elsewhere.play(testsupport::testOutput(), dsp::Tone(), -14.0);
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
    // In silence, nothing more: half a second of the meter's readings, 25 a
    // second, followed by no fader target.
    auto* sound = window->findChild<ui::SignalAudio*>();
    ASSERT_NE(sound, nullptr);
    QSignalSpy followTicks(window, &ui::SignalWindow::faderTargetChosen);
    int readings = 0;
    const QObject counting; // goes before `readings`, with the connection
    QObject::connect(sound, &ui::SignalAudio::reading, &counting, [&readings] { ++readings; });
    EXPECT_TRUE(QTest::qWaitFor([&readings] { return readings >= 13; }, 5000));
    EXPECT_EQ(followTicks.size(), 0);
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
    ASSERT_TRUE(comesTo(window, true, true));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(comesTo(window, false, false));
}

INSTANTIATE_TEST_SUITE_P(Locales, Signal, ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });
