/*
 * Runs an event loop without a screen or real waiting: input comes from a queue, and time is a
 * virtual clock. waitInput never blocks; it lets the player act, then reports input, jumps the
 * clock to the deadline, or gives up. run steps the clock from timer to timer.
 */
#include "port/plat/headless/HeadlessBackend.h"

namespace plat {

HeadlessBackend::HeadlessBackend(const HeadlessOptions& options)
    : runMs_(options.runMs), boxes_(options.echoBoxes) {}

bool HeadlessBackend::pollInput(InputEvent& out) {
    if (input_.empty()) return false;
    out = std::move(input_.front());
    input_.pop_front();
    return true;
}

WaitResult HeadlessBackend::waitInput(std::optional<std::uint64_t> deadlineMs) {
    ++waits_;
    if (input_.empty() && player_) {
        // A copy: the player may replace or remove itself.
        const std::function<void()> player = player_;
        player();
    }
    if (!input_.empty()) return WaitResult::Ready;
    // With neither input nor a deadline, nothing could end the wait.
    if (!deadlineMs) return WaitResult::Starved;
    clock_.set(*deadlineMs);
    return WaitResult::Timeout;
}

bool HeadlessBackend::isKeyDown(VirtualKey key) const { return key < keys_.size() && keys_[key]; }

void HeadlessBackend::setKeyDown(VirtualKey key, bool down) {
    if (key < keys_.size()) keys_[key] = down;
}

int HeadlessBackend::run(EventLoop& loop) {
    AdvanceBy(loop, clock_, runMs_);
    return loop.exitCode();
}

std::size_t Drain(EventLoop& loop, std::size_t maxItems) {
    std::size_t handled = 0;
    while (handled < maxItems && !loop.quitRequested() && loop.handleWaiting()) ++handled;
    return handled;
}

void AdvanceBy(EventLoop& loop, VirtualClock& clock, std::uint64_t ms) {
    const std::uint64_t target = clock.nowMs() + ms;
    Drain(loop);
    while (!loop.quitRequested()) {
        std::optional<std::uint64_t> due = loop.nextTimerDue();
        if (!due || *due > target) break;
        // From 0 with ms 20 and timers due at 10 and 25, the clock stops at 10, then goes to 20;
        // the second timer stays pending.
        clock.set(*due);
        Drain(loop);
    }
    clock.set(target);
    Drain(loop);
}

} // namespace plat
