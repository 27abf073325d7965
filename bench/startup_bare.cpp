// The yardstick of start-up: a bare Qt window with a label and a button,
// measured as startup_probe measures the program (start of main to the end of
// the first paint). Prints "<milliseconds> <kilobytes>".
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace {

// Notes the end of the label's first paint.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::chrono::steady_clock::time_point start) : m_start(start) {}
    double elapsed = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && elapsed < 0) {
            const bool handled = QObject::eventFilter(watched, event);
            elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return handled;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

} // namespace

int main(int argc, char* argv[])
{
    const auto start = std::chrono::steady_clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Veltara"), &window);
    layout->addWidget(label);
    layout->addWidget(new QPushButton(QStringLiteral("Close"), &window));
    FirstPaint firstPaint(start);
    label->installEventFilter(&firstPaint);
    window.show();
    app.exec();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.2f %ld\n", firstPaint.elapsed, usage.ru_maxrss);
    return 0;
}
