#pragma once
// A game of the real countries, diplomacy manager and market on the phase harness: spies
// for the managers that do not exist yet, the real map and ocean (tile owners cycling
// through the countries and three sea zones), the program's country classes.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../support/GameSpies.h"
#include "../support/PhaseHarness.h"
#include "ai/AutoGreatPower.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "engine/NorlaApplication.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"

class NationsFactory : public SpyGameFactory {
public:
    using SpyGameFactory::SpyGameFactory;
    TObject* CreateManager(GameManagerKind kind) override {
        if (kind == GameManagerKind::kDiplomacy || kind == GameManagerKind::kTrade) {
            return TGameFactory::CreateManager(kind);
        }
        return SpyGameFactory::CreateManager(kind);
    }
    TObject* CreateCountry(std::string_view className) override {
        return TGameFactory::CreateCountry(className);
    }
};

class NationsGame : public ::testing::Test {
protected:
    NationsGame() {
        RegisterComputerPlayerClasses();
        h.services.UseRealSimSteps();
        factory.ownersOnBuild = true;
    }
    ~NationsGame() override { FreeProgramManager(ProgramManagerKind::kMacView); }

    // A new game (power 0 played here, the others by the computer but `alsoHuman`)
    // waiting on the map.
    void BuildGame(const std::vector<int16_t>& alsoHuman = {}) {
        gPlayerNationName = "Ruritania";
        h.Sim().CreateManagers(true);
        for (const int16_t power : alsoHuman) h.Sim().fPlayerType[power] = kPlayerHuman;
        h.Sim().CreateWorld(true, "Terra");
        h.Sim().CreateCountries(true);
        h.Sim().CreateViewMgr();
        h.Sim().fPhase = kPhMap;
        SetProgramManager(ProgramManagerKind::kMacView, new SpyManager("macview", h.services.log, 500));
    }

    // A new game on land of its own: every country holds two provinces, 100 + id with its
    // national capital on the province's first tile (16 x province) and 200 + id of plain
    // land, four open tiles each. `alsoHuman` are played at this machine besides power 0.
    void BuildLandedGame(const std::vector<int16_t>& alsoHuman = {}) {
        gPlayerNationName = "Ruritania";
        h.Sim().CreateManagers(true);
        for (const int16_t power : alsoHuman) h.Sim().fPlayerType[power] = kPlayerHuman;
        h.Sim().CreateWorld(true, "Terra");
        TMapMgr& map = *gMapMgr;
        for (int16_t id = 0; id < kCountryCount; ++id) {
            for (const int province : {100 + id, 200 + id}) {
                ProvinceRec& rec = map.fProvinces[static_cast<size_t>(province)];
                const int first = province * 16;
                rec.fOwner = static_cast<uint8_t>(id);
                rec.fCapitalTile = static_cast<int16_t>(first);
                for (int tile = first; tile < first + 4; ++tile) {
                    TileRec& t = map.fTiles[static_cast<size_t>(tile)];
                    t.fOwner = static_cast<uint8_t>(id);
                    t.fTerrain = kTerrainOpen;
                    t.fProvince = static_cast<int16_t>(province);
                }
                map.fTiles[static_cast<size_t>(first)].fSite =
                    province < 200 ? kSiteNationalCapital | kSiteProvinceCapital : kSiteProvinceCapital;
            }
        }
        // The capitals go on the national-capital sites laid out here, as on the fixed map
        // (on a generated one the computer would look for a coastal site, which this land
        // has none of).
        map.fFixedMap = 1;
        h.Sim().CreateCountries(true);
        map.fFixedMap = 0;
    }

    // The trade phase as the engine runs it, the player taking the whole of every deal it is
    // offered and the market then told to go on (the trade screen's part). False when the
    // market waits without asking or refuses a deal.
    bool RunTradePhaseTakingEveryDeal() {
        TTradeMgr* market = TradeMgr();
        if (market == nullptr) return false;
        h.Sim().fPhase = kPhEverybodyDoTrade;
        h.services.TakeLog();
        h.Step();
        for (int guard = 0; guard < 1000 && market->ResolutionStep() != kResolutionDone; ++guard) {
            const CallLog log = h.services.TakeLog();
            const auto asked = std::find_if(log.rbegin(), log.rend(), [](const std::string& line) {
                return line.rfind("AskTradeDeal", 0) == 0;
            });
            if (asked == log.rend()) return false;
            std::istringstream fields(asked->substr(std::string("AskTradeDeal").size()));
            int buyer = 0, seller = 0, units = 0, price = 0, commodity = 0;
            fields >> buyer >> seller >> units >> price >> commodity;
            if (!market->ExecuteDeal(static_cast<int16_t>(buyer), static_cast<int16_t>(seller),
                                     static_cast<int16_t>(units), price, static_cast<int16_t>(commodity), true, false)) {
                return false;
            }
            TNextTradeCommand::Post();
            h.headless.drain();
        }
        return market->ResolutionStep() == kResolutionDone;
    }

    PhaseHarness h;
    NationsFactory factory{h.services.log};
    std::unique_ptr<TNorlaApplication> app = std::make_unique<TNorlaApplication>();
};
