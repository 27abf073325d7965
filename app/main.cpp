#include "Application.h"
#include "WindowPlacement.h"
#include "frmMain.h"

#include <QIcon>

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Veltara"));
    Application::setApplicationVersion(QStringLiteral(VELTARA_VERSION));
    Application::setDesktopFileName(QStringLiteral(VELTARA_APP_ID));
    Application::setWindowIcon(QIcon(QStringLiteral(":/" VELTARA_APP_ID ".svg")));

    TForm1 form;
    showCentred(form);
    return app.exec();
}
