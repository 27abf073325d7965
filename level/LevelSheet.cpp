/*
 * Builds the rows of a level sheet from the unit table and the settings, and evaluates them for a
 * signal. The constructor fixes the loads first and then the rows, each with the unit its value is
 * converted to; evaluation just passes those units on with the stored settings. A reference finds
 * its row by id, so the code that builds ids and the code that looks them up must spell them
 * alike.
 */
#include "level/LevelSheet.h"

#include "level/Alignments.h"
#include "level/References.h"

#include <algorithm>
#include <charconv>

namespace level {
namespace {

// Shared by the row ids and referenceRowId, so that a load of 600 reads "_600R" in both.
std::string loadSuffix(double load)
{
    return "_" + plainNumber(load) + "R";
}

// " (sine)", " (crest factor 6 dB)".
std::string waveformNote(const Waveform& waveform)
{
    return " (" + waveformText(waveform, WaveformWording::Short) + ")";
}

std::string spaced(std::string_view id)
{
    std::string out(id);
    for (char& c : out)
        if (c == '_')
            c = ' ';
    return out;
}

} // namespace

std::string referenceRowId(LevelReference reference)
{
    const Unit unit = referenceUnit(reference);
    const std::string id(unitInfo(unit.kind).id);
    // This must equal the id given in the constructor, or rowOf finds nothing. Rows per load start
    // their id with the unit's symbol there and with the table's id here, so the two have to agree
    // for such units.
    return unit.loadOhms ? id + loadSuffix(*unit.loadOhms) : id;
}

std::string plainNumber(double value)
{
    // Large enough for any double: its shortest text takes at most 24 characters.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string plainNumber(double value, std::string_view decimalSeparator)
{
    std::string text = plainNumber(value);
    // Texts without a point, such as "8" or "1e-05", come back unchanged.
    if (const std::size_t point = text.find('.'); point != std::string::npos && decimalSeparator != ".")
        text.replace(point, 1, decimalSeparator);
    return text;
}

std::string signedDbu(double dBu)
{
    // Zero gets no sign, and a negative number brings its own.
    return (dBu > 0.0 ? "+" : "") + plainNumber(dBu);
}

LevelSheet::LevelSheet(const ConversionSettings& settings, SheetOptions options) : m_settings(settings)
{
    m_loads = referenceLoads();
    // Each load is checked against the list as it grows, so a typed load equal to the settings'
    // load adds nothing. With 600 in the settings and 8 typed, the list is 50, 75, 600, 8.
    for (const std::optional<double>& load : {std::optional(settings.defaultLoadOhms), options.typedLoadOhms})
        if (load && !showsLoad(*load))
            m_loads.push_back(*load);

    const std::string fullScale = " (ref " + plainNumber(settings.fullScaleDbu) + " dBu)";
    for (const UnitInfo& info : unitTable()) {
        Unit unit{info.kind, 1.0, std::nullopt, std::nullopt};
        const std::string id(info.id);
        const std::string symbol(info.symbol);
        switch (info.sheetRows) {
        case SheetRows::None:
            break;
        case SheetRows::One:
            // A waveform without an average factor has no such row, so row numbers depend on the
            // settings; find rows by id rather than by a fixed number.
            if (info.kind == QuantityKind::VoltsAverage && !settings.waveform.averageFactor())
                break;
            if (info.family == UnitFamily::Voltage) {
                m_rows.push_back(
                    {id, std::string(info.label) + waveformNote(settings.waveform), spaced(id), symbol, unit});
                // The r.m.s. voltage means the same for any waveform, so its label drops the note
                // just added.
                if (info.kind == QuantityKind::VoltsRms)
                    m_rows.back().label = info.label;
            } else if (info.base == LevelBase::FullScale) {
                m_rows.push_back({id, std::string(info.label) + fullScale, spaced(id), symbol, unit});
                if (info.kind == QuantityKind::dBFS && options.alignmentRows)
                    for (const Alignment& a : alignmentTable()) {
                        // A copy, so that the alignment's full scale does not leak into the plain
                        // dBFS unit.
                        Unit aligned = unit;
                        aligned.fullScaleDbu = a.fullScaleDbu;
                        m_rows.push_back(
                            {id + "_" + std::string(a.id),
                             "dBFS (" + std::string(a.name) + ", 0 dBFS = " + signedDbu(a.fullScaleDbu) + " dBu)",
                             "dBFS " + std::string(a.id), symbol, aligned});
                    }
            } else {
                m_rows.push_back({id, std::string(info.label), symbol, symbol, unit});
            }
            break;
        case SheetRows::PerLoad:
            // Powers in milliwatts, as their ids say.
            if (info.family == UnitFamily::Power)
                unit.scale = 1e-3;
            // The unit is reused from load to load and copied into each row. Its scale is set
            // before this loop because the symbol, and with it the id, is taken from the scaled
            // unit.
            for (double load : m_loads) {
                const std::string ohms = plainNumber(load);
                unit.loadOhms = load;
                const std::string shown = unitSymbol(unit);
                std::string label(info.label);
                label.append(" into ").append(ohms).append(" ohms");
                std::string caption = shown;
                caption.append(" ").append(ohms).append("R");
                m_rows.push_back({shown + loadSuffix(load), label, caption, shown, unit});
            }
            break;
        }
    }
}

Conversion LevelSheet::value(std::size_t row, const Signal& signal) const
{
    // The row is not checked against the size; callers pass an index below rows().size().
    return fromSignal(signal, m_rows[row].unit, m_settings);
}

void LevelSheet::values(const Signal& signal, std::vector<Conversion>& out) const
{
    // Reusing the vector spares an allocation when many signals are evaluated in turn.
    out.resize(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        out[i] = fromSignal(signal, m_rows[i].unit, m_settings);
}

bool LevelSheet::showsLoad(double ohms) const
{
    // Exact comparison: 600 and 600.1 are different loads with rows of their own.
    return std::find(m_loads.begin(), m_loads.end(), ohms) != m_loads.end();
}

int LevelSheet::rowOf(LevelReference reference) const
{
    const std::string id = referenceRowId(reference);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return static_cast<int>(i);
    return -1;
}

} // namespace level
