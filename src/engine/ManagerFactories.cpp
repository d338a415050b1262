#include "engine/ManagerFactories.h"

#include <string>

#include "economy/DiplomacyMgr.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "engine/HelpMgr.h"
#include "engine/NewsMgr.h"
#include "framework/Animator.h"
#include "host/AssetMgr.h"
#include "host/DisplayMgr.h"
#include "map/CivMgr.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "military/ArmyMgr.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "net/MultiplayerMgr.h"

KV_IMPLEMENT_CLASS(TStandInManager, TObject)

namespace {

// Exists for the whole run, so GameFactory() can return a reference even when nothing is
// installed.
TGameFactory gDefaultFactory;
TGameFactory* gInstalledFactory = nullptr;

} // namespace

TObject* TGameFactory::CreateManager(GameManagerKind kind) {
    switch (kind) {
    case GameManagerKind::kAnimator: { // never idled until installed, which makes it every 2 ticks
        auto* animator = new TAnimator();
        animator->IAnimator(kNeverIdle);
        animator->Install();
        return animator;
    }
    case GameManagerKind::kMap: {
        auto* map = new TMapMgr();
        map->Init();
        return map;
    }
    case GameManagerKind::kDiplomacy: {
        auto* diplomacy = new TDiplomacyMgr();
        diplomacy->Init();
        return diplomacy;
    }
    case GameManagerKind::kTrade: return new TTradeMgr(); // its constructor sets the commodities
    case GameManagerKind::kTech: return new TTechMgr(); // its constructor sets the start state
    case GameManagerKind::kCivilian: return new TCivMgr();
    case GameManagerKind::kNews: return new TNewsMgr();
    case GameManagerKind::kHelp: {
        auto* help = new THelpMgr();
        help->BuildTopics();
        return help;
    }
    case GameManagerKind::kArmy: {
        auto* army = new TArmyMgr();
        army->Init();
        return army;
    }
    case GameManagerKind::kView: return NewViewMgr();
    case GameManagerKind::kOcean: {
        auto* ocean = new TOcean();
        // The zone state lives outside the ocean object, so a new ocean has to clear what the game
        // before left there.
        ResetZoneGlobals();
        return ocean;
    }
    case GameManagerKind::kNavy: { // the classes are sorted once the navy exists
        auto* navy = new TNavyMgr();
        SortShipClasses();
        return navy;
    }
    default:
        return new TStandInManager(static_cast<int32_t>(kind));
    }
}

TObject* TGameFactory::CreateProgramManager(ProgramManagerKind kind, int32_t languageCode) {
    switch (kind) {
    case ProgramManagerKind::kAsset: {
        auto* assets = new TAssetMgr();
        assets->SetLanguage(languageCode);
        return assets;
    }
    case ProgramManagerKind::kDisplay: {
        auto* display = new TDisplayMgr();
        display->Init();
        return display;
    }
    case ProgramManagerKind::kMacView: return NewMacViewMgr();
    case ProgramManagerKind::kMultiplayer: {
        auto* multiplayer = new TMultiplayerMgr();
        multiplayer->Initialize(0);
        return multiplayer;
    }
    default:
        return new TStandInManager(100 + static_cast<int32_t>(kind));
    }
}

TObject* TGameFactory::CreateCountry(std::string_view className) {
    return CreateObjectByName(className);
}

void TGameFactory::BuildWorld(TMapMgr& map, const std::string& worldName) {
    map.NewWorld(false, worldName.c_str());
}

TGameFactory& GameFactory() { return gInstalledFactory != nullptr ? *gInstalledFactory : gDefaultFactory; }

// The result is null when the default was in use, so passing it back later restores the earlier
// state either way. Nothing is deleted here: an installed factory must outlive its use.
TGameFactory* SetGameFactory(TGameFactory* factory) {
    TGameFactory* previous = gInstalledFactory;
    gInstalledFactory = factory;
    return previous;
}
