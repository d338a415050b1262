#include "framework/Timing.h"

#include "port/plat/Platform.h"

std::uint32_t TickCount() { return plat::TickCount(); }

void Delay(std::int32_t ticks, std::uint32_t* finalTicks) {
    const std::uint32_t target = TickCount() + static_cast<std::uint32_t>(ticks);
    if (finalTicks) *finalTicks = target;
    // The difference is taken as signed so the wait also ends across a wrap of the count.
    for (;;) {
        const auto remaining = static_cast<std::int32_t>(target - TickCount());
        if (remaining <= 0) return;
        // Up to the start of the target tick.
        const std::uint64_t now = plat::NowMs();
        const std::uint64_t due = (now / 16 + static_cast<std::uint64_t>(remaining)) * 16;
        plat::SleepMs(due - now);
    }
}

void SysBeep(std::int16_t) { plat::Beep(); }
