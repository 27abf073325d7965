// The "Signal" window when its sound server is killed while it plays, while
// it listens, or both: each stops with a message, its buttons read Play and
// Listen again, and the program goes on. Qt Multimedia's connection to a
// killed server is gone for the rest of the process, so each case is a test
// of its own (CTest runs each in a process of its own, on a server of its own).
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
        if (use.playing)
            QTest::mouseClick(part<QPushButton>("btnPlayTone"), Qt::LeftButton);
        if (use.listening)
            QTest::mouseClick(part<QPushButton>("btnListen"), Qt::LeftButton);
        ASSERT_TRUE(comesTo(window, use.playing, use.listening));
        testsupport::PulseServer* server = testsupport::suiteServer();
        ASSERT_NE(server, nullptr);
        server->kill();

        EXPECT_TRUE(comesTo(window, false, false));
        EXPECT_FALSE(part<QPushButton>("btnPlayTone")->isChecked());
        EXPECT_EQ(part<QPushButton>("btnPlayTone")->text(), "&Play Tone");
        EXPECT_FALSE(part<QPushButton>("btnListen")->isChecked());
        EXPECT_EQ(part<QPushButton>("btnListen")->text(), "&Listen");
        EXPECT_FALSE(part<QLabel>("lblSignalMessage")->text().isEmpty());

        // Play and Listen again: each says at once why nothing plays, and
        // its button reads as before.
        auto* play = part<QPushButton>("btnPlayTone");
        auto* listen = part<QPushButton>("btnListen");
        QTest::keyClick(window, Qt::Key_Space);
        QTest::mouseClick(listen, Qt::LeftButton);
        EXPECT_TRUE(play->isChecked() && listen->isChecked()); // starting
        EXPECT_TRUE(QTest::qWaitFor([&] { return !play->isChecked() && !listen->isChecked(); }, 3000));
        EXPECT_TRUE(part<QLabel>("lblSignalMessage")->text().contains("cannot be reached"))
            << part<QLabel>("lblSignalMessage")->text().toStdString();
        EXPECT_TRUE(comesTo(window, false, false));

        // The main window works as before.
        setReading(QStringLiteral("1 V"));
        EXPECT_EQ(title(), local(QStringLiteral("1.000 V <=> 2.2 dBu")));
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
