#include "Application.h"
#include "frmMain.h"

#include <QIcon>
#include <QScreen>

#include <algorithm>

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Veltara"));
    Application::setApplicationVersion(QStringLiteral(VELTARA_VERSION));
    Application::setDesktopFileName(QStringLiteral(VELTARA_APP_ID));
    Application::setWindowIcon(QIcon(QStringLiteral(":/" VELTARA_APP_ID ".svg")));

    TForm1 form;
    // Centred on the primary screen, never above or left of it.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    form.move(std::max(screen.left(), screen.left() + (screen.width() - form.width()) / 2),
              std::max(screen.top(), screen.top() + (screen.height() - form.height()) / 2));
    form.show();
    return app.exec();
}
