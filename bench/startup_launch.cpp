// Starts a start-up probe the way a user's launcher starts a program, and
// hands it the moment it was started: notes CLOCK_MONOTONIC, then replaces
// itself with the probe (usage: startup_launch <probe> [arguments]). The
// probe's figure then includes the kernel's exec, the dynamic linker's
// loading and relocation of every library, and the static initialisers.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <time.h> // NOLINT(modernize-deprecated-headers): clock_gettime is POSIX, declared here
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_launch <probe> [arguments]\n");
        return 2;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    setenv("VELTARA_STARTUP_T0_NS", std::to_string(ns).c_str(), 1);
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
