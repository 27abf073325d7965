// The "Signal" window with no sound server at all: it says so in place of
// its controls, Space plays nothing, and the rest of the program works as
// before. A server started later is listed within two seconds, and plays.
#include "SignalFixture.h"
#include "tests/support/PulseServer.h"

TEST_P(Signal, WithoutAServerItSaysSoAndTheRestWorks)
{
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(part<QLabel>("lblNoOutput")->isVisible());
    EXPECT_EQ(part<QLabel>("lblNoOutput")->text(), "No audio output found");
    EXPECT_TRUE(part<QLabel>("lblNoInput")->isVisible());
    EXPECT_EQ(part<QLabel>("lblNoInput")->text(), "No audio input found");
    QTest::keyClick(window, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isPlaying());

    setReading(QStringLiteral("1 V"));
    EXPECT_EQ(title(), local(QStringLiteral("1.000 V <=> 2.2 dBu")));
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(levelsWindow(), nullptr);
    EXPECT_TRUE(levelsWindow()->isVisible());
}

TEST_P(Signal, AServerStartedLaterIsListedAndPlays)
{
    // Its address is known (PULSE_SERVER), nothing listens there yet.
    testsupport::PulseServer server(testsupport::PulseServer::Start::NotYet);
    setReading(QStringLiteral("0 dBu"));
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(part<QLabel>("lblNoOutput")->isVisible());
    EXPECT_TRUE(part<QLabel>("lblNoInput")->isVisible());

    ASSERT_TRUE(server.restart()) << server.error();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !part<QLabel>("lblNoOutput")->isVisible() && !part<QLabel>("lblNoInput")->isVisible(); }, 2000));
    EXPECT_EQ(part<QComboBox>("cbOutputDevice")->currentText(), testsupport::PulseServer::kOutputName);
    QTest::keyClick(window, Qt::Key_Space);
    QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
    ASSERT_TRUE(comesTo(window, true, true)) << part<QLabel>("lblSignalMessage")->text().toStdString();
    EXPECT_TRUE(meterComesTo(-20.0)) << part<QLabel>("lblMeterLevel")->text().toStdString();
    window->close();
    EXPECT_TRUE(comesTo(window, false, false));
}

INSTANTIATE_TEST_SUITE_P(Point, Signal, ::testing::Values(QLocale::c()));
