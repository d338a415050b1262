/*
 * Checks the event loop under a virtual clock: the order in which it serves posted items, input,
 * paint, timers and idle, and when a loop ends, quits, waits or starves. Recorder objects and the
 * idle callback write each call into one shared log, and most tests compare that log as a whole,
 * so order, missing calls and extra calls are checked together. Time moves only when a test
 * advances it or when a waiting loop jumps to the next timer. Many end conditions include a limit
 * on the log size, so that a loop that goes wrong ends with a failed comparison instead of running
 * on.
 */
#include "port/plat/EventLoop.h"
#include "support/plat/ScopedHeadless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace plat {
namespace {

using Log = std::vector<std::string>;

// One object that can be every kind of target; each call is written to the shared log.
struct Recorder : MessageTarget, PaintTarget, TimerTarget, InputSink {
    Recorder(Log& log, Clock& clock, std::string name) : log(log), clock(clock), name(std::move(name)) {}

    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        // Posting message 1 with 10 and -1 to a gives "msg:a:1:10:-1".
        log.push_back("msg:" + name + ":" + std::to_string(message) + ":" + std::to_string(wParam) +
                      ":" + std::to_string(lParam));
    }
    void onPaint() override { log.push_back("paint:" + name); }
    void onTimer(std::uint32_t id) override {
        // The stamp is the virtual time of the call. The entry is written before the hook runs, so
        // a hook that looks at the log size already counts its own firing.
        log.push_back("timer:" + name + ":" + std::to_string(id) + "@" + std::to_string(clock.nowMs()));
        if (timerHook) timerHook(id);
    }
    void onInput(const InputEvent& e) override {
        // The kind is logged as its number, so the expected texts depend on the order of the
        // InputKind values. Modifiers and the argument of Close are not logged.
        log.push_back("input:" + std::to_string(static_cast<int>(e.kind)) + ":" + std::to_string(e.x) +
                      "," + std::to_string(e.y) + ":" + std::to_string(e.key) + ":" + e.text);
    }

    // Held by reference, so log and clock must outlive the recorder.
    Log& log;
    Clock& clock;
    std::string name;
    std::function<void(std::uint32_t)> timerHook;
};

class LoopTest : public ::testing::Test {
protected:
    // The sink is a member declared further down, but the body runs after the members are built,
    // so its address refers to a finished object.
    LoopTest() { loop.setInputSink(&a); }

    // Idle that logs its count and answers `more(count)`.
    void setIdle(std::function<bool(long)> more) {
        // The count is logged before the question is passed on, so a callback that tests the log
        // size sees the current call.
        loop.setIdle([this, more = std::move(more)](long count) {
            log.push_back("idle:" + std::to_string(count));
            return more(count);
        });
    }
    void note(const std::string& what) { log.push_back(what); }

    // The order of these members matters: the loop and the clock come from headless, and both
    // recorders refer to log, which therefore has to exist before them and go after them.
    ScopedHeadless headless;
    EventLoop& loop = headless.loop();
    Log log;
    Recorder a{log, headless.clock(), "a"};
    Recorder b{log, headless.clock(), "b"};
};

// --- order of service -------------------------------------------------------------

enum class Kind { Posted, Input, Paint, Timer };

class LoopOrderTest : public LoopTest, public ::testing::WithParamInterface<int> {};

// Whatever order the work was queued in, it is served posted, input, paint, timer, idle.
TEST_P(LoopOrderTest, ServesPostedInputPaintTimersThenIdle) {
    std::array<Kind, 4> kinds{Kind::Posted, Kind::Input, Kind::Paint, Kind::Timer};
    // The kinds start in sorted order, so stepping i times gives the i-th arrangement; 0 to 23
    // covers the 4! = 24 there are.
    for (int i = 0; i < GetParam(); ++i) std::next_permutation(kinds.begin(), kinds.end());
    for (Kind k : kinds) {
        switch (k) {
        case Kind::Posted: loop.post(&a, 7); break;
        case Kind::Input: headless.backend().pushInput(InputEvent::Mouse(InputKind::MouseDown, 3, 4)); break;
        case Kind::Paint: loop.invalidate(&a); break;
        case Kind::Timer: loop.setTimer(&a, 1, 5); break;
        }
    }
    // Moves the clock without serving anything, so the 5 ms timer is due while the other three
    // items still wait.
    headless.clock().advance(5);
    bool done = false;
    // The assignment yields true and the negation turns it into false: idle sets the end flag and
    // asks for no more in one step.
    setIdle([&](long) { return !(done = true); });

    EXPECT_EQ(loop.runLoop(done), LoopStatus::Ended);
    EXPECT_EQ(log, (Log{"msg:a:7:0:0", "input:0:3,4:0:", "paint:a", "timer:a:1@5", "idle:0"}));
}

INSTANTIATE_TEST_SUITE_P(EveryQueuingOrder, LoopOrderTest, ::testing::Range(0, 24));

TEST_F(LoopTest, PostedItemsRunInPostingOrderIncludingThosePostedOnTheWay) {
    loop.post(&a, 1, 10, -1);
    // What this closure posts goes to the end of the queue, behind message 3 and the fourth item,
    // so it arrives last. The drain counts it too, which makes 5.
    loop.post([&] {
        note("closure:2");
        loop.post(&b, 5);
    });
    loop.post(&b, 3, 30, -3);
    loop.post([&] { note("closure:4"); });

    EXPECT_EQ(Drain(loop), 5u);
    EXPECT_EQ(log, (Log{"msg:a:1:10:-1", "closure:2", "msg:b:3:30:-3", "closure:4", "msg:b:5:0:0"}));
}

TEST_F(LoopTest, InputReachesTheSinkWithItsDataAndIsDroppedWithoutSink) {
    auto& backend = headless.backend();
    backend.pushInput(InputEvent::Key(InputKind::KeyDown, kVkReturn, kModShift));
    backend.pushInput(InputEvent::TextTyped("\xC3\xA9"));
    backend.pushInput(InputEvent::Close(2));
    EXPECT_EQ(Drain(loop), 3u);
    // 13 is the code of the return key. The typed text is the two bytes of one UTF-8 character and
    // must arrive whole.
    EXPECT_EQ(log, (Log{"input:3:0,0:13:", "input:5:0,0:0:\xC3\xA9", "input:6:0,0:0:"}));

    loop.setInputSink(nullptr);
    backend.pushInput(InputEvent::Mouse(InputKind::MouseUp, 1, 1));
    // Without a sink the event is still taken from the queue and counted as an item; only the
    // delivery is left out.
    EXPECT_EQ(Drain(loop), 1u);
    EXPECT_EQ(backend.pendingInput(), 0u);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(LoopTest, PaintOncePerInvalidationInOrderAsked) {
    loop.invalidate(&b);
    loop.invalidate(&a);
    // This target already waits for its paint, so the request is merged with the first one and
    // keeps its earlier place.
    loop.invalidate(&b);
    Drain(loop);
    EXPECT_EQ(log, (Log{"paint:b", "paint:a"}));
}

TEST_F(LoopTest, CancelledMessagesAndPaintsNeverArrive) {
    loop.post(&a, 1);
    loop.post(&b, 2);
    loop.post([&] { note("closure"); });
    loop.post(&a, 3);
    loop.invalidate(&a);
    loop.invalidate(&b);
    // Takes away both messages of a but not its paint; cancelPaint(&b) likewise leaves b's
    // message. The closure belongs to no target and stays.
    loop.cancelPosted(&a);
    loop.cancelPaint(&b);
    Drain(loop);
    EXPECT_EQ(log, (Log{"msg:b:2:0:0", "closure", "paint:a"}));
}

// --- idle ---------------------------------------------------------------------------

TEST_F(LoopTest, IdleCountRestartsAtZeroAfterAMessage) {
    bool done = false;
    int rounds = 0;
    // Idle asks for more throughout. At the first count of 2 it posts a message, after which the
    // count starts again from 0; at the second count of 2 it ends the loop.
    setIdle([&](long count) {
        if (count == 2 && ++rounds == 1) loop.post(&a, 9);
        if (count == 2 && rounds == 2) done = true;
        if (log.size() > 20) done = true; // the count never restarted
        return true;
    });
    EXPECT_EQ(loop.runLoop(done), LoopStatus::Ended);
    EXPECT_EQ(log, (Log{"idle:0", "idle:1", "idle:2", "msg:a:9:0:0", "idle:0", "idle:1", "idle:2"}));
}

TEST_F(LoopTest, IdleThatWantsNoMoreWaitsForTheNextTimer) {
    int fired = 0;
    a.timerHook = [&](std::uint32_t) { ++fired; };
    loop.setTimer(&a, 4, 10);
    setIdle([](long) { return false; });
    // The loop idles once, is told to stop, and waits until 10 ms; the timer then allows one more
    // idle call before the wait until 20 ms. The condition holds after the second firing, so no
    // third idle call follows.
    EXPECT_EQ(loop.runUntil([&] { return fired == 2 || log.size() > 20; }), LoopStatus::Ended);
    EXPECT_EQ(log, (Log{"idle:0", "timer:a:4@10", "idle:0", "timer:a:4@20"}));
}

TEST_F(LoopTest, PaintDoesNotWakeIdle) {
    setIdle([&](long) {
        // If a paint woke idle, idle would ask for the next paint and the two would go on without
        // end. Here the one paint is served, and with no timer to wait for the loop starves.
        loop.invalidate(&a);
        return false;
    });
    EXPECT_EQ(loop.runUntil([&] { return log.size() > 20; }), LoopStatus::Starved);
    EXPECT_EQ(log, (Log{"idle:0", "paint:a"}));
}

// A handler may wait in a nested loop (an animation played to its end) that leaves idle
// content, then wait again or set going what needs idle: its next loop idles first, and so
// does the loop it returns to, as though no loop had run inside it.
TEST_F(LoopTest, IdleComesBackAfterANestedLoopLeftItContent) {
    int idled = 0;
    setIdle([&](long) {
        ++idled;
        return false;
    });
    loop.post([&] {
        // Each of the three loops waits for one more idle call. Were the content state carried
        // over, the second loop would starve at once with idled still at 1.
        loop.runUntil([&] { return idled == 1; });
        note("first wait over");
        loop.runUntil([&] { return idled == 2; });
        note("second wait over");
    });
    EXPECT_EQ(loop.runUntil([&] { return idled == 3; }), LoopStatus::Ended);
    EXPECT_EQ(log, (Log{"idle:0", "first wait over", "idle:0", "second wait over", "idle:0"}));
}

// The program's timers wake idle; a watcher's (a test's automated person) does not, so the
// program idles as it would without the watcher.
TEST_F(LoopTest, AWatchersTimerWakesNoIdle) {
    int fired = 0;
    a.timerHook = [&](std::uint32_t) { ++fired; };
    // The same set-up as with an ordinary timer above, except for this call; the log lacks the
    // second "idle:0".
    loop.setWatchTimer(&a, 4, 10);
    setIdle([](long) { return false; });
    EXPECT_EQ(loop.runUntil([&] { return fired == 2 || log.size() > 20; }), LoopStatus::Ended);
    EXPECT_EQ(log, (Log{"idle:0", "timer:a:4@10", "timer:a:4@20"}));
}

// --- timers ---------------------------------------------------------------------------

TEST_F(LoopTest, SeventeenMsTimerFiresAt17_34_51WhenAdvanced) {
    loop.setTimer(&a, 1, 17);
    // One short of the period, so nothing fires. The next 35 ms bring the clock to 51, and the
    // timers on the way run at their own due times rather than at the end.
    headless.advance(16);
    EXPECT_TRUE(log.empty());
    headless.advance(35);
    EXPECT_EQ(log, (Log{"timer:a:1@17", "timer:a:1@34", "timer:a:1@51"}));
    EXPECT_EQ(headless.clock().nowMs(), 51u);
}

TEST_F(LoopTest, RunningLoopJumpsTheVirtualClockToEachTimer) {
    loop.setTimer(&a, 1, 17);
    // Nothing advances the clock here; with no other work the loop jumps from one due time to the
    // next.
    EXPECT_EQ(loop.runUntil([&] { return log.size() >= 3; }), LoopStatus::Ended);
    EXPECT_EQ(log, (Log{"timer:a:1@17", "timer:a:1@34", "timer:a:1@51"}));
}

TEST_F(LoopTest, LateTimerFiresOnceAndRearmsFromTheFiringTime) {
    loop.setTimer(&a, 1, 17);
    // Passes the due times 17, 34, 51, 68 and 85 at once. They are not made up for: one call is
    // made at 100, and the next is due at 100 + 17.
    headless.clock().advance(100);
    Drain(loop);
    EXPECT_EQ(log, (Log{"timer:a:1@100"}));
    EXPECT_EQ(loop.nextTimerDue(), 117u);
}

TEST_F(LoopTest, TimersDueTogetherFireInTheOrderTheyWereSet) {
    // Set first with the higher id, so neither the id nor the name could explain the order.
    loop.setTimer(&b, 2, 10);
    loop.setTimer(&a, 1, 10);
    headless.advance(10);
    EXPECT_EQ(log, (Log{"timer:b:2@10", "timer:a:1@10"}));
}

struct TimerCase {
    const char* name;
    std::function<void(EventLoop&, Recorder& a, Recorder& b)> change; // done at 5 ms
    Log expected;                                                     // by 25 ms

    // Lets the test library print a case by its name, since a function object has no useful text
    // form.
    friend void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }
};

class TimerChangeTest : public LoopTest, public ::testing::WithParamInterface<TimerCase> {};

// a:1 and a:2 run every 10 ms, b:1 every 12 ms; each case changes them at 5 ms.
TEST_P(TimerChangeTest, ChangesTakeEffect) {
    loop.setTimer(&a, 1, 10);
    loop.setTimer(&a, 2, 10);
    loop.setTimer(&b, 1, 12);
    headless.advance(5);
    GetParam().change(loop, a, b);
    headless.advance(20);
    EXPECT_EQ(log, GetParam().expected);
}

// Time runs from 5 to 25 ms after the change, so the 10 ms timers fire at 10 and 20 and the 12 ms
// timer at 12 and 24. Setting a:1 again at 5 ms with a period of 8 drops its old due time of 10:
// it fires at 13 and 21, and the next, 29, is too late to be seen.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerChangeTest,
    ::testing::Values(
        TimerCase{"Unchanged", [](EventLoop&, Recorder&, Recorder&) {},
                  {"timer:a:1@10", "timer:a:2@10", "timer:b:1@12", "timer:a:1@20", "timer:a:2@20",
                   "timer:b:1@24"}},
        TimerCase{"KillOne", [](EventLoop& l, Recorder& a, Recorder&) { l.killTimer(&a, 1); },
                  {"timer:a:2@10", "timer:b:1@12", "timer:a:2@20", "timer:b:1@24"}},
        TimerCase{"KillAllOfOwner", [](EventLoop& l, Recorder& a, Recorder&) { l.killTimersOf(&a); },
                  {"timer:b:1@12", "timer:b:1@24"}},
        TimerCase{"KillUnknownChangesNothing",
                  [](EventLoop& l, Recorder& a, Recorder& b) {
                      // A timer is known by its owner and id together: id 2 exists for a but not
                      // for b, and a has no id 3.
                      l.killTimer(&b, 2);
                      l.killTimer(&a, 3);
                  },
                  {"timer:a:1@10", "timer:a:2@10", "timer:b:1@12", "timer:a:1@20", "timer:a:2@20",
                   "timer:b:1@24"}},
        TimerCase{"SetAgainRestartsWithNewPeriod",
                  [](EventLoop& l, Recorder& a, Recorder&) { l.setTimer(&a, 1, 8); },
                  {"timer:a:2@10", "timer:b:1@12", "timer:a:1@13", "timer:a:2@20", "timer:a:1@21",
                   "timer:b:1@24"}},
        TimerCase{"KillsItselfWhenFiring",
                  [](EventLoop& l, Recorder& a, Recorder&) {
                      // The hook serves both timers of a, so both end after their first call; b
                      // has no hook and goes on.
                      a.timerHook = [&l, &a](std::uint32_t id) { l.killTimer(&a, id); };
                  },
                  {"timer:a:1@10", "timer:a:2@10", "timer:b:1@12", "timer:b:1@24"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopTest, ZeroPeriodTimerCountsAsOneMsSoDrainFinishes) {
    loop.setTimer(&a, 1, 0);
    EXPECT_EQ(loop.nextTimerDue(), 1u);
    headless.clock().advance(1);
    // A period taken as 0 would make the timer due again at once, and the drain would stop only at
    // its limit of 100. With 1 ms the next firing is at 2, which the clock has not reached.
    EXPECT_EQ(Drain(loop, 100), 1u);
    EXPECT_EQ(loop.nextTimerDue(), 2u);
}

// --- running, nesting, quitting ------------------------------------------------------

TEST_F(LoopTest, NestedLoopsEndOnTheirOwnFlags) {
    bool outerDone = false;
    bool innerDone = false;
    LoopStatus inner = LoopStatus::Pumped;
    loop.post([&] {
        note("inner starts");
        // Queued behind the item that sets the outer flag, so the inner loop has to run that one
        // first. The outer flag does not end the inner loop.
        loop.post([&] { innerDone = true; });
        inner = loop.runLoop(innerDone);
        note("inner ended");
    });
    loop.post([&] {
        note("outer flag");
        outerDone = true;
    });

    EXPECT_EQ(loop.runLoop(outerDone), LoopStatus::Ended);
    EXPECT_EQ(inner, LoopStatus::Ended);
    // The inner loop ran the outer's second item before its own flag was set.
    EXPECT_EQ(log, (Log{"inner starts", "outer flag", "inner ended"}));
}

TEST_F(LoopTest, QuitUnwindsEveryNestedLoopAndTheOutermostReturnsTheCode) {
    std::vector<LoopStatus> unwound;
    bool never = false;
    loop.post([&] {
        loop.post([&] {
            // Runs two loops deep inside run(). The item behind it is already queued when quit is
            // called and must not run any more.
            loop.post([&] { loop.quit(3); });
            loop.post([&] { note("after quit"); });
            unwound.push_back(loop.runLoop(never));
        });
        unwound.push_back(loop.runLoop(never));
    });

    EXPECT_EQ(loop.run(), 3);
    // Both nested loops report Quit to the handlers that started them, and those handlers finish
    // normally.
    EXPECT_EQ(unwound, (std::vector{LoopStatus::Quit, LoopStatus::Quit}));
    EXPECT_TRUE(loop.quitRequested());
    EXPECT_EQ(loop.exitCode(), 3);
    EXPECT_TRUE(log.empty());
    // Once quit, every loop ends at once and the first exit code stays.
    loop.quit(5);
    EXPECT_EQ(loop.runLoop(never), LoopStatus::Quit);
    EXPECT_EQ(loop.pumpOne(), LoopStatus::Quit);
    EXPECT_EQ(loop.exitCode(), 3);
}

// A wait is counted only when nothing was left to do: posted work, paint, a due timer and
// idle wanting more all come first, each without a wait.
TEST_F(LoopTest, CountsAWaitOnlyWhenNothingIsLeftToDo) {
    // Answers true to counts 0 and 1 and false to 2, so a full round is three idle calls.
    setIdle([](long count) { return count < 2; });
    loop.setTimer(&a, 1, 10);
    const std::uint64_t before = loop.waits();
    loop.post(&a, 1);
    loop.post(&a, 2);
    loop.invalidate(&a);
    for (int item = 0; item < 3; ++item) ASSERT_EQ(loop.pumpOne(), LoopStatus::Pumped);
    EXPECT_EQ(loop.waits(), before) << "the two messages and the paint";
    // Then idle until content, a wait to the timer, and the timer.
    ASSERT_EQ(loop.pumpOne(), LoopStatus::Pumped);
    // The fourth pump made the three idle calls, one wait and the timer call, and counts as a
    // single item.
    EXPECT_EQ(loop.waits(), before + 1);
    EXPECT_EQ(log, (Log{"msg:a:1:0:0", "msg:a:2:0:0", "paint:a", "idle:0", "idle:1", "idle:2", "timer:a:1@10"}));
}

TEST_F(LoopTest, StarvedHeadlessLoopReturnsInsteadOfHanging) {
    bool never = false;
    EXPECT_EQ(loop.runLoop(never), LoopStatus::Starved);
    EXPECT_EQ(loop.pumpOne(), LoopStatus::Starved);
    // Without a quit there is no exit code to return.
    EXPECT_EQ(loop.run(), std::nullopt);

    // Idle runs until it is content; then, with no timer, the loop starves.
    setIdle([](long count) { return count < 2; });
    loop.post(&a, 1);
    EXPECT_EQ(loop.runUntil([&] { return log.size() > 20; }), LoopStatus::Starved);
    EXPECT_EQ(log, (Log{"msg:a:1:0:0", "idle:0", "idle:1", "idle:2"}));
    // With no timer set there is no time to jump to, so the clock stays where it was.
    EXPECT_EQ(headless.clock().nowMs(), 0u);
}

// The player acts only when the loop waits on it: after the posted items and due timers,
// never while input is queued; what it pushes ends the wait at once, and a player that
// pushes nothing leaves the loop to its timers or to starve.
TEST_F(LoopTest, ThePlayerActsOnlyWhenTheLoopWaitsForInput) {
    int asked = 0;
    bool answered = false;
    headless.backend().setPlayer([&] {
        // Counted and logged before the early return, so a turn in which the player does nothing
        // shows up too.
        ++asked;
        note("player");
        if (answered) return;
        answered = true;
        headless.backend().pushInput(InputEvent::Key(InputKind::KeyDown, 65));
    });
    loop.post(&a, 1);
    headless.backend().pushInput(InputEvent::Key(InputKind::KeyDown, 66));
    bool done = false;
    // The timer's own entry is the sixth in the log, so the first firing already ends the loop.
    a.timerHook = [&](std::uint32_t) { done = log.size() > 4; };
    loop.setTimer(&a, 7, 10);
    EXPECT_EQ(loop.runLoop(done), LoopStatus::Ended);
    EXPECT_EQ(log, (Log{"msg:a:1:0:0", "input:3:0,0:66:", "player", "input:3:0,0:65:", "player",
                        "timer:a:7@10"}));
    EXPECT_EQ(asked, 2);

    // Removed, the player is asked no more and a loop with nothing to do starves.
    headless.backend().setPlayer({});
    // With this timer left running the loop would have something to wait for and would not starve.
    loop.killTimer(&a, 7);
    bool never = false;
    EXPECT_EQ(loop.runLoop(never), LoopStatus::Starved);
    EXPECT_EQ(asked, 2);
}

TEST_F(LoopTest, PumpOneHandlesExactlyOneItem) {
    loop.post(&a, 1);
    loop.post(&a, 2);
    loop.invalidate(&b);
    EXPECT_EQ(loop.pumpOne(), LoopStatus::Pumped);
    EXPECT_EQ(log, (Log{"msg:a:1:0:0"}));
    EXPECT_EQ(loop.pumpOne(), LoopStatus::Pumped);
    EXPECT_EQ(loop.pumpOne(), LoopStatus::Pumped);
    EXPECT_EQ(log, (Log{"msg:a:1:0:0", "msg:a:2:0:0", "paint:b"}));
}

TEST_F(LoopTest, PumpOneIdlesWhileNothingWaitsThenWaitsForTheTimer) {
    loop.setTimer(&a, 1, 30);
    // True for count 0 only, so idle runs twice. One pump covers both calls, the jump to 30 ms and
    // the timer, since it returns only after an item was handled.
    setIdle([](long count) { return count < 1; });
    EXPECT_EQ(loop.pumpOne(), LoopStatus::Pumped);
    EXPECT_EQ(log, (Log{"idle:0", "idle:1", "timer:a:1@30"}));
}

TEST_F(LoopTest, PumpOneReportsQuitAskedByTheItem) {
    loop.post([&] { loop.quit(0); });
    loop.post(&a, 1);
    // The item did run, but the quit it asked for takes the place of Pumped. An exit code of 0 is
    // a quit like another, and the message behind it is not delivered.
    EXPECT_EQ(loop.pumpOne(), LoopStatus::Quit);
    EXPECT_TRUE(log.empty());
}

TEST_F(LoopTest, DrainLeavesClockAndIdleAloneAndHonoursItsLimit) {
    setIdle([](long) { return true; });
    loop.setTimer(&a, 1, 10);
    // The closure posts itself again, so the queue does not become empty and only the limit of 50
    // ends the drain.
    std::function<void()> again = [&] { loop.post(again); };
    loop.post(again);
    EXPECT_EQ(Drain(loop, 50), 50u);
    EXPECT_TRUE(log.empty()); // no idle, no timer
    EXPECT_EQ(headless.clock().nowMs(), 0u);
}

} // namespace
} // namespace plat
