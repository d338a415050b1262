// The navy manager: whole and one-country rosters, the checks of every record read, the
// lists that go with their game, and the questions of the army and the shipyard.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "NavyFixture.h"
#include "economy/EconomyHooks.h"
#include "services/GameObjects.h"
#include "engine/ManagerFactories.h"
#include "services/Services.h"

namespace navy_test {
namespace {

class NavyMgrTest : public NavyFixture {
protected:
    // Three ships of the local player (two in a patrolling task force, one flagship with
    // an admiral) and one of another power, oldest first: L1, X1, L2, L3.
    void BuildNavy() {
        TShip* l1 = Ship(kFrigate, 1, kLocal, "L1");
        Ship(kIronclad, 2, kOther, "X1");
        TShip* l2 = Ship(kDreadnought, 1, kLocal, "L2");
        Ship(kShipOfTheLine, 3, kLocal, "L3");
        TAdmiral* other = NewAdmiral(kOther);
        other->fName = "Vrell";
        TAdmiral* admiral = NewAdmiral(kLocal); // the head of the list, written first
        admiral->fName = "Hale";
        admiral->fValue = 120;
        admiral->SetFlagship(l2);
        auto* force = new TTaskForce(Zone(1), kLocal);
        force->AddShip(*l1);
        force->AddShip(*l2);
        ASSERT_TRUE(force->OrderPatrol(false));
    }

    // The bytes of a roster with its three counts set and nothing else.
    static std::vector<uint8_t> Empty() { return {0, 0, 0, 0, 0, 0}; }
};

TEST_F(NavyMgrTest, TheWholeRosterRoundTrips) {
    BuildNavy();
    const std::vector<uint8_t> saved = Roster(navy, -1);

    TNavyMgr other;
    ASSERT_TRUE(ReadRoster(other, saved, -1));
    EXPECT_EQ(Roster(other, -1), saved);
    {
        TNavyScope scope(other);
        std::vector<std::string> names;
        for (const TShip* s = gShipList; s != nullptr; s = s->fNext) names.push_back(s->fName);
        EXPECT_EQ(names, (std::vector<std::string>{"L3", "L2", "X1", "L1"}));
        ASSERT_NE(other.fTaskForces, nullptr);
        EXPECT_EQ(other.fTaskForces->ShipCount(), 2);
        EXPECT_EQ(other.fTaskForces->fFlagship->fName, "L2");
        EXPECT_EQ(other.fTaskForces->fFlagship->fAdmiral->fName, "Hale");
    }
    // The running navy kept its own lists meanwhile.
    EXPECT_EQ(ShipNames(), (std::vector<std::string>{"L3", "L2", "X1", "L1"}));
    EXPECT_EQ(gNavyMgr, &navy);
}

// A ship's aggression and mark can differ from its force's (an order given to the force,
// a ship that defended); reading the ship back into its force must not take the force's.
TEST_F(NavyMgrTest, AShipReadIntoItsForceKeepsItsOwnAggressionAndMark) {
    BuildNavy();
    TShip* l1 = nullptr;
    for (TShip* s = gShipList; s != nullptr; s = s->fNext)
        if (s->fName == "L1") l1 = s;
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(l1->fTaskForce, nullptr);
    l1->fAggression = l1->fTaskForce->fAggression == 2 ? 0 : 2;
    l1->fMark = kShipDefending;
    const std::vector<uint8_t> saved = Roster(navy, -1);

    TNavyMgr other;
    ASSERT_TRUE(ReadRoster(other, saved, -1));
    EXPECT_EQ(Roster(other, -1), saved);
}

TEST_F(NavyMgrTest, AOneCountryRosterReplacesOnlyThatCountrysNavy) {
    BuildNavy();
    const std::vector<uint8_t> sent = Roster(navy, kLocal);

    // The receiver has ships of its own first: positions are the roster's, not its list's.
    TNavyMgr receiver;
    {
        TNavyScope scope(receiver);
        NewShip(kFrigate, Zone(0), kOther, "R1");
        NewShip(kFrigate, Zone(0), kLocal, "Old");
        NewShip(kFrigate, Zone(0), kOther, "R2");
    }
    ASSERT_TRUE(ReadRoster(receiver, sent, kLocal));
    TNavyScope scope(receiver);
    std::vector<std::string> names;
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext) names.push_back(s->fName);
    EXPECT_EQ(names, (std::vector<std::string>{"L3", "L2", "L1", "R2", "R1"}));
    ASSERT_EQ(receiver.TaskForceCount(), 1);
    const TTaskForce* force = receiver.fTaskForces;
    ASSERT_EQ(force->ShipCount(), 2);
    EXPECT_EQ(force->fShips[0].ship->fName, "L2");
    EXPECT_EQ(force->fShips[1].ship->fName, "L1");
    ASSERT_NE(gAdmiralList, nullptr);
    EXPECT_EQ(gAdmiralList->fName, "Hale");
    EXPECT_EQ(gAdmiralList->fFlagship->fName, "L2");
    EXPECT_EQ(gAdmiralList->fNext, nullptr);
    EXPECT_EQ(Roster(receiver, kLocal), sent);
}

// The first ship record of BuildNavy's roster starts after the ship count; its fields lie
// (from its start) class 0, aggression 2, owner 6, name 8 ("L1": a 2-byte length and two
// letters), hull 12, mark 14, experience 18, zone 20.
constexpr std::size_t kShip = 2;

void PutShort(std::vector<uint8_t>& bytes, std::size_t at, int16_t value) { std::memcpy(&bytes[at], &value, 2); }
void PutLong(std::vector<uint8_t>& bytes, std::size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }
int16_t GetShort(const std::vector<uint8_t>& bytes, std::size_t at) {
    int16_t value;
    std::memcpy(&value, &bytes[at], 2);
    return value;
}

// Where the admiral and task-force records start in BuildNavy's roster.
struct Layout {
    std::size_t admirals;   // the admiral count
    std::size_t taskForces; // the task-force count
};

Layout Find(const std::vector<uint8_t>& bytes) {
    std::size_t at = 2;
    for (int16_t n = GetShort(bytes, 0); n > 0; --n) at += 20 + static_cast<std::size_t>(GetShort(bytes, at + 8));
    Layout layout{at, 0};
    at += 2;
    for (int16_t n = GetShort(bytes, layout.admirals); n > 0; --n) at += 2 + 2 + static_cast<std::size_t>(GetShort(bytes, at + 2)) + 4;
    layout.taskForces = at;
    return layout;
}

TEST_F(NavyMgrTest, EveryBadRecordIsRefusedAndTheRunningNavyStays) {
    BuildNavy();
    const std::vector<uint8_t> good = Roster(navy, -1);
    const Layout layout = Find(good);
    const std::size_t admiral = layout.admirals + 2; // Hale, the newer admiral
    const std::size_t hale = admiral + 2 + 2 + 4; // after country and "Hale"
    const std::size_t force = layout.taskForces + 2;
    ASSERT_EQ(GetShort(good, hale), 120);

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const std::vector<Case> cases = {
        {"negative ship count", [](auto& b) { PutShort(b, 0, -1); }},
        {"more ships than records", [](auto& b) { PutShort(b, 0, 40); }},
        {"class 0", [](auto& b) { PutShort(b, kShip, 0); }},
        {"class 14", [](auto& b) { PutShort(b, kShip, 14); }},
        {"merchant class", [](auto& b) { PutShort(b, kShip, 10); }},
        {"ship aggression 3", [](auto& b) { PutLong(b, kShip + 2, 3); }},
        {"owner 7", [](auto& b) { PutShort(b, kShip + 6, 7); }},
        {"hull past the class's", [](auto& b) { PutShort(b, kShip + 12, 901); }},
        {"negative hull", [](auto& b) { PutShort(b, kShip + 12, -5); }},
        {"experience 500", [](auto& b) { PutShort(b, kShip + 18, 500); }},
        {"unknown ship zone", [](auto& b) { PutShort(b, kShip + 20, 99); }},
        {"admiral value 500", [&](auto& b) { PutShort(b, hale, 500); }},
        {"admiral value -1", [&](auto& b) { PutShort(b, hale, -1); }},
        {"admiral country 9", [&](auto& b) { PutShort(b, admiral, 9); }},
        {"negative flagship", [&](auto& b) { PutShort(b, hale + 2, -2); }},
        {"order 2", [&](auto& b) { PutLong(b, force + 4, 2); }},
        {"order 10", [&](auto& b) { PutLong(b, force + 4, 10); }},
        {"task-force aggression 3", [&](auto& b) { PutLong(b, force, 3); }},
        {"sail with no target", [&](auto& b) { PutLong(b, force + 4, kOrderSail); }},
        {"invade past the provinces", [&](auto& b) {
             PutLong(b, force + 4, kOrderInvade);
             PutShort(b, force + 8, 384);
         }},
        {"unknown task-force zone", [&](auto& b) { PutShort(b, force + 10, 77); }},
        {"task-force owner -1", [&](auto& b) { PutShort(b, force + 12, -1); }},
        {"marker off the map", [&](auto& b) { PutShort(b, force + 18, 6480); }},
        {"ship position past the list", [&](auto& b) { PutShort(b, force + 22, 4); }},
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        EXPECT_FALSE(ReadRoster(navy, bad, -1)) << c.what;
        EXPECT_EQ(Roster(navy, -1), good) << c.what;
        EXPECT_FALSE(ReadRoster(navy, bad, kLocal)) << c.what;
        EXPECT_EQ(Roster(navy, -1), good) << c.what;
    }
    EXPECT_TRUE(ReadRoster(navy, good, -1));
    EXPECT_EQ(Roster(navy, -1), good);
}

TEST_F(NavyMgrTest, SecondClaimsOnAShipOrAFlagshipArePassedOver) {
    BuildNavy();
    std::vector<uint8_t> bytes = Roster(navy, -1);
    const Layout layout = Find(bytes);
    // Vrell (the older admiral, written second) claims Hale's flagship L2 at position 1.
    const std::size_t hale = layout.admirals + 2;  // country, "Hale", value, flagship: 12 bytes
    const std::size_t vrell = hale + 12 + 2 + 2 + 5 + 2; // his flagship, after "Vrell" and the value
    ASSERT_EQ(GetShort(bytes, vrell - 2), 0);            // Vrell's value
    ASSERT_EQ(GetShort(bytes, vrell), 4);                // aboard no ship
    PutShort(bytes, vrell, 1);
    // The task force names L2 twice (position 1 then 1 again in place of L1).
    const std::size_t force = layout.taskForces + 2;
    PutShort(bytes, force + 26, GetShort(bytes, force + 22));
    ASSERT_TRUE(ReadRoster(navy, bytes, -1));
    EXPECT_EQ(navy.fTaskForces->ShipCount(), 1);
    int aboard = 0;
    for (const TAdmiral* a = gAdmiralList; a != nullptr; a = a->fNext) aboard += a->fFlagship != nullptr ? 1 : 0;
    EXPECT_EQ(aboard, 1);
    EXPECT_EQ(gAdmiralList->fName, "Hale");
    EXPECT_NE(gAdmiralList->fFlagship, nullptr);
}

TEST_F(NavyMgrTest, AnEmptyRosterEmptiesTheNavy) {
    BuildNavy();
    ASSERT_TRUE(ReadRoster(navy, Empty(), -1));
    EXPECT_EQ(gShipList, nullptr);
    EXPECT_EQ(gAdmiralList, nullptr);
    EXPECT_EQ(navy.TaskForceCount(), 0);
}

TEST_F(NavyMgrTest, TheArmyFindsTheBestFlagshipOffACoast) {
    BuildNavy();
    Zone(1)->fCoastalProvinces = {7};
    const OffshoreFlagship near = navy.FlagshipNear(kLocal, 7);
    EXPECT_TRUE(near.found);
    EXPECT_TRUE(near.hasAdmiral);
    EXPECT_EQ(near.admiralName, "Hale");
    EXPECT_EQ(near.admiralValue, 120);
    EXPECT_EQ(near.shipName, "L2");
    EXPECT_FALSE(navy.FlagshipNear(kOther, 7).found);
}

TEST_F(NavyMgrTest, TheShipyardsShipsJoinTheRunningNavy) {
    TEconomyHooks defaults;
    defaults.NewShip(kFrigate, static_cast<int16_t>(Zone(3)->fId), kLocal);
    defaults.NewShip(2, static_cast<int16_t>(Zone(3)->fId), kLocal); // a merchant: none
    ASSERT_NE(gShipList, nullptr);
    EXPECT_EQ(gShipList->fZone, Zone(3));
    EXPECT_EQ(gShipList->fNext, nullptr);
}

TEST_F(NavyMgrTest, DeletingOneCountrysNavyLeavesTheOthers) {
    BuildNavy();
    navy.DeleteNavyOf(kLocal);
    EXPECT_EQ(ShipNames(), std::vector<std::string>{"X1"});
    EXPECT_EQ(navy.TaskForceCount(), 0);
    ASSERT_NE(gAdmiralList, nullptr);
    EXPECT_EQ(gAdmiralList->fName, "Vrell");
    EXPECT_EQ(gAdmiralList->fNext, nullptr);
}

TEST(NavyFactory, TheGameFactoryMakesTheNavyManager) {
    TObject* made = GameFactory().CreateManager(GameManagerKind::kNavy);
    auto* navy = dynamic_cast<TNavyMgr*>(made);
    ASSERT_NE(navy, nullptr);
    EXPECT_NE(dynamic_cast<INavyMgr*>(made), nullptr);
    EXPECT_EQ(navy->fPhaseMarker, -1);
    EXPECT_EQ(gClassesByGunPower[0], 12);
    SetGameManager(GameManagerKind::kNavy, made);
    EXPECT_EQ(Services().navyMgr, navy);
    EXPECT_EQ(gNavyMgr, navy);
    ReplaceGameManager(GameManagerKind::kNavy, nullptr);
    EXPECT_EQ(gNavyMgr, nullptr);
    EXPECT_EQ(Services().navyMgr, nullptr);
}

} // namespace
} // namespace navy_test
