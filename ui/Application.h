#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler is shown
// in an error box with its message, and the program goes on; nothing unwinds
// through Qt's event dispatch.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void showError(const QString& message);
};
