#include "Application.h"

#include <QMessageBox>

#include <exception>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showError(QString::fromUtf8(error.what()));
    } catch (...) {
        showError(tr("An unknown error occurred."));
    }
    return false;
}

void Application::showError(const QString& message)
{
    QMessageBox::critical(activeWindow(), applicationDisplayName(), message);
}
