#pragma once
// The small sea of NavyFixture with a war on it: great powers kLocal and kOther exist (with
// their cities), are at war through a real diplomacy manager, a turn engine runs on the
// phase harness, and the battle reports go to a real army manager.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "NavyFixture.h"
#include "ReportTestWorld.h"
#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "framework/Random.h"
#include "military/ArmyMgr.h"
#include "support/PhaseHarness.h"

namespace navy_test {

class NavalWarFixture : public NavyFixture {
protected:
    NavalWarFixture() {
        gStreamVersion = -1;
        for (const int16_t id : {kLocal, kOther}) {
            auto* power = new TGreatPower();
            power->Init(id, 0);
            power->SetName(id == kLocal ? "Ruritania" : "Borduria");
            FreeCountryObject(id);
            SetCountryObject(id, power);
        }
        diplomacy = new TDiplomacyMgr();
        diplomacy->Init();
        SetGameManager(GameManagerKind::kDiplomacy, diplomacy);
        diplomacy->SetStatus(kLocal, kOther, kStatusWar, 0);
        Services().armyMgr = &army;
        Services().navyMgr = &navy;
        SeedGameRandom(1);
    }
    ~NavalWarFixture() override {
        Services().armyMgr = &h.services;
        Services().navyMgr = &h.services;
        ReplaceGameManager(GameManagerKind::kDiplomacy, nullptr);
        FreeCountryObject(kLocal);
        FreeCountryObject(kOther);
        gStreamVersion = -1;
    }

    TGreatPower& Power(int16_t id) { return *GreatPowerCountry(id); }

    // A task force of `owner` in `zone` of new ships of the classes, under the order
    // (kOrderNone: not listed).
    TTaskForce* Force(int16_t owner, std::size_t zone, std::initializer_list<int16_t> classes,
                      int32_t order = kOrderNone, TZone* target = nullptr, int32_t aggression = 1) {
        auto* force = new TTaskForce(Zone(zone), owner);
        for (const int16_t shipClass : classes) force->AddShip(*Ship(shipClass, zone, owner, nullptr));
        force->fAggression = aggression;
        if (order == kOrderPatrolThisTurn) force->OrderPatrol(true);
        else if (order != kOrderNone) force->SetOrder(order, target, -1);
        return force;
    }
    static void Unselect(TTaskForce& force) {
        for (ShipListNode& node : force.fShips) node.selected = 0;
    }
    // The next value 0..99 the game's generator will give, without drawing it.
    static int32_t NextPercentile() {
        TRuntimeRandom copy = GameRandomGenerator();
        return copy.Next() % 100;
    }

    std::vector<BattleReportRec> Reports() const {
        std::vector<BattleReportRec> reports;
        for (int32_t i = 1; i <= army.Reports().Count(); ++i) reports.push_back(*army.Reports().At(i));
        return reports;
    }

    PhaseHarness h;
    ReportTestWorld reportWorld;
    TArmyMgr army{reportWorld};
    TDiplomacyMgr* diplomacy = nullptr;
};

} // namespace navy_test
