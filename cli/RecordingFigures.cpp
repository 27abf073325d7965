/*
 * Turns the measured figures of a channel or file, and its loudness, into lists of Figure entries,
 * and turns a single entry into text. A report form first calls the list builders, then walks the
 * entries and passes each to figureText for reading or to appendFigureNumber for machine output.
 * Both writers branch on the entry's kind, and voltages take their prefix rules from figureUnit.
 * An entry without a value stays in its list, so the length and order of a list never depend on
 * what was measured.
 */
#include "cli/RecordingFigures.h"

#include "level/NumberText.h"
#include "level/QuantityText.h"
#include "measure/Figures.h"

#include <cmath>

namespace cli {
namespace {

// Wraps a count as a value that is present, so 0 clipped samples is written as 0 and not as a
// missing figure. A double holds whole numbers exactly up to 2^53.
std::optional<double> count(std::int64_t n)
{
    return static_cast<double>(n);
}

} // namespace

std::vector<Figure> fullScaleFigures(const measure::ChannelFigures& figures)
{
    using K = FigureKind;
    // Entries are filled by position, in the order of Figure's fields; the trailing true on the
    // second crest factor sets addedColumn.
    return {
        {"sample_peak_dbfs", "Sample peak", "dBFS", K::Level, measure::dbfs(figures.samplePeak)},
        {"true_peak_dbtp", "True peak", "dBTP", K::Level, measure::dbfs(figures.truePeak)},
        {"rms_dbfs", "r.m.s.", "dBFS", K::Level, measure::rmsDbfs(figures)},
        {"crest_factor_db", "Crest factor (true peak)", "dB", K::Level, measure::crestFactorDb(figures)},
        {"crest_factor_sample_peak_db", "Crest factor (sample peak)", "dB", K::Level,
         measure::crestFactorSamplePeakDb(figures), true},
        {"dc_offset_percent", "DC offset", "%", K::Percent, measure::dcPercent(figures)},
        {"clipped_samples", "Clipped samples", "", K::Count, count(figures.clippedSamples)},
        {"clipped_runs", "Clipped runs", "", K::Count, count(figures.clipRuns)},
    };
}

std::vector<Figure> alignmentFigures(const measure::ChannelFigures& figures, double fullScaleDbu)
{
    using K = FigureKind;
    const std::optional<measure::AtAlignment> at = measure::atAlignment(figures, fullScaleDbu);
    // A peak of 0 beside some level (a DC offset alone has none of a sine) has no dBu.
    const auto level = [&](double measure::AtAlignment::*member) -> std::optional<double> {
        // Members are tested one at a time: a peak whose dBu is infinite or NaN loses that figure
        // but keeps its volts if those are finite. Without any alignment result all six figures
        // are none.
        if (!at || !std::isfinite((*at).*member))
            return std::nullopt;
        return (*at).*member;
    };
    return {
        {"rms_dbu", "r.m.s. level", "dBu", K::Level, level(&measure::AtAlignment::rmsDbu)},
        {"rms_volts", "r.m.s. voltage", "V", K::Volts, level(&measure::AtAlignment::rmsVolts)},
        {"sample_peak_volts", "Sample peak voltage", "Vpk", K::Volts, level(&measure::AtAlignment::samplePeakVolts)},
        {"sample_peak_dbu", "Sample peak as a sine", "dBu", K::Level, level(&measure::AtAlignment::samplePeakDbu)},
        {"true_peak_volts", "True peak voltage", "Vpk", K::Volts, level(&measure::AtAlignment::truePeakVolts)},
        {"true_peak_dbu", "True peak as a sine", "dBu", K::Level, level(&measure::AtAlignment::truePeakDbu)},
    };
}

std::vector<Figure> loudnessFigures(const measure::Loudness& loudness)
{
    using K = FigureKind;
    return {
        {"integrated_lufs", "Integrated loudness", "LUFS", K::Loudness, loudness.integratedLufs},
        {"loudness_range_lu", "Loudness range", "LU", K::Loudness, loudness.rangeLu},
        {"max_momentary_lufs", "Max momentary loudness", "LUFS", K::Loudness, loudness.maxMomentaryLufs},
        {"max_short_term_lufs", "Max short-term loudness", "LUFS", K::Loudness, loudness.maxShortTermLufs},
    };
}

level::Unit figureUnit(const Figure& figure)
{
    // Percent and loudness pass as dBFS too. That is enough for writing the number, since
    // figureText takes their visible unit from figure.unit.
    if (figure.kind != FigureKind::Volts)
        return level::plainUnit(level::QuantityKind::dBFS);
    // Peak and r.m.s. volts are told apart by the unit text alone, so "Vpk" here must match the
    // spelling in alignmentFigures.
    return level::plainUnit(figure.unit == "Vpk" ? level::QuantityKind::VoltsPeak : level::QuantityKind::VoltsRms);
}

FigureText figureText(const Figure& figure, std::string_view decimalSeparator, std::string_view micro,
                      std::optional<int> digits)
{
    // MeasurementText::text looks for exactly this dash to decide whether its note on missing
    // values is needed.
    if (!figure.value)
        return {"-", ""};
    const double value = *figure.value;
    switch (figure.kind) {
    case FigureKind::Volts: {
        level::TextRule rule;
        rule.decimalSeparator = std::string(decimalSeparator);
        rule.micro = std::string(micro);
        rule.digits = digits;
        level::QuantityParts parts = level::quantityParts(value, figureUnit(figure), rule);
        // The unit comes from the parts, not from figure.unit, because the prefix belongs to it:
        // 0.001228 V reads "1.228" and "mV".
        return {std::move(parts.number), std::move(parts.unit)};
    }
    case FigureKind::Count:
        // A count ignores digits and the separator.
        return {std::to_string(std::llround(value)), ""};
    case FigureKind::Level:
        return {level::formatFixed(value, digits.value_or(2), decimalSeparator), std::string(figure.unit)};
    case FigureKind::Loudness:
        return {level::formatFixed(value, digits.value_or(1), decimalSeparator), std::string(figure.unit)};
    case FigureKind::Percent:
        return {level::formatFixed(value, digits.value_or(3), decimalSeparator), std::string(figure.unit)};
    }
    return {};
}

void appendFigureNumber(std::string& out, const Figure& figure, std::optional<int> digits)
{
    if (!figure.value)
        return;
    if (figure.kind == FigureKind::Count) {
        out += std::to_string(std::llround(*figure.value));
        return;
    }
    // No separator is passed, as this text is for machines: numberOf in the JSON form reads it
    // back with std::from_chars, which accepts a point only.
    level::appendMachineNumber(out, *figure.value, figureUnit(figure), digits);
}

} // namespace cli
