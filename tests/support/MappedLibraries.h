#pragma once
// The shared libraries this process has mapped, as /proc/self/maps lists
// them: what a test reads to see which libraries a step brought in.
#include <fstream>
#include <string>

namespace testsupport {

// Whether a mapped file's path holds `part` (such as "libsndfile.so").
inline bool isMapped(const std::string& part)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    // A process maps a few thousand regions; the bound keeps a runaway read short.
    for (int lines = 0; lines < 100000 && std::getline(maps, line); ++lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace testsupport
