#pragma once
// The backend of tests and headless runs: a virtual clock, an input queue the test
// fills, key state the test sets, message boxes recorded and answered from presets, beeps
// counted, and a display, cursors and sound that record what was asked of them
// (HeadlessDevices.h). Nothing here waits on the machine.

#include "port/plat/Backend.h"
#include "port/plat/EventLoop.h"
#include "port/plat/headless/HeadlessDevices.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>

namespace plat {

struct HeadlessOptions {
    // How much virtual time run() lets pass.
    std::uint64_t runMs = 1000;
    // Message boxes are also written to stderr.
    bool echoBoxes = false;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() = default;
    explicit HeadlessBackend(const HeadlessOptions& options);

    Clock& clock() override { return clock_; }
    bool pollInput(InputEvent& out) override;
    // Input waiting (after asking the player, when there is one): Ready. Else with a deadline the clock jumps to it (Timeout); without
    // one nothing can ever arrive (Starved). Every call is counted (waits()).
    WaitResult waitInput(std::optional<std::uint64_t> deadlineMs) override;
    bool isKeyDown(VirtualKey key) const override;
    MessageBoxService& messageBoxes() override { return boxes_; }
    void beep() override { ++beeps_; }
    HeadlessDisplay& display() override { return display_; }
    HeadlessCursors& cursors() override { return cursors_; }
    HeadlessAudio& audio() override { return audio_; }
    HeadlessMusic& music() override { return music_; }
    // Lets the span of virtual time of the options pass (AdvanceBy) and answers the loop's
    // exit code.
    int run(EventLoop& loop) override;

    VirtualClock& virtualClock() { return clock_; }
    RecordingMessageBoxes& recorder() { return boxes_; }
    void pushInput(InputEvent event) { input_.push_back(std::move(event)); }
    // The player of a run: asked each time the loop waits with no input queued (a modal
    // window, a wait for the player), as a player acts on what the screen shows; the input
    // it pushes is taken at once. A player that pushes nothing leaves the wait as it was.
    // None by default; an empty function removes it.
    void setPlayer(std::function<void()> player) { player_ = std::move(player); }
    std::size_t pendingInput() const { return input_.size(); }
    // Key state is only what the test sets; input events do not change it.
    void setKeyDown(VirtualKey key, bool down);
    void releaseAllKeys() { keys_.reset(); }
    int beeps() const { return beeps_; }
    // How many times the loop waited for input or a timer.
    int waits() const { return waits_; }

private:
    std::uint64_t runMs_ = HeadlessOptions{}.runMs;
    VirtualClock clock_;
    std::deque<InputEvent> input_;
    std::function<void()> player_;
    std::bitset<256> keys_;
    RecordingMessageBoxes boxes_;
    int beeps_ = 0;
    int waits_ = 0;
    HeadlessDisplay display_;
    HeadlessCursors cursors_;
    HeadlessAudio audio_;
    HeadlessMusic music_;
};

// Handles posted items, input, paints and due timers until none is left (or `maxItems`
// were handled), without idling or moving the clock. Stops on quit. Returns how many
// items were handled.
std::size_t Drain(EventLoop& loop, std::size_t maxItems = std::numeric_limits<std::size_t>::max());

// Moves the virtual clock `ms` forward, stopping at each timer that falls due on the way
// (in due order) and draining the loop there; drains once more at the end.
void AdvanceBy(EventLoop& loop, VirtualClock& clock, std::uint64_t ms);

} // namespace plat
