// A seeded user who clicks, drags, scrolls and types at random over the real
// window. After every event the window must still tell the truth: the
// position label shows the fader, the chart title is the reading of the
// fader, range, reference and dBFS field computed afresh, the fader lies
// within its bounds, every field is white or red, and no error box came up.
// The user also sets typed voltages and levels with the "Set voltage or
// level" dialog, typed or from its history, and opens and closes the "All
// levels" window, which must show the reading after every event, and switches
// its waveform.
//
// VELTARA_RANDOM_EVENTS and VELTARA_RANDOM_SEED override the defaults
// (20,000 events, a fixed seed); `make soak` runs a million with a fresh seed.
#include "WindowFixture.h"
#include "level/QuantityText.h"
#include "level/References.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

using ui::controls::Fader;
using ui::controls::SpinEdit;

namespace {

// clang-format off
const char* const kButtons[] = {
    "btnPresetVoltage_10000", "btnPresetVoltage_4000", "btnPresetVoltage_1000", "btnPresetVoltage_775",
    "btnPresetVoltage_100",   "btnPresetVoltage_77",   "btnPresetVoltage_10",   "btnPresetVoltage_7",
    "btnVoltagePlus",         "btnVoltageMinus",       "rbVoltageRange_V",      "rbVoltageRange_mV",
    "rbVoltageRange_uV",      "rbVoltageRange_nV",     "rbConv_dBu",            "rbConv_dBV",
    "rbConv_dBm_50R",         "rbConv_dBm_75R",        "rbConv_dBm_600R",       "rbConv_dBFS",
    "cbLinkTrackbarGraphScale"};
// clang-format on
const char* const kSpins[] = {"seGraphScaleLinMax",   "seGraphScaleLinMin", "seVoltageMax",       "seVoltageMin",
                              "seTrackbarButtonStep", "seGraphScaleLogMax", "seGraphScaleLogMin", "ser0dbFSRefdBu"};
// The order has to match level::kVoltageRanges: checked() pairs the two by index, so a swapped
// name would make the test expect the wrong range.
const char* const kRangeNames[] = {"rbVoltageRange_V", "rbVoltageRange_mV", "rbVoltageRange_uV", "rbVoltageRange_nV"};
// Paired by index with level::kLevelReferences in the same way. A reference added there needs its
// button here at the same place, since checked() runs to the size of the level array and not of
// this one.
const char* const kReferenceNames[] = {"rbConv_dBu",     "rbConv_dBV",      "rbConv_dBm_50R",
                                       "rbConv_dBm_75R", "rbConv_dBm_600R", "rbConv_dBFS"};
const Qt::Key kFaderKeys[] = {Qt::Key_Up,   Qt::Key_Down, Qt::Key_Left,   Qt::Key_Right,
                              Qt::Key_Home, Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown};
const Qt::Key kSpinKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown};

// Three sorts of text: fragments that are not yet a number (empty, blank, a lone sign or
// separator), numbers at the edge of a double or in unusual spelling (1e308, the subnormal 1e-320,
// hexadecimal, fullwidth digits, ten thousand nines), and plain values with a point or a comma.
std::vector<QString> textPool()
{
    // clang-format off
    return {"",     " ",      "-",     ".",      ",",       "1e308", "-1e308", "1e-320", "nan",   "inf",
            "0x10", QString(10000, QLatin1Char('9')),       QString::fromUtf8("\uFF11\uFF12\uFF13"),
            "2,5",  "2.5",    "0",     "1",      "2",       "-5",    "0.001",  "0.5",    "1000",  "20",
            "-120", "-140",   "3.14159", "0.0015", "1.0005", "-0.004", "2147483.648", "-10", "7"};
    // clang-format on
}

// What the dialog is given: quantities of every kind, and the pool's garbage.
std::vector<QString> quantityPool()
{
    // Entries the dialog refuses belong here too: setLevel() looks at the OK button after filling
    // in the text and cancels when it is disabled.
    std::vector<QString> pool = {"+4 dBu", "1.228 V", "-10 dBV", "0 dBm600", "-18 dBFS", "2.83 Vpp", "1 W @ 8",
                                 "3 nV",   "1e9 V",   "-1 V",    "0 V",      "10 mV",    "60 dBuV",  "-200 dBu",
                                 "5 kV",   "dBu",     "4 dBv",   "1 W @ 0",  "7 uVrms",  "1e6 dBu",  "-0.5 V"};
    // The draw is even over the whole pool, so with 21 quantities and 32 field texts about three
    // picks in five come from the field texts.
    for (const QString& text : textPool())
        pool.push_back(text);
    return pool;
}

// An unset and an empty variable both give the fallback.
long long envNumber(const char* name, long long fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoll(value) : fallback;
}

// Plays the user and judges the window: act() performs one drawn event, brokenInvariant() compares
// the controls with a reading computed apart from them. The draws come from m_random, so a seed
// replays a run only while the order and number of draws stay the same; a draw added in act()
// changes what an old seed does. The standard leaves the algorithm of the distributions open, so
// another standard library may also give another run.
class RandomUser : public MainWindow {
protected:
    void SetUp() override
    {
        // Has to come first, as the timer below takes m_form as its parent and as the context of
        // its connection.
        MainWindow::SetUp();
        // An error box would block; note it and close it.
        m_watch = new QTimer(m_form.get());
        // The cast lets only message boxes through: another modal widget, such as an open dialog,
        // is left alone. With m_form as context the connection ends with the window.
        QObject::connect(m_watch, &QTimer::timeout, m_form.get(), [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text is copied before the box is rejected, because closing may delete it.
                m_errorBoxes.push_back(box->text().toStdString());
                box->reject();
            }
        });
        // An interval of 0 fires on each pass of the event loop, also of the nested loop a modal
        // box runs. That is how a box gets closed while act() is still waiting inside the call
        // that raised it.
        m_watch->start(0);
    }

    // Needs count of at least 1: both ends of the distribution are inclusive, and 0 - 1 would wrap
    // to the largest size_t. The result refers into the array and lives as long as it does.
    template <typename T>
    const T& pick(const T* items, std::size_t count)
    {
        return items[std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random)];
    }

    // Both ends are inclusive, so number(0, 3) == 0 holds one time in four.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // Delivers the event at once, without the queue, so the target has handled it on return.
    // `held` is the button state after the event: the left button for a press or a move, none for
    // a release.
    void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // The dialog: opened, given a text, the check box set at random, then OK
    // where it is enabled, else Cancel.
    std::string setLevel()
    {
        // The action has to return with the dialog open instead of running a loop of its own, as
        // the steps below fill the dialog in from outside.
        m_form->findChild<QAction*>(QStringLiteral("ActSetLevel"))->trigger();
        auto* dialog = m_form->findChild<QDialog*>(QStringLiteral("dlgSetLevel"));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edLevel"));
        auto* history = dialog->findChild<QComboBox*>(QStringLiteral("cbLevelHistory"));
        // An entry of the history now and then, else a text from the pool.
        QString text;
        // With an empty history the second half is not evaluated and nothing is drawn, so the
        // sequence of draws depends on what the window has stored so far.
        if (history->count() > 0 && number(0, 3) == 0) {
            history->setCurrentIndex(number(0, history->count() - 1));
            // Read back from the line instead of taken from the entry, so that the check below and
            // the log tell what the dialog itself filled in.
            text = edit->text();
            EXPECT_EQ(text, history->currentText()) << "a history entry chosen fills the line";
        } else {
            text = pick(m_quantities.data(), m_quantities.size());
            edit->setText(text);
        }
        dialog->findChild<QCheckBox*>(QStringLiteral("cbWidenFaderRange"))->setChecked(number(0, 1) == 1);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        // An accepted text is still cancelled one time in four, which exercises leaving the dialog
        // with a valid entry in it.
        const bool ok = buttons->button(QDialogButtonBox::Ok)->isEnabled() && number(0, 3) > 0;
        buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        // Cut to 40 characters, else the text of ten thousand digits would swamp the event log.
        return std::string(ok ? "set \"" : "cancel \"") + text.left(40).toStdString() + "\"";
    }

    // Opens the window when it is missing or hidden. When it is visible, half the calls change its
    // waveform settings and the other half close it.
    std::string toggleLevelsWindow()
    {
        QWidget* levels = m_form->findChild<QWidget*>(QStringLiteral("frmLevels"));
        // The widget may not exist before the first opening, hence the null check ahead of
        // isVisible().
        if (levels && levels->isVisible()) {
            if (number(0, 1) == 0) {
                // Another waveform, or another crest factor.
                auto* waveform = levels->findChild<QComboBox*>(QStringLiteral("cbLevelsWaveform"));
                waveform->setCurrentIndex(number(0, waveform->count() - 1));
                auto* crest = levels->findChild<QDoubleSpinBox*>(QStringLiteral("sbLevelsCrestFactor"));
                // Asked after the waveform is set, since the choice may enable or disable the
                // field. The values run from 0.0 to 40.0 in tenths; the log below reads the field
                // back because a spin box clamps to its own range.
                if (crest->isEnabled())
                    crest->setValue(number(0, 400) / 10.0);
                return "waveform " + waveform->currentText().toStdString() + " " + std::to_string(crest->value());
            }
            levels->close();
            return "close the levels window";
        }
        m_form->findChild<QAction*>(QStringLiteral("ActShowAllLevels"))->trigger();
        return "show the levels window";
    }

    // One random user event; returns its description.
    std::string act()
    {
        Fader* f = fader();
        // Twelve equal chances. Typing into a field (7, 8 and 9, the default) takes 3 in 12.
        // Clicks take 0, 1 and three quarters of 11, together 2.75 in 12. The levels window gets
        // the remaining quarter of 11, about one event in 48.
        switch (number(0, 11)) {
        case 10:
            return setLevel();
        case 11:
            if (number(0, 3) == 0)
                return toggleLevelsWindow();
            // Three times in four an 11 ends up as an ordinary button click.
            [[fallthrough]];
        case 0:
        case 1: {
            const char* name = pick(kButtons, std::size(kButtons));
            click(name);
            return std::string("click ") + name;
        }
        case 2: {
            const Qt::Key key = pick(kFaderKeys, std::size(kFaderKeys));
            QTest::keyClick(f, key);
            return "fader key " + QKeySequence(key).toString().toStdString();
        }
        case 3: {
            // Zero is among the draws: a wheel event that moves nothing. One notch is 120 units of
            // angle delta, Qt's measure for a common mouse wheel.
            const int notches = number(-3, 3);
            QWheelEvent wheel(QPointF(10, 100), f->mapToGlobal(QPointF(10, 100)), QPoint(), QPoint(0, notches * 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(f, &wheel);
            return "fader wheel " + std::to_string(notches);
        }
        case 4: {
            const bool up = number(0, 1) == 1;
            QTest::mouseClick(f->findChild<QAbstractButton*>(up ? "btnStepUp" : "btnStepDown"), Qt::LeftButton);
            return up ? "fader step up" : "fader step down";
        }
        case 5: {
            const int x = f->width() / 2;
            // The press lands inside the fader, the release up to 50 pixels beyond either end. At
            // a height of 300 that is 0 to 299 for the press and -50 to 350 for the release, so
            // drags also run past the bounds.
            const int from = number(0, f->height() - 1);
            const int to = number(-50, f->height() + 50);
            sendMouse(f, QEvent::MouseButtonPress, QPoint(x, from), Qt::LeftButton);
            // A stop halfway makes the fader handle an intermediate position before the final one.
            sendMouse(f, QEvent::MouseMove, QPoint(x, (from + to) / 2), Qt::LeftButton);
            sendMouse(f, QEvent::MouseMove, QPoint(x, to), Qt::LeftButton);
            sendMouse(f, QEvent::MouseButtonRelease, QPoint(x, to), Qt::NoButton);
            return "fader drag " + std::to_string(from) + " to " + std::to_string(to);
        }
        case 6: {
            const char* name = pick(kSpins, std::size(kSpins));
            const Qt::Key key = pick(kSpinKeys, std::size(kSpinKeys));
            QTest::keyClick(control<SpinEdit>(name), key);
            return std::string("key ") + QKeySequence(key).toString().toStdString() + " in " + name;
        }
        default: {
            const char* name = pick(kSpins, std::size(kSpins));
            const QString text = pick(m_pool.data(), m_pool.size());
            auto* edit = control<SpinEdit>(name)->findChild<QLineEdit*>();
            // With everything selected, the first character typed, or the paste, replaces the old
            // text.
            edit->selectAll();
            if (text.size() > 100) { // pasted, as nobody types ten thousand digits
                QApplication::clipboard()->setText(text);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                return std::string("paste ") + std::to_string(text.size()) + " characters into " + name;
            }
            // An empty text sends no characters, so without Delete the selected old text would
            // simply stay.
            if (text.isEmpty())
                QTest::keyClick(edit, Qt::Key_Delete);
            // Character by character, so the field also has to cope with each half-typed state:
            // "-120" passes through "-", "-1" and "-12".
            for (const QChar c : text)
                typeCharacter(edit, c);
            return std::string("type \"") + text.toStdString() + "\" into " + name;
        }
        }
    }

    // Returns the value at the place of the first checked button, or nothing when none is checked.
    // `names` must have at least as many entries as `values`, in the same order.
    template <typename Group>
    std::optional<typename Group::value_type> checked(const char* const* names, const Group& values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (control<QRadioButton>(names[i])->isChecked())
                return values[i];
        return std::nullopt;
    }

    // Empty when everything holds, else what broke.
    std::string brokenInvariant()
    {
        // One position, read once, is the basis for the label, the expected reading and the
        // bounds. The checks stop at the first that fails.
        const int position = fader()->position();
        if (text("lblTrackbarPos") != QString::number(position))
            return "position label " + text("lblTrackbarPos").toStdString() + " for " + std::to_string(position);

        const auto range = checked(kRangeNames, level::kVoltageRanges);
        const auto reference = checked(kReferenceNames, level::kLevelReferences);
        const double refVolts = level::dbfsReference(control<SpinEdit>("ser0dbFSRefdBu")->value()).refVolts0dBFS;
        // The empty first argument hands over nothing from earlier events, so a stale value kept
        // by the window shows up as a difference. The separator is a fixed point, so the window
        // has to run in a locale that writes one.
        const auto fresh = level::UpdateReading({}, {position, range, reference, refVolts}, ".");
        const std::string expected = level::FormatChartTitle(fresh.reading.ValueLin, fresh.reading.ValueLog, range,
                                                             reference, ".");
        if (title().toStdString() != expected)
            return "chart title \"" + title().toStdString() + "\", expected \"" + expected + "\"";

        // Random typing can push the minimum above the maximum. No position lies between such
        // bounds, so the check applies only while they are in order.
        if (fader()->minimum() <= fader()->maximum() &&
            (position < fader()->minimum() || position > fader()->maximum()))
            return "fader position " + std::to_string(position) + " outside its bounds";

        for (const char* name : kSpins) {
            const QColor color = control<SpinEdit>(name)->color();
            if (color != QColor(Qt::white) && color != QColor(255, 0, 0))
                return std::string(name) + " is neither white nor red";
        }
        // The list is not cleared between events, so one box is enough to end the run, and the
        // first is reported.
        if (!m_errorBoxes.empty())
            return "an error box came up: " + m_errorBoxes.front();
        // Passes on the freshly computed voltage, not one read from the window, so both windows
        // are measured against the same source.
        return brokenLevelsWindow(fresh.reading.ValueLin, reference);
    }

    // The levels window, when shown, holds the reading's voltage and marks its reference.
    std::string brokenLevelsWindow(double volts, std::optional<level::LevelReference> reference)
    {
        QWidget* levels = m_form->findChild<QWidget*>(QStringLiteral("frmLevels"));
        if (!levels || !levels->isVisible())
            return {};
        const QAbstractItemModel* table = levels->findChild<QTableView*>(QStringLiteral("tblLevels"))->model();
        const auto cell = [table](int row, int column, int role = Qt::DisplayRole) {
            return table->index(row, column).data(role);
        };
        // The first row is compared as text, in the form quantityText() gives with the default
        // unit and text rule.
        const std::string expected = level::quantityText(volts, level::Unit{}, level::TextRule{});
        if (cell(0, 1).toString().toStdString() != expected)
            return "levels window shows " + cell(0, 1).toString().toStdString() + ", expected " + expected;
        // Every dBFS row (dBFS, dBFS peak) counts against the field's full scale.
        const QString fullScale = QStringLiteral("(ref %1 dBu)").arg(control<SpinEdit>("ser0dbFSRefdBu")->value());
        // The checked reference's row stands out, and no other.
        const QString marked[] = {
            "dBu", "dBV", "dBm into 50 ohms", "dBm into 75 ohms", "dBm into 600 ohms", "dBFS " + fullScale};
        // The enumerator's value serves as index, so the texts above must stand in the order of
        // level::LevelReference. Without a reference the expected text is empty, and a bold row
        // then counts as an error.
        const QString expectedBold = reference ? marked[static_cast<int>(*reference)] : QString();
        QString bold;
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString label = cell(row, 0).toString();
            // Labels that hold "0 dBFS =" are exempt from the suffix check below.
            const bool alignment = label.contains(QStringLiteral("0 dBFS ="));
            if (label.startsWith(QStringLiteral("dBFS")) && !alignment && !label.endsWith(fullScale))
                return "levels window row " + label.toStdString() + ", expected " + fullScale.toStdString();
            // Labels of bold rows are joined. Two marked rows give a text that equals no single
            // label, so one comparison at the end catches a missing, a wrong and a surplus mark.
            if (cell(row, 0, Qt::FontRole).value<QFont>().bold())
                bold += label;
        }
        // The peak row names the chosen waveform.
        const QString shape = levels->findChild<QComboBox*>(QStringLiteral("cbLevelsWaveform"))->currentText();
        if (!cell(1, 0).toString().startsWith(QStringLiteral("Voltage peak (") + shape.toLower()))
            return "levels window peak row " + cell(1, 0).toString().toStdString() + " for " + shape.toStdString();
        if (bold != expectedBold)
            return "levels window marks \"" + bold.toStdString() + "\", expected \"" + expectedBold.toStdString() +
                   "\"";
        return {};
    }

    // Seeded by the test before the first event.
    std::mt19937_64 m_random;
    std::vector<QString> m_pool = textPool();
    std::vector<QString> m_quantities = quantityPool();
    // Filled by the watch timer, read by brokenInvariant().
    std::vector<std::string> m_errorBoxes;
    // Owned by m_form as its parent and deleted with it.
    QTimer* m_watch = nullptr;
};

TEST_F(RandomUser, WindowTellsTheTruthAfterEveryEvent)
{
    const long long events = envNumber("VELTARA_RANDOM_EVENTS", 20000);
    const auto seed = static_cast<std::uint64_t>(envNumber("VELTARA_RANDOM_SEED", 20261215));
    m_random.seed(seed);
    // Printed at the start, so that a run that crashes or hangs can be repeated too.
    std::cout << "random user: " << events << " events, seed " << seed << std::endl;

    std::vector<std::string> log;
    for (long long i = 0; i < events; ++i) {
        log.push_back(act());
        // The remainder is 0 for the first event as well, so events 1, 98, 195 and so on are
        // painted.
        if (i % 97 == 0)
            QApplication::processEvents(); // paint now and then, markers and arrows included
        else
            QCoreApplication::sendPostedEvents(); // deferred work of the controls, without painting
        // Asked only after the posted events are delivered; before that, deferred updates could
        // make a correct window look wrong.
        const std::string broken = brokenInvariant();
        if (!broken.empty()) {
            std::cerr << "Broken after event " << i + 1 << " of seed " << seed << ": " << broken << "\n";
            // Without the comparison a short log would wrap below zero. With 150 entries the
            // report starts at 0, with 2500 at 500.
            const std::size_t first = log.size() > 2000 ? log.size() - 2000 : 0;
            std::cerr << "Events " << first + 1 << " to " << log.size() << ":\n";
            for (std::size_t k = first; k < log.size(); ++k)
                std::cerr << "  " << k + 1 << ". " << log[k] << "\n";
            // Leaves the test at the first break, as later events would build on a window already
            // in error.
            FAIL() << broken;
        }
        // Trimming at 100,001 entries leaves 50,001, well above the 2000 the report prints.
        if (log.size() > 100000)
            log.erase(log.begin(), log.begin() + 50000); // a soak keeps only its recent past
    }
}

} // namespace
