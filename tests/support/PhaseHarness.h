#pragma once
// A turn engine on a headless platform with recording services: a fresh simulation manager
// in gSimMgr, the engine's globals at their start values, and a phase-step target that
// counts the steps posted and, while running, takes each one as the program would.
// Nothing waits on a clock: posted steps are handled by draining the loop, and the
// seconds that seed the game's random numbers are a fixed value. The preferences file and
// the save slots live in the harness's temporary folder (XDG_DATA_HOME), in its "kalvenor"
// folder (plat::UserDataFolder). The debug log is off.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GameSpies.h"
#include "RecordingServices.h"
#include "engine/SimMgr.h"
#include "plat/ScopedFolders.h"
#include "plat/ScopedHeadless.h"

class PhaseHarness : public plat::MessageTarget {
public:
    PhaseHarness();
    ~PhaseHarness() override;
    PhaseHarness(const PhaseHarness&) = delete;
    PhaseHarness& operator=(const PhaseHarness&) = delete;

    TSimMgr& Sim() { return *gSimMgr; }

    // Runs one step of the current phase and handles what it posted without running any
    // further step. Returns the number of phase steps posted meanwhile.
    int Step();
    // Posts a step and runs steps as they are posted until the machine waits (or `maxSteps`
    // ran). Returns the phases run, in order.
    std::vector<int32_t> Run(std::size_t maxSteps = 500);
    // Runs the steps already posted (as Run, without posting one first).
    std::vector<int32_t> RunPosted(std::size_t maxSteps = 500);
    // Handles at most `maxItems` of what the loop holds (phase steps run as in Run) and
    // answers how many it handled: 0 when nothing was waiting.
    std::size_t Pump(std::size_t maxItems);
    // The phase steps posted since the harness was made or last stepped.
    int StepsPosted() const { return fPosted; }

    // Saves the running game as the file `name` in the harness's folder and returns its
    // bytes (a failed save fails the test).
    std::vector<uint8_t> SaveBytes(const std::string& name);
    // Writes the bytes as a file in the harness's folder and loads it; true when it
    // replaced the running game.
    bool LoadBytes(const std::vector<uint8_t>& bytes);

    plat::ScopedHeadless headless;
    RecordingServices services;
    TempFolder folder;
    plat::ScopedUserData userData{folder.Path()};
    // The seconds the harness's clock reads.
    static constexpr uint32_t kSeconds = 1'000'000;

    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    bool fRunning = false;
    int fPosted = 0;
    std::vector<int32_t> fPhasesRun;
    bool fSavedDebugLog;
};
