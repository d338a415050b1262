// The technology manager: the release schedule, releases and purchases, the effects on the
// great powers and their shipyards, and the saved record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../support/EnglishStrings.h"
#include "../support/PhaseHarness.h"
#include "CityFixture.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "engine/ManagerFactories.h"
#include "engine/SimMgr.h"
#include "framework/Random.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

namespace tech_test {
namespace {

using city_test::Bytes;
using city_test::ReadRecord;
using city_test::Record;

// Where the saved record's released flags and technology states start.
constexpr int kReleasedAt = 384;
// States take one byte each, a row of kTechCount per power, so the state of technology t for power
// p is at 852 + p * kTechCount + t.
constexpr int kStatesAt = 852;

// Great powers registered as countries, and a technology manager of its own.
class TechTest : public ::testing::Test {
protected:
    // The stream version is a global that the old-record test sets to 20. Resetting it here and in
    // the destructor keeps one test's version from reaching another, even when an assertion ends
    // that test early.
    TechTest() { gStreamVersion = -1; }
    ~TechTest() override {
        // Runs for each power id, whether or not the test registered a country there, and while
        // the harness h still exists, since members are destroyed after this body.
        for (int id = 0; id < kTechPowerCount; ++id) FreeCountryObject(id);
        gStreamVersion = -1;
    }

    // Registers a new power under id and frees the one there before, so a reference from an
    // earlier call with the same id is dead afterwards. The new power is handed to the country
    // table, which the destructor clears.
    TGreatPower& Power(int16_t id, bool human = false) {
        auto* power = new TGreatPower();
        power->Init(id, human ? 1 : 0);
        FreeCountryObject(id);
        SetCountryObject(id, power);
        return *power;
    }
    int16_t ShipClassOf(TGreatPower& power, int16_t kind) {
        // The cast to a reference throws std::bad_cast if the order of this kind is not a ship
        // order, so a wrong kind fails the test loudly.
        return dynamic_cast<TShipOrder&>(*power.City()->Order(kind)).ShipClass();
    }
    // Marks the technologies released, through the saved record (its released flags).
    void Release(std::initializer_list<int> techs) {
        Bytes bytes = Record(tech);
        // A flag is four bytes with the high byte first, so its value sits in the fourth: for
        // technology 7 that is 384 + 28 + 3 = 415. The other bytes are a snapshot of the current
        // state and go back unchanged, so releases add up.
        for (int t : techs) bytes.at(static_cast<size_t>(kReleasedAt + 4 * t + 3)) = 1;
        ASSERT_TRUE(ReadRecord(tech, bytes));
    }

    PhaseHarness h;
    TTechMgr tech;
};

TEST_F(TechTest, ScheduleIsUniqueAndInsideTheWindowsForManySeeds) {
    for (uint32_t seed : {0u, 1u, 2u, 7u, 12345u, 0xFFFFFFFFu}) {
        for (uint32_t step = 0; step < 400; ++step) {
            // The sum may wrap round; that is well defined for uint32_t and just gives another
            // seed.
            tech.ScheduleTechs(seed + step * 7919u);
            std::set<int16_t> turns;
            for (int16_t t = 0; t < kTechCount; ++t) {
                const int16_t turn = tech.ReleaseTurn(t);
                if (t < kFirstReleasedTech) {
                    EXPECT_EQ(turn, 0);
                    // The starting technologies share turn 0, so they must be left out before the
                    // uniqueness check below.
                    continue;
                }
                // Windows are in years and there are two turns to a year: years 1 to 2 mean turns
                // 2 to 4, both ends included.
                EXPECT_GE(turn, 2 * kTechTable[static_cast<size_t>(t)].firstYear) << t;
                EXPECT_LE(turn, 2 * kTechTable[static_cast<size_t>(t)].lastYear) << t;
                // insert reports false for a turn already in the set, which is how two
                // technologies sharing a release turn are caught.
                EXPECT_TRUE(turns.insert(turn).second) << "tech " << t << " seed " << seed + step * 7919u;
            }
        }
    }
}

TEST(TechSchedule, ATakenTurnGivesWayToTheNearestFreeOne) {
    struct Case {
        int first, last;
        std::vector<int16_t> taken;
        int16_t expected;
    };
    const std::vector<Case> cases = {
        {4, 6, {4, 5}, 6},       // one free turn in the window
        {4, 6, {5, 6}, 4},
        {4, 6, {4, 5, 6}, 3},    // the window full: just before it
        {0, 2, {0, 1, 2}, 3},    // nothing before turn 0: just after it
        {4, 6, {3, 4, 5, 6}, 7},
    };
    for (const Case& c : cases) {
        // The draw starts at a random turn of the window, but each case leaves a single right
        // answer, so the result has to be the same for every seed tried. With 4, 5 and 6 taken it
        // is 3; with 3 taken as well, 7.
        for (uint32_t seed = 0; seed < 50; ++seed) {
            TSeedRandom random(seed);
            EXPECT_EQ(DrawReleaseTurn(random, c.first, c.last, c.taken), c.expected) << c.first << " seed " << seed;
        }
    }
}

TEST_F(TechTest, ScheduleFollowsTheSecondRandomRuleAndRepeatsForASeed) {
    TSeedRandom random(4242);
    tech.ScheduleTechs(4242);
    // Technology 3 is the first one drawn, so no taken turn can push it aside and a second
    // generator with the same seed foretells it: turns 2 to 4 are three values, hence 2 + Next() %
    // 3.
    EXPECT_EQ(tech.ReleaseTurn(3), 2 + random.Next() % 3); // the first draw, window 1..2
    const TechRecord first = tech.Record();
    tech.ScheduleTechs(4242);
    // The manager already holds a schedule at the second call; an equal result shows that the old
    // turns do not count as taken.
    EXPECT_EQ(tech.Record(), first);
}

TEST_F(TechTest, ANetworkGameDrawsFromItsIdAndAnyOtherFromTheClock) {
    TTechMgr expected;
    expected.ScheduleTechs(CurrentSeconds());
    tech.DrawReleaseTurns();
    EXPECT_EQ(tech.Record(), expected.Record());

    h.Sim().fNetMode = kNetHost;
    // In a network game the game id is the seed, so managers that share the id arrive at the same
    // schedule without sending it.
    h.services.gameId = 31337;
    expected.ScheduleTechs(31337);
    tech.DrawReleaseTurns();
    EXPECT_EQ(tech.Record(), expected.Record());
}

TEST_F(TechTest, StartState) {
    for (int16_t p = 0; p < kTechPowerCount; ++p) {
        // Technologies 0 to 2 are in effect for each power from the start, which is why later
        // tests begin with technology 3 and up.
        for (int16_t t = 0; t < kTechCount; ++t) EXPECT_EQ(tech.State(t, p), t < 3 ? kTechInEffect : kTechNotOwned);
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            const bool one = c == kCoal || c == kIron || c == kGrain || c == kProduce || c == kGems || c == kGold;
            EXPECT_EQ(tech.DevLimit(p, c), one ? 1 : 0) << c;
        }
        for (int16_t k = 0; k < kCivilianKindCount; ++k) {
            EXPECT_EQ(tech.PowerHasCivKind(p, k), k == 0 || k == 1 || k == 2 || k == 4 || k == 7) << k;
        }
    }
    for (int16_t c = 0; c < kShipClassCount; ++c) EXPECT_EQ(tech.ShipClassOpen(c), c <= 4) << c;
    EXPECT_TRUE(tech.IsTechAvailable(2));
    EXPECT_FALSE(tech.IsTechAvailable(3));
    // 29 is one past the last technology; asking about it gives false.
    EXPECT_FALSE(tech.IsTechAvailable(29));
    EXPECT_EQ(tech.LastReleased(), 2);
    EXPECT_EQ(tech.NewestClassA(), 3);
    EXPECT_EQ(tech.NewestClassB(), 4);
}

TEST_F(TechTest, ReleaseMakesComputerPowersBuyAndTellsTheNews) {
    TGreatPower& computer = Power(0);
    TGreatPower& human = Power(1, true);
    computer.SetCash(100);
    human.SetCash(100);
    tech.ScheduleTechs(99);
    const int16_t turn = tech.ReleaseTurn(4);
    // The division drops a half, so this year with season 2 can only reach an even turn: a release
    // turn of 9 would give year 4 and turn 8. The assertion below stops the test if the seed ever
    // draws an odd one.
    h.Sim().fYear = static_cast<int16_t>(turn / 2);
    h.Sim().fSeason = 2; // the second turn of the year: turn 2 x year
    ASSERT_EQ(h.Sim().TurnNumber(), turn);
    // Empties the log so that the search further down sees only what the release itself wrote.
    h.services.TakeLog();
    tech.ReleaseTechs();

    EXPECT_TRUE(tech.IsTechAvailable(4));
    EXPECT_EQ(tech.LastReleased(), 4);
    EXPECT_EQ(computer.Cash(), 100 - 1500); // a treasury may go negative
    EXPECT_EQ(tech.State(4, 0), kTechBought);
    EXPECT_EQ(tech.Record().fAcquiredYear[0][4], h.Sim().fYear);
    // A release by itself takes nothing from a human power: cash and state stay as they were until
    // BuyTech is called.
    EXPECT_EQ(human.Cash(), 100);
    EXPECT_EQ(tech.State(4, 1), kTechNotOwned);
    const auto log = h.services.TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "RecordMiscEvent 999 104 1"), log.end());
}

// A client's copies of the powers played elsewhere at a release: the copy of a power the
// host's computer plays (no player holds its slot) takes the technology as the host's does,
// without paying (its money is the host's business); the copy of a power a person plays at
// another machine gets nothing (that person buys there).
TEST_F(TechTest, AClientsCopyOfTheHostsComputerPowerTakesAReleaseUnpaidAndAPersonsNothing) {
    struct CopyOfAPower : TGreatPower {
        bool IsRemote() const override { return true; }
    };
    const struct {
        const char* what;
        int32_t player; // the slot's holder; 0 none
        TTechState state;
    } cases[] = {
        {"the host's computer power", 0, kTechBought},
        {"a person's power at another machine", 77, kTechNotOwned},
    };
    h.Sim().fNetMode = kNetClient;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* copy = new CopyOfAPower();
        // Both cases set the copy up as a computer power, so the slot's holder is the one thing
        // that tells them apart.
        copy->Init(3, 0);
        FreeCountryObject(3);
        SetCountryObject(3, copy);
        h.services.slotHolders.fill(0);
        h.services.slotHolders[3] = c.player;
        copy->SetCash(100);
        // A new manager for each case; otherwise power 3 would still own technology 4 from the
        // case before.
        tech = TTechMgr();
        tech.ScheduleTechs(99);
        const int16_t turn = tech.ReleaseTurn(4);
        h.Sim().fYear = static_cast<int16_t>(turn / 2);
        h.Sim().fSeason = 2;
        ASSERT_EQ(h.Sim().TurnNumber(), turn);
        tech.ReleaseTechs();
        // The cash is unchanged in both cases, so for the computer's copy the state and the year
        // alone show the purchase.
        EXPECT_EQ(copy->Cash(), 100);
        EXPECT_EQ(tech.State(4, 3), c.state);
        EXPECT_EQ(tech.Record().fAcquiredYear[3][4], c.state == kTechBought ? h.Sim().fYear : 0);
    }
    h.Sim().fNetMode = kNetSingle;
}

TEST_F(TechTest, BuyThenUnbuyInTheSameTurnCostsNothing) {
    TGreatPower& human = Power(2, true);
    human.SetCash(5000);
    h.Sim().fYear = 5;
    Release({7});
    ASSERT_TRUE(tech.BuyTech(7, 2));
    // The price of 1500 is taken at once, when the technology is bought and not when it comes into
    // effect. UnbuyTech gives the whole sum back and clears the year.
    EXPECT_EQ(human.Cash(), 3500);
    EXPECT_EQ(tech.State(7, 2), kTechBought);
    EXPECT_EQ(tech.Record().fAcquiredYear[2][7], 5);
    EXPECT_FALSE(tech.BuyTech(7, 2)); // bought already

    ASSERT_TRUE(tech.UnbuyTech(7, 2));
    EXPECT_EQ(human.Cash(), 5000);
    EXPECT_EQ(tech.State(7, 2), kTechNotOwned);
    EXPECT_EQ(tech.Record().fAcquiredYear[2][7], 0);
    EXPECT_FALSE(tech.UnbuyTech(7, 2)); // nothing waits

    // Once in effect the purchase cannot be taken back.
    ASSERT_TRUE(tech.BuyTech(7, 2));
    // This moves the technology from bought to in effect, and with that the chance of a refund is
    // gone.
    EXPECT_EQ(tech.ApplyNextPurchasedTech(2), 7);
    EXPECT_FALSE(tech.UnbuyTech(7, 2));
    EXPECT_EQ(human.Cash(), 3500);
}

TEST_F(TechTest, PurchasesNeedTheReleaseAndThePrerequisites) {
    TGreatPower& human = Power(0, true);
    // The treasury stays at 0 throughout, yet the last purchase succeeds: BuyTech refuses for a
    // missing release or prerequisite, not for lack of money.
    human.SetCash(0);
    Release({7, 8, 3});

    EXPECT_FALSE(tech.BuyTech(4, 0)); // not released
    EXPECT_FALSE(tech.BuyTech(8, 0)); // needs 7 and 3
    EXPECT_EQ(human.Cash(), 0);

    struct Case {
        std::vector<int16_t> inEffect;
        int16_t first, second;
    };
    // Technology 8 needs 7 and 3. A 0 means nothing is missing, and a single gap is reported in
    // first, so with 7 in effect the answer is 3 and 0, not 0 and 3. That lets the check below
    // treat first == 0 as having all prerequisites.
    for (const Case& c : std::vector<Case>{{{}, 7, 3}, {{7}, 3, 0}, {{3}, 7, 0}, {{3, 7}, 0, 0}}) {
        TTechMgr fresh;
        for (int16_t t : c.inEffect) fresh.ApplyTech(t, 0);
        // Started at -1 so that a result the function failed to write could not pass for the 0
        // that means none.
        int16_t first = -1;
        int16_t second = -1;
        fresh.MissingPrerequisites(8, 0, first, second);
        EXPECT_EQ(first, c.first) << c.inEffect.size();
        EXPECT_EQ(second, c.second) << c.inEffect.size();
        EXPECT_EQ(fresh.HasPrerequisites(8, 0), c.first == 0);
    }
    EXPECT_TRUE(tech.HasPrerequisites(4, 0)); // no prerequisite
    EXPECT_TRUE(tech.HasPrerequisites(10, 0)); // 2 is owned from the start
    // ApplyTech puts a technology straight into effect, with no purchase and no payment, which is
    // enough to count as a prerequisite.
    tech.ApplyTech(7, 0);
    tech.ApplyTech(3, 0);
    EXPECT_TRUE(tech.BuyTech(8, 0));
}

TEST_F(TechTest, AppliesTheLowestBoughtFirst) {
    Power(3);
    Bytes bytes = Record(tech);
    // Marks three technologies of power 3 as bought, out of order, by writing their state bytes.
    // They must still come into effect by number, 4, 9 and 20, one for each call.
    for (int t : {9, 4, 20}) bytes[static_cast<size_t>(kStatesAt + 3 * kTechCount + t)] = kTechBought;
    ASSERT_TRUE(ReadRecord(tech, bytes));
    EXPECT_EQ(tech.ApplyNextPurchasedTech(3), 4);
    EXPECT_EQ(tech.ApplyNextPurchasedTech(3), 9);
    EXPECT_EQ(tech.ApplyNextPurchasedTech(3), 20);
    EXPECT_EQ(tech.ApplyNextPurchasedTech(3), -1);
    // Power 7 is past the last power, and the answer is the same -1 as for a power with nothing
    // waiting.
    EXPECT_EQ(tech.ApplyNextPurchasedTech(7), -1);
    EXPECT_EQ(tech.State(20, 3), kTechInEffect);
}

TEST_F(TechTest, ShipClassesComeIntoTheShipyard) {
    struct Case {
        std::vector<int16_t> techs;
        std::vector<std::pair<int16_t, int16_t>> orders; // kind, class (0 none)
        std::vector<int16_t> closed;
        int16_t newestA, newestB;
    };
    // A new class takes its slot and may push the old one along. With 15, slot 50 goes from class
    // 4 to 8 and class 4 moves to 48; with 21 after it, class 9 takes 50, class 8 moves to 48 and
    // class 4 drops out, so it is closed.
    const std::vector<Case> cases = {
        {{15}, {{50, 8}, {48, 4}}, {}, 3, 8},
        {{15, 21}, {{50, 9}, {48, 8}, {47, 3}}, {4}, 3, 9},
        {{4}, {{46, 6}}, {}, 3, 4},
        {{9}, {{49, 7}, {45, 5}, {47, 3}}, {}, 7, 4},
        {{4, 9, 24}, {{43, 5}, {44, 6}, {45, 10}, {46, 0}, {47, 7}, {49, 11}}, {3}, 11, 4},
        {{4, 9, 24, 15, 21, 27}, {{50, 12}, {49, 13}, {48, 9}, {47, 11}}, {3, 4, 8, 7}, 13, 12},
    };
    for (const Case& c : cases) {
        TTechMgr fresh;
        // A new power per case gives a shipyard with its starting slots, since ApplyTech
        // rearranges them in place.
        TGreatPower& power = Power(1);
        for (int16_t t : c.techs) fresh.ApplyTech(t, 1);
        const std::string label = "last " + std::to_string(c.techs.back());
        for (auto [kind, shipClass] : c.orders) EXPECT_EQ(ShipClassOf(power, kind), shipClass) << label << " kind " << kind;
        for (int16_t closed : c.closed) {
            // Open and owned are separate: a class pushed out of the shipyard is no longer open,
            // but the power keeps its own flag for it.
            EXPECT_FALSE(fresh.ShipClassOpen(closed)) << label << " class " << closed;
            EXPECT_TRUE(fresh.PowerHasShipClass(1, closed)) << label << " class " << closed; // what it owns stays
        }
        EXPECT_EQ(fresh.NewestClassA(), c.newestA) << label;
        EXPECT_EQ(fresh.NewestClassB(), c.newestB) << label;
        EXPECT_FALSE(fresh.PowerHasShipClass(2, 8)) << label; // another power's shipyard is its own
    }
}

// A technology that brings a class into the shipyard retires the power's warships of
// classes it never had (say, ships taken from another power): they are scrapped, the levels
// of their crews (experience / 100, added up) are shared among the ships it keeps, and the
// person playing the power here is told once how many went. Another power's ships stay.
TEST_F(TechTest, ANewClassRetiresTheShipsOfClassesThePowerNeverHad) {
    // The expected messages are English text, so the English strings must be loaded before any
    // technology is applied.
    ScopedEnglishStrings english;
    ASSERT_TRUE(english.Opened());
    using ClassAndExperience = std::pair<int16_t, int16_t>;
    struct Case {
        const char* name;
        int16_t tech;
        bool playedHere;
        bool inOneTaskForce;
        std::vector<ClassAndExperience> ships; // power 1's
        std::vector<ClassAndExperience> kept;  // sorted
        std::vector<std::string> told;
    };
    const std::string someLeft = "Obsolete warships scrapped: 2. Their crews' experience passes to the ships still in service.";
    // In the first case classes 13 and 8 go. Their levels are 320 / 100 = 3 and 199 / 100 = 1,
    // fractions dropped; the sum of 4 is shared by two ships, so each gains 2 points of
    // experience: 250 becomes 252 and 40 becomes 42.
    const std::vector<Case> cases = {
        {"loose ships, some left", 4, true, false, {{3, 250}, {13, 320}, {4, 40}, {8, 199}}, {{3, 252}, {4, 42}},
         {"ShowMessage \"" + someLeft + "\""}},
        {"one task force, some left", 4, true, true, {{13, 320}, {3, 250}, {8, 199}, {4, 40}}, {{3, 252}, {4, 42}},
         {"ShowMessage \"" + someLeft + "\""}},
        {"none left", 4, true, true, {{13, 499}, {12, 0}}, {},
         {"ShowMessage \"Obsolete warships scrapped: 2. Your navy has no warship left.\""}},
        {"a computer's power", 4, false, false, {{13, 300}, {3, 0}}, {{3, 3}}, {}},
        {"nothing to retire", 4, true, false, {{3, 150}, {4, 0}}, {{3, 150}, {4, 0}}, {}},
        // Classes 7 and then 5: the class-8 ship goes with the first, the second finds
        // nothing more; the class-7 ship stays, its class opened first.
        {"two classes at once", 9, true, false, {{8, 400}, {7, 200}, {3, 0}}, {{3, 2}, {7, 202}},
         {"ShowMessage \"Obsolete warships scrapped: 1. Their crews' experience passes to the ships still in service.\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTechMgr fresh;
        Power(1);
        Power(2);
        // The message is for the power played on this machine. With power 2 as the local one,
        // power 1's ships are scrapped without a word.
        h.Sim().fLocalPower = c.playedHere ? 1 : 2;
        TTaskForce* force = c.inOneTaskForce ? new TTaskForce(nullptr, 1) : nullptr;
        for (auto [shipClass, experience] : c.ships) {
            TShip* ship = NewShip(shipClass, nullptr, 1, nullptr);
            ASSERT_NE(ship, nullptr);
            ship->fExperience = experience;
            if (force != nullptr) force->AddShip(*ship);
        }
        // Power 2 never had class 13 either, but the technology is applied to power 1, so this
        // ship must survive with its experience untouched.
        TShip* other = NewShip(13, nullptr, 2, nullptr);
        other->fExperience = 100;
        h.services.TakeLog();

        fresh.ApplyTech(c.tech, 1);

        std::vector<ClassAndExperience> kept;
        std::vector<const TShip*> others;
        for (const TShip* ship = FirstShip(); ship != nullptr; ship = ship->fNext) {
            if (ship->fOwner != 1) {
                others.push_back(ship);
                continue;
            }
            kept.emplace_back(ship->fClass, ship->fExperience);
            // Survivors stay in the task force they were in; for loose ships force is null and
            // must remain so.
            EXPECT_EQ(ship->fTaskForce, force);
        }
        // The order of the ship list is not what is tested, so both sides are compared sorted.
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept);
        ASSERT_EQ(others, std::vector<const TShip*>{other});
        EXPECT_EQ(other->fExperience, 100);
        std::vector<std::string> told;
        for (const std::string& line : h.services.TakeLog()) {
            // rfind with position 0 tests whether the line starts with the word; other log lines
            // are ignored. The full comparison below also catches a message told twice.
            if (line.rfind("ShowMessage", 0) == 0) told.push_back(line);
        }
        EXPECT_EQ(told, c.told);
        if (force != nullptr) {
            // The count has to fall with the scrapped ships, which shows that they were taken out
            // of the force as well as out of the ship list.
            EXPECT_EQ(force->ShipCount(), static_cast<int32_t>(c.kept.size()));
            force->Free();
        }
        while (FirstShip() != nullptr) FirstShip()->Free();
    }
}

TEST_F(TechTest, ShipClassesOpenWithoutACity) {
    // With no country there is no shipyard to change, but the open class and the power's own flag
    // must be set all the same.
    tech.ApplyTech(15, 5); // no country 5
    EXPECT_TRUE(tech.ShipClassOpen(8));
    EXPECT_TRUE(tech.PowerHasShipClass(5, 8));
}

TEST_F(TechTest, DevelopmentLimitsAndCivilianKinds) {
    // technologies applied in order, commodity, limit
    const std::vector<std::tuple<std::vector<int16_t>, int16_t, int16_t>> limits = {
        {{3}, kCotton, 1},        {{3, 8}, kCotton, 2},       {{3, 8, 16}, kCotton, 3},
        {{7}, kWool, 1},          {{7}, kLivestock, 1},       {{20}, kLivestock, 2},
        {{26}, kLivestock, 3},    {{5}, kGems, 2},            {{5, 23}, kGold, 3},
        {{6}, kTimber, 1},        {{12}, kTimber, 2},         {{23}, kTimber, 3},
        {{10}, kProduce, 2},      {{17}, kGrain, 3},          {{18}, kProduce, 3},
        {{19}, kOil, 1},          {{19, 26}, kOil, 2},        {{28}, kOil, 3},
        {{11, 13, 14, 22, 25}, kOil, 0},
    };
    for (const auto& [techs, commodity, limit] : limits) {
        TTechMgr fresh;
        for (int16_t t : techs) fresh.ApplyTech(t, 4);
        // A technology sets the limit to its own level instead of adding one: 28 alone takes oil
        // from 0 to 3, and 20 alone takes livestock from 0 to 2. The last row lists technologies
        // that leave oil at 0.
        EXPECT_EQ(fresh.DevLimit(4, commodity), limit) << techs.back() << " commodity " << commodity;
        EXPECT_EQ(fresh.DevLimit(3, commodity), TTechMgr().DevLimit(3, commodity)); // per power
    }
    for (auto [t, kind] : {std::pair<int16_t, int16_t>{6, 3}, {7, 5}, {19, 8}}) {
        TTechMgr fresh;
        EXPECT_FALSE(fresh.PowerHasCivKind(4, kind));
        fresh.ApplyTech(t, 4);
        EXPECT_TRUE(fresh.PowerHasCivKind(4, kind)) << t;
        EXPECT_FALSE(fresh.PowerHasCivKind(3, kind)) << t;
    }
}

TEST_F(TechTest, NoTechnologyChangesTheUnitTypesOrSlots) {
    TGreatPower& power = Power(0);
    const auto units = [&] {
        std::vector<int16_t> products;
        for (int16_t kind = kFirstUnitOrder; kind <= kLastCivilianOrder; ++kind) {
            // Some kinds in this range may have no order, and the null result is skipped. The list
            // then holds the products in order of kind, so any change of type or slot shows up
            // when the two lists are compared.
            if (const TProductionOrder* order = power.City()->Order(kind)) products.push_back(order->Product());
        }
        return products;
    };
    const std::vector<int16_t> before = units();
    const TechRecord start = tech.Record();
    for (int16_t t = 0; t < kTechCount; ++t) tech.ApplyTech(t, 0);
    EXPECT_EQ(units(), before);
    EXPECT_EQ(tech.Record().fUnitSlots, start.fUnitSlots);
    EXPECT_EQ(tech.Record().fUnitTypeOpen, start.fUnitTypeOpen);
    for (int16_t u = 0; u < kUnitTypeCount; ++u) EXPECT_EQ(tech.PowerHasUnitType(0, u), u <= 7 || u == 24) << u;

    // Applying again changes nothing.
    const TechRecord applied = tech.Record();
    // Goes over technologies that are all in effect by now; comparing the whole record shows that
    // repeating them has no side effect, such as a limit raised twice.
    for (int16_t t = 0; t < kTechCount; ++t) tech.ApplyTech(t, 0);
    EXPECT_EQ(tech.Record(), applied);
}

TEST_F(TechTest, RecordRoundTrips) {
    Power(1);
    tech.ScheduleTechs(77);
    for (int16_t t : {4, 9, 15, 19}) tech.ApplyTech(t, 1);
    h.Sim().fYear = 12;
    Power(2, true);
    tech.ApplyTech(7, 2);
    tech.ApplyTech(3, 2);
    Bytes bytes = Record(tech);
    // The tail of the record accounts for the size: development limits start at 2945 and take 7
    // powers x 23 commodities x 2 bytes = 322, which gives 3267, and the last released technology
    // adds 2.
    ASSERT_EQ(bytes.size(), 3269u);

    TTechMgr read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_EQ(read.Record(), tech.Record());
    EXPECT_EQ(Record(read), bytes);
}

TEST_F(TechTest, OldRecordsKeepTheStartValuesOfWhatTheyLack) {
    // A version 20 record: the first items in machine order with one row of limits, then the
    // unit slots.
    tech.ScheduleTechs(5);
    Bytes bytes;
    // Writes the low byte first, unlike the current record, which has the high byte first; le32
    // builds on it and puts the low half first.
    const auto le16 = [&](int v) { bytes.insert(bytes.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); };
    const auto le32 = [&](int v) { le16(v & 0xFFFF); le16(v >> 16); };
    for (int16_t t = 0; t < kTechCount; ++t) le16(tech.ReleaseTurn(t));
    // One row of limits serves all powers, so timber's 2 is looked up below for power 6, the last
    // one.
    for (int c = 0; c < kCommodityCount; ++c) le16(c == kTimber ? 2 : 0);
    le16(7);
    le16(8);
    for (int t = 0; t < kTechCount; ++t) le32(t < 5 ? 1 : 0);
    for (int c = 0; c < kShipClassCount; ++c) le32(c <= 8 ? 1 : 0);
    for (int u = 0; u < kUnitTypeCount; ++u) le32(u <= 7 || u == 24 ? 1 : 0);
    for (int k = 0; k < kCivilianKindCount; ++k) le32(k <= 4 ? 1 : 0);
    // The unit slots have the high byte first even in this old record, so the bytes 0, 1 mean 1.
    for (int i = 0; i < kTechPowerCount * kUnitSlotCount; ++i) bytes.insert(bytes.end(), {0, 1});

    // The reader picks the layout by this global, so it is set just for this read and put back
    // before the other checks.
    gStreamVersion = 20;
    TTechMgr read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    gStreamVersion = -1;
    EXPECT_EQ(read.Record().fReleaseTurn, tech.Record().fReleaseTurn);
    EXPECT_EQ(read.DevLimit(6, kTimber), 2);
    // Coal starts at 1 in a new manager, so the 0 proves that the record's row replaced the
    // starting limits.
    EXPECT_EQ(read.DevLimit(6, kCoal), 0);
    EXPECT_EQ(read.NewestClassB(), 8);
    EXPECT_TRUE(read.IsTechAvailable(4));
    EXPECT_TRUE(read.ShipClassOpen(8));
    EXPECT_EQ(read.Record().fUnitSlots[3][9], 1);
    EXPECT_EQ(read.State(2, 0), kTechInEffect); // not in the record: the start state
    // Technologies 3 and 4 are flagged as released, yet this stays at its starting value: the old
    // record does not hold it and it is not worked out from the flags.
    EXPECT_EQ(read.LastReleased(), 2);
}

TEST_F(TechTest, BadRecordsAreRefusedAndChangeNothing) {
    tech.ScheduleTechs(3);
    const Bytes good = Record(tech);
    // offset, byte: each makes one value impossible
    const std::vector<std::pair<size_t, uint8_t>> faults = {
        {0, 0x80},              // a negative release turn
        {2945 + 1, 4},          // a development limit above 3
        {2945, 0xFF},           // a negative development limit
        {380, 14},              // no ship class 14
        {384 + 3, 2},           // a released flag that is neither 0 nor 1
        {500 + 3, 2},           // an open-class flag
        {556 + 3, 2},           // an open-type flag
        {676 + 3, 2},           // an open-kind flag
        {712 + 1, 30},          // no unit type 30
        {852 + 5, 3},           // no technology state 3
        {1055 + 3, 5},          // a power's class flag
        {1447 + 3, 5},          // a power's type flag
        {2287 + 3, 5},          // a power's kind flag
        {2539, 0x80},           // a negative year
        {3267, 29},             // no technology 29
    };
    for (const auto& [at, value] : faults) {
        Bytes bad = good;
        bad.at(at) = value;
        EXPECT_FALSE(ReadRecord(tech, bad)) << at;
        // Some faults lie close to the end, after thousands of good bytes, so the reader must
        // check the whole record before any of it reaches the manager.
        EXPECT_EQ(Record(tech), good) << at;
    }
    EXPECT_FALSE(ReadRecord(tech, Bytes(good.begin(), good.end() - 1)));
    EXPECT_EQ(Record(tech), good);
}

TEST(TechFactory, TheGameFactoryMakesTheTechnologyManager) {
    TObject* made = GameFactory().CreateManager(GameManagerKind::kTech);
    // The factory returns a plain TObject pointer; the cast confirms the real type, and the
    // assertion stops the test before a null pointer is used.
    auto* tech = dynamic_cast<TTechMgr*>(made);
    ASSERT_NE(tech, nullptr);
    EXPECT_TRUE(tech->IsTechAvailable(0));
    FreeObject(made);
}

} // namespace
} // namespace tech_test
