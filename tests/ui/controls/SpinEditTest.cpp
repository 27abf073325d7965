/*
 * Drives a spin field as a user would, with key, mouse, wheel and clipboard events, then checks
 * its text, its two numeric readings, its change signal, its painted pixels and the caption beside
 * it. The fixture opens a window and waits until it is active, because focus depends on that; its
 * helper then puts a focused field into the window. Small functions turn a gesture into events and
 * a grabbed image into colours or arrow rows. Table tests make a new field for each case and
 * delete it afterwards, so no text or signal count carries over.
 */
#include "../../support/PrintQString.h"
#include "chart/DesignPixels.h"
#include "ui/controls/SpinEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <vector>

using ui::controls::SpinEdit;

namespace {

// The caption stands 4 design pixels right of the field: 3 at 96 pixels per inch.
constexpr int kCaptionGap = chart::fromDesign(4);
// The caption tests compute the expected x from kCaptionGap, so they would follow a changed
// scaling without failing. This check stops the build instead.
static_assert(kCaptionGap == 3);

// These colours are compared for exact equality. qRgb() sets alpha to 255, which is also what
// pixelAt() returns.
constexpr QRgb kBorder = qRgb(171, 171, 171);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kButtonHover = qRgb(213, 225, 242);
constexpr QRgb kButtonPressed = qRgb(163, 189, 227);
constexpr QRgb kArrow = qRgb(37, 36, 35);
constexpr QRgb kFocusedText = qRgb(59, 59, 59);

// Where a user clicks the spin buttons: the upper and lower half of the right
// edge of the field.
QPoint upButtonPoint(const QWidget* spin)
{
    // In the 120 by 24 field of the fixture this is (114, 6), and the lower point is (114, 18).
    // Both derive from the current size, so they stay valid after a resize.
    return {spin->width() - 6, spin->height() / 4};
}

QPoint downButtonPoint(const QWidget* spin)
{
    return {spin->width() - 6, spin->height() * 3 / 4};
}

// Sends one wheel event to the centre of the widget and returns after it has been handled. Qt
// counts angleDelta in eighths of a degree, so the usual mouse notch of 15 degrees is 120; smaller
// values imitate a touchpad.
void turnWheel(QWidget* widget, QPoint angleDelta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF position(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(position, widget->mapToGlobal(position), QPoint(), angleDelta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent() delivers synchronously and does not take ownership, which is why the event can
    // live on the stack.
    QApplication::sendEvent(widget, &event);
}

// Failure messages print a gesture as its number, from 0 for UpKey to 7 for DownButton, so
// reordering the list changes what those numbers mean.
enum class Gesture { UpKey, DownKey, PageUpKey, PageDownKey, WheelUp, WheelDown, UpButton, DownButton };

// Performs exactly one gesture, so a caller can expect one step and one signal. The modifiers go
// into every branch, which lets the step table combine Ctrl or Shift with keys, wheel and buttons
// alike.
void perform(SpinEdit* spin, Gesture gesture, Qt::KeyboardModifiers modifiers)
{
    switch (gesture) {
    case Gesture::UpKey:
        QTest::keyClick(spin, Qt::Key_Up, modifiers);
        break;
    case Gesture::DownKey:
        QTest::keyClick(spin, Qt::Key_Down, modifiers);
        break;
    case Gesture::PageUpKey:
        QTest::keyClick(spin, Qt::Key_PageUp, modifiers);
        break;
    case Gesture::PageDownKey:
        QTest::keyClick(spin, Qt::Key_PageDown, modifiers);
        break;
    case Gesture::WheelUp:
        turnWheel(spin, QPoint(0, 120), modifiers);
        break;
    case Gesture::WheelDown:
        turnWheel(spin, QPoint(0, -120), modifiers);
        break;
    case Gesture::UpButton:
        QTest::mouseClick(spin, Qt::LeftButton, modifiers, upButtonPoint(spin));
        break;
    case Gesture::DownButton:
        QTest::mouseClick(spin, Qt::LeftButton, modifiers, downButtonPoint(spin));
        break;
    }
}

// Replaces the whole text as a user does: select all, then type.
void retype(SpinEdit* spin, const QString& text)
{
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    // keyClicks() with an empty string sends no key at all and would leave the old text selected
    // but in place, so an empty text needs the Delete key.
    if (text.isEmpty())
        QTest::keyClick(spin, Qt::Key_Delete);
    else
        QTest::keyClicks(spin, text);
}

// Twice the vertical centre, to compare centres without rounding.
int doubleCentreY(const QWidget* widget)
{
    // A field at y 30 with height 24 gives 84, and a label at y 33 with height 17 gives 83. A
    // difference of 1 therefore means half a pixel, the least that an odd and an even height can
    // reach.
    return 2 * widget->y() + widget->height();
}

// Drops the alpha of the image and puts 255 in its place, so that a comparison with the colour
// constants depends on red, green and blue only.
QRgb pixelAt(const QImage& image, QPoint point)
{
    const QRgb pixel = image.pixel(point);
    return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// Every row of the image, within `area`, that holds arrow-coloured pixels,
// with how many it holds, top to bottom.
std::vector<int> arrowRows(const QImage& image, const QRect& area)
{
    // Rows without arrow pixels are left out, so front() is the topmost row of the arrow and
    // back() the lowest. The result is empty if the area holds no arrow.
    std::vector<int> rows;
    // The right() and bottom() of a QRect are the last column and row inside it, hence the loops
    // run up to and including them.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int count = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            count += pixelAt(image, QPoint(x, y)) == kArrow ? 1 : 0;
        if (count > 0)
            rows.push_back(count);
    }
    return rows;
}

// Sets the default locale for widgets made while it lives.
class DefaultLocale {
public:
    // The destructor sets the C locale whatever the default was before, so two of these objects
    // must not be nested: the end of the inner one would also end the outer one's locale.
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
    // The destructor of a copy would reset the default locale while the first object is still
    // alive.
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;
};

// German writes a decimal comma and groups thousands with a full stop, the reverse of the C
// locale's signs, so a text read with the wrong locale shows up at once.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// GoogleTest builds a new fixture for each test, so window and focus start afresh. Fields that a
// test does not delete are children of m_window and go with it.
class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window.resize(360, 200);
        // A second focusable widget, so that focus has somewhere to go: by Tab from the field, or
        // by a direct setFocus() call.
        m_other = new QLineEdit(&m_window);
        m_other->setGeometry(20, 150, 120, 24);
        m_window.show();
        m_window.activateWindow();
        // hasFocus() is true only inside the active window. A fatal failure here keeps the test
        // body from running, so a window that is not activated gives one clear error.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    // A field where the window puts one, shown and focused.
    SpinEdit* addSpin(SpinEdit::Kind kind, int precision = 3, double smallStep = 0.1, double largeStep = 1.0)
    {
        auto* spin = new SpinEdit(kind, &m_window);
        spin->setPrecision(precision);
        spin->setSteps(smallStep, largeStep);
        spin->setGeometry(20, 30, 120, 24);
        // A child added to a window that is already visible stays hidden until it is shown, and a
        // hidden widget cannot hold the focus, so show() comes before setFocus().
        spin->show();
        spin->setFocus();
        // The window owns the field. Each one gets the same rectangle, so loops over many cases
        // delete their field before they add the next.
        return spin;
    }

    QWidget m_window;
    QLineEdit* m_other = nullptr;
};

// Reading the text

struct FloatReading {
    const char* typed;
    double value;
};

// The whole text has to be one number once the blanks around it are trimmed: "2.5V" gives 0, not
// 2.5. Numbers too large for a double, such as 1e400, and the words for infinity also give 0, so
// no caller gets a value that is not finite.
TEST_F(SpinEditTest, FloatValueReadsTheTypedTextAndZeroForAnythingElse)
{
    const FloatReading cases[] = {
        {"2.5", 2.5},   {"  -0.125 ", -0.125}, {"1234567.5", 1234567.5},
        {"", 0.0},      {"   ", 0.0},          {"abc", 0.0},
        {"2.5V", 0.0},  {"2,5", 0.0},          {"1,000", 0.0},
        {"1.2.3", 0.0}, {"nan", 0.0},          {"inf", 0.0},
        {"-inf", 0.0},  {"1e400", 0.0},        {"-", 0.0},
        {".", 0.0},
    };
    for (const auto& c : cases) {
        auto* spin = addSpin(SpinEdit::Kind::Float);
        // For the empty case this types nothing, so the text check below also shows that a new
        // field starts out empty.
        QTest::keyClicks(spin, QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(spin->floatValue(), c.value) << '"' << c.typed << '"';
        EXPECT_EQ(spin->text(), QString::fromUtf8(c.typed)) << "the text is never corrected";
        delete spin;
    }
}

struct IntReading {
    const char* typed;
    int value;
};

// A value outside the int range reads as 0 and is not clamped: 2147483647 is read as it stands,
// 2147483648 gives 0. A decimal point rules a text out even if the fraction is zero, so "2.0"
// gives 0 as well.
TEST_F(SpinEditTest, ValueReadsOnlyWholeNumbersInTheIntRange)
{
    // clang-format off
    const IntReading cases[] = {
        {"42", 42},   {" -7  ", -7}, {"", 0},      {"2.5", 0},          {"2.0", 0},           {"abc", 0},
        {"12abc", 0}, {"1,000", 0},  {"0x10", 0},  {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"2147483648", 0}, {"-2147483649", 0},     {"99999999999999999999", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto* spin = addSpin(SpinEdit::Kind::Integer, 0, 1, 10);
        QTest::keyClicks(spin, QString::fromUtf8(c.typed));
        EXPECT_EQ(spin->value(), c.value) << '"' << c.typed << '"';
        delete spin;
    }
}

// The kind of a field does not limit which reader works. Each reader applies its own rule to the
// text, so value() gives 0 for "-2.75" and does not cut it to -2.
TEST_F(SpinEditTest, BothReadersWorkOnBothKinds)
{
    auto* real = addSpin(SpinEdit::Kind::Float);
    QTest::keyClicks(real, "42");
    EXPECT_EQ(real->value(), 42);
    EXPECT_DOUBLE_EQ(real->floatValue(), 42.0);

    auto* whole = addSpin(SpinEdit::Kind::Integer, 0, 1, 10);
    QTest::keyClicks(whole, "-2.75");
    EXPECT_EQ(whole->value(), 0);
    EXPECT_DOUBLE_EQ(whole->floatValue(), -2.75);
}

TEST_F(SpinEditTest, ReadsPastedTextsOfTenThousandCharacters)
{
    struct LongText {
        QString text;
        double floatValue;
        int value;
    };
    // Each text is exactly 10000 characters long, for example 2 + 9997 + 1 in the fourth, which
    // the size check below relies on. That fourth number is far below the smallest double and so
    // reads as 0.
    const LongText cases[] = {
        {QString(10000, QLatin1Char('9')), 0.0, 0},                      // overflows a double
        {QString(10000, QLatin1Char('x')), 0.0, 0},                      // junk
        {QStringLiteral("7") + QString(9999, QLatin1Char(' ')), 7.0, 7}, // blanks are trimmed
        {QStringLiteral("0.") + QString(9997, QLatin1Char('0')) + QStringLiteral("1"), 0.0, 0},
        {QStringLiteral("1.") + QString(9998, QLatin1Char('5')), 1.5555555555555556, 0},
    };
    for (const auto& c : cases) {
        auto* spin = addSpin(SpinEdit::Kind::Float);
        QSignalSpy changed(spin, &SpinEdit::changed);
        // The clipboard is shared by the whole application, so it is filled anew for each case
        // just before the paste.
        QApplication::clipboard()->setText(c.text);
        QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
        // A field that cut the pasted text short could still read the right value, as with the
        // trailing blanks, so the length is checked first.
        ASSERT_EQ(spin->text().size(), 10000);
        EXPECT_EQ(changed.count(), 1) << "a paste is one edit";
        // The message shows the first 12 characters only, which is enough to tell the cases apart.
        EXPECT_DOUBLE_EQ(spin->floatValue(), c.floatValue) << c.text.left(12).toStdString();
        EXPECT_EQ(spin->value(), c.value) << c.text.left(12).toStdString();
        delete spin;
    }
}

// The locale of the field decides both reading and writing. "2.5" and "1.000" read as 0 here: the
// full stop is a group separator in German, and group separators are refused rather than skipped.
TEST_F(SpinEditTest, ReadsAndWritesTheCommaOfAGermanLocale)
{
    const FloatReading cases[] = {
        {"2,5", 2.5}, {" -0,75 ", -0.75}, {"2.5", 0.0}, {"1.000", 0.0}, {"1.000,5", 0.0}, {"2,5,0", 0.0},
    };
    for (const auto& c : cases) {
        auto* spin = addSpin(SpinEdit::Kind::Float);
        spin->setLocale(kGerman);
        QTest::keyClicks(spin, QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(spin->floatValue(), c.value) << '"' << c.typed << '"';
        delete spin;
    }

    auto* whole = addSpin(SpinEdit::Kind::Integer, 0, 1, 10);
    whole->setLocale(kGerman);
    QTest::keyClicks(whole, "1.000");
    EXPECT_EQ(whole->value(), 0) << "a group separator is no number";

    auto* spin = addSpin(SpinEdit::Kind::Float);
    QTest::keyClicks(spin, "1.5");
    spin->setLocale(kGerman);
    EXPECT_EQ(spin->text(), QStringLiteral("1.5")) << "a new locale does not rewrite the text";
    EXPECT_DOUBLE_EQ(spin->floatValue(), 0.0);
    spin->setFloatValue(2.5);
    EXPECT_EQ(spin->text(), QStringLiteral("2,500"));
    // The step reads "2,500" as 2.5, adds 0.1 and writes the sum with a comma again, so reading
    // and writing have to use the same locale.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->text(), QStringLiteral("2,600"));
}

TEST_F(SpinEditTest, FollowsTheDefaultLocaleItWasMadeIn)
{
    // The default has to change before the widgets are made, because a widget takes its locale
    // when it is constructed. Panel and field are destroyed before this object.
    const DefaultLocale german(kGerman);
    QWidget panel; // made in the German default, as the window would be
    auto* spin = new SpinEdit(SpinEdit::Kind::Float, &panel);
    spin->setPrecision(1);
    spin->setSteps(0.1, 1.0);
    QTest::keyClicks(spin, "-3,25");
    EXPECT_DOUBLE_EQ(spin->floatValue(), -3.25);
    // The large step gives -3.25 + 1.0 = -2.25. With one decimal the half is rounded away from
    // zero, to -2,3.
    QTest::keyClick(spin, Qt::Key_PageUp);
    EXPECT_EQ(spin->text(), QStringLiteral("-2,3"));
}

// Program writes

TEST_F(SpinEditTest, ProgramWritesSetTheTextWithoutRaisingChanged)
{
    struct Write {
        double value;
        int precision;
        const char* text;
    };
    // Halves round away from zero: -12.5 gives -13 and 1234567.25 gives .3. The double nearest to
    // 2.05 lies slightly below it, so plain formatting would give "2.0" where "2.1" is expected. A
    // value that rounds to zero loses its minus, as -0.04 does.
    const Write writes[] = {
        {2.1, 3, "2.100"},      {2.05, 1, "2.1"},  {-0.04, 1, "0.0"},
        {-0.0005, 3, "-0.001"}, {-12.5, 0, "-13"}, {1234567.25, 1, "1234567.3"},
        {0.0, 3, "0.000"},
    };
    auto* spin = addSpin(SpinEdit::Kind::Float);
    QSignalSpy changed(spin, &SpinEdit::changed);
    for (const auto& w : writes) {
        // The precision must be set before the write, since a write uses the precision in force at
        // that moment and a later change leaves the text alone.
        spin->setPrecision(w.precision);
        spin->setFloatValue(w.value);
        EXPECT_EQ(spin->text(), QString::fromUtf8(w.text)) << w.value << " with " << w.precision;
    }

    auto* whole = addSpin(SpinEdit::Kind::Integer, 0, 1, 10);
    QSignalSpy wholeChanged(whole, &SpinEdit::changed);
    // Both ends of the int range must survive the way into the text and back.
    for (const int v : {0, -42, INT_MAX, INT_MIN}) {
        whole->setValue(v);
        EXPECT_EQ(whole->text(), QString::number(v));
        EXPECT_EQ(whole->value(), v);
    }

    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(wholeChanged.count(), 0);
}

TEST_F(SpinEditTest, ChangingThePrecisionKeepsTheTextUntilTheNextWrite)
{
    auto* spin = addSpin(SpinEdit::Kind::Float, 3, 0.1, 1.0);
    QTest::keyClicks(spin, "2.345");
    spin->setPrecision(1);
    EXPECT_EQ(spin->text(), QStringLiteral("2.345"));
    // The step starts from the full typed value: 2.345 + 0.1 = 2.445, which one decimal shortens
    // to 2.4.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->text(), QStringLiteral("2.4"));
}

// The text is never corrected

TEST_F(SpinEditTest, KeepsAnyTextThroughEnterFocusChangesAndInterpretation)
{
    for (const char* typed : {"12abc", "", "2,5", "  3.0  ", "-"}) {
        auto* spin = addSpin(SpinEdit::Kind::Float);
        ASSERT_TRUE(spin->hasFocus());
        // Gives the field a valid number first. A field that fell back to its last valid value
        // would then show 7.000 and fail the checks below.
        spin->setFloatValue(7.0);
        retype(spin, QString::fromUtf8(typed));
        const QString text = spin->text();
        ASSERT_EQ(text, QString::fromUtf8(typed));
        // Even "12abc" counts as acceptable input, so nothing that asks for validity has a reason
        // to replace the text.
        EXPECT_TRUE(spin->hasAcceptableInput()) << '"' << typed << '"';

        // The spy is made after the typing, so its count covers only Enter, the focus change,
        // interpretText() and hiding, none of which may raise changed().
        QSignalSpy changed(spin, &SpinEdit::changed);
        QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_EQ(spin->text(), text) << "after Enter";
        QTest::keyClick(spin, Qt::Key_Tab);
        EXPECT_TRUE(m_other->hasFocus());
        EXPECT_EQ(spin->text(), text) << "after leaving the field";
        spin->interpretText();
        EXPECT_EQ(spin->text(), text) << "after interpretText()";
        spin->hide();
        spin->show();
        EXPECT_EQ(spin->text(), text) << "after hide and show";
        EXPECT_EQ(changed.count(), 0) << '"' << typed << '"';
        delete spin;
    }
}

// The changed() signal

TEST_F(SpinEditTest, EveryUserEditRaisesChangedOnce)
{
    auto* spin = addSpin(SpinEdit::Kind::Float);
    QSignalSpy changed(spin, &SpinEdit::changed);

    QTest::keyClicks(spin, "12.5");
    EXPECT_EQ(changed.count(), 4) << "one per keystroke";
    QTest::keyClick(spin, Qt::Key_Backspace);
    EXPECT_EQ(changed.count(), 5);
    // Backspace left "12.", and undo brings back "12.5". That is one more change of the text, so
    // one more signal.
    QTest::keyClick(spin, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(spin->text(), QStringLiteral("12.5"));
    EXPECT_EQ(changed.count(), 6) << "undo";
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    // The cut also puts "12.5" on the clipboard, which is where the paste below takes it from.
    QTest::keyClick(spin, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(spin->text(), QString());
    EXPECT_EQ(changed.count(), 7) << "cut; selecting is no change";
    QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spin->text(), QStringLiteral("12.5"));
    EXPECT_EQ(changed.count(), 8) << "paste";
    QTest::keyClick(spin, Qt::Key_Left);
    QTest::keyClick(spin, Qt::Key_Home);
    EXPECT_EQ(changed.count(), 8) << "moving the cursor is no change";
}

// Steps

struct StepCase {
    // One row of the step table: how the field is set up, the text typed into it, one gesture, and
    // the text that must result.
    SpinEdit::Kind kind;
    int precision;
    double smallStep;
    double largeStep;
    // Typed by keys, not written by the program, so a step can also start from texts such as "abc"
    // that no write would produce.
    const char* start;
    Gesture gesture;
    Qt::KeyboardModifiers modifiers;
    const char* expected;
};

constexpr auto kFloat = SpinEdit::Kind::Float;
constexpr auto kInteger = SpinEdit::Kind::Integer;
constexpr Qt::KeyboardModifiers kPlain = Qt::NoModifier;

TEST_F(SpinEditTest, EachGestureStepsOnceFromTheValueOfTheText)
{
    // A step reads the text, adds the step and rounds the sum: 2.04 + 0.1 = 2.14 becomes "2.1"
    // with one decimal. In an integer field "2.5" and "99999999999" read as 0, so one step gives 1
    // or -1. A large step of 1e12 does not fit an int and has to stop at the end of the range
    // without wrapping.
    const StepCase cases[] = {
        // The window's volt fields.
        {kFloat, 3, 0.1, 1.0, "2.000", Gesture::UpKey, kPlain, "2.100"},
        {kFloat, 3, 0.1, 1.0, "2.000", Gesture::DownKey, kPlain, "1.900"},
        {kFloat, 3, 0.1, 1.0, "2.000", Gesture::PageUpKey, kPlain, "3.000"},
        {kFloat, 3, 0.1, 1.0, "2.000", Gesture::PageDownKey, kPlain, "1.000"},
        {kFloat, 3, 0.1, 1.0, "2.000", Gesture::WheelUp, kPlain, "2.100"},
        {kFloat, 3, 0.1, 1.0, "2.000", Gesture::WheelDown, kPlain, "1.900"},
        {kFloat, 3, 0.1, 1.0, "2.000", Gesture::UpButton, kPlain, "2.100"},
        {kFloat, 3, 0.1, 1.0, "2.000", Gesture::DownButton, kPlain, "1.900"},
        {kFloat, 3, 0.001, 0.01, "0.500", Gesture::UpKey, kPlain, "0.501"},
        {kFloat, 3, 0.001, 0.01, "0.000", Gesture::DownKey, kPlain, "-0.001"},
        {kFloat, 3, 0.001, 0.01, "0.005", Gesture::PageDownKey, kPlain, "-0.005"},
        {kFloat, 1, 0.1, 1.0, "0.1", Gesture::DownKey, kPlain, "0.0"},
        {kFloat, 1, 0.1, 1.0, "2.04", Gesture::UpButton, kPlain, "2.1"},
        // Texts that are no number count as 0.
        {kFloat, 3, 0.1, 1.0, "abc", Gesture::UpKey, kPlain, "0.100"},
        {kFloat, 3, 0.1, 1.0, "", Gesture::WheelDown, kPlain, "-0.100"},
        {kFloat, 3, 0.1, 1.0, "2,5", Gesture::PageUpKey, kPlain, "1.000"},
        // A large step that is not ten small steps: Page keys take it once.
        {kFloat, 3, 0.25, 2.0, "1.000", Gesture::PageUpKey, kPlain, "3.000"},
        {kFloat, 3, 0.25, 2.0, "1.000", Gesture::PageDownKey, kPlain, "-1.000"},
        {kFloat, 3, 0.25, 2.0, "1.000", Gesture::PageUpKey, Qt::ControlModifier, "3.000"},
        {kFloat, 3, 0.25, 2.0, "1.000", Gesture::PageDownKey, Qt::ShiftModifier, "-1.000"},
        // Modifiers never multiply the small step.
        {kFloat, 3, 0.25, 2.0, "1.000", Gesture::UpKey, Qt::ControlModifier, "1.250"},
        {kFloat, 3, 0.25, 2.0, "1.000", Gesture::DownKey, Qt::ShiftModifier, "0.750"},
        {kFloat, 3, 0.25, 2.0, "1.000", Gesture::WheelUp, Qt::ControlModifier, "1.250"},
        {kFloat, 3, 0.25, 2.0, "1.000", Gesture::WheelDown, Qt::ShiftModifier, "0.750"},
        // The whole numbers of the window.
        {kInteger, 0, 1, 10, "5", Gesture::UpKey, kPlain, "6"},
        {kInteger, 0, 1, 10, "5", Gesture::PageDownKey, kPlain, "-5"},
        {kInteger, 0, 1, 10, "5", Gesture::WheelDown, kPlain, "4"},
        {kInteger, 0, 1, 10, "5", Gesture::UpButton, kPlain, "6"},
        {kInteger, 0, 1, 25, "5", Gesture::PageUpKey, kPlain, "30"},
        {kInteger, 0, 1, 10, "2.5", Gesture::UpKey, kPlain, "1"},
        {kInteger, 0, 1, 10, "", Gesture::PageUpKey, kPlain, "10"},
        {kInteger, 0, 1, 10, "99999999999", Gesture::DownButton, kPlain, "-1"},
        // Saturation at the ends of the int range, still a user step.
        {kInteger, 0, 1, 10, "2147483647", Gesture::UpKey, kPlain, "2147483647"},
        {kInteger, 0, 1, 10, "2147483640", Gesture::PageUpKey, kPlain, "2147483647"},
        {kInteger, 0, 1, 10, "-2147483648", Gesture::DownButton, kPlain, "-2147483648"},
        {kInteger, 0, 1, 10, "-2147483641", Gesture::PageDownKey, kPlain, "-2147483648"},
        {kInteger, 0, 1, 1e12, "0", Gesture::PageDownKey, kPlain, "-2147483648"},
    };
    for (const auto& c : cases) {
        auto* spin = addSpin(c.kind, c.precision, c.smallStep, c.largeStep);
        QTest::keyClicks(spin, QString::fromUtf8(c.start));
        // Made after the typing, so the keystrokes are not counted.
        QSignalSpy changed(spin, &SpinEdit::changed);
        perform(spin, c.gesture, c.modifiers);
        EXPECT_EQ(spin->text(), QString::fromUtf8(c.expected))
            << '"' << c.start << "\" gesture " << static_cast<int>(c.gesture) << " modifiers " << c.modifiers;
        // One signal is expected even where the text stays the same, as for a step up from
        // 2147483647.
        EXPECT_EQ(changed.count(), 1) << '"' << c.start << "\" gesture " << static_cast<int>(c.gesture);
        delete spin;
    }
}

// Adding 0.1 again and again as a double would build up an error. Each step starts from the
// rounded text, so "0.300" is read as 0.3 and the error of earlier steps is gone.
TEST_F(SpinEditTest, RepeatedStepsGiveCleanTexts)
{
    auto* spin = addSpin(kFloat, 3, 0.1, 1.0);
    QTest::keyClicks(spin, "0");
    QSignalSpy changed(spin, &SpinEdit::changed);
    for (int i = 1; i <= 12; ++i) {
        QTest::keyClick(spin, Qt::Key_Up);
        EXPECT_EQ(spin->text(), QString::number(i / 10.0, 'f', 3));
    }
    // The loop above ends at 1.200, so the first step down gives 1.100. From 11 to -3 there are 15
    // steps, which pass through zero, where the text must be "0.000" without a minus.
    for (int i = 11; i >= -3; --i) {
        QTest::keyClick(spin, Qt::Key_Down);
        EXPECT_EQ(spin->text(), QString::number(i / 10.0, 'f', 3));
    }
    EXPECT_EQ(changed.count(), 12 + 15);
}

TEST_F(SpinEditTest, TypingAfterAStepReplacesTheSteppedText)
{
    auto* spin = addSpin(kFloat, 3, 0.1, 1.0);
    QTest::keyClicks(spin, "2");
    // One field goes through all gestures: "2" steps to 2.100 and "7" replaces it, then Page Down
    // gives 6.000 and "7" replaces that, and so on. A step that left the text unselected would
    // leave the 7 added to the old digits.
    for (const Gesture gesture : {Gesture::UpKey, Gesture::PageDownKey, Gesture::WheelUp, Gesture::DownButton}) {
        perform(spin, gesture, Qt::NoModifier);
        QTest::keyClicks(spin, "7");
        EXPECT_EQ(spin->text(), QStringLiteral("7")) << "gesture " << static_cast<int>(gesture);
    }
}

TEST_F(SpinEditTest, WheelStepsByWholeNotchesOnly)
{
    auto* spin = addSpin(kFloat, 3, 0.1, 1.0);
    QTest::keyClicks(spin, "2.5");
    QSignalSpy changed(spin, &SpinEdit::changed);

    // A touchpad reports parts of a notch; the text stays as typed until a
    // whole notch is together.
    turnWheel(spin, QPoint(0, 40));
    // The parts add up across events: 40 + 40 = 80 is short of 120 and changes nothing, and the
    // third 40 completes the notch.
    turnWheel(spin, QPoint(0, 40));
    EXPECT_EQ(spin->text(), QStringLiteral("2.5"));
    EXPECT_EQ(changed.count(), 0);
    turnWheel(spin, QPoint(0, 40));
    EXPECT_EQ(spin->text(), QStringLiteral("2.600"));
    EXPECT_EQ(changed.count(), 1);

    // Sideways scrolling does not step.
    turnWheel(spin, QPoint(120, 0));
    EXPECT_EQ(spin->text(), QStringLiteral("2.600"));
    EXPECT_EQ(changed.count(), 1);

    // Several notches in one event are that many small steps, one change.
    retype(spin, QStringLiteral("0.7"));
    // Retyping raised signals of its own, so the count starts again before the wheel turns.
    changed.clear();
    spin->setPrecision(1);
    // 7 * 120 is seven notches in one event. Taking 0.1 away seven times as doubles can leave a
    // tiny remainder on either side of zero, which must not show as "-0.0".
    turnWheel(spin, QPoint(0, -7 * 120));
    EXPECT_EQ(spin->text(), QStringLiteral("0.0")) << "seven steps of 0.1 down to zero, no minus";
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SpinEditTest, StepsSaturateAtTheLargestDouble)
{
    auto* spin = addSpin(kFloat, 0, 1e308, 1e308);
    QTest::keyClicks(spin, "1.7e308");
    // 1.7e308 + 1e308 is beyond the largest double, about 1.798e308, and would be infinity. The
    // result also goes through the text: with no decimals it is a number of 309 digits that
    // floatValue() must read back without taking it for an overflow.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(spin->floatValue(), std::numeric_limits<double>::max());
    QTest::keyClick(spin, Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(spin->floatValue(), std::numeric_limits<double>::max());
}

// Look

TEST_F(SpinEditTest, DrawsAFlatWhiteFieldWithVisibleArrows)
{
    auto* spin = addSpin(kFloat);
    // The points below are widget coordinates used directly on the image, so this expects one
    // image pixel for each widget pixel.
    const QImage image = spin->grab().toImage();
    const int w = spin->width();
    const int h = spin->height();

    for (const QPoint edge : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
        EXPECT_EQ(pixelAt(image, edge), kBorder) << edge.x() << ',' << edge.y();
    // The field is empty here, so no glyph can cover this point near the left edge.
    EXPECT_EQ(pixelAt(image, QPoint(4, h / 2)), kWhite);
    EXPECT_EQ(pixelAt(image, QPoint(w - 3, 2)), kWhite) << "up button";
    EXPECT_EQ(pixelAt(image, QPoint(w - 3, h - 3)), kWhite) << "down button";

    // An up arrow widens downwards, a down arrow upwards.
    const std::vector<int> up = arrowRows(image, QRect(w - 20, 1, 19, h / 2 - 1));
    // For a 120 by 24 field the two areas cover the columns 100 to 118 and the rows 1 to 11 and 12
    // to 22. They meet without overlapping and leave out the border.
    const std::vector<int> down = arrowRows(image, QRect(w - 20, h / 2, 19, h / 2 - 1));
    // front() and back() need a vector that is not empty, and two rows are the least that can show
    // which way the arrow widens.
    ASSERT_GE(up.size(), 2u);
    ASSERT_GE(down.size(), 2u);
    EXPECT_LT(up.front(), up.back());
    EXPECT_GT(down.front(), down.back());
}

TEST_F(SpinEditTest, ColorSwitchesTheFieldAtOnce)
{
    auto* spin = addSpin(kFloat);
    EXPECT_EQ(spin->color(), QColor(Qt::white));
    const QPoint inside(4, spin->height() / 2);
    const QPoint insideTheBorder(1, 1);
    const QPoint button(spin->width() - 3, 2);

    // grab() renders the widget on the spot, so the new colour has to be there without running the
    // event loop.
    spin->setColor(Qt::red);
    QImage image = spin->grab().toImage();
    EXPECT_EQ(pixelAt(image, inside), kRed);
    EXPECT_EQ(pixelAt(image, insideTheBorder), kRed);
    EXPECT_EQ(pixelAt(image, button), kWhite) << "the buttons stay white";
    // The inner line edit has to take the colour too, because it fills its own background with the
    // Base colour of its palette.
    EXPECT_EQ(spin->findChild<QLineEdit*>()->palette().color(QPalette::Base), QColor(Qt::red));

    spin->setColor(Qt::white);
    image = spin->grab().toImage();
    EXPECT_EQ(pixelAt(image, inside), kWhite);
    EXPECT_EQ(spin->color(), QColor(Qt::white));
}

TEST_F(SpinEditTest, FocusDarkensTheTextButNotTheField)
{
    auto* spin = addSpin(kFloat);
    spin->setColor(Qt::red);
    // The first half of the test only means something while the field has the focus, so a missing
    // focus ends it here.
    ASSERT_TRUE(spin->hasFocus());
    EXPECT_EQ(spin->findChild<QLineEdit*>()->palette().color(QPalette::Text), QColor(kFocusedText));
    EXPECT_EQ(pixelAt(spin->grab().toImage(), QPoint(4, spin->height() / 2)), kRed);

    m_other->setFocus();
    // Only a difference is asked for, so the text colour of a field without focus may change
    // without breaking this test.
    EXPECT_NE(spin->findChild<QLineEdit*>()->palette().color(QPalette::Text), QColor(kFocusedText));
    EXPECT_EQ(pixelAt(spin->grab().toImage(), QPoint(4, spin->height() / 2)), kRed);
}

TEST_F(SpinEditTest, SpinButtonsLightUpUnderTheMouseAndWhenPressed)
{
    auto* spin = addSpin(kFloat);
    const QPoint upCorner(spin->width() - 3, 2);
    const QPoint downCorner(spin->width() - 3, spin->height() - 3);

    // The hover goes to the lower button first, so the press on the upper one below also shows
    // that the highlight leaves the button the mouse was on.
    QTest::mouseMove(spin, downButtonPoint(spin));
    QImage image = spin->grab().toImage();
    EXPECT_EQ(pixelAt(image, downCorner), kButtonHover);
    EXPECT_EQ(pixelAt(image, upCorner), kWhite);

    QTest::mousePress(spin, Qt::LeftButton, Qt::NoModifier, upButtonPoint(spin));
    image = spin->grab().toImage();
    EXPECT_EQ(pixelAt(image, upCorner), kButtonPressed);
    EXPECT_EQ(pixelAt(image, downCorner), kWhite);

    // The mouse is still over the button after the release, so it goes back to the hover colour
    // and not to white.
    QTest::mouseRelease(spin, Qt::LeftButton, Qt::NoModifier, upButtonPoint(spin));
    image = spin->grab().toImage();
    EXPECT_EQ(pixelAt(image, upCorner), kButtonHover);

    QTest::mouseMove(spin, QPoint(10, spin->height() / 2));
    image = spin->grab().toImage();
    EXPECT_EQ(pixelAt(image, upCorner), kWhite);
    EXPECT_EQ(pixelAt(image, downCorner), kWhite);
}

// The caption

TEST_F(SpinEditTest, CaptionStandsBesideTheFieldInTheSameParent)
{
    auto* spin = addSpin(kFloat);
    spin->setLabelCaption(QStringLiteral("dBu for 0 dBFS"));
    QLabel* label = spin->captionLabel();
    ASSERT_NE(label, nullptr);
    // The label is a sibling of the field, not its child: it stands outside the field's rectangle,
    // where a child would be clipped.
    EXPECT_EQ(label->parentWidget(), &m_window);
    EXPECT_EQ(label->text(), QStringLiteral("dBu for 0 dBFS"));
    EXPECT_EQ(spin->labelCaption(), QStringLiteral("dBu for 0 dBFS"));
    EXPECT_EQ(label->buddy(), spin);
    EXPECT_TRUE(label->isVisible());

    // Works out the expected place from the field's current geometry. At first that is x = 20 +
    // 120 + 3 = 143. The centres may differ by half a pixel.
    const auto expectPlaced = [&](const char* when) {
        EXPECT_EQ(label->size(), label->sizeHint()) << when;
        EXPECT_EQ(label->x(), spin->x() + spin->width() + kCaptionGap) << when;
        EXPECT_LE(std::abs(doubleCentreY(label) - doubleCentreY(spin)), 1) << when;
    };
    expectPlaced("at first");
    // No events are processed between a move or resize and its check, so the caption has to follow
    // within the call itself.
    spin->move(60, 90);
    expectPlaced("after a move");
    spin->resize(150, 40);
    expectPlaced("after a resize");
    spin->setGeometry(5, 5, 80, 21);
    expectPlaced("after both");

    // Called at once, so that the width of the short caption is read before the longer text
    // replaces it.
    const int shortWidth = [&] {
        spin->setLabelCaption(QStringLiteral("V at Max"));
        return label->width();
    }();
    expectPlaced("after a shorter caption");
    spin->setLabelCaption(QStringLiteral("V at Max and a good deal more"));
    EXPECT_GT(label->width(), shortWidth);
    expectPlaced("after a longer caption");

    QFont large = label->font();
    large.setPointSize(large.pointSize() * 3);
    label->setFont(large);
    // After a font change the caption has to be in place only once the pending events have run,
    // unlike after a move or resize.
    QCoreApplication::processEvents();
    expectPlaced("after the window set a font");
}

TEST_F(SpinEditTest, CaptionFollowsAFieldInALayout)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    // The layout knows nothing of the caption, so the wide right margin keeps room for it inside
    // the row.
    layout->setContentsMargins(10, 10, 120, 10);
    auto* spin = new SpinEdit(kInteger, &row);
    spin->setLabelCaption(QStringLiteral("V at Max"));
    layout->addWidget(spin);
    row.resize(300, 60);
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));

    QLabel* label = spin->captionLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    // right() of a QRect is the last column inside it, so right() + 1 equals x plus width.
    EXPECT_EQ(label->x(), spin->geometry().right() + 1 + kCaptionGap);
    EXPECT_LE(std::abs(doubleCentreY(label) - doubleCentreY(spin)), 1);

    row.resize(400, 80);
    // A layout may place its widgets through posted events, so these are run before the new
    // position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(label->x(), spin->geometry().right() + 1 + kCaptionGap);
    EXPECT_LE(std::abs(doubleCentreY(label) - doubleCentreY(spin)), 1);
}

TEST_F(SpinEditTest, CaptionShowsAndHidesWithTheField)
{
    auto* spin = addSpin(kFloat);
    spin->setLabelCaption(QStringLiteral("V at Max"));
    QLabel* label = spin->captionLabel();
    ASSERT_NE(label, nullptr);

    spin->hide();
    EXPECT_FALSE(label->isVisible());
    spin->show();
    EXPECT_TRUE(label->isVisible());

    // Hidden together with the window, back together with it.
    m_window.hide();
    // A child of a hidden window is not visible in any case. The telling check is the one after
    // m_window.show(): a caption that took the window's hiding for the field's own would stay
    // away.
    EXPECT_FALSE(label->isVisible());
    m_window.show();
    EXPECT_TRUE(spin->isVisible());
    EXPECT_TRUE(label->isVisible());

    // A field hidden while the window is hidden stays hidden with its caption.
    m_window.hide();
    // This hides the field itself while it is already out of sight. The caption must remember it,
    // although nothing visible changes at this moment.
    spin->hide();
    m_window.show();
    EXPECT_FALSE(spin->isVisible());
    EXPECT_FALSE(label->isVisible());

    // A field hidden while its window is being built, before the window was
    // ever shown, keeps its caption hidden too.
    QWidget building;
    auto* hiddenEarly = new SpinEdit(kInteger, &building);
    hiddenEarly->setLabelCaption(QStringLiteral("V at Max"));
    hiddenEarly->hide();
    building.show();
    EXPECT_FALSE(hiddenEarly->isVisible());
    EXPECT_FALSE(hiddenEarly->captionLabel()->isVisible());
    hiddenEarly->show();
    EXPECT_TRUE(hiddenEarly->captionLabel()->isVisible());

    // A field added to a shown window shows when it is shown, not before.
    auto* late = new SpinEdit(kFloat, &m_window);
    late->setLabelCaption(QStringLiteral("dBu for 0 dBFS"));
    ASSERT_NE(late->captionLabel(), nullptr);
    // The caption must not appear before its field, even though the window that holds both is
    // already visible.
    EXPECT_FALSE(late->captionLabel()->isVisible());
    late->show();
    EXPECT_TRUE(late->captionLabel()->isVisible());
}

TEST_F(SpinEditTest, CaptionIsMadeWithTheParentAndNamedAfterTheField)
{
    QWidget panel;
    // Declared after the panel that becomes its parent, so it is destroyed first. In the other
    // order the panel would try to delete an object that lives on the stack.
    SpinEdit spin(kFloat);
    spin.setObjectName(QStringLiteral("maxVolts"));
    spin.setLabelCaption(QStringLiteral("V at Max"));
    // Without a parent there is nowhere to put a label, so none exists yet. The caption text is
    // kept and goes into the label once setParent() is called.
    EXPECT_EQ(spin.captionLabel(), nullptr);
    EXPECT_EQ(spin.labelCaption(), QStringLiteral("V at Max"));

    spin.setParent(&panel);
    QLabel* label = spin.captionLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), &panel);
    EXPECT_EQ(label->text(), QStringLiteral("V at Max"));
    EXPECT_EQ(label->objectName(), QStringLiteral("maxVolts_label"));

    // The label's name follows later renames as well, so a lookup by object name goes on working.
    spin.setObjectName(QStringLiteral("dbuReference"));
    EXPECT_EQ(label->objectName(), QStringLiteral("dbuReference_label"));
}

TEST_F(SpinEditTest, CaptionMovesAndDiesWithTheField)
{
    auto* spin = addSpin(kFloat);
    spin->setLabelCaption(QStringLiteral("V at Max"));
    // A QPointer turns null when its object is deleted, so the test can tell a label that was kept
    // from one that was destroyed or made anew.
    QPointer<QLabel> label = spin->captionLabel();
    ASSERT_FALSE(label.isNull());

    QWidget other;
    other.resize(300, 100);
    other.show();
    spin->setParent(&other);
    spin->move(10, 20);
    // setParent() hides a widget even if it was visible, so the field must be shown again before
    // its caption can be visible.
    spin->show();
    ASSERT_FALSE(label.isNull());
    EXPECT_EQ(label.data(), spin->captionLabel()) << "the same label, the window may hold it";
    EXPECT_EQ(label->parentWidget(), &other);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->x(), spin->x() + spin->width() + kCaptionGap);

    spin->setParent(nullptr);
    ASSERT_FALSE(label.isNull());
    // A widget without a parent counts as a window and could appear on its own, so the label must
    // not be left without one while the field has none.
    EXPECT_FALSE(label->isWindow());
    EXPECT_FALSE(label->isVisible());

    spin->setParent(&m_window);
    spin->show();
    EXPECT_EQ(label->parentWidget(), &m_window);
    EXPECT_TRUE(label->isVisible());

    // The window is still alive at this point, so only the field's own destruction can have
    // removed the label.
    delete spin;
    EXPECT_TRUE(label.isNull()) << "no caption is left behind in the window";
}

} // namespace
