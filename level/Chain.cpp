// A chain followed step by step from its start.
#include "level/Chain.h"

#include "level/LevelSheet.h"
#include "level/QuotedText.h"
#include "level/StepWords.h"
#include "level/Units.h"

#include <algorithm>
#include <cmath>

namespace level {
namespace {

// A peak that reaches a limit exactly comes through logs and sums of levels
// within this much of it, on either side: at the limit, not past it.
constexpr double kAtLimitDb = 1e-9;

// Where the signal is while a chain is followed, and the least headroom of
// the stage at hand with what set it.
class Follower {
public:
    Follower(const ChainSettings& settings) : m_settings(settings)
    {
        m_peakOverSine = settings.conversion.waveform.peakOverSineDb();
    }

    // The start: digital at a level in dBFS, else analog in dBu with the load
    // of a power or of a level into a load. The settings' load counts where
    // the start has none, digital or analog. Empty on success, else why not.
    std::string start(const Quantity& quantity)
    {
        if (quantity.unit.kind == QuantityKind::dBFS) {
            m_domain = Domain::Digital;
            m_level = quantity.value();
            m_load = m_settings.loadOhms;
            checkDigital();
            return {};
        }
        const Conversion converted = convert(quantity, plainUnit(QuantityKind::dBu), m_settings.conversion);
        if (!converted.ok())
            return converted.error;
        m_level = *converted.value;
        if (quantity.unit.loadOhms)
            m_load = quantity.unit.loadOhms;
        else if (unitInfo(quantity.unit.kind).takesLoad)
            m_load = m_settings.conversion.defaultLoadOhms;
        else
            m_load = m_settings.loadOhms;
        return {};
    }

    // One step; empty on success, else why it cannot be followed.
    std::string follow(const ChainStep& step)
    {
        switch (step.kind) {
        case StepKind::Gain:
            m_level += step.value;
            checkDigital();
            return {};
        case StepKind::Unbalanced:
            m_level += 20.0 * std::log10(0.5);
            checkDigital();
            return {};
        case StepKind::Max:
            return limitAt(step);
        case StepKind::Adc:
            if (m_domain == Domain::Digital)
                return stepWordText(StepKind::Adc) +
                       " needs an analog signal, and the signal is digital here: " + stepWordText(StepKind::Dac) +
                       " comes first";
            check(step.value - m_level, &step);
            m_level -= step.value;
            m_domain = Domain::Digital;
            return {};
        case StepKind::Dac:
            if (m_domain == Domain::Analog)
                return stepWordText(StepKind::Dac) +
                       " needs a digital signal, and the signal is analog here: " + stepWordText(StepKind::Adc) +
                       " comes first";
            check(-m_level, &step); // the output against the full scale is the input against 0 dBFS
            m_level += step.value;
            m_domain = Domain::Analog;
            return {};
        case StepKind::Load:
            if (m_domain == Domain::Digital)
                return "a " + stepWordText(StepKind::Load) + " needs an analog signal, and the signal is digital here";
            m_load = step.value;
            return {};
        }
        return {};
    }

    // The point after the steps followed since the last one, or why its
    // numbers are beyond the doubles.
    std::string point(std::string name, ChainPoint& p)
    {
        p.name = std::move(name);
        p.domain = m_domain;
        p.level = m_level;
        if (!std::isfinite(m_level))
            return "the level is beyond the range of numbers this program computes with";
        if (m_domain == Domain::Analog) {
            p.voltsRms = dbuVolts(m_level);
            p.voltsPeak = *p.voltsRms * m_settings.conversion.waveform.crestFactor();
            if (m_load) {
                p.loadOhms = m_load;
                p.watts = *p.voltsRms * *p.voltsRms / *m_load;
            }
        }
        if (m_headroom && std::fabs(*m_headroom) < kAtLimitDb)
            m_headroom = 0.0;
        p.headroomDb = m_headroom;
        p.limit = std::move(m_limit);
        p.clips = m_headroom && *m_headroom < 0.0;
        p.atFullScale = m_headroom && *m_headroom == 0.0 && m_limitIsFullScale;
        m_headroom.reset();
        m_limit.clear();
        for (const std::optional<double>& value : {p.voltsRms, p.voltsPeak, p.watts, p.headroomDb})
            if (value && !std::isfinite(*value))
                return "the level " + std::string(m_level > 0.0 ? "+" : "") +
                       plainNumber(m_level, m_settings.decimalSeparator) +
                       (m_domain == Domain::Digital ? " dBFS" : " dBu") +
                       " is beyond the range of numbers this program computes with";
        return {};
    }

private:
    // A level of a sine that just clips, in the point's unit, against the
    // peak of the signal there; the step that limits, none for full scale.
    // The step's text is written only where it sets the headroom, as this
    // runs at every step of the fader.
    void check(double limitLessLevel, const ChainStep* step)
    {
        const double headroom = limitLessLevel - m_peakOverSine;
        if (!m_headroom || headroom < *m_headroom || std::isnan(headroom)) {
            m_headroom = headroom;
            m_limit = step ? stepText(*step, m_settings.decimalSeparator) : std::string("0 dBFS");
            m_limitIsFullScale = step == nullptr;
        }
    }

    void checkDigital()
    {
        if (m_domain == Domain::Digital)
            check(-m_level, nullptr);
    }

    std::string limitAt(const ChainStep& step)
    {
        const Quantity& limit = *step.limit;
        const auto text = [&] { return stepText(step, m_settings.decimalSeparator); };
        const bool fullScale = unitInfo(limit.unit.kind).base == LevelBase::FullScale;
        if (m_domain == Domain::Digital) {
            if (limit.unit.kind != QuantityKind::dBFS)
                return "a limit in the digital domain is in dBFS, such as " + stepWordText(StepKind::Max) + " -1dBFS";
            checkDigital();
            check(limit.value() - m_level, &step);
            return {};
        }
        if (fullScale)
            return "dBFS is a digital level: put the " + stepWordText(StepKind::Max) + " after the " +
                   stepWordText(StepKind::Adc);
        // The limit is a sine's r.m.s. level, whatever the chain's waveform;
        // a power counts into the load at this point.
        ConversionSettings sine = m_settings.conversion;
        sine.waveform = Waveform();
        if (unitInfo(limit.unit.kind).takesLoad && !limit.unit.loadOhms) {
            if (!m_load)
                return "a power limit needs the load it drives: put " + std::string(stepUsage(StepKind::Load)) +
                       " before it";
            sine.defaultLoadOhms = *m_load;
        }
        const Conversion dBu = convert(limit, plainUnit(QuantityKind::dBu), sine);
        if (!dBu.ok())
            return "the limit " + text() + ": " + dBu.error;
        if (!std::isfinite(*dBu.value))
            return "the limit " + text() + " is beyond the range of numbers this program computes with";
        check(*dBu.value - m_level, &step);
        return {};
    }

    const ChainSettings& m_settings;
    double m_peakOverSine = 0.0;
    Domain m_domain = Domain::Analog;
    double m_level = 0.0;
    std::optional<double> m_load;
    std::optional<double> m_headroom;
    std::string m_limit;
    bool m_limitIsFullScale = false;
};

} // namespace

bool ChainResult::clips() const
{
    return std::any_of(points.begin(), points.end(), [](const ChainPoint& p) { return p.clips; });
}

int ChainResult::tightest() const
{
    int found = -1;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].headroomDb &&
            (found < 0 || *points[i].headroomDb < *points[static_cast<std::size_t>(found)].headroomDb))
            found = static_cast<int>(i);
    return found;
}

std::string afterClipText(std::size_t stage)
{
    return stage == 0 ? std::string("after a clip at the input") : "after a clip at stage " + std::to_string(stage);
}

ChainResult evaluateChain(const Quantity& start, const Chain& chain, const ChainSettings& settings)
{
    ChainResult result;
    Follower follower(settings);
    std::optional<std::size_t> clippedAt;
    const auto addPoint = [&](std::size_t stage, std::string name) -> std::string {
        ChainPoint p;
        std::string error = follower.point(std::move(name), p);
        if (!error.empty())
            return error;
        p.afterClipAt = clippedAt;
        if (p.clips && !clippedAt)
            clippedAt = stage;
        result.points.push_back(std::move(p));
        return {};
    };

    if (std::string error = follower.start(start); !error.empty()) {
        result.error = ChainError{0, "input", std::move(error)};
        return result;
    }
    if (std::string error = addPoint(0, "input"); !error.empty()) {
        result.error = ChainError{0, "input", std::move(error)};
        return result;
    }
    for (std::size_t i = 0; i < chain.stages.size(); ++i) {
        const ChainStage& stage = chain.stages[i];
        std::string error;
        for (const ChainStep& step : stage.steps)
            if (error = follower.follow(step); !error.empty())
                break;
        if (error.empty())
            error = addPoint(i + 1, stage.name.empty() ? stageText(stage, settings.decimalSeparator) : stage.name);
        if (!error.empty()) {
            result.error = ChainError{i + 1, cleaned(stageText(stage, settings.decimalSeparator)), std::move(error)};
            return result;
        }
    }
    return result;
}

} // namespace level
