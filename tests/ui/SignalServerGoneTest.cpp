// The "Signal" window when its sound server is killed while it plays, while
// it listens, or both: each stops with a message, its buttons read Play and
// Listen again, the window says it finds no device, and the program goes on.
// A new server started at the same address is listed within two seconds,
// and the window plays and listens on it without being reopened. Each case
// is a test of its own (CTest runs each in a process of its own, on a server
// of its own).
#include "SignalFixture.h"
#include "tests/support/PulseServer.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The sound hosts this process has started and not yet reaped.
QList<pid_t> soundHosts()
{
    QList<pid_t> out;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the name may hold spaces, so read from its last ')'.
        const QByteArray line = stat.read(4096);
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (line.contains("(veltara-audio)") && rest.size() > 1 && rest[1].toInt() == getpid())
            out << pid;
    }
    return out;
}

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

// A host that stops answering (Qt's sound code can deadlock in it as a server
// dies) is killed and replaced: the tone stops with a message, and the next
// Play plays on a fresh host.
TEST_P(SignalServerGone, AHostThatStopsAnsweringIsReplaced)
{
    setReading(QStringLiteral("0 dBu"));
    ui::SignalWindow* window = openSignal();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(comesTo(window, true, false));
    const QList<pid_t> hosts = soundHosts();
    ASSERT_EQ(hosts.size(), 1);
    ASSERT_EQ(::kill(hosts[0], SIGSTOP), 0);

    EXPECT_TRUE(comesTo(window, false, false, 5000));
    EXPECT_EQ(part<QLabel>("lblSignalMessage")->text(),
              "The tone stopped: The sound host stopped answering; it is started again.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !soundHosts().contains(hosts[0]); }, 3000)) << "the stopped host is gone";

    testsupport::PulseServer* server = testsupport::suiteServer();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return soundHosts().size() == 1 && window->hasDeviceLists(); }, 5000));
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(comesTo(window, true, false)) << part<QLabel>("lblSignalMessage")->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server->pactlOutput("list sink-inputs short").empty(); }, 3000));
}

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
