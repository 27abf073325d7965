// The application object catches what escapes an event handler, shows it in
// an error box, and the program goes on.
#include "ui/Application.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// An object whose event handler fails.
class Failing : public QObject {
public:
    int events = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++events;
        throw std::runtime_error("Axis Maximum Value must be >= Minimum");
    }
};

TEST(Application, ShowsAnEscapedExceptionAndGoesOn)
{
    Failing failing;
    QString shown;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, qApp, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        QEvent event(QEvent::User);
        EXPECT_FALSE(QApplication::sendEvent(&failing, &event));
        EXPECT_EQ(shown.toStdString(), "Axis Maximum Value must be >= Minimum");
        shown.clear();
    }
    EXPECT_EQ(failing.events, 2);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir settingsFolder; // never the user's settings
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    ui::Application app(argc, argv);
    ui::Application::setApplicationName("Veltara");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
