// The application object catches what escapes an event handler, shows it in
// an error box, and the program goes on.
#include "Application.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Application, ShowsAnEscapedExceptionAndGoesOn)
{
    QPushButton button("throw");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&clicks] {
        ++clicks;
        throw std::runtime_error("Axis Maximum Value must be >= Minimum");
    });
    button.show();

    QString shown;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, qApp, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(shown.toStdString(), "Axis Maximum Value must be >= Minimum");
        shown.clear();
    }
    EXPECT_EQ(clicks, 2);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    Application::setApplicationName("Veltara");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
