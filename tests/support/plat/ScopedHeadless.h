#pragma once
// For the length of a test: a fresh headless platform is current (with its recorder as
// the message-box service); the previous platform comes back when this goes away.

#include "port/plat/Platform.h"
#include "port/plat/headless/HeadlessBackend.h"

#include <cstddef>
#include <cstdint>
#include <limits>

namespace plat {

class ScopedHeadless {
public:
    ScopedHeadless();
    ~ScopedHeadless();
    ScopedHeadless(const ScopedHeadless&) = delete;
    ScopedHeadless& operator=(const ScopedHeadless&) = delete;

    Platform& platform() { return platform_; }
    HeadlessBackend& backend() { return *backend_; }
    EventLoop& loop() { return platform_.loop(); }
    VirtualClock& clock() { return backend_->virtualClock(); }
    RecordingMessageBoxes& boxes() { return backend_->recorder(); }
    HeadlessDisplay& display() { return backend_->display(); }
    HeadlessCursors& cursors() { return backend_->cursors(); }
    HeadlessAudio& audio() { return backend_->audio(); }
    HeadlessMusic& music() { return backend_->music(); }

    // Drain and AdvanceBy (headless/HeadlessBackend.h) on this platform's loop.
    std::size_t drain(std::size_t maxItems = std::numeric_limits<std::size_t>::max()) {
        return Drain(loop(), maxItems);
    }
    void advance(std::uint64_t ms) { AdvanceBy(loop(), clock(), ms); }

private:
    HeadlessBackend* backend_;
    Platform platform_;
    Platform* previous_;
};

} // namespace plat
