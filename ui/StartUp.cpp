/*
 * Delays loading the application's icon with an event filter that waits for the window's first
 * paint, then deletes itself.
 */
#include "ui/StartUp.h"

#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace ui {

namespace {

// Runs a job once, right after the window's first paint has been handled.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget& window, QString iconPath) : QObject(&window), m_iconPath(std::move(iconPath))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The filter sees the paint before the window handles it, so the load is left to the
            // event loop.
            QTimer::singleShot(0, this, [this] {
                QApplication::setWindowIcon(QIcon(m_iconPath));
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_iconPath;
};

} // namespace

void showMainWindow(QWidget& window, const QString& iconPath)
{
    // Installed before the window is shown, to catch its first paint; the window owns it if none
    // comes.
    new AfterFirstPaint(window, iconPath);
    showCentred(window);
}

} // namespace ui
