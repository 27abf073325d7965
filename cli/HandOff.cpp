#include "cli/HandOff.h"

#include "cli/Program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace cli {
namespace {

// The folder of the running program, from the system's link to it.
std::string programFolder(const char* self)
{
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (path.empty() && self)
        path = self;
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

int handOff(const char* self, char** argv, const char* program, const char* whatItDoes)
{
    const std::string folder = programFolder(self);
    // Installed: VELTARA_HELPERS_FROM_BIN leads from the program's folder to
    // the helpers' folder; built: the programs stand side by side (and so do
    // the helpers, installed, when one hands over to the other).
    const std::string candidates[] = {folder + "/" VELTARA_HELPERS_FROM_BIN "/" + program, folder + "/" + program};
    for (const std::string& candidate : candidates)
        if (::access(candidate.c_str(), X_OK) == 0) {
            ::execv(candidate.c_str(), argv);
            const std::string line = errorLine("cannot start " + candidate + ": " + std::strerror(errno));
            std::fprintf(stderr, "%s\n", line.c_str());
            return 2;
        }
    const std::string line = errorLine(std::string(whatItDoes) + " by " + program +
                                       ", which is not installed (looked in " + candidates[0] + ")");
    std::fprintf(stderr, "%s\n", line.c_str());
    return 2;
}

} // namespace cli
