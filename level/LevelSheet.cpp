#include "level/LevelSheet.h"

#include <array>
#include <charconv>

namespace level {
namespace {

constexpr std::array<double, 3> kStandardLoads = {50.0, 75.0, 600.0};

Unit unitOf(QuantityKind kind, double scale = 1.0, std::optional<double> loadOhms = std::nullopt)
{
    Unit unit;
    unit.kind = kind;
    unit.scale = scale;
    unit.loadOhms = loadOhms;
    return unit;
}

std::string dBmRowId(double load)
{
    return "dBm_" + plainNumber(load) + "R";
}

} // namespace

std::string referenceRowId(LevelReference reference)
{
    switch (reference) {
    case LevelReference::dBu:
        return "dBu";
    case LevelReference::dBV:
        return "dBV";
    case LevelReference::dBm_50R:
        return dBmRowId(50.0);
    case LevelReference::dBm_75R:
        return dBmRowId(75.0);
    case LevelReference::dBm_600R:
        return dBmRowId(600.0);
    case LevelReference::dBFS:
        return "dBFS";
    }
    return {};
}

std::string plainNumber(double value)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

LevelSheet::LevelSheet(const ConversionSettings& settings) : m_settings(settings)
{
    std::vector<double> loads(kStandardLoads.begin(), kStandardLoads.end());
    bool standardLoad = false;
    for (double load : kStandardLoads)
        standardLoad = standardLoad || load == settings.defaultLoadOhms;
    if (!standardLoad)
        loads.push_back(settings.defaultLoadOhms);

    m_rows.reserve(7 + 2 * loads.size());
    m_rows.push_back({"V_rms", "Voltage r.m.s.", "V rms", "V", unitOf(QuantityKind::VoltsRms)});
    m_rows.push_back({"V_peak", "Voltage peak (sine)", "V peak", "V", unitOf(QuantityKind::VoltsPeak)});
    m_rows.push_back({"V_pp", "Voltage peak-to-peak (sine)", "V p-p", "V", unitOf(QuantityKind::VoltsPeakToPeak)});
    m_rows.push_back({"dBu", "dBu", "dBu", "dBu", unitOf(QuantityKind::dBu)});
    m_rows.push_back({"dBV", "dBV", "dBV", "dBV", unitOf(QuantityKind::dBV)});
    for (double load : loads) {
        const std::string ohms = plainNumber(load);
        m_rows.push_back({dBmRowId(load), "dBm into " + ohms + " ohms", "dBm " + ohms + "R", "dBm",
                          unitOf(QuantityKind::dBm, 1.0, load)});
    }
    m_rows.push_back({"dBFS", "dBFS (ref " + plainNumber(settings.fullScaleDbu) + " dBu)", "dBFS", "dBFS",
                      unitOf(QuantityKind::dBFS)});
    m_rows.push_back({"dBuV", "dBµV", "dBµV", "dBµV", unitOf(QuantityKind::dBuV)});
    for (double load : loads) {
        const std::string ohms = plainNumber(load);
        m_rows.push_back({"mW_" + ohms + "R", "Power into " + ohms + " ohms", "mW " + ohms + "R", "mW",
                          unitOf(QuantityKind::Watts, 1e-3, load)});
    }
}

Conversion LevelSheet::value(std::size_t row, double volts) const
{
    return fromVoltsRms(volts, m_rows[row].unit, m_settings);
}

void LevelSheet::values(double volts, std::vector<Conversion>& out) const
{
    out.resize(m_rows.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        out[i] = fromVoltsRms(volts, m_rows[i].unit, m_settings);
}

} // namespace level
