// The "Signal" window when its devices go away in use: the private server's
// null sink, and with it the source read from its monitor, is unloaded while
// the tone plays and the input is metered. Both stop with a message, and
// the rest of the program goes on.
#include "SignalFixture.h"
#include "tests/support/PulseServer.h"

TEST_P(Signal, ADeviceThatGoesAwayStopsCleanlyWithAMessage)
{
    setReading(QStringLiteral("0 dBu"));
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(part<QPushButton>("btnPlayTone"), Qt::LeftButton);
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    ASSERT_TRUE(comesTo(window, true, true));

    // The server is this binary's own: PULSE_SERVER names it.
    ASSERT_EQ(std::system("pactl unload-module module-remap-source >/dev/null 2>&1"), 0);
    ASSERT_EQ(std::system("pactl unload-module module-null-sink >/dev/null 2>&1"), 0);
    EXPECT_TRUE(comesTo(window, false, false));
    EXPECT_FALSE(part<QPushButton>("btnPlayTone")->isChecked());
    EXPECT_FALSE(part<QPushButton>("btnListen")->isChecked());
    auto* message = part<QLabel>("lblSignalMessage");
    EXPECT_FALSE(message->text().isEmpty());
    // With no device left, the window says so in place of the controls.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return part<QLabel>("lblNoOutput")->isVisible() && part<QLabel>("lblNoInput")->isVisible(); }, 2000));

    // The main window works as before.
    setReading(QStringLiteral("1 V"));
    EXPECT_EQ(title(), local(QStringLiteral("1.000 V <=> 2.2 dBu")));
}

// Devices that go and come back while nothing plays: the window follows
// within two seconds, and plays and listens again without being reopened.
TEST_P(Signal, TheListsFollowDevicesThatGoAndComeBack)
{
    setReading(QStringLiteral("0 dBu"));
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    testsupport::PulseServer* server = testsupport::suiteServer();
    ASSERT_NE(server, nullptr);
    const auto listed = [this](bool shown) {
        return QTest::qWaitFor(
            [&] {
                return part<QLabel>("lblNoOutput")->isVisible() != shown &&
                       part<QLabel>("lblNoInput")->isVisible() != shown;
            },
            2000);
    };
    ASSERT_EQ(server->pactl("unload-module module-remap-source"), 0);
    ASSERT_EQ(server->pactl("unload-module module-null-sink"), 0);
    EXPECT_TRUE(listed(false));

    ASSERT_EQ(server->pactl("load-module module-null-sink sink_name=veltara_test_output norewinds=1 "
                            "format=float32le rate=48000 channels=2 "
                            "sink_properties=device.description=Veltara-test-output"),
              0);
    ASSERT_EQ(server->pactl("load-module module-remap-source source_name=veltara_test_input "
                            "master=veltara_test_output.monitor "
                            "source_properties=device.description=Veltara-test-input"),
              0);
    EXPECT_TRUE(listed(true));
    EXPECT_EQ(part<QComboBox>("cbOutputDevice")->currentText(), testsupport::PulseServer::kOutputName);
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(comesTo(window, true, true)) << part<QLabel>("lblSignalMessage")->text().toStdString();
    EXPECT_TRUE(meterComesTo(-20.0)) << part<QLabel>("lblMeterLevel")->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Point, Signal, ::testing::Values(QLocale::c()));
