#pragma once

#include "cli/Output.h"
#include "level/LevelSheet.h"
#include "level/QuantityText.h"

#include <optional>
#include <string>
#include <string_view>

// Pieces every output form shares.
namespace cli {

// The text rule of the text form: the locale's separator, the terminal's micro.
level::TextRule textRule(const TextStyle& style, std::optional<int> digits);

// Columns on a terminal: UTF-8 continuation bytes take none.
std::size_t displayWidth(std::string_view text);

// `text` padded with blanks to `width` columns, on the left when `right`.
void pad(std::string& out, std::string_view text, std::size_t width, bool right);

// A CSV field, quoted when it holds a comma, a quote or a line break.
void appendCsvField(std::string& out, std::string_view text);

// What peak and average values are counted with: "Peak and average values are those of a sine."
std::string waveformNote(const level::Waveform& waveform);

// What a chain's peaks and headroom are counted with: "Peaks and headroom are those of a sine."
std::string chainWaveformNote(const level::Waveform& waveform);

} // namespace cli
