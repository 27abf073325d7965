// The "Signal" window when its sound server is killed while it plays, while
// it listens, or both: each stops with a message, its buttons read Play and
// Listen again, the window says it finds no device, and the program goes on.
// A new server started at the same address is listed within two seconds,
// and the window plays and listens on it without being reopened. Each case
// is a test of its own (CTest runs each in a process of its own, on a server
// of its own).
#include "SignalFixture.h"
#include "tests/support/PulseServer.h"

namespace {

struct InUse {
    bool playing;
    bool listening;
};

} // namespace

class SignalServerGone : public Signal {
protected:
    void killWhile(InUse use)
    {
        setReading(QStringLiteral("0 dBu"));
        ui::SignalWindow* window = openSignal();
        ASSERT_NE(window, nullptr);
        auto* play = part<QPushButton>("btnPlayTone");
        auto* listen = part<QPushButton>("btnListen");
        if (use.playing)
            QTest::mouseClick(play, Qt::LeftButton);
        if (use.listening)
            QTest::mouseClick(listen, Qt::LeftButton);
        ASSERT_TRUE(comesTo(window, use.playing, use.listening));
        testsupport::PulseServer* server = testsupport::suiteServer();
        ASSERT_NE(server, nullptr);
        server->kill();

        EXPECT_TRUE(comesTo(window, false, false));
        EXPECT_FALSE(play->isChecked());
        EXPECT_EQ(play->text(), "&Play Tone");
        EXPECT_FALSE(listen->isChecked());
        EXPECT_EQ(listen->text(), "&Listen");
        EXPECT_FALSE(part<QLabel>("lblSignalMessage")->text().isEmpty());
        // No server, no device: the window says so in place of the controls,
        // and Space plays nothing.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return part<QLabel>("lblNoOutput")->isVisible() && part<QLabel>("lblNoInput")->isVisible(); }, 3000));
        QTest::keyClick(window, Qt::Key_Space);
        EXPECT_TRUE(comesTo(window, false, false));
        EXPECT_EQ(part<QLabel>("lblSignalMessage")->text(), "No audio output found");

        // The main window works as before.
        setReading(QStringLiteral("1 V"));
        EXPECT_EQ(title(), local(QStringLiteral("1.000 V <=> 2.2 dBu")));

        // A new server at the same address: listed within two seconds, and
        // what was stopped plays and listens again, heard on the meter.
        ASSERT_TRUE(server->restart()) << server->error();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !part<QLabel>("lblNoOutput")->isVisible() && !part<QLabel>("lblNoInput")->isVisible(); },
            2000));
        EXPECT_EQ(part<QComboBox>("cbOutputDevice")->currentText(), testsupport::PulseServer::kOutputName);
        setReading(QStringLiteral("0 dBu"));
        if (use.playing)
            QTest::keyClick(window, Qt::Key_Space);
        if (use.listening)
            QTest::mouseClick(listen, Qt::LeftButton);
        ASSERT_TRUE(comesTo(window, use.playing, use.listening))
            << part<QLabel>("lblSignalMessage")->text().toStdString();
        if (use.playing && use.listening) {
            EXPECT_TRUE(meterComesTo(-20.0)) << part<QLabel>("lblMeterLevel")->text().toStdString();
        } else {
            // Alone, each is seen on the server: the tone a sink input, the meter a source output.
            const std::string listing = use.playing ? "list sink-inputs short" : "list source-outputs short";
            EXPECT_TRUE(QTest::qWaitFor([&] { return !server->pactlOutput(listing).empty(); }, 3000));
        }
    }
};

TEST_P(SignalServerGone, WhilePlaying)
{
    killWhile({true, false});
}

TEST_P(SignalServerGone, WhileListening)
{
    killWhile({false, true});
}

TEST_P(SignalServerGone, WhilePlayingAndListening)
{
    killWhile({true, true});
}

INSTANTIATE_TEST_SUITE_P(Point, SignalServerGone, ::testing::Values(QLocale::c()));
