#pragma once

#include "level/Quantity.h"
#include "measure/Measurement.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The figures of a measured recording as every output form lists them: one
// table of ids (CSV columns, JSON keys), labels and units, so that the forms
// cannot drift apart.
namespace cli {

// How a figure's number is written.
enum class FigureKind {
    Level,    // dB: 2 decimals, or --digits
    Loudness, // LUFS and LU: 1 decimal, or --digits
    Percent,  // 3 decimals, or --digits
    Count,    // a whole number
    Volts,    // 4 significant digits with a unit prefix, or --digits
};

struct Figure {
    std::string_view id;
    std::string_view label;
    std::string_view unit; // "dBFS", "Vpk"; empty for a count
    FigureKind kind = FigureKind::Level;
    std::optional<double> value; // none: silence has no level, or no loudness was found
    // CSV: a column added after others were in use, written after all of
    // those so that they keep their places.
    bool addedColumn = false;
};

// A channel's or the file's figures against full scale: peaks, r.m.s.
// (AES17), crest factor, DC offset, clipped samples and runs.
std::vector<Figure> fullScaleFigures(const measure::ChannelFigures& figures);

// The same where 0 dBFS stands for `fullScaleDbu`: the r.m.s. in dBu and
// volts, each peak in volts and as the dBu level of the sine with that peak.
std::vector<Figure> alignmentFigures(const measure::ChannelFigures& figures, double fullScaleDbu);

// The file's loudness (EBU R128).
std::vector<Figure> loudnessFigures(const measure::Loudness& loudness);

// The unit a figure's number is written in by the level texts: a voltage's
// prefix and significant digits, or a level's decimals.
level::Unit figureUnit(const Figure& figure);

// The number of a figure that has one, as text: "-20.00" and "dBFS", "1.228" and "mV".
struct FigureText {
    std::string number;
    std::string unit;
};
FigureText figureText(const Figure& figure, std::string_view decimalSeparator, std::string_view micro,
                      std::optional<int> digits);

// For CSV: every digit of the double, or as the text form rounds with --digits; a count as a whole number.
void appendFigureNumber(std::string& out, const Figure& figure, std::optional<int> digits);

} // namespace cli
