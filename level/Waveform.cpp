/*
 * Derives peak and rectified average factors from a signal's shape, and converts shapes to and
 * from their names. Everything about the peak goes through crestFactor, so the decibel figures
 * follow from the same ratio. A waveform given only by its crest factor has a peak but no known
 * average, and callers must handle that empty result.
 */
#include "level/Waveform.h"

#include "level/LevelSheet.h"
#include "level/NumberText.h"

#include <cmath>

namespace level {
namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kPi = 3.141592653589793;

} // namespace

double Waveform::crestFactor() const
{
    switch (shape) {
    case WaveShape::Sine:
        return kSqrt2;
    case WaveShape::Square:
        return 1.0;
    case WaveShape::Triangle:
        return kSqrt3;
    case WaveShape::CrestFactor:
        // Decibels of a voltage ratio, hence 20: about 6.02 dB gives a peak of twice the r.m.s.
        // value.
        return std::pow(10.0, crestFactorDb / 20.0);
    }
    return kSqrt2;
}

double Waveform::crestFactorInDb() const
{
    return shape == WaveShape::CrestFactor ? crestFactorDb : 20.0 * std::log10(crestFactor());
}

// A triangle gives 20 log10(1.732 / 1.414), about 1.76 dB.
double Waveform::peakOverSineDb() const
{
    return 20.0 * std::log10(crestFactor() / kSqrt2);
}

std::optional<double> Waveform::averageFactor() const
{
    switch (shape) {
    case WaveShape::Sine:
        // A rectified sine averages 2/π of its peak, and the peak is √2 times the r.m.s. value:
        // about 0.900. A triangle averages half its peak, about 0.866.
        return 2.0 * kSqrt2 / kPi;
    case WaveShape::Square:
        return 1.0;
    case WaveShape::Triangle:
        return kSqrt3 / 2.0;
    case WaveShape::CrestFactor:
        break;
    }
    return std::nullopt;
}

std::string_view waveformName(WaveShape shape)
{
    switch (shape) {
    case WaveShape::Sine:
        return "sine";
    case WaveShape::Square:
        return "square";
    case WaveShape::Triangle:
        return "triangle";
    case WaveShape::CrestFactor:
        return "crest factor";
    }
    return {};
}

std::optional<WaveShape> waveShapeNamed(std::string_view name)
{
    // The crest factor shape is left out because its name alone lacks the decibels it needs.
    for (WaveShape shape : {WaveShape::Sine, WaveShape::Square, WaveShape::Triangle})
        if (name == waveformName(shape))
            return shape;
    return std::nullopt;
}

// NaN fails both comparisons, and the upper limit keeps infinity out.
bool isCrestFactorDb(double dB)
{
    return dB >= kMinCrestFactorDb && dB <= kMaxCrestFactorDb;
}

std::string waveformText(const Waveform& waveform, WaveformWording wording, std::optional<int> decimals,
                         std::string_view decimalSeparator)
{
    const bool sentence = wording == WaveformWording::Sentence;
    if (waveform.shape == WaveShape::CrestFactor) {
        const double dB = waveform.crestFactorDb;
        return std::string(sentence ? "crest factor of " : "crest factor ") +
               (decimals ? formatFixed(dB, *decimals, decimalSeparator) : plainNumber(dB, decimalSeparator)) + " dB";
    }
    const std::string name(waveformName(waveform.shape));
    // A sentence says "square wave" but plain "sine".
    return sentence && waveform.shape != WaveShape::Sine ? name + " wave" : name;
}

} // namespace level
