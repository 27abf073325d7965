// The yardstick of start-up: a bare Qt window with a label and a button,
// measured as startup_probe measures the program: from the start of the
// process to the end of the window's first complete frame, with the same
// platform plugin and the same application settings; its texts are in Qt's
// default font. Prints "<milliseconds> <kilobytes>".
#include "app/Version.h"
#include "bench/FirstFrame.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    const auto start = startupclock::processStart();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara"));
    QApplication::setApplicationVersion(QString::fromLatin1(app::kVersion));
    QApplication::setDesktopFileName(QStringLiteral(VELTARA_APP_ID));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Veltara"), &window));
    layout->addWidget(new QPushButton(QStringLiteral("Close"), &window));
    auto* firstFrame = new startupclock::FirstFrame(window, start);
    window.show();
    QApplication::exec();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.2f %ld\n", firstFrame->elapsedMs, usage.ru_maxrss);
    return 0;
}
