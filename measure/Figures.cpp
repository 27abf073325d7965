/*
 * Converts linear figures, where full scale is 1, to dB, percent, dBu and volts, and words the
 * notice for a file cut short. The levels in dB all go through one logarithm that gives no value
 * for zero, and the callers pass that on or turn it into minus infinity.
 */
#include "measure/Figures.h"

#include "level/NumberText.h"
#include "level/Quantity.h"

#include <cmath>

namespace measure {
namespace {

// A full-scale sine's plain r.m.s. against its peak.
const double kSineRms = 1.0 / std::sqrt(2.0);

} // namespace

std::optional<double> dbfs(double amplitude)
{
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(amplitude > 0.0))
        return std::nullopt;
    return 20.0 * std::log10(amplitude);
}

std::optional<double> rmsDbfs(const ChannelFigures& figures)
{
    // Dividing by the sine's 0.7071 lifts the plain r.m.s. by 3.01 dB.
    return dbfs(figures.rms / kSineRms);
}

std::optional<double> crestFactorDb(const ChannelFigures& figures)
{
    if (!(figures.rms > 0.0))
        return std::nullopt;
    // The larger peak is taken, so this is never below the crest factor of the samples alone. A
    // peak of 1 over an r.m.s. of 0.7071 gives 3.01 dB.
    return dbfs(std::max(figures.truePeak, figures.samplePeak) / figures.rms);
}

std::optional<double> crestFactorSamplePeakDb(const ChannelFigures& figures)
{
    if (!(figures.rms > 0.0))
        return std::nullopt;
    return dbfs(figures.samplePeak / figures.rms);
}

double dcPercent(const ChannelFigures& figures)
{
    // A mean of 0.002 reads 0.2 %.
    return 100.0 * figures.mean;
}

std::optional<AtAlignment> atAlignment(const ChannelFigures& figures, double fullScaleDbu)
{
    const std::optional<double> rms = rmsDbfs(figures);
    if (!rms)
        return std::nullopt;
    // 0 dBFS: the r.m.s. of a full-scale sine, whose peak is full scale.
    const double fullScaleRmsVolts = level::dbuVolts(fullScaleDbu);
    // dBu gives r.m.s. volts, so the peaks need the sine's factor of the square root of 2.
    const double fullScalePeakVolts = fullScaleRmsVolts * std::sqrt(2.0);
    AtAlignment at;
    // With 0 dBFS at +18 dBu, an r.m.s. of -20 dBFS is -2 dBu.
    at.rmsDbu = fullScaleDbu + *rms;
    at.rmsVolts = level::dbuVolts(at.rmsDbu);
    at.samplePeakVolts = fullScalePeakVolts * figures.samplePeak;
    // A peak of zero becomes minus infinity here, and 0 V in the line above.
    at.samplePeakDbu = fullScaleDbu + dbfs(figures.samplePeak).value_or(-HUGE_VAL);
    at.truePeakVolts = fullScalePeakVolts * figures.truePeak;
    at.truePeakDbu = fullScaleDbu + dbfs(figures.truePeak).value_or(-HUGE_VAL);
    return at;
}

std::string truncationText(const AudioInfo& info, std::string_view decimalSeparator)
{
    if (!info.truncated())
        return {};
    const auto length = [&](std::int64_t frames) {
        return level::formatFixed(info.secondsOf(frames), 3, decimalSeparator) + " s (" + std::to_string(frames) +
               " frames)";
    };
    return "the file ends at " + length(info.frames) + " where its header declares " + length(info.declaredFrames) +
           ": measured as far as it goes";
}

} // namespace measure
