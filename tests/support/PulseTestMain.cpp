// The main of the suites that play and listen: a private PulseAudio server
// for the whole binary (Qt Multimedia reaches its server once per process),
// or, built with VELTARA_NO_PULSE_SERVER, no server at all.
#include "tests/support/PulseServer.h"
#include "tests/support/QtTests.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
testsupport::PulseServer* theSuiteServer = nullptr;
} // namespace

testsupport::PulseServer* testsupport::suiteServer()
{
    return theSuiteServer;
}

int main(int argc, char* argv[])
{
    ::setenv("VELTARA_AUDIO_HOST", VELTARA_AUDIO_HOST_EXE, 1);
#ifdef VELTARA_NO_PULSE_SERVER
    testsupport::pointAtNoServer();
    return runQtTests(argc, argv);
#else
    // Listing the tests starts no server.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return runQtTests(argc, argv);
    testsupport::PulseServer server;
    if (!server.running()) {
        std::fprintf(stderr, "%s\n", server.error().c_str());
        return 1;
    }
    theSuiteServer = &server;
    return runQtTests(argc, argv);
#endif
}
