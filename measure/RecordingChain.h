#pragma once

#include "level/Chain.h"
#include "measure/Measurement.h"

// A recording followed through a signal chain: it is the chain's start, a
// digital point at its r.m.s. level (AES17) with its crest factor (true peak
// over r.m.s.) in place of a waveform.
namespace measure {

// A chain that starts with an adc, or a silent recording, is refused with
// the error at stage 1 or 0.
level::ChainResult followRecording(const ChannelFigures& figures, const level::Chain& chain,
                                   const level::ChainSettings& settings);

} // namespace measure
