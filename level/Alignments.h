#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// House alignments of digital audio: which dBu level full scale stands for,
// and at which dBFS the alignment tone sits.
namespace level {

struct Alignment {
    std::string_view id;       // as typed: "ebu-r68"
    std::string_view name;     // as shown: "EBU R68"
    double fullScaleDbu;       // the dBu level of 0 dBFS
    double alignmentDbfs;      // the alignment tone
    std::string_view standard; // where it comes from
};

const std::array<Alignment, 3>& alignmentTable();

std::optional<Alignment> alignmentNamed(std::string_view id);

// The ids as a message lists them: "ebu-r68, smpte-rp155, ard".
std::string alignmentIds();

// "0 dBFS = +24 dBu", the number written with `decimalSeparator`.
std::string fullScaleText(double fullScaleDbu, std::string_view decimalSeparator);

// The alignment whose full scale is `fullScaleDbu` ("SMPTE RP155"), else fullScaleText.
std::string alignmentText(double fullScaleDbu, std::string_view decimalSeparator);

} // namespace level
