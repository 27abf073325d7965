/*
 * Puts into words what a typed quantity means and what the fader would do with it. typed gives the
 * quantity back with its waveform, load and voltage; preview takes a target already worked out and
 * gives an error, a refusal or the step with notes below it. The helpers at the top write voltages
 * and range names alike for both. Numbers take the decimal separator passed in, so the texts match
 * the form used in the window.
 */
#include "ui/FaderPlanText.h"

#include "level/LevelSheet.h"
#include "level/QuantityText.h"
#include "level/Ranges.h"
#include "level/Reading.h"

#include <string>

namespace ui {

namespace {

// Unit symbols are not translated. Without a default case a compiler can warn when a new range has
// no name here; the empty text covers a value outside the enumerators.
QString rangeName(level::VoltageRange range)
{
    switch (range) {
    case level::VoltageRange::V:
        return QStringLiteral("V");
    case level::VoltageRange::mV:
        return QStringLiteral("mV");
    case level::VoltageRange::uV:
        return QStringLiteral("uV");
    case level::VoltageRange::nV:
        return QStringLiteral("nV");
    }
    return {};
}

// The typed voltage, with the window's spelling of micro.
QString voltsText(double volts, const std::string& sep)
{
    level::TextRule rule;
    rule.decimalSeparator = sep;
    rule.micro = "u";
    return QString::fromStdString(level::quantityText(volts, level::Unit{}, rule));
}

// " (square)", " (crest factor 6 dB)" after a voltage the waveform decides;
// nothing after one of a sine, as everyone reads a peak without a word.
QString waveformNote(level::QuantityKind kind, const level::Waveform& waveform, const QString& decimalSeparator)
{
    // An RMS voltage means the same whatever the waveform, so only the other voltage kinds get a
    // note; units outside the voltage family get none either.
    const bool shaped = level::unitInfo(kind).family == level::UnitFamily::Voltage &&
                        kind != level::QuantityKind::VoltsRms;
    if (!shaped || waveform.shape == level::WaveShape::Sine)
        return {};
    if (waveform.shape == level::WaveShape::CrestFactor)
        return FaderPlanText::tr(" (crest factor %1 dB)")
            .arg(QString::fromStdString(level::plainNumber(waveform.crestFactorDb, decimalSeparator.toStdString())));
    // A string_view need not end in a zero byte, so its length is passed along.
    const std::string_view name = level::waveformName(waveform.shape);
    return QStringLiteral(" (%1)").arg(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
}

} // namespace

// The parts come in a fixed order: quantity, waveform note, load, then the voltage after an equals
// sign. The load is written with up to 10 significant digits and a point, which is then replaced,
// so 7.5 becomes 7,5 where the separator is a comma.
QString FaderPlanText::typed(const level::Quantity& quantity, const level::Waveform& waveform,
                             std::optional<double> volts, const QString& decimalSeparator)
{
    const std::string sep = decimalSeparator.toStdString();
    level::TextRule rule;
    rule.decimalSeparator = sep;
    rule.micro = "u";
    QString text = QString::fromStdString(level::quantityText(quantity.number, quantity.unit, rule)) +
                   waveformNote(quantity.unit.kind, waveform, decimalSeparator);
    // The load typed with the unit, in ohms.
    if (quantity.unit.loadOhms)
        text += QStringLiteral(" @ %1 \u03A9")
                    .arg(QString::number(*quantity.unit.loadOhms, 'g', 10).replace(QLatin1Char('.'), decimalSeparator));
    // Without a voltage there is nothing to set the quantity equal to.
    if (!volts)
        return text;
    // A quantity typed in plain volts would only be repeated, so equal texts are shown once. The
    // comparison covers the note and the load too, so a text that carries either still gets its
    // voltage.
    const QString inVolts = voltsText(*volts, sep);
    return inVolts == text ? text : text + QStringLiteral(" = ") + inVolts;
}

QString FaderPlanText::preview(const level::FaderTarget& target, const level::FaderFrame& frame,
                               const QString& decimalSeparator)
{
    using level::FaderOutcome;
    const std::string sep = decimalSeparator.toStdString();
    // The first two outcomes end here with the message the target carries. The other two go on to
    // the texts below, which are built on target.volts.
    switch (target.outcome) {
    case FaderOutcome::NotAQuantity:
        return QString::fromStdString(target.parseError.message);
    case FaderOutcome::NoVoltage:
        return QString::fromStdString(target.conversionError);
    case FaderOutcome::BeyondLargestStep:
    case FaderOutcome::Step:
        break;
    }

    const QString value = voltsText(target.volts, sep);
    const QString range = rangeName(frame.range);
    // Empty when there is no better range; the sentences that use it are picked only when there is
    // one.
    const QString better = target.betterRange ? rangeName(*target.betterRange) : QString();
    if (target.outcome == FaderOutcome::BeyondLargestStep)
        return target.betterRange
                   ? tr("%1 is beyond the fader's largest step in the %2 range; the %3 range would hold it.")
                         .arg(value, range, better)
                   : tr("%1 is beyond the fader's largest step in the %2 range.").arg(value, range);

    const QString title = QString::fromStdString(
        level::FormatChartTitle(target.stepVolts, target.stepLevel, frame.range, frame.reference, sep));
    // Only 1 and -1 take the singular, so 0 reads "0 steps". Both values go into one arg() call,
    // which fills them in a single pass, so a percent sign in the title is not taken for a
    // placeholder.
    QString text = (target.position == 1 || target.position == -1 ? tr("%1 step: %2") : tr("%1 steps: %2"))
                       .arg(QString::number(target.position), title);
    // Either the range widens or the fader stops at its end, never both notes. The widen values
    // only choose which bound is named, the maximum if both are set; the labels themselves come
    // from target.maximum and target.minimum.
    if (target.outside) {
        const level::BoundLabels bounds = level::faderBoundLabels(target.maximum, target.minimum, frame.range, sep);
        if (target.widenMaximumTo || target.widenMinimumTo)
            text += QLatin1Char('\n') +
                    tr("First the fader range widens: %1.")
                        .arg(QString::fromStdString(target.widenMaximumTo ? bounds.max : bounds.min));
        else
            text += QLatin1Char('\n') +
                    tr("%1 lies outside the fader range (%2, %3): the fader stops at its end.")
                        .arg(value, QString::fromStdString(bounds.min), QString::fromStdString(bounds.max));
    }
    // Independent of the note above, so a step can carry both, each on a new line.
    if (target.farFromStep) {
        // The step is held in volts and has to be converted to the range's axis value before
        // voltageText() can write it in that range.
        const QString oneStep = QString::fromStdString(
            level::voltageText(level::valueLinAxisFromVolts(target.oneStepVolts, frame.range), frame.range, sep));
        text += QLatin1Char('\n') +
                (target.betterRange ? tr("%1 lies far from the nearest step (%2 in the %3 range); the %4 range "
                                         "would hold it.")
                                          .arg(value, oneStep, range, better)
                                    : tr("%1 lies far from the nearest step (%2 in the %3 range); no display range "
                                         "has steps that fine.")
                                          .arg(value, oneStep, range));
    }
    return text;
}

} // namespace ui
