#pragma once
// A whole game taken out of the globals: the simulation manager, the per-game managers, the
// 23 countries and the module state registered with GameObjects.h. A saved game is read
// into a fresh set beside the running one, which is replaced only when the whole file was
// read.

#include <any>
#include <array>
#include <utility>
#include <vector>

#include "services/GameObjects.h"

class TObject;
class TSimMgr;

// One whole game out of the globals.
struct TGameSet {
    TSimMgr* simMgr = nullptr;
    std::array<TObject*, kGameManagerKinds> managers{};
    std::array<TObject*, kCountryCount> countries{};
    std::vector<std::pair<int, std::any>> moduleState; // by registration handle

    TObject*& Manager(GameManagerKind kind) { return managers[static_cast<int>(kind)]; }
    bool Empty() const;
};

// Takes the running game out of the globals (gSimMgr included), leaving none.
TGameSet TakeRunningGame();
// Makes the set the running game. The running game must have been taken first.
void InstallGame(TGameSet&& game);
// Frees a game that is not running: it becomes the running game for the time it takes to
// free it (so its objects see their own game while they go), then the running game comes
// back.
void FreeGame(TGameSet&& game);
