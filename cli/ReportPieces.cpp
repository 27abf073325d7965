#include "cli/ReportPieces.h"

#include "level/LevelSheet.h"

namespace cli {

level::TextRule textRule(const TextStyle& style, std::optional<int> digits)
{
    level::TextRule rule;
    rule.decimalSeparator = style.decimalSeparator;
    rule.micro = style.micro;
    rule.digits = digits;
    return rule;
}

std::string waveformNote(const level::Waveform& waveform)
{
    if (waveform.shape == level::WaveShape::CrestFactor)
        return "Peak values are those of a crest factor of " + level::plainNumber(waveform.crestFactorDb) +
               " dB; the average is unknown.";
    const std::string_view name = level::waveformName(waveform.shape);
    return "Peak and average values are those of a " + std::string(name) +
           (waveform.shape == level::WaveShape::Sine ? "." : " wave.");
}

level::Unit unitOfKind(level::QuantityKind kind)
{
    level::Unit unit;
    unit.kind = kind;
    return unit;
}

level::Unit chainLevelUnit(level::Domain domain)
{
    return unitOfKind(domain == level::Domain::Digital ? level::QuantityKind::dBFS : level::QuantityKind::dBu);
}

std::string_view domainName(level::Domain domain)
{
    return domain == level::Domain::Digital ? "digital" : "analog";
}

std::string chainWaveformNote(const level::Waveform& waveform)
{
    if (waveform.shape == level::WaveShape::CrestFactor)
        return "Peaks and headroom are those of a crest factor of " + level::plainNumber(waveform.crestFactorDb) +
               " dB; limits are the r.m.s. levels of a sine that just clips.";
    const std::string_view name = level::waveformName(waveform.shape);
    return "Peaks and headroom are those of a " + std::string(name) +
           (waveform.shape == level::WaveShape::Sine ? "" : " wave") +
           "; limits are the r.m.s. levels of a sine that just clips.";
}

void appendCsvField(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace cli
