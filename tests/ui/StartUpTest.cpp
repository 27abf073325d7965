// The window as the program starts it: its first frame drawn without the
// sound libraries: the "Signal" window's sound runs in a process of its own.
#include "tests/support/MappedLibraries.h"
#include "ui/StartUp.h"
#include "ui/frmMain.h"

#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the paint events of the window it watches.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& window) : QObject(&window) { window.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

TEST(StartUp, TheFirstFrameLoadsNoSoundLibrary)
{
    ui::TForm1 form;
    auto* count = new PaintCount(form);
    ui::showMainWindow(form, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return count->paints > 0; }));
    for (const char* library : {"libQt6Multimedia.so", "libpulse.so", "libgssapi_krb5.so", "libkrb5.so"})
        EXPECT_FALSE(testsupport::isMapped(library)) << library;
}

} // namespace
