// The naval tactical battle: the wind's costs, the guns' hit chance and the damage of each
// aim, deployment by rows with a reserve, no zone of control and no way off the field at
// sea, opportunity fire aiming as the shooter's side chose, the human flag of the two
// kinds of side, and whole battles started by the navy manager and ended through the
// command queue.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "NavyFixture.h"
#include "framework/Random.h"
#include "military/BattleReportWorld.h"
#include "military/TacticalNavyBattle.h"
#include "military/TacticalNavyPlayer.h"
#include "military/TacticalView.h"
#include "support/PhaseHarness.h"

namespace navy_test {
namespace {

// Of the fixture's classes: the frigate (kind 0, range 5) and the ship of the line (kind 1,
// range 6) sail; these steam.
constexpr int16_t kBattery = 9;                // kind 4, range 10
constexpr int16_t kBattleship = kDreadnought; // kind 6, range 13

// A navy manager whose resumption of the naval phase is counted rather than run.
class ResumeCountingNavy : public TNavyMgr {
public:
    using Resumed = decltype(std::declval<TNavyMgr&>().ResolveEncounters());
    // The return type is taken from the base through decltype, so the override matches whatever
    // the base declares, and Resumed() serves even if that is void. The base is not called:
    // encounters are not looked for again, and a test sees just the one battle it started.
    Resumed ResolveEncounters() override {
        ++resumed;
        return Resumed();
    }
    // Stays 0 while a battle waits in the queue. A second count after one battle would mean that
    // its end was reported twice.
    int resumed = 0;
};

// A battle view that notes what it was asked to show.
class NotingView : public ITacticalView {
public:
    // Keeps the battle's address for comparison with the manager's battle; the view does not own
    // it.
    void BeginBattle(TTacticalBattle& battle, int16_t terrainKind) override {
        begun = &battle;
        terrain = terrainKind;
    }
    // The order of the calls is kept, since a test reads the first picture as the shot and looks
    // for the sinking among those noted.
    void PlayAnimation(int16_t picture, int /*frames*/, int /*cell*/) override { pictures.push_back(picture); }
    TTacticalBattle* begun = nullptr;
    int16_t terrain = -1;
    std::vector<int16_t> pictures;
};

// A world with one sea zone, an active navy manager and a fixed seed. A test either calls Make for
// a battle of its own, and then places ships with Put or lets the sides deploy, or hands two
// forces to the manager, whose battle is navy.fBattle and not the member battle.
class NavalBattleTest : public ::testing::Test {
protected:
    // The zone has to exist before Zone() or Force() is used, as both read fZones[0]. The fixed
    // seed makes a test that sets none of its own draw the same numbers in each run.
    NavalBattleTest() {
        world.fOcean->CreateZones(1);
        navy.Activate();
        SeedGameRandom(77);
    }
    ~NavalBattleTest() override {
        // A test's own view is gone by now: the battle must not tell it that it goes.
        if (battle) battle->SetView(nullptr);
        // The battle goes before the task forces, because its two players still refer to the
        // forces they were given in Init. The players are freed along with it, so side0 and side1
        // must not be freed here as well.
        FreeObject(battle);
        for (TTaskForce* force : forces) force->Free();
    }

    TZone* Zone() const { return world.fOcean->fZones[0]; }
    // A task force of the owner with a ship of each class, named after the owner.
    TTaskForce* Force(int16_t owner, const std::vector<int16_t>& classes) {
        auto* force = new TTaskForce(Zone(), owner);
        for (const int16_t shipClass : classes) {
            // The counter runs on across forces, so no two ships of a test share a name. A force
            // of three followed by one of two gives the numbers 1 to 3 and then 4 and 5, and a
            // survivor can be told by its name alone.
            const std::string name = "P" + std::to_string(owner) + "-" + std::to_string(++made);
            force->AddShip(*NewShip(shipClass, Zone(), owner, name.c_str()));
        }
        // Noted here for the destructor, which frees the force; a test that calls Force must not
        // free it too.
        forces.push_back(force);
        return force;
    }
    // A battle of a computer side 0 (power kLocal) against side 1 (power kOther).
    void Make(const std::vector<int16_t>& first, const std::vector<int16_t>& second, bool humanSecond = false) {
        side0 = new TNavyAutoPlayer();
        side0->Init(Force(kLocal, first), true, false, kLocal);
        // The class and the human flag given to Init must agree, since a test casts a human side 1
        // to TNavyHumanPlayer without a check. The cast to the base is needed because the two
        // branches of the conditional have unrelated pointer types otherwise.
        side1 = humanSecond ? static_cast<TNavyPlayer*>(new TNavyHumanPlayer()) : new TNavyAutoPlayer();
        side1->Init(Force(kOther, second), false, humanSecond, kOther);
        battle = new TNavyBattle();
        // Both sides must have their ships by now: the size of the usable field follows the
        // longest gun among them.
        battle->Init(side0, side1);
    }
    // Index i follows the order of the classes given to Make. The cast is unchecked and the index
    // must be below UnitCount().
    TNavyTacUnit& A(int i) const { return static_cast<TNavyTacUnit&>(*side0->UnitAt(i)); }
    TNavyTacUnit& B(int i) const { return static_cast<TNavyTacUnit&>(*side1->UnitAt(i)); }
    // The sides face each other along the rows at sea, where on land they do so along the columns,
    // so the row is what tells how near a ship is to the enemy.
    static int C(int row, int column) { return row * kSeaFieldWidth + column; }
    // Puts the ship on the cell, ready, with its full moves.
    void Put(TTacticalUnit& ship, int cell) const {
        battle->Put(ship, cell);
        // Set after the placing, because an attacker's ship comes out of Init not ready and could
        // not fire otherwise.
        ship.fReady = 1;
        ship.fMovesLeft = ship.MoveAllowance();
    }
    // A seed whose first draw of 0..99 lies below (hit) or at or above (miss) the chance.
    static uint32_t SeedFor(bool hit, float chance) {
        // The search has no upper bound, so the wanted outcome must be possible: a hit needs a
        // chance above 0 and a miss a chance of 99 or less. A chance of 40 makes the draws 0 to 39
        // hits and 40 to 99 misses.
        for (uint32_t seed = 1;; ++seed) {
            // Trying a seed uses up its first draw, so a caller has to seed the generator again
            // with the result before it fires, as the tests do with SeedGameRandom(SeedFor(...)).
            SeedGameRandom(seed);
            if ((static_cast<float>(GameRandom() % 100) < chance) == hit) return seed;
        }
    }

    PhaseHarness h;
    NavyHooks hooks;
    WorldFixture world;
    ResumeCountingNavy navy;
    // The forces made by Force, freed after the battle in the destructor.
    std::vector<TTaskForce*> forces;
    TNavyPlayer* side0 = nullptr; // freed with the battle
    TNavyPlayer* side1 = nullptr;
    TNavyBattle* battle = nullptr;
    // Ships made so far in this test, over both sides; it numbers their names.
    int made = 0;
};

// ---- the rules' figures ----------------------------------------------------------------------

TEST_F(NavalBattleTest, ASailingShipPaysTheWindsCostOfEachDirectionAndASteamShipTen) {
    Make({kShipOfTheLine, kBattery}, {kFrigate});
    battle->SetWind(2);
    // A cell away from the edges, so that it has a neighbour in all six directions; one missing
    // neighbour would give ReachAt a cell off the field.
    const int from = C(12, 2);
    struct Case {
        TNavyTacUnit* ship;
        std::vector<int> costs; // of a step in directions 0..5
    };
    // The cost goes by how far the direction is turned from the wind's 2: straight along it 15,
    // one turn off 10 (directions 1 and 3), two turns off 20 (0 and 4), and three turns off, dead
    // against it, 40.
    const std::vector<Case> cases = {
        {&A(0), {20, 10, 15, 10, 20, 40}}, // into the wind (direction 5) is dearest
        {&A(1), {10, 10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ship->fKind);
        Put(*c.ship, from);
        // Forty moves just pay for the step against the wind; with the 30 that a ship of the line
        // has of its own, direction 5 would be out of reach. Going round by directions 4 and 0
        // costs 20 + 20 = 40 too, so the cheapest way still shows the cost of the straight step.
        c.ship->fMovesLeft = 40;
        battle->ComputeReach(*c.ship);
        for (int d = 0; d < 6; ++d) EXPECT_EQ(battle->ReachAt(battle->Neighbour(from, d)), c.costs[static_cast<std::size_t>(d)]) << d;
        // The next ship is put on the same cell, which has to be empty again by then.
        battle->Lift(*c.ship, kCellOffField);
    }
    EXPECT_EQ(WindCost(2, 5), 40);
    EXPECT_EQ(WindCost(2, 2), 15);
    // With the wind at 0 a step along it costs 15 as well: the turn between the two counts, not
    // the direction itself.
    EXPECT_EQ(WindCost(0, 0), 15);
}

TEST_F(NavalBattleTest, TheReachAtSeaCoversRowZeroAndStopsAtShipsAndTheMovesLeft) {
    Make({kBattery}, {kFrigate});
    Put(A(0), C(1, 2));
    Put(B(0), C(1, 3));
    // Three steps for a steamer, which pays 10 in each direction whatever the wind.
    A(0).fMovesLeft = 30;
    battle->ComputeReach(A(0));
    EXPECT_EQ(battle->ReachAt(C(0, 2)), 10) << "row 0 is sea like any other";
    EXPECT_EQ(battle->ReachAt(C(1, 3)), -1) << "a ship's cell";
    // The straight way of two steps is blocked by the frigate on C(1, 3). The way round by C(0, 3)
    // and C(0, 4) takes three, so 30, and passes right beside an enemy without hindrance. C(1, 5)
    // would need a fourth step, 40 against the 30 left.
    EXPECT_EQ(battle->ReachAt(C(1, 4)), 30) << "around the ship";
    EXPECT_EQ(battle->ReachAt(C(1, 5)), -1) << "beyond the moves left";
}

// The three distances fit 80 / (1 + (2 x distance / range) cubed): 80 at no distance, 80 / 2 = 40
// at half the range and 80 / 9 at the full range. Five per level is added afterwards, so level 4
// has 100 at distance 0 and about 28.9 at the full range.
TEST(NavalGunnery, TheHitChanceIsFortyPercentPlusFivePerLevelAtHalfTheRange) {
    for (int level = 0; level <= 4; ++level) {
        SCOPED_TRACE(level);
        EXPECT_FLOAT_EQ(NavalHitChance(level, 5, 10), 40.0f + 5.0f * static_cast<float>(level));
        EXPECT_FLOAT_EQ(NavalHitChance(level, 0, 10), 80.0f + 5.0f * static_cast<float>(level));
        EXPECT_FLOAT_EQ(NavalHitChance(level, 10, 10), 80.0f / 9.0f + 5.0f * static_cast<float>(level));
    }
    // A range of 0 must not be divided by. The part for the distance drops out and level 2 leaves
    // 2 x 5 = 10.
    EXPECT_FLOAT_EQ(NavalHitChance(2, 3, 0), 10.0f) << "no gun: only the crew's skill";
}

TEST_F(NavalBattleTest, AShotHitsExactlyWhenTheDrawIsBelowTheChance) {
    Make({kBattery}, {kBattleship});
    Put(A(0), C(10, 2));
    Put(B(0), C(15, 2)); // 5 cells: half the battery's range
    // The two levels move the border between hit and miss from 40 to 60, which shows that the
    // crew's level enters the draw itself.
    for (const int level : {0, 4}) {
        for (const bool hit : {true, false}) {
            SCOPED_TRACE(std::to_string(level) + (hit ? " hit" : " miss"));
            A(0).fLevel = level;
            // FireGuns uses up the readiness, so it is given back before each of the four shots.
            A(0).fReady = 1;
            // Read anew for each shot, since the damage of earlier hits stays on the hull.
            const int hull = B(0).fHull;
            // The seed fixes the first draw after it, so FireGuns must draw for the hit before it
            // draws for anything else.
            SeedGameRandom(SeedFor(hit, 40.0f + 5.0f * static_cast<float>(level)));
            battle->FireGuns(A(0), B(0).fCell);
            // The 6 is the battleship's kind and the 4 the battery's. The whole damage goes to the
            // hull, which is the share of a shot aimed at the hull, and its fraction is dropped.
            const float damage = NavalDefenceScale(6) * (NavalAttackValue(4) * static_cast<float>(A(0).fStrength));
            EXPECT_EQ(B(0).fHull, hit ? hull - static_cast<int>(damage) : hull);
            EXPECT_EQ(A(0).fReady, 0);
        }
    }
}

TEST(NavalGunnery, EachAimSharesTheDamageBetweenCrewAndHull) {
    struct Case {
        int aim;
        float damage;
        int strength, hull, movePoints;
    };
    // Of 100 damage the hull aim takes 100 from the hull and 25 from the crew, the crew aim 75
    // from the crew and 25 from the hull, and the sails aim 25 from the hull and 10 move points.
    // With 99.9 at the crew the shares 74.925 and 24.975 become 74 and 24.
    const std::vector<Case> cases = {
        {kAimHull, 100.0f, 975, 900, 60},
        {kAimCrew, 100.0f, 925, 975, 60},
        {kAimSails, 100.0f, 1000, 975, 50},
        {kAimSails, 0.0f, 1000, 1000, 60}, // no damage never slows a ship
        {kAimCrew, 99.9f, 926, 976, 60},   // each share truncated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aim) + " " + std::to_string(c.damage));
        // The wrapper has no ship behind it: TakeHit is tested on the figures set here alone.
        TNavyTacUnit ship;
        ship.fStrength = 1000;
        ship.fHull = 1000;
        ship.fMovePoints = 60;
        ship.TakeHit(c.damage, c.aim);
        EXPECT_EQ(ship.fStrength, c.strength);
        EXPECT_EQ(ship.fHull, c.hull);
        EXPECT_EQ(ship.fMovePoints, c.movePoints);
        EXPECT_EQ(ship.fState, kTacNormal);
    }
    TNavyTacUnit ship;
    ship.fStrength = 1000;
    ship.fHull = 50;
    // The hull's quarter is 50, just what is left. The crew's share of 150 would leave 850 of
    // 1000, but a ship that is destroyed loses its whole strength, so no count of survivors may
    // find any in it.
    ship.TakeHit(200.0f, kAimCrew);
    EXPECT_EQ(ship.fState, kTacDestroyed) << "the hull ran out";
    EXPECT_EQ(ship.fStrength, 0);
    EXPECT_EQ(ship.fHull, 0);
}

TEST_F(NavalBattleTest, AShipInBattleTakesItsFiguresFromTheShip) {
    Make({kShipOfTheLine}, {kBattleship});
    EXPECT_EQ(A(0).fKind, 1);
    EXPECT_EQ(A(0).Range(), 6);
    EXPECT_EQ(A(0).fStrength, 1700);
    EXPECT_EQ(A(0).fHull, 1700);
    EXPECT_EQ(A(0).MoveAllowance(), 30);
    EXPECT_EQ(A(0).fReady, 0) << "the attacker is not ready";
    EXPECT_EQ(B(0).fReady, 1) << "the defender is";
    NewShip(kShipOfTheLine, Zone(), kLocal, "Veteran")->fExperience = 350;
    TNavyTacUnit veteran;
    // ShipAtIndex(0) has to give the ship just made. Its experience of 350 makes level 3, a level
    // for each full hundred with the rest dropped.
    veteran.Init(*ShipAtIndex(0));
    EXPECT_EQ(veteran.fLevel, 3);
    EXPECT_EQ(veteran.fOwner, kLocal);
    // The rows between the two sides' deployment rows follow the longest gun (13).
    EXPECT_EQ(battle->UsableColumns(), 26);
}

// ---- deployment -------------------------------------------------------------------------------

TEST_F(NavalBattleTest, TheComputerDeploysTwelveShipsInItsRowsAndKeepsTheRestInReserve) {
    // Both sides get more ships than the twelve places of their two rows, so 2 ships of side 0 and
    // 1 of side 1 have to stay behind.
    Make(std::vector<int16_t>(14, kFrigate), std::vector<int16_t>(13, kBattery));
    // At sea the usable columns are a count of rows, as the checks below use them.
    const int usable = battle->UsableColumns();
    side1->StartTurn(); // side 1, then side 0, then the battle starts
    ASSERT_TRUE(battle->Started());
    for (const TNavyPlayer* side : {side0, side1}) {
        const int s = side->SideIndex();
        SCOPED_TRACE(s);
        int placed = 0;
        for (int i = 0; i < side->UnitCount(); ++i) {
            const TTacticalUnit& ship = *side->UnitAt(i);
            // A ship in reserve keeps the off-field cell, which has no row to check.
            if (ship.fCell == kCellOffField) continue;
            ++placed;
            const int row = battle->Row(ship.fCell);
            if (s == 1) {
                EXPECT_TRUE(row == 5 || row == 6) << i;
            } else {
                // With the longest gun at 13 the field has 26 usable rows and side 0 stands on 20
                // and 21. The front rows 6 and 20 are then 14 apart, one more than that gun
                // reaches.
                EXPECT_TRUE(row == usable - 6 || row == usable - 5) << i;
            }
        }
        EXPECT_EQ(placed, 12) << "two rows of six";
    }
    // The moves of two computer sides wait in the command queue, so the battle goes no further
    // than its start until the queue is run.
    h.headless.drain();
    EXPECT_TRUE(battle->IsOver());
}

TEST_F(NavalBattleTest, APersonsClicksDeployByTheDeploymentRows) {
    NotingView view;
    Make({kFrigate}, {kFrigate, kFrigate}, true);
    battle->SetView(&view);
    // The defender deploys first, so the person's clicks are accepted without a turn of the
    // computer before them.
    ASSERT_EQ(battle->SideToMove(), 1);
    EXPECT_EQ(battle->ClassifyCell(C(5, 0)), kTacClickDeploy);
    EXPECT_EQ(battle->ClassifyCell(C(6, 5)), kTacClickDeploy);
    EXPECT_EQ(battle->CursorForCell(C(6, 5)), 1004);
    // The land's deployment columns mean nothing at sea.
    EXPECT_EQ(battle->ClassifyCell(C(12, 5)), kTacClickNotDeployable);
    // A click on a cell outside the deployment rows places no ship and does not use up the turn of
    // the next one.
    battle->ClickCell(C(12, 5));
    EXPECT_EQ(B(0).fCell, kCellOffField);
    battle->ClickCell(C(5, 3));
    EXPECT_EQ(B(0).fCell, C(5, 3));
    // The cast holds because Make built side 1 as a human player here. Placing its last ship ends
    // its deployment without a further command.
    static_cast<TNavyHumanPlayer*>(side1)->PlaceNext(C(6, 0));
    EXPECT_EQ(B(1).fCell, C(6, 0));
    // Side 1 is deployed: the computer's side 0 deploys and the battle starts.
    EXPECT_TRUE(battle->Started());
    EXPECT_EQ(battle->Row(A(0).fCell), battle->UsableColumns() - 5);
}

// ---- movement and fire ------------------------------------------------------------------------

TEST_F(NavalBattleTest, AShipSailsBetweenTwoEnemyShipsAndNeverLeavesTheField) {
    Make({kBattery}, {kFrigate, kFrigate});
    const int from = C(12, 1);
    const int to = battle->Neighbour(from, 4); // column 0: side 0's rear column on land
    Put(A(0), from);
    // The two frigates lie on either side of the step in direction 4: the cells in directions 5
    // and 3 both touch the start and the goal.
    Put(B(0), battle->Neighbour(from, 5));
    Put(B(1), battle->Neighbour(from, 3));
    // Neither may fire as the ship passes, or the end of the test would hang on chance.
    B(0).fReady = 0;
    B(1).fReady = 0;
    // Enough for the one straight step, so the goal cannot be reached by a way round.
    A(0).fMovesLeft = 10;
    // The qualified name calls the land rule directly, past any override for the sea. Direction 1
    // from the goal leads back to the start, so this asks about the same pair of cells from the
    // other end.
    ASSERT_TRUE(battle->TTacticalBattle::IsFlanked(to, 1, 0)) << "on land this step is flanked";
    battle->ComputeReach(A(0));
    ASSERT_EQ(battle->ReachAt(to), 10);
    battle->MoveUnit(A(0), to);
    EXPECT_EQ(A(0).fCell, to);
    EXPECT_EQ(A(0).fState, kTacNormal);
    EXPECT_EQ(battle->UnitAt(to), &A(0));
}

TEST_F(NavalBattleTest, APersonsShipFiresAndSailsByClicks) {
    Make({kFrigate}, {kBattery}, true);
    Put(A(0), C(10, 2));
    Put(B(0), C(16, 2));
    // On C(14, 2) the battery will be 4 cells from the frigate, inside the frigate's range of 5.
    A(0).fReady = 0; // no shot at the battery as it sails
    battle->StartBattle();
    ASSERT_EQ(battle->CurrentUnit(), &B(0)) << "the faster ship goes first";
    EXPECT_EQ(battle->ClassifyCell(C(14, 2)), kTacClickMove);
    EXPECT_EQ(battle->ClassifyCell(A(0).fCell), kTacClickFire) << "6 cells off, within its range of 10";
    const int hull = A(0).fHull;
    SeedGameRandom(SeedFor(true, NavalHitChance(0, 6, 10)));
    battle->ClickCell(A(0).fCell);
    EXPECT_LT(A(0).fHull, hull);
    EXPECT_TRUE(battle->Moving()) << "it may still sail";
    // Firing clears the readiness but leaves the moves, so the same target no longer takes a click
    // while the cell to sail to still does.
    EXPECT_EQ(battle->ClassifyCell(A(0).fCell), kTacClickNone) << "its guns have fired";
    battle->ClickCell(C(14, 2));
    EXPECT_EQ(B(0).fCell, C(14, 2));
    EXPECT_TRUE(battle->Moving()) << "with moves left it may sail on";
}

TEST_F(NavalBattleTest, OpportunityFireAimsAsTheShootersSideChose) {
    Make({kBattery}, {kBattleship});
    ASSERT_EQ(battle->SideToMove(), 1);
    // Sets the aim of side 1, whose turn it is; side 0's aim is set on its player. They differ so
    // that a shot using the wrong side's aim shows in the figures.
    battle->SetAimPoint(kAimCrew); // the side to move, whose ship is shot at
    side0->SetAim(kAimHull);
    Put(A(0), C(10, 2));
    Put(B(0), C(12, 2));
    const float damage = NavalDefenceScale(6) * (NavalAttackValue(4) * static_cast<float>(A(0).fStrength));
    const int strength = B(0).fStrength;
    const int hull = B(0).fHull;
    SeedGameRandom(SeedFor(true, NavalHitChance(0, 2, 10)));
    EXPECT_TRUE(battle->OpportunityFire(B(0).fCell));
    // Aimed at the crew, the shot would have cost the hull a quarter of the damage and the crew
    // three quarters; here it is the other way about, with the full damage on the hull.
    EXPECT_EQ(B(0).fHull, hull - static_cast<int>(damage)) << "aimed at the hull";
    EXPECT_EQ(B(0).fStrength, strength - static_cast<int>(damage / 4.0f));
    EXPECT_EQ(side1->Aim(), kAimCrew);
}

TEST_F(NavalBattleTest, ASunkShipLeavesTheFieldAndEndsABattleOfOneShip) {
    NotingView view;
    Make({kBattleship}, {kFrigate});
    battle->SetView(&view);
    Put(A(0), C(10, 2));
    Put(B(0), C(11, 2));
    // One point of each, so that a hit of ordinary size sinks the ship.
    B(0).fStrength = 1;
    B(0).fHull = 1;
    SeedGameRandom(SeedFor(true, NavalHitChance(0, 1, 13)));
    battle->FireGuns(A(0), B(0).fCell);
    EXPECT_EQ(B(0).fState, kTacDestroyed);
    // A sunk ship gets a cell value of its own and not kCellOffField, which marks a ship that was
    // not placed.
    EXPECT_EQ(B(0).fCell, kCellRemoved);
    EXPECT_EQ(battle->UnitAt(C(11, 2)), nullptr);
    EXPECT_EQ(battle->Result(), kSide0Won);
    // The flash is 3930 plus the shooter's kind, and it must come before the sinking picture 3906.
    EXPECT_EQ(view.pictures.front(), 3930 + 6) << "the battleship's muzzle flash";
    EXPECT_NE(std::find(view.pictures.begin(), view.pictures.end(), 3906), view.pictures.end()) << "sinking";
}

// ---- the navy manager's battles -----------------------------------------------------------------

class NavalBattleStartTest : public NavalBattleTest {
protected:
    // The ship names of each wrapper of the side that survived, with its strength.
    static std::vector<std::pair<std::string, int>> Survivors(const TNavyPlayer& side,
                                                              const std::vector<std::string>& names) {
        std::vector<std::pair<std::string, int>> left;
        for (int i = 0; i < side.UnitCount(); ++i) {
            // The strength left in the wrapper is what the tests compare with the ship's fHull in
            // its task force. As the lists are compared in order, wrappers and ships must follow
            // the same order.
            if (side.UnitAt(i)->fStrength > 0) left.emplace_back(names[static_cast<std::size_t>(i)], side.UnitAt(i)->fStrength);
        }
        return left;
    }
    // Taken before the fight, while each wrapper still has its ship; the names are then matched to
    // the wrappers by index.
    static std::vector<std::string> Names(const TNavyPlayer& side) {
        std::vector<std::string> names;
        for (int i = 0; i < side.UnitCount(); ++i) {
            names.push_back(static_cast<const TNavyTacUnit&>(*side.UnitAt(i)).Ship()->fName);
        }
        return names;
    }
    static std::vector<std::pair<std::string, int>> Hulls(const TTaskForce& force) {
        std::vector<std::pair<std::string, int>> hulls;
        for (const ShipListNode& node : force.fShips) hulls.emplace_back(node.ship->fName, node.ship->fHull);
        return hulls;
    }
};

TEST_F(NavalBattleStartTest, TwoComputerSidesFightToTheEndThroughTheQueueAndThePhaseResumes) {
    h.services.AddPower(kLocal);
    h.services.AddPower(kOther);
    TTaskForce* first = Force(kLocal, {kFrigate, kShipOfTheLine, kBattery});
    TTaskForce* second = Force(kOther, {kBattleship, kFrigate});
    SeedGameRandom(1805);
    EXPECT_EQ(navy.StartTacticalBattle(first, second), 1) << "the phase waits for the battle";
    ASSERT_NE(navy.fBattle, nullptr);
    // The reference is used after the queue has run: an ended battle stays with the manager, so
    // that its result can still be read.
    TNavyBattle& fought = *navy.fBattle;
    EXPECT_TRUE(fought.Started()) << "both sides deployed at once";
    EXPECT_EQ(navy.resumed, 0) << "nothing ends before the queue runs";
    const auto& s0 = static_cast<const TNavyPlayer&>(*fought.Side(0));
    const auto& s1 = static_cast<const TNavyPlayer&>(*fought.Side(1));
    EXPECT_EQ(s0.TaskForce(), first);
    EXPECT_EQ(s1.TaskForce(), second);
    EXPECT_FALSE(s0.IsHuman());
    EXPECT_FALSE(s1.IsHuman());
    const std::vector<std::string> names0 = Names(s0);
    const std::vector<std::string> names1 = Names(s1);
    const CallLog calls = h.services.TakeLog();
    // The search from position 0 tests for a prefix, whatever arguments follow the name of the
    // call.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("ShowBattleScreen", 0) == 0; }), 0);

    h.headless.drain();
    EXPECT_EQ(navy.resumed, 1);
    EXPECT_TRUE(fought.IsOver());
    EXPECT_NE(fought.Result(), kBattleRunning);
    // The task forces keep the ships that stayed afloat, with the hulls they ended with.
    EXPECT_EQ(Hulls(*first), Survivors(s0, names0));
    EXPECT_EQ(Hulls(*second), Survivors(s1, names1));
    EXPECT_EQ(first->fHandled, 1);
    EXPECT_EQ(second->fHandled, 1);
    // Sunk ships must be gone from the global list too, not just from their task force. The two
    // forces hold the only ships this test made.
    EXPECT_EQ(ShipListLength(), static_cast<int32_t>(first->fShips.size() + second->fShips.size()));
}

TEST_F(NavalBattleStartTest, OnlyThePowerPlayedHereIsHumanAndItsSideIsShownOnTheBattleScreen) {
    NotingView view;
    // The view is set before the battle is started, since the manager decides by it whether a
    // person can play a side.
    h.services.battleView = &view;
    h.services.AddPower(kLocal).human = true;
    h.services.AddPower(kOther);
    // The second turn starts its battle while the first is still waiting for the person to deploy,
    // so navy.fBattle must be read again in each turn.
    for (const bool localFirst : {true, false}) {
        SCOPED_TRACE(localFirst ? "the local power met the other" : "the other met the local power");
        TTaskForce* local = Force(kLocal, {kFrigate});
        TTaskForce* other = Force(kOther, {kFrigate});
        TTaskForce* first = localFirst ? local : other;
        TTaskForce* second = localFirst ? other : local;
        EXPECT_EQ(navy.StartTacticalBattle(first, second), 1) << "the phase waits for the person's battle";
        ASSERT_NE(navy.fBattle, nullptr);
        TNavyBattle& fought = *navy.fBattle;
        const int localSide = localFirst ? 0 : 1;
        EXPECT_NE(dynamic_cast<TNavyHumanPlayer*>(fought.Side(localSide)), nullptr);
        EXPECT_NE(dynamic_cast<TNavyAutoPlayer*>(fought.Side(1 - localSide)), nullptr);
        EXPECT_TRUE(fought.Side(localSide)->IsHuman());
        EXPECT_FALSE(fought.Side(1 - localSide)->IsHuman()) << "the computer's side is nobody's at this machine";
        EXPECT_EQ(view.begun, &fought);
        EXPECT_EQ(view.terrain, kSeaTerrainKind);
        EXPECT_EQ(fought.View(), &view);
        const CallLog calls = h.services.TakeLog();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowBattleScreen 3900 " + std::to_string(GameReportWorld().LocalPower())),
                  calls.end());
        // The person deploys: the computer has deployed first only when it is side 1.
        EXPECT_FALSE(fought.Started());
        EXPECT_EQ(fought.SideToMove(), localSide);
        // The rear deployment row of the person's side: usable - 5 for side 0, row 5 for side 1.
        EXPECT_EQ(fought.ClassifyCell(localFirst ? C(fought.UsableColumns() - 5, 0) : C(5, 0)), kTacClickDeploy);
    }
    // The battle still holds the view, which is a local of this test. The destructor of the
    // fixture clears the view of its own battle alone, so this one has to be freed while the view
    // lives.
    navy.FreeTacticalBattle();
    EXPECT_EQ(navy.fBattle, nullptr);
}

// With no battle screen to click on, the person's side is fought by the computer and the
// battle ends once the queue is drained.
TEST_F(NavalBattleStartTest, WithoutABattleViewTheComputerFightsThePersonsSideToTheEnd) {
    h.services.AddPower(kLocal).human = true;
    h.services.AddPower(kOther);
    TTaskForce* first = Force(kOther, {kBattery, kBattery});
    TTaskForce* second = Force(kLocal, {kFrigate, kShipOfTheLine});
    SeedGameRandom(31);
    EXPECT_EQ(navy.StartTacticalBattle(first, second), 1) << "the phase waits for the battle";
    ASSERT_NE(navy.fBattle, nullptr);
    // The power is a person's, yet its side is not human: the flag tells who moves the ships, and
    // without a view nobody could click for them.
    EXPECT_FALSE(navy.fBattle->Side(1)->IsHuman());
    EXPECT_TRUE(navy.fBattle->Started());
    h.headless.drain();
    EXPECT_EQ(navy.resumed, 1);
    EXPECT_TRUE(navy.fBattle->IsOver());
}

} // namespace
} // namespace navy_test
