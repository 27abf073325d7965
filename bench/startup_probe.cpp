// One start of the program, measured from within: the time from the start of
// main to the end of the chart's first complete drawing, and the peak resident
// memory of the process. It starts the window as the program does. Prints
// "<milliseconds> <kilobytes>" and exits; scripts/run-benchmarks.sh takes the
// median of many runs and sets them beside startup_bare.
#include "Application.h"
#include "LevelChart.h"
#include "StartUp.h"
#include "frmMain.h"

#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[])
{
    const auto start = std::chrono::steady_clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    TForm1 form;
    double elapsed = -1;
    auto* chart = form.findChild<LevelChart*>(QStringLiteral("Chart1"));
    QObject::connect(chart, &LevelChart::afterDraw, &form, [&] {
        if (elapsed >= 0)
            return;
        elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    showMainWindow(form, QStringLiteral(":/" VELTARA_APP_ID ".svg"));
    app.exec();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.2f %ld\n", elapsed, usage.ru_maxrss);
    return 0;
}
