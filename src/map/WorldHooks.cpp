/*
 * Keeps one pointer to the hooks in use, first set to a default object, and clears the local power
 * to -1 when it is out of range.
 */
#include "map/WorldHooks.h"

#include <ctime>

#include "services/TurnEngine.h"

namespace {
TWorldHooks gDefaultHooks;
TWorldHooks* gHooks = &gDefaultHooks;
} // namespace

std::uint32_t TWorldHooks::CurrentTime() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

TWorldHooks& WorldHooks() { return *gHooks; }

void SetWorldHooks(TWorldHooks* hooks) { gHooks = hooks ? hooks : &gDefaultHooks; }

// With seven great powers, 6 is kept and 7 becomes -1.
std::int16_t LocalGreatPower() {
    const int power = TurnEngine() != nullptr ? TurnEngine()->LocalPlayerPower() : WorldHooks().LocalPlayer();
    return power >= 0 && power < kGreatPowerCount ? static_cast<std::int16_t>(power) : std::int16_t{-1};
}
