#pragma once
// The clock both start-up probes (startup_probe and startup_bare) read, so
// that they measure the same span: from the start of the process to the end
// of the window's first complete frame, every widget painted and the frame
// handed to the screen.
#include <QGuiApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdlib>

namespace startupclock {

// The start of the process: the moment startup_launch replaced itself with
// this program (CLOCK_MONOTONIC, which steady_clock reads on Linux), so that
// loading and relocating the libraries and the static initialisers count
// too. Started directly, the probe counts from this call instead.
inline std::chrono::steady_clock::time_point processStart()
{
    if (const char* ns = std::getenv("VELTARA_STARTUP_T0_NS"))
        return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(std::strtoll(ns, nullptr, 10)));
    return std::chrono::steady_clock::now();
}

// Notes the end of the window's first frame and quits. The window's first
// paint event starts the painting of the whole window, its children after
// it, then the flush; the event posted from there is the first thing the
// event loop handles once that has returned. It goes ahead of any other
// posted event, such as work the program defers until after the first frame.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget& window, std::chrono::steady_clock::time_point start)
        : QObject(&window), m_window(window), m_start(start)
    {
        window.installEventFilter(this);
    }

    double elapsedMs = -1;
    // Whether the application had its window icon by then.
    bool iconSetAtFrame = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Paint) {
            m_window.removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
        iconSetAtFrame = !QGuiApplication::windowIcon().isNull();
        QCoreApplication::quit();
        return true;
    }

private:
    QWidget& m_window;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace startupclock
