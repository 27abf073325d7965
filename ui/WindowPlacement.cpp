#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace {

QRect primaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Centres the window again, once, as soon as it has a frame.
class CentreOnceFramed : public QObject {
public:
    explicit CentreOnceFramed(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &m_window && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
            const QSize frame = m_window.frameGeometry().size();
            if (frame != m_window.size()) {
                m_window.removeEventFilter(this);
                m_window.move(centredFramePosition(primaryScreen(), frame));
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_window;
};

} // namespace

QPoint centredFramePosition(const QRect& screen, const QSize& frameSize)
{
    return {std::max(screen.left(), screen.left() + (screen.width() - frameSize.width()) / 2),
            std::max(screen.top(), screen.top() + (screen.height() - frameSize.height()) / 2)};
}

QPoint toolWindowPosition(const QRect& screen, const QRect& mainFrame, const QList<QRect>& openTools,
                          const QSize& toolFrame)
{
    constexpr int kGap = 8;
    const int width = toolFrame.width();
    const int height = toolFrame.height();
    QList<QRect> frames{mainFrame};
    frames += openTools;

    // First the places a gap beside the main window, then beside each tool
    // window, then the screen's edges.
    std::vector<int> xs;
    std::vector<int> ys{mainFrame.top()};
    for (const QRect& frame : frames) {
        xs.insert(xs.end(), {frame.right() + 1 + kGap, frame.left() - kGap - width});
        ys.insert(ys.end(), {frame.top(), frame.bottom() + 1 + kGap, frame.top() - kGap - height});
    }
    xs.insert(xs.end(), {screen.right() + 1 - width, screen.left()});
    ys.insert(ys.end(), {screen.top(), screen.bottom() + 1 - height});
    // Then every place where an edge of the new frame meets an edge of one
    // there. The covered area changes linearly in x and in y between such
    // places, so that one of them, or a screen's edge, covers the least.
    for (const QRect& frame : frames) {
        xs.insert(xs.end(), {frame.left(), frame.right() + 1, frame.left() - width, frame.right() + 1 - width});
        ys.insert(ys.end(), {frame.top(), frame.bottom() + 1, frame.top() - height, frame.bottom() + 1 - height});
    }
    const auto onScreen = [](std::vector<int>& at, int low, int high) {
        std::vector<int> kept;
        for (const int value : at) {
            const int clamped = std::clamp(value, low, std::max(low, high));
            if (std::find(kept.begin(), kept.end(), clamped) == kept.end())
                kept.push_back(clamped);
        }
        at = std::move(kept);
    };
    onScreen(xs, screen.left(), screen.right() + 1 - width);
    onScreen(ys, screen.top(), screen.bottom() + 1 - height);

    // What is there, as rectangles that do not overlap.
    QRegion there;
    for (const QRect& frame : frames)
        there += frame;
    const auto area = [](const QRect& a, const QRect& b) {
        const QRect common = a.intersected(b);
        return common.isEmpty() ? 0LL : static_cast<long long>(common.width()) * common.height();
    };
    using Cover = std::pair<long long, long long>; // of all there, then of the main window
    std::optional<Cover> least;
    QPoint best;
    for (const int y : ys) {
        for (const int x : xs) {
            const QRect frame(QPoint(x, y), toolFrame);
            Cover cover{0LL, area(frame, mainFrame)};
            for (const QRect& part : there)
                cover.first += area(frame, part);
            if (!least || cover < *least) {
                least = cover;
                best = frame.topLeft();
            }
        }
    }
    return best;
}

QPoint onScreenPosition(const QRect& screen, const QRect& frame)
{
    return {std::clamp(frame.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - frame.width())),
            std::clamp(frame.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - frame.height()))};
}

namespace {

QRect availableScreen(const QWidget& window)
{
    return window.screen() ? window.screen()->availableGeometry() : window.frameGeometry();
}

} // namespace

void placeToolWindow(QWidget& tool, const QWidget& mainWindow, const QList<QRect>& openTools)
{
    const QRect screen = availableScreen(mainWindow);
    QSize decorations = tool.frameGeometry().size() - tool.size();
    if (decorations.isNull())
        decorations = mainWindow.frameGeometry().size() - mainWindow.size();
    // No larger than the screen, nor than its own smallest size.
    tool.resize(tool.size().boundedTo(screen.size() - decorations));
    tool.move(toolWindowPosition(screen, mainWindow.frameGeometry(), openTools, tool.size() + decorations));
}

void keepOnScreen(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QPoint at = onScreenPosition(availableScreen(window), frame);
    if (at != frame.topLeft())
        window.move(at);
}

void keepTitleBarOnScreen(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect screen = availableScreen(window);
    if (frame.top() < screen.top() && frame.size() != window.size())
        window.move(frame.left(), screen.top());
}

void showCentred(QWidget& window)
{
    // Before it is shown, a window's position is that of its frame's corner.
    window.move(centredFramePosition(primaryScreen(), window.size()));
    new CentreOnceFramed(window);
    window.show();
}

} // namespace ui
