/*
 * Checks which rows a level sheet has and what each shows for a voltage. The conversion settings
 * and sheet options fix the rows when the sheet is built: loads add dBm and power rows, alignments
 * add dBFS rows, and the waveform decides the peak and average rows. Values are then asked for by
 * row index, or for all rows at once, so the order of rows() is also the order of the values. The
 * helpers find rows by id to keep the tests free of indices.
 */
#include "level/LevelSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace level;

namespace {

std::vector<std::string> ids(const LevelSheet& sheet)
{
    std::vector<std::string> out;
    for (const SheetRow& row : sheet.rows())
        out.push_back(row.id);
    return out;
}

const SheetRow& rowNamed(const LevelSheet& sheet, const std::string& id)
{
    const auto& rows = sheet.rows();
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const SheetRow& r) { return r.id == id; });
    EXPECT_NE(it, rows.end()) << id;
    return *it;
}

// The position of the id among the rows is the index that value() takes. A failed conversion is
// reported and returned as -1e300, which no expected value comes near.
double valueOf(const LevelSheet& sheet, const std::string& id, const Signal& signal)
{
    const std::vector<std::string> all = ids(sheet);
    const auto at = static_cast<std::size_t>(std::find(all.begin(), all.end(), id) - all.begin());
    const Conversion c = sheet.value(at, signal);
    EXPECT_TRUE(c.ok()) << id << ": " << c.error;
    return c.value.value_or(-1e300);
}

TEST(LevelSheet, RowsComeFromTheUnitTableWithTheStandardLoads)
{
    const LevelSheet sheet{ConversionSettings{}};
    const std::vector<std::string> expected = {"V_rms",   "V_peak",  "V_pp",     "V_avg",  "dBu",       "dBV",
                                               "dBm_50R", "dBm_75R", "dBm_600R", "dBFS",   "dBFS_peak", "dBuV",
                                               "dBmV",    "mW_50R",  "mW_75R",   "mW_600R"};
    EXPECT_EQ(ids(sheet), expected);
    EXPECT_EQ(rowNamed(sheet, "V_peak").label, "Voltage peak (sine)");
    EXPECT_EQ(rowNamed(sheet, "dBFS").label, "dBFS (ref 20 dBu)");
    EXPECT_EQ(rowNamed(sheet, "mW_75R").label, "Power into 75 ohms");
    // Indices into the list above, counted from 0.
    EXPECT_EQ(sheet.rowOf(LevelReference::dBm_75R), 7);
    EXPECT_EQ(sheet.rowOf(LevelReference::dBFS), 9);

    // A load of its own adds a dBm and a power row; alignments add their dBFS rows.
    ConversionSettings eight;
    // 8 ohms is not among the standard 50, 75 and 600, so it brings rows of its own.
    eight.defaultLoadOhms = 8.0;
    const LevelSheet withAlignments(eight, SheetOptions{true});
    EXPECT_EQ(rowNamed(withAlignments, "dBm_8R").label, "dBm into 8 ohms");
    EXPECT_EQ(rowNamed(withAlignments, "mW_8R").heading, "mW 8R");
    EXPECT_EQ(rowNamed(withAlignments, "dBFS_ebu-r68").label, "dBFS (EBU R68, 0 dBFS = +18 dBu)");
    EXPECT_EQ(rowNamed(withAlignments, "dBFS_smpte-rp155").label, "dBFS (SMPTE RP155, 0 dBFS = +24 dBu)");
    EXPECT_EQ(rowNamed(withAlignments, "dBFS_ard").label, "dBFS (ARD, 0 dBFS = +15 dBu)");
}

TEST(LevelSheet, ATypedLoadAddsItsRowsOnce)
{
    struct Case {
        double defaultLoad;
        std::optional<double> typedLoad;
        std::vector<std::string> powerRows;
    };
    // The standard loads come first, then the default load, then the typed one, and a load already
    // listed is not repeated. With a default of 4 and a typed 50 only 4 is added; with a default
    // of 600 and a typed 4.7 only 4.7 is.
    const Case cases[] = {
        {4.0, 8.0, {"mW_50R", "mW_75R", "mW_600R", "mW_4R", "mW_8R"}},
        {8.0, 8.0, {"mW_50R", "mW_75R", "mW_600R", "mW_8R"}},
        {4.0, 50.0, {"mW_50R", "mW_75R", "mW_600R", "mW_4R"}},
        {600.0, 4.7, {"mW_50R", "mW_75R", "mW_600R", "mW_4.7R"}},
        {600.0, std::nullopt, {"mW_50R", "mW_75R", "mW_600R"}},
    };
    for (const Case& c : cases) {
        ConversionSettings settings;
        settings.defaultLoadOhms = c.defaultLoad;
        const LevelSheet sheet(settings, SheetOptions{false, c.typedLoad});
        std::vector<std::string> power;
        for (const std::string& id : ids(sheet))
            if (id.rfind("mW_", 0) == 0)
                power.push_back(id);
        EXPECT_EQ(power, c.powerRows) << c.defaultLoad << " and " << c.typedLoad.value_or(0.0);
        EXPECT_EQ(rowNamed(sheet, "dBm_50R").label, "dBm into 50 ohms");
        // The load is read back from the id: stod stops at the R, so mW_4.7R gives 4.7.
        for (const std::string& id : c.powerRows)
            EXPECT_TRUE(sheet.showsLoad(std::stod(id.substr(3)))) << id;
        EXPECT_FALSE(sheet.showsLoad(1.0));
    }
    // The typed load's rows are counted into it, whatever the default.
    ConversionSettings four;
    four.defaultLoadOhms = 4.0;
    const LevelSheet sheet(four, SheetOptions{false, 8.0});
    // The square root of 8 V gives 8 / 8 = 1 W into 8 ohms, which is 1000 mW or 30 dBm, and 8 / 4
    // = 2 W into the default 4 ohms.
    EXPECT_DOUBLE_EQ(valueOf(sheet, "mW_8R", Signal{std::sqrt(8.0), std::nullopt}), 1000.0);
    EXPECT_DOUBLE_EQ(valueOf(sheet, "dBm_8R", Signal{std::sqrt(8.0), std::nullopt}), 30.0);
    EXPECT_DOUBLE_EQ(valueOf(sheet, "mW_4R", Signal{std::sqrt(8.0), std::nullopt}), 2000.0);
}

TEST(LevelSheet, PeakRowsFollowTheWaveform)
{
    ConversionSettings square;
    square.waveform = Waveform{WaveShape::Square, 0.0};
    const LevelSheet squareSheet(square);
    EXPECT_EQ(rowNamed(squareSheet, "V_peak").label, "Voltage peak (square)");
    EXPECT_EQ(rowNamed(squareSheet, "V_avg").label, "Voltage average (rectified) (square)");
    // A full-scale square reads +3.01 dBFS r.m.s. and 0.00 dBFS peak.
    const Signal fullScaleSquare{fullScaleVolts(square) * 1.4142135623730951, std::nullopt};
    // Full scale is the r.m.s. voltage of a sine whose peak just reaches it. A square with that
    // same peak has an r.m.s. value larger by the square root of 2, or 3.01 dB, while its peak
    // sits exactly at 0.
    EXPECT_NEAR(valueOf(squareSheet, "dBFS", fullScaleSquare), 3.0103, 1e-4);
    EXPECT_NEAR(valueOf(squareSheet, "dBFS_peak", fullScaleSquare), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(valueOf(squareSheet, "V_pp", Signal{1.0, std::nullopt}), 2.0);

    ConversionSettings crest;
    crest.waveform = Waveform{WaveShape::CrestFactor, 12.0};
    const LevelSheet crestSheet(crest);
    EXPECT_EQ(rowNamed(crestSheet, "V_peak").label, "Voltage peak (crest factor 12 dB)");
    const std::vector<std::string> all = ids(crestSheet);
    EXPECT_EQ(std::count(all.begin(), all.end(), "V_avg"), 0); // no known average
    // 12 dB of crest factor puts the peak at 10^(12/20) = 3.981 times the r.m.s. voltage.
    EXPECT_NEAR(valueOf(crestSheet, "V_peak", Signal{1.0, std::nullopt}), 3.981, 1e-3);
}

TEST(LevelSheet, ZeroVoltsHasNoLevelButNoPower)
{
    const LevelSheet sheet{ConversionSettings{}};
    std::vector<Conversion> values;
    // Fills the vector with one conversion for each row, in row order, so index i below names the
    // same row in both.
    sheet.values(0.0, values);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool level = isLevel(sheet.rows()[i].unit.kind);
        // A level is a logarithm and has no value at zero, so those rows must fail; voltage and
        // power rows must succeed and read exactly 0.
        EXPECT_EQ(values[i].ok(), !level) << sheet.rows()[i].id;
        if (!level) {
            EXPECT_EQ(*values[i].value, 0.0) << sheet.rows()[i].id;
        }
    }
}

} // namespace
