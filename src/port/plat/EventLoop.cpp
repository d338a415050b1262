/*
 * Serves one waiting item per step by trying the sources in a fixed order, and turns to the idle
 * callback or the backend's wait only when none has anything. Posting, invalidating and setting a
 * timer merely queue work; the targets are called later, from inside a step. The queues, the idle
 * count and the quit flag are shared by nested loops, so a handler may change them while an outer
 * step is still on the stack.
 */
#include "port/plat/EventLoop.h"

#include <algorithm>

namespace plat {

EventLoop::EventLoop(Backend& backend) : backend_(backend) {}

void EventLoop::post(MessageTarget* target, std::uint32_t message, std::uintptr_t wParam,
                     std::intptr_t lParam) {
    posted_.push_back(Posted{target, message, wParam, lParam, {}});
}

void EventLoop::post(std::function<void()> action) {
    posted_.push_back(Posted{nullptr, 0, 0, 0, std::move(action)});
}

void EventLoop::cancelPosted(const MessageTarget* target) {
    // Closures are stored with a null target; the test on the action keeps them queued even when
    // null is passed here.
    std::erase_if(posted_, [target](const Posted& p) { return !p.action && p.target == target; });
}

void EventLoop::invalidate(PaintTarget* target) {
    if (target && std::find(paint_.begin(), paint_.end(), target) == paint_.end()) {
        paint_.push_back(target);
    }
}

void EventLoop::cancelPaint(const PaintTarget* target) { std::erase(paint_, target); }

void EventLoop::setTimer(TimerTarget* owner, std::uint32_t id, std::uint32_t periodMs) {
    addTimer(owner, id, periodMs, true);
}

void EventLoop::setWatchTimer(TimerTarget* owner, std::uint32_t id, std::uint32_t periodMs) {
    addTimer(owner, id, periodMs, false);
}

void EventLoop::addTimer(TimerTarget* owner, std::uint32_t id, std::uint32_t periodMs, bool wakesIdle) {
    // Removing the old entry first keeps one timer per owner and id; a restarted timer takes a new
    // order number and so loses its place in ties.
    killTimer(owner, id);
    // A period of 0 would re-arm to the current time, leaving the timer due at every step, so idle
    // would never get a turn.
    std::uint32_t period = std::max<std::uint32_t>(periodMs, 1);
    timers_.push_back(Timer{owner, id, period, backend_.clock().nowMs() + period, timerOrder_++, wakesIdle});
}

void EventLoop::killTimer(const TimerTarget* owner, std::uint32_t id) {
    std::erase_if(timers_, [&](const Timer& t) { return t.owner == owner && t.id == id; });
}

void EventLoop::killTimersOf(const TimerTarget* owner) {
    std::erase_if(timers_, [owner](const Timer& t) { return t.owner == owner; });
}

std::optional<std::uint64_t> EventLoop::nextTimerDue() const {
    std::optional<std::uint64_t> due;
    for (const Timer& t : timers_) {
        if (!due || t.dueMs < *due) due = t.dueMs;
    }
    return due;
}

void EventLoop::quit(int exitCode) {
    if (!quit_) exitCode_ = exitCode;
    quit_ = true;
}

void EventLoop::wakeIdle() {
    idleCount_ = 0;
    idleWanted_ = true;
}

bool EventLoop::handlePosted() {
    if (posted_.empty()) return false;
    // Taken out before the call, because the handler may post, cancel or run a nested loop that
    // serves this same queue.
    Posted p = std::move(posted_.front());
    posted_.pop_front();
    wakeIdle();
    if (p.action) {
        p.action();
    } else if (p.target) {
        p.target->onMessage(p.message, p.wParam, p.lParam);
    }
    wakeIdle();
    return true;
}

bool EventLoop::handleInput() {
    InputEvent event;
    if (!backend_.pollInput(event)) return false;
    wakeIdle();
    // Without a sink the event is still used up and counts as handled.
    if (sink_) sink_->onInput(event);
    wakeIdle();
    return true;
}

bool EventLoop::handlePaint() {
    if (paint_.empty()) return false;
    PaintTarget* target = paint_.front();
    // Removed before painting, so a target that invalidates itself in onPaint is queued again
    // instead of being dropped as a duplicate.
    paint_.erase(paint_.begin());
    target->onPaint();
    return true;
}

bool EventLoop::handleTimer() {
    std::uint64_t now = backend_.clock().nowMs();
    Timer* due = nullptr;
    for (Timer& t : timers_) {
        if (t.dueMs > now) continue;
        if (!due || t.dueMs < due->dueMs || (t.dueMs == due->dueMs && t.order < due->order)) {
            due = &t;
        }
    }
    if (!due) return false;
    // Re-arm before the handler runs: it may kill or reset its own timer.
    due->dueMs = now + due->periodMs;
    // Copied out because the handler may add or kill timers, which can leave the pointer into the
    // vector dangling.
    TimerTarget* owner = due->owner;
    std::uint32_t id = due->id;
    const bool wakes = due->wakesIdle;
    if (wakes) wakeIdle();
    owner->onTimer(id);
    if (wakes) wakeIdle();
    return true;
}

bool EventLoop::handleWaiting() {
    return handlePosted() || handleInput() || handlePaint() || handleTimer();
}

EventLoop::Step EventLoop::step() {
    if (handleWaiting()) return Step::Handled;
    if (idleWanted_ && idle_) {
        // The count is raised before the callback runs, so a reset made inside it is not
        // overwritten.
        if (!idle_(idleCount_++)) idleWanted_ = false;
        return Step::Idled;
    }
    ++waits_;
    if (backend_.waitInput(nextTimerDue()) == WaitResult::Starved) return Step::Starved;
    return Step::Waited;
}

LoopStatus EventLoop::runLoop(const bool& endFlag) {
    return runUntil([&endFlag] { return endFlag; });
}

LoopStatus EventLoop::runUntil(const std::function<bool()>& done) {
    // A loop begins with idle, as a nested one that a handler starts needs it for what it
    // waits on, whatever an earlier loop of that handler left idle wanting.
    wakeIdle();
    for (;;) {
        // Tested before the predicate, so a quit wins when both hold.
        if (quit_) return LoopStatus::Quit;
        if (done()) return LoopStatus::Ended;
        if (step() == Step::Starved) return LoopStatus::Starved;
    }
}

LoopStatus EventLoop::pumpOne() {
    wakeIdle();
    for (;;) {
        if (quit_) return LoopStatus::Quit;
        switch (step()) {
        case Step::Handled: return quit_ ? LoopStatus::Quit : LoopStatus::Pumped;
        case Step::Starved: return LoopStatus::Starved;
        case Step::Idled:
        case Step::Waited: break;
        }
    }
}

std::optional<int> EventLoop::run() {
    if (runUntil([] { return false; }) == LoopStatus::Starved) return std::nullopt;
    return exitCode_;
}

} // namespace plat
