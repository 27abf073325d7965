#pragma once

#include <QApplication>

namespace ui {

// The application object. An exception that escapes an event handler is shown
// in an error box with its message, and the program goes on; nothing unwinds
// through Qt's event dispatch.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The application's error box: the message, titled with the program's name.
void showErrorBox(const QString& message);

} // namespace ui
