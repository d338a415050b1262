/*
 * Queues simulation steps on the event loop for the target installed at the moment of posting; the
 * built-in target answers the message by calling the simulation manager directly.
 */
#include "engine/PhaseStep.h"

#include "engine/SimMgr.h"
#include "port/plat/Platform.h"
#include "services/TurnEngine.h"

namespace {

// Runs the step on its message; the default target while the program has installed none.
class EnginePhaseStepTarget : public plat::MessageTarget {
public:
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        if (IsPhaseStepMessage(message, wParam)) {
            RunPhaseStep();
        }
    }
};

EnginePhaseStepTarget gEngineTarget;
plat::MessageTarget* gInstalledTarget = nullptr;

} // namespace

void PostPhaseStep() {
    plat::Loop().postInGroup(RunningGameGroup(), GetPhaseStepTarget(), kWmCommand, kPhaseStepCommand, 0);
}

void RunPhaseStep() {
    if (gSimMgr != nullptr) {
        gSimMgr->DoPhase();
    }
}

void SetPhaseStepTarget(plat::MessageTarget* target) { gInstalledTarget = target; }

plat::MessageTarget* GetPhaseStepTarget() {
    // PostPhaseStep asks here at each post, so installing another target changes later posts only,
    // not steps already queued.
    return gInstalledTarget != nullptr ? gInstalledTarget : &gEngineTarget;
}
