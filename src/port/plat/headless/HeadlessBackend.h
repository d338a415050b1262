#pragma once
// The backend of tests and headless runs: a virtual clock, an input queue the test
// fills, key state the test sets, message boxes recorded and answered from presets, beeps
// counted, and a display, cursors and sound that record what was asked of them
// (HeadlessDevices.h). Nothing here waits on the machine.

#include "port/plat/Backend.h"
#include "port/plat/Platform.h"
#include "port/plat/headless/HeadlessDevices.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace plat {

class HeadlessBackend : public Backend {
public:
    Clock& clock() override { return clock_; }
    bool pollInput(InputEvent& out) override;
    // Input waiting: Ready. Else with a deadline the clock jumps to it (Timeout); without
    // one nothing can ever arrive (Starved).
    WaitResult waitInput(std::optional<std::uint64_t> deadlineMs) override;
    bool isKeyDown(VirtualKey key) const override;
    MessageBoxService& messageBoxes() override { return boxes_; }
    void beep() override { ++beeps_; }
    HeadlessDisplay& display() override { return display_; }
    HeadlessCursors& cursors() override { return cursors_; }
    HeadlessAudio& audio() override { return audio_; }

    VirtualClock& virtualClock() { return clock_; }
    RecordingMessageBoxes& recorder() { return boxes_; }
    void pushInput(InputEvent event) { input_.push_back(std::move(event)); }
    std::size_t pendingInput() const { return input_.size(); }
    // Key state is only what the test sets; input events do not change it.
    void setKeyDown(VirtualKey key, bool down);
    void releaseAllKeys() { keys_.reset(); }
    int beeps() const { return beeps_; }

private:
    VirtualClock clock_;
    std::deque<InputEvent> input_;
    std::bitset<256> keys_;
    RecordingMessageBoxes boxes_;
    int beeps_ = 0;
    HeadlessDisplay display_;
    HeadlessCursors cursors_;
    HeadlessAudio audio_;
};

// Moves the virtual clock `ms` forward, stopping at each timer that falls due on the way
// (in due order) and draining the loop there; drains once more at the end.
void AdvanceBy(EventLoop& loop, VirtualClock& clock, std::uint64_t ms);

// For the length of a test: a fresh headless platform is current (with its recorder as
// the message-box service); the previous platform comes back when this goes away.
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

    std::size_t drain() { return loop().drain(); }
    void advance(std::uint64_t ms) { AdvanceBy(loop(), clock(), ms); }

private:
    HeadlessBackend* backend_;
    Platform platform_;
    Platform* previous_;
};

} // namespace plat
