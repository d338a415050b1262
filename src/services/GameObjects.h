#pragma once
// The objects that make up the running game, and the managers that live as long as the
// program.
//
// A game is the simulation manager (gSimMgr), its per-game managers and the 23 country
// objects. The simulation manager creates, replaces and frees them; they are reached by
// kind and by country id here. The turn engine takes a whole game out of the globals and
// puts it back as one set (engine/GameSet.h), with the module state registered here.
//
// Wiring: a manager that implements one of the service interfaces of Services.h (the
// diplomacy manager IDiplomacyMgr, the map IMapMgr, ...) becomes that service while it is
// part of the running game (or, for the program's managers, while it exists) and stops
// being it when it leaves. A manager that is also a global of its own module (the map
// manager gMapMgr, the ocean gOcean, the navy's ship lists, the sprite-strip manager
// gMacViewMgr) is told so through IManagerSlot; the animator is gAnimator, the asset
// manager gAssetMgr (and the asset service), the display manager gDisplayMgr, and the
// sprite-strip manager is also the map drawing (MapDrawing.h).

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/Countries.h"

class TObject;

// A manager that is reached through a global of its own module besides its slot here: it
// takes that place when it becomes the running game's (or the program's) manager of its
// kind, and gives it up when it stops being it.
class IManagerSlot {
public:
    virtual ~IManagerSlot() = default;
    virtual void TakeSlot() = 0;
    // Gives the place up (when this manager still holds it).
    virtual void LeaveSlot() = 0;
};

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
// Returns the module's handle.
int RegisterGameState(GameStateHooks hooks);

// Hands over every registered module's state of the running game (by registration
// handle, in handle order), leaving each module as it is with no game.
std::vector<std::pair<int, std::any>> TakeGameStates();
// Installs states taken before; a handle no longer registered is passed over.
void PutGameStates(std::vector<std::pair<int, std::any>>&& states);

// --- the program's managers ----------------------------------------------------------

TObject* ProgramManager(ProgramManagerKind kind);
void SetProgramManager(ProgramManagerKind kind, TObject* manager);
// Frees the manager of that kind and clears its entry.
void FreeProgramManager(ProgramManagerKind kind);
