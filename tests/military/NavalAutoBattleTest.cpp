// The automatic sea battle: the choice of range, the manoeuvre, the fire, the winner, the
// experience and the report it files.

#include <gtest/gtest.h>

#include <string>

#include "NavalWarFixture.h"
#include "economy/Tables.h"
#include "map/Ocean.h"
#include "military/BattleReport.h"

namespace navy_test {
namespace {

class NavalAutoBattleTest : public NavalWarFixture {
protected:
    // The one report the battle filed.
    BattleReportRec OnlyReport() {
        const std::vector<BattleReportRec> reports = Reports();
        EXPECT_EQ(reports.size(), 1u);
        return reports.empty() ? BattleReportRec{} : reports.front();
    }
    static TAdmiral* Board(TShip& ship, int16_t value) {
        TAdmiral* admiral = NewAdmiral(ship.fOwner);
        admiral->SetFlagship(&ship);
        admiral->fValue = value;
        return admiral;
    }
};

TEST_F(NavalAutoBattleTest, TimidEqualFleetsDrawApartWithoutAShot) {
    // Ratio 1 everywhere is below the timid threshold 1.1: both open the range beyond the
    // frigates' reach before anyone fires.
    TTaskForce* a = Force(kLocal, 1, {kFrigate, kFrigate}, kOrderNone, nullptr, 0);
    TTaskForce* b = Force(kOther, 1, {kFrigate, kFrigate}, kOrderNone, nullptr, 0);
    navy.AutoResolveBattle(a, b);

    const BattleReportRec report = OnlyReport();
    EXPECT_EQ(report.fWinner, -1);
    EXPECT_EQ(report.fKind, kNavalBattle);
    EXPECT_EQ(report.fSideA, kLocal);
    EXPECT_EQ(report.fSideB, kOther);
    EXPECT_EQ(report.fLocation, Zone(1)->fId);
    EXPECT_EQ(report.fCasualtiesA, "Ruritania's task force in " + [&] {
        std::string name;
        Zone(1)->GetName(name);
        return name;
    }() + " of 2 vessels, under orders to swab the decks");
    ASSERT_EQ(report.fUnitsB.size(), 2u);
    for (const TTaskForce* f : {a, b}) {
        ASSERT_EQ(f->ShipCount(), 2);
        for (const ShipListNode& node : f->fShips) {
            EXPECT_EQ(node.ship->fHull, node.ship->MaxHull());
            EXPECT_EQ(node.ship->fExperience, 0); // no winner, no experience
        }
    }
    EXPECT_EQ(report.fUnitsB[0].fStrength, ShipClassMaxHull(kFrigate));
    EXPECT_EQ(report.fUnitsB[0].fTag, kNavyEntryTag);
    a->Free();
    b->Free();
}

TEST_F(NavalAutoBattleTest, SunkShipsStayInTheReportWithStrengthZero) {
    TTaskForce* a = Force(kLocal, 2, {kDreadnought, kDreadnought}, kOrderNone, nullptr, 2);
    TTaskForce* b = Force(kOther, 2, {kFrigate, kFrigate}, kOrderNone, nullptr, 2);
    b->fShips[0].ship->fExperience = 250;
    const std::string name = b->fShips[0].ship->fName;
    navy.AutoResolveBattle(a, b);

    const BattleReportRec report = OnlyReport();
    ASSERT_EQ(b->ShipCount(), 0);
    EXPECT_EQ(b->fHandled, 1);
    EXPECT_EQ(a->fHandled, 0);
    EXPECT_EQ(report.fWinner, 0);
    ASSERT_EQ(report.fUnitsB.size(), 2u);
    EXPECT_EQ(report.fUnitsB[0].fStrength, 0);
    EXPECT_EQ(report.fUnitsB[0].fType, kFrigate);
    EXPECT_EQ(report.fUnitsB[0].fName, name);
    EXPECT_EQ(report.fUnitsB[0].fLevel, 2);
    ASSERT_EQ(report.fUnitsA.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(report.fUnitsA[i].fStrength, a->fShips[i].ship->fHull);
        EXPECT_EQ(report.fUnitsA[i].fLevel, a->fShips[i].ship->fExperience / 100);
    }
    // The winner's experience: X = 5 x 2 losses, 3 X / 2 ships each.
    for (const ShipListNode& node : a->fShips) EXPECT_EQ(node.ship->fExperience, 15);
    a->Free();
    b->Free();
}

TEST_F(NavalAutoBattleTest, AShortReachFleetClosesToFireAtAll) {
    // The ironclads outrange the frigates at range 2; the frigates' best range is 1. The
    // ironclad's task force has nothing selected, so only the frigates manoeuvre, and the
    // first round's fire is at range 1, where both sides reach.
    TTaskForce* a = Force(kLocal, 1, {kFrigate, kFrigate, kFrigate});
    TTaskForce* b = Force(kOther, 1, {kIronclad});
    Unselect(*b);
    // One round at range 1 costs the ironclad hull; at range 2 it would take none. A hull
    // of 1 makes it sink in the first round it is hit.
    b->fShips[0].ship->fHull = 1;
    navy.AutoResolveBattle(a, b);
    const BattleReportRec report = OnlyReport();
    EXPECT_EQ(b->ShipCount(), 0);
    EXPECT_EQ(report.fWinner, 0); // holding at range 2 the frigates could only have been sunk
    EXPECT_EQ(a->ShipCount(), 3);
    a->Free();
    b->Free();
}

TEST_F(NavalAutoBattleTest, AnAdmiralsLevelAddsATenthOfTheFirePerLevel) {
    // One ironclad against an unselected frigate at range 2, where only the ironclad
    // reaches: each round draws two manoeuvre values and three damage values for the
    // frigate. Its hull is exactly the damage of a level-4 admiral's first volley.
    for (const int level : {4, 3}) {
        SCOPED_TRACE(level);
        SeedGameRandom(77);
        TRuntimeRandom replay = GameRandomGenerator();
        replay.Next();
        replay.Next();
        int32_t roll = 150;
        for (int i = 0; i < 3; ++i) roll += replay.Next() % 100;
        const double fire = ShipClassGunPower(kIronclad) * (1.0 + 0.1 * 4);
        const auto damage = static_cast<int16_t>(0.5 + roll * (1.0 / 300.0) * ShipClassVulnerability(kFrigate) * fire * 0.01);

        TTaskForce* a = Force(kLocal, 1, {kIronclad});
        Board(*a->fShips[0].ship, static_cast<int16_t>(100 * level));
        TTaskForce* b = Force(kOther, 1, {kFrigate});
        Unselect(*b);
        b->fShips[0].ship->fHull = damage;
        navy.AutoResolveBattle(a, b);
        EXPECT_EQ(b->ShipCount(), 0);
        // Level 4 sinks it with the first volley; level 3 needs another round.
        EXPECT_EQ(GameRandomGenerator().State() == replay.State(), level == 4);
        a->Free();
        b->Free();
        army.DeleteBattleReports();
    }
}

TEST_F(NavalAutoBattleTest, AWinnerOverAFleetThatGotAwayGainsItsShipCount) {
    // The timid frigates (ratio 2/3) open the range at once; the other side, with nothing
    // selected, never moves: no shot is fired and the side that stayed wins.
    TTaskForce* a = Force(kLocal, 1, {kFrigate, kFrigate, kFrigate}, kOrderNone, nullptr, 2);
    Unselect(*a);
    TAdmiral* admiral = Board(*a->fShips[0].ship, 495);
    a->fShips[1].ship->fExperience = 498;
    TTaskForce* b = Force(kOther, 1, {kFrigate, kFrigate}, kOrderNone, nullptr, 0);
    navy.AutoResolveBattle(a, b);

    const BattleReportRec report = OnlyReport();
    EXPECT_EQ(report.fWinner, 0);
    EXPECT_EQ(b->ShipCount(), 2);
    EXPECT_EQ(admiral->fValue, 497);                    // X = 0 losses x 5 + 2 left
    EXPECT_EQ(a->fShips[1].ship->fExperience, 499);     // 498 + 3 x 2 / 3, capped
    EXPECT_EQ(a->fShips[2].ship->fExperience, 2);
    EXPECT_EQ(report.fUnitsA[1].fLevel, 4);
    for (const ShipListNode& node : b->fShips) EXPECT_EQ(node.ship->fExperience, 0);
    a->Free();
    b->Free();
}

TEST_F(NavalAutoBattleTest, WithNothingSelectedOnEitherSideNobodyManoeuvresButTheyFight) {
    // Both manoeuvre weights are 0: the draw is skipped and the battle is fought where it
    // began until a side is gone.
    TTaskForce* a = Force(kLocal, 1, {kFrigate});
    TTaskForce* b = Force(kOther, 1, {kShipOfTheLine});
    Unselect(*a);
    Unselect(*b);
    navy.AutoResolveBattle(a, b);
    const BattleReportRec report = OnlyReport();
    EXPECT_TRUE(a->ShipCount() == 0 || b->ShipCount() == 0);
    const int8_t expected = a->ShipCount() > 0 ? 0 : (b->ShipCount() > 0 ? 1 : -1);
    EXPECT_EQ(report.fWinner, expected);
    a->Free();
    b->Free();
}

TEST_F(NavalAutoBattleTest, ABattleStoppedByTheRoundLimitHasNoWinner) {
    // Eager ships of the line hold at range 1 and exchange fire; one round sinks none.
    TTaskForce* a = Force(kLocal, 1, {kShipOfTheLine, kShipOfTheLine}, kOrderNone, nullptr, 2);
    TTaskForce* b = Force(kOther, 1, {kShipOfTheLine, kShipOfTheLine}, kOrderNone, nullptr, 2);
    navy.AutoResolveBattle(a, b, 1);
    const BattleReportRec report = OnlyReport();
    EXPECT_EQ(report.fWinner, -1);
    EXPECT_EQ(a->ShipCount(), 2);
    EXPECT_EQ(b->ShipCount(), 2);
    EXPECT_LT(a->fShips[0].ship->fHull, a->fShips[0].ship->MaxHull()); // they did fight
    for (const TTaskForce* f : {a, b}) {
        for (const ShipListNode& node : f->fShips) EXPECT_EQ(node.ship->fExperience, 0);
    }
    a->Free();
    b->Free();
}

} // namespace
} // namespace navy_test
