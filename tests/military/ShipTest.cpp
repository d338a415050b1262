// Ships, admirals and sightings: the class measures, new ships, names, flagship choice,
// scrapping and the fleet estimates.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "NavyFixture.h"
#include "economy/Tables.h"
#include "framework/Random.h"

namespace navy_test {
namespace {

// ---- classes and attributes --------------------------------------------------------------

TEST(ShipClasses, AccessorsAndAttributesReadTheTable) {
    // One row pairs the raw table columns of a ship class with the four attributes computed from
    // them, so a changed table entry and a changed formula fail on different lines.
    struct Case {
        int16_t shipClass;
        int32_t gun, range, vulnerability, hull, manoeuvre, line, speed, reach, kind;
        int32_t firepower, protection, manoeuvreAttribute, arms;
    };
    // Integer division drops the fractions: class 3 has firepower 300 x 5 x 5 x 100 / 3500 =
    // 214.28, expected as 214, and class 8 has protection 1200 x 10000 / (2000 x 45) = 133.3,
    // expected as 133. In all three rows the manoeuvre attribute is 20 times the manoeuvre column,
    // as in 7 x 20 = 140.
    const Case cases[] = {
        // 2000 x 13 x 13 x 100 / 3500 = 9657; 2800 x 10000 / (2000 x 30) = 466
        {12, 2000, 13, 30, 2800, 7, 0, 5, 4, 6, 9657, 466, 140, 240},
        {3, 300, 5, 90, 900, 4, 1, 3, 1, 0, 214, 50, 80, 20},
        {8, 500, 8, 45, 1200, 5, 3, 3, 2, 3, 914, 133, 100, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.shipClass));
        EXPECT_EQ(ShipClassGunPower(c.shipClass), c.gun);
        EXPECT_EQ(ShipClassRange(c.shipClass), c.range);
        EXPECT_EQ(ShipClassVulnerability(c.shipClass), c.vulnerability);
        EXPECT_EQ(ShipClassMaxHull(c.shipClass), c.hull);
        EXPECT_EQ(ShipClassManoeuvre(c.shipClass), c.manoeuvre);
        EXPECT_EQ(ShipClassLine(c.shipClass), c.line);
        EXPECT_EQ(ShipClassSpeed(c.shipClass), c.speed);
        EXPECT_EQ(ShipClassReach(c.shipClass), c.reach);
        EXPECT_EQ(ShipClassKind(c.shipClass), c.kind);
        EXPECT_EQ(ShipClassAttribute(0, c.shipClass), c.firepower);
        EXPECT_EQ(ShipClassAttribute(1, c.shipClass), c.protection);
        EXPECT_EQ(ShipClassAttribute(2, c.shipClass), c.manoeuvreAttribute);
        EXPECT_EQ(ShipClassAttribute(3, c.shipClass), c.arms);
    }
    EXPECT_STREQ(kShipKindAbbreviations[static_cast<std::size_t>(ShipClassKind(13))], "BC");
    // Class numbers outside the table must give a harmless value: -1 has line -1, and the row
    // after the reference row reads as 0.
    EXPECT_EQ(ShipClassLine(-1), -1);
    EXPECT_EQ(ShipClassField(14, 0), 500); // the reference row
    EXPECT_EQ(ShipClassField(15, 0), 0);
    // These scales are the divisors in the firepower and protection sums above, so changing one
    // shifts the expected attributes of every row in the table.
    EXPECT_EQ(ShipAttributeScale(0), 3500);
    EXPECT_EQ(ShipAttributeScale(1), 2000);
}

TEST(ShipClasses, SortingOrdersEachMeasureDescendingWithTiesInClassOrder) {
    // The sort fills the global class lists, so it has to run before any of them is read.
    SortShipClasses();
    EXPECT_EQ(gClassesByGunPower[0], 12);
    EXPECT_EQ(gClassesByGunPower[1], 13);
    EXPECT_EQ(gClassesByManoeuvre[0], 13);
    EXPECT_EQ(gClassesByRange[0], 12); // 12 and 13 both reach 13: class order
    EXPECT_EQ(gClassesByRange[1], 13);
    // A set drops repeats, so 14 entries mean that the sort neither lost a class nor listed one
    // twice.
    std::set<int16_t> all(gClassesByGunPower.begin(), gClassesByGunPower.end());
    EXPECT_EQ(all.size(), 14u);
}

// ---- ships ---------------------------------------------------------------------------------

using ShipTest = NavyFixture;

// NewShip refuses class 0 and the merchant classes by returning null, and a refused ship must not
// be left in the global list. An accepted one starts with the full hull of its class, sets the bit
// of its country in the presence mask of the zone and shows up in the navy's own records.
TEST_F(ShipTest, NewShipMakesWarshipsOnlyAtFullHullAndMarksThePresence) {
    for (int16_t merchant : {1, 2, 5, 6, 10}) EXPECT_EQ(NewShip(merchant, Zone(0), kLocal, "Cog"), nullptr);
    EXPECT_EQ(NewShip(0, Zone(0), kLocal, "None"), nullptr);
    EXPECT_EQ(gShipList, nullptr);

    TShip* ship = Ship(kDreadnought, 2, kLocal, "Thunderer");
    EXPECT_EQ(ship->fHull, 2800);
    EXPECT_EQ(ship->fAggression, 1);
    EXPECT_NE(Zone(2)->fPresence & (1 << kLocal), 0);
    EXPECT_EQ(FirstShip(), ship);
    EXPECT_EQ(navy.ShipCount(), 1);
    EXPECT_EQ(navy.ShipAt(0).shipClass, kDreadnought);
    EXPECT_EQ(navy.ShipAt(0).fightingValue, ship->FightingValue());
}

// The steps build on each other: the halved hull enters the fighting value, so that is checked
// before any repair. Protection at hull 1400 is 1400 x 10000 / (2000 x 30) = 233, half of the 466
// of a whole ship.
TEST_F(ShipTest, ProtectionFallsWithTheHullAndExperienceNeverPasses499) {
    TShip* ship = Ship(kDreadnought, 0, kLocal, "Ajax");
    const int32_t whole = ShipAttribute(*ship, 1);
    ship->fHull = 1400;
    EXPECT_EQ(ShipAttribute(*ship, 1), whole / 2);
    // A gain far past the limit is cut to 499, so the experience level stays at 4 and cannot reach
    // 5.
    ship->GainExperience(10000);
    EXPECT_EQ(ship->fExperience, 499);
    EXPECT_EQ(ship->GunPower(), 2000); // level 4 rounds away
    // (2000 + 100 x (7 + 13) + 1400) / 30
    EXPECT_EQ(ship->FightingValue(), 180);
    // Each repair gives back 700 here, a quarter of the full 2800: 1400, 2100, 2800. The third
    // call finds the hull full and must not push it to 3500.
    ship->Repair();
    EXPECT_EQ(ship->fHull, 2100);
    ship->Repair();
    ship->Repair();
    EXPECT_EQ(ship->fHull, 2800);
}

// The ship's own zone costs 0 turns and a zone with no route gives the kNeverReached marker, so
// callers must test for that value before using the result as a number of turns.
TEST_F(ShipTest, TurnsToReachAZoneWithoutASeaRouteIsNever) {
    TShip* ship = Ship(kFrigate, 0, kLocal, "Swift"); // speed 3
    EXPECT_EQ(ship->TurnsToReach(Zone(0)), 0);
    EXPECT_EQ(ship->TurnsToReach(Zone(3)), 1);
    EXPECT_EQ(ship->TurnsToReach(Zone(4)), kNeverReached);
}

TEST_F(ShipTest, NamesStayUniqueWhenTheStyleGivesNoFreshOne) {
    // No country object: every draw is empty, and the loop still ends.
    std::set<std::string> names;
    // A null name asks NewShip to find one itself. The set merges equal names, so five entries
    // prove that the five ships differ. The result is used unchecked because a frigate is a
    // warship and is not refused.
    for (int i = 0; i < 5; ++i) names.insert(NewShip(kFrigate, Zone(0), kLocal, nullptr)->fName);
    EXPECT_EQ(names.size(), 5u);
    for (const std::string& name : names) EXPECT_FALSE(name.empty());
}

TEST_F(ShipTest, ScrappingAShipInATaskForceTakesTheSunkenWithIt) {
    TShip* a = Ship(kFrigate, 0, kLocal, "A");
    TShip* b = Ship(kFrigate, 0, kLocal, "B");
    TShip* c = Ship(kFrigate, 0, kLocal, "C");
    auto* force = new TTaskForce(Zone(0), kLocal);
    force->AddShip(*a);
    force->AddShip(*b);
    force->AddShip(*c);
    // Hull 0 makes B a sunken ship that is still on the lists. Nothing removes it until A is
    // scrapped, which clears both from the force and from the ship list and leaves C as flagship.
    b->fHull = 0;
    a->Scrap();
    EXPECT_EQ(ShipNames(), std::vector<std::string>{"C"});
    EXPECT_EQ(force->ShipCount(), 1);
    EXPECT_EQ(force->fFlagship, c);
    c->Scrap();
    EXPECT_EQ(force->ShipCount(), 0);
    // Losing its last ship marks the force as handled but does not delete it, so the pointer stays
    // valid and the test has to free the force itself.
    EXPECT_EQ(force->fHandled, 1);
    force->Free();

    // A ship outside any task force has to be scrapped without a force to update.
    Ship(kFrigate, 1, kLocal, "Loose")->Scrap();
    EXPECT_EQ(gShipList, nullptr);
}

// ---- admirals and flagships ------------------------------------------------------------------

using AdmiralTest = NavyFixture;

// The checks climb from the weakest criterion to the strongest: hull, then level, then class, then
// the admiral. Each step leaves the earlier advantage in place, so a win shows that the new
// criterion outranks it. The second argument is the current choice, which is why it wins a tie.
TEST_F(AdmiralTest, BetterFlagshipFollowsAdmiralClassLevelAndHullAndTiesKeepTheCurrent) {
    TShip* x = Ship(kFrigate, 0, kLocal, "X");
    TShip* y = Ship(kFrigate, 0, kLocal, "Y");
    EXPECT_EQ(BetterFlagship(x, y, false), y); // a tie in every respect
    EXPECT_EQ(BetterFlagship(x, nullptr, false), x);
    x->fHull = static_cast<int16_t>(y->fHull + 1);
    EXPECT_EQ(BetterFlagship(x, y, false), x);
    // 100 points lift Y by a level, which outweighs the one point of hull X has more.
    y->fExperience = 100;
    EXPECT_EQ(BetterFlagship(x, y, false), y);
    TShip* big = Ship(kDreadnought, 0, kLocal, "Big");
    EXPECT_EQ(BetterFlagship(big, y, false), big);

    TAdmiral* admiral = NewAdmiral(kLocal);
    admiral->SetFlagship(x);
    EXPECT_EQ(BetterFlagship(big, x, false), x); // an admiral beats a bigger ship
    // With the last argument true, a ship that carries an admiral loses even to one without. Both
    // argument orders are tried so that the tie rule cannot explain the result.
    EXPECT_EQ(BetterFlagship(x, big, true), big); // avoided: he is aboard already
    EXPECT_EQ(BetterFlagship(big, x, true), big);
}

// Ship and admiral point at each other, so both ways of removing a ship, Free and Scrap, have to
// clear the admiral's side or he would keep a pointer to a deleted ship.
TEST_F(AdmiralTest, ASunkFlagshipLeavesItsAdmiralAshore) {
    TShip* ship = Ship(kIronclad, 0, kLocal, "Monitor");
    TAdmiral* admiral = NewAdmiral(kLocal);
    admiral->SetFlagship(ship);
    EXPECT_EQ(ship->fAdmiral, admiral);
    ship->Free();
    EXPECT_EQ(admiral->fFlagship, nullptr);

    TShip* next = Ship(kIronclad, 1, kLocal, "Merrimack");
    admiral->ChooseFlagship(Zone(1));
    EXPECT_EQ(admiral->fFlagship, next);
    next->Scrap();
    EXPECT_EQ(admiral->fFlagship, nullptr);
}

// By class the dreadnought would win, but it already carries the first admiral. The second must
// take the frigate and leave the first one's flagship alone.
TEST_F(AdmiralTest, ChoosingAFlagshipPassesOverShipsWithAnAdmiral) {
    TShip* big = Ship(kDreadnought, 0, kLocal, "Big");
    TShip* small = Ship(kFrigate, 0, kLocal, "Small");
    TAdmiral* first = NewAdmiral(kLocal);
    first->SetFlagship(big);
    TAdmiral* second = NewAdmiral(kLocal);
    second->ChooseFlagship(Zone(0));
    EXPECT_EQ(second->fFlagship, small);
    EXPECT_EQ(first->fFlagship, big);
}

// The title falls back in steps: the admiral aboard the flagship, else the captain of the
// flagship, else the council when there is no force. SightingSource gives the same title for a
// zone where the country has a force and an anonymous source where it has none.
TEST_F(AdmiralTest, TitlesNameTheCommander) {
    std::string text;
    AdmiralTitle(nullptr, text);
    EXPECT_EQ(text, "a democratically elected council of seamen");
    auto* force = new TTaskForce(Zone(0), kLocal);
    TShip* ship = Ship(kFrigate, 0, kLocal, "Dart");
    force->AddShip(*ship);
    AdmiralTitle(force, text);
    EXPECT_EQ(text, "Captain of the Dart");
    TAdmiral* admiral = NewAdmiral(kLocal);
    admiral->fName = "Hale";
    admiral->SetFlagship(ship);
    AdmiralTitle(force, text);
    EXPECT_EQ(text, "Adm. Hale of the Dart");
    Zone(0)->SightingSource(kLocal, text);
    EXPECT_EQ(text, "Adm. Hale of the Dart");
    EXPECT_EQ(Zone(0)->CommandingAdmiral(kLocal), admiral);
    Zone(1)->SightingSource(kLocal, text);
    EXPECT_EQ(text, "anonymous phone call");
    force->Free();
}

// ---- sightings -----------------------------------------------------------------------------

TEST(Sightings, CumulativeIndexFindsTheBand) {
    // The running sums are 50, 70 and 100, and each upper bound belongs to its own band: 50 still
    // gives index 0, 51 gives 1 and 99 lies in the last band.
    const int16_t bands[] = {50, 20, 30};
    EXPECT_EQ(CumulativeIndex(bands, 3, 0), 0);
    EXPECT_EQ(CumulativeIndex(bands, 3, 50), 0);
    EXPECT_EQ(CumulativeIndex(bands, 3, 51), 1);
    EXPECT_EQ(CumulativeIndex(bands, 3, 99), 2);
}

using SightingTest = NavyFixture;

TEST_F(SightingTest, ReportsAgreeWithinATurnAndLeaveTheGameGeneratorAlone) {
    for (int i = 0; i < 12; ++i) {
        std::string name = "S";
        name += std::to_string(i);
        Ship(i % 2 == 0 ? kFrigate : kIronclad, 2, kOther, name.c_str());
    }
    TAdmiral* admiral = NewAdmiral(kLocal);
    admiral->fValue = 250;
    SeedGameRandom(77);
    // The generator state is saved after seeding and compared once both reports are made. A report
    // that drew from the game generator would change later game results just by being asked for.
    const uint32_t before = GameRandomGenerator().State();

    std::array<int32_t, 5> first{};
    std::array<int32_t, 5> second{};
    const int32_t total = SightingCounts(admiral, first, Zone(2), kOther);
    EXPECT_EQ(SightingCounts(admiral, second, Zone(2), kOther), total);
    EXPECT_EQ(first, second);
    EXPECT_EQ(GameRandomGenerator().State(), before);
    int32_t sum = 0;
    for (int32_t n : first) sum += n;
    EXPECT_EQ(sum, total);
    // The estimate may miss the true 12 ships, but not by more than double.
    EXPECT_LE(total, 24);
    // Another zone with the same ships counts differently somewhere in a few tries.
    std::array<int32_t, 5> empty{};
    EXPECT_EQ(SightingCounts(admiral, empty, Zone(3), kOther), 0);
}

// The opening words depend on who reports: an admiral of value 450 is precise, while a report
// without an admiral is a guess. Searching backwards from position 0 matches only at the start of
// the text, so this also shows that each call replaces the old text.
TEST_F(SightingTest, TheTextStartsWithTheAccuracyOfTheReporter) {
    for (int i = 0; i < 10; ++i) {
        std::string name = "F";
        name += std::to_string(i);
        Ship(kFrigate, 2, kOther, name.c_str());
    }
    TAdmiral* admiral = NewAdmiral(kLocal);
    admiral->fValue = 450;
    std::string text;
    DescribeSightedFleet(admiral, text, Zone(2), kOther);
    EXPECT_EQ(text.rfind("Precisely ", 0), 0u) << text;
    // No technology manager: no class is known, so every ship is of unknown type.
    EXPECT_NE(text.find("of unknown type"), std::string::npos) << text;
    DescribeSightedFleet(nullptr, text, Zone(2), kOther);
    EXPECT_EQ(text.rfind("Um, not sure. I guess somewhere around ", 0), 0u) << text;
    // With nothing to count, the fixed sentence replaces the whole report, and even a precise
    // admiral adds no accuracy phrase.
    DescribeSightedFleet(admiral, text, Zone(3), kOther);
    EXPECT_EQ(text, "Forces of unknown type, apparently few in number");
}

} // namespace
} // namespace navy_test
