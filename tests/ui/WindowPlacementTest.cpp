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

TEST(WindowPlacement, PutsAToolWindowBesideTheFrameOnTheScreen)
{
    const QRect screen(0, 0, 1600, 900);
    const QSize tool(340, 510);
    const struct {
        const char* name;
        QRect beside;
        QPoint expected;
    } cases[] = {
        {"room on the right", {100, 200, 776, 487}, {884, 200}},
        {"no room on the right", {800, 200, 776, 487}, {452, 200}},
        {"room on neither side: kept on the screen", {100, 600, 1400, 487}, {0, 390}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::besideFramePosition(screen, c.beside, tool), c.expected);
    }
}

} // namespace
