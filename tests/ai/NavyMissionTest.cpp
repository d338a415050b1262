// The navy missions in a landed game with a running navy: ship strength, the factory's sea
// kinds, the three-state cycle, what each kind orders its ships, the needs of a blockade,
// ships leaving a mission (sunk, taken) and the saved record.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../economy/NationsGame.h"
#include "../framework/MemoryStreamSupport.h"
#include "ai/Mission.h"
#include "ai/NavyMission.h"
#include "economy/DiplomacyMgr.h"
#include "framework/Failure.h"
#include "map/Ocean.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

namespace navy_mission_test {

namespace {

// Powers and the minor are plain country numbers, and the fixture derives map positions from them:
// AddHomePort puts country 4's port on tile (100 + 4) * 16 = 1664. A changed number therefore
// moves a port too. Power 2 appears as a bare literal in the test of a minor's port.
constexpr int16_t kPower = 3;
constexpr int16_t kEnemy = 4;
constexpr int16_t kNeutral = 5;
constexpr int16_t kMinor = 8;
constexpr int16_t kDreadnought = 12;
constexpr int16_t kFrigate = 3;

// Missions go back through FreeObject, not delete. Holding them in a unique_ptr also frees them
// when a failed ASSERT returns early from a test, and a null from NewMission is simply not passed
// to the deleter.
struct MissionDeleter {
    void operator()(TMission* mission) const { FreeObject(mission); }
};
using Owned = std::unique_ptr<TMission, MissionDeleter>;

// The invasion a beachhead serves: a landing target and the arms its army is worth.
class TFakeInvasion : public TMission, public TInvasion {
public:
    int16_t InvasionTarget() const override { return fTarget; }
    float InvasionArmsNeeded() override { return fArms; }
    // Must be a province of the enemy: the beachhead test asserts that its owner is kEnemy before
    // it expects a declaration of war.
    int16_t fTarget = 100 + kEnemy;
    // Zero stands for an army that asks for no transport, so that the fleet alone satisfies the
    // mission; the beachhead test uses both 30 and 0.
    float fArms = 0.0f;
};

// Builds the small world shared by the tests: a chain of three seas, where Zone(0) and Zone(2) are
// two steps apart and Zone(1) lies between them. Those distances decide the amassing zones and
// sailing goals which the tests expect. The tests play turns by hand, calling Execute for orders
// and UpdateAssessment for the state; ships move when a test writes their zone.
class NavyMissions : public NationsGame {
protected:
    // Sea zones 0 - 1 - 2 in a chain; the power's home port opens onto zone 1, the enemy's
    // onto zone 2, a minor's onto zone 0.
    NavyMissions() {
        // The game comes first, since the lines below reach into gOcean and gMapMgr, and the
        // mission kinds are registered before a test asks NewMission for one.
        BuildLandedGame();
        RegisterNavyMissionKinds();
        // Drops the links the built map gave these seas, so that the chain below is their whole
        // neighbourhood. It has to run before the ports are added, or their links to the seas
        // would be lost again.
        for (int n = 0; n < 3; ++n) Zone(n)->fNeighbourZones.clear();
        for (int n = 0; n + 1 < 3; ++n) {
            // Links are entered from both ends, so a path can be followed in either direction
            // along the chain.
            Zone(n)->AddNeighbour(Zone(n + 1));
            Zone(n + 1)->AddNeighbour(Zone(n));
        }
        home = AddHomePort(kPower, 1);
        enemyPort = AddHomePort(kEnemy, 2);
        minorPort = AddHomePort(kMinor, 0);
        navy.Activate();
        // The beachhead mission is expected to have the same owner as the invasion it serves, so
        // the owner is set before any test builds one.
        invasion.SetOwner(kPower);
    }

    TZone* Zone(int n) const { return gOcean->GetZoneAt(n); }
    int16_t Id(const TZone* zone) const { return static_cast<int16_t>(GetZoneId(zone)); }

    // Marks the tile as originally the country's, then creates a port there that opens onto
    // exactly one sea. The port's neighbour list is replaced rather than extended, so links from
    // the real map cannot offer a second way out.
    TPortZone* AddHomePort(int16_t id, int sea) {
        const int tile = (100 + id) * 16;
        gMapMgr->fTiles[static_cast<size_t>(tile)].fOriginalOwner = static_cast<uint8_t>(id);
        TPortZone* port = gOcean->CreatePortZone(tile);
        // EXPECT and a null check, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. The same holds for Ship and RunUntilActive.
        EXPECT_NE(port, nullptr);
        if (port != nullptr) {
            port->fNeighbourZones = {Zone(sea)};
            Zone(sea)->AddNeighbour(port);
        }
        return port;
    }

    TShip* Ship(int16_t shipClass, TZone* zone, int16_t owner) {
        TShip* ship = NewShip(shipClass, zone, owner, nullptr);
        EXPECT_NE(ship, nullptr);
        return ship;
    }

    // A failed ASSERT here leaves only this helper: the test is marked as failed but goes on with
    // its next line.
    void War(int16_t a, int16_t b) {
        DiplomacyMgr()->SetStatus(a, b, kStatusWar, 0);
        ASSERT_TRUE(CountriesAtWar(a, b));
    }

    // Gives null for a null mission as well as for one that is no navy mission, so tests that
    // depend on the result check it first.
    TNavyMission* Navy(TMission* mission) { return dynamic_cast<TNavyMission*>(mission); }

    // The first -1 is the province: sea kinds are later matched with -1 in that place, while a
    // beachhead is matched with its target province. The result is null when the factory refuses
    // the combination, such as a blockade of a zone that is no port.
    Owned Make(int16_t kind, const TZone* zone) { return Owned(NewMission(kPower, kind, -1, Id(zone), -1)); }

    // The ship is put in the zone, out of any task force.
    static void Teleport(TShip* ship, TZone* zone) {
        // The task force is left first, so that the ship does not stay in a force whose zone
        // differs from its own.
        ship->SetTaskForce(nullptr);
        ship->fZone = zone;
    }

    // Enough dreadnoughts in the zone to satisfy a sea-control mission without enemies.
    std::vector<TShip*> Squadron(TZone* zone, int count = 4) {
        std::vector<TShip*> ships;
        for (int i = 0; i < count; ++i) ships.push_back(Ship(kDreadnought, zone, kPower));
        return ships;
    }

    // The ships given to the mission, which runs a turn of amassing and is assessed until
    // it is active, then runs its first active turn: its task force, null when it has none.
    TTaskForce* RunUntilActive(TNavyMission& mission, const std::vector<TShip*>& ships) {
        for (TShip* ship : ships) mission.AssignShip(ship, 0);
        mission.Execute();
        mission.UpdateAssessment();
        mission.UpdateAssessment();
        EXPECT_EQ(mission.State(), kNavyActive);
        mission.Execute();
        return mission.TaskForce();
    }

    // Fixture members outlive the locals of a test body, so missions held in an Owned are freed
    // while the navy and the invasion they refer to still exist.
    TNavyMgr navy;
    TPortZone* home = nullptr;
    TPortZone* enemyPort = nullptr;
    TPortZone* minorPort = nullptr;
    TFakeInvasion invasion;
};

TEST_F(NavyMissions, ADamagedShipCountsOnlyItsTransport) {
    TShip* ship = Ship(kDreadnought, Zone(0), kPower);
    TShip* transport = Ship(kFrigate, Zone(0), kPower);
    TNavyVector whole{};
    AddFleetStrength(whole, *ship);
    for (int i = 0; i < kNavyAttributes; ++i) EXPECT_FLOAT_EQ(whole[static_cast<size_t>(i)], ShipAttribute(*ship, i));
    // Taken before the damage, as the rating is worked out afresh from the ships in the zone at
    // each call.
    const float before = NavyStrengthInZone(kPower, Zone(0));
    ship->TakeDamage(1);
    TNavyVector damaged{};
    AddFleetStrength(damaged, *ship, 0.5f);
    // Attributes 0 to 2 are the fighting part and 3 is the transport. Damage clears the first
    // three, and the weight of 0.5 halves what is left.
    EXPECT_EQ(damaged, (TNavyVector{0, 0, 0, 0.5f * static_cast<float>(ShipAttribute(*ship, 3))}));
    // The zone's rating loses the damaged ship's fighting part.
    EXPECT_LT(NavyStrengthInZone(kPower, Zone(0)), before);
    TNavyVector alone{};
    AddFleetStrength(alone, *transport);
    // The expected rating is built from summed attributes, not from the sum of two ratings.
    // Doubling damaged[3] undoes the 0.5 weight above, so the damaged ship enters with its full
    // transport beside the intact frigate.
    EXPECT_FLOAT_EQ(NavyStrengthInZone(kPower, Zone(0)),
                    CompositionStrength(TNavyVector{alone[0], alone[1], alone[2], alone[3] + damaged[3] * 2}.data(),
                                        NavyMixTable[kMixEnemyFleet].data(), kNavyAttributes));
    // The mission's assigned strength likewise.
    Owned mission = Make(kMissionAttack, Zone(0));
    Navy(mission.get())->AssignShip(ship, 0);
    const TNavyVector have = Navy(mission.get())->WeightedStrength();
    EXPECT_FLOAT_EQ(have[0] + have[1] + have[2], 0.0f);
}

TEST_F(NavyMissions, TheFactoryMakesTheSeaKinds) {
    struct Case {
        int16_t kind;
        TZone* zone;
        const char* className;
        TZone* target;
        uint8_t bits;
    };
    // Defending depends on the zone: the power's own home port gives an escort, while a sea or
    // another country's port gives sea control. A blockade is made for the port but has the sea
    // outside it as its target, here Zone(2) for the enemy's port.
    const std::vector<Case> cases = {
        {kMissionAttack, Zone(0), "TControlSeaZoneMission", Zone(0), 0},
        {kMissionDefend, Zone(1), "TControlSeaZoneMission", Zone(1), 0},
        {kMissionDefend, home, "TEscortMission", home, 0},
        {kMissionDefend, enemyPort, "TControlSeaZoneMission", enemyPort, 0},
        {kMissionBlockade, enemyPort, "TBlockadePortMission", Zone(2), kNavalOffensive},
    };
    for (const Case& c : cases) {
        Owned mission = Make(c.kind, c.zone);
        ASSERT_NE(Navy(mission.get()), nullptr) << c.className;
        EXPECT_STREQ(mission->GetRuntimeClass()->name, c.className);
        EXPECT_EQ(Navy(mission.get())->TargetZone(), c.target) << c.className;
        EXPECT_EQ(mission->OperationBits(), c.bits) << c.className;
        // Matching uses the zone the mission was made for, not its target zone. For the blockade
        // these differ: it answers to the port's id although TargetZone is the sea.
        EXPECT_TRUE(mission->Matches(c.kind, -1, Id(c.zone))) << c.className;
        EXPECT_FALSE(mission->Matches(kMissionInvade, -1, Id(c.zone))) << c.className;
    }
    EXPECT_EQ(NewMission(kPower, kMissionBlockade, -1, Id(Zone(1)), -1), nullptr) << "no port";
    EXPECT_EQ(NewMission(kPower, kMissionAttack, -1, 999, -1), nullptr) << "no such zone";
    // The escort gathers where it is.
    Owned escort = Make(kMissionDefend, home);
    // No Execute has run yet, so the escort has its amassing zone from the start; a sea-control
    // mission chooses one on its first amassing turn.
    EXPECT_EQ(Navy(escort.get())->AmassingZone(), home);
}

TEST_F(NavyMissions, TheStatesGoFromAmassingToEnteringToActiveAndBack) {
    Owned owned = Make(kMissionAttack, Zone(0));
    TNavyMission* mission = Navy(owned.get());
    mission->UpdateAssessment();
    EXPECT_EQ(mission->State(), kNavyAmassing) << "no ships";
    const std::vector<TShip*> ships = Squadron(Zone(1));
    for (TShip* ship : ships) mission->AssignShip(ship, 0);
    // Amassing: the zone is chosen (the target's only neighbour), the ships gather there.
    mission->Execute();
    ASSERT_EQ(mission->AmassingZone(), Zone(1));
    // Four ships standing in Zone(1) must reach a satisfaction of 1, the level the step to
    // entering depends on. Asserting it here separates a strength problem from a state problem.
    ASSERT_GE(mission->SatisfactionWithin(Zone(1), 1), 1.0f);
    mission->UpdateAssessment();
    EXPECT_EQ(mission->State(), kNavyEntering);
    mission->UpdateAssessment();
    EXPECT_EQ(mission->State(), kNavyActive);
    // The ships never moved from Zone(1), one step from the target Zone(0), and that is near
    // enough to stay active.
    mission->UpdateAssessment();
    EXPECT_EQ(mission->State(), kNavyActive) << "the ships are a turn from the target";
    // Too few are left near the target: back to amassing, with an amassing zone again.
    for (TShip* ship : ships) ship->fZone = nullptr;
    mission->UpdateAssessment();
    EXPECT_EQ(mission->State(), kNavyAmassing);
    EXPECT_EQ(mission->AmassingZone(), Zone(1));
    // Damaged ships fight with nothing: amassing stays.
    for (TShip* ship : ships) {
        ship->fZone = Zone(1);
        ship->TakeDamage(1);
    }
    // The ships are back in place but damaged, so distance is no longer what holds the mission
    // back.
    ASSERT_LT(mission->SatisfactionWithin(Zone(1), 1), 1.0f);
    mission->UpdateAssessment();
    EXPECT_EQ(mission->State(), kNavyAmassing);
    // Every ship gone: amassing whatever the state was.
    for (TShip* ship : ships) ship->Repair();
    mission->UpdateAssessment();
    mission->UpdateAssessment();
    ASSERT_EQ(mission->State(), kNavyActive);
    // Releasing the ships empties the mission, and a single assessment then drops it from active
    // straight to amassing, without passing through entering.
    EXPECT_TRUE(mission->ReleaseForces());
    mission->UpdateAssessment();
    EXPECT_EQ(mission->State(), kNavyAmassing);
}

TEST_F(NavyMissions, ExecuteOrdersByState) {
    Owned owned = Make(kMissionAttack, Zone(0));
    TNavyMission* mission = Navy(owned.get());
    // The ships start two steps from the target and one from the amassing zone, so both groups
    // have to sail: the recon ship ahead, the others to Zone(1).
    for (TShip* ship : Squadron(Zone(2))) mission->AssignShip(ship, 0);
    // Amassing, away from the amassing zone: a recon ship sails ahead to the target, the
    // others sail to the amassing zone; no task force is formed yet.
    mission->Execute();
    ASSERT_EQ(mission->AmassingZone(), Zone(1));
    TShip* recon = mission->ReconShip();
    ASSERT_NE(recon, nullptr);
    // The ships do sail in task forces, but the mission keeps none as its own until they are
    // together in the amassing zone.
    EXPECT_EQ(mission->TaskForce(), nullptr);
    for (int32_t i = 0; i < mission->ShipCount(); ++i) {
        const TShip* ship = mission->ShipAt(i);
        ASSERT_NE(ship->fTaskForce, nullptr);
        EXPECT_EQ(ship->fTaskForce->fOrder, kOrderSail);
        if (ship != recon) {
            EXPECT_EQ(ship->fTaskForce->fTargetZone, Zone(1));
        }
    }
    // Compares the recon ship with some other ship: with ship 1 when the recon ship is ship 0,
    // otherwise with ship 0.
    EXPECT_NE(recon->fTaskForce, mission->ShipAt(recon == mission->ShipAt(0) ? 1 : 0)->fTaskForce);
    // In the amassing zone they patrol it, unaggressively.
    for (int32_t i = 0; i < mission->ShipCount(); ++i) Teleport(mission->ShipAt(i), Zone(1));
    mission->Execute();
    ASSERT_NE(mission->TaskForce(), nullptr);
    EXPECT_EQ(mission->TaskForce()->fOrder, kOrderPatrol);
    EXPECT_EQ(mission->TaskForce()->fAggression, 0);
    EXPECT_EQ(mission->TaskForce()->fZone, Zone(1));
    // Entering: in the target zone they swab the decks; active: they patrol, aggressively.
    mission->UpdateAssessment();
    ASSERT_EQ(mission->State(), kNavyEntering);
    for (int32_t i = 0; i < mission->ShipCount(); ++i) Teleport(mission->ShipAt(i), Zone(0));
    mission->Execute();
    ASSERT_NE(mission->TaskForce(), nullptr);
    EXPECT_EQ(mission->TaskForce()->fOrder, kOrderSwabDecks);
    // The recon ship sailed apart while amassing; in the target zone it is back with the others,
    // which makes four.
    EXPECT_EQ(mission->TaskForce()->ShipCount(), 4);
    mission->UpdateAssessment();
    ASSERT_EQ(mission->State(), kNavyActive);
    mission->Execute();
    ASSERT_NE(mission->TaskForce(), nullptr);
    EXPECT_EQ(mission->TaskForce()->fOrder, kOrderPatrol);
    EXPECT_EQ(mission->TaskForce()->fAggression, 1);
}

TEST_F(NavyMissions, ASeaControlMissionBlockadesAnEnemyPortOnlyWhileNoEnemyIsAtSea) {
    War(kPower, kEnemy);
    // Zone(2) is the sea the enemy's port opens onto, so a mission that controls it has a port to
    // close. The war is declared first, since the port has to be an enemy's.
    Owned owned = Make(kMissionAttack, Zone(2));
    TNavyMission* mission = Navy(owned.get());
    ASSERT_NE(RunUntilActive(*mission, Squadron(Zone(2))), nullptr);
    EXPECT_EQ(mission->TaskForce()->fOrder, kOrderBlockade);
    EXPECT_EQ(mission->TaskForce()->fTargetZone, enemyPort);
    // The frigate arrives after the blockade was ordered. The next Execute alone changes the
    // order, with no assessment in between.
    Ship(kFrigate, Zone(2), kEnemy);
    mission->Execute();
    ASSERT_NE(mission->TaskForce(), nullptr);
    EXPECT_EQ(mission->TaskForce()->fOrder, kOrderPatrol);
}

TEST_F(NavyMissions, TheHomeSeaControlTurnsUrgentWhenAnEnemyShipIsThere) {
    struct Case {
        const char* what;
        bool war;
        int enemyZone; // -1: no enemy ship
        int target;
        uint8_t priority;
    };
    // Zone(1) is the home sea, since the power's port opens onto it. Urgency needs three things at
    // once: war, an enemy ship in the home sea, and a mission that controls that sea. Each of the
    // other rows takes away one of them.
    const std::vector<Case> cases = {
        {"no enemy", true, -1, 1, kPriorityNormal},
        {"an enemy in the home sea", true, 1, 1, kPriorityUrgent},
        {"a ship of a power at peace", false, 1, 1, kPriorityNormal},
        {"an enemy elsewhere", true, 2, 1, kPriorityNormal},
        {"an enemy in another sea controlled", true, 2, 2, kPriorityNormal},
    };
    for (const Case& c : cases) {
        // Relations carry over from one row to the next, so each row sets its own instead of
        // relying on the state before it.
        if (c.war) War(kPower, kEnemy);
        else DiplomacyMgr()->SetStatus(kPower, kEnemy, kStatusNone, 0);
        TShip* enemy = c.enemyZone >= 0 ? Ship(kFrigate, Zone(c.enemyZone), kEnemy) : nullptr;
        Owned mission = Make(kMissionDefend, Zone(c.target));
        mission->UpdateAssessment();
        EXPECT_EQ(mission->Priority(), c.priority) << c.what;
        // Freed before the next row, or its ship would still lie in the sea and spoil the rows
        // that expect none there.
        if (enemy != nullptr) enemy->Free();
    }
}

TEST_F(NavyMissions, AnEscortOnlySailsItsShipsHome) {
    War(kPower, kEnemy);
    // An enemy dreadnought lies on the way home, in the sea before the port. The escort must
    // neither fight it nor change its orders because of it.
    Ship(kDreadnought, Zone(1), kEnemy);
    Owned owned = Make(kMissionDefend, home);
    TNavyMission* mission = Navy(owned.get());
    ASSERT_STREQ(owned->GetRuntimeClass()->name, "TEscortMission");
    const std::vector<TShip*> ships = {Ship(kFrigate, Zone(2), kPower), Ship(kDreadnought, Zone(1), kPower),
                                       Ship(kFrigate, home, kPower)};
    for (TShip* ship : ships) mission->AssignShip(ship, 1);
    for (int turn = 0; turn < 3; ++turn) {
        mission->UpdateAssessment();
        EXPECT_TRUE(owned->CheckStillValid() == owned.get());
        mission->Execute();
        // The ships have task forces to sail in, but the escort claims none of them as its own.
        EXPECT_EQ(mission->TaskForce(), nullptr);
        for (TShip* ship : ships) {
            ASSERT_NE(ship->fTaskForce, nullptr);
            EXPECT_EQ(ship->fTaskForce->fOrder, kOrderSail) << ship->fName;
            const TZone* goal = ship->fTaskForce->fTargetZone;
            // The ship in Zone(2) is two steps from home and may be sent to Zone(1) as a stop on
            // the way. The other two have to be sent to the port itself, even the one already
            // there.
            EXPECT_TRUE(goal == home || (ship->fZone == Zone(2) && goal == Zone(1))) << ship->fName;
        }
    }
}

TEST_F(NavyMissions, ABeachheadDeclaresTheWarInsteadOfLanding) {
    invasion.fArms = 30.0f;
    Owned owned(NewBeachheadMission(&invasion, Id(Zone(0))));
    auto* mission = Navy(owned.get());
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(owned->Owner(), kPower);
    EXPECT_EQ(owned->AsArmyMission(), &invasion);
    // A beachhead is identified by the province it lands in together with its sea; the sea with -1
    // for the province is not enough.
    EXPECT_TRUE(owned->Matches(kMissionInvade, invasion.fTarget, Id(Zone(0))));
    EXPECT_FALSE(owned->Matches(kMissionInvade, -1, Id(Zone(0))));
    EXPECT_FALSE(owned->Matches(kMissionAttack, -1, Id(Zone(0))));
    // The transport the army needs.
    owned->SetNeeds();
    // The army's arms are scaled to transport as 100 / scale * arms, so 30 arms ask for 3000 /
    // scale. Firepower does not depend on the army and stays at 50.
    EXPECT_FLOAT_EQ(mission->Needs()[3], 100.0f / static_cast<float>(ShipAttributeScale(3)) * 30.0f);
    EXPECT_FLOAT_EQ(mission->Needs()[0], 50.0f);
    // An army that needs no transport: the fleet alone decides.
    invasion.fArms = 0.0f;
    const int16_t defender = gMapMgr->GetProvince(invasion.fTarget)->fOwner;
    ASSERT_EQ(defender, kEnemy);
    // The countries must start at peace. Otherwise the mission would have no war to declare and
    // its first active turn could land at once.
    ASSERT_FALSE(CountriesAtWar(kPower, defender));
    ASSERT_NE(RunUntilActive(*mission, Squadron(Zone(0), 6)), nullptr);
    EXPECT_NE(mission->TaskForce()->fOrder, kOrderInvade);
    EXPECT_TRUE(CountriesAtWar(kPower, defender)) << "the war is declared";
    // It keeps its ships while it holds the zone with a task force.
    EXPECT_FALSE(owned->ReleaseForces());
    EXPECT_EQ(mission->ShipCount(), 6);
    // The second active turn finds the countries at war, so the order skipped on the first turn,
    // the landing, is given now.
    mission->Execute();
    ASSERT_NE(mission->TaskForce(), nullptr);
    EXPECT_EQ(mission->TaskForce()->fOrder, kOrderInvade);
    EXPECT_EQ(mission->TaskForce()->fTargetProvince, invasion.fTarget);
    owned->SetOnHold(1);
    EXPECT_TRUE(owned->ReleaseForces());
    EXPECT_EQ(mission->ShipCount(), 0);
}

TEST_F(NavyMissions, AMinorsPortIsDefendedByTheStrongestPowerAtWarWithTheBlockader) {
    War(kPower, kEnemy);
    War(kPower, 2);
    // Power 2 has the strongest fleet in port among the powers at war; a neutral one more.
    Ship(kFrigate, enemyPort, kEnemy);
    std::vector<TShip*> strongest;
    for (int i = 0; i < 6; ++i) strongest.push_back(Ship(kDreadnought, home, 2));
    // Twelve ships against power 2's six: a choice by size alone would take the neutral, and the
    // expected needs would come out too high.
    for (int i = 0; i < 12; ++i) Ship(kDreadnought, enemyPort, kNeutral);
    Ship(kDreadnought, Zone(1), 2); // at sea: no defender
    TNavyVector defenders{};
    for (TShip* ship : strongest) AddFleetStrength(defenders, *ship);
    const float d = CompositionStrength(defenders.data(), NavyMixTable[kMixPortDefenders].data(), kNavyAttributes);
    // Makes the scaled needs exceed the fixed floor, which takes d above 250, as 0.5 * 250 * 0.4 =
    // 50. With a weaker fleet the floor would win and the test could not tell which defender was
    // chosen.
    ASSERT_GT(0.5f * d * 0.4f, 50.0f) << "the defenders outweigh the sea-control needs";
    Owned owned = Make(kMissionBlockade, minorPort);
    ASSERT_NE(Navy(owned.get()), nullptr);
    owned->SetNeeds();
    for (int i = 0; i < kNavyAttributes; ++i) {
        // Each need is the larger of the sea-control need and the near-ports mix scaled by half
        // the defenders' strength. With d = 300 the factor is 0.5 * 300 / 100 = 1.5 times the mix.
        const float expected = std::max(NavyMixTable[kMixEnemyFleet][static_cast<size_t>(i)],
                                        NavyMixTable[kMixNearPorts][static_cast<size_t>(i)] * 0.5f * d / 100.0f);
        EXPECT_FLOAT_EQ(Navy(owned.get())->Needs()[static_cast<size_t>(i)], expected) << i;
    }
    // A great power's port: its own defenders.
    Owned own = Make(kMissionBlockade, enemyPort);
    own->SetNeeds();
    // The neutral's twelve dreadnoughts lie in this same port and do not raise the needs; the
    // port's owner has one frigate there.
    EXPECT_FLOAT_EQ(Navy(own.get())->Needs()[0], 50.0f) << "one frigate is fewer than the floor of 10";
}

TEST_F(NavyMissions, ASunkReconShipOrATakenShipLeavesNothingBehind) {
    Owned owned = Make(kMissionAttack, Zone(0));
    TNavyMission* mission = Navy(owned.get());
    std::vector<TShip*> ships = Squadron(Zone(1));
    for (TShip* ship : ships) mission->AssignShip(ship, 0);
    mission->Execute();
    TShip* recon = mission->ReconShip();
    ASSERT_NE(recon, nullptr);
    // This frees the ship, so both recon and its entry in ships are dangling from here on. The
    // rest of the test reaches ships through ShipAt.
    recon->Scrap(); // sunk and freed
    EXPECT_EQ(mission->ReconShip(), nullptr);
    EXPECT_EQ(mission->ShipCount(), 3);
    mission->Execute(); // a new recon ship is picked from those left
    EXPECT_NE(mission->ReconShip(), nullptr);
    EXPECT_EQ(mission->ShipCount(), 3);
    // A ship that changes hands leaves the mission; one that stays with the owner stays.
    TShip* taken = mission->ShipAt(0);
    taken->SetOwner(kPower);
    EXPECT_TRUE(mission->HoldsShip(taken));
    taken->SetOwner(kEnemy);
    EXPECT_FALSE(mission->HoldsShip(taken));
    EXPECT_EQ(taken->fMission, nullptr);
    // The pointers are only compared. The taken ship may have been the recon ship, and in that
    // case the mission must have forgotten that role too.
    if (mission->ReconShip() == taken) ADD_FAILURE() << "the recon ship stayed";
    // The navy frees the mission's task force: the mission forgets it.
    ASSERT_NE(mission->TaskForce(), nullptr);
    mission->TaskForce()->Free();
    EXPECT_EQ(mission->TaskForce(), nullptr);
    // A ship given to another mission leaves this one.
    Owned other = Make(kMissionAttack, Zone(2));
    TShip* moved = mission->ShipAt(0);
    // A ship belongs to one mission at a time: assigning it to the second takes it out of the
    // first, with no separate release.
    other->AssignShip(moved, 0);
    EXPECT_FALSE(mission->HoldsShip(moved));
    EXPECT_EQ(moved->fMission, other.get());
    owned.reset();
    other.reset();
    // Walks the whole ship list, including the ship now owned by the enemy, to find any that still
    // points to a freed mission.
    for (const TShip* s = FirstShip(); s != nullptr; s = s->fNext) EXPECT_EQ(s->fMission, nullptr);
}

// --- the saved record -------------------------------------------------------------------------------

StreamBytes Record(TMission& mission) {
    MemoryBlockStream block;
    block.Open();
    mission.WriteTo(block.Stream());
    return block.Written();
}

// Only a TFailure counts as a refusal. Any other exception passes through and fails the test.
bool Read(TMission& mission, const StreamBytes& bytes) {
    MemoryBlockStream block;
    block.Open(bytes);
    try {
        mission.ReadFrom(block.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

TEST_F(NavyMissions, EveryKindRoundTrips) {
    std::vector<Owned> missions;
    missions.push_back(Make(kMissionAttack, Zone(0)));
    missions.push_back(Make(kMissionDefend, home));
    missions.push_back(Make(kMissionBlockade, enemyPort));
    missions.push_back(Owned(NewBeachheadMission(&invasion, Id(Zone(2)))));
    for (Owned& owned : missions) {
        TNavyMission* mission = Navy(owned.get());
        ASSERT_NE(mission, nullptr);
        for (TShip* ship : Squadron(Zone(1), 2)) mission->AssignShip(ship, 0);
        // Gives the record something to hold: an amassing zone and the assessed state and needs,
        // rather than the values of a new mission.
        mission->Execute();
        mission->UpdateAssessment();
        // Recorded before the copy is read, because reading moves the ships to the copy and the
        // first mission would then write an empty list.
        const StreamBytes bytes = Record(*mission);
        // Read into a fresh mission of the same class, the ships leave the first.
        Owned copy(static_cast<TMission*>(owned->GetRuntimeClass()->CreateObject()));
        ASSERT_TRUE(Read(*copy, bytes)) << owned->GetRuntimeClass()->name;
        TNavyMission* read = Navy(copy.get());
        EXPECT_EQ(Record(*read), bytes) << owned->GetRuntimeClass()->name;
        EXPECT_EQ(read->TargetZone(), mission->TargetZone());
        EXPECT_EQ(read->AmassingZone(), mission->AmassingZone());
        EXPECT_EQ(read->State(), mission->State());
        EXPECT_EQ(read->Needs(), mission->Needs());
        EXPECT_EQ(read->ShipCount(), 2);
        EXPECT_EQ(mission->ShipCount(), 0);
        // The recon ship and the task force are not restored by ReadFrom. They travel as the links
        // tested below.
        EXPECT_EQ(read->ReconShip(), nullptr);
        EXPECT_EQ(read->TaskForce(), nullptr);
        for (int32_t i = 0; i < read->ShipCount(); ++i) EXPECT_EQ(read->ShipAt(i)->fMission, read);
        if (auto* blockade = dynamic_cast<TBlockadePortMission*>(read)) {
            EXPECT_EQ(blockade->Port(), enemyPort);
        }
    }
}

// The task force a mission formed and its recon ship, by their places on the navy's lists,
// are found again in the navy; links that do not fit the mission find nothing.
TEST_F(NavyMissions, LinksNameTheTaskForceAndReconShipAndOnlyThoseThatFit) {
    Owned owned = Make(kMissionAttack, Zone(0));
    TNavyMission* mission = Navy(owned.get());
    for (TShip* ship : Squadron(Zone(2))) mission->AssignShip(ship, 0);
    mission->Execute(); // amassing: the recon ship sails ahead
    for (int32_t i = 0; i < mission->ShipCount(); ++i) Teleport(mission->ShipAt(i), Zone(1));
    mission->Execute(); // in the amassing zone: the task force patrols it
    ASSERT_NE(mission->TaskForce(), nullptr);
    ASSERT_NE(mission->ReconShip(), nullptr);
    const TNavyMission::Links links = mission->SavedLinks();
    EXPECT_EQ(navy.TaskForceAt(links.taskForce), mission->TaskForce());
    EXPECT_EQ(ShipAtIndex(links.recon), mission->ReconShip());
    TTaskForce* force = nullptr;
    TShip* recon = nullptr;
    ASSERT_TRUE(mission->FindLinks(links, force, recon));
    EXPECT_EQ(force, mission->TaskForce());
    EXPECT_EQ(recon, mission->ReconShip());
    // Empty links are valid and mean none: the call succeeds and sets both results to null,
    // clearing what the call above left in them.
    EXPECT_TRUE(mission->FindLinks({}, force, recon));
    EXPECT_EQ(force, nullptr);
    EXPECT_EQ(recon, nullptr);

    auto* foreign = new TTaskForce(Zone(2), kEnemy);
    foreign->AddShip(*Ship(kFrigate, Zone(2), kEnemy));
    foreign->OrderPatrol(false);
    // The force has to be on the navy's list, or its index would be negative and the row for
    // another power's force would merely repeat the negative one.
    ASSERT_GE(navy.TaskForceIndex(foreign), 0);
    // Same owner and same zone as the mission's ships, so being held by no mission is the sole
    // reason to refuse it.
    TShip* loose = Ship(kFrigate, Zone(1), kPower);
    struct Case {
        const char* what;
        TNavyMission::Links links;
    };
    // Each row spoils one link and leaves the other at -1, so a refusal can be traced to a single
    // cause. The list lengths are the first places past the end.
    const Case cases[] = {
        {"a task force past the list", {navy.TaskForceCount(), -1}},
        {"a negative place", {-2, -1}},
        {"another power's task force", {navy.TaskForceIndex(foreign), -1}},
        {"a recon ship past the list", {-1, ShipListLength()}},
        {"a negative recon place", {-1, -2}},
        {"a recon ship the mission does not hold", {-1, ShipIndex(loose)}},
    };
    for (const Case& c : cases) EXPECT_FALSE(mission->FindLinks(c.links, force, recon)) << c.what;
}

TEST_F(NavyMissions, ABadRecordIsRefusedAndChangesNothing) {
    Owned owned = Make(kMissionBlockade, enemyPort);
    TNavyMission* mission = Navy(owned.get());
    owned->SetNeeds();
    const std::vector<TShip*> ships = Squadron(Zone(1), 2);
    for (TShip* ship : ships) mission->AssignShip(ship, 0);
    TShip* foreign = Ship(kFrigate, Zone(1), kEnemy);
    // The mission that reads the bad records has another port and one ship of its own, so anything
    // taken over by mistake would show in its record.
    Owned other = Make(kMissionBlockade, minorPort);
    for (TShip* ship : Squadron(Zone(2), 1)) other->AssignShip(ship, 0);
    // Records name ships by their place on the ship list, so this is taken once the ships of the
    // test exist, and none is created after it.
    const StreamBytes good = Record(*mission);
    // After the mission's 14 bytes: target (2), amassing (2), needs (16), ships from 34.
    constexpr size_t kShips = 14 + 2 + 2 + 16;
    ASSERT_EQ(good.size(), kShips + 2 * 2 + 2 + 4 + 2);
    // The needs are big-endian floats: 50 firepower (0x42480000) to begin with.
    EXPECT_EQ((StreamBytes(good.begin() + 18, good.begin() + 22)), (StreamBytes{0x42, 0x48, 0, 0}));
    // Overwrites bytes of a copy of the good record and keeps its length, so each case differs
    // from a valid record in one field. The values must fit before the end, as nothing checks it.
    auto with = [&](size_t at, std::vector<uint8_t> values) {
        StreamBytes bytes = good;
        std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    // Low byte first, unlike the needs: 999 is 0x03E7 and gives E7 03, and -2 gives FE FF.
    const auto index = [](int32_t i) { return std::vector<uint8_t>{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}; };
    const int32_t listed = ShipListLength();
    struct Case {
        const char* what;
        StreamBytes bytes;
    };
    const std::vector<Case> cases = {
        {"a ship index past the list", with(kShips, index(listed))},
        {"a negative ship index", with(kShips, index(-2))},
        {"another power's ship", with(kShips, index(ShipIndex(foreign)))},
        {"a ship listed twice", with(kShips + 2, index(ShipIndex(ships[0])))},
        {"a target zone that does not exist", with(14, index(999))},
        {"an amassing zone that does not exist", with(16, index(999))},
        {"state 3", with(kShips + 6, {3, 0, 0, 0})},
        {"a negative state", with(kShips + 6, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"a port that is no port", with(kShips + 10, index(Id(Zone(1))))},
        {"a record cut short", StreamBytes(good.begin(), good.end() - 3)},
    };
    const StreamBytes otherBefore = Record(*other);
    for (const Case& c : cases) {
        EXPECT_FALSE(Read(*other, c.bytes)) << c.what;
        // Both sides are compared. The ships in the record belong to the first mission, so a read
        // that took them before finding the fault would change that one as well.
        EXPECT_EQ(Record(*other), otherBefore) << c.what;
        EXPECT_EQ(Record(*mission), good) << c.what;
    }
    // The good record itself is taken.
    EXPECT_TRUE(Read(*other, with(14, index(Id(Zone(2))))));
}

} // namespace

} // namespace navy_mission_test
