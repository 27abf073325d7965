#include "level/Quantity.h"

#include "level/ScaledNumber.h"

#include <cmath>
#include <limits>
#include <string>

namespace level {
namespace {

// The divisor of the dBu formula: 1 mW into 600 ohms, as the unit table's dBu row says.
double dbuLoadOverPerWatt()
{
    const UnitInfo& dBu = unitInfo(QuantityKind::dBu);
    return dBu.fixedLoadOhms / dBu.reference;
}

bool isNormal(double x)
{
    return std::isfinite(x) && std::fabs(x) >= std::numeric_limits<double>::min();
}

// The voltage `dB` above `refVolts`. Where the factor alone leaves the normal
// doubles, the sum is taken in decibels first.
double voltsOfLevel(double refVolts, double dB)
{
    const double factor = std::pow(10.0, dB / 20.0);
    if (isNormal(factor))
        return refVolts * factor;
    return std::pow(10.0, (dB + 20.0 * std::log10(refVolts)) / 20.0);
}

Conversion failed(std::string why)
{
    return Conversion{std::nullopt, std::move(why)};
}

// A result, refused where it left the doubles (or lost its digits below the
// smallest normal double although the input was no zero).
Conversion checked(double value, bool inputZero, std::string_view what)
{
    if (!std::isfinite(value) || (!inputZero && !isNormal(value)))
        return failed(std::string(what) + " is beyond the range of numbers this program computes with");
    return Conversion{value, {}};
}

// The typed number in its unit's base (V or W) over `divisor`. Where the
// number with its prefix alone leaves the normal doubles (5e305 kVpp), the
// prefix goes in with the division.
double baseOver(const Quantity& quantity, double divisor)
{
    const double v = quantity.value();
    if (isNormal(v) || v == 0.0)
        return v / divisor;
    ScaledNumber scaled(quantity.number);
    scaled *= quantity.unit.scale;
    scaled /= divisor;
    return scaled.value();
}

// The r.m.s. voltage of a power typed with its prefix into `load`.
double wattsVolts(const Quantity& quantity, double load)
{
    const double v = quantity.value();
    const double product = v * load;
    if (v == 0.0 || (isNormal(v) && isNormal(product)))
        return std::sqrt(product);
    if (isNormal(v) && !std::isfinite(product))
        return std::sqrt(v) * std::sqrt(load);
    // The watts or their product with the load leave the normal doubles: all in before the root.
    ScaledNumber scaled(quantity.number);
    scaled *= quantity.unit.scale;
    scaled *= load;
    return scaled.root().value();
}

// Volts times `factor` in a unit with the prefix `scale` (1e3 for kVpp).
// Where the product alone leaves the normal doubles (1e308 V in Vpp), the
// prefix goes in with it.
double voltsIn(double volts, double factor, double scale)
{
    const double product = volts * factor;
    if (isNormal(product) || volts == 0.0)
        return product / scale;
    ScaledNumber scaled(volts);
    scaled *= factor;
    scaled /= scale;
    return scaled.value();
}

// The power of `volts` into `load` in a unit with the prefix `scale`, where
// the square or the watts alone may leave the normal doubles (1e156 V in MW).
double wattsIn(double volts, double load, double scale)
{
    const double squared = volts * volts;
    const double watts = std::isfinite(squared) ? squared / load : volts * (volts / load);
    if (volts == 0.0 || (isNormal(watts) && (isNormal(squared) || !std::isfinite(squared))))
        return watts / scale;
    ScaledNumber scaled(volts);
    scaled *= volts;
    scaled /= load;
    scaled /= scale;
    return scaled.value();
}

bool validLoad(double load)
{
    return load > 0.0 && std::isfinite(load);
}

// The load over the watts per unit of a power level's reference: 0.05 for
// dBm into 50 ohms, the divisor of the dBm formula.
double loadOverPerWatt(const Unit& unit, const ConversionSettings& settings)
{
    const UnitInfo& info = unitInfo(unit.kind);
    const double load = info.fixedLoadOhms > 0.0 ? info.fixedLoadOhms : loadOf(unit, settings);
    return load / info.reference;
}

// A level of the dBu family: dBu, dBm and dBW into 600 ohms... counted as dB
// above 0 dBu without a detour through volts. Only the ones whose offset is
// exact are taken: dBu, dBm into 600 ohms and the full-scale levels.
std::optional<double> dbuOffset(const Unit& unit, const ConversionSettings& settings)
{
    const UnitInfo& info = unitInfo(unit.kind);
    if (info.base == LevelBase::Power && loadOverPerWatt(unit, settings) == dbuLoadOverPerWatt())
        return 0.0;
    if (unit.kind == QuantityKind::dBFS)
        return fullScaleOf(unit, settings);
    if (unit.kind == QuantityKind::dBFSPeak)
        return fullScaleOf(unit, settings) - settings.waveform.peakOverSineDb();
    return std::nullopt;
}

bool sameReference(const Unit& a, const Unit& b, const ConversionSettings& settings)
{
    if (a.kind != b.kind)
        return false;
    const UnitInfo& info = unitInfo(a.kind);
    if (info.takesLoad && loadOf(a, settings) != loadOf(b, settings))
        return false;
    if (info.base == LevelBase::FullScale && fullScaleOf(a, settings) != fullScaleOf(b, settings))
        return false;
    return true;
}

// The r.m.s. voltage of a level.
double levelVolts(const Quantity& level, const ConversionSettings& settings)
{
    const UnitInfo& info = unitInfo(level.unit.kind);
    const double dB = level.value();
    switch (info.base) {
    case LevelBase::Volts:
        return voltsOfLevel(info.reference, dB);
    case LevelBase::Power:
        return voltsOfLevel(std::sqrt(loadOverPerWatt(level.unit, settings)), dB);
    case LevelBase::FullScale:
    case LevelBase::None:
        break;
    }
    return dbuVolts(dB + *dbuOffset(level.unit, settings));
}

} // namespace

std::string negativeRefusal(QuantityKind kind)
{
    std::string what(unitInfo(kind).label);
    what.front() = static_cast<char>(what.front() - 'A' + 'a');
    return "a " + what + " cannot be negative";
}

double loadOf(const Unit& unit, const ConversionSettings& settings)
{
    return unit.loadOhms.value_or(settings.defaultLoadOhms);
}

double fullScaleOf(const Unit& unit, const ConversionSettings& settings)
{
    return unit.fullScaleDbu.value_or(settings.fullScaleDbu);
}

double fullScaleVolts(const ConversionSettings& settings)
{
    return dbuVolts(settings.fullScaleDbu);
}

double dbuVolts(double dBu)
{
    return voltsOfLevel(std::sqrt(dbuLoadOverPerWatt()), dBu);
}

double levelAgainstVolts(double volts, double refVolts)
{
    const double q = volts / refVolts;
    if (isNormal(q))
        return 20.0 * std::log10(q);
    return 20.0 * (std::log10(volts) - std::log10(refVolts));
}

double levelAgainstPower(double volts, double loadOverPerWatt)
{
    const double squared = volts * volts;
    if (isNormal(squared) && isNormal(squared / loadOverPerWatt))
        return 10.0 * std::log10(squared / loadOverPerWatt);
    return 20.0 * std::log10(volts) - 10.0 * std::log10(loadOverPerWatt);
}

double levelOfVolts(double volts, const Unit& unit, const ConversionSettings& settings)
{
    const UnitInfo& info = unitInfo(unit.kind);
    switch (info.base) {
    case LevelBase::Volts:
        return levelAgainstVolts(volts, info.reference);
    case LevelBase::Power:
        return levelAgainstPower(volts, loadOverPerWatt(unit, settings));
    case LevelBase::FullScale:
        return levelAgainstPower(volts, dbuLoadOverPerWatt()) - *dbuOffset(unit, settings);
    case LevelBase::None:
        break;
    }
    return std::nan("");
}

SignalResult toSignal(const Quantity& quantity, const ConversionSettings& settings)
{
    SignalResult result;
    const Unit& unit = quantity.unit;
    const UnitInfo& info = unitInfo(unit.kind);
    const double v = quantity.value();
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    // A number whose prefix alone takes it beyond the doubles (1e306 MW) is still one.
    if (!std::isfinite(quantity.number))
        return fail("the quantity is no number");
    // As the parser: a table's or a program's quantity below zero is refused alike.
    if (v < 0.0 && info.family != UnitFamily::Level)
        return fail(negativeRefusal(unit.kind));
    if (info.takesLoad && !validLoad(loadOf(unit, settings)))
        return fail("the load must be a number of ohms above zero");
    if (info.base == LevelBase::FullScale && !std::isfinite(dbuVolts(fullScaleOf(unit, settings))))
        return fail("the dBu level of 0 dBFS is beyond the range of numbers this program computes with");

    Signal signal;
    double volts = 0.0;
    const Waveform& waveform = settings.waveform;
    switch (unit.kind) {
    case QuantityKind::VoltsRms:
        volts = v;
        break;
    case QuantityKind::VoltsPeak:
        volts = baseOver(quantity, waveform.crestFactor());
        break;
    case QuantityKind::VoltsPeakToPeak:
        volts = baseOver(quantity, 2.0 * waveform.crestFactor());
        break;
    case QuantityKind::VoltsAverage: {
        const std::optional<double> average = waveform.averageFactor();
        if (!average)
            return fail("a waveform known only by its crest factor has no known average");
        volts = baseOver(quantity, *average);
        break;
    }
    case QuantityKind::Watts:
        volts = wattsVolts(quantity, loadOf(unit, settings));
        break;
    default: { // a level
        Quantity level = quantity;
        if (info.takesLoad)
            level.unit.loadOhms = loadOf(unit, settings);
        if (info.base == LevelBase::FullScale)
            level.unit.fullScaleDbu = fullScaleOf(unit, settings);
        volts = levelVolts(level, settings);
        // Below the smallest normal double a voltage loses digits; such a level is refused.
        if (!isNormal(volts))
            return fail("the level is beyond the range of voltages this program computes with");
        signal.level = level;
        break;
    }
    }
    if (!std::isfinite(volts) || (v != 0.0 && !isNormal(volts)))
        return fail("the voltage is beyond the range of numbers this program computes with");
    signal.volts = volts;
    result.signal = signal;
    return result;
}

Conversion fromSignal(const Signal& signal, const Unit& unit, const ConversionSettings& settings)
{
    const double volts = signal.volts;
    const UnitInfo& info = unitInfo(unit.kind);
    if (!std::isfinite(volts))
        return failed("the voltage is no number");
    if (info.takesLoad && !validLoad(loadOf(unit, settings)))
        return failed("the load must be a number of ohms above zero");
    const bool zero = volts == 0.0;
    const Waveform& waveform = settings.waveform;

    if (info.family == UnitFamily::Level) {
        if (!(volts > 0.0))
            return failed(zero ? std::string(kZeroVoltsHasNoLevel) : "a voltage below 0 V has no level");
        if (signal.level) {
            if (sameReference(signal.level->unit, unit, settings))
                return Conversion{signal.level->value(), {}};
            const std::optional<double> from = dbuOffset(signal.level->unit, settings);
            const std::optional<double> to = dbuOffset(unit, settings);
            if (from && to)
                return Conversion{signal.level->value() + *from - *to, {}};
        }
        const double level = levelOfVolts(volts, unit, settings);
        if (!std::isfinite(level))
            return failed("the level is beyond the range of numbers this program computes with");
        return Conversion{level, {}};
    }

    switch (unit.kind) {
    case QuantityKind::VoltsPeak:
        return checked(voltsIn(volts, waveform.crestFactor(), unit.scale), zero, "the voltage");
    case QuantityKind::VoltsPeakToPeak:
        return checked(voltsIn(volts, 2.0 * waveform.crestFactor(), unit.scale), zero, "the voltage");
    case QuantityKind::VoltsAverage: {
        const std::optional<double> average = waveform.averageFactor();
        if (!average)
            return failed("a waveform known only by its crest factor has no known average");
        return checked(voltsIn(volts, *average, unit.scale), zero, "the voltage");
    }
    case QuantityKind::Watts: {
        if (volts < 0.0)
            return failed("a voltage below 0 V has no power");
        return checked(wattsIn(volts, loadOf(unit, settings), unit.scale), zero, "the power");
    }
    default:
        return checked(volts / unit.scale, zero, "the voltage");
    }
}

Conversion toVoltsRms(const Quantity& quantity, const ConversionSettings& settings)
{
    const SignalResult signal = toSignal(quantity, settings);
    if (!signal.ok())
        return failed(signal.error);
    return Conversion{signal.signal->volts, {}};
}

Conversion fromVoltsRms(double volts, const Unit& unit, const ConversionSettings& settings)
{
    return fromSignal(Signal{volts, std::nullopt}, unit, settings);
}

Conversion convert(const Quantity& quantity, const Unit& to, const ConversionSettings& settings)
{
    const SignalResult signal = toSignal(quantity, settings);
    if (!signal.ok())
        return failed(signal.error);
    return fromSignal(*signal.signal, to, settings);
}

} // namespace level
