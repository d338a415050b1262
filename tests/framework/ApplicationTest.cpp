/*
 * Checks how TApplication queues commands, turns menu numbers into main window messages and idles
 * its cohandlers, all on a headless loop with a virtual clock. A test puts work in through
 * PostCommand, DoMenuCommand or InstallCohandler, lets the loop run with a drain, runUntil or one
 * of the pump functions, and then compares what its recorders hold. Posted work takes effect only
 * once the loop runs, so checks on results come after that step. The current application, the main
 * window target and the game input flag are global, which is why set-up and tear-down order
 * matters here.
 */
#include "framework/Application.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "EventTestSupport.h"
#include "framework/Timing.h"

namespace application_test {

namespace {

// Equality over all three fields lets a test compare a whole recorded vector at once, so a surplus
// or missing message fails just as a wrong one does.
struct Message {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Message&) const = default;
};

// Stands in as the main window's message target and keeps what it receives in order of arrival.
class TRecordingWindow : public plat::MessageTarget {
public:
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        fMessages.push_back({message, wParam, lParam});
    }
    std::vector<Message> fMessages;
};

using PostedCommandTest = ApplicationFixture;

TEST_F(PostedCommandTest, CommandsRunLaterOnceInOrderAndAreFreed) {
    CommandLog log;
    bool stepReturned = false;
    // Posting from inside a running step is the point: a PostCommand that ran its command at once
    // would show up in the log before this closure returns.
    Loop().post([&] {
        fApp.PostCommand(new TLoggedCommand(log, 1));
        fApp.PostCommand(new TLoggedCommand(log, 2));
        EXPECT_TRUE(log.ran.empty()) << "a posted command must not run inside the step that posts it";
        stepReturned = true;
    });
    // One drain runs the closure and also the two commands it queues, so work added during a drain
    // belongs to the same drain.
    plat::Drain(Loop());
    EXPECT_TRUE(stepReturned);
    EXPECT_EQ(log.ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.freed, 2);
    // Drain returns how many queued items it ran, so 0 means that the queue was already empty.
    EXPECT_EQ(plat::Drain(Loop()), 0u) << "nothing left over";
}

TEST_F(PostedCommandTest, ACommandPostedByACommandRunsAfterThoseAlreadyQueued) {
    CommandLog log;
    // Logs 1 and then posts command 3 from within its own DoIt, while command 2 is already
    // waiting.
    class TChaining : public TLoggedCommand {
    public:
        TChaining(CommandLog& log, TApplication& app) : TLoggedCommand(log, 1), fApp(app), fLogRef(log) {}
        void DoIt() override {
            TLoggedCommand::DoIt();
            fApp.PostCommand(new TLoggedCommand(fLogRef, 3));
        }
        TApplication& fApp;
        CommandLog& fLogRef;
    };
    fApp.PostCommand(new TChaining(log, fApp));
    fApp.PostCommand(new TLoggedCommand(log, 2));
    // The queue holds 1 and 2; running 1 appends 3 behind 2, which gives 1, 2, 3. Running a nested
    // post at once would give 1, 3, 2.
    plat::Drain(Loop());
    EXPECT_EQ(log.ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(log.freed, 3);
}

TEST_F(PostedCommandTest, PostingTheSameCommandTwiceRunsItOnce) {
    CommandLog log;
    auto* command = new TLoggedCommand(log, 1);
    fApp.PostCommand(command);
    // The pointer is still queued, so this second post must add nothing. Queued twice, the command
    // would be freed after its first run and then used again.
    fApp.PostCommand(command);
    plat::Drain(Loop());
    EXPECT_EQ(log.ran, std::vector<int>{1});
    EXPECT_EQ(log.freed, 1);
}

TEST_F(PostedCommandTest, ACommandWithoutContextIsFreedUnrun) {
    CommandLog log;
    auto* command = new TLoggedCommand(log, 1);
    // The context is taken away before posting. The application still takes over the command, so
    // it has to free it even though DoIt is skipped.
    command->fContext = nullptr;
    fApp.PostCommand(command);
    plat::Drain(Loop());
    EXPECT_TRUE(log.ran.empty());
    EXPECT_EQ(log.freed, 1);
}

TEST_F(PostedCommandTest, FreePostedCommandsWithdrawsThem) {
    CommandLog log;
    fApp.PostCommand(new TLoggedCommand(log, 1));
    fApp.PostCommand(new TLoggedCommand(log, 2));
    FreePostedCommands();
    // Checked before the drain, because freeing happens in the call itself. The drain below then
    // finds no entries left behind for the freed commands.
    EXPECT_EQ(log.freed, 2);
    EXPECT_EQ(plat::Drain(Loop()), 0u);
    EXPECT_TRUE(log.ran.empty());
}

// A group ends whole: its commands are freed unrun and its closures withdrawn; the commands
// of another group or of none run as posted.
TEST_F(PostedCommandTest, CancelPostedGroupFreesTheGroupsCommandsUnrunAndLeavesTheRest) {
    CommandLog log;
    const auto post = [&](int id, std::uint32_t group) {
        auto* command = new TLoggedCommand(log, id);
        // The group has to be on the command before it is posted; 0 stands for no group.
        command->fPostGroup = group;
        fApp.PostCommand(command);
    };
    bool closureRan = false;
    post(1, 5);
    post(2, 0);
    Loop().postInGroup(5, [&] { closureRan = true; });
    post(3, 6);
    post(4, 5);
    // Group 5 holds commands 1 and 4 and the closure. Cancelling frees the two commands at once,
    // so freed is 2; the drain then runs 2 (no group) and 3 (group 6), which brings freed to 4.
    CancelPostedGroup(5);
    EXPECT_EQ(log.freed, 2);
    EXPECT_EQ(plat::Drain(Loop()), 2u);
    EXPECT_EQ(log.ran, (std::vector<int>{2, 3}));
    EXPECT_FALSE(closureRan);
    EXPECT_EQ(log.freed, 4);
}

TEST(PostedCommands, AQuitLeavesThemUnrunAndTheApplicationFreesThem) {
    CommandLog log;
    // Declared outside the inner block so that the loop outlives the application, whose destructor
    // still has a queued command to deal with.
    plat::ScopedHeadless headless;
    {
        TApplication app;
        app.PostCommand(new TLoggedCommand(log, 1));
        headless.loop().post([&] { headless.loop().quit(3); });
        // The queue is now command 1, the quit, command 2. run() returns the quit code 3 with
        // command 2 still waiting, and leaving the block frees that one without running it.
        app.PostCommand(new TLoggedCommand(log, 2));
        // The quit is posted between the two; the loop stops there.
        EXPECT_EQ(headless.loop().run(), std::optional<int>(3));
        EXPECT_EQ(log.ran, std::vector<int>{1});
        EXPECT_EQ(log.freed, 1);
    }
    EXPECT_EQ(log.freed, 2);
    EXPECT_EQ(gApplication, nullptr);
}

class MenuCommandTest : public ApplicationFixture {
protected:
    MenuCommandTest() { SetMainWindowTarget(&fWindow); }
    // The global target points at a member of this fixture, so it is cleared before fWindow is
    // destroyed.
    ~MenuCommandTest() override { SetMainWindowTarget(nullptr); }
    TRecordingWindow fWindow;
};

TEST_F(MenuCommandTest, StandardNumbersPostTheMainWindowsCommand) {
    struct Case {
        std::int32_t number;
        std::optional<Message> posted;
    };
    // An empty posted value marks a number that must post nothing. The samples sit at the edges of
    // ranges: 9 posts nothing, 10 to 19 share 0xE100, and 20 starts 0xE101. Note that 30 and 31
    // map to 0xE103 and 0xE102, not in rising order, and that 36 posts a close message instead of
    // a command.
    const Case cases[] = {
        {1, Message{kWmCommand, 0xE140, 0}},  {10, Message{kWmCommand, 0xE100, 0}},
        {15, Message{kWmCommand, 0xE100, 0}}, {19, Message{kWmCommand, 0xE100, 0}},
        {20, Message{kWmCommand, 0xE101, 0}}, {29, Message{kWmCommand, 0xE101, 0}},
        {30, Message{kWmCommand, 0xE103, 0}}, {31, Message{kWmCommand, 0xE102, 0}},
        {32, Message{kWmCommand, 0xE104, 0}}, {36, Message{kWmClose, 0, 0}},
        {0, std::nullopt},  {2, std::nullopt},  {9, std::nullopt},
        {33, std::nullopt}, {37, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // One window serves all cases, so the previous case's message has to go first.
        fWindow.fMessages.clear();
        fApp.DoMenuCommand(c.number);
        EXPECT_TRUE(fWindow.fMessages.empty()) << "posted, not sent";
        plat::Drain(Loop());
        if (c.posted) {
            EXPECT_EQ(fWindow.fMessages, std::vector<Message>{*c.posted});
        } else {
            EXPECT_TRUE(fWindow.fMessages.empty());
        }
    }
}

TEST_F(MenuCommandTest, OtherNumbersGoToTheNextHandler) {
    TRecordingHandler next;
    // Chains the recorder behind the application. 33 has no standard message and is passed on; 15
    // has one, so the recorder must not see it.
    fApp.IEventHandler(&next);
    fApp.DoMenuCommand(33);
    fApp.DoMenuCommand(15);
    EXPECT_EQ(next.fMenuCommands, std::vector<std::int32_t>{33});
}

TEST_F(MenuCommandTest, WithoutAMainWindowTheyAreDropped) {
    // With no target both kinds of message, the command for 15 and the close for 36, are dropped
    // at once instead of being queued for later.
    SetMainWindowTarget(nullptr);
    fApp.DoMenuCommand(15);
    fApp.DoMenuCommand(36);
    EXPECT_EQ(plat::Drain(Loop()), 0u);
}

using CohandlerTest = ApplicationFixture;

// Drops the phases so that a test can compare the calling sequence alone.
std::vector<TEventHandler*> Order(const std::vector<std::pair<TEventHandler*, std::int32_t>>& calls) {
    std::vector<TEventHandler*> out;
    for (const auto& c : calls) out.push_back(c.first);
    return out;
}

// Records the order in which handlers are idled, shared by several handlers.
class TOrderProbe : public TEventHandler {
public:
    explicit TOrderProbe(std::vector<std::pair<TEventHandler*, std::int32_t>>& calls) : fCalls(calls) {
        // Frequency 0 makes the probe due on every pass, even when the clock has not moved between
        // two passes.
        SetIdleFrequency(0);
    }
    std::int32_t DoIdle(std::int32_t phase) override {
        fCalls.push_back({this, phase});
        // Runs after the call is logged, so a probe that removes itself here still appears in the
        // record.
        if (fOnIdle) fOnIdle();
        return 0;
    }
    // Shared by reference among the probes, so the vector must be declared before them and outlive
    // them.
    std::vector<std::pair<TEventHandler*, std::int32_t>>& fCalls;
    std::function<void()> fOnIdle;
};

TEST_F(CohandlerTest, InstalledTwiceIdlesTwiceRemovedOnceFromTheFront) {
    std::vector<std::pair<TEventHandler*, std::int32_t>> calls;
    TOrderProbe a(calls), b(calls);
    // A second argument of 1 installs and 0 removes. Each install goes to the front, so a, b, a is
    // idled as a, b, a with the latest a first.
    fApp.InstallCohandler(&a, 1);
    fApp.InstallCohandler(&b, 1);
    fApp.InstallCohandler(&a, 1);
    fApp.IdleCohandlers(0);
    EXPECT_EQ(Order(calls), (std::vector<TEventHandler*>{&a, &b, &a}));
    calls.clear();
    // Takes out only the front entry for a, leaving b, a; removal from the back would leave a, b.
    fApp.InstallCohandler(&a, 0);
    fApp.IdleCohandlers(0);
    EXPECT_EQ(Order(calls), (std::vector<TEventHandler*>{&b, &a}));
    calls.clear();
    TOrderProbe absent(calls);
    // Removing a handler that was never installed must leave the list as it is. The next two
    // removals then empty it.
    fApp.InstallCohandler(&absent, 0);
    fApp.InstallCohandler(&a, 0);
    fApp.InstallCohandler(&b, 0);
    fApp.IdleCohandlers(0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(CohandlerTest, CohandlersMayRemoveThemselvesAndOthersDuringAPass) {
    std::vector<std::pair<TEventHandler*, std::int32_t>> calls;
    TOrderProbe first(calls), second(calls), third(calls);
    fApp.InstallCohandler(&third, 1);
    fApp.InstallCohandler(&second, 1);
    fApp.InstallCohandler(&first, 1); // order: first, second, third
    first.fOnIdle = [&] {
        fApp.InstallCohandler(&first, 0);
        fApp.InstallCohandler(&second, 0);
    };
    // The pass starts with three entries and loses two during its first call. It must skip second,
    // which is gone by then, and still reach third.
    fApp.IdleCohandlers(0);
    EXPECT_EQ(Order(calls), (std::vector<TEventHandler*>{&first, &third}));
    calls.clear();
    fApp.IdleCohandlers(0);
    EXPECT_EQ(Order(calls), (std::vector<TEventHandler*>{&third}));
}

TEST_F(CohandlerTest, IdleFrequencyIsHonouredOnTheVirtualClock) {
    TIdleProbe probe(2);
    fApp.InstallCohandler(&probe, 1);
    EXPECT_EQ(Loop().runUntil([&] { return probe.Times(1).size() >= 6; }), plat::LoopStatus::Ended);
    // A frequency of 2 comes out as 32 ms between calls, so the sixth call falls at 6 * 32 = 192
    // and ends the wait.
    EXPECT_EQ(probe.Times(1), (std::vector<std::uint64_t>{32, 64, 96, 128, 160, 192}));
    ASSERT_FALSE(probe.Times(0).empty());
    EXPECT_EQ(probe.Times(0).front(), 0u) << "the first idle pass has phase 0";
}

TEST_F(CohandlerTest, ANonZeroAnswerIsCalledAgainOnTheNextPass) {
    TIdleProbe busy(2, /*busyAnswers=*/3);
    TIdleProbe calm(2);
    fApp.InstallCohandler(&busy, 1);
    fApp.InstallCohandler(&calm, 1);
    Loop().runUntil([&] { return busy.Times(1).size() >= 5; });
    // Three non-zero answers each bring another call at 32 ms without the clock moving; the fourth
    // call answers zero, so the next waits until 64.
    EXPECT_EQ(busy.Times(1), (std::vector<std::uint64_t>{32, 32, 32, 32, 64}));
    EXPECT_EQ(calm.Times(1), (std::vector<std::uint64_t>{32, 64})) << "the calm one keeps its frequency";
}

TEST_F(CohandlerTest, DisabledOrNeverHandlersGetNoIdleAndTheLoopRests) {
    TIdleProbe disabled(2);
    disabled.SetEnabled(false);
    TIdleProbe never(kNeverIdle);
    fApp.InstallCohandler(&disabled, 1);
    fApp.InstallCohandler(&never, 1);
    // The condition is never true, so only starvation can end this wait.
    EXPECT_EQ(Loop().runUntil([] { return false; }), plat::LoopStatus::Starved)
        << "with nobody due, idle must let a headless loop starve rather than spin";
    EXPECT_TRUE(disabled.fCalls.empty());
    EXPECT_TRUE(never.fCalls.empty());
    // The clock did not move, which shows that no wake-up was armed for either handler.
    EXPECT_EQ(plat::NowMs(), 0u);
}

// A handler whose work does not fall due with time alone is idled on the passes that follow
// events, but the loop is not woken for it: with nothing else, a headless loop starves.
TEST_F(CohandlerTest, OnlyHandlersWithWorkThatFallsDueWakeTheLoop) {
    class TTimedProbe : public TIdleProbe {
    public:
        using TIdleProbe::TIdleProbe;
        bool HasTimedIdleWork() override { return fTimed; }
        // Can be switched during the test, since the application asks through HasTimedIdleWork.
        bool fTimed = false;
    } probe(2);
    fApp.InstallCohandler(&probe, 1);
    EXPECT_EQ(Loop().runUntil([] { return false; }), plat::LoopStatus::Starved);
    EXPECT_EQ(plat::NowMs(), 0u);
    // The phase 0 call at time 0 comes even with the flag off; only the timed wake-up is withheld.
    EXPECT_EQ(probe.Times(0), (std::vector<std::uint64_t>{0}));
    EXPECT_TRUE(probe.Times(1).empty());

    probe.fTimed = true;
    Loop().post([] {}); // an event: the idle pass after it arms the wake-up
    EXPECT_EQ(Loop().runUntil([&] { return probe.Times(1).size() >= 2; }), plat::LoopStatus::Ended);
    EXPECT_EQ(probe.Times(1), (std::vector<std::uint64_t>{32, 64}));
}

TEST_F(CohandlerTest, TheWakeUpYieldsToAnEarlierTimer) {
    class TTick : public plat::TimerTarget {
    public:
        void onTimer(std::uint32_t) override { fTimes.push_back(plat::NowMs()); }
        std::vector<std::uint64_t> fTimes;
    } tick;
    Loop().setTimer(&tick, 1, 10);
    TIdleProbe probe(2);
    fApp.InstallCohandler(&probe, 1);
    Loop().runUntil([&] { return probe.Times(1).size() >= 2; });
    EXPECT_EQ(probe.Times(1), (std::vector<std::uint64_t>{32, 64}));
    // The loop has to sleep until the nearer of timer and wake-up: 10, 20, 30, then 32 for the
    // probe, then 40. The wait ends at 64, before the tick due at 70.
    EXPECT_EQ(tick.fTimes, (std::vector<std::uint64_t>{10, 20, 30, 40, 50, 60}));
    // The loop holds the address of a local target, so its timers must go before tick does.
    Loop().killTimersOf(&tick);
}

TEST_F(CohandlerTest, PumpOneMessageIdlesUntilSomethingHappens) {
    TIdleProbe probe(2);
    fApp.InstallCohandler(&probe, 1);
    bool ran = false;
    Loop().post([&] { ran = true; });
    EXPECT_EQ(PumpOneMessage(), 1);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(probe.fCalls.empty()) << "no idle while something was waiting";

    EXPECT_EQ(PumpOneMessage(), 1); // idles, then the wake-up at 32 ms is the message
    EXPECT_EQ(plat::NowMs(), 32u);
    EXPECT_EQ(probe.Times(0), std::vector<std::uint64_t>{0});

    fApp.InstallCohandler(&probe, 0);
    EXPECT_EQ(PumpOneMessage(), 0) << "headless, nothing can happen any more";

    // A code of 7 can be told from the 1 for a handled message and the 0 for a starved loop.
    Loop().quit(7);
    EXPECT_EQ(PumpOneMessage(), 7);
}

// A wait for what an idle pass brings about ends at that pass: it does not sleep on until
// the next timer or input, which on a still screen may be far off or never come.
TEST_F(CohandlerTest, PumpMessagesUntilEndsAtTheIdlePassThatBringsItAbout) {
    struct Later : plat::TimerTarget {
        void onTimer(std::uint32_t) override { fired = true; }
        bool fired = false;
    } later;
    // Keeps the loop from starving and marks how far the clock would run if the wait slept past
    // the deciding idle pass.
    Loop().setTimer(&later, 1, 10000);
    TIdleProbe probe(2);
    fApp.InstallCohandler(&probe, 1);
    // The third phase 1 call comes at 3 * 32 = 96 ms, and the wait has to end there.
    EXPECT_TRUE(PumpMessagesUntil([&] { return probe.Times(1).size() >= 3; }));
    EXPECT_EQ(probe.Times(1), (std::vector<std::uint64_t>{32, 64, 96}));
    EXPECT_FALSE(later.fired);
    EXPECT_LT(plat::NowMs(), 10000u) << "the clock stopped at the pass that ended the wait";

    // Quitting ends it, and so does a headless loop that has nothing left to happen.
    Loop().killTimersOf(&later);
    fApp.InstallCohandler(&probe, 0);
    EXPECT_FALSE(PumpMessagesUntil([] { return false; }));
    Loop().post([this] { Loop().quit(3); });
    // With this timer pending the loop cannot starve, so the false result below can only come from
    // the quit.
    Loop().setTimer(&later, 1, 10000);
    EXPECT_FALSE(PumpMessagesUntil([] { return false; }));
    EXPECT_TRUE(Loop().quitRequested());
    Loop().killTimersOf(&later);
}

TEST(Application, OneApplicationAndTheModalFlag) {
    EXPECT_EQ(gApplication, nullptr);
    {
        plat::ScopedHeadless headless;
        TApplication app;
        EXPECT_EQ(gApplication, &app);
        TCommand command;
        // A null context falls back to the current application, which is why the application must
        // exist before this call.
        command.ICommand(5, nullptr);
        EXPECT_EQ(command.GetContext(), &app);
        EXPECT_FALSE(ApplicationIdle(0)) << "no cohandlers: nothing to wait for";
    }
    EXPECT_EQ(gApplication, nullptr);
    EXPECT_FALSE(ApplicationIdle(0));

    EXPECT_FALSE(IsModalDialogActive());
    // EnableGameInput returns the previous state: true here because input was on, false below
    // because it was off. The modal flag is the reverse of the input flag.
    EXPECT_TRUE(EnableGameInput(false));
    EXPECT_FALSE(IsGameInputEnabled());
    EXPECT_TRUE(IsModalDialogActive());
    // Also puts the global flag back on for the tests that follow.
    EXPECT_FALSE(EnableGameInput(true));
    EXPECT_TRUE(IsGameInputEnabled());
}

} // namespace

} // namespace application_test
