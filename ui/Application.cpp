/*
 * Routes event delivery through a notify() that catches whatever a handler throws and passes its
 * text to showErrorBox().
 */
#include "ui/Application.h"

#include <QMessageBox>

#include <exception>

namespace ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(tr("An unknown error occurred."));
    }
    // After an exception the event is reported as not handled.
    return false;
}

void showErrorBox(const QString& message)
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), message);
}

} // namespace ui
