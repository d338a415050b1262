#pragma once
// A game of the real countries, diplomacy manager and market on the phase harness: spies
// for the managers that do not exist yet, the real map and ocean (tile owners cycling
// through the countries and three sea zones), the program's country classes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/GameSpies.h"
#include "../support/PhaseHarness.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/TradeMgr.h"
#include "engine/GameObjects.h"
#include "engine/NorlaApplication.h"
#include "engine/SimMgr.h"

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
        RegisterCountryClasses();
        h.services.UseRealSimSteps();
        factory.ownersOnBuild = true;
    }
    ~NationsGame() override { FreeProgramManager(ProgramManagerKind::kMacView); }

    // A new game (power 0 played here, the others by the computer) waiting on the map.
    void BuildGame() {
        gLocalCountryName = "Ruritania";
        h.Sim().CreateManagers(true);
        h.Sim().CreateWorld(true, "Terra");
        h.Sim().CreateCountries(true);
        h.Sim().CreateViewMgr();
        h.Sim().fPhase = kPhMap;
        SetProgramManager(ProgramManagerKind::kMacView, new SpyManager("macview", h.services.log, 500));
    }

    PhaseHarness h;
    NationsFactory factory{h.services.log};
    std::unique_ptr<TNorlaApplication> app = std::make_unique<TNorlaApplication>();
};
