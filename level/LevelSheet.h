#pragma once

#include "level/LevelTypes.h"
#include "level/Quantity.h"

#include <cstddef>
#include <string>
#include <vector>

// Every level, voltage and power of one r.m.s. voltage, as rows: the voltage
// as r.m.s., peak and peak-to-peak (a sine), the level against each reference
// and the power into each load. The rows depend only on the settings, so a
// sheet is built once and then evaluated for as many voltages as needed.
// Nothing here formats a number or reads a locale.
namespace level {

struct SheetRow {
    std::string id;       // stable key for machine output: "V_rms", "dBm_600R", "mW_8R"
    std::string label;    // "dBm into 600 ohms", "dBFS (ref 20 dBu)"
    std::string heading;  // short column heading: "dBm 600R"
    std::string unitText; // the unit of the value: "V", "dBm", "dBµV", "mW"
    Unit unit;            // what fromVoltsRms converts to
};

class LevelSheet {
public:
    // The load row of dBm and power is left out when the settings' load is
    // already one of 50, 75 and 600 ohms.
    explicit LevelSheet(const ConversionSettings& settings);

    const std::vector<SheetRow>& rows() const { return m_rows; }
    const ConversionSettings& settings() const { return m_settings; }

    // The value of row `row` for `volts` r.m.s., or why there is none (a
    // voltage of zero or below has no level and no power).
    Conversion value(std::size_t row, double volts) const;

    // Every row's value, in the order of rows(); `out` is resized and reused.
    void values(double volts, std::vector<Conversion>& out) const;

private:
    ConversionSettings m_settings;
    std::vector<SheetRow> m_rows;
};

// The id of the row that shows the level against a reference ("dBm_600R").
std::string referenceRowId(LevelReference reference);

// A number of ohms or dBu as it stands in ids and labels: the shortest text
// that reads back as the same double, with '.' ("8", "4.7", "1e-05").
std::string plainNumber(double value);

} // namespace level
