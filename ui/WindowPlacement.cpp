#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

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

QPoint besideFramePosition(const QRect& screen, const QRect& beside, const QSize& toolSize)
{
    constexpr int kGap = 8;
    int x = beside.right() + 1 + kGap;
    if (x + toolSize.width() > screen.right() + 1)
        x = beside.left() - kGap - toolSize.width();
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - toolSize.width()));
    const int y = std::clamp(beside.top(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - toolSize.height()));
    return {x, y};
}

void placeBeside(QWidget& tool, const QWidget& mainWindow)
{
    const QRect screen = mainWindow.screen() ? mainWindow.screen()->availableGeometry() : mainWindow.frameGeometry();
    tool.move(besideFramePosition(screen, mainWindow.frameGeometry(), tool.frameGeometry().size()));
}

void showCentred(QWidget& window)
{
    // Before it is shown, a window's position is that of its frame's corner.
    window.move(centredFramePosition(primaryScreen(), window.size()));
    new CentreOnceFramed(window);
    window.show();
}

} // namespace ui
