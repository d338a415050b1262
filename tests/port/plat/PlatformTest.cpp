#include "port/plat/Failure.h"
#include "port/plat/Platform.h"
#include "support/plat/ScopedHeadless.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {
namespace {

TEST(PlatformTest, ScopedHeadlessInstallsAFreshPlatformAndRestoresThePrevious) {
    {
        ScopedHeadless outer;
        EXPECT_EQ(&Current(), &outer.platform());
        EXPECT_EQ(&MessageBoxes(), &outer.boxes());
        EXPECT_EQ(&Hosts(), &outer.platform().hosts());
        // Sets the outer clock apart from a fresh one, so the checks after the inner scope can
        // tell a restored platform from a new one: 160 ms / 16 = 10 ticks.
        outer.clock().advance(160);
        {
            ScopedHeadless inner;
            EXPECT_EQ(&Current(), &inner.platform());
            EXPECT_EQ(&MessageBoxes(), &inner.boxes());
            EXPECT_EQ(&Hosts(), &inner.platform().hosts());
            EXPECT_EQ(NowMs(), 0u); // fresh clock
        }
        EXPECT_EQ(&Current(), &outer.platform());
        EXPECT_EQ(&MessageBoxes(), &outer.boxes());
        EXPECT_EQ(&Hosts(), &outer.platform().hosts());
        EXPECT_EQ(TickCount(), 10u);
    }
    // Install hands back the platform it replaces, so null here shows that the outer scope left
    // nothing behind. The next test relies on that state.
    EXPECT_EQ(Install(nullptr), nullptr) << "nothing was installed before";
}

// Nothing falls back to a headless platform of its own: what needs the platform before
// one is installed is a failure, reported on stderr since there are no message boxes.
TEST(PlatformTest, ServicesAskedForBeforeAPlatformIsInstalledAreFailures) {
    const struct {
        const char* what;
        std::function<void()> ask;
    } cases[] = {
        {"the platform", [] { (void)Current(); }},
        {"the clock", [] { (void)TickCount(); }},
        {"the message boxes", [] { (void)MessageBoxes(); }},
        {"a message box", [] { ShowMessageBox("Go on?", "Kalvenor", MbIcon::Question, MbButtons::YesNo); }},
        {"the hosts", [] { (void)Hosts(); }},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        // Reading the captured stderr comes after the catch, so the capture ends whether the
        // service threw or answered. GoogleTest allows one stderr capture at a time, and the next
        // case starts its own.
        try {
            c.ask();
            ADD_FAILURE() << c.what << ": answered";
        } catch (const TFailure& failure) {
            EXPECT_EQ(failure.Code(), kNotInstalledError) << c.what;
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("[Failure] Failure code 1, message 1"), std::string::npos) << c.what << ": " << said;
    }
}

// The program's run: a headless backend lets its span of virtual time pass, handling the
// timers that fall due on the way, and answers the exit code the loop was given.
TEST(PlatformTest, HeadlessRunLetsItsSpanOfVirtualTimePass) {
    HeadlessOptions options;
    options.runMs = 100;
    Platform platform(std::make_unique<HeadlessBackend>(options));
    struct Ticker : TimerTarget {
        void onTimer(std::uint32_t) override { ++fired; }
        int fired = 0;
    } ticker;
    // With a 30 ms period the timer falls due at 30, 60 and 90 within the 100 ms span, hence three
    // firings; the next would be at 120.
    platform.loop().setTimer(&ticker, 1, 30);
    EXPECT_EQ(platform.run(), 0);
    EXPECT_EQ(platform.clock().nowMs(), 100u);
    EXPECT_EQ(ticker.fired, 3);

    // The second run starts at 100 ms and still ends at 200, although the posted item quits the
    // loop. The timer's turns at 120, 150 and 180 are not handled.
    platform.loop().post([&] { platform.loop().quit(7); });
    EXPECT_EQ(platform.run(), 7);
    EXPECT_EQ(platform.clock().nowMs(), 200u);
    EXPECT_EQ(ticker.fired, 3) << "no timer after quit";
}

TEST(PlatformTest, TickCountIsMillisecondsOverSixteen) {
    ScopedHeadless h;
    struct Case {
        std::uint64_t ms;
        std::uint32_t ticks;
    };
    // The division rounds down: 15 ms is still tick 0, and 1000 / 16 = 62.5 gives 62. The next
    // tick comes at 1008 = 63 * 16.
    for (Case c : {Case{0, 0}, Case{15, 0}, Case{16, 1}, Case{1000, 62}, Case{1008, 63}}) {
        h.clock().set(c.ms);
        EXPECT_EQ(TickCount(), c.ticks) << c.ms << " ms";
    }
}

struct Counter : TimerTarget {
    void onTimer(std::uint32_t) override { ++fired; }
    int fired = 0;
};

// Delay's sleep moves the virtual clock but handles nothing: a posted item waits and a
// timer that fell due fires only when the loop runs.
TEST(PlatformTest, SleepJumpsTheClockWithoutHandlingEvents) {
    ScopedHeadless h;
    Counter timer;
    bool ran = false;
    // The 10 ms timer falls due at 10, 20, 30 and 40 during the 48 ms sleep, yet the drain fires
    // it once: missed periods are not made up.
    Loop().setTimer(&timer, 1, 10);
    Loop().post([&] { ran = true; });
    SleepMs(48);
    EXPECT_EQ(NowMs(), 48u);
    EXPECT_FALSE(ran);
    EXPECT_EQ(timer.fired, 0);
    h.drain();
    EXPECT_TRUE(ran);
    EXPECT_EQ(timer.fired, 1);
}

TEST(PlatformTest, KeyStateAnswersWhatTheTestSet) {
    ScopedHeadless h;
    const std::vector<VirtualKey> held{kVkShift, kVkControl, kVkMenu, 'A', '7', VkFunction(12)};
    for (VirtualKey k : held) h.backend().setKeyDown(k, true);
    // Released again after being held, so the table below covers a key that was let go as well as
    // keys that were never pressed.
    h.backend().setKeyDown(kVkControl, false);

    struct Case {
        VirtualKey key;
        bool down;
    };
    // Letters and digits use their character codes as key codes, and 0x7B is the F12 set above
    // through VkFunction(12).
    for (Case c : {Case{kVkShift, true}, Case{kVkControl, false}, Case{kVkMenu, true},
                   Case{'A', true}, Case{'B', false}, Case{'7', true}, Case{0x7B, true},
                   Case{kVkF1, false}, Case{kVkEscape, false}, Case{0x1234, false}}) {
        EXPECT_EQ(IsKeyDown(c.key), c.down) << "key " << c.key;
    }
    h.backend().setKeyDown(0x1234, true); // out of range: ignored
    EXPECT_FALSE(IsKeyDown(0x1234));
    h.backend().releaseAllKeys();
    EXPECT_FALSE(IsKeyDown(kVkShift));
}

TEST(PlatformTest, KeyInputDoesNotChangeKeyState) {
    ScopedHeadless h;
    // Queued key events and the key state are separate: a test that needs both must push the event
    // and call setKeyDown. The drain makes sure the event is no longer waiting when the state is
    // read.
    h.backend().pushInput(InputEvent::Key(InputKind::KeyDown, kVkSpace));
    h.drain();
    EXPECT_FALSE(IsKeyDown(kVkSpace));
}

TEST(PlatformTest, MessageBoxesAreRecordedAndAnsweredFromPresets) {
    ScopedHeadless h;
    // Presets are used in the order they were added, one per box: No goes to the first box and
    // Cancel to the second.
    h.boxes().presetAnswer(MbAnswer::No);
    h.boxes().presetAnswer(MbAnswer::Cancel);

    EXPECT_EQ(ShowMessageBox("Disable?", "Kalvenor", MbIcon::Warning, MbButtons::YesNo), MbAnswer::No);
    EXPECT_EQ(ShowMessageBox("Go on?", "Question", MbIcon::Question, MbButtons::OkCancel),
              MbAnswer::Cancel);
    // Presets used up: every box answers its first button.
    struct Case {
        MbButtons buttons;
        MbAnswer answer;
    };
    for (Case c : {Case{MbButtons::Ok, MbAnswer::Ok}, Case{MbButtons::OkCancel, MbAnswer::Ok},
                   Case{MbButtons::YesNo, MbAnswer::Yes}, Case{MbButtons::YesNoCancel, MbAnswer::Yes},
                   Case{MbButtons::RetryCancel, MbAnswer::Retry}}) {
        EXPECT_EQ(ShowMessageBox("text", "caption", MbIcon::None, c.buttons), c.answer);
    }

    const auto& shown = h.boxes().shown();
    // Two boxes answered from presets plus five from the table. The assertion stops the test
    // before the indexing below could read past the end.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0].text, "Disable?");
    EXPECT_EQ(shown[0].caption, "Kalvenor");
    EXPECT_EQ(shown[0].icon, MbIcon::Warning);
    EXPECT_EQ(shown[0].buttons, MbButtons::YesNo);
    EXPECT_EQ(shown[1].caption, "Question");
}

TEST(PlatformTest, BeepIsCounted) {
    ScopedHeadless h;
    Beep();
    Beep();
    EXPECT_EQ(h.backend().beeps(), 2);
}

} // namespace
} // namespace plat
