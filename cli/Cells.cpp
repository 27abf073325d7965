/*
 * Supplies the small pieces of text that output is built from: the rule by which numbers are
 * written, the sentence that says which waveform the peak values assume, and a CSV field with its
 * quoting.
 */
#include "cli/Cells.h"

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

void appendCsvField(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        // A quote inside a quoted field is doubled, so a"b goes out as "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace cli
