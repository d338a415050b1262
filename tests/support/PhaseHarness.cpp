/*
 * Drives the turn engine's phases from a test by acting as the target of phase-step messages. Each
 * message reaches onMessage as the headless loop drains, and fRunning decides whether it is only
 * counted or also runs a step, which may post the next. The engine state is global, so constructor
 * and destructor both reset it.
 */
#include "PhaseHarness.h"

#include <gtest/gtest.h>

#include "engine/PhaseStep.h"
#include "engine/SavedGame.h"
#include "port/plat/DebugLog.h"
#include "port/plat/File.h"

PhaseHarness::PhaseHarness() : fSavedDebugLog(plat::DebugLogOn()) {
    FreeObject(gSimMgr);
    gSimMgr = new TSimMgr();
    gAutoTurnCount = 0;
    gStreamVersion = -1;
    gRestoringGame = false;
    gDeveloperMode = false;
    plat::SetDebugLog(false);
    gPlayerNationName.clear();
    gSaveGameName.clear();
    SetSecondsSource([] { return kSeconds; });
    SetPhaseStepTarget(this);
}

PhaseHarness::~PhaseHarness() {
    // Steps still queued name this harness as their target, so they go before it does.
    headless.loop().cancelPosted(this);
    SetPhaseStepTarget(nullptr);
    FreeObject(gSimMgr);
    gSimMgr = nullptr;
    gAutoTurnCount = 0;
    gStreamVersion = -1;
    gRestoringGame = false;
    gDeveloperMode = false;
    plat::SetDebugLog(fSavedDebugLog);
    gPlayerNationName.clear();
    gSaveGameName.clear();
    SetSecondsSource({});
}

void PhaseHarness::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    if (!IsPhaseStepMessage(message, wParam)) {
        return;
    }
    ++fPosted;
    if (fRunning && gSimMgr != nullptr) {
        // Noted before the step runs, since the step may change the phase.
        fPhasesRun.push_back(gSimMgr->fPhase);
        RunPhaseStep();
    }
}

int PhaseHarness::Step() {
    fRunning = false;
    fPosted = 0;
    // Called directly, so this phase itself is not counted; a step it posts only raises fPosted.
    Sim().DoPhase();
    headless.drain();
    return fPosted;
}

std::vector<int32_t> PhaseHarness::Run(std::size_t maxSteps) {
    Sim().PostNextPhase();
    return RunPosted(maxSteps);
}

std::vector<int32_t> PhaseHarness::RunPosted(std::size_t maxSteps) {
    fRunning = true;
    // fPosted is not cleared here, so it goes on counting from the last Step.
    fPhasesRun.clear();
    headless.drain(maxSteps);
    fRunning = false;
    return fPhasesRun;
}

std::size_t PhaseHarness::Pump(std::size_t maxItems) {
    fRunning = true;
    const std::size_t handled = headless.drain(maxItems);
    fRunning = false;
    return handled;
}

std::vector<uint8_t> PhaseHarness::SaveBytes(const std::string& name) {
    EXPECT_TRUE(SaveGameFile(folder.File(name)));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::ReadWholeFile(folder.File(name), bytes));
    return bytes;
}

bool PhaseHarness::LoadBytes(const std::vector<uint8_t>& bytes) {
    const std::string path = folder.File("load.kvn");
    // A failed write marks the test failed but does not stop the load.
    EXPECT_TRUE(plat::WriteFileAtomically(path, bytes.data(), bytes.size()));
    return LoadGameFile(path);
}
