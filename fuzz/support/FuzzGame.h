#pragma once
// A headless game for the targets that feed a running game (they link the game): a
// generated world at its first map phase, every power the computer's, the phase steps it
// posts held.

#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "ai/AutoGreatPower.h"
#include "engine/PhaseStep.h"
#include "engine/SimMgr.h"
#include "services/Preferences.h"

namespace kvfuzz {

// Takes the phase steps the game posts and runs none of them: the targets step the game
// themselves.
class HeldSteps : public plat::MessageTarget {
public:
    void onMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
};

// The game of the world "Terra"; what it writes (preferences, slots) goes to the scratch
// folder.
inline void MakeGame(HeldSteps& steps) {
    Headless();
    SetSecondsSource([] { return 1'000'000u; });
    setenv("XDG_DATA_HOME", ScratchFolder().c_str(), 1);
    SetPhaseStepTarget(&steps);
    RegisterComputerPlayerClasses();
    gSimMgr = new TSimMgr();
    gSimMgr->Reset();
    gSimMgr->CreateManagers(true);
    gSimMgr->CreateWorld(true, "Terra");
    gSimMgr->CreateCountries(true);
    gSimMgr->CreateViewMgr();
    gSimMgr->fPhase = kPhMap;
}

} // namespace kvfuzz
