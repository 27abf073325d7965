#pragma once

#include <string>
#include <string_view>

namespace cli {

inline constexpr std::string_view kProgramName = "veltara-level";

// One line for standard error: "veltara-level: <message>".
inline std::string errorLine(std::string_view message)
{
    return std::string(kProgramName) + ": " + std::string(message);
}

} // namespace cli
