#include "ui/Application.h"
#include "ui/StartUp.h"
#include "ui/frmMain.h"

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);
    ui::Application::setApplicationName(QStringLiteral("Veltara"));
    ui::Application::setApplicationVersion(QStringLiteral(VELTARA_VERSION));
    ui::Application::setDesktopFileName(QStringLiteral(VELTARA_APP_ID));

    ui::TForm1 form;
    ui::showMainWindow(form, QStringLiteral(":/" VELTARA_APP_ID ".svg"));
    return ui::Application::exec();
}
