#include "ui/Application.h"
#include "ui/StartUp.h"
#include "ui/frmMain.h"

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Veltara"));
    Application::setApplicationVersion(QStringLiteral(VELTARA_VERSION));
    Application::setDesktopFileName(QStringLiteral(VELTARA_APP_ID));

    TForm1 form;
    showMainWindow(form, QStringLiteral(":/" VELTARA_APP_ID ".svg"));
    return Application::exec();
}
