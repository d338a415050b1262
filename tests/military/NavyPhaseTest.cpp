// The naval phase: gathering the loose ships, the encounter and escape rules, the battles
// and their pause for the tactical field, the orders carried out, merchant interception and
// the end of the phase.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "NavalWarFixture.h"
#include "economy/Country.h"
#include "economy/Tables.h"
#include "services/Preferences.h"
#include "engine/SimMgr.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "military/BattleReport.h"
#include "military/TacticalNavyBattle.h"

namespace navy_test {
namespace {

// A stand-in for the tactical battle object, so the test sees it freed.
class FakeBattle : public TNavyBattle {
public:
    explicit FakeBattle(int& freed) : fFreed(freed) {}
    ~FakeBattle() override { ++fFreed; }

private:
    int& fFreed;
};

class NavyPhaseTest : public NavalWarFixture {
protected:
    NavyPhaseTest() {
        // The local player's home port, opening onto zone 0; its port tile is the local
        // player's land.
        PaintLand(world.fMap, 0, 0, 1, 1, kLocal, 5);
        port = new TPortZone();
        port->fPortTile = static_cast<int16_t>(TileIndex(0, 0));
        port->fOwnerCode = kLocal;
        port->AddNeighbour(Zone(0));
        Zone(0)->AddNeighbour(port);
    }

    TShip* PortShip(int16_t shipClass, int16_t owner) {
        TShip* ship = NewShip(shipClass, port, owner, nullptr);
        EXPECT_NE(ship, nullptr);
        return ship;
    }

    // Battles that would be fought on the tactical field are recorded and pause the phase.
    void RecordTacticalBattles() {
        gSimMgr->fPrefs[kPrefTacticalNavalBattles] = 1;
        navy.fTacticalStarter = [this](TTaskForce* a, TTaskForce* b) {
            tactical.emplace_back(a, b);
            navy.fBattle = new FakeBattle(battlesFreed);
            return 1;
        };
    }

    // The local player's merchant fleet of traders and its cargo used this turn.
    void MerchantFleet(int16_t traders, int16_t cargoUsed) {
        Power(kLocal).City()->fShipCounts[1] = traders;
        Power(kLocal).PrepareTradeOrders();
        Power(kLocal).UseCargoCapacity(cargoUsed);
    }

    int CountReports(int32_t kind) {
        int n = 0;
        for (const BattleReportRec& r : Reports()) n += r.fKind == kind ? 1 : 0;
        return n;
    }

    TPortZone* port = nullptr;
    std::vector<std::pair<TTaskForce*, TTaskForce*>> tactical;
    int battlesFreed = 0;
};

// ---- the rules of an encounter --------------------------------------------------------------

TEST_F(NavyPhaseTest, EncounterRollFollowsOrdersThenSpeedAndNumbers) {
    struct Case {
        const char* what;
        int32_t orderA, orderB;
        std::vector<int16_t> shipsA, shipsB;
        int expected; // -1: by the draw against the threshold below
        int32_t threshold;
    };
    const std::vector<Case> cases = {
        {"A blockades", kOrderBlockade, kOrderPatrol, {kFrigate}, {kFrigate}, 1, 0},
        {"B blockades", kOrderPatrol, kOrderBlockade, {kFrigate}, {kFrigate}, 1, 0},
        {"B invades", kOrderPatrol, kOrderInvade, {kFrigate}, {kFrigate}, 1, 0},
        {"A has no ships", kOrderBlockade, kOrderPatrol, {}, {kFrigate}, 0, 0},
        // 50 + 10 x 3 - 10 x 2
        {"speed", kOrderPatrol, kOrderSail, {kFrigate}, {kShipOfTheLine}, -1, 60},
        // 50 + 20 - 30 + (6 + 6 - 10)
        {"crowd", kOrderPatrol, kOrderSail, std::vector<int16_t>(6, kShipOfTheLine), std::vector<int16_t>(6, kFrigate), -1,
         42},
    };
    for (const Case& c : cases) {
        for (const uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            auto* a = new TTaskForce(Zone(1), kLocal);
            for (const int16_t k : c.shipsA) a->AddShip(*Ship(k, 1, kLocal, nullptr));
            auto* b = new TTaskForce(Zone(1), kOther);
            for (const int16_t k : c.shipsB) b->AddShip(*Ship(k, 1, kOther, nullptr));
            a->fOrder = c.orderA;
            b->fOrder = c.orderB;
            SeedGameRandom(seed);
            const int expected = c.expected >= 0 ? c.expected : (NextPercentile() < c.threshold ? 1 : 0);
            const uint32_t before = GameRandomGenerator().State();
            EXPECT_EQ(TTaskForce::EncounterRoll(*a, *b), expected);
            EXPECT_EQ(GameRandomGenerator().State() != before, c.expected < 0); // a draw only when needed
            a->Free();
            b->Free();
        }
    }
}

TEST_F(NavyPhaseTest, AnUnwillingSideTriesToEscape) {
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        // One frigate against three dreadnoughts: the frigate runs with 10 x (3 + 5) - 50.
        TTaskForce* weak = Force(kLocal, 1, {kFrigate});
        TTaskForce* strong = Force(kOther, 1, {kDreadnought, kDreadnought, kDreadnought});
        SeedGameRandom(seed);
        const bool escapes = NextPercentile() < 30;
        EXPECT_EQ(TTaskForce::WillEngage(*weak, *strong), escapes ? 0 : 1);
        EXPECT_EQ(weak->fHandled, escapes ? 1 : 0);
        // As the inner task force the frigate runs the same way.
        weak->fHandled = 0;
        SeedGameRandom(seed);
        EXPECT_EQ(TTaskForce::WillEngage(*strong, *weak), escapes ? 0 : 1);
        EXPECT_EQ(weak->fHandled, escapes ? 1 : 0);
        EXPECT_EQ(strong->fHandled, 0);
        weak->Free();
        strong->Free();
    }
}

TEST_F(NavyPhaseTest, EqualTimidSidesPartWithoutADrawAndEagerOnesFight) {
    TTaskForce* a = Force(kLocal, 1, {kFrigate}, kOrderNone, nullptr, 0);
    TTaskForce* b = Force(kOther, 1, {kFrigate}, kOrderNone, nullptr, 0);
    const uint32_t before = GameRandomGenerator().State();
    EXPECT_EQ(TTaskForce::WillEngage(*a, *b), 0);
    EXPECT_EQ(a->fHandled + b->fHandled, 0);
    a->fAggression = b->fAggression = 2;
    EXPECT_EQ(TTaskForce::WillEngage(*a, *b), 1);
    EXPECT_EQ(GameRandomGenerator().State(), before);
    // The strong side does not run from the weak one, which cannot flee from a handled one.
    b->fAggression = 0;
    b->fHandled = 1;
    b->AddShip(*Ship(kDreadnought, 1, kOther, nullptr));
    EXPECT_EQ(TTaskForce::WillEngage(*a, *b), 0);
    a->Free();
    b->Free();
}

TEST_F(NavyPhaseTest, OnlyALocalPlayersBattleGoesToTheTacticalFieldAndOnlyWhenAsked) {
    RecordTacticalBattles();
    struct Case {
        int16_t prefs;
        int16_t ownerA;
        int expected;
    };
    for (const Case& c : {Case{1, kLocal, 1}, Case{0, kLocal, 0}, Case{1, 5, 0}}) {
        SCOPED_TRACE(c.ownerA);
        gSimMgr->fPrefs[kPrefTacticalNavalBattles] = c.prefs;
        TTaskForce* a = Force(c.ownerA, 1, {kFrigate});
        TTaskForce* b = Force(kOther, 1, {kFrigate});
        tactical.clear();
        army.DeleteBattleReports();
        EXPECT_EQ(TTaskForce::FightBattle(*a, *b), c.expected);
        EXPECT_EQ(tactical.size(), c.expected == 1 ? 1u : 0u);
        EXPECT_EQ(CountReports(kNavalBattle), c.expected == 1 ? 0 : 1);
        a->Free();
        b->Free();
    }
}

// ---- the phase ---------------------------------------------------------------------------

TEST_F(NavyPhaseTest, LooseShipsRepairInPortEscortItOrPatrolAtSea) {
    TShip* damaged = PortShip(kShipOfTheLine, kLocal);
    damaged->fHull = 100;
    TShip* sound = PortShip(kFrigate, kLocal);
    TShip* atSea = Ship(kFrigate, 2, kLocal, nullptr);
    navy.StartNavalPhase(1);
    EXPECT_EQ(navy.fPhaseMarker, 1);
    ASSERT_NE(damaged->fTaskForce, nullptr);
    EXPECT_EQ(damaged->fTaskForce->fOrder, kOrderRepair);
    ASSERT_NE(sound->fTaskForce, nullptr);
    EXPECT_EQ(sound->fTaskForce->fOrder, kOrderEscort);
    ASSERT_NE(atSea->fTaskForce, nullptr);
    EXPECT_EQ(atSea->fTaskForce->fOrder, kOrderPatrolThisTurn);
    EXPECT_EQ(navy.TaskForceCount(), 3);

    EXPECT_EQ(navy.ResolveEncounters(), 0);
    // A quarter of the maximum hull (1700 / 4) back, and every one-turn task force gone.
    EXPECT_EQ(damaged->fHull, 100 + 425);
    EXPECT_EQ(navy.TaskForceCount(), 0);
    for (const TShip* s : {damaged, sound, atSea}) EXPECT_EQ(s->fTaskForce, nullptr);
}

TEST_F(NavyPhaseTest, ABlockadeMeetsASailingTaskForceBeforeItMoves) {
    // The blockade of zone 2 lies in zone 1; the enemy sails from zone 3 into zone 2. Both
    // are eager for a fight.
    Force(kOther, 1, {kDreadnought, kDreadnought, kDreadnought}, kOrderBlockade, Zone(2), 2);
    TTaskForce* sailor = Force(kLocal, 3, {kDreadnought, kDreadnought}, kOrderSail, Zone(2), 2);
    std::vector<std::string> sailing;
    for (const ShipListNode& node : sailor->fShips) sailing.push_back(node.ship->fName);
    navy.StartNavalPhase(1);
    EXPECT_EQ(navy.ResolveEncounters(), 0);
    const std::vector<BattleReportRec> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().fKind, kNavalBattle);
    EXPECT_EQ(reports.front().fSideA, kOther);
    EXPECT_EQ(reports.front().fSideB, kLocal);
    EXPECT_EQ(reports.front().fLocation, Zone(1)->fId); // met before it sailed
    // What is left of the sailing task force reached its target and was dissolved; only
    // the blockade (when it kept a ship) stays.
    ASSERT_LE(navy.TaskForceCount(), 1);
    if (navy.fTaskForces != nullptr) {
        EXPECT_EQ(navy.fTaskForces->fOrder, kOrderBlockade);
    }
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext) {
        if (s->fOwner != kLocal) continue;
        EXPECT_NE(std::find(sailing.begin(), sailing.end(), s->fName), sailing.end());
        EXPECT_EQ(s->fZone, Zone(2));
        EXPECT_EQ(s->fTaskForce, nullptr);
    }
}

TEST_F(NavyPhaseTest, LandingsMarkTheProvinceAndTheEndOfThePhaseKeepsLastingOrders) {
    TTaskForce* invasion = Force(kLocal, 4, {kFrigate});
    invasion->OrderInvade(40);
    TTaskForce* patrol = Force(kLocal, 4, {kFrigate}, kOrderPatrol);
    TTaskForce* swab = Force(kLocal, 4, {kFrigate}, kOrderSwabDecks);
    TShip* done = swab->fShips[0].ship;
    done->fMark = kShipDone;
    TShip* defending = patrol->fShips[0].ship;
    defending->fMark = kShipDefending;
    navy.StartNavalPhase(1);
    EXPECT_EQ(navy.ResolveEncounters(), 0);
    EXPECT_NE(world.fMap.GetProvince(40)->fMarks & (1 << kLocal), 0);
    EXPECT_EQ(world.fMap.GetProvince(40)->fMarks & (1 << kOther), 0);
    EXPECT_EQ(navy.TaskForceCount(), 3); // invade, patrol and swab the decks stay
    EXPECT_EQ(invasion->fHandled, 1);
    EXPECT_EQ(done->fMark, kShipFree);
    EXPECT_EQ(defending->fMark, kShipDefending);
}

TEST_F(NavyPhaseTest, ATacticalBattlePausesThePhaseWhichGoesOnFromThePairReached) {
    RecordTacticalBattles();
    // Two patrols meet two blockades: step 1 pairs each patrol with the blockade in its zone.
    TTaskForce* blockade2 = Force(kOther, 2, {kFrigate}, kOrderBlockade, Zone(3), 2);
    TTaskForce* blockade1 = Force(kOther, 1, {kFrigate}, kOrderBlockade, Zone(0), 2);
    TTaskForce* patrol2 = Force(kLocal, 2, {kFrigate}, kOrderPatrol, nullptr, 2);
    TTaskForce* patrol1 = Force(kLocal, 1, {kFrigate}, kOrderPatrol, nullptr, 2);
    navy.StartNavalPhase(1);

    EXPECT_EQ(navy.ResolveEncounters(), 1);
    EXPECT_TRUE(navy.PhasePaused());
    const int posted = h.StepsPosted();
    // The battle's end: the battle is freed and the phase goes on to the next pair.
    EXPECT_EQ(navy.ResolveEncounters(), 1);
    EXPECT_EQ(battlesFreed, 1);
    EXPECT_EQ(navy.ResolveEncounters(), 0);
    EXPECT_EQ(battlesFreed, 2);
    EXPECT_FALSE(navy.PhasePaused());
    const std::vector<std::pair<TTaskForce*, TTaskForce*>> expected = {{patrol1, blockade1}, {patrol2, blockade2}};
    EXPECT_EQ(tactical, expected); // each pair once, in list order
    // Only the call that finished the paused phase posts the turn engine's next step.
    h.headless.drain();
    EXPECT_EQ(h.StepsPosted(), posted + 1);
}

TEST_F(NavyPhaseTest, PhaseTenWaitsForATacticalBattleAndGoesOnWhenItEnds) {
    RecordTacticalBattles();
    h.services.UseRealSimSteps();
    Force(kOther, 1, {kFrigate}, kOrderBlockade, Zone(0), 2);
    Force(kLocal, 1, {kFrigate}, kOrderPatrol, nullptr, 2);
    h.Sim().fPhase = kPhEverybodyDoMilitary;
    EXPECT_EQ(h.Step(), 0); // waits for the battle
    EXPECT_EQ(h.Sim().fPhase, kPhLandBattles);
    ASSERT_EQ(tactical.size(), 1u);
    EXPECT_EQ(navy.ResolveEncounters(), 0);
    h.headless.drain();
    EXPECT_EQ(h.StepsPosted(), 1); // the navy posted the step of the land battles
}

// The same with the battle really fought on the field: nobody can watch it here, so the
// computer fights both sides through the command queue, and its end resumes the phase.
TEST_F(NavyPhaseTest, PhaseTenWaitsForABattleTheComputerFightsOnTheFieldAndGoesOnAfterIt) {
    gSimMgr->fPrefs[kPrefTacticalNavalBattles] = 1;
    h.services.UseRealSimSteps();
    Force(kOther, 1, {kFrigate}, kOrderBlockade, Zone(0), 2);
    Force(kLocal, 1, {kFrigate}, kOrderPatrol, nullptr, 2);
    h.Sim().fPhase = kPhEverybodyDoMilitary;
    const int posted = h.StepsPosted();
    h.Sim().DoPhase();
    ASSERT_NE(navy.fBattle, nullptr);
    EXPECT_TRUE(navy.PhasePaused()) << "the phase waits for the battle";
    EXPECT_EQ(h.StepsPosted(), posted);
    h.headless.drain();
    EXPECT_FALSE(navy.PhasePaused());
    EXPECT_EQ(navy.fBattle, nullptr) << "the resumed phase freed the battle";
    EXPECT_EQ(h.StepsPosted(), posted + 1); // the navy posted the step of the land battles
}

// ---- merchant shipping ---------------------------------------------------------------------

TEST_F(NavyPhaseTest, AShipmentWithoutEscortIsTakenByTheBlockade) {
    MerchantFleet(10, 0);
    TTaskForce* raider = Force(kOther, 0, {kDreadnought, kDreadnought, kDreadnought}, kOrderBlockade, port, 2);
    // Without cargo used the escort's share is 0 (no division by zero): no ship of it sails.
    TTaskForce* escort = Force(kLocal, 0, {kFrigate});
    escort->fZone = port;
    escort->SetOrder(kOrderEscort, nullptr, -1);
    int found = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedGameRandom(seed);
        RaidResult result;
        if (navy.TryInterceptShipment(result, port, kLocal, 20) == 0) continue;
        ++found;
        EXPECT_EQ(result.raider, raider);
        EXPECT_EQ(result.raiderOwner, kOther);
    }
    EXPECT_GT(found, 10); // 20 / 20 + 3 + 0 + 50 + 50 - 10 - 10: 84 in 100
    EXPECT_EQ(CountReports(kNavalBattle), 0);
    EXPECT_EQ(escort->ShipCount(), 1);
}

TEST_F(NavyPhaseTest, ARaiderEmptiedByAnEarlierBattleIsNoCandidate) {
    MerchantFleet(10, 20);
    TTaskForce* raider = Force(kOther, 0, {kFrigate}, kOrderBlockade, port, 2);
    raider->fShips[0].ship->Free();
    ASSERT_EQ(navy.TaskForceCount(), 1);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SeedGameRandom(seed);
        RaidResult result;
        EXPECT_EQ(navy.TryInterceptShipment(result, port, kLocal, 20), 0);
    }
}

TEST_F(NavyPhaseTest, AnEscortFightsTheRaiderAtOnceEvenWithTacticalBattlesOn) {
    RecordTacticalBattles();
    MerchantFleet(10, 20); // the shipment is all the cargo used: every sound escort sails
    Force(kOther, 0, {kDreadnought, kDreadnought, kDreadnought}, kOrderBlockade, port, 2);
    TTaskForce* escort = Force(kLocal, 0, {kFrigate});
    escort->fZone = port;
    escort->SetOrder(kOrderEscort, nullptr, -1);
    for (uint32_t seed = 1; seed <= 10 && CountReports(kNavalBattle) == 0; ++seed) {
        SeedGameRandom(seed);
        RaidResult result;
        EXPECT_EQ(navy.TryInterceptShipment(result, port, kLocal, 20), 0); // driven off or fought
    }
    EXPECT_GT(CountReports(kNavalBattle), 0);
    EXPECT_TRUE(tactical.empty());
}

TEST_F(NavyPhaseTest, ARaidOnASaleIsReportedAndTheCapturedShipsChangeHands) {
    MerchantFleet(10, 0);
    auto* buyer = new TCountry();
    buyer->Init(9);
    FreeCountryObject(9);
    SetCountryObject(9, buyer);
    const int32_t buyerCash = buyer->Cash();
    const int32_t sellerCash = Power(kLocal).Cash();
    // Sold to a minor nation, so the goods are at risk at the local player's port.
    Power(kLocal).AddTradeNotice(kTradeNoticeSold, 9, 12, 3, 40);
    // A raider this big captures with 10 + 40 in 100 and sinks with as many.
    std::vector<int16_t> classes(40, kFrigate);
    TTaskForce* raider = new TTaskForce(Zone(0), kOther);
    for (const int16_t k : classes) raider->AddShip(*Ship(k, 0, kOther, nullptr));
    raider->fAggression = 2;
    raider->OrderBlockade(port);
    // The first seed that captures.
    for (uint32_t seed = 1; seed < 200 && Reports().empty(); ++seed) {
        SeedGameRandom(seed);
        TRuntimeRandom probe = GameRandomGenerator();
        probe.Next(); // the search
        if (probe.Next() % 100 >= 50) continue; // no capture
        navy.InterceptMerchants(1);
    }
    const std::vector<BattleReportRec> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const BattleReportRec& r = reports.front();
    EXPECT_EQ(r.fKind, kMerchantRaid);
    EXPECT_EQ(r.fSideA, kOther);
    EXPECT_EQ(r.fSideB, kLocal);
    EXPECT_EQ(r.fWinner, 0);
    EXPECT_EQ(r.fLocation, Zone(0)->fId);
    EXPECT_EQ(r.fTitleB, "Ruritania (Merchant Fleet)");
    EXPECT_EQ(r.fUnitsA.size(), 40u);
    // Traders carry 2: six of them hold the 12 units; they and the goods are taken.
    const int16_t lost = static_cast<int16_t>(10 - Power(kLocal).City()->fShipCounts[1]);
    ASSERT_GT(lost, 0);
    EXPECT_EQ(Power(kOther).City()->fShipCounts[1], lost);
    ASSERT_EQ(r.fUnitsB.size(), static_cast<std::size_t>(lost) + 1);
    EXPECT_EQ(r.fUnitsB[0].fTag, kMerchantEntryTag);
    EXPECT_EQ(r.fUnitsB[0].fStrength, 1);
    EXPECT_EQ(r.fUnitsB.back().fTag, kItemEntryTag);
    EXPECT_EQ(r.fUnitsB.back().fStrength, 2 * lost);
    EXPECT_EQ(Power(kOther).Traded(3), 2 * lost); // the raider has the goods
    // The minor buyer lost nothing it counts, so the sale is undone: the seller repays the
    // price and has back what the raider did not take (the goods are not made twice).
    EXPECT_EQ(Power(kLocal).Traded(3), 12 - std::min(2 * lost, 12));
    // The minor paid nothing, so it is given nothing back.
    EXPECT_EQ(Power(kLocal).Cash() - sellerCash, -12 * 40);
    EXPECT_EQ(buyer->Cash(), buyerCash);
    FreeCountryObject(9);
    // Experience: X = 12 + 3 x cargo lost, 3 X / 40 for each ship.
    EXPECT_EQ(raider->fShips[0].ship->fExperience, 3 * (12 + 3 * 2 * lost) / 40);
}

// A raid that captures a shipment reports the cargo seized: the shipment's units when the
// merchant ships lost carry more than it (two traders of 2 for 3 units), and what the
// fleet still had room for when it ran short (one trader of 2 left for the same 3 units),
// which is also what the raider's report entry and its goods count.
TEST_F(NavyPhaseTest, ARaidReportsTheCargoSeizedNeverMoreThanTheShipment) {
    struct Case {
        const char* what;
        int16_t traders;
        int16_t seized;
    };
    for (const Case& c : {Case{"ships of more room than the shipment", 10, 3}, Case{"a fleet run short", 1, 2}}) {
        SCOPED_TRACE(c.what);
        TestStrings texts{{{GameStringId(kRaidTextList, 3), "Cargo seized: [1] [2]"},
                           {GameStringId(kCommodityNameList, 3), "Coal"}}};
        for (TShip* ship = gShipList; ship != nullptr; ship = gShipList) ship->Free();
        Power(kOther).City()->fShipCounts[1] = 0;
        Power(kOther).AddTradedAmount(3, static_cast<int16_t>(-Power(kOther).Traded(3)));
        MerchantFleet(c.traders, 0);
        auto* buyer = new TCountry();
        buyer->Init(9);
        FreeCountryObject(9);
        SetCountryObject(9, buyer);
        Power(kLocal).ClearTradeNotices();
        Power(kLocal).AddTradeNotice(kTradeNoticeSold, 9, 3, 3, 40);
        auto* raider = new TTaskForce(Zone(0), kOther);
        for (int n = 0; n < 40; ++n) raider->AddShip(*Ship(kFrigate, 0, kOther, nullptr));
        raider->fAggression = 2;
        raider->OrderBlockade(port);
        const std::size_t before = Reports().size();
        for (uint32_t seed = 1; seed < 200 && Reports().size() == before; ++seed) {
            SeedGameRandom(seed);
            TRuntimeRandom probe = GameRandomGenerator();
            probe.Next(); // the search
            if (probe.Next() % 100 >= 50) continue; // no capture
            navy.InterceptMerchants(1);
        }
        ASSERT_EQ(Reports().size(), before + 1);
        const std::vector<BattleReportRec> reports = Reports();
        const BattleReportRec& r = reports.back();
        EXPECT_NE(r.fCasualtiesB.find("Cargo seized: " + std::to_string(c.seized) + " Coal"), std::string::npos)
            << r.fCasualtiesB;
        ASSERT_FALSE(r.fUnitsB.empty());
        EXPECT_EQ(r.fUnitsB.back().fTag, kItemEntryTag);
        EXPECT_EQ(r.fUnitsB.back().fStrength, c.seized);
        EXPECT_EQ(Power(kOther).Traded(3), c.seized);
        FreeCountryObject(9);
    }
}

// A purchase found at the buyer's own port is undone: the money goes back, the seller has
// its goods again and the buyer, a great power, no longer receives them.
TEST_F(NavyPhaseTest, APurchaseUndoneAtTheBuyersPortMovesTheGoodsBackOnce) {
    MerchantFleet(10, 0);
    Power(kLocal).AddTradedAmount(3, 12);
    Power(kOther).AddTradedAmount(3, -12);
    Power(kLocal).AddTradeNotice(kTradeNoticeBought, kOther, 12, 3, 40);
    auto* raider = new TTaskForce(Zone(0), kOther);
    for (int n = 0; n < 40; ++n) raider->AddShip(*Ship(kFrigate, 0, kOther, nullptr));
    raider->fAggression = 2;
    raider->OrderBlockade(port);
    const int32_t localCash = Power(kLocal).Cash();
    for (uint32_t seed = 1; seed < 200 && Reports().empty(); ++seed) {
        SeedGameRandom(seed);
        navy.InterceptMerchants(1);
    }
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Power(kLocal).Traded(3), 0);
    EXPECT_EQ(Power(kOther).Traded(3), 0);
    EXPECT_EQ(Power(kLocal).Cash() - localCash, 12 * 40);
}

} // namespace
} // namespace navy_test

namespace navy_test {
namespace {

class NavyFixturePhase : public NavyPhaseTest {
protected:
    // Two powers at war: the other power blockades the local player's home port and sends a
    // one-turn patrol against the local patrol; the local player ships coal to a minor
    // nation, repairs a ship in port and sails a squadron.
    void SetUpWar() {
        MerchantFleet(10, 12);
        Power(kLocal).AddTradeNotice(kTradeNoticeSold, 9, 12, 3, 40);
        TShip* damaged = PortShip(kShipOfTheLine, kLocal);
        damaged->fHull = 100;
        repairName = damaged->fName;
        blockade = new TTaskForce(Zone(0), kOther);
        for (int i = 0; i < 30; ++i) blockade->AddShip(*Ship(kFrigate, 0, kOther, nullptr));
        blockade->fAggression = 0;
        blockade->OrderBlockade(port);
        patrol = Force(kLocal, 2, {kIronclad, kIronclad}, kOrderPatrol, nullptr, 2);
        Force(kOther, 2, {kIronclad, kIronclad}, kOrderPatrolThisTurn, nullptr, 2);
        Force(kLocal, 3, {kFrigate}, kOrderSail, Zone(4), 1);
    }
    std::string repairName;
    TTaskForce* blockade = nullptr;
    TTaskForce* patrol = nullptr;
};

TEST_F(NavyFixturePhase, APhaseOfWarAtSea) {
    SetUpWar();
    SeedGameRandom(39);
    navy.StartNavalPhase(1);
    ASSERT_EQ(navy.ResolveEncounters(), 0);

    const std::vector<BattleReportRec> reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    // Step 4: the local patrol meets the one-turn patrol in zone 2 and sinks it without loss.
    const BattleReportRec& battle = reports[0];
    EXPECT_EQ(battle.fKind, kNavalBattle);
    EXPECT_EQ(battle.fSideA, kLocal);
    EXPECT_EQ(battle.fSideB, kOther);
    EXPECT_EQ(battle.fLocation, Zone(2)->fId);
    EXPECT_EQ(battle.fWinner, 0);
    ASSERT_EQ(battle.fUnitsB.size(), 2u);
    EXPECT_EQ(battle.fUnitsB[0].fStrength, 0);
    EXPECT_EQ(battle.fUnitsB[1].fStrength, 0);
    for (const ShipListNode& node : patrol->fShips) EXPECT_EQ(node.ship->fExperience, 15); // X = 5 x 2 losses
    // Step 7: the blockade finds the coal at the local home port and captures the traders
    // carrying it (six of them hold 12 units) with the cargo.
    const BattleReportRec& raid = reports[1];
    EXPECT_EQ(raid.fKind, kMerchantRaid);
    EXPECT_EQ(raid.fSideA, kOther);
    EXPECT_EQ(raid.fSideB, kLocal);
    EXPECT_EQ(raid.fLocation, Zone(0)->fId);
    ASSERT_EQ(raid.fUnitsB.size(), 7u);
    EXPECT_EQ(raid.fUnitsB[0].fTag, kMerchantEntryTag);
    EXPECT_EQ(raid.fUnitsB[0].fStrength, 1);
    EXPECT_EQ(raid.fUnitsB[6].fTag, kItemEntryTag);
    EXPECT_EQ(Power(kLocal).City()->fShipCounts[1], 4);
    EXPECT_EQ(Power(kOther).City()->fShipCounts[1], 6);

    // Only the blockade and the lasting patrol remain; everything else is loose, the
    // repaired ship has a quarter of its hull back, the squadron reached zone 4.
    std::vector<int32_t> orders;
    for (const TTaskForce* f = navy.fTaskForces; f != nullptr; f = f->fNext) orders.push_back(f->fOrder);
    EXPECT_EQ(orders, (std::vector<int32_t>{kOrderPatrol, kOrderBlockade}));
    EXPECT_EQ(patrol->ShipCount(), 2);
    EXPECT_EQ(blockade->ShipCount(), 30);
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext) {
        SCOPED_TRACE(s->fName);
        EXPECT_NE(s->fMark, kShipDone);
        if (s->fTaskForce == patrol || s->fTaskForce == blockade) continue;
        EXPECT_EQ(s->fTaskForce, nullptr);
        if (s->fName == repairName) {
            EXPECT_EQ(s->fHull, 100 + 425);
        }
        if (s->fOwner == kLocal && s->fClass == kFrigate) {
            EXPECT_EQ(s->fZone, Zone(4));
        }
    }
}

} // namespace
} // namespace navy_test
