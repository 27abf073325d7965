#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// Asks `ready` every few milliseconds until it holds or `within` has passed;
// whether it held. For what happens outside Qt's event loop (a process, a
// file, a sound server); within it, QTest::qWaitFor.
template <typename Ready>
bool pollUntil(Ready ready, std::chrono::milliseconds within,
               std::chrono::milliseconds every = std::chrono::milliseconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        if (ready())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(every);
    }
}

} // namespace testsupport
