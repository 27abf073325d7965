#pragma once

#include "cli/Output.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

// A one-line progress bar on a terminal: the share done, files done of all
// and the speed against real time. Drawn once the work has taken a second,
// then at most ten times a second, each time over itself with '\r', and
// erased before other output and at the end.
namespace cli {

struct Progress {
    double share = 0.0; // 0 to 1
    std::size_t filesDone = 0;
    std::size_t files = 0;
    double audioSeconds = 0.0; // of audio measured so far
};

class ProgressBar {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `columns`: the terminal's width; `unicode`: whether it shows "×".
    ProgressBar(Sink& terminal, int columns, bool unicode, Clock clock = std::chrono::steady_clock::now);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void show(const Progress& progress);
    // Takes the bar off the terminal's line, so that other output starts there.
    void erase();

    // " 45% [#########           ] 3/10 files  ×52 real time", at most `columns` - 1 wide.
    static std::string line(const Progress& progress, double seconds, int columns, bool unicode);

private:
    Sink& m_terminal;
    int m_columns;
    bool m_unicode;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_drawn;
    std::size_t m_shownWidth = 0; // of the line on the terminal; 0 when none is
};

} // namespace cli
