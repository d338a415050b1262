#pragma once
// The world of the land battle benchmarks: a cleared map in gMapMgr and two great powers
// whose land units a benchmark makes; all gone with the world.

#include <cstdint>

#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "map/MapMgr.h"
#include "map/Unit.h"

class BenchArmyWorld {
public:
    BenchArmyWorld(int16_t attacker, int16_t defender) : fAttacker(attacker), fDefender(defender) {
        gMapMgr = &map;
        map.ClearWorld();
        for (const int16_t id : {attacker, defender}) {
            auto* power = new TGreatPower();
            power->Init(id, 0);
            SetCountryObject(id, power);
        }
    }
    ~BenchArmyWorld() {
        FreeCountryObject(fAttacker);
        FreeCountryObject(fDefender);
        gMapMgr = nullptr;
    }
    BenchArmyWorld(const BenchArmyWorld&) = delete;
    BenchArmyWorld& operator=(const BenchArmyWorld&) = delete;

    // A new unit of the type in the province for the owner (the owner's army holds it).
    static TMilitaryUnit* Make(int16_t type, int16_t province, int16_t owner) {
        auto* unit = new TMilitaryUnit();
        unit->Init(type, province, owner, 0);
        return unit;
    }

    TMapMgr map;

private:
    int16_t fAttacker;
    int16_t fDefender;
};
