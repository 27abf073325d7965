#pragma once

// The real main window with its "Signal" window, opened by its shortcut,
// on whatever sound server the binary was given.
#include "ReadingActionsFixture.h"
#include "ui/SignalWindow.h"
#include "ui/controls/LevelMeterBar.h"

#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>
#include <optional>

class Signal : public ReadingActions {
protected:
    void TearDown() override
    {
        // Closed, the window stops what plays, before the next test's window.
        if (ui::SignalWindow* window = signalWindow()) {
            window->close();
            EXPECT_TRUE(QTest::qWaitFor([window] { return !window->isPlaying() && !window->isListening(); }, 3000));
        }
        ReadingActions::TearDown();
    }

    ui::SignalWindow* signalWindow() const { return m_form->findChild<ui::SignalWindow*>(QStringLiteral("frmSignal")); }

    ui::SignalWindow* openSignal()
    {
        activate();
        press(m_form.get(), Qt::Key_G, Qt::ControlModifier);
        ui::SignalWindow* window = signalWindow();
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(window->isVisible());
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            // Its sound host lists the devices once it has started.
            EXPECT_TRUE(QTest::qWaitFor([window] { return window->hasDeviceLists(); }, 5000));
        }
        return window;
    }

    template <typename T = QWidget>
    T* part(const char* name) const
    {
        T* found = signalWindow()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The reading set through the set-level dialog, as a user types it.
    void setReading(const QString& typed)
    {
        openAndType(typed);
        QTest::mouseClick(okButton(), Qt::LeftButton);
        QApplication::processEvents();
    }

    // The numbers of a meter label ("Fast (r.m.s., 300 ms): -18.00 dBFS = 0.00 dBu"): dBFS and dBu.
    std::optional<std::pair<double, double>> meterNumbers(const char* label) const
    {
        static const QRegularExpression numbers(QStringLiteral("([-+]?\\d+[.,]\\d+) dBFS = ([-+]?\\d+[.,]\\d+) dBu"));
        const QRegularExpressionMatch match = numbers.match(part<QLabel>(label)->text());
        if (!match.hasMatch())
            return std::nullopt;
        const auto number = [](QString text) { return text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
        return std::make_pair(number(match.captured(1)), number(match.captured(2)));
    }

    // Whether the meter comes to read `dBFS` (to 0.05 dB) while the window plays and listens.
    bool meterComesTo(double dBFS, int milliseconds = 5000) const
    {
        return QTest::qWaitFor(
            [&] {
                const std::optional<std::pair<double, double>> level = meterNumbers("lblMeterLevel");
                return level && std::abs(level->first - dBFS) < 0.05;
            },
            milliseconds);
    }

    // Waits for the window to play and to listen as asked; whether it came to that.
    static bool comesTo(const ui::SignalWindow* window, bool playing, bool listening, int milliseconds = 3000)
    {
        return QTest::qWaitFor([=] { return window->isPlaying() == playing && window->isListening() == listening; },
                               milliseconds);
    }
};
