#pragma once

#include <QCoreApplication>
#include <QString>

namespace audio {

// Why a stream does not open when Qt Multimedia has no sound server. 6.4
// connects once per process: after its server dies it tries again once,
// three seconds later, and then never; it never finds a server started
// after the program; and it keeps listing the dead server's devices.
inline QString unreachableServerText()
{
    return QCoreApplication::translate("audio", "The sound server cannot be reached; a sound server started after "
                                                "this program is reached once the program is started again.");
}

// The same in the "Signal" window, whose sound host is started again then
// and so reaches a server started later.
inline QString lostServerText()
{
    return QCoreApplication::translate("audio",
                                       "The sound server cannot be reached; the devices are looked for again.");
}

} // namespace audio
