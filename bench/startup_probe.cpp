// One start of the program, as the program starts it (main.cpp): the time
// from the start of the process to the end of the window's first complete
// frame, and the peak resident memory of the process. Prints
// "<milliseconds> <kilobytes>" and exits; scripts/run-benchmarks.sh starts it
// through startup_launch many times, in turns with startup_bare, and sets the
// medians side by side.
#include "app/Version.h"
#include "bench/FirstFrame.h"
#include "ui/Application.h"
#include "ui/StartUp.h"
#include "ui/frmMain.h"

#include <sys/resource.h>

#include <cstdio>

int main(int argc, char* argv[])
{
    const auto start = startupclock::processStart();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application application(argc, argv);
    ui::Application::setApplicationName(QStringLiteral("Veltara"));
    ui::Application::setApplicationVersion(QString::fromLatin1(app::kVersion));
    ui::Application::setDesktopFileName(QStringLiteral(VELTARA_APP_ID));

    ui::TForm1 form;
    auto* firstFrame = new startupclock::FirstFrame(form, start);
    ui::showMainWindow(form, QStringLiteral(":/" VELTARA_APP_ID ".svg"));
    ui::Application::exec();
    // The icon is loaded after the first frame; loaded before, it would count.
    if (firstFrame->iconSetAtFrame)
        std::fprintf(stderr, "startup_probe: the icon was loaded before the first frame\n");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.2f %ld\n", firstFrame->elapsedMs, usage.ru_maxrss);
    return 0;
}
