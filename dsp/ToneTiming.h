#pragma once

// How long a tone takes to change, wherever it is made: the raised-cosine
// fades at its start and end (and a crossfade to another frequency), and the
// gain ramp to another level.
namespace dsp {

inline constexpr double kToneFadeSeconds = 0.010;
inline constexpr double kToneRampSeconds = 0.020;

} // namespace dsp
