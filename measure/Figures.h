#pragma once

#include "measure/Measurement.h"

#include <optional>
#include <string>
#include <string_view>

// The figures of a measurement in dB, and at an alignment in dBu and volts
// (0 dBu = the square root of 0.6 V).
namespace measure {

// 20 log10 of an amplitude against full scale; none for 0.
std::optional<double> dbfs(double amplitude);

// The r.m.s. in dBFS by the AES17 rule: a full-scale sine reads 0 dBFS, so a
// plain r.m.s. 3.01 dB below full scale reads 0.
std::optional<double> rmsDbfs(const ChannelFigures& figures);

// True peak over r.m.s. in dB (3.01 for a sine); none in silence.
std::optional<double> crestFactorDb(const ChannelFigures& figures);
// Sample peak over r.m.s. in dB: the crest factor the samples alone show.
std::optional<double> crestFactorSamplePeakDb(const ChannelFigures& figures);

// The DC offset in percent of full scale.
double dcPercent(const ChannelFigures& figures);

// The figures where 0 dBFS stands for `fullScaleDbu`: the r.m.s. (AES17) as
// dBu and volts, the peaks as peak volts and as the dBu of the sine with
// that peak.
struct AtAlignment {
    double rmsDbu = 0.0;
    double rmsVolts = 0.0;
    double samplePeakVolts = 0.0;
    double samplePeakDbu = 0.0;
    double truePeakVolts = 0.0;
    double truePeakDbu = 0.0;
};

// None in silence (no level).
std::optional<AtAlignment> atAlignment(const ChannelFigures& figures, double fullScaleDbu);

// For a file cut short, what is there against what its header declares:
// "the file ends at 12.000 s (576000 frames) where its header declares
// 60.000 s (2880000 frames): measured as far as it goes"; empty for a whole file.
std::string truncationText(const AudioInfo& info, std::string_view decimalSeparator);

} // namespace measure
