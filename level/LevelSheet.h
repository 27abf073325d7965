#pragma once

#include "level/LevelTypes.h"
#include "level/Quantity.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every level, voltage and power of one signal, as rows: the voltage as
// r.m.s., peak, peak-to-peak and rectified average (after the waveform), the
// level against each reference and the power into each load. The rows come
// from the unit table and depend only on the settings, so a sheet is built
// once and then evaluated for as many signals as needed. Nothing here formats
// a number or reads a locale.
namespace level {

struct SheetRow {
    std::string id;       // stable key for machine output: "V_rms", "dBm_600R", "mW_8R", "dBFS_ebu-r68"
    std::string label;    // "dBm into 600 ohms", "dBFS (ref 20 dBu)", "Voltage peak (square)"
    std::string heading;  // short column heading: "dBm 600R"
    std::string unitText; // the unit of the value: "V", "Vpp", "dBm", "dBµV", "mW"
    Unit unit;            // what fromSignal converts to
};

struct SheetOptions {
    bool alignmentRows = false;                         // one dBFS row per named alignment
    std::optional<double> typedLoadOhms = std::nullopt; // typed with the quantity ("1 W @ 8"): its rows too
};

class LevelSheet {
public:
    // The load rows of dBm and power are the references' loads (50, 75 and
    // 600 ohms), then the settings' load and the typed load, each where it is
    // none of those before.
    explicit LevelSheet(const ConversionSettings& settings, SheetOptions options = {});

    const std::vector<SheetRow>& rows() const { return m_rows; }
    const ConversionSettings& settings() const { return m_settings; }

    // The value of row `row`, or why there is none (a voltage of zero or
    // below has no level, one below zero no power).
    Conversion value(std::size_t row, const Signal& signal) const;

    // Every row's value, in the order of rows(); `out` is resized and reused.
    void values(const Signal& signal, std::vector<Conversion>& out) const;
    void values(double volts, std::vector<Conversion>& out) const { values(Signal{volts, std::nullopt}, out); }

    // Whether the dBm and power rows include those into `ohms`.
    bool showsLoad(double ohms) const;

    // The row that shows a reference's level, or -1.
    int rowOf(LevelReference reference) const;

private:
    ConversionSettings m_settings;
    std::vector<double> m_loads;
    std::vector<SheetRow> m_rows;
};

// The id of the row that shows the level against a reference ("dBm_600R").
std::string referenceRowId(LevelReference reference);

// A number of ohms or dBu as it stands in ids and labels: the shortest text
// that reads back as the same double, with '.' ("8", "4.7", "1e-05").
std::string plainNumber(double value);
// The same with `decimalSeparator` for the point, as a window or a text shows it: "4,7".
std::string plainNumber(double value, std::string_view decimalSeparator);

// A dBu level with its sign, as alignments are named: "+18", "-6.5", "0".
std::string signedDbu(double dBu);

} // namespace level
