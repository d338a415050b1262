#include "services/GameObjects.h"

#include <map>
#include <utility>

#include "services/AssetService.h"
#include "screens/MacViewMgr.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "framework/Animator.h"
#include "framework/Failure.h"
#include "framework/Object.h"
#include "host/AssetMgr.h"
#include "host/DisplayMgr.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "military/NavyMgr.h"

namespace {

std::array<TObject*, kGameManagerKinds> gManagers{};
std::array<TObject*, kCountryCount> gCountryObjects{};
std::array<TObject*, kProgramManagerKinds> gProgramManagers{};

std::map<int, GameStateHooks>& StateHooks() {
    static std::map<int, GameStateHooks> hooks;
    return hooks;
}
int gNextStateHandle = 1;

// Makes `next` the service `field` when it implements the interface, and withdraws
// `previous` from it when it was the service.
template <typename Interface>
void Rewire(Interface* GameServices::*field, TObject* previous, TObject* next) {
    GameServices& services = Services();
    if (previous != nullptr) {
        auto* old = dynamic_cast<Interface*>(previous);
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
        if (auto* old = dynamic_cast<TNavyMgr*>(previous)) old->Deactivate();
        if (auto* navy = dynamic_cast<TNavyMgr*>(next)) navy->Activate();
        break;
    case GameManagerKind::kTech: Rewire(&GameServices::techMgr, previous, next); break;
    case GameManagerKind::kHelp: Rewire(&GameServices::helpMgr, previous, next); break;
    case GameManagerKind::kView: Rewire(&GameServices::viewMgr, previous, next); break;
    case GameManagerKind::kMap:
        Rewire(&GameServices::mapMgr, previous, next);
        if (previous != nullptr && gMapMgr == previous) {
            gMapMgr = nullptr;
        }
        if (auto* map = dynamic_cast<TMapMgr*>(next)) {
            gMapMgr = map;
        }
        break;
    case GameManagerKind::kOcean:
        if (previous != nullptr && gOcean == previous) {
            gOcean = nullptr;
        }
        if (auto* ocean = dynamic_cast<TOcean*>(next)) {
            gOcean = ocean;
        }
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

// The sea zones hang on one global list beside the ocean that owns them.
struct ZoneState {
    TZone* list = nullptr;
    std::int16_t nextId = 0;
};

std::any TakeZoneState() {
    ZoneState state{gZoneList, gNextZoneId};
    gZoneList = nullptr;
    ResetZoneGlobals();
    return state;
}

void PutZoneState(std::any&& state) {
    const auto* zones = std::any_cast<ZoneState>(&state);
    ResetZoneGlobals(); // forgets the distances, which belong to the zones that were here
    if (zones != nullptr) {
        gZoneList = zones->list;
        gNextZoneId = zones->nextId;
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
        }
        break;
    case ProgramManagerKind::kMultiplayer:
        Rewire(&GameServices::multiplayerMgr, previous, next);
        break;
    case ProgramManagerKind::kMacView:
        if (previous != nullptr && gMacViewMgr == previous) {
            gMacViewMgr = nullptr;
        }
        if (auto* sprites = dynamic_cast<TMacViewMgr*>(next)) {
            gMacViewMgr = sprites;
        }
        break;
    }
}

bool ValidCountry(int id) { return id >= 0 && id < kCountryCount; }

[[maybe_unused]] const int kZoneStateHandle = RegisterGameState({TakeZoneState, PutZoneState});

} // namespace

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
    if (slot == manager) {
        return;
    }
    WireGameManager(kind, slot, manager);
    slot = manager;
}

void ReplaceGameManager(GameManagerKind kind, TObject* manager) {
    TObject* previous = GameManager(kind);
    if (previous == manager) {
        return;
    }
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
    gCountryObjects[id] = nullptr;
    FreeObject(country);
}

std::string CountryDisplayName(int id) {
    TObject* object = CountryObject(id);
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
    for (K kind : {K::kTrade, K::kDiplomacy, K::kArmy, K::kOcean, K::kMap, K::kView, K::kTech,
                   K::kHelp, K::kNews, K::kCivilian, K::kAnimator, K::kNavy}) {
        ReplaceGameManager(kind, nullptr);
    }
    for (int id = 0; id < kCountryCount; ++id) {
        FreeCountryObject(id);
    }
}

int RegisterGameState(GameStateHooks hooks) {
    const int handle = gNextStateHandle++;
    StateHooks().emplace(handle, std::move(hooks));
    return handle;
}

void UnregisterGameState(int handle) { StateHooks().erase(handle); }

bool TGameSet::Empty() const {
    if (simMgr != nullptr) {
        return false;
    }
    for (const TObject* m : managers) {
        if (m != nullptr) {
            return false;
        }
    }
    for (const TObject* c : countries) {
        if (c != nullptr) {
            return false;
        }
    }
    return true;
}

TGameSet TakeRunningGame() {
    TGameSet game;
    game.simMgr = gSimMgr;
    gSimMgr = nullptr;
    for (int k = 0; k < kGameManagerKinds; ++k) {
        game.managers[k] = gManagers[k];
        SetGameManager(static_cast<GameManagerKind>(k), nullptr);
    }
    game.countries = gCountryObjects;
    gCountryObjects.fill(nullptr);
    for (auto& [handle, hooks] : StateHooks()) {
        if (hooks.take) {
            game.moduleState.emplace_back(handle, hooks.take());
        }
    }
    return game;
}

void InstallGame(TGameSet&& game) {
    if (gSimMgr != nullptr) {
        KV_FAIL_ASSERTION(); // a running game would be lost
    }
    gSimMgr = game.simMgr;
    for (int k = 0; k < kGameManagerKinds; ++k) {
        SetGameManager(static_cast<GameManagerKind>(k), game.managers[k]);
    }
    gCountryObjects = game.countries;
    for (auto& [handle, state] : game.moduleState) {
        const auto found = StateHooks().find(handle);
        if (found != StateHooks().end() && found->second.put) {
            found->second.put(std::move(state));
        }
    }
    game = TGameSet{};
}

void FreeGame(TGameSet&& game) {
    if (game.Empty() && game.moduleState.empty()) {
        return;
    }
    TGameSet running = TakeRunningGame();
    InstallGame(std::move(game));
    if (gSimMgr != nullptr) {
        gSimMgr->Free(); // frees the game's objects with it
    } else {
        FreeGameObjects();
    }
    TakeRunningGame(); // what the modules hold now is the freed game's leftover
    InstallGame(std::move(running));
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
    SetProgramManager(kind, nullptr);
    FreeObject(manager);
}
