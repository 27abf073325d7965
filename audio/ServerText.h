#pragma once

#include <QCoreApplication>
#include <QString>

namespace audio {

// Why a stream does not open when Qt Multimedia has no sound server: 6.4
// reaches the server once per process and never one started after it, nor
// one killed and started again (it lists the old one's devices still).
inline QString unreachableServerText()
{
    return QCoreApplication::translate("audio", "The sound server cannot be reached; a sound server started after "
                                                "this program is reached once the program is started again.");
}

} // namespace audio
