/*
 * Builds the small pieces the output forms share: the number rule, the notes on the waveform,
 * padded cells and CSV fields. The cell and field helpers append to the caller's string, so a line
 * grows in place. Padding counts terminal columns through displayWidth, not bytes, so text with
 * multi-byte characters still lines up.
 */
#include "cli/ReportPieces.h"

#include "level/LevelSheet.h"

#include <algorithm>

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
    const std::string named = level::waveformText(waveform, level::WaveformWording::Sentence);
    if (waveform.shape == level::WaveShape::CrestFactor)
        return "Peak values are those of a " + named + "; the average is unknown.";
    return "Peak and average values are those of a " + named + ".";
}

std::string chainWaveformNote(const level::Waveform& waveform)
{
    return "Peaks and headroom are those of a " + level::waveformText(waveform, level::WaveformWording::Sentence) +
           "; limits are the r.m.s. levels of a sine that just clips.";
}

std::size_t displayWidth(std::string_view text)
{
    // A byte of the form 10xxxxxx continues a character: "µV" is three bytes but counts 2.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void pad(std::string& out, std::string_view text, std::size_t width, bool right)
{
    // Compared before subtracting, as the widths are unsigned and would wrap. Text wider than its
    // column is appended whole, never cut.
    const std::size_t fill = width > displayWidth(text) ? width - displayWidth(text) : 0;
    if (right)
        out.append(fill, ' ');
    out += text;
    if (!right)
        out.append(fill, ' ');
}

void appendCsvField(std::string& out, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        // A quote inside is doubled: a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace cli
