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

// Control bytes of a typed text, as '?', so that a message stays one line.
inline std::string printable(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return text;
}

// The line of a file that cannot be read or written: "veltara-level: FILE: reason".
inline std::string fileErrorLine(const std::string& path, std::string_view reason)
{
    return errorLine(printable(path) + ": " + std::string(reason));
}

} // namespace cli
