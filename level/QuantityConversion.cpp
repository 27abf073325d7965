#include "level/Quantity.h"

#include "level/References.h"

#include <cmath>
#include <limits>
#include <string>

namespace level {
namespace {

constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kDbuVVolts = 1e-6;

// As the window's dBm references: the squared voltage over the load in
// kiloohms; where the square leaves the normal doubles, the same in two logarithms.
double dBmLevel(double volts, double load)
{
    const double squared = volts * volts;
    if (squared >= std::numeric_limits<double>::min() && std::isfinite(squared))
        return 10.0 * std::log10(squared / (load / 1000.0));
    return 20.0 * std::log10(volts) - 10.0 * std::log10(load / 1000.0);
}

// The voltage `dB` above `refVolts`. Where the factor alone leaves the normal
// doubles, the sum is taken in decibels first.
double voltsOfLevel(double refVolts, double dB)
{
    const double factor = std::pow(10.0, dB / 20.0);
    if (factor >= std::numeric_limits<double>::min() && std::isfinite(factor))
        return refVolts * factor;
    return std::pow(10.0, (dB + 20.0 * std::log10(refVolts)) / 20.0);
}

Conversion failed(std::string why)
{
    return Conversion{std::nullopt, std::move(why)};
}

Conversion checked(double value, std::string_view what)
{
    if (!std::isfinite(value))
        return failed(std::string(what) + " is beyond the range of numbers this program computes with");
    return Conversion{value, {}};
}

} // namespace

double loadOf(const Unit& unit, const ConversionSettings& settings)
{
    return unit.loadOhms.value_or(settings.defaultLoadOhms);
}

double fullScaleVolts(const ConversionSettings& settings)
{
    return DbuToVolts(settings.fullScaleDbu);
}

Conversion toVoltsRms(const Quantity& quantity, const ConversionSettings& settings)
{
    const double v = quantity.value();
    const double load = loadOf(quantity.unit, settings);
    if (!std::isfinite(v))
        return failed("the quantity is no number");
    const bool needsLoad = quantity.unit.kind == QuantityKind::dBm || quantity.unit.kind == QuantityKind::Watts;
    if (needsLoad && !(load > 0.0 && std::isfinite(load)))
        return failed("the load must be a number of ohms above zero");

    double volts = 0.0;
    switch (quantity.unit.kind) {
    case QuantityKind::VoltsRms:
        return checked(v, "the voltage");
    case QuantityKind::VoltsPeak:
        return checked(v / kSqrt2, "the voltage");
    case QuantityKind::VoltsPeakToPeak:
        return checked(v / (2.0 * kSqrt2), "the voltage");
    case QuantityKind::Watts:
        if (v < 0.0)
            return failed("a power below 0 W has no voltage");
        return checked(std::sqrt(v * load), "the voltage");
    case QuantityKind::dBu:
        volts = voltsOfLevel(kDbuReferenceVolts, v);
        break;
    case QuantityKind::dBV:
        volts = voltsOfLevel(1.0, v);
        break;
    case QuantityKind::dBm:
        volts = voltsOfLevel(std::sqrt(load / 1000.0), v);
        break;
    case QuantityKind::dBFS: {
        const double fullScale = fullScaleVolts(settings);
        if (!(fullScale > 0.0 && std::isfinite(fullScale)))
            return failed("the dBu level of 0 dBFS is beyond the range of numbers this program computes with");
        volts = voltsOfLevel(fullScale, v);
        break;
    }
    case QuantityKind::dBuV:
        volts = voltsOfLevel(kDbuVVolts, v);
        break;
    }
    // Below the smallest normal double a voltage loses digits; such a level is refused.
    if (!(volts >= std::numeric_limits<double>::min()) || !std::isfinite(volts))
        return failed("the level is beyond the range of voltages this program computes with");
    return Conversion{volts, {}};
}

Conversion fromVoltsRms(double volts, const Unit& unit, const ConversionSettings& settings)
{
    if (!std::isfinite(volts))
        return failed("the voltage is no number");
    const double load = loadOf(unit, settings);
    const bool needsLoad = unit.kind == QuantityKind::dBm || unit.kind == QuantityKind::Watts;
    if (needsLoad && !(load > 0.0 && std::isfinite(load)))
        return failed("the load must be a number of ohms above zero");
    if (isLevel(unit.kind) && !(volts > 0.0))
        return failed("a voltage of 0 V or below has no level");

    switch (unit.kind) {
    case QuantityKind::VoltsRms:
        return checked(volts / unit.scale, "the voltage");
    case QuantityKind::VoltsPeak:
        return checked(volts * kSqrt2 / unit.scale, "the voltage");
    case QuantityKind::VoltsPeakToPeak:
        return checked(volts * (2.0 * kSqrt2) / unit.scale, "the voltage");
    case QuantityKind::Watts:
        if (volts < 0.0)
            return failed("a voltage below 0 V has no power");
        return checked(volts * volts / load / unit.scale, "the power");
    case QuantityKind::dBu:
        return checked(20.0 * std::log10(volts / kDbuReferenceVolts), "the level");
    case QuantityKind::dBV:
        return checked(20.0 * std::log10(volts), "the level");
    case QuantityKind::dBm:
        return checked(dBmLevel(volts, load), "the level");
    case QuantityKind::dBFS:
        return checked(20.0 * std::log10(volts / fullScaleVolts(settings)), "the level");
    case QuantityKind::dBuV:
        return checked(20.0 * std::log10(volts / kDbuVVolts), "the level");
    }
    return failed("unknown unit");
}

Conversion convert(const Quantity& quantity, const Unit& to, const ConversionSettings& settings)
{
    Conversion volts = toVoltsRms(quantity, settings);
    if (!volts.ok())
        return volts;
    return fromVoltsRms(*volts.value, to, settings);
}

} // namespace level
