// The "Signal" window with no sound server at all: it says so in place of
// its controls, Space plays nothing, and the rest of the program works as before.
#include "SignalFixture.h"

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

INSTANTIATE_TEST_SUITE_P(Point, Signal, ::testing::Values(QLocale::c()));
