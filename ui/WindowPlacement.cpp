#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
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

QPoint toolWindowPosition(const QRect& screen, const QRect& mainFrame, const std::optional<QRect>& otherTool,
                          const QSize& toolFrame)
{
    constexpr int kGap = 8;
    const int width = toolFrame.width();
    const int height = toolFrame.height();
    // Where it stands: beside the main window level with its top, right
    // before left; then beside, above or below the other tool window; then
    // at the screen's edges. Each is kept on the screen, or at its top or
    // left edge where the screen is too small for the frame.
    std::vector<int> xs{mainFrame.right() + 1 + kGap, mainFrame.left() - kGap - width};
    std::vector<int> ys{mainFrame.top()};
    if (otherTool) {
        xs.insert(xs.end(), {otherTool->right() + 1 + kGap, otherTool->left() - kGap - width});
        ys.insert(ys.end(), {otherTool->bottom() + 1 + kGap, otherTool->top() - kGap - height});
    }
    xs.insert(xs.end(), {screen.right() + 1 - width, screen.left()});
    ys.insert(ys.end(), {screen.top(), screen.bottom() + 1 - height});

    const auto area = [](const QRect& a, const QRect& b) {
        const QRect common = a.intersected(b);
        return common.isEmpty() ? 0LL : static_cast<long long>(common.width()) * common.height();
    };
    // What it covers: first of the other tool window, then of the main window.
    using Cover = std::pair<long long, long long>;
    std::optional<Cover> least;
    QPoint best;
    for (const int y : ys) {
        for (const int x : xs) {
            const QPoint at(std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - width)),
                            std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - height)));
            const QRect frame(at, toolFrame);
            const Cover cover{otherTool ? area(frame, *otherTool) : 0LL, area(frame, mainFrame)};
            if (!least || cover < *least) {
                least = cover;
                best = at;
            }
        }
    }
    return best;
}

void placeBeside(QWidget& tool, const QWidget& mainWindow, const QWidget* otherTool)
{
    const QRect screen = mainWindow.screen() ? mainWindow.screen()->availableGeometry() : mainWindow.frameGeometry();
    QSize frame = tool.frameGeometry().size();
    if (frame == tool.size())
        frame += mainWindow.frameGeometry().size() - mainWindow.size();
    const std::optional<QRect> other = otherTool && otherTool->isVisible() ? std::optional(otherTool->frameGeometry())
                                                                           : std::nullopt;
    tool.move(toolWindowPosition(screen, mainWindow.frameGeometry(), other, frame));
}

void showCentred(QWidget& window)
{
    // Before it is shown, a window's position is that of its frame's corner.
    window.move(centredFramePosition(primaryScreen(), window.size()));
    new CentreOnceFramed(window);
    window.show();
}

} // namespace ui
