#include "ui/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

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

// How much of the frames a place covers, counted pixel by pixel over the
// whole screen: a part under two frames counts once.
class Coverage {
public:
    Coverage(const QRect& screen, const QList<QRect>& frames) : m_screen(screen), m_width(screen.width() + 1)
    {
        const auto width = static_cast<std::size_t>(screen.width());
        std::vector<int> covered(width * static_cast<std::size_t>(screen.height()));
        for (const QRect& frame : frames) {
            const QRect on = frame.intersected(screen).translated(-screen.topLeft());
            for (int y = on.top(); y <= on.bottom(); ++y)
                std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width) +
                                on.left(),
                            on.width(), 1);
        }
        // Sums of the covered pixels above and left of each point.
        m_sums.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(screen.height() + 1), 0);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                m_sums[at(x + 1, y + 1)] = covered[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)] +
                                           m_sums[at(x, y + 1)] + m_sums[at(x + 1, y)] - m_sums[at(x, y)];
    }

    long long of(const QRect& frame) const
    {
        const QRect on = frame.translated(-m_screen.topLeft());
        return m_sums[at(on.right() + 1, on.bottom() + 1)] - m_sums[at(on.left(), on.bottom() + 1)] -
               m_sums[at(on.right() + 1, on.top())] + m_sums[at(on.left(), on.top())];
    }

private:
    std::size_t at(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    QRect m_screen;
    int m_width;
    std::vector<long long> m_sums;
};

// No place on the screen covers less of what is there than `placed`, and of
// those that cover as little, none less of the main window.
void expectCoversLeast(const QRect& screen, const QRect& main, const QList<QRect>& open, const QRect& placed)
{
    const Coverage all(screen, QList<QRect>(open) << main);
    const Coverage ofMain(screen, {main});
    long long least = std::numeric_limits<long long>::max();
    long long leastOfMain = least;
    for (int y = screen.top(); y + placed.height() <= screen.bottom() + 1; ++y) {
        for (int x = screen.left(); x + placed.width() <= screen.right() + 1; ++x) {
            const QRect frame(QPoint(x, y), placed.size());
            const long long cover = all.of(frame);
            if (cover < least || (cover == least && ofMain.of(frame) < leastOfMain)) {
                least = cover;
                leastOfMain = ofMain.of(frame);
            }
        }
    }
    EXPECT_EQ(all.of(placed), least);
    EXPECT_EQ(ofMain.of(placed), leastOfMain);
}

TEST(WindowPlacement, PutsAToolWindowBesideTheMainWindowWhereThereIsRoom)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize small(340, 510);
    const struct {
        const char* name;
        QRect screen;
        QRect main;
        QList<QRect> open;
        QSize tool;
        QPoint expected;
    } cases[] = {
        {"room on the right", screen, {100, 200, 776, 487}, {}, small, {884, 200}},
        {"room on the left only", screen, {800, 200, 776, 487}, {}, small, {452, 200}},
        {"a screen not at the origin", {1920, 30, 1600, 970}, {2000, 100, 776, 487}, {}, small, {2784, 100}},
        {"the right taken: the left", screen, {300, 100, 776, 487}, {{1084, 100, 340, 510}}, {280, 400}, {12, 100}},
        {"the right taken, no room left: beyond the other",
         screen,
         {100, 100, 776, 487},
         {{884, 100, 340, 400}},
         {340, 400},
         {1232, 100}},
        {"larger than the screen: its corner", {0, 0, 640, 480}, {0, 0, 600, 400}, {}, {800, 600}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = ui::toolWindowPosition(c.screen, c.main, c.open, c.tool);
        EXPECT_EQ(at, c.expected);
        if (c.screen.contains(QRect(at, c.tool)))
            expectCoversLeast(c.screen, c.main, c.open, QRect(at, c.tool));
    }
}

// The four tool windows opened one after another, "All levels", "Level
// chain", "Measure" and "Signal", their frames as openbox draws them at 96
// dpi, beside the main window centred on screens from 1366 x 768 up. Each
// stands wholly on the screen, where it covers least of the main window and
// of every tool window opened before it, and none where another stands.
TEST(WindowPlacement, PutsFourToolWindowsWhereEachCoversLeast)
{
    const QSize frames[] = {{441, 740}, {898, 635}, {505, 755}, {402, 439}};
    const QSize mainFrame(776, 487);
    const struct {
        QSize screen;
        QPoint expected[4];
    } cases[] = {
        // No room beside the main window for any of them: each later one lies
        // mostly over what the earlier ones cover already.
        {{1366, 768}, {{925, 28}, {0, 133}, {420, 0}, {0, 0}}},
        // "All levels" covers 29 px of the main window's edge; "Signal" lies
        // over a corner of "All levels" alone.
        {{1600, 1000}, {{1159, 260}, {0, 365}, {0, 0}, {1196, 0}}},
        // "All levels" beside the main window; "Measure" and "Signal" clear
        // of the main window, over parts of the tool windows before them.
        {{1920, 1080}, {{1356, 296}, {0, 445}, {59, 0}, {1518, 0}}},
    };
    for (const auto& c : cases) {
        const QRect screen(QPoint(0, 0), c.screen);
        const QRect main(ui::centredFramePosition(screen, mainFrame), mainFrame);
        QList<QRect> open;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::to_string(c.screen.width()) + " x " + std::to_string(c.screen.height()) +
                         ", tool window " + std::to_string(i + 1));
            const QPoint at = ui::toolWindowPosition(screen, main, open, frames[i]);
            EXPECT_EQ(at, c.expected[i]);
            const QRect placed(at, frames[i]);
            EXPECT_TRUE(screen.contains(placed));
            for (const QRect& other : open)
                EXPECT_NE(at, other.topLeft());
            expectCoversLeast(screen, main, open, placed);
            open << placed;
        }
    }
}

TEST(WindowPlacement, KeepsAFrameOnTheScreenMovedAsLittleAsItTakes)
{
    const QRect small(0, 0, 1366, 768);
    const struct {
        const char* name;
        QRect screen;
        QRect frame;
        QPoint expected;
    } cases[] = {
        {"on the screen: stays", small, {1161, 20, 200, 300}, {1161, 20}},
        {"below the bottom: up", small, {150, 100, 441, 740}, {150, 28}},
        {"past the right and the top", small, {1300, -20, 200, 300}, {1166, 0}},
        {"larger than the screen: its corner", small, {-5, 10, 1400, 800}, {0, 0}},
        {"left of a screen not at the origin", {1366, 0, 1920, 1080}, {1300, 10, 200, 300}, {1366, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::onScreenPosition(c.screen, c.frame), c.expected);
    }
}

} // namespace
