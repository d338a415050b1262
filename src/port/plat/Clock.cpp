/*
 * Counts milliseconds on the steady clock, which changes to the system time do not move.
 */
#include "port/plat/Clock.h"

#include <chrono>
#include <thread>

namespace plat {

namespace {
std::int64_t SteadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

SystemClock::SystemClock() : startNs_(SteadyNs()) {}

std::uint64_t SystemClock::nowMs() const {
    // Subtracts in nanoseconds, then drops the fraction: 1,999,999 ns elapsed reads as 1 ms.
    return static_cast<std::uint64_t>((SteadyNs() - startNs_) / 1000000);
}

void SystemClock::sleepMs(std::uint64_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace plat
