#pragma once

// The private PulseAudio server's output and input as Qt Multimedia lists
// them; null devices where it does not.
#include "tests/support/PulseServer.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace testsupport {

inline QAudioDevice testOutput()
{
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        if (device.description() == QLatin1String(PulseServer::kOutputName))
            return device;
    return {};
}

inline QAudioDevice testInput()
{
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        if (device.description() == QLatin1String(PulseServer::kInputName))
            return device;
    return {};
}

} // namespace testsupport
