/*
 * Names the application before the main window is built, shows the form with an icon from the
 * built-in resources, and returns the event loop's result as exit code.
 */
#include "app/Version.h"
#include "ui/Application.h"
#include "ui/StartUp.h"
#include "ui/frmMain.h"

int main(int argc, char* argv[])
{
    ui::Application application(argc, argv);
    ui::Application::setApplicationName(QStringLiteral("Veltara"));
    ui::Application::setApplicationVersion(QString::fromLatin1(app::kVersion));
    ui::Application::setDesktopFileName(QStringLiteral(VELTARA_APP_ID));

    ui::TForm1 form;
    ui::showMainWindow(form, QStringLiteral(":/" VELTARA_APP_ID ".svg"));
    return ui::Application::exec();
}
