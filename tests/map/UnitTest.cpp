// Units on the map: the location lists (civilians at the head of their tile's list, land
// units in class order in their province's), civilian orders counting down to their
// completion, disbanding, upgrades, the saved records with their checks, and the map
// manager's questions about civilians (which one stands where, free tiles, presence).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../economy/CityFixture.h"
#include "WorldTestSupport.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "framework/Failure.h"
#include "map/HexGeometry.h"
#include "map/Unit.h"

namespace unit_test {
namespace {

using city_test::Bytes;
using city_test::PutLongLE;
using city_test::PutShortBE;
using city_test::PutShortLE;
using city_test::ReadRecord;
using city_test::Record;

constexpr int16_t kPower = 2;
constexpr int16_t kOtherPower = 5;
constexpr int16_t kProvince = 40;

// World hooks that record the civilians whose orders complete, with the order each had.
class CompletionHooks : public TestWorldHooks {
public:
    void CompleteCivilianOrder(TCivUnit& unit) override { completed.emplace_back(&unit, unit.Order()); }
    std::vector<std::pair<const TCivUnit*, int32_t>> completed;
};

// An army stack that records the units taken out of it.
class RecordingStack : public IArmyStack {
public:
    void RemoveUnit(TMilitaryUnit& unit, int flag) override { removed.emplace_back(&unit, flag); }
    std::vector<std::pair<const TMilitaryUnit*, int>> removed;
};

// Great powers 2 and 5 in the game's table (power 2 with a technology manager), and the
// land of power 2 in rows 5..14, columns 5..14 (province 40).
class UnitTest : public ::testing::Test {
protected:
    UnitTest() {
        gStreamVersion = -1;
        PaintLand(world.fMap, 5, 5, 15, 15, kPower, kProvince);
        SetGameManager(GameManagerKind::kTech, &tech);
        for (const int16_t id : {kPower, kOtherPower}) {
            auto* made = new TGreatPower();
            made->Init(id, 0);
            FreeCountryObject(id);
            SetCountryObject(id, made);
        }
        power = GreatPowerCountry(kPower);
        home = TileIndex(10, 10);
    }
    ~UnitTest() override {
        // The units leave the map's lists while it still exists.
        FreeCountryObject(kPower);
        FreeCountryObject(kOtherPower);
        SetGameManager(GameManagerKind::kTech, nullptr);
        gStreamVersion = -1;
    }

    TCivUnit& Civilian(int16_t kind, int tile, int16_t owner = kPower) {
        auto* unit = new TCivUnit();
        unit->Init(kind, static_cast<int16_t>(tile), owner);
        return *unit;
    }
    TMilitaryUnit& Soldier(int16_t type, int16_t province, int16_t owner = kPower) {
        auto* unit = new TMilitaryUnit();
        unit->Init(type, province, owner, 0);
        return *unit;
    }
    // The types of the province's list, head first, after checking its back links.
    std::vector<int16_t> ProvinceTypes(int16_t province) {
        std::vector<int16_t> types;
        const TUnit* before = nullptr;
        for (const TMilitaryUnit* unit = world.fMap.FirstUnitInProvince(province); unit != nullptr;
             unit = unit->NextInProvince()) {
            EXPECT_EQ(unit->fPrevUnit, before);
            types.push_back(unit->Type());
            before = unit;
        }
        return types;
    }
    std::vector<const TCivUnit*> OnTile(int tile) {
        std::vector<const TCivUnit*> units;
        const TCivUnit* before = nullptr;
        for (const TCivUnit* unit = world.fMap.GetTile(tile)->fCivilians; unit != nullptr; unit = unit->NextOnTile()) {
            EXPECT_EQ(unit->fPrevUnit, before);
            units.push_back(unit);
            before = unit;
        }
        return units;
    }
    // Opens unit type `type` to the power in the technology manager (through its record).
    void OpenUnitType(int16_t owner, int16_t type) {
        Bytes record = Record(tech);
        // The record holds, before the powers' unit types: release turns, development limits,
        // the two newest classes, released technologies, open ship classes, unit types and
        // civilian kinds, unit slots, technology states and the powers' ship classes.
        const size_t powerUnitTypesAt = kTechCount * 2 + kTechPowerCount * kCommodityCount * 2 + 4 + kTechCount * 4 +
                                        kShipClassCount * 4 + kUnitTypeCount * 4 + kCivilianKindCount * 4 +
                                        kTechPowerCount * kUnitSlotCount * 2 + kTechPowerCount * kTechCount +
                                        kTechPowerCount * kShipClassCount * 4;
        record.at(powerUnitTypesAt + static_cast<size_t>(owner * kUnitTypeCount + type) * 4 + 3) = 1;
        ASSERT_TRUE(ReadRecord(tech, record));
        ASSERT_TRUE(tech.PowerHasUnitType(owner, type));
    }

    PhaseHarness h;
    WorldFixture world;
    CompletionHooks hooks;
    TTechMgr tech;
    TGreatPower* power = nullptr;
    int home = 0;
};

// --- location and owner lists -----------------------------------------------------------------

TEST_F(UnitTest, ProvinceListKeepsAscendingClassWithNewcomersBeforeTheirEquals) {
    // Types 1, 2 and 5 are classes 1, 2 and 5; type 10 is class 2.
    for (const int16_t type : {5, 1, 2}) Soldier(type, kProvince);
    EXPECT_EQ(ProvinceTypes(kProvince), (std::vector<int16_t>{1, 2, 5}));
    TMilitaryUnit& newcomer = Soldier(10, 41);
    newcomer.SetOrder(kUnitMoving, 77);
    newcomer.MoveTo(kProvince);
    EXPECT_EQ(ProvinceTypes(kProvince), (std::vector<int16_t>{1, 10, 2, 5}));
    EXPECT_TRUE(ProvinceTypes(41).empty());
    EXPECT_EQ(newcomer.Target(), -1);
    // A general (class 9) goes last, a garrison (class 0) first.
    Soldier(27, kProvince);
    Soldier(0, kProvince);
    EXPECT_EQ(ProvinceTypes(kProvince), (std::vector<int16_t>{0, 1, 10, 2, 5, 27}));
    EXPECT_EQ(power->ArmySize(), 6);
}

TEST_F(UnitTest, LandUnitLeavingTheMapLeavesItsStackAndProvince) {
    TMilitaryUnit& first = Soldier(1, kProvince);
    TMilitaryUnit& middle = Soldier(2, kProvince);
    Soldier(5, kProvince);
    RecordingStack stack;
    middle.fStack = &stack;
    middle.fRoute = {1, 2, 3};
    middle.LeaveMap();
    EXPECT_EQ(stack.removed, (std::vector<std::pair<const TMilitaryUnit*, int>>{{&middle, 1}}));
    EXPECT_EQ(middle.Location(), kOffMap);
    EXPECT_EQ(middle.fRoute, (std::array<int16_t, kRouteLength>{-1, -1, -1}));
    EXPECT_EQ(middle.fRouteB, (std::array<int16_t, kRouteLength>{-1, -1, -1}));
    EXPECT_EQ(ProvinceTypes(kProvince), (std::vector<int16_t>{1, 5}));
    // A province outside 0..383 is off the map; freeing the head unit moves the head.
    middle.MoveTo(kProvinceCount);
    EXPECT_EQ(middle.Location(), kOffMap);
    first.Free();
    EXPECT_EQ(ProvinceTypes(kProvince), (std::vector<int16_t>{5}));
    EXPECT_EQ(power->ArmySize(), 2);
}

TEST_F(UnitTest, NewLandUnitStartsAtFullStrengthWithItsGenerationAndRoute) {
    const TMilitaryUnit& unit = Soldier(17, kProvince);
    EXPECT_EQ(unit.Strength(), kFullStrength);
    EXPECT_EQ(unit.Generation(), 2);
    EXPECT_EQ(unit.fRoute, (std::array<int16_t, kRouteLength>{kProvince, kProvince, kProvince}));
    EXPECT_EQ(unit.fRouteB, unit.fRoute);
    EXPECT_TRUE(unit.Name().empty());
    EXPECT_TRUE(unit.IsMilitary());
    // A general takes a personal name from its country.
    EXPECT_FALSE(Soldier(28, kProvince).Name().empty());
}

TEST_F(UnitTest, CivilianJoinsTheHeadOfItsTileAndItsPowersList) {
    TCivUnit& a = Civilian(kMinerKind, home);
    TCivUnit& b = Civilian(kFarmerKind, home, kOtherPower);
    EXPECT_EQ(OnTile(home), (std::vector<const TCivUnit*>{&b, &a}));
    EXPECT_EQ(power->Civilians().GetCount(), 1);
    EXPECT_EQ(GreatPowerCountry(kOtherPower)->Civilians().GetCount(), 1);
    EXPECT_EQ(std::make_tuple(a.Order(), a.Target(), a.TurnsLeft(), a.Report(), a.Value()),
              std::make_tuple(0, int16_t{-1}, int16_t{0}, int16_t{-1}, int16_t{0}));

    b.MoveTo(static_cast<int16_t>(home + 1));
    EXPECT_EQ(OnTile(home), (std::vector<const TCivUnit*>{&a}));
    EXPECT_EQ(OnTile(home + 1), (std::vector<const TCivUnit*>{&b}));
    a.LeaveMap();
    EXPECT_TRUE(OnTile(home).empty());
    EXPECT_EQ(a.Location(), kOffMap);
    b.Free();
    EXPECT_TRUE(OnTile(home + 1).empty());
    EXPECT_EQ(GreatPowerCountry(kOtherPower)->Civilians().GetCount(), 0);
}

TEST_F(UnitTest, AUnitChangingOwnerMovesToTheNewOwnersListAndAnOwnerWithoutOneIsRefused) {
    TCivUnit& civilian = Civilian(kMinerKind, home);
    TMilitaryUnit& soldier = Soldier(1, kProvince);
    TGreatPower& other = *GreatPowerCountry(kOtherPower);

    EXPECT_TRUE(civilian.ChangeOwner(kOtherPower));
    EXPECT_TRUE(soldier.ChangeOwner(kOtherPower));
    EXPECT_EQ(civilian.Owner(), kOtherPower);
    EXPECT_EQ(power->Civilians().GetCount(), 0);
    ASSERT_EQ(other.Civilians().GetCount(), 1);
    EXPECT_EQ(other.Civilians().At(1), &civilian);
    EXPECT_EQ(power->Army().GetCount(), 0);
    ASSERT_EQ(other.Army().GetCount(), 1);
    EXPECT_EQ(other.Army().At(1), &soldier);
    EXPECT_EQ(OnTile(home), (std::vector<const TCivUnit*>{&civilian})); // it stays where it stands
    EXPECT_EQ(soldier.Location(), kProvince);

    // Country 9 does not exist here: neither unit has a list to join.
    EXPECT_FALSE(soldier.ChangeOwner(9));
    EXPECT_FALSE(civilian.ChangeOwner(9));
    EXPECT_EQ(std::make_pair(civilian.Owner(), soldier.Owner()), std::make_pair(kOtherPower, kOtherPower));
    EXPECT_EQ(other.Civilians().GetCount(), 1);
    EXPECT_EQ(other.Army().GetCount(), 1);

    // Freed by its new owner, the unit leaves no trace in its first owner's lists.
    civilian.Free();
    EXPECT_EQ(other.Civilians().GetCount(), 0);
    EXPECT_TRUE(OnTile(home).empty());
}

// --- civilian orders ---------------------------------------------------------------------------

TEST_F(UnitTest, TimedCivilianOrdersCompleteWhenTheirTurnsRunOut) {
    struct Case {
        int32_t order;
        int16_t turnsLeft; // after SetOrder
        int completesAfter; // BeginTurns, 0: never completes
        int32_t orderAfterOneTurn;
    };
    const Case cases[] = {
        {10, 2, 2, 10}, {11, 2, 2, 11}, {12, 2, 2, 12}, {5, 1, 1, 0}, {6, 1, 1, 0},
        {7, 1, 1, 0},   {8, 1, 1, 0},   {13, 1, 1, 0},  {3, 0, 0, 0}, {2, 0, 0, 2},
        {1, 0, 0, 0},   {4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        hooks.completed.clear();
        TCivUnit& unit = Civilian(kEngineerKind, home);
        unit.SetOrder(c.order, static_cast<int16_t>(home));
        EXPECT_EQ(unit.TurnsLeft(), c.turnsLeft) << c.order;
        unit.BeginTurn();
        EXPECT_EQ(unit.Order(), c.orderAfterOneTurn) << c.order;
        unit.BeginTurn();
        const bool completes = c.completesAfter != 0;
        EXPECT_EQ(hooks.completed.size(), completes ? 1u : 0u) << c.order;
        if (completes) {
            EXPECT_EQ(hooks.completed[0], std::make_pair(static_cast<const TCivUnit*>(&unit), c.order)) << c.order;
            EXPECT_EQ(unit.Order(), 0) << c.order;
        }
        EXPECT_EQ(unit.IsSelectable(), unit.Order() == 0 || unit.Order() == 2) << c.order;
        unit.Free();
    }
}

TEST_F(UnitTest, DisbandingReturnsAnExpertUnlessTheCivilianIsADeveloper) {
    TPopulationMgr& population = *power->City()->Population();
    for (const auto& [kind, experts] : {std::pair{kEngineerKind, 1}, std::pair{kDeveloperKind, 0}}) {
        const int16_t before = population.fTotal.fExpert;
        Civilian(kind, home).Disband();
        EXPECT_EQ(population.fTotal.fExpert, before + experts) << kind;
        EXPECT_TRUE(OnTile(home).empty()) << kind;
        EXPECT_EQ(power->Civilians().GetCount(), 0) << kind;
    }
}

// --- upgrades ------------------------------------------------------------------------------------

TEST_F(UnitTest, UpgradeNeedsTheNextGenerationAndPaysItsArmsAndCash) {
    TMilitaryUnit& unit = Soldier(3, kProvince);
    int16_t type = -1;
    int16_t arms = -1;
    int32_t cash = -1;
    // Type 11 is not yet open to the power.
    EXPECT_FALSE(unit.CanUpgrade());
    unit.GetUpgradeCost(type, arms, cash);
    EXPECT_EQ(std::make_tuple(type, arms, cash), std::make_tuple(int16_t{0}, int16_t{0}, 0));
    EXPECT_FALSE(unit.Upgrade());

    OpenUnitType(kPower, 11);
    unit.GetUpgradeCost(type, arms, cash);
    EXPECT_EQ(std::make_tuple(type, arms, cash), std::make_tuple(int16_t{11}, int16_t{2}, 2000));
    // The power's credit (20000 at the start) counts a hundredth toward the cash.
    ASSERT_EQ(power->Credit(), 20000);
    struct Case {
        const char* name;
        int16_t arms;
        int32_t cash;
        bool upgrades;
    };
    const Case cases[] = {
        {"one arms short", 1, 5000, false},
        {"cash short with the credit", 2, 1799, false},
        {"the credit makes up the cash", 2, 1800, true},
    };
    for (const Case& c : cases) {
        power->SetStock(kArms, c.arms);
        power->SetCash(c.cash);
        EXPECT_EQ(unit.Upgrade(), c.upgrades) << c.name;
        EXPECT_EQ(unit.Type(), c.upgrades ? 11 : 3) << c.name;
        EXPECT_EQ(power->GetStock(kArms), c.upgrades ? c.arms - 2 : c.arms) << c.name;
        EXPECT_EQ(power->Cash(), c.upgrades ? c.cash - 2000 : c.cash) << c.name;
    }
    EXPECT_EQ(unit.Generation(), 0); // the generation stays
    EXPECT_FALSE(unit.CanUpgrade()); // type 19 is not open

    // A general upgrades to the next general.
    OpenUnitType(kPower, 28);
    TMilitaryUnit& general = Soldier(27, kProvince);
    EXPECT_EQ(general.UpgradeType(), 28);
    EXPECT_EQ(Soldier(23, kProvince).UpgradeType(), -1); // the last generation
}

// --- tables -------------------------------------------------------------------------------------

TEST(UnitTables, ArmsCostAndStatPercentages) {
    EXPECT_EQ(UnitTypeArmsCost(6), 2);
    EXPECT_EQ(UnitTypeArmsCost(27), 0); // generals take no arms
    EXPECT_EQ(UnitTypeArmsCost(30), 0);
    EXPECT_EQ(UnitTypeStatPercent(9, kStatDefence), 100 * 100 / 150);
    EXPECT_EQ(UnitTypeStatPercent(1, kStatSkirmish), 75 * 100 / 250);
    EXPECT_EQ(UnitTypeStatPercent(1, kStatRating), 0);
    EXPECT_EQ(UnitTypeStatPercent(-1, kStatDefence), 0);
}

// --- saved records -------------------------------------------------------------------------------

// Where the fields sit in a unit's record.
constexpr size_t kTypeAt = 0;
constexpr size_t kLocationAt = 2;
constexpr size_t kTargetAt = 4;
constexpr size_t kOwnerAt = 6;
constexpr size_t kMilitaryAt = 10;
constexpr size_t kOrderAt = 14;
constexpr size_t kTurnsLeftAt = 18;     // civilian
constexpr size_t kNameAt = 18;          // land unit: length, then the characters
constexpr size_t kCivilianSize = 20;

// A change that spoils a good record.
struct Spoil {
    const char* what;
    std::function<void(Bytes&)> spoil;
};

// Each spoiled record of the unit is refused and leaves the unit's record as it was;
// `stillPlaced` checks that the unit also kept its place.
template <class U>
void ExpectEachRefused(U& unit, const std::vector<Spoil>& spoils, const std::function<void(const char*)>& stillPlaced) {
    const Bytes good = Record(unit);
    for (const Spoil& s : spoils) {
        Bytes bad = good;
        s.spoil(bad);
        EXPECT_FALSE(ReadRecord(unit, bad)) << s.what;
        EXPECT_EQ(Record(unit), good) << s.what;
        stillPlaced(s.what);
    }
}

TEST_F(UnitTest, CivilianRecordReadsBackAndRelinksOnItsTile) {
    TCivUnit& unit = Civilian(kDeveloperKind, home);
    unit.SetOrder(10, static_cast<int16_t>(home + 3));
    const Bytes saved = Record(unit);
    ASSERT_EQ(saved.size(), kCivilianSize);
    EXPECT_EQ(saved[kTurnsLeftAt], 2);

    TCivUnit& other = Civilian(kMinerKind, home + 1);
    ASSERT_TRUE(ReadRecord(other, saved));
    EXPECT_EQ(Record(other), saved);
    EXPECT_EQ(other.Target(), home + 3); // the stored target survives the move
    EXPECT_TRUE(OnTile(home + 1).empty());
    EXPECT_EQ(OnTile(home), (std::vector<const TCivUnit*>{&other, &unit}));
}

TEST_F(UnitTest, BadCivilianRecordIsRefusedAndTheUnitKeepsWhatItHad) {
    TCivUnit& unit = Civilian(kEngineerKind, home);
    unit.SetOrder(5, static_cast<int16_t>(home));
    const std::vector<Spoil> spoils = {
        {"kind 9", [](Bytes& b) { PutShortLE(b, kTypeAt, 9); }},
        {"a negative kind", [](Bytes& b) { PutShortLE(b, kTypeAt, -1); }},
        {"tile 6480", [](Bytes& b) { PutShortLE(b, kLocationAt, 6480); }},
        {"tile -2", [](Bytes& b) { PutShortLE(b, kLocationAt, -2); }},
        {"a minor nation as owner", [](Bytes& b) { PutShortLE(b, kOwnerAt, 7); }},
        {"the military flag", [](Bytes& b) { PutLongLE(b, kMilitaryAt, 1); }},
        {"order 9", [](Bytes& b) { PutLongLE(b, kOrderAt, 9); }},
        {"order 14", [](Bytes& b) { PutLongLE(b, kOrderAt, 14); }},
        {"three turns left", [](Bytes& b) { PutShortLE(b, kTurnsLeftAt, 3); }},
        {"two turns left of a railway", [](Bytes& b) { PutShortLE(b, kTurnsLeftAt, 2); }},
        {"no turn left of a railway", [](Bytes& b) { PutShortLE(b, kTurnsLeftAt, 0); }},
        {"turns left of a move", [](Bytes& b) {
             PutLongLE(b, kOrderAt, 1);
             PutShortLE(b, kTurnsLeftAt, 1);
         }},
        {"target 6480", [](Bytes& b) { PutShortLE(b, kTargetAt, 6480); }},
        {"target -2", [](Bytes& b) { PutShortLE(b, kTargetAt, -2); }},
        {"a short record", [](Bytes& b) { b.pop_back(); }},
    };
    ExpectEachRefused(unit, spoils, [&](const char* what) {
        EXPECT_EQ(OnTile(home), (std::vector<const TCivUnit*>{&unit})) << what;
    });
}

TEST_F(UnitTest, LandUnitRecordReadsBackWithItsNameAndRoutesBigEndian) {
    TMilitaryUnit& unit = Soldier(12, kProvince);
    unit.SetName("Old Guard");
    unit.SetStrength(321);
    unit.SetExperience(100);
    unit.fAux = -7;
    unit.fRoute = {kProvince, 41, -1};
    unit.SetOrder(kUnitLater, 99);
    const Bytes saved = Record(unit);
    const size_t routeAt = kNameAt + 2 + 9;
    ASSERT_EQ(saved.size(), routeAt + 12 + 8);
    EXPECT_EQ(saved[routeAt + 3], 41); // big-endian: high byte first
    EXPECT_EQ(saved[routeAt + 2], 0);

    TMilitaryUnit& other = Soldier(0, 41);
    ASSERT_TRUE(ReadRecord(other, saved));
    EXPECT_EQ(Record(other), saved);
    EXPECT_EQ(other.Name(), "Old Guard");
    EXPECT_EQ(other.Target(), 99);
    EXPECT_TRUE(ProvinceTypes(41).empty());
    EXPECT_EQ(ProvinceTypes(kProvince), (std::vector<int16_t>{12, 12}));

    // A name is kept to 31 characters.
    unit.SetName(std::string(40, 'x'));
    EXPECT_EQ(unit.Name().size(), 31u);
}

TEST_F(UnitTest, BadLandUnitRecordIsRefusedAndTheUnitKeepsWhatItHad) {
    TMilitaryUnit& unit = Soldier(2, kProvince);
    const Bytes good = Record(unit);
    const size_t routeAt = kNameAt + 2;
    const size_t strengthAt = routeAt + 12;
    const std::vector<Spoil> spoils = {
        {"type 30", [](Bytes& b) { PutShortLE(b, kTypeAt, 30); }},
        {"province 384", [](Bytes& b) { PutShortLE(b, kLocationAt, 384); }},
        {"owner 23", [](Bytes& b) { PutShortLE(b, kOwnerAt, 23); }},
        {"no military flag", [](Bytes& b) { PutLongLE(b, kMilitaryAt, 0); }},
        {"order 5", [](Bytes& b) { PutLongLE(b, kOrderAt, 5); }},
        {"a route entry of 384", [&](Bytes& b) { PutShortBE(b, routeAt + 4, 384); }},
        {"a second route entry of -2", [&](Bytes& b) { PutShortBE(b, routeAt + 6, -2); }},
        {"a negative strength", [&](Bytes& b) { PutShortLE(b, strengthAt, -1); }},
        {"generation 4", [&](Bytes& b) { PutShortLE(b, strengthAt + 2, 4); }},
        {"a name of 32 characters",
         [&](Bytes& b) {
             PutShortLE(b, kNameAt, 32);
             b.insert(b.begin() + static_cast<long>(kNameAt + 2), 32, 'n');
         }},
        {"a short record", [](Bytes& b) { b.pop_back(); }},
    };
    ExpectEachRefused(unit, spoils, [&](const char* what) {
        EXPECT_EQ(ProvinceTypes(kProvince), (std::vector<int16_t>{2})) << what;
    });
    // A name of 31 characters is taken.
    Bytes named = good;
    PutShortLE(named, kNameAt, 31);
    named.insert(named.begin() + static_cast<long>(kNameAt + 2), 31, 'n');
    ASSERT_TRUE(ReadRecord(unit, named));
    EXPECT_EQ(unit.Name(), std::string(31, 'n'));
}

// --- the map manager's questions --------------------------------------------------------------------

TEST_F(UnitTest, CivilianQueriesFindKindOrderAndOwnerOnATile) {
    TCivUnit& miner = Civilian(kMinerKind, home);
    Civilian(kFarmerKind, home, kOtherPower).SetOrder(10, static_cast<int16_t>(home));
    EXPECT_EQ(world.fMap.FindCivUnitOf(home, kPower), &miner);
    EXPECT_EQ(world.fMap.FindCivUnitOf(home, 0), nullptr);
    EXPECT_EQ(world.fMap.FindCivUnitOf(-1, kPower), nullptr);
    EXPECT_TRUE(world.fMap.HasCivUnitOfKind(home, kFarmerKind));
    EXPECT_FALSE(world.fMap.HasCivUnitOfKind(home, kEngineerKind));
    EXPECT_TRUE(world.fMap.HasCivUnitWithOrder(home, kFarmerKind, 10));
    EXPECT_FALSE(world.fMap.HasCivUnitWithOrder(home, kMinerKind, 10));
    EXPECT_FALSE(world.fMap.HasCivUnitWithOrder(HexGrid::kTiles, kMinerKind, 0));
}

TEST_F(UnitTest, FreeTileSearchWalksTheOwnersLandAndLeavesTheOrderMask) {
    for (TileRec& tile : world.fMap.fTiles) tile.fOrderMask = 1;
    world.fMap.fTiles[static_cast<size_t>(home)].fOrderMask = 0;
    const auto masks = [&] {
        std::vector<int32_t> all;
        for (const TileRec& tile : world.fMap.fTiles) all.push_back(tile.fOrderMask);
        return all;
    };
    const std::vector<int32_t> before = masks();
    const auto neighbours = HexNeighbours(home);

    // A free tile that is no province capital is its own answer.
    EXPECT_EQ(world.fMap.FindFreeTileNear(home, false), home);
    // With the power's civilian there, the first neighbour (NE) is the answer; another
    // power's civilian does not count.
    Civilian(kMinerKind, home);
    Civilian(kMinerKind, neighbours[0], kOtherPower);
    EXPECT_EQ(world.fMap.FindFreeTileNear(home, false), neighbours[0]);
    // Depth first: from the NE neighbour the search goes on NE before it tries E of home; a
    // province capital is free only when allowed.
    Civilian(kMinerKind, neighbours[0]);
    const int beyond = HexNeighbours(neighbours[0])[0];
    world.fMap.fProvinces[kProvince].fCapitalTile = static_cast<int16_t>(beyond);
    EXPECT_EQ(world.fMap.FindFreeTileNear(home, true), beyond);
    EXPECT_EQ(world.fMap.FindFreeTileNear(home, false), HexNeighbours(beyond)[0]);
    EXPECT_EQ(masks(), before);
    EXPECT_EQ(world.fMap.fMaskActive, 1);

    // Land of one tile, taken: none. A tile outside the map: none.
    const int island = TileIndex(40, 30);
    world.fMap.fTiles[static_cast<size_t>(island)].fOwner = static_cast<uint8_t>(kPower);
    Civilian(kMinerKind, island);
    EXPECT_EQ(world.fMap.FindFreeTileNear(island, true), -1);
    EXPECT_EQ(world.fMap.FindFreeTileNear(-1, true), -1);
}

TEST_F(UnitTest, CivilianPresenceMarksTheOwnersAroundTheirCivilians) {
    world.fMap.fTiles[0].fCivilianPresence = 0x40; // stale
    Civilian(kMinerKind, home);
    Civilian(kMinerKind, home, kOtherPower);
    // A civilian on unowned land marks nothing.
    const int wild = TileIndex(40, 30);
    Civilian(kMinerKind, wild);
    world.fMap.ComputeCivilianPresence();
    const uint8_t both = (1u << kPower) | (1u << kOtherPower);
    EXPECT_EQ(world.fMap.fTiles[static_cast<size_t>(home)].fCivilianPresence, both);
    for (const int16_t tile : HexNeighbours(home)) {
        EXPECT_EQ(world.fMap.fTiles[static_cast<size_t>(tile)].fCivilianPresence, both) << tile;
    }
    EXPECT_EQ(world.fMap.fTiles[static_cast<size_t>(HexNeighbours(HexNeighbours(home)[0])[0])].fCivilianPresence, 0);
    EXPECT_EQ(world.fMap.fTiles[static_cast<size_t>(wild)].fCivilianPresence, 0);
    EXPECT_EQ(world.fMap.fTiles[0].fCivilianPresence, 0);
}

} // namespace
} // namespace unit_test
