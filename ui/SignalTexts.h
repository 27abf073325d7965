#pragma once

#include "level/Waveform.h"
#include "dsp/LevelMeter.h"
#include "dsp/ToneGenerator.h"

#include <QString>

#include <optional>

// The words of the "Signal" window: what plays, why nothing does, and what
// the meter reads, in dBFS and in dBu at the alignment in force.
namespace ui {

// The tone a waveform makes: a sine, square or triangle as it is; a crest
// factor alone has no shape, so a sine plays for it.
level::WaveShape toneShapeOf(const level::Waveform& waveform);

// "997 Hz sine, -18.00 dBFS = 0.00 dBu at EBU R68"
QString toneText(const dsp::Tone& tone, double rmsDbfs, double fullScaleDbu, const QString& decimalSeparator);

// Why the tone cannot play at `rmsDbfs`, or none when it can: no level
// (0 V), or a peak past full scale, which it gives.
std::optional<QString> toneRefusal(std::optional<double> rmsDbfs, double peak, const QString& decimalSeparator);

// "-18.00 dBFS = 0.00 dBu"; "no signal" below the meter's floor.
QString meterLevelText(double dBFS, double fullScaleDbu, const QString& decimalSeparator);

// The meter's name for each ballistics, as the choice lists them.
QString ballisticsName(dsp::Ballistics ballistics);

} // namespace ui
