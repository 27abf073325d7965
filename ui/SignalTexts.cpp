/*
 * Words the tone, its refusals and the meter's readings for display, and picks the shape a
 * waveform plays as. The functions keep no state: a level in dBFS becomes dBu by adding the dBu
 * value of full scale, and the caller passes in the decimal separator.
 */
#include "ui/SignalTexts.h"

#include "level/Alignments.h"
#include "level/LevelSheet.h"
#include "level/NumberText.h"
#include "ui/controls/LevelMeterBar.h"

#include <QCoreApplication>

#include <cmath>

namespace ui {
namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ui::SignalWindow", text);
}

QString signedFixed(double value, const QString& separator)
{
    return QString::fromStdString(level::signedFixed(value, 2, separator.toStdString()));
}

} // namespace

level::WaveShape toneShapeOf(const level::Waveform& waveform)
{
    return waveform.shape == level::WaveShape::CrestFactor ? level::WaveShape::Sine : waveform.shape;
}

QString toneText(const dsp::Tone& tone, double rmsDbfs, double fullScaleDbu, const QString& decimalSeparator)
{
    const std::string separator = decimalSeparator.toStdString();
    // With full scale at 18 dBu, a level of -18 dBFS reads as 0.00 dBu.
    return tr("%1 Hz %2, %3 dBFS = %4 dBu at %5")
        .arg(QString::fromStdString(level::plainNumber(tone.frequency, separator)),
             QString::fromStdString(std::string(level::waveformName(tone.shape))),
             signedFixed(rmsDbfs, decimalSeparator), signedFixed(rmsDbfs + fullScaleDbu, decimalSeparator),
             QString::fromStdString(level::alignmentText(fullScaleDbu, separator)));
}

std::optional<QString> toneRefusal(std::optional<double> rmsDbfs, double peak, const QString& decimalSeparator)
{
    if (!rmsDbfs)
        return tr("Nothing plays: the reading of 0 V has no level.");
    // A peak of exactly 1.0 is 0 dBFS and still plays; one of 2.0 is refused as about 6.02 dBFS.
    if (peak > 1.0)
        return tr("Nothing plays: this tone would pass full scale (its peak would be %1 dBFS).")
            .arg(signedFixed(20.0 * std::log10(peak), decimalSeparator));
    return std::nullopt;
}

QString meterLevelText(double dBFS, double fullScaleDbu, const QString& decimalSeparator)
{
    // Negated so that NaN, like minus infinity, reads as no signal.
    if (!(dBFS > controls::LevelMeterBar::kFloorDbfs - 60.0))
        return tr("no signal");
    return tr("%1 dBFS = %2 dBu")
        .arg(signedFixed(dBFS, decimalSeparator), signedFixed(dBFS + fullScaleDbu, decimalSeparator));
}

QString ballisticsName(dsp::Ballistics ballistics)
{
    // Without a default case, compilers can warn here when an enumerator is added.
    switch (ballistics) {
    case dsp::Ballistics::Fast:
        return tr("Fast (r.m.s., 300 ms)");
    case dsp::Ballistics::PpmType1:
        return tr("PPM (IEC 60268-10 Type I)");
    case dsp::Ballistics::Vu:
        return tr("VU (IEC 60268-17)");
    }
    return {};
}

} // namespace ui
