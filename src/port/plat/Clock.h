#pragma once
// Millisecond clocks. The loop, timers, TickCount and Delay all read time through a
// Clock, so a headless run can use a virtual clock that only moves when told to.

#include <cstdint>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual std::uint64_t nowMs() const = 0;
    // Waits `ms` milliseconds without doing anything else (the virtual clock just jumps).
    virtual void sleepMs(std::uint64_t ms) = 0;
};

// The machine's steady clock, counted from the moment the clock was made.
class SystemClock : public Clock {
public:
    SystemClock();
    std::uint64_t nowMs() const override;
    void sleepMs(std::uint64_t ms) override;

private:
    std::int64_t startNs_;
};

// A clock that stands still until it is moved: by sleepMs, by advance, or by set.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(std::uint64_t startMs = 0) : now_(startMs) {}
    std::uint64_t nowMs() const override { return now_; }
    void sleepMs(std::uint64_t ms) override { now_ += ms; }

    void advance(std::uint64_t ms) { now_ += ms; }
    // Moves the clock to `ms`; a time in the past is ignored (the clock never goes back).
    void set(std::uint64_t ms) {
        if (ms > now_) now_ = ms;
    }

private:
    std::uint64_t now_;
};

} // namespace plat
