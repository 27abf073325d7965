/*
 * Turns a recording's measured figures into the starting quantity of a signal chain and hands the
 * evaluation to level::evaluateChain. Both the r.m.s. level and the crest factor must exist, and
 * the chain must not open with an adc; otherwise the result carries just an error.
 */
#include "measure/RecordingChain.h"

#include "level/QuotedText.h"
#include "measure/Figures.h"

#include <algorithm>

namespace measure {

level::ChainResult followRecording(const ChannelFigures& figures, const level::Chain& chain,
                                   const level::ChainSettings& settings)
{
    level::ChainResult result;
    const std::optional<double> rms = rmsDbfs(figures);
    const std::optional<double> crest = crestFactorDb(figures);
    if (!rms || !crest) {
        result.error = level::ChainError{0, "input", "the recording is silent: it has no level to follow"};
        return result;
    }
    // Both emptiness tests must precede front(), which is undefined on an empty container. Only
    // the very first step is examined here.
    if (!chain.stages.empty() && !chain.stages.front().steps.empty() &&
        chain.stages.front().steps.front().kind == level::StepKind::Adc) {
        result.error = level::ChainError{
            1, level::cleaned(level::stageText(chain.stages.front(), settings.decimalSeparator)),
            "a recording is digital already: start the chain after the adc"};
        return result;
    }
    level::Quantity start;
    start.number = *rms;
    start.unit = level::plainUnit(level::QuantityKind::dBFS);
    // A copy, since the caller's settings are const: all but the waveform's shape and crest factor
    // carry over. A crest factor outside the limits is moved to the nearer one, not refused.
    level::ChainSettings recording = settings;
    recording.conversion.waveform.shape = level::WaveShape::CrestFactor;
    recording.conversion.waveform.crestFactorDb = std::clamp(*crest, level::kMinCrestFactorDb,
                                                             level::kMaxCrestFactorDb);
    return level::evaluateChain(start, chain, recording);
}

} // namespace measure
