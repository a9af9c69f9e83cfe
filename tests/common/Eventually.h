#pragma once

#include <chrono>
#include <thread>

namespace test {

// Waits until condition() holds, checking every millisecond; false when it still
// does not hold after timeout. Tests wait this way for what other threads and
// processes do, never with fixed sleeps.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace test
