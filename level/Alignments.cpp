/*
 * Looks up a fixed table of three alignments by id or by full scale, and writes a full scale out
 * as text when no row matches. Lookups go through the table in order and the first match wins.
 */
#include "level/Alignments.h"

#include "level/LevelSheet.h"

namespace level {

const std::array<Alignment, 3>& alignmentTable()
{
    static constexpr std::array<Alignment, 3> kAlignments = {{
        {"ebu-r68", "EBU R68", 18.0, -18.0, "EBU Recommendation R68"},
        {"smpte-rp155", "SMPTE RP155", 24.0, -20.0, "SMPTE RP 155"},
        {"ard", "ARD", 15.0, -9.0, "ARD/IRT broadcast practice"},
    }};
    return kAlignments;
}

std::optional<Alignment> alignmentNamed(std::string_view id)
{
    for (const Alignment& alignment : alignmentTable())
        if (alignment.id == id)
            return alignment;
    return std::nullopt;
}

std::string alignmentIds()
{
    std::string ids;
    for (const Alignment& alignment : alignmentTable())
        ids += (ids.empty() ? "" : ", ") + std::string(alignment.id);
    return ids;
}

std::string fullScaleText(double fullScaleDbu, std::string_view decimalSeparator)
{
    // Only a value above zero gets a plus here, so 0 stands without one.
    return "0 dBFS = " + std::string(fullScaleDbu > 0 ? "+" : "") + plainNumber(fullScaleDbu, decimalSeparator) +
           " dBu";
}

std::string alignmentText(double fullScaleDbu, std::string_view decimalSeparator)
{
    // The doubles are compared exactly: 24.0 gives "SMPTE RP155", while 24.01 matches no row and
    // goes to fullScaleText.
    for (const Alignment& alignment : alignmentTable())
        if (alignment.fullScaleDbu == fullScaleDbu)
            return std::string(alignment.name);
    return fullScaleText(fullScaleDbu, decimalSeparator);
}

} // namespace level
