/*
 * Writes diagnostic text to standard error behind a switch, with times counted from start-up. The
 * switch and the start time are function-local statics, so they are ready even when another file's
 * static initialisers log first.
 */
#include "port/plat/DebugLog.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

bool& Switch() {
    static bool on = [] {
        const char* value = std::getenv("KV_DEBUG_LOG");
        // Only the exact text 1 turns it on; an unset variable or a value such as 01 leaves it
        // off.
        return value && std::strcmp(value, "1") == 0;
    }();
    return on;
}

Clock::time_point& Start() {
    static Clock::time_point start = Clock::now();
    return start;
}

// The clock starts with the program's statics, not at the first stage.
[[maybe_unused]] const Clock::time_point& gStartedAt = Start();

} // namespace

bool DebugLogOn() { return Switch(); }

void SetDebugLog(bool on) { Switch() = on; }

void DebugLog(const char* format, ...) {
    if (!Switch()) return;
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

long long DebugLogMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start()).count();
}

void DebugLogStage(const char* stage) { DebugLog("kalvenor: %5lld ms: %s\n", DebugLogMs(), stage); }

} // namespace plat
