/*
 * Checks the tick count, delays and the beep on a headless platform, where a test advances the
 * clock by hand and a waiting Delay moves it too.
 */
#include "framework/Timing.h"

#include <gtest/gtest.h>

#include "port/plat/Platform.h"
#include "support/plat/ScopedHeadless.h"

namespace timing_test {

namespace {

TEST(Timing, TicksAreSixteenMillisecondsOfThePlatformClock) {
    plat::ScopedHeadless headless;
    EXPECT_EQ(TickCount(), 0u);
    headless.clock().advance(31);
    EXPECT_EQ(TickCount(), 1u);
    headless.clock().advance(1);
    EXPECT_EQ(TickCount(), 2u);
}

TEST(Timing, DelayWaitsWithoutHandlingEvents) {
    plat::ScopedHeadless headless;
    headless.clock().advance(40); // tick 2, 8 ms into it
    bool ran = false;
    headless.loop().post([&] { ran = true; });
    std::uint32_t final = 0;
    // The wait ends on a tick boundary: from tick 2 it runs to tick 7, which is 112 ms, not 40 + 5
    // * 16 = 120 ms.
    Delay(5, &final);
    EXPECT_EQ(final, 7u);
    EXPECT_EQ(TickCount(), 7u);
    EXPECT_EQ(plat::NowMs(), 7u * 16);
    EXPECT_FALSE(ran);

    for (std::int32_t ticks : {0, -3}) {
        Delay(ticks, &final);
        // Nothing is waited, yet the count is still added: -3 gives 4.
        EXPECT_EQ(final, static_cast<std::uint32_t>(7 + ticks));
        EXPECT_EQ(plat::NowMs(), 7u * 16) << "no wait for " << ticks;
    }
    Delay(1, nullptr);
    EXPECT_EQ(TickCount(), 8u);
}

TEST(Timing, SysBeepSoundsOnce) {
    plat::ScopedHeadless headless;
    SysBeep(30);
    EXPECT_EQ(headless.backend().beeps(), 1);
}

} // namespace

} // namespace timing_test
