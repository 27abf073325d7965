#pragma once

#include <optional>
#include <string_view>

// The shape of the signal, which decides what its peak and its rectified
// average are for a given r.m.s. voltage.
namespace level {

enum class WaveShape { Sine, Square, Triangle, CrestFactor };

// The crest factors in dB a waveform can be given: from a square's up.
constexpr double kMinCrestFactorDb = 0.0;
constexpr double kMaxCrestFactorDb = 100.0;

struct Waveform {
    WaveShape shape = WaveShape::Sine;
    double crestFactorDb = 0.0; // read only for WaveShape::CrestFactor

    // Peak over r.m.s.: the square root of 2 for a sine, 1 for a square, the
    // square root of 3 for a triangle.
    double crestFactor() const;
    double crestFactorInDb() const;
    // How far the peak stands above a sine's of the same r.m.s. value, in dB:
    // 0 for a sine, -3.01 for a square.
    double peakOverSineDb() const;
    // Rectified average over r.m.s., known for the named shapes only.
    std::optional<double> averageFactor() const;
};

// "sine", "square", "triangle"; "crest factor" for a crest factor alone.
std::string_view waveformName(WaveShape shape);
std::optional<WaveShape> waveShapeNamed(std::string_view name);

// A crest factor in dB a waveform can have: 0 (a square) and above, and finite.
bool isCrestFactorDb(double dB);

} // namespace level
