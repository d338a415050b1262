#pragma once
// The framework's time base: ticks of 16 ms read from the platform's clock, so a headless
// run on a virtual clock sees virtual ticks.

#include <cstdint>

// Milliseconds of the platform clock / 16.
std::uint32_t TickCount();
// Stores TickCount() + ticks in *finalTicks (when given), then waits without handling any
// event until TickCount() reaches it. A count of 0 or less does not wait.
void Delay(std::int32_t ticks, std::uint32_t* finalTicks);
// The standard alert sound; the duration is not used.
void SysBeep(std::int16_t duration);
