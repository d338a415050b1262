// Speed of the navy's battles: an automatic sea battle of twenty ships against twenty, and
// a whole naval phase of seven great powers with ten task forces each on a chain of ten sea
// zones (patrols, blockades and sailing task forces, half the powers at war). The fleets are
// built afresh for every iteration outside the timed part.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "framework/Random.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "military/ArmyMgr.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

namespace {

// Times the sea combat code in a small world built in place of the running game's. A NavalWorld is
// made once per benchmark run and stays up through its iterations; with the clock paused, each
// iteration empties the fleets with Clear, builds new ones with Force and then starts the clock
// for the navy manager's work. The game's random sequence is seeded once, when the world is built,
// so it runs on from one iteration to the next.
constexpr int kZones = 10;
constexpr int16_t kPowers = 7;
constexpr int kForcesPerPower = 10;
constexpr int kSideSize = 20;
// Warship classes of every line and reach.
constexpr std::array<int16_t, 8> kClasses = {3, 4, 7, 8, 9, 11, 12, 13};

// Global pointers are aimed at this object's own fMap and fArmy, so it cannot be copied, and only
// one may exist at a time.
class NavalWorld {
public:
    NavalWorld() {
        gMapMgr = &fMap;
        fMap.ClearWorld();
        ResetZoneGlobals();
        fOcean = new TOcean();
        gOcean = fOcean;
        fOcean->CreateZones(kZones);
        // Each link is added from both ends. The chain stays open: zones 0 and 9 are not joined.
        for (int n = 0; n + 1 < kZones; ++n) {
            fOcean->fZones[static_cast<std::size_t>(n)]->AddNeighbour(fOcean->fZones[static_cast<std::size_t>(n + 1)]);
            fOcean->fZones[static_cast<std::size_t>(n + 1)]->AddNeighbour(fOcean->fZones[static_cast<std::size_t>(n)]);
        }
        for (int16_t id = 0; id < kPowers; ++id) {
            auto* power = new TGreatPower();
            power->Init(id, 0);
            SetCountryObject(id, power);
        }
        fDiplomacy = new TDiplomacyMgr();
        fDiplomacy->Init();
        SetGameManager(GameManagerKind::kDiplomacy, fDiplomacy);
        // The wars form a ring: 0 with 1, 1 with 2, and so on to 6 with 0. Powers 0 and 1, the
        // sides of the single battle, are therefore enemies.
        for (int16_t a = 0; a < kPowers; ++a) {
            fDiplomacy->SetStatus(a, static_cast<int16_t>((a + 1) % kPowers), kStatusWar, 0);
        }
        fNavy.Activate();
        fSavedArmy = Services().armyMgr;
        Services().armyMgr = &fArmy;
        SeedGameRandom(1);
    }
    ~NavalWorld() {
        // The earlier army manager goes back first, since fArmy dies with this object.
        Services().armyMgr = fSavedArmy;
        for (int16_t id = 0; id < kPowers; ++id) fNavy.DeleteNavyOf(id);
        fNavy.Deactivate();
        ReplaceGameManager(GameManagerKind::kDiplomacy, nullptr);
        for (int16_t id = 0; id < kPowers; ++id) FreeCountryObject(id);
        fOcean->Free();
        gOcean = nullptr;
        gMapMgr = nullptr;
        ResetZoneGlobals();
    }
    NavalWorld(const NavalWorld&) = delete;
    NavalWorld& operator=(const NavalWorld&) = delete;

    // Numbers past the last zone wrap, so 10 gives zone 0; n must not be negative.
    TZone* Zone(int n) const { return fOcean->fZones[static_cast<std::size_t>(n % kZones)]; }

    TTaskForce* Force(int16_t owner, int zone, int ships, int32_t aggression) {
        auto* force = new TTaskForce(Zone(zone), owner);
        for (int i = 0; i < ships; ++i) {
            const std::string name = "S" + std::to_string(fNextName++);
            // fNextName has already moved on, so S0 takes entry 1, class 4, and S1 takes entry 2,
            // class 7.
            force->AddShip(*NewShip(kClasses[static_cast<std::size_t>(fNextName) % kClasses.size()], Zone(zone), owner,
                                    name.c_str()));
        }
        force->fAggression = aggression;
        return force;
    }

    // Powers, zones and wars stay as they are. fNextName also runs on, so ship names do not
    // repeat.
    void Clear() {
        for (int16_t id = 0; id < kPowers; ++id) fNavy.DeleteNavyOf(id);
        fArmy.DeleteBattleReports();
    }

    TMapMgr fMap;
    TOcean* fOcean = nullptr;
    TDiplomacyMgr* fDiplomacy = nullptr;
    TNavyMgr fNavy;
    TArmyMgr fArmy;
    IArmyMgr* fSavedArmy = nullptr;
    int fNextName = 0;
};

void BM_NavalAutoBattle20v20(benchmark::State& state) {
    NavalWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        world.Clear();
        TTaskForce* a = world.Force(0, 1, kSideSize, 2);
        TTaskForce* b = world.Force(1, 1, kSideSize, 2);
        state.ResumeTiming();
        world.fNavy.AutoResolveBattle(a, b);
        state.PauseTiming();
        a->Free();
        b->Free();
        // The clock must be running when an iteration ends, because the next one begins by pausing
        // it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NavalAutoBattle20v20)->Unit(benchmark::kMicrosecond);

void BM_NavalPhase7Powers10Forces(benchmark::State& state) {
    NavalWorld world;
    for (auto _ : state) {
        state.PauseTiming();
        world.Clear();
        for (int16_t power = 0; power < kPowers; ++power) {
            for (int i = 0; i < kForcesPerPower; ++i) {
                // The ten starting zones of a power are all different, so every zone begins with
                // one force of each power. Power 6 with i = 5 gives 11, which wraps to zone 1.
                TTaskForce* f = world.Force(power, power + i, 3, i % 3);
                // Of a power's ten forces, three get the first order, three blockade, two sail and
                // two get the last.
                switch (i % 4) {
                case 0: f->OrderPatrol(false); break;
                case 1: f->OrderBlockade(world.Zone(power + i + 1)); break;
                case 2: f->OrderSail(world.Zone(power + i + 2)); break;
                default: f->OrderPatrol(true); break;
                }
            }
        }
        state.ResumeTiming();
        world.fNavy.StartNavalPhase(1);
        benchmark::DoNotOptimize(world.fNavy.ResolveEncounters());
    }
}
BENCHMARK(BM_NavalPhase7Powers10Forces)->Unit(benchmark::kMicrosecond);

} // namespace
