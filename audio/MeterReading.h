#pragma once

#include "dsp/LevelMeter.h"

#include <QMetaType>

#include <vector>

namespace audio {

// What the input meter reads now, a channel at a time.
struct MeterReading {
    std::vector<dsp::ChannelLevel> channels;
};

} // namespace audio

Q_DECLARE_METATYPE(audio::MeterReading)
