/*
 * Works out from a recorded tone what level in dBu 0 dBFS stands for, or why the recording cannot
 * tell, and puts either into words. The loudest channel supplies the r.m.s. and crest factor,
 * while the timeline shows whether the level holds over the middle of the recording. The tests run
 * from silence through length and steadiness to crest factor, and the first that fails ends the
 * work with its reason. The full-scale level is set after the last test, so its presence tells the
 * text which of its two forms to take.
 */
#include "measure/Calibration.h"

#include "level/Alignments.h"
#include "level/NumberText.h"
#include "measure/Figures.h"

#include <algorithm>
#include <cmath>

namespace measure {
namespace {

// A sine's peak is the square root of 2 times its r.m.s., which makes about 3.01 dB.
const double kSineCrestDb = 20.0 * std::log10(std::sqrt(2.0));

std::string dbText(double dB, std::string_view decimalSeparator, bool sign)
{
    // Never "-0.0".
    const double rounded = std::round(dB * 10.0) / 10.0;
    std::string text = level::formatFixed(rounded == 0.0 ? 0.0 : rounded, 1, decimalSeparator);
    if (sign && rounded > 0.0)
        text.insert(0, "+");
    return text;
}

// The spread in dB of the 100 ms levels over the middle 80 % of the recording.
std::optional<double> middleSpreadDb(const Measurement& measurement)
{
    const std::vector<TimelinePoint>& timeline = measurement.timeline;
    // Integer division trims whole points: 57 points leave 5 to 51, and fewer than 10 are all
    // kept.
    const std::size_t first = timeline.size() / 10;
    const std::size_t end = timeline.size() - timeline.size() / 10;
    std::optional<double> low;
    std::optional<double> high;
    for (std::size_t i = first; i < end; ++i) {
        const std::optional<double> dB = dbfs(timeline[i].rms);
        if (!dB)
            return HUGE_VAL; // silence in the middle: no steady tone
        low = std::min(low.value_or(*dB), *dB);
        high = std::max(high.value_or(*dB), *dB);
    }
    // No level was seen, which happens only with an empty timeline: a single point already gives a
    // spread of 0.
    if (!low)
        return std::nullopt;
    return *high - *low;
}

// The power of the middle 80 % over that of the whole, in dB.
double middleOverWholeDb(const Measurement& measurement)
{
    const std::vector<TimelinePoint>& timeline = measurement.timeline;
    const std::size_t first = timeline.size() / 10;
    const std::size_t end = timeline.size() - timeline.size() / 10;
    double middle = 0.0;
    double whole = 0.0;
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        // Powers are summed, since r.m.s. values of separate stretches cannot be averaged
        // directly.
        const double power = timeline[i].rms * timeline[i].rms;
        whole += power;
        if (i >= first && i < end)
            middle += power;
    }
    // The whole includes the middle, so a middle above zero also keeps the divisor below above
    // zero.
    if (!(middle > 0.0) || end <= first)
        return 0.0;
    // With 100 points of equal power but the first and last 10 silent, the means are 1 and 0.8, so
    // the middle lies 0.97 dB above the whole.
    return 10.0 *
           std::log10((middle / static_cast<double>(end - first)) / (whole / static_cast<double>(timeline.size())));
}

} // namespace

Calibration calibrate(const Measurement& measurement, double toneDbu)
{
    Calibration calibration;
    // The loudest channel carries the tone; a channel left silent beside it does no harm.
    const auto loudest = std::max_element(measurement.channels.begin(), measurement.channels.end(),
                                          [](const ChannelFigures& a, const ChannelFigures& b) {
                                              return a.rms < b.rms;
                                          });
    // With no channels max_element returns the end, which must be ruled out before it is
    // dereferenced.
    if (loudest == measurement.channels.end() || !rmsDbfs(*loudest)) {
        calibration.notSteady = "the recording is silent";
        return calibration;
    }
    calibration.toneDbfs = *rmsDbfs(*loudest);
    const std::optional<double> spread = middleSpreadDb(measurement);
    if (!spread) {
        calibration.notSteady = "it is too short to tell whether its level is steady";
        return calibration;
    }
    // Silence in the middle arrives as an infinite spread, so it fails here too and is told apart
    // by isfinite.
    if (*spread > kSteadyToleranceDb) {
        calibration.notSteady = std::isfinite(*spread)
                                    ? "its level varies by " + dbText(*spread, ".", false) + " dB over its middle 80 %"
                                    : "it falls silent in its middle 80 %";
        return calibration;
    }
    const double crest = *crestFactorDb(*loudest);
    if (std::fabs(crest - kSineCrestDb) > kSteadyToleranceDb) {
        calibration.notSteady = "its crest factor is " + dbText(crest, ".", false) + " dB, and a sine's is 3.0 dB";
        return calibration;
    }
    // The tone's level over the middle, clear of its fades or of silence before and after it.
    calibration.toneDbfs += middleOverWholeDb(measurement);
    // A tone of +4 dBu that reads -14.3 dBFS puts 0 dBFS at +18.3 dBu.
    calibration.fullScaleDbu = toneDbu - calibration.toneDbfs;
    return calibration;
}

std::string calibrationText(const Calibration& calibration, std::string_view decimalSeparator)
{
    if (!calibration.fullScaleDbu)
        return "No steady sine: " + calibration.notSteady + ", so it gives no alignment.\n";
    const double fullScale = *calibration.fullScaleDbu;
    std::string text = "0 dBFS = " + dbText(fullScale, decimalSeparator, true) + " dBu\n";
    for (const level::Alignment& alignment : level::alignmentTable()) {
        // Rounded to the tenth that is printed, so that a distance shown would never be "0.0 dB":
        // 18.04 against 18 counts as "at".
        const double distance = std::round((fullScale - alignment.fullScaleDbu) * 10.0) / 10.0;
        if (distance == 0.0)
            text += "at " + std::string(alignment.name) + "\n";
        else
            text += dbText(std::fabs(distance), decimalSeparator, false) + " dB " +
                    (distance > 0 ? "above " : "below ") + std::string(alignment.name) + "\n";
    }
    return text;
}

} // namespace measure
