// The main of the widget suites.
#include "tests/support/QtTests.h"

#include <QByteArray>
#include <QtGlobal>

int main(int argc, char* argv[])
{
    // Nothing here plays or records: the machine's own sound server is never
    // reached, whatever a window beside the main one lists.
    qputenv("PULSE_SERVER", QByteArrayLiteral("unix:/nonexistent/veltara-tests-play-nothing"));
    return runQtTests(argc, argv);
}
