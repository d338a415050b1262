#pragma once
// The objects that make up the running game, and the managers that live as long as the
// program.
//
// A game is the simulation manager (gSimMgr), its per-game managers and the 23 country
// objects. The simulation manager creates, replaces and frees them; they are reached by
// kind and by country id here. A whole game can be taken out of the globals and put back
// as one set (TGameSet), so a saved game is read into a fresh set beside the running one,
// which is replaced only when the whole file was read.
//
// Wiring: a manager that implements one of the service interfaces of Services.h (the
// diplomacy manager IDiplomacyMgr, the map IMapMgr, ...) becomes that service while it is
// part of the running game (or, for the program's managers, while it exists) and stops
// being it when it leaves. The map manager is also gMapMgr, the ocean gOcean, the animator
// gAnimator, and the sea zones' global list goes with the game that owns them; the asset
// manager is gAssetMgr (and the asset service), the display manager gDisplayMgr.

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "services/Countries.h"

class TObject;
class TSimMgr;

// The per-game managers, in the order the simulation manager creates most of them.
enum class GameManagerKind : int {
    kAnimator,
    kDiplomacy,
    kTrade,
    kNews,
    kArmy,
    kCivilian,
    kNavy,
    kTech,
    kHelp,
    kOcean,
    kMap,
    kView,
};
inline constexpr int kGameManagerKinds = 12;

// The managers the application starts once for the whole run (beside the word table and
// the simulation manager).
enum class ProgramManagerKind : int {
    kAsset,
    kDisplay,
    kMacView, // the sprite-strip manager
    kMultiplayer,
};
inline constexpr int kProgramManagerKinds = 4;

const char* GameManagerName(GameManagerKind kind);
const char* ProgramManagerName(ProgramManagerKind kind);

// --- the running game -----------------------------------------------------------------

// The per-game manager of that kind in the running game; null when there is none.
TObject* GameManager(GameManagerKind kind);
// Replaces the manager of that kind (the previous one is not freed here; see
// ReplaceGameManager).
void SetGameManager(GameManagerKind kind, TObject* manager);
// Frees the manager of that kind, then makes `manager` the running game's.
void ReplaceGameManager(GameManagerKind kind, TObject* manager);

// The country object of id 0..22; null when absent or for an id outside the table.
TObject* CountryObject(int id);
// Great power 0..6 and minor nation 7..22 alone (null for the other ids).
TObject* GreatPowerObject(int id);
TObject* MinorObject(int id);
// Stores the country object of id 0..22 (the previous one is not freed here).
void SetCountryObject(int id, TObject* country);
// Frees the country of that id and clears its entry.
void FreeCountryObject(int id);
// The display name of the country of that id; empty when there is none.
std::string CountryDisplayName(int id);

// Frees every per-game manager and country of the running game in the simulation
// manager's order and clears their entries: the trade manager, the diplomacy manager, the
// army manager, the ocean, the map, the view manager, the technology manager, the help
// manager, the newspaper, the civilian manager, the animator, the navy, then the 23
// countries.
void FreeGameObjects();

// Module state held in globals beside the objects (say, a list of every sea zone or of
// every ship) that belongs to the running game. `take` hands over the running game's
// state and leaves the module as it is with no game; `put` installs a state taken before.
struct GameStateHooks {
    std::function<std::any()> take;
    std::function<void(std::any&&)> put;
};
// Returns a handle for UnregisterGameState.
int RegisterGameState(GameStateHooks hooks);
void UnregisterGameState(int handle);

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

// --- the program's managers ----------------------------------------------------------

TObject* ProgramManager(ProgramManagerKind kind);
void SetProgramManager(ProgramManagerKind kind, TObject* manager);
// Frees the manager of that kind and clears its entry.
void FreeProgramManager(ProgramManagerKind kind);
