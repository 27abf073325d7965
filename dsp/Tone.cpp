/*
 * Gets a tone's peak from its harmonics at the given rate and level.
 */
#include "dsp/Tone.h"

#include "dsp/ToneHarmonics.h"

namespace dsp {

double tonePeak(const Tone& tone, double rmsDbfs, int rate)
{
    return harmonicPeak(tone.shape, harmonicsOf(tone.shape, tone.frequency, rate, rmsDbfs));
}

} // namespace dsp
