#pragma once
// The process-wide platform: one backend, the event loop over it and the hosts (windows)
// of the canvas. Upper layers reach it through Current() and the helpers below; main()
// installs the program's, a test installs a headless one for its duration.

#include "port/plat/Backend.h"
#include "port/plat/DebugLog.h"
#include "port/plat/EventLoop.h"
#include "port/plat/Hosts.h"

#include <cstdint>
#include <memory>

namespace plat {

class Platform {
public:
    explicit Platform(std::unique_ptr<Backend> backend);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Backend& backend() { return *backend_; }
    EventLoop& loop() { return loop_; }
    HostManager& hosts() { return hosts_; }
    Clock& clock() { return backend_->clock(); }
    Display& display() { return backend_->display(); }
    Cursors& cursors() { return backend_->cursors(); }
    Audio& audio() { return backend_->audio(); }
    Music& music() { return backend_->music(); }

    // Runs the program's outermost loop as the backend runs it (Backend::run) and answers
    // the exit code.
    int run() { return backend_->run(loop_); }

private:
    std::unique_ptr<Backend> backend_;
    EventLoop loop_;
    HostManager hosts_; // after the loop: its paints are withdrawn from the loop first
};

// The platform in use. Asking for it before one is installed is a failure (Failure.h).
Platform& Current();
// The platform in use, or null before one is installed (for callers that may run without).
Platform* Installed();
// Makes `platform` current (not owned) and its backend's message boxes the service in
// use; null leaves none. Returns the platform that was installed before.
Platform* Install(Platform* platform);

// Shorthands for the current platform.
inline EventLoop& Loop() { return Current().loop(); }
inline std::uint64_t NowMs() { return Current().clock().nowMs(); }
// Ticks of 16 ms: the time base of idle frequencies, animation rates and delays.
inline std::uint32_t TickCount() { return static_cast<std::uint32_t>(NowMs() / 16); }
// Waits without handling any event (a virtual clock jumps).
inline void SleepMs(std::uint64_t ms) { Current().clock().sleepMs(ms); }
inline bool IsKeyDown(VirtualKey key) { return Current().backend().isKeyDown(key); }
// The traces of the trade, transport and diplomacy steps are written while Shift is held
// (and the debug log is on).
inline bool ShiftTraceOn() { return DebugLogOn() && IsKeyDown(kVkShift); }
inline void Beep() { Current().backend().beep(); }

} // namespace plat
