/*
 * Holds the tables of per-game managers, countries and program managers, and keeps the service
 * pointers and module globals in step with them. Setting a manager slot first wires the change,
 * which withdraws the old object from its service or global and enters the new one, and then
 * stores the pointer. The tables hold plain pointers: the setters free nothing, while the replace
 * and free functions clear an entry before they free its object. A separate registry of hooks
 * moves module state out of the running game and back in, matched by handle.
 */
#include "services/GameObjects.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "services/AssetService.h"
#include "services/MapDrawing.h"
#include "services/Services.h"
#include "framework/Animator.h"
#include "framework/Object.h"
#include "host/AssetMgr.h"
#include "host/DisplayMgr.h"

namespace {

// Indexed by the value of the kind or by country id; null marks an empty entry.
std::array<TObject*, kGameManagerKinds> gManagers{};
std::array<TObject*, kCountryCount> gCountryObjects{};
std::array<TObject*, kProgramManagerKinds> gProgramManagers{};

// A function-local static is built on first use, so a module may register while other globals are
// still being initialised. The ordered map is what gives TakeGameStates its handle order.
std::map<int, GameStateHooks>& StateHooks() {
    static std::map<int, GameStateHooks> hooks;
    return hooks;
}
int gNextStateHandle = 1;

// Makes `next` the service `field` when it implements the interface, and withdraws
// `previous` from it when it was the service.
template <typename Interface>
void Rewire(Interface* GameServices::*field, TObject* previous, TObject* next) {
    // Both objects must still be alive here, since dynamic_cast inspects them; a manager is
    // therefore unwired before it is freed. A next object without the interface leaves the field
    // as the first step left it.
    GameServices& services = Services();
    if (previous != nullptr) {
        auto* old = dynamic_cast<Interface*>(previous);
        // The service may have passed to another object meanwhile, and that one must stay.
        if (old != nullptr && services.*field == old) {
            services.*field = nullptr;
        }
    }
    if (next != nullptr) {
        if (auto* service = dynamic_cast<Interface*>(next)) {
            services.*field = service;
        }
    }
}

// The manager leaving a slot gives up its module's global, the one arriving takes it.
void MoveSlot(TObject* previous, TObject* next) {
    // A null pointer casts to null, so either side may be missing. Leaving comes before arriving,
    // so that the old manager cannot clear what the new one has just taken.
    if (auto* old = dynamic_cast<IManagerSlot*>(previous)) old->LeaveSlot();
    if (auto* arriving = dynamic_cast<IManagerSlot*>(next)) arriving->TakeSlot();
}

void WireGameManager(GameManagerKind kind, TObject* previous, TObject* next) {
    switch (kind) {
    case GameManagerKind::kDiplomacy: Rewire(&GameServices::diplomacyMgr, previous, next); break;
    case GameManagerKind::kTrade: Rewire(&GameServices::tradeMgr, previous, next); break;
    case GameManagerKind::kNews: Rewire(&GameServices::newsMgr, previous, next); break;
    case GameManagerKind::kArmy: Rewire(&GameServices::armyMgr, previous, next); break;
    case GameManagerKind::kCivilian: Rewire(&GameServices::civilianMgr, previous, next); break;
    case GameManagerKind::kNavy:
        Rewire(&GameServices::navyMgr, previous, next);
        // The running navy's ship and admiral lists are the globals.
        MoveSlot(previous, next);
        break;
    case GameManagerKind::kTech: Rewire(&GameServices::techMgr, previous, next); break;
    case GameManagerKind::kHelp: Rewire(&GameServices::helpMgr, previous, next); break;
    case GameManagerKind::kView: Rewire(&GameServices::viewMgr, previous, next); break;
    case GameManagerKind::kMap:
        Rewire(&GameServices::mapMgr, previous, next);
        MoveSlot(previous, next); // gMapMgr
        break;
    case GameManagerKind::kOcean:
        MoveSlot(previous, next); // gOcean
        break;
    case GameManagerKind::kAnimator:
        if (previous != nullptr && gAnimator == previous) {
            gAnimator = nullptr;
        }
        if (auto* animator = dynamic_cast<TAnimator*>(next)) {
            gAnimator = animator;
        }
        break;
    }
}

void WireProgramManager(ProgramManagerKind kind, TObject* previous, TObject* next) {
    switch (kind) {
    case ProgramManagerKind::kAsset:
        Rewire(&GameServices::assetMgr, previous, next);
        // The asset manager serves the phase machine through the asset service.
        if (previous != nullptr && gAssetMgr == previous) {
            gAssetMgr = nullptr;
            RemoveAssetService();
        }
        // Runs after Rewire and after the old manager's removal, so that with a TAssetMgr in the
        // slot Services().assetMgr ends up as the asset service, whatever Rewire put there.
        if (auto* assets = dynamic_cast<TAssetMgr*>(next)) {
            gAssetMgr = assets;
            InstallAssetService();
        }
        break;
    case ProgramManagerKind::kDisplay:
        if (previous != nullptr && gDisplayMgr == previous) {
            gDisplayMgr = nullptr;
        }
        if (auto* display = dynamic_cast<TDisplayMgr*>(next)) {
            gDisplayMgr = display;
            // Its messages are notices of the view manager that serves at the time.
            display->SetMessageHandler([](const std::string& text, std::int32_t) {
                // With no view manager at that moment the message is dropped.
                if (IViewMgr* views = Services().viewMgr) views->ShowMessage(text);
            });
        }
        break;
    case ProgramManagerKind::kMultiplayer:
        Rewire(&GameServices::multiplayerMgr, previous, next);
        break;
    case ProgramManagerKind::kMacView:
        // The sprite-strip manager keeps the map's drawing, and is gMacViewMgr.
        Rewire(&GameServices::mapDrawing, previous, next);
        MoveSlot(previous, next);
        break;
    }
}

bool ValidCountry(int id) { return id >= 0 && id < kCountryCount; }

} // namespace

// The names stand in the order of the enumerators, so kOcean, value 9, picks "ocean". A new kind
// needs its name at the same position, or later kinds get the wrong one.
const char* GameManagerName(GameManagerKind kind) {
    static constexpr const char* kNames[kGameManagerKinds] = {
        "animator", "diplomacy", "trade", "news", "army", "civilian",
        "navy",     "tech",      "help",  "ocean", "map", "view",
    };
    return kNames[static_cast<int>(kind)];
}

const char* ProgramManagerName(ProgramManagerKind kind) {
    static constexpr const char* kNames[kProgramManagerKinds] = {"asset", "display", "macview",
                                                                 "multiplayer"};
    return kNames[static_cast<int>(kind)];
}

// --- the running game ---------------------------------------------------------------

TObject* GameManager(GameManagerKind kind) { return gManagers[static_cast<int>(kind)]; }

void SetGameManager(GameManagerKind kind, TObject* manager) {
    TObject*& slot = gManagers[static_cast<int>(kind)];
    // Setting the same manager again must not make it leave and retake its place.
    if (slot == manager) {
        return;
    }
    // Wiring comes before the store, so GameManager still answers the previous manager while
    // LeaveSlot and TakeSlot run.
    WireGameManager(kind, slot, manager);
    slot = manager;
}

void ReplaceGameManager(GameManagerKind kind, TObject* manager) {
    TObject* previous = GameManager(kind);
    // Without this test the manager would be freed and then installed again as a dangling pointer.
    if (previous == manager) {
        return;
    }
    // Emptying the slot first means that neither the table nor the wired service leads to the old
    // manager while it is being freed. The new one is wired once the old is gone.
    SetGameManager(kind, nullptr);
    FreeObject(previous);
    SetGameManager(kind, manager);
}

TObject* CountryObject(int id) { return ValidCountry(id) ? gCountryObjects[id] : nullptr; }

TObject* GreatPowerObject(int id) { return id >= 0 && id < kFirstMinorId ? gCountryObjects[id] : nullptr; }

TObject* MinorObject(int id) { return id >= kFirstMinorId && id < kCountryCount ? gCountryObjects[id] : nullptr; }

void SetCountryObject(int id, TObject* country) {
    if (ValidCountry(id)) {
        gCountryObjects[id] = country;
    }
}

void FreeCountryObject(int id) {
    if (!ValidCountry(id)) {
        return;
    }
    TObject* country = gCountryObjects[id];
    // Cleared before the free, so a lookup of this id made during destruction finds null and not a
    // half-destroyed country.
    gCountryObjects[id] = nullptr;
    FreeObject(country);
}

std::string CountryDisplayName(int id) {
    TObject* object = CountryObject(id);
    // ICountry is tried first, then IGreatPower for an object that offers its name through that
    // interface alone. An absent country fails both casts and gives the empty string.
    if (const auto* country = dynamic_cast<const ICountry*>(object)) {
        return country->GetName();
    }
    if (const auto* power = dynamic_cast<const IGreatPower*>(object)) {
        return power->GetName();
    }
    return {};
}

void FreeGameObjects() {
    using K = GameManagerKind;
    // The list names all twelve kinds by hand; a new kind left out would survive the game.
    // Countries go last, so they are still in their table while the managers are freed.
    for (K kind : {K::kTrade, K::kDiplomacy, K::kArmy, K::kOcean, K::kMap, K::kView, K::kTech,
                   K::kHelp, K::kNews, K::kCivilian, K::kAnimator, K::kNavy}) {
        ReplaceGameManager(kind, nullptr);
    }
    for (int id = 0; id < kCountryCount; ++id) {
        FreeCountryObject(id);
    }
}

int RegisterGameState(GameStateHooks hooks) {
    // Handles count up from 1 and are not reused, so a saved state cannot reach a module
    // registered later.
    const int handle = gNextStateHandle++;
    StateHooks().emplace(handle, std::move(hooks));
    return handle;
}

std::vector<std::pair<int, std::any>> TakeGameStates() {
    std::vector<std::pair<int, std::any>> states;
    for (auto& [handle, hooks] : StateHooks()) {
        // A module without a take hook adds no entry, so the result can be shorter than the
        // registry.
        if (hooks.take) {
            states.emplace_back(handle, hooks.take());
        }
    }
    return states;
}

void PutGameStates(std::vector<std::pair<int, std::any>>&& states) {
    for (auto& [handle, state] : states) {
        const auto found = StateHooks().find(handle);
        // The state of an unknown handle, or of a module without a put hook, is not installed and
        // stays in the caller's vector.
        if (found != StateHooks().end() && found->second.put) {
            found->second.put(std::move(state));
        }
    }
}

// --- the program's managers ------------------------------------------------------------

TObject* ProgramManager(ProgramManagerKind kind) { return gProgramManagers[static_cast<int>(kind)]; }

void SetProgramManager(ProgramManagerKind kind, TObject* manager) {
    TObject*& slot = gProgramManagers[static_cast<int>(kind)];
    if (slot == manager) {
        return;
    }
    WireProgramManager(kind, slot, manager);
    slot = manager;
}

void FreeProgramManager(ProgramManagerKind kind) {
    TObject* manager = ProgramManager(kind);
    // Unwiring needs the live object for its casts and for LeaveSlot, so the free has to come
    // after it.
    SetProgramManager(kind, nullptr);
    FreeObject(manager);
}
