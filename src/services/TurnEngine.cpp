/*
 * Gives the program one place to ask for the turn engine, its network role and the time. Each
 * query fetches the engine anew through the installed function, and without an engine both role
 * tests are false.
 */
#include "services/TurnEngine.h"

#include <ctime>
#include <utility>

int16_t gAutoTurnCount = 0;
int32_t gStreamVersion = -1;
bool gRestoringGame = false;
bool gDeveloperMode = false;

namespace {

ITurnEngine* (*gTurnEngineSource)() = nullptr;

// Built on first use, so it can be set even during another file's static initialization.
std::function<uint32_t()>& SecondsSource() {
    static std::function<uint32_t()> source;
    return source;
}

} // namespace

ITurnEngine* TurnEngine() { return gTurnEngineSource != nullptr ? gTurnEngineSource() : nullptr; }

bool RunningAsClient() {
    const ITurnEngine* engine = TurnEngine();
    return engine != nullptr && engine->IsClient();
}

bool RunningAsHost() {
    const ITurnEngine* engine = TurnEngine();
    return engine != nullptr && engine->IsHost();
}

uint32_t RunningGameGroup() {
    const ITurnEngine* engine = TurnEngine();
    return engine != nullptr ? engine->GameSerial() : 0;
}

void SetTurnEngineSource(ITurnEngine* (*source)()) { gTurnEngineSource = source; }

bool ShouldAutoAdvance() {
    if (gAutoTurnCount > 0) {
        return true;
    }
    // Brings a negative count back to 0; a positive count is left for others to lower.
    gAutoTurnCount = 0;
    return false;
}

void SetSecondsSource(std::function<uint32_t()> source) { SecondsSource() = std::move(source); }

uint32_t CurrentSeconds() {
    // An empty function tests false, which selects the system clock.
    if (const auto& source = SecondsSource()) {
        return source();
    }
    return static_cast<uint32_t>(std::time(nullptr));
}
