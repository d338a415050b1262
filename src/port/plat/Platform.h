#pragma once
// The process-wide platform: one backend and the event loop over it. Upper layers reach
// it through Current() and the helpers below; main() installs the real one, a test
// installs a headless one for its duration (headless/HeadlessBackend.h: ScopedHeadless).

#include "port/plat/Backend.h"
#include "port/plat/EventLoop.h"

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
    Clock& clock() { return backend_->clock(); }
    Display& display() { return backend_->display(); }
    Cursors& cursors() { return backend_->cursors(); }
    Audio& audio() { return backend_->audio(); }
    Music& music() { return music_; }

private:
    std::unique_ptr<Backend> backend_;
    EventLoop loop_;
    Music music_;
};

// The platform in use. Until one is installed, a headless platform made on first use.
Platform& Current();
// Makes `platform` current (not owned) and its backend's message boxes the service in
// use; null goes back to the default. Returns the platform that was installed before.
Platform* Install(Platform* platform);

// Shorthands for the current platform.
inline EventLoop& Loop() { return Current().loop(); }
inline std::uint64_t NowMs() { return Current().clock().nowMs(); }
// Ticks of 16 ms: the time base of idle frequencies, animation rates and delays.
inline std::uint32_t TickCount() { return static_cast<std::uint32_t>(NowMs() / 16); }
// Waits without handling any event (a virtual clock jumps).
inline void SleepMs(std::uint64_t ms) { Current().clock().sleepMs(ms); }
inline bool IsKeyDown(VirtualKey key) { return Current().backend().isKeyDown(key); }
inline void Beep() { Current().backend().beep(); }

} // namespace plat
