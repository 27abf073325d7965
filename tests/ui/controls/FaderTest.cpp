/*
 * Drives the Fader control as a user or its owner would, then compares its position, the number of
 * changed signals and, in the last group, the pixels it draws. The table-driven tests that count
 * signals share one pattern: prepare brings the fader to a known state, a signal spy is attached
 * after that, one row's action follows, and position and count are compared. Keys, wheel and step
 * buttons are tried on a plain fader; the track, focus and painting tests share the FaderOnScreen
 * fixture, whose fixed size lets y coordinates be turned into positions by hand. The signal count
 * matters as much as the position, because the ways of moving the fader differ in whether a
 * request that ends where it began is announced.
 */
#include "ui/controls/Fader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

using ui::controls::Fader;

// Colours in failure messages as rgb(r, g, b), alpha added when not opaque.
void PrintTo(const QColor& color, std::ostream* os)
{
    *os << "rgb(" << color.red() << ", " << color.green() << ", " << color.blue();
    // QColor compares alpha too, so without this an opaque black and a fully transparent one would
    // read the same in a failure message. The function stands outside the unnamed namespace
    // because GoogleTest finds it by argument-dependent lookup, in the global namespace where
    // QColor lives.
    if (color.alpha() != 255)
        *os << ", alpha " << color.alpha();
    *os << ")";
}

namespace {

// Brings a fader to a range and a position; the rows below are written so
// that this reaches exactly the position asked for.
void prepare(Fader& fader, int minimum, int maximum, int position)
{
    // The maximum goes first, so a new fader at 0..100 is widened before the minimum rises: for
    // 3000, 2000, 2000 the maximum becomes 2000, the minimum 3000 then pulls the position to 2000,
    // and the last call finds nothing to change. These calls can emit changed themselves, so a spy
    // has to be attached, or cleared, after them.
    fader.setMaximum(maximum);
    fader.setMinimum(minimum);
    fader.setPosition(position);
}

int centreX(const Fader& fader)
{
    return fader.width() / 2;
}

bool sendWheel(QWidget& widget, QPoint angleDelta)
{
    // The empty point is the pixel delta, so the fader has just the angle delta to go by. The
    // result is the event's accepted flag after delivery, which tells whether the fader took the
    // scrolling for itself.
    const QPointF pos = QRectF(widget.rect()).center();
    QWheelEvent event(pos, widget.mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
    return event.isAccepted();
}

// A mouse move with no button held: what the fader sees while the mouse hovers.
void hover(QWidget& widget, QPoint pos)
{
    // The first NoButton is the button that caused the event, the second the set of buttons held.
    // Both are empty, so the move can't be taken for a drag.
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

// The widget drawn over nothing, so what it leaves out stays transparent.
QImage renderOverTransparency(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be cleared before drawing. The flags below
    // leave out DrawWindowBackground; with it the widget's background would be filled in and the
    // alpha checks would say nothing.
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A fader at its preferred size, on screen, as the window shows it. The
// 13 px step buttons and half the 20 px thumb leave the thumb's centre
// travelling from y 23 (maximum) to y 365 (minimum).
class FaderOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fader.resize(m_fader.sizeHint());
        m_fader.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_fader));
        // The y values in the tests below are worked out for this height: 13 + 10 = 23 at the top
        // and 388 - 13 - 10 = 365 at the bottom, 342 pixels apart. If the preferred size changes,
        // this stops the test here instead of letting it fail on puzzling positions.
        ASSERT_EQ(m_fader.size(), QSize(43, 388));
    }

    // A point on the fader's middle line, thus on the track or a thumb, at the given height.
    // Values outside the widget are allowed and are used for drags that leave it.
    QPoint atY(int y) const { return {centreX(m_fader), y}; }

    Fader m_fader;
};

} // namespace

// --- Defaults and parts -----------------------------------------------------

TEST(FaderDefaults, RangeStepsAndFocus)
{
    Fader fader;
    EXPECT_EQ(fader.minimum(), 0);
    EXPECT_EQ(fader.maximum(), 100);
    EXPECT_EQ(fader.position(), 0);
    EXPECT_EQ(fader.buttonStep(), 1);
    EXPECT_EQ(fader.pageSize(), 10);
    EXPECT_EQ(fader.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(fader.sizeHint(), QSize(43, 388));
    // The fader leaves its background to what lies behind it, which the painting tests check again
    // by looking for transparent pixels.
    EXPECT_FALSE(fader.autoFillBackground());
}

TEST(FaderDefaults, StepButtonsAreFoundByNameAndRepeat)
{
    Fader fader;
    const struct {
        const char* name;
        QAbstractButton* button;
    } buttons[] = {{"btnStepUp", fader.stepUpButton()}, {"btnStepDown", fader.stepDownButton()}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        // Fatal on purpose, since the pointer is used in the lines below.
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(fader.findChild<QAbstractButton*>(QString::fromLatin1(b.name)), b.button);
        EXPECT_EQ(b.button->parentWidget(), &fader);
        // A button that took focus on a click would take the arrow and page keys away from the
        // fader.
        EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(b.button->autoRepeat());
        EXPECT_EQ(b.button->autoRepeatDelay(), 400);
        EXPECT_EQ(b.button->autoRepeatInterval(), 100);
    }
}

TEST(FaderDefaults, StepButtonsSitAtTheEndsAndFollowResizes)
{
    Fader fader;
    // A visible widget gets its resize event at once, while a hidden one gets it just before it is
    // next shown. The geometry read straight after resize below depends on that.
    fader.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fader));
    for (const QSize size : {QSize(43, 388), QSize(60, 500)}) {
        SCOPED_TRACE(size.height());
        fader.resize(size);
        const QRect up = fader.stepUpButton()->geometry();
        const QRect down = fader.stepDownButton()->geometry();
        EXPECT_EQ(up.size(), QSize(13, 13));
        EXPECT_EQ(down.size(), QSize(13, 13));
        EXPECT_EQ(up.top(), 0);
        // QRect::bottom() is top + height - 1, so a button flush with the lower edge of a 388 px
        // fader ends at 387.
        EXPECT_EQ(down.bottom(), size.height() - 1);
        // A 13 px button can't be centred exactly in an even width: at 60 px its left edge may be
        // 23 or 24 and its centre 29 or 30, so one pixel either way is accepted.
        EXPECT_NEAR(up.center().x(), size.width() / 2, 1); // NOLINT(bugprone-integer-division): whole pixels
        EXPECT_EQ(down.left(), up.left());
    }
}

// --- setPosition --------------------------------------------------------------

TEST(FaderSetPosition, ClampsAndEmitsForEveryDifferentRequest)
{
    const struct {
        const char* name;
        // Emission depends on the request as given, not on the clamped result: standing at 100, a
        // request for 101 leaves the position at 100 and still emits once, while a request for 100
        // emits nothing. Clamping applies the minimum first and the maximum last, so in the
        // inverted range 3000..2000 a request for 2500 is raised to 3000 and then cut to 2000.
        int minimum, maximum, start, request, expected, emitted;
    } rows[] = {
        {"same value does nothing", 0, 100, 50, 50, 50, 0},
        {"inside the range", 0, 100, 50, 70, 70, 1},
        {"above the maximum", 0, 100, 50, 150, 100, 1},
        {"below the minimum", 0, 100, 50, -5, 0, 1},
        {"beyond the end while standing there", 0, 100, 100, 101, 100, 1},
        {"below the start while standing there", 0, 100, 0, -1, 0, 1},
        {"largest int", 0, 2000, 7, INT_MAX, 2000, 1},
        {"smallest int", 0, 2000, 7, INT_MIN, 0, 1},
        {"full int range", INT_MIN, INT_MAX, 0, INT_MIN, INT_MIN, 1},
        {"minimum above maximum gives the maximum", 3000, 2000, 2000, 2500, 2000, 1},
        {"minimum above maximum, far below", 3000, 2000, 2000, -9, 2000, 1},
        {"minimum above maximum, same value", 3000, 2000, 2000, 2000, 2000, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fader fader;
        prepare(fader, row.minimum, row.maximum, row.start);
        ASSERT_EQ(fader.position(), row.start);
        QSignalSpy spy(&fader, &Fader::changed);

        fader.setPosition(row.request);

        EXPECT_EQ(fader.position(), row.expected);
        EXPECT_EQ(spy.count(), row.emitted);
    }
}

TEST(FaderSetPosition, NewPositionIsReadableWhenChangedFires)
{
    Fader fader;
    std::vector<int> seen;
    // The slot reads the position back from the fader, so it would record the old value if the
    // signal were sent before the new one was stored. The request for 400 is recorded as 100, the
    // clamped value.
    QObject::connect(&fader, &Fader::changed, &fader, [&] { seen.push_back(fader.position()); });

    fader.setPosition(40);
    fader.setPosition(400);
    fader.setPosition(100); // already there: nothing

    EXPECT_EQ(seen, (std::vector<int>{40, 100}));
}

// --- Bounds -------------------------------------------------------------------

TEST(FaderBounds, PullThePositionBackOnlyWhenItIsOutside)
{
    enum class Bound { Minimum, Maximum };
    const struct {
        const char* name;
        int minimum, maximum, start;
        Bound bound;
        // A bound that leaves the position inside, or exactly on it, emits nothing. One that
        // passes the position acts like a request for the bound itself: with the position at 2000
        // in 0..2000, a minimum of 3000 emits once although the position is cut back to 2000.
        int value, expected, emitted;
    } rows[] = {
        {"minimum below the position", 0, 100, 50, Bound::Minimum, 20, 50, 0},
        {"minimum at the position", 0, 100, 50, Bound::Minimum, 50, 50, 0},
        {"minimum above the position", 0, 100, 10, Bound::Minimum, 20, 20, 1},
        {"maximum above the position", 0, 100, 50, Bound::Maximum, 60, 50, 0},
        {"maximum at the position", 0, 100, 50, Bound::Maximum, 50, 50, 0},
        {"maximum below the position", 0, 100, 50, Bound::Maximum, 40, 40, 1},
        {"minimum set past the maximum", 0, 2000, 2000, Bound::Minimum, 3000, 2000, 1},
        {"minimum past the maximum from below", 0, 2000, 500, Bound::Minimum, 3000, 2000, 1},
        {"maximum set below the minimum", 0, 100, 50, Bound::Maximum, -10, -10, 1},
        {"extreme minimum", 0, 100, 50, Bound::Minimum, INT_MIN, 50, 0},
        {"extreme maximum below", INT_MIN, INT_MAX, INT_MAX, Bound::Maximum, INT_MIN, INT_MIN, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fader fader;
        prepare(fader, row.minimum, row.maximum, row.start);
        ASSERT_EQ(fader.position(), row.start);
        QSignalSpy spy(&fader, &Fader::changed);

        if (row.bound == Bound::Minimum)
            fader.setMinimum(row.value);
        else
            fader.setMaximum(row.value);

        // The bound is read back even where it contradicts the other one: neither setter corrects
        // its value or moves the opposite bound.
        EXPECT_EQ(row.bound == Bound::Minimum ? fader.minimum() : fader.maximum(), row.value)
            << "a bound is stored as given";
        EXPECT_EQ(fader.position(), row.expected);
        EXPECT_EQ(spy.count(), row.emitted);
    }
}

TEST(FaderBounds, InvertedRangeKeepsWorking)
{
    // The window may pass through such a state while it changes both bounds.
    Fader fader;
    prepare(fader, 0, 2000, 2000);
    fader.setMinimum(3000);
    // Attached after the minimum was set, because that call already emits once and would upset the
    // counts below.
    QSignalSpy spy(&fader, &Fader::changed);

    EXPECT_EQ(fader.position(), 2000); // held at the maximum

    fader.setMaximum(4000); // the range is in order again: the position comes into it
    EXPECT_EQ(fader.position(), 3000);
    EXPECT_EQ(spy.count(), 1);

    fader.setPosition(2500);
    // The request for 2500 is clamped up to the new minimum, where the fader already stands. It
    // counts as a second signal because 2500 differs from the current 3000.
    EXPECT_EQ(fader.position(), 3000);
    EXPECT_EQ(spy.count(), 2);
}

TEST(FaderBounds, PageSizeIsAtLeastOne)
{
    const struct {
        // Zero and negative sizes are stored as 1. The page keys divide the position by the page
        // size, so a stored zero would be a division by zero.
        int request, stored;
    } rows[] = {{25, 25}, {1, 1}, {0, 1}, {-5, 1}, {INT_MIN, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.request);
        Fader fader;
        prepare(fader, 0, 100, 5);
        QSignalSpy spy(&fader, &Fader::changed);

        fader.setPageSize(row.request);
        EXPECT_EQ(fader.pageSize(), row.stored);
        EXPECT_EQ(spy.count(), 0);

        QTest::keyClick(&fader, Qt::Key_PageUp);
        // Page up goes to the next multiple of the page size, not a page further on. From 5 a page
        // of 25 gives 25 * (0 + 1) = 25, and a page of 1 gives 1 * (5 + 1) = 6.
        EXPECT_EQ(fader.position(), std::min(100, row.stored * (5 / row.stored + 1)));
    }
}

// --- Keyboard -----------------------------------------------------------------

TEST(FaderKeys, MoveThePosition)
{
    // The page keys divide the position by the page size of 10, move the quotient by one and
    // multiply back. From 775 page up gives 78 * 10 = 780, but page down gives 76 * 10 = 760, not
    // 770, as the quotient 77 already lies below the position. Below zero the quotient of -775 is
    // -77, so page up gives -760 and page down -780; from -5 the quotient is 0 and page up lands
    // on 10.
    const struct {
        const char* name;
        int minimum, maximum, start;
        Qt::Key key;
        // An arrow key at the end of the range asks for a value beyond it, such as 101 at 100, and
        // so emits; Home and End ask for the bound itself and stay silent when the fader is there.
        // At INT_MAX the request for one more is saturated to INT_MAX, equals the position and
        // emits nothing. From 2147483640 page up asks for 2147483650, which becomes INT_MAX.
        int expected, emitted;
    } rows[] = {
        {"up", 0, 100, 50, Qt::Key_Up, 51, 1},
        {"right", 0, 100, 50, Qt::Key_Right, 51, 1},
        {"down", 0, 100, 50, Qt::Key_Down, 49, 1},
        {"left", 0, 100, 50, Qt::Key_Left, 49, 1},
        {"up at the maximum", 0, 100, 100, Qt::Key_Up, 100, 1},
        {"down at the minimum", 0, 100, 0, Qt::Key_Down, 0, 1},
        {"home", 0, 2000, 50, Qt::Key_Home, 2000, 1},
        {"home at the maximum", 0, 2000, 2000, Qt::Key_Home, 2000, 0},
        {"end", 0, 2000, 50, Qt::Key_End, 0, 1},
        {"end at the minimum", 0, 2000, 0, Qt::Key_End, 0, 0},
        {"page up", 0, 2000, 775, Qt::Key_PageUp, 780, 1},
        {"page down", 0, 2000, 775, Qt::Key_PageDown, 760, 1},
        {"page up on a page boundary", 0, 2000, 780, Qt::Key_PageUp, 790, 1},
        {"page down on a page boundary", 0, 2000, 780, Qt::Key_PageDown, 770, 1},
        {"page down at the minimum", 0, 2000, 0, Qt::Key_PageDown, 0, 1},
        {"page up near the maximum", 0, 2000, 1995, Qt::Key_PageUp, 2000, 1},
        // Integer division truncates towards zero, below zero too.
        {"page up below zero", -2000, 2000, -775, Qt::Key_PageUp, -760, 1},
        {"page down below zero", -2000, 2000, -775, Qt::Key_PageDown, -780, 1},
        {"page up from just below zero", -2000, 2000, -5, Qt::Key_PageUp, 10, 1},
        // Requests beyond the int range are saturated, so they equal the position.
        {"up at the largest int", INT_MIN, INT_MAX, INT_MAX, Qt::Key_Up, INT_MAX, 0},
        {"down at the smallest int", INT_MIN, INT_MAX, INT_MIN, Qt::Key_Down, INT_MIN, 0},
        {"page up past the largest int", 0, INT_MAX, 2147483640, Qt::Key_PageUp, INT_MAX, 1},
        {"page down past the smallest int", INT_MIN, 0, -2147483640, Qt::Key_PageDown, INT_MIN, 1},
        {"other keys are left alone", 0, 100, 50, Qt::Key_A, 50, 0},
        {"space is left alone", 0, 100, 50, Qt::Key_Space, 50, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fader fader;
        prepare(fader, row.minimum, row.maximum, row.start);
        ASSERT_EQ(fader.position(), row.start);
        QSignalSpy spy(&fader, &Fader::changed);

        QTest::keyClick(&fader, row.key);

        EXPECT_EQ(fader.position(), row.expected);
        EXPECT_EQ(spy.count(), row.emitted);
    }
}

TEST(FaderKeys, PagesOfOneAtTheEndsOfTheIntRangeSaturate)
{
    // With a page of 1 the page keys step by one; at the ends of the int range
    // the request lies beyond it and must not overflow on the way.
    const struct {
        // With a page of 1 the quotient is the position itself, so adding one to it at INT_MAX, or
        // taking one away at INT_MIN, would overflow an int before any multiplication or clamping.
        // The last two rows step inward from the ends and check that saturation doesn't swallow an
        // ordinary step.
        const char* name;
        int start;
        Qt::Key key;
        int expected;
    } rows[] = {
        {"page up at the largest int", INT_MAX, Qt::Key_PageUp, INT_MAX},
        {"page down at the smallest int", INT_MIN, Qt::Key_PageDown, INT_MIN},
        {"page up just below the largest int", INT_MAX - 1, Qt::Key_PageUp, INT_MAX},
        {"page down just above the smallest int", INT_MIN + 1, Qt::Key_PageDown, INT_MIN},
        {"page down from the largest int", INT_MAX, Qt::Key_PageDown, INT_MAX - 1},
        {"page up from the smallest int", INT_MIN, Qt::Key_PageUp, INT_MIN + 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fader fader;
        fader.setPageSize(1);
        prepare(fader, INT_MIN, INT_MAX, row.start);
        QTest::keyClick(&fader, row.key);
        EXPECT_EQ(fader.position(), row.expected);
    }
}

TEST(FaderKeys, OnlyTheFaderKeysAreAccepted)
{
    const struct {
        Qt::Key key;
        bool accepted;
    } rows[] = {
        {Qt::Key_Up, true},      {Qt::Key_Down, true},  {Qt::Key_Left, true},    {Qt::Key_Right, true},
        {Qt::Key_Home, true},    {Qt::Key_End, true},   {Qt::Key_PageUp, true},  {Qt::Key_PageDown, true},
        {Qt::Key_Return, false}, {Qt::Key_Plus, false}, {Qt::Key_Escape, false},
    };
    // One fader serves all the rows, as acceptance doesn't depend on where it stands: Left arrives
    // when it is already at 0 and must be accepted all the same.
    Fader fader;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        // The event is built and sent by hand because its accepted flag has to be read afterwards.
        // A key press left unaccepted goes on to the parent widget, which is how keys such as
        // Return and Escape can still reach a surrounding window.
        QKeyEvent press(QEvent::KeyPress, row.key, Qt::NoModifier);
        QApplication::sendEvent(&fader, &press);
        EXPECT_EQ(press.isAccepted(), row.accepted);
    }
}

// --- Mouse wheel --------------------------------------------------------------

TEST(FaderWheel, EachWholeNotchIsOneStep)
{
    // A notch is an angle delta of 120, and what is left after whole notches is kept for the next
    // event. Four deltas of 100 run so: 100 gives no step, 200 one step with 80 left, 180 one with
    // 60 left, 160 one with 40 left, three steps in all. An event makes one request however many
    // notches it completes, so 240 moves by 2 and emits once.
    const struct {
        const char* name;
        int start;
        std::vector<int> deltas;
        int expected, emitted;
    } rows[] = {
        {"one notch up", 50, {120}, 51, 1},
        {"one notch down", 50, {-120}, 49, 1},
        {"two notches in one event", 50, {240}, 52, 1},
        {"three notches one by one", 50, {120, 120, 120}, 53, 3},
        {"partial deltas add up", 50, {40, 40}, 50, 0},
        {"the third part completes the notch", 50, {40, 40, 40}, 51, 1},
        {"the rest carries over", 50, {100, 100, 100, 100}, 53, 3},
        {"partial deltas down", 50, {-60, -60}, 49, 1},
        {"opposite parts cancel", 50, {60, -60, 60}, 50, 0},
        {"up at the maximum", 100, {120}, 100, 1},
        {"down at the minimum", 0, {-120}, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fader fader;
        prepare(fader, 0, 100, row.start);
        QSignalSpy spy(&fader, &Fader::changed);

        // Events that complete no notch must be accepted as well, since their part of the movement
        // has been taken into the running remainder.
        for (const int delta : row.deltas)
            EXPECT_TRUE(sendWheel(fader, QPoint(0, delta)));

        EXPECT_EQ(fader.position(), row.expected);
        EXPECT_EQ(spy.count(), row.emitted);
    }
}

TEST(FaderWheel, SidewaysScrollingIsLeftToTheParent)
{
    Fader fader;
    prepare(fader, 0, 100, 50);
    QSignalSpy spy(&fader, &Fader::changed);

    // With no vertical part there is nothing for the fader to use, so the event has to stay
    // unaccepted for the parent to see it.
    EXPECT_FALSE(sendWheel(fader, QPoint(120, 0)));

    EXPECT_EQ(fader.position(), 50);
    EXPECT_EQ(spy.count(), 0);
}

TEST(FaderWheel, HugeDeltasSaturate)
{
    Fader fader;
    prepare(fader, INT_MIN, INT_MAX, INT_MAX - 3);
    QSignalSpy spy(&fader, &Fader::changed);

    // A thousand steps from INT_MAX - 3 would pass the int range; the request is held at INT_MAX
    // and, as it differs from the position, emits once.
    sendWheel(fader, QPoint(0, 120 * 1000));
    EXPECT_EQ(fader.position(), INT_MAX);
    sendWheel(fader, QPoint(0, INT_MIN));
    sendWheel(fader, QPoint(0, INT_MIN));
    // A delta of INT_MIN is 17895697 whole notches with -8 left over. The second one is added to
    // that remainder, which goes below the int range and so needs a wider sum; it again gives
    // 17895697 notches. The constant is written as a long long because the negated INT_MIN doesn't
    // fit an int.
    EXPECT_EQ(fader.position(), INT_MAX - 2 * (2147483648LL / 120));
    EXPECT_EQ(spy.count(), 3);
}

// --- Step buttons -------------------------------------------------------------

TEST(FaderStepButtons, ClickMovesByTheButtonStep)
{
    enum class Button { Up, Down };
    const struct {
        const char* name;
        int minimum, maximum, start, step;
        Button button;
        // Unlike the arrow keys, a step button emits nothing when the clamped result equals the
        // position: at 100 of 0..100 a press on the upper button counts 0 signals, where the Up
        // key counts 1. A negative step is taken as it is and reverses both buttons, so 50 with a
        // step of -10 goes to 40 on the upper one and to 60 on the lower.
        int expected, emitted;
    } rows[] = {
        {"up", 0, 100, 50, 1, Button::Up, 51, 1},
        {"down", 0, 100, 50, 1, Button::Down, 49, 1},
        {"up by a larger step", 0, 2000, 50, 25, Button::Up, 75, 1},
        {"down by a larger step", 0, 2000, 50, 25, Button::Down, 25, 1},
        {"up past the maximum", 0, 100, 95, 10, Button::Up, 100, 1},
        {"down past the minimum", 0, 100, 5, 10, Button::Down, 0, 1},
        {"up at the maximum does nothing", 0, 100, 100, 1, Button::Up, 100, 0},
        {"down at the minimum does nothing", 0, 100, 0, 1, Button::Down, 0, 0},
        {"step zero does nothing", 0, 100, 50, 0, Button::Up, 50, 0},
        {"negative step moves up away", 0, 100, 50, -10, Button::Up, 40, 1},
        {"negative step moves down away", 0, 100, 50, -10, Button::Down, 60, 1},
        {"up saturates", INT_MIN, INT_MAX, INT_MAX - 5, INT_MAX, Button::Up, INT_MAX, 1},
        {"down saturates", INT_MIN, INT_MAX, INT_MIN + 5, INT_MAX, Button::Down, INT_MIN, 1},
        {"negative step saturates", INT_MIN, INT_MAX, INT_MIN + 5, INT_MIN, Button::Up, INT_MIN, 1},
        {"inverted range, up", 3000, 2000, 2000, 1, Button::Up, 2000, 0},
        {"inverted range, down", 3000, 2000, 2000, 1, Button::Down, 2000, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Fader fader;
        fader.resize(fader.sizeHint());
        prepare(fader, row.minimum, row.maximum, row.start);
        ASSERT_EQ(fader.position(), row.start);
        fader.setButtonStep(row.step);
        QSignalSpy spy(&fader, &Fader::changed);

        QTest::mouseClick(row.button == Button::Up ? fader.stepUpButton() : fader.stepDownButton(), Qt::LeftButton);

        EXPECT_EQ(fader.position(), row.expected);
        EXPECT_EQ(spy.count(), row.emitted);
    }
}

TEST(FaderStepButtons, StepIsReadAtEachPress)
{
    Fader fader;
    fader.resize(fader.sizeHint());
    prepare(fader, 0, 100, 50);

    fader.setButtonStep(25);
    QTest::mouseClick(fader.stepUpButton(), Qt::LeftButton);
    EXPECT_EQ(fader.position(), 75);

    // Changed between two clicks, the step must apply to the very next one: 50 + 25 = 75, then 75
    // - 5 = 70.
    fader.setButtonStep(5);
    QTest::mouseClick(fader.stepDownButton(), Qt::LeftButton);
    EXPECT_EQ(fader.position(), 70);
}

TEST(FaderStepButtons, HoldingRepeatsUntilTheEnd)
{
    Fader fader;
    fader.resize(fader.sizeHint());
    prepare(fader, 0, 100, 0);
    QSignalSpy spy(&fader, &Fader::changed);

    QAbstractButton* up = fader.stepUpButton();
    QTest::mousePress(up, Qt::LeftButton);
    // The first repeat comes after 400 ms, then one every 100 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fader.position() >= 2; }, 5000)) << "no repeat while held";
    QTest::mouseRelease(up, Qt::LeftButton);

    EXPECT_GE(fader.position(), 2) << "at least one repeat and the release";
    // How many repeats fit in depends on timing, so no exact number is expected. The run began at
    // 0 with a step of 1, which makes the position itself the number of steps taken.
    EXPECT_EQ(spy.count(), fader.position()) << "one step per click";

    // Held at the end, the repeats change nothing and say nothing.
    prepare(fader, 0, 100, 100);
    // Moving the fader to 100 just above has emitted changed, which must not be counted for the
    // click that follows.
    spy.clear();
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
}

// --- Mouse on the track -------------------------------------------------------

TEST_F(FaderOnScreen, PressPutsTheThumbWhereClicked)
{
    // 0..342 over 342 pixels of travel: one step per pixel, the maximum at y 23.
    const struct {
        const char* name;
        // A press outside the thumb gives maximum - (y - 23) * range / 342, rounded, with y first
        // held to 23..365. For 0..342, y 100 gives 342 - 77 = 265. For 0..2000, y 364 is one pixel
        // from the bottom, 2000 / 342 = 5.85, so 6. At position 100 the thumb's centre is at y 265
        // and it reaches 10 px either way: y 254 lies above it and jumps to 111, while 256 grabs
        // it and changes nothing.
        int minimum, maximum, start, y, expected, emitted;
    } rows[] = {
        {"above the thumb", 0, 342, 0, 100, 265, 1},
        {"below the thumb", 0, 342, 300, 300, 65, 1},
        {"at the top of the travel", 0, 342, 0, 23, 342, 1},
        {"at the bottom of the travel", 0, 342, 300, 365, 0, 1},
        {"between the top button and the travel", 0, 342, 0, 15, 342, 1},
        {"between the bottom button and the travel", 0, 342, 300, 372, 0, 1},
        {"rounds to the nearest value", 0, 2000, 2000, 364, 6, 1}, // 5.85
        {"rounds down too", 0, 2000, 0, 300, 380, 1},              // 380.12
        {"middle of the window's range", 0, 2000, 0, 194, 1000, 1},
        {"middle of the whole int range", INT_MIN, INT_MAX, INT_MIN, 194, 0, 1},
        {"top of the whole int range", INT_MIN, INT_MAX, 0, 23, INT_MAX, 1},
        {"bottom of the whole int range", INT_MIN, INT_MAX, 0, 365, INT_MIN, 1},
        {"just above the thumb", 0, 342, 100, 254, 111, 1},
        {"inverted range stays at the maximum", 3000, 2000, 2000, 300, 2000, 0},
        {"on the thumb does not jump", 0, 342, 100, 270, 100, 0},
        {"on the thumb's edge does not jump", 0, 342, 100, 256, 100, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The fader carries over from the row before, so the check below confirms that the new
        // range and position were reached from whatever state that row left.
        prepare(m_fader, row.minimum, row.maximum, row.start);
        ASSERT_EQ(m_fader.position(), row.start);
        QSignalSpy spy(&m_fader, &Fader::changed);

        QTest::mousePress(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(row.y));
        EXPECT_EQ(m_fader.position(), row.expected);
        EXPECT_EQ(spy.count(), row.emitted);

        QTest::mouseRelease(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(row.y));
        EXPECT_EQ(m_fader.position(), row.expected) << "release changes nothing";
        EXPECT_EQ(spy.count(), row.emitted);
    }
}

TEST_F(FaderOnScreen, ThumbFollowsTheMouseWhileTheButtonIsHeld)
{
    prepare(m_fader, 0, 342, 0);
    QSignalSpy spy(&m_fader, &Fader::changed);

    QTest::mousePress(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(200));
    // With one step per pixel the position is 365 - y, so y 200 gives 165 and y 150 below gives
    // 215. A press on the bare track also starts a drag, with the thumb's centre under the mouse.
    EXPECT_EQ(m_fader.position(), 165);
    QTest::mouseMove(&m_fader, atY(150));
    EXPECT_EQ(m_fader.position(), 215);
    QTest::mouseMove(&m_fader, atY(150) + QPoint(12, 0)); // sideways only
    QTest::mouseMove(&m_fader, atY(-40));                 // out of the widget
    EXPECT_EQ(m_fader.position(), 342);
    QTest::mouseMove(&m_fader, atY(-80)); // still beyond the end
    QTest::mouseMove(&m_fader, atY(900));
    EXPECT_EQ(m_fader.position(), 0);
    // The four signals come from the press and the moves to 150, -40 and 900. The sideways move
    // and the one to -80 give the position already held; a drag holds y to the travel before it
    // asks, so going further past the end is silent.
    EXPECT_EQ(spy.count(), 4);

    QTest::mouseRelease(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(900));
    hover(m_fader, atY(100));
    EXPECT_EQ(m_fader.position(), 0) << "no button held: no dragging";
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(FaderOnScreen, DraggingTheThumbKeepsTheGrabOffset)
{
    prepare(m_fader, 0, 342, 100); // thumb centre at y 265
    QSignalSpy spy(&m_fader, &Fader::changed);

    QTest::mousePress(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(270));
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseMove(&m_fader, atY(250));
    // The press at 270 is 5 px below the thumb's centre, and that distance is kept: the mouse at
    // 250 puts the centre at 245, position 365 - 245 = 120. Without it the thumb would jump to
    // 115. Likewise 275 puts the centre at 270, position 95.
    EXPECT_EQ(m_fader.position(), 120);
    QTest::mouseMove(&m_fader, atY(275));
    EXPECT_EQ(m_fader.position(), 95);
    QTest::mouseMove(&m_fader, atY(275)); // no movement, no signal
    QTest::mouseRelease(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(275));

    EXPECT_EQ(spy.count(), 2);
}

TEST_F(FaderOnScreen, OtherPressesLeaveThePositionAlone)
{
    prepare(m_fader, 0, 342, 100);
    QSignalSpy spy(&m_fader, &Fader::changed);

    // Both presses are on the track well above the thumb, where the left button would have moved
    // it.
    QTest::mouseClick(&m_fader, Qt::RightButton, Qt::NoModifier, atY(50));
    QTest::mouseClick(&m_fader, Qt::MiddleButton, Qt::NoModifier, atY(50));
    // Beside the top button: that is no part of the track.
    QTest::mouseClick(&m_fader, Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));

    EXPECT_EQ(m_fader.position(), 100);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(FaderOnScreen, MappingFollowsResize)
{
    // The lower end moves with the height: 500 - 13 - 10 = 477, which leaves 454 px of travel. Its
    // middle is 23 + 227 = 250, so a click there gives exactly 1000; a mapping kept from the old
    // height would miss it.
    m_fader.resize(43, 500); // travel 23..477
    prepare(m_fader, 0, 2000, 0);

    QTest::mouseClick(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(250));
    EXPECT_EQ(m_fader.position(), 1000);
    QTest::mouseClick(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(477));
    EXPECT_EQ(m_fader.position(), 0);
}

TEST_F(FaderOnScreen, ClickingGivesKeyboardFocus)
{
    m_fader.activateWindow();
    // hasFocus() can be true only in the active window, so without this wait the last check could
    // fail for a reason that has nothing to do with the click.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_fader));
    // Activating the window may already have given the fader focus; dropping it makes sure that
    // the click is what brings it back.
    m_fader.clearFocus();
    ASSERT_FALSE(m_fader.hasFocus());

    QTest::mouseClick(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(100));
    EXPECT_TRUE(m_fader.hasFocus());
}

// --- Painting -----------------------------------------------------------------

TEST_F(FaderOnScreen, PaintsOnlyTrackThumbTicksAndButtons)
{
    prepare(m_fader, 0, 2000, 2000);
    const QImage image = renderOverTransparency(m_fader);
    const int cx = centreX(m_fader);

    EXPECT_EQ(image.pixelColor(0, 200).alpha(), 0) << "no background of its own";
    EXPECT_EQ(image.pixelColor(m_fader.width() - 1, 200).alpha(), 0);
    EXPECT_EQ(image.pixelColor(cx - 1, 200), QColor(0, 0, 0)) << "the track is black";
    // Five pixels left of centre is beside the track but within the thumb, so white here can come
    // from the thumb alone. The same column near y 365 has to be transparent, since the fader
    // stands at its maximum.
    EXPECT_EQ(image.pixelColor(cx - 5, 23 - 5), QColor(255, 255, 255)) << "the thumb at the top";
    EXPECT_EQ(image.pixelColor(cx - 5, 365 - 5).alpha(), 0) << "nothing at the bottom";
    EXPECT_EQ(image.pixelColor(cx - 5, 6), QColor(255, 255, 255)) << "the top button's face";
    EXPECT_LT(image.pixelColor(cx, 6).lightness(), 100) << "the top button's arrow";
}

TEST_F(FaderOnScreen, ThumbIsPaintedWhereThePositionIs)
{
    const struct {
        const char* name;
        int minimum, maximum, position, thumbY;
    } rows[] = {
        {"minimum", 0, 2000, 0, 365},
        {"maximum", 0, 2000, 2000, 23},
        {"middle", 0, 2000, 1000, 194},
        {"inverted range at the top", 3000, 2000, 2000, 23},
        {"whole int range, minimum", INT_MIN, INT_MAX, INT_MIN, 365},
        {"whole int range, maximum", INT_MIN, INT_MAX, INT_MAX, 23},
    };
    // A column that runs through the thumb but not the track, so the samples beyond the thumb's
    // ends don't meet the black line.
    const int x = centreX(m_fader) - 5;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        prepare(m_fader, row.minimum, row.maximum, row.position);
        const QImage image = renderOverTransparency(m_fader);
        for (const int y : {row.thumbY - 6, row.thumbY - 3, row.thumbY + 3, row.thumbY + 6})
            EXPECT_EQ(image.pixelColor(x, y), QColor(255, 255, 255)) << "y " << y;
        // Just beyond the thumb, unless a step button's face is there.
        for (const int y : {row.thumbY - 12, row.thumbY + 12}) {
            // The step buttons have white faces too, at y 0..12 and 375..387. For a thumb at 23
            // the sample at 11, and for one at 365 the sample at 377, would hit a button and fail
            // wrongly.
            if (y > 13 && y < 375) {
                EXPECT_NE(image.pixelColor(x, y), QColor(255, 255, 255)) << "y " << y;
            }
        }
    }
}

TEST_F(FaderOnScreen, ThumbShowsHoverAndPress)
{
    prepare(m_fader, 0, 342, 100); // thumb centre at y 265
    const QPoint sample(centreX(m_fader) - 5, 265 - 5);
    const QColor white(255, 255, 255);
    const QColor lightBlue(213, 225, 242);
    const QColor blue(163, 189, 227);

    hover(m_fader, atY(100));
    EXPECT_EQ(renderOverTransparency(m_fader).pixelColor(sample), white);
    // y 268 is on the thumb, 3 px below its centre at 265. The press further down is at the same
    // place, so 3 px is also the grab offset of the drag.
    hover(m_fader, atY(268));
    EXPECT_EQ(renderOverTransparency(m_fader).pixelColor(sample), lightBlue);

    QTest::mousePress(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(268));
    EXPECT_EQ(renderOverTransparency(m_fader).pixelColor(sample), blue);
    QTest::mouseMove(&m_fader, atY(100)); // dragged away: still pressed
    // With the offset of 3 the mouse at 100 holds the thumb's centre at 97, and the sample is 5 px
    // above that, at 92, the same spot on the thumb as before.
    EXPECT_EQ(renderOverTransparency(m_fader).pixelColor(QPoint(sample.x(), 100 - 5 - 3)), blue);
    QTest::mouseRelease(&m_fader, Qt::LeftButton, Qt::NoModifier, atY(100));
    EXPECT_EQ(renderOverTransparency(m_fader).pixelColor(QPoint(sample.x(), 100 - 5 - 3)), lightBlue)
        << "the mouse is still over the thumb";

    // The thumb moving away from a still mouse loses the hover colour.
    QTest::keyClick(&m_fader, Qt::Key_End);
    const QImage image = renderOverTransparency(m_fader);
    // End moves the thumb to 365 with no mouse event, so the hover state has to be worked out
    // again when the position changes, against the last known mouse place at y 100.
    EXPECT_EQ(image.pixelColor(sample.x(), 365 - 5), white);

    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and doesn't take ownership, so the same local event can be sent a
    // second time below.
    QApplication::sendEvent(&m_fader, &leave);
    QTest::keyClick(&m_fader, Qt::Key_Home);
    hover(m_fader, QPoint(sample.x(), 23));
    EXPECT_EQ(renderOverTransparency(m_fader).pixelColor(sample.x(), 23 - 5), lightBlue);
    QApplication::sendEvent(&m_fader, &leave);
    EXPECT_EQ(renderOverTransparency(m_fader).pixelColor(sample.x(), 23 - 5), white);
}

TEST_F(FaderOnScreen, StepButtonShowsPress)
{
    QAbstractButton* down = m_fader.stepDownButton();
    // Near the corner of the 13 px button, away from the arrow at its middle.
    const QPoint face(3, 3);
    QTest::mousePress(down, Qt::LeftButton);
    EXPECT_EQ(renderOverTransparency(*down).pixelColor(face), QColor(163, 189, 227));
    QTest::mouseRelease(down, Qt::LeftButton);
    // Only the pressed colour is ruled out, so the test holds whether the button then shows its
    // plain face or a hover colour.
    EXPECT_NE(renderOverTransparency(*down).pixelColor(face), QColor(163, 189, 227));
}

TEST_F(FaderOnScreen, FocusIsShownOnTheThumb)
{
    m_fader.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_fader));
    prepare(m_fader, 0, 2000, 1000); // thumb centre at y 194
    // A point near the thumb's left side, 8 px from the centre line and 5 px below the thumb's
    // centre, where its border is drawn.
    const QPoint edge(centreX(m_fader) - 8, 194 + 5);

    // Activation may have focused the fader, so focus is dropped first to get an unfocused picture
    // to compare with. Range and position are the same in both, which leaves focus as the
    // difference.
    m_fader.clearFocus();
    const QColor unfocused = renderOverTransparency(m_fader).pixelColor(edge);
    m_fader.setFocus();
    ASSERT_TRUE(m_fader.hasFocus());
    const QColor focused = renderOverTransparency(m_fader).pixelColor(edge);

    EXPECT_NE(focused, unfocused);
    // A margin of 60 between blue and red asks for a clearly blue tone without tying the test to
    // one exact shade.
    EXPECT_GT(focused.blue(), focused.red() + 60) << "a blue border";
}
