// The progress bar of recordings, on a terminal of a given width and a clock the test moves.
#include "cli/ProgressBar.h"
#include "cli/ReportPieces.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

// Keeps everything written, carriage returns included, so the tests can check redraws and erasures
// that a real screen would hide.
class Terminal : public cli::Sink {
public:
    void write(std::string_view text) override { written += text; }
    std::string written;
};

TEST(ProgressBar, DrawsAfterASecondAtMostTenTimesASecondAndErasesItself)
{
    Terminal terminal;
    // The bar's clock reads this variable by reference, so each `+=` below moves time for the bar
    // without any waiting.
    std::chrono::steady_clock::time_point now;
    const cli::Progress half{0.5, 1, 2, 30.0};
    {
        // Lives in an inner scope so that its destructor has run before the last checks.
        cli::ProgressBar bar(terminal, 60, true, [&now] { return now; });
        now += 900ms;
        bar.show(half);
        EXPECT_EQ(terminal.written, ""); // work of less than a second shows none
        now += 200ms;
        bar.show(half);
        // The clock stands at 900 + 200 ms, hence 1.1 s. The expected text comes from the class
        // itself, so this test covers when the bar is drawn and leaves the layout to the next one.
        const std::string line = cli::ProgressBar::line(half, 1.1, 60, true);
        EXPECT_EQ(terminal.written, "\r" + line);
        now += 50ms;
        bar.show(half);
        EXPECT_EQ(terminal.written, "\r" + line); // 50 ms after the last
        now += 60ms;
        bar.show(half);
        // At 1.21 s, 110 ms after the last drawing, a second carriage return must stand right
        // after the first one and its line.
        EXPECT_EQ(terminal.written.rfind('\r'), line.size() + 1);
        bar.erase();
        // The blanks are counted in display width, not bytes, because the multiplication sign
        // takes two bytes but one column.
        const std::string erased = "\r" + std::string(cli::displayWidth(line), ' ') + "\r";
        EXPECT_EQ(terminal.written.substr(terminal.written.size() - erased.size()), erased);
        const std::size_t before = terminal.written.size();
        bar.erase();
        EXPECT_EQ(terminal.written.size(), before); // nothing to erase
        // Draws once more, so that the destructor has something to erase.
        now += 200ms;
        bar.show(half);
    }
    // Erased at its end.
    EXPECT_EQ(terminal.written.back(), '\r');
    // Searching from the last but one character skips the final carriage return and finds the one
    // that opens the erasure; only spaces may stand between the two.
    EXPECT_EQ(terminal.written.substr(terminal.written.rfind('\r', terminal.written.size() - 2)),
              "\r" +
                  std::string(terminal.written.size() - terminal.written.rfind('\r', terminal.written.size() - 2) - 2,
                              ' ') +
                  "\r");
}

TEST(ProgressBar, LineFitsTheTerminal)
{
    struct Case {
        cli::Progress progress;
        double seconds;
        int columns;
        bool unicode;
        std::string starts;
        std::string ends;
        bool bar;
    };
    // The speed is the recorded seconds over the elapsed ones: 30 / 1.1 reads 27 and 2.5 / 1.0
    // reads 2.5. At 30 columns the bar itself is dropped.
    const Case cases[] = {
        {{0.5, 1, 2, 30.0},
         1.1,
         80,
         true,
         " 50% [",
         "]  1/2 files  \xC3\x97"
         "27 real time",
         true},
        {{0.254, 0, 1, 2.5}, 1.0, 80, false, " 25% [", "]  0/1 file  x2.5 real time", true},
        {{1.0, 3, 3, 300.0},
         2.0,
         80,
         true,
         "100% [",
         "]  3/3 files  \xC3\x97"
         "150 real time",
         true},
        {{0.5, 1, 2, 30.0}, 1.1, 30, true, " 50%  1/2 files", "real time", false},
    };
    for (const Case& c : cases) {
        const std::string line = cli::ProgressBar::line(c.progress, c.seconds, c.columns, c.unicode);
        EXPECT_EQ(line.rfind(c.starts, 0), 0u) << line;
        // The `min` keeps `substr` in range when the line is shorter than the expected ending.
        EXPECT_EQ(line.substr(line.size() - std::min(line.size(), c.ends.size())), c.ends) << line;
        EXPECT_EQ(line.find('[') != std::string::npos, c.bar) << line;
        if (!c.bar)
            continue;
        // A line with a bar leaves the last column free: 79 of 80.
        EXPECT_EQ(cli::displayWidth(line), static_cast<std::size_t>(c.columns - 1)) << line;
        // The share of the bar filled.
        const std::size_t open = line.find('[');
        {
            const std::string inside = line.substr(open + 1, line.find(']') - open - 1);
            // A full bar has no character other than '#', so the search finds nothing and the
            // whole width counts as filled.
            const auto filled = static_cast<double>(
                inside.find_first_not_of('#') == std::string::npos ? inside.size() : inside.find_first_not_of('#'));
            // Only whole cells can be filled, so the share may be off by up to one cell.
            EXPECT_NEAR(filled / static_cast<double>(inside.size()), c.progress.share, 1.0 / inside.size()) << line;
        }
    }
}

} // namespace
