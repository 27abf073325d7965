#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, CentresTheFrameAndKeepsItInsideTheTopLeft)
{
    const struct {
        const char* name;
        QRect screen;
        QSize frame;
        QPoint expected;
    } cases[] = {
        {"frame smaller than the screen", {0, 0, 1280, 800}, {776, 487}, {252, 156}},
        {"odd remainder rounds toward the corner", {0, 0, 1280, 800}, {775, 486}, {252, 157}},
        {"screen not at the origin", {1920, 100, 1280, 800}, {776, 487}, {2172, 256}},
        {"frame wider and taller than the screen", {0, 0, 640, 480}, {776, 487}, {0, 0}},
        {"frame larger than a screen not at the origin", {1920, 100, 640, 480}, {776, 600}, {1920, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = ui::centredFramePosition(c.screen, c.frame);
        EXPECT_EQ(at.x(), c.expected.x());
        EXPECT_EQ(at.y(), c.expected.y());
    }
}

// Frames as openbox draws them at 96 dpi: the main window, "All levels" and
// "Level chain", on a screen of 1600 x 1000 with the main window centred.
TEST(WindowPlacement, PutsAToolWindowBesideTheMainWindowClearOfTheOther)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect centred(412, 256, 776, 487);
    const QSize levels(441, 740);
    const QSize chain(676, 615);
    const QSize small(340, 510);
    const struct {
        const char* name;
        QRect screen;
        QRect main;
        std::optional<QRect> other;
        QSize tool;
        QPoint expected;
    } cases[] = {
        {"room on the right", screen, {100, 200, 776, 487}, std::nullopt, small, {884, 200}},
        {"room on the left only", screen, {800, 200, 776, 487}, std::nullopt, small, {452, 200}},
        {"a screen not at the origin", {1920, 30, 1600, 970}, {2000, 100, 776, 487}, std::nullopt, small, {2784, 100}},
        // No room on either side: where the least of the main window is covered.
        {"centred, no room beside: 29 px of its edge covered", screen, centred, std::nullopt, levels, {1159, 260}},
        {"the other open on the right: the left corner",
         screen,
         centred,
         QRect(QPoint(1159, 260), levels),
         chain,
         {0, 385}},
        {"the other open on the left: the right corner",
         screen,
         centred,
         QRect(QPoint(0, 385), chain),
         levels,
         {1159, 260}},
        {"too wide for either side: above it", screen, centred, std::nullopt, {1000, 200}, {600, 0}},
        // The other tool window takes its place: the other side, beyond it, or below it.
        {"the right taken: the left", screen, {300, 100, 776, 487}, QRect(1084, 100, 340, 510), {280, 400}, {12, 100}},
        {"the right taken, no room left: beyond the other",
         screen,
         {100, 100, 776, 487},
         QRect(884, 100, 340, 400),
         {340, 400},
         {1232, 100}},
        {"the right taken, no room beyond: below the other",
         screen,
         {100, 100, 776, 487},
         QRect(884, 100, 600, 400),
         {340, 400},
         {884, 508}},
        {"larger than the screen: its corner", {0, 0, 640, 480}, {0, 0, 600, 400}, std::nullopt, {800, 600}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = ui::toolWindowPosition(c.screen, c.main, c.other, c.tool);
        EXPECT_EQ(at, c.expected);
        if (c.other) {
            EXPECT_FALSE(QRect(at, c.tool).intersects(*c.other));
        }
    }
}

} // namespace
