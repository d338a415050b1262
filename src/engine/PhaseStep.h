#pragma once
// The phase step: one call of the simulation manager's DoPhase, delivered as the posted
// window command 100 so that a step never runs inside another. PostPhaseStep posts it to
// the phase-step target. Until the program installs its own target (the main frame, which
// shows a wait cursor around the step), an engine target runs the step.

#include <cstdint>

#include "framework/Application.h" // kWmCommand
#include "port/plat/EventLoop.h"

inline constexpr std::uintptr_t kPhaseStepCommand = 100;

// Posts WM_COMMAND with command 100 to the phase-step target, in the running game's loop
// group (RunningGameGroup): a step still waiting when the game is replaced or ends goes
// with it.
void PostPhaseStep();

// True for the message that PostPhaseStep posts.
constexpr bool IsPhaseStepMessage(std::uint32_t message, std::uintptr_t wParam) {
    return message == kWmCommand && wParam == kPhaseStepCommand;
}

// One step of the machine: gSimMgr->DoPhase(), nothing when there is no simulation manager.
void RunPhaseStep();

// The target the steps are posted to (not owned); null puts the engine's own back. A target
// that goes away, or is replaced with steps still posted to it, cancels them itself.
void SetPhaseStepTarget(plat::MessageTarget* target);
plat::MessageTarget* GetPhaseStepTarget();
