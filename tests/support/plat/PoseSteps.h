#pragma once
// Steps of a test that run inside the modal windows the test opens: each step runs when the
// loop reaches a short timer, that is after the input the step before pushed was handled
// (input comes before timers), so a step can push clicks and the next one look at what
// they did. A nested loop (a window posed inside a posed window) serves the timer as well.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "port/plat/EventLoop.h"

namespace plat {

class PoseSteps : public TimerTarget {
public:
    static constexpr std::uint32_t kTimer = 1;

    PoseSteps(EventLoop& loop, std::vector<std::function<void()>> steps, std::uint32_t periodMs = 5)
        : fLoop(loop), fSteps(std::move(steps)), fPeriod(periodMs) {
        if (!fSteps.empty()) fLoop.setTimer(this, kTimer, fPeriod);
    }
    ~PoseSteps() override { fLoop.killTimersOf(this); }
    PoseSteps(const PoseSteps&) = delete;
    PoseSteps& operator=(const PoseSteps&) = delete;

    void onTimer(std::uint32_t) override {
        fLoop.killTimer(this, kTimer);
        if (fNext >= fSteps.size()) return;
        const std::function<void()> step = fSteps[fNext++];
        if (fNext < fSteps.size()) fLoop.setTimer(this, kTimer, fPeriod);
        step();
    }
    bool AllRan() const { return fNext == fSteps.size(); }

private:
    EventLoop& fLoop;
    std::vector<std::function<void()>> fSteps;
    std::uint32_t fPeriod;
    std::size_t fNext = 0;
};

} // namespace plat
