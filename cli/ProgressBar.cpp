/*
 * Draws one status line over itself with '\r' and wipes it again. show() decides by the clock
 * whether a redraw is due and has line() build the text; the width on the terminal is remembered
 * so that the next draw or erase() covers what is there. The destructor erases too, so the sink
 * must outlive the bar.
 */
#include "cli/ProgressBar.h"

#include "cli/ReportPieces.h"

#include <algorithm>
#include <cmath>

namespace cli {
namespace {

constexpr std::chrono::seconds kQuietStart{1};
constexpr std::chrono::milliseconds kRedraw{100};
// A bar narrower than this is left out; the numbers stay.
constexpr int kLeastBar = 10;

} // namespace

// The header must keep declaring m_clock, m_start and m_drawn in this order, as each is computed
// from the one before.
ProgressBar::ProgressBar(Sink& terminal, int columns, bool unicode, Clock clock)
    : m_terminal(terminal), m_columns(columns), m_unicode(unicode), m_clock(std::move(clock)), m_start(m_clock()),
      m_drawn(m_start - kRedraw)
{
}

ProgressBar::~ProgressBar()
{
    erase();
}

std::string ProgressBar::line(const Progress& progress, double seconds, int columns, bool unicode)
{
    const double share = std::clamp(progress.share, 0.0, 1.0);
    // Rounded down, so 0.999 gives 99% and 100% waits for a full share.
    std::string percent = std::to_string(static_cast<int>(std::floor(share * 100.0))) + "%";
    percent.insert(0, 4 - percent.size(), ' ');
    std::string tail = "  " + std::to_string(progress.filesDone) + "/" + std::to_string(progress.files) +
                       (progress.files == 1 ? " file" : " files");
    if (seconds > 0.0 && progress.audioSeconds > 0.0) {
        const double speed = progress.audioSeconds / seconds;
        // Below 10 the speed is held in tenths: 5.24 becomes 52 and prints as 5.2.
        const long shown = std::lround(speed < 10.0 ? speed * 10.0 : speed);
        tail += std::string("  ") + (unicode ? "\xC3\x97" : "x") + std::to_string(speed < 10.0 ? shown / 10 : shown);
        if (speed < 10.0)
            tail += "." + std::to_string(shown % 10);
        tail += " real time";
    }
    // One column stays free, and three go to the blank and the brackets: 80 columns less 16 of
    // text leave 60.
    const int room = columns - 1 - static_cast<int>(displayWidth(percent) + displayWidth(tail)) - 3;
    if (room < kLeastBar)
        return percent + tail;
    const auto filled = static_cast<int>(std::floor(share * room));
    return percent + " [" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(room - filled), ' ') + "]" + tail;
}

void ProgressBar::show(const Progress& progress)
{
    const auto now = m_clock();
    if (now - m_start < kQuietStart || now - m_drawn < kRedraw)
        return;
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    const std::string text = line(progress, seconds, m_columns, m_unicode);
    const std::size_t width = displayWidth(text);
    // Blanks over what a longer line before left.
    m_terminal.write("\r" + text + std::string(m_shownWidth > width ? m_shownWidth - width : 0, ' '));
    m_shownWidth = std::max(width, m_shownWidth);
    m_drawn = now;
}

void ProgressBar::erase()
{
    if (m_shownWidth == 0)
        return;
    m_terminal.write("\r" + std::string(m_shownWidth, ' ') + "\r");
    m_shownWidth = 0;
}

} // namespace cli
