#pragma once
// The program's one event loop. Single thread; everything the game does runs from here.
//
// Order of service. Each step handles exactly one item, the first of:
//   1. a posted item (a message to a MessageTarget, or a closure), oldest first;
//   2. an input event from the backend, given to the input sink;
//   3. a paint: one target that asked for paint with invalidate(), in the order asked;
//   4. a due timer (the longest due first);
// and when none of these is waiting:
//   5. idle: the idle callback with count 0, 1, 2, ... for as long as it answers true.
//      Posted items, input and timers restart the count at 0 and wake idle again, before
//      their handler runs and again after it: a handler that ran a nested loop may have
//      left idle content there, and what it set going afterwards (an animation, a wait of
//      its own) needs idle as much. A paint does neither, so an idle pass that invalidates
//      does not make itself run again; nor does a watcher's timer (setWatchTimer).
//   6. wait: when idle wants no more, the loop waits for input or the next timer.
//
// Loops nest: a modal window or a wait runs runLoop() or pumpOne() from inside a handler.
// quit() ends every loop that is running, innermost first; each answers LoopStatus::Quit
// and the outermost one (run()) hands back the exit code.
//
// Headless runs never hang: with nothing to do and idle content, the headless backend's
// wait moves the virtual clock to the next timer; with no timer at all the loop is starved
// and runLoop()/pumpOne() return LoopStatus::Starved instead of waiting for ever.
//
// Lifetime: the loop keeps plain pointers to targets. An object that goes away with a
// message posted to it, a paint asked for or a timer running must first call
// cancelPosted(), cancelPaint() or killTimersOf().

#include "port/plat/Backend.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace plat {

class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

class PaintTarget {
public:
    virtual ~PaintTarget() = default;
    virtual void onPaint() = 0;
};

class TimerTarget {
public:
    virtual ~TimerTarget() = default;
    virtual void onTimer(std::uint32_t id) = 0;
};

enum class LoopStatus {
    Pumped,  // pumpOne: one item was handled; go on
    Ended,   // runLoop: the end flag or predicate turned true
    Quit,    // quit was requested; unwind to the outermost loop
    Starved, // headless: nothing waiting, idle content, no timer; nothing can happen
};

class EventLoop {
public:
    explicit EventLoop(Backend& backend);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // --- posting -------------------------------------------------------------------
    void post(MessageTarget* target, std::uint32_t message, std::uintptr_t wParam = 0,
              std::intptr_t lParam = 0);
    void post(std::function<void()> action);
    // Drops every message still posted to `target`.
    void cancelPosted(const MessageTarget* target);

    // --- input, paint, idle --------------------------------------------------------
    // Where input events go (not owned; null drops them).
    void setInputSink(InputSink* sink) { sink_ = sink; }
    // Asks for one paint of `target`; asking again before it is painted changes nothing.
    void invalidate(PaintTarget* target);
    void cancelPaint(const PaintTarget* target);
    // The idle callback gets the idle count and answers whether it wants more idle calls.
    void setIdle(std::function<bool(long)> idle) { idle_ = std::move(idle); }

    // --- timers --------------------------------------------------------------------
    // Starts or restarts the timer (owner, id): it fires `periodMs` from now, then again
    // `periodMs` after each firing (a late timer fires once, with no catch-up). A period
    // of 0 counts as 1 ms.
    void setTimer(TimerTarget* owner, std::uint32_t id, std::uint32_t periodMs);
    // The same for a watcher outside the program (a test's automated person): the timer
    // fires as any does, but its firing is no event of the program's and wakes no idle,
    // so the program runs as it would without the watcher.
    void setWatchTimer(TimerTarget* owner, std::uint32_t id, std::uint32_t periodMs);
    void killTimer(const TimerTarget* owner, std::uint32_t id);
    void killTimersOf(const TimerTarget* owner);
    // When the next timer is due (clock milliseconds); none without timers.
    std::optional<std::uint64_t> nextTimerDue() const;

    // --- running -------------------------------------------------------------------
    // Runs steps until `endFlag` is true (checked before every step), quit is requested
    // or the loop starves. Returns Ended, Quit or Starved.
    LoopStatus runLoop(const bool& endFlag);
    LoopStatus runLoop(bool&&) = delete; // the flag must outlive the loop
    LoopStatus runUntil(const std::function<bool()>& done);
    // Idles while nothing is waiting, then handles exactly one item. Returns Pumped,
    // or Quit (also when the item asked to quit) or Starved.
    LoopStatus pumpOne();
    // The program's outermost loop: runs until quit and returns the exit code; none when
    // a headless run starves.
    std::optional<int> run();

    // Asks every running loop to end. A later quit keeps the first exit code.
    void quit(int exitCode);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    // Handles the first item waiting (a posted item, input, a paint or a due timer, in
    // that order) without idling, waiting or moving the clock. False when none was waiting.
    bool handleWaiting();

    // How many times the loop has had nothing to do and waited for input or a timer: a
    // watcher that sees it unchanged knows the program has been busy all along.
    std::uint64_t waits() const { return waits_; }

    Backend& backend() { return backend_; }

private:
    enum class Step { Handled, Idled, Waited, Starved };

    struct Posted {
        MessageTarget* target = nullptr;
        std::uint32_t message = 0;
        std::uintptr_t wParam = 0;
        std::intptr_t lParam = 0;
        std::function<void()> action; // set for a posted closure
    };
    struct Timer {
        TimerTarget* owner = nullptr;
        std::uint32_t id = 0;
        std::uint32_t periodMs = 1;
        std::uint64_t dueMs = 0;
        std::uint64_t order = 0; // ties between equal due times go to the older timer
        bool wakesIdle = true;
    };

    Step step();
    bool handlePosted();
    bool handleInput();
    bool handlePaint();
    bool handleTimer();
    void wakeIdle();
    void addTimer(TimerTarget* owner, std::uint32_t id, std::uint32_t periodMs, bool wakesIdle);

    Backend& backend_;
    InputSink* sink_ = nullptr;
    std::function<bool(long)> idle_;
    std::deque<Posted> posted_;
    std::vector<PaintTarget*> paint_;
    std::vector<Timer> timers_;
    std::uint64_t timerOrder_ = 0;
    std::uint64_t waits_ = 0;
    long idleCount_ = 0;
    bool idleWanted_ = true;
    bool quit_ = false;
    int exitCode_ = 0;
};

} // namespace plat
