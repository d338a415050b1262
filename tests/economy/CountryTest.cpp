// Countries, great powers and minor nations: a new country, its saved and turn-state records
// with their checks, the overlord changes and the trade policies they bring, the offers and
// notices of the great powers, the minor groups and the province score list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../map/WorldTestSupport.h"
#include "../support/PhaseHarness.h"
#include "ai/AutoGreatPower.h"
#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "map/Unit.h"

namespace country_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// GameStringId packs a list and an index into one key, so a lookup finds these entries only when
// it asks for the same list and index. The [1] in the colony title is the place where a country
// name is put in, which gives names such as "Colony of Land7".
std::map<int32_t, std::string> CountryStrings() {
    std::map<int32_t, std::string> strings;
    for (int16_t c = 0; c < kCountryCount; ++c) {
        strings[GameStringId(kCountryNameList, c)] = "Land" + std::to_string(c);
    }
    strings[GameStringId(kColonyTitleList, 0)] = "Colony of [1]";
    for (int16_t type = 0; type < kLandUnitTypes; ++type) {
        strings[GameStringId(kUnitTypeNameList, type)] = "Type" + std::to_string(type);
    }
    return strings;
}

// A game with recording services, a cleared map whose province owners a test sets, the
// country names "Land<id>" and countries stored straight into the running game's table.
class Countries : public ::testing::Test {
protected:
    // Builds and initialises a country of the wanted class, then puts it in the table in place of
    // any earlier holder of the id. The initialisation picks up provinces from the map, so Own
    // calls must come before Add. The returned reference lasts until the id is added again or
    // freed.
    template <class T = TCountry> T& Add(int16_t id) {
        auto* country = new T();
        if constexpr (std::is_base_of_v<TMinor, T>) {
            country->InitMinor(id);
        } else if constexpr (std::is_base_of_v<TGreatPower, T>) {
            // Kind 0 makes a power that is not human;
            // NewGreatPowerHasNoActionsGrantsOffersOrNotices shows kind 1 giving a human one.
            country->Init(id, 0);
        } else {
            country->Init(id);
        }
        FreeCountryObject(id);
        SetCountryObject(id, country);
        return *country;
    }
    // Great powers 1 (the overlord) and 2, minors 7 (the one that changes) and 8.
    struct Cast {
        TGreatPower& master;
        TGreatPower& rival;
        TMinor& minor;
        TMinor& neighbour;
    };
    // The braces evaluate their elements from left to right, so the countries always enter the
    // table in the order 1, 2, 7, 8.
    Cast AddCast() { return {Add<TGreatPower>(1), Add<TGreatPower>(2), Add<TMinor>(7), Add<TMinor>(8)}; }
    // Changes the map alone: a country that already exists keeps the province list it took at its
    // initialisation. The owner is stored in one byte, and 255 serves below for a province that
    // belongs to no country in the table.
    void Own(int province, int country) {
        world.fMap.fProvinces[static_cast<size_t>(province)].fOwner = static_cast<uint8_t>(country);
    }

    // Members are built in the order they are declared, so the strings are in place before the
    // harness and the world are set up, and they are destroyed last. The reference s must follow
    // h, because it is bound to a member of it.
    TestStrings strings{CountryStrings()};
    PhaseHarness h;
    RecordingServices& s = h.services;
    WorldFixture world;
};

// --- a new country --------------------------------------------------------------------------

TEST_F(Countries, NewCountryStartsWithTheDefaultsAndTheProvincesTheMapGivesIt) {
    // The owners are set out of order, and province 4 goes to another country. The list expected
    // further down, 2, 5, 383, therefore shows both the filter by owner and the ascending order.
    // 383 is the highest province number a record accepts.
    Own(383, 3);
    Own(5, 3);
    Own(2, 3);
    Own(4, 4);
    // Ties tile 200 to province 5. The capital province is looked up through the capital tile, so
    // it is -1 while no tile is set and 5 once SetCapitalTile(200) has run.
    world.fMap.fTiles[200].fProvince = 5;
    TCountry& c = Add(3);

    EXPECT_EQ(c.Id(), 3);
    EXPECT_EQ(c.GetName(), "Land3");
    std::string founding;
    c.GetFoundingName(founding);
    EXPECT_EQ(founding, "Land3");
    EXPECT_EQ(c.Cash(), 5000);
    EXPECT_EQ(c.Overlord(), kIndependent);
    EXPECT_TRUE(c.IsIndependent());
    EXPECT_EQ(c.Master(), 3);
    EXPECT_EQ(c.CapitalTile(), -1);
    EXPECT_EQ(c.GetCapitalProvince(), -1);
    EXPECT_EQ(c.ArmySize(), 0);
    EXPECT_EQ(c.NextUnitSerial(), 1);
    for (int type = 0; type < kLandUnitTypes; ++type) EXPECT_EQ(c.UnitCounter(type), 1) << type;
    for (int16_t other = 0; other < kCountryCount; ++other) EXPECT_EQ(c.TradePolicyTo(other), 100) << other;
    EXPECT_EQ(c.Provinces().Values(), (std::vector<int32_t>{2, 5, 383}));

    c.SetCapitalTile(200);
    EXPECT_EQ(c.GetCapitalProvince(), 5);
}

TEST_F(Countries, GarrisonStrengthSumsTheArmyManagersValueOverOwnedProvinces) {
    Own(1, 2);
    Own(9, 2);
    // Province 3 has the largest value but is not owned by country 2. The sum must stay 7 + 5 =
    // 12, where adding every known province would give 112.
    s.provinceArmyValues = {{1, 7}, {9, 5}, {3, 100}};
    const TCountry& c = Add(2);
    EXPECT_EQ(c.ProvinceGarrisonStrength(9), 5);
    EXPECT_EQ(c.GarrisonStrength(), 12);
    EXPECT_EQ(c.ArmyStrength(), 0); // an empty army
}

// --- the army -----------------------------------------------------------------------------------

// The land units of a country's army in list order: type, province, order.
std::vector<std::tuple<int16_t, int16_t, int32_t>> ArmyOf(const TCountry& c) {
    std::vector<std::tuple<int16_t, int16_t, int32_t>> units;
    // Army positions count from 1 to GetCount() inclusive, unlike the vector built here. The
    // reference cast throws if a list entry is not a military unit, so a wrong class ends the test
    // instead of being skipped.
    for (int32_t i = 1; i <= c.Army().GetCount(); ++i) {
        const auto& unit = dynamic_cast<const TMilitaryUnit&>(*c.Army().At(i));
        units.emplace_back(unit.Type(), unit.Location(), unit.Order());
    }
    return units;
}

// The units of a province's list, head first.
std::vector<const TMilitaryUnit*> InProvince(TMapMgr& map, int province) {
    // Follows the chain that the units themselves form through NextInProvince. The pointers are
    // borrowed, so they dangle once the owning country is freed or reads a new army.
    std::vector<const TMilitaryUnit*> units;
    for (const TMilitaryUnit* unit = map.FirstUnitInProvince(province); unit != nullptr; unit = unit->NextInProvince()) {
        units.push_back(unit);
    }
    return units;
}

// Provinces 10 (its capital tile 300 the national capital) and 11 for the country.
constexpr int kCapitalTileOf10 = 300;

TEST_F(Countries, StartingForcesStandByTheCapitalAndInEveryProvince) {
    struct Case {
        int32_t difficulty;
        int16_t country;
        bool capitalHolds;
        bool extras; // five more units in province 6
    };
    // The rows cover both sides of two choices. Country 1 has its capital units on hold at
    // difficulties 0 and 1 but awaiting orders at 2, and the five extra units appear for country 1
    // at difficulty 0 but not for country 3.
    const Case cases[] = {
        {0, 1, true, true}, {0, 3, true, false}, {1, 1, true, false}, {2, 1, false, false}, {4, 3, false, false},
    };
    for (const Case& c : cases) {
        h.Sim().SetDifficulty(c.difficulty);
        Own(10, c.country);
        Own(11, c.country);
        world.fMap.fProvinces[10].fCapitalTile = kCapitalTileOf10;
        // The national capital flag is what sets this tile apart from tile 400 of province 11.
        // Units of types 2, 2 and 7 are expected in province 10 for that reason, while province 11
        // gets just the four units of type 0.
        world.fMap.fTiles[kCapitalTileOf10].fSite = kSiteNationalCapital | kSiteProvinceCapital;
        world.fMap.fProvinces[11].fCapitalTile = 400; // a province capital only
        world.fMap.fTiles[400].fSite = kSiteProvinceCapital;
        TCountry& country = Add(c.country);
        country.CreateInitialForces();

        const int32_t capitalOrder = c.capitalHolds ? kUnitHold : kUnitAwaitingOrders;
        // The order matters as well as the content: first the three capital units, then four units
        // of type 0 for each owned province in ascending order. The difficulty affects the orders
        // of the first three; the garrisons hold in every case.
        std::vector<std::tuple<int16_t, int16_t, int32_t>> expected = {
            {2, 10, capitalOrder}, {2, 10, capitalOrder}, {7, 10, capitalOrder},
            {0, 10, kUnitHold},    {0, 10, kUnitHold},    {0, 10, kUnitHold},    {0, 10, kUnitHold},
            {0, 11, kUnitHold},    {0, 11, kUnitHold},    {0, 11, kUnitHold},    {0, 11, kUnitHold},
        };
        if (c.extras) {
            // Province 6 receives these units although the test never gives it to the country, and
            // they come last in the army.
            for (const int16_t type : {5, 5, 2, 2, 6}) expected.emplace_back(type, 6, kUnitHold);
        }
        EXPECT_EQ(ArmyOf(country), expected) << c.difficulty << " " << c.country;
        std::vector<int16_t> types;
        for (const TMilitaryUnit* unit : InProvince(world.fMap, 10)) types.push_back(unit->Type());
        // The province's chain has another order than the army. The units of type 2, 2 and 7
        // joined the army first, yet here the four of type 0 stand before them.
        EXPECT_EQ(types, (std::vector<int16_t>{0, 0, 0, 0, 2, 2, 7})) << c.difficulty << " " << c.country;
        // Freeing the country must also take its units off the province chains. The next case may
        // use another country id, which Add would not clear, and leftover units in province 10
        // would then spoil its expected types.
        FreeCountryObject(c.country);
        EXPECT_TRUE(InProvince(world.fMap, 10).empty());
    }
}

TEST_F(Countries, NewUnitsAreNamedInArmyOrderByTheirTypesCounters) {
    Own(10, 3);
    // AddUnitAtCapital finds the province through the capital tile, so the tile needs its province
    // before a unit is placed. All the capital units below therefore stand in province 10.
    world.fMap.fTiles[kCapitalTileOf10].fProvince = 10;
    TCountry& c = Add(3);
    c.AddUnitAtCapital(2, 0, kUnitHold, -1); // nothing without a capital
    EXPECT_EQ(c.ArmySize(), 0);
    c.SetCapitalTile(kCapitalTileOf10);
    // The arguments are type, serial, order and target. A serial of 0 marks a unit that still has
    // to be named, and the 17 is read back through Target() below.
    c.AddUnitAtCapital(2, 0, kUnitHold, 17);
    c.AddUnitAtCapital(7, 9, kUnitLater, -1); // already named: serial 9
    c.AddUnitAtCapital(2, 0, kUnitHold, -1);
    c.RaiseGarrisonUnit(11);
    c.AddUnitAtCapital(21, 0, kUnitAwaitingOrders, -1);
    EXPECT_EQ(ArmyOf(c), (std::vector<std::tuple<int16_t, int16_t, int32_t>>{
                             {2, 10, kUnitHold}, {7, 10, kUnitLater}, {2, 10, kUnitHold}, {0, 11, kUnitHold},
                             {21, 10, kUnitAwaitingOrders}}));
    EXPECT_EQ(dynamic_cast<const TUnit&>(*c.Army().At(1)).Target(), 17);
    // Arms of the first input: 1 + 2 + 1 + 0 + 10.
    EXPECT_EQ(c.ArmyStrength(), 14);

    // Walks the army in list order and skips units that already have a serial. Units 1 and 3 are
    // the first and second of type 2 and take serials 1 and 2, while units 4 and 5 start their own
    // types' ordinals and take serials 3 and 4. The counter of type 2 ends at 3 and the next
    // serial at 5.
    c.NameNewUnits();
    const auto unit = [&](int32_t i) -> const TMilitaryUnit& { return dynamic_cast<const TMilitaryUnit&>(*c.Army().At(i)); };
    EXPECT_EQ(unit(1).Name(), FormatOrdinal(1) + " Type2");
    // The unit that came with serial 9 is passed over: it gets no name here, keeps 9 as its value
    // and leaves the counter of type 7 at 1.
    EXPECT_EQ(unit(2).Name(), "");
    EXPECT_EQ(unit(3).Name(), FormatOrdinal(2) + " Type2");
    EXPECT_EQ(unit(4).Name(), FormatOrdinal(1) + " Type0");
    EXPECT_EQ(unit(5).Name(), FormatOrdinal(1) + " Type21");
    EXPECT_EQ((std::vector<int16_t>{unit(1).Value(), unit(2).Value(), unit(3).Value(), unit(4).Value(), unit(5).Value()}),
              (std::vector<int16_t>{1, 9, 2, 3, 4}));
    EXPECT_EQ(c.UnitCounter(2), 3);
    EXPECT_EQ(c.UnitCounter(7), 1);
    EXPECT_EQ(c.NextUnitSerial(), 5);
    // Named units keep their names.
    c.NameNewUnits();
    EXPECT_EQ(unit(3).Name(), FormatOrdinal(2) + " Type2");
    EXPECT_EQ(c.NextUnitSerial(), 5);
}

TEST(CountryStrength, StrengthClassThresholdsAreStrict) {
    // Each limit is tested with the value on it and the one just above. A strength of 10 is still
    // class 0 and 11 is class 1; the other steps lie above 20, 30 and 50, and class 4 has no upper
    // end.
    const std::vector<std::pair<int32_t, int16_t>> cases = {
        {0, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {30, 2}, {31, 3}, {50, 3}, {51, 4}, {5000, 4}};
    for (const auto& [strength, expected] : cases) {
        EXPECT_EQ(TCountry::StrengthClass(strength), expected) << strength;
    }
}

// --- the saved record -------------------------------------------------------------------------

// A country with something other than its start value in every field of the record.
void FillRecord(TCountry& c) {
    // 255 characters is the longest name the record takes; the refusal test below tries 256.
    c.SetName(std::string(255, 'n'));
    c.SetProperName("Beta");
    // An overlord code is 200 plus the master's id for a member of an empire and 100 plus the id
    // for a colony, so 204 means the empire of country 4. Independence is stored as -1.
    c.SetOverlord(204);
    c.SetCash(-1234567);
    // The two tiles sit at the ends of the valid range: 6479 is the last tile of the map, as 6480
    // is refused, and 0 is the first.
    c.SetCapitalTile(6479);
    c.SetCenterTile(0);
    // Gives every other country a different value, so a shifted or swapped entry shows up. The
    // largest is 22 * 13 = 286, which stays within the limit of 300 that the reader enforces.
    for (int16_t other = 0; other < kCountryCount; ++other) {
        c.SetTradePolicyOf(other, static_cast<int16_t>(other * 13));
    }
    // Leaves a list that is not sorted. Starting from 2 and 7, the removal and the two additions
    // give 7, 383, 0, so the record has to keep the order of the list and not rebuild it from the
    // map.
    c.RemoveProvince(2);
    c.AddProvince(383);
    c.AddProvince(0);
}

TEST_F(Countries, RecordReadsBackWhatWasWritten) {
    Own(2, 3);
    Own(7, 3);
    TCountry& c = Add(3);
    FillRecord(c);
    const Bytes saved = SaveRecord(c);

    // This country is not put in the table. Its initialisation gives it id 3, which the record
    // must match, and provinces 2 and 7 from the map, which the load has to replace and not add
    // to.
    TCountry copy;
    copy.Init(3);
    EXPECT_EQ(LoadRecord(copy, saved), static_cast<int32_t>(saved.size()));
    EXPECT_EQ(copy.GetName(), std::string(255, 'n'));
    std::string founding;
    copy.GetFoundingName(founding);
    EXPECT_EQ(founding, "Beta");
    EXPECT_EQ(copy.Overlord(), 204);
    EXPECT_EQ(copy.Cash(), -1234567);
    EXPECT_EQ(copy.CapitalTile(), 6479);
    EXPECT_EQ(copy.GetCenterTile(), 0);
    EXPECT_EQ(copy.TradePolicyTo(22), 22 * 13);
    EXPECT_EQ(copy.TradePolicyTo(3), 100); // its own entry never changes
    EXPECT_EQ(copy.Provinces().Values(), (std::vector<int32_t>{7, 383, 0}));
    EXPECT_EQ(SaveRecord(copy), saved);
}

TEST_F(Countries, RecordLayoutStoresTheArraysBigEndian) {
    TCountry& c = Add(3);
    c.SetName("Al");
    c.SetProperName("B");
    // Four different bytes make the byte order visible: the 4 must come first in the record. The
    // policy 0x0102 does the same for the arrays, where the 1 must come first, and at 258 it is
    // still a valid policy.
    c.SetCash(0x01020304);
    c.SetTradePolicyOf(0, 0x0102);
    const Bytes saved = SaveRecord(c);
    // names: 2 + 2 and 2 + 1 bytes; id, overlord, 30 counters, serial, cash, two tiles,
    // 23 policies, the unit count, the province count.
    ASSERT_EQ(saved.size(), 7u + 2 + 2 + 60 + 2 + 4 + 4 + 4 + 46 + 4 + 4);
    EXPECT_EQ(saved[7], 3);    // id, low byte first
    EXPECT_EQ(saved[11], 0);   // first counter (1), high byte first
    EXPECT_EQ(saved[12], 1);
    EXPECT_EQ(saved[71], 1);   // serial, low byte first
    EXPECT_EQ(saved[73], 4);   // cash, low byte first
    EXPECT_EQ(saved[85], 1);   // policy toward 0, high byte first
    EXPECT_EQ(saved[86], 2);
}

// Offsets in the record of a country named "Alpha", founded "Beta".
constexpr size_t kIdAt = 7 + 6;
// With 13 bytes of names the id starts at 13 and the overlord at 15. The later offsets build on
// each other, so a change in one field's size moves everything after it.
constexpr size_t kOverlordAt = kIdAt + 2;
constexpr size_t kCountersAt = kOverlordAt + 2;
constexpr size_t kSerialAt = kCountersAt + 60;
// Steps over the serial (2 bytes) and the cash (4 bytes), which gives 77 + 6 = 83.
constexpr size_t kCapitalAt = kSerialAt + 2 + 4;
constexpr size_t kCentreAt = kCapitalAt + 4;
constexpr size_t kPoliciesAt = kCentreAt + 4;
constexpr size_t kUnitCountAt = kPoliciesAt + 46;
// Holds only for a country without land units. The unit records lie between the unit count and the
// province count, so with an army this offset is where the first unit starts.
constexpr size_t kProvinceCountAt = kUnitCountAt + 4;
constexpr size_t kProvincesAt = kProvinceCountAt + 4;

// Writes a single short low byte first, as the record stores the id, the overlord and the serial.
// The elements of the counter and policy arrays need PutShortBE; using the wrong one swaps the
// bytes and spoils the field in another way than the case describes.
void PutShort(Bytes& b, size_t at, int16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void PutShortBE(Bytes& b, size_t at, int16_t v) {
    b[at] = static_cast<uint8_t>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v & 0xFF);
}
void PutLong(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

TEST_F(Countries, BadRecordIsRefusedAndChangesNothing) {
    Own(10, 3);
    Own(11, 3);
    TCountry& c = Add(3);
    c.SetName("Alpha");
    c.SetProperName("Beta");
    const Bytes good = SaveRecord(c);
    // Two provinces of four bytes each follow the last offset: 145 + 8 = 153. If the layout
    // changes, this stops the test before the cases overwrite the wrong fields.
    ASSERT_EQ(good.size(), kProvincesAt + 8);

    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    // Each case breaks one rule. Great powers have ids 0 to 6, so the valid overlord codes are -1,
    // 100 to 106 and 200 to 206, without the country's own id. The offsets +58 and +44 reach the
    // last of the 30 counters and the last of the 23 policies. The long name adds 251 characters
    // to the 5 of "Alpha", so the rest of the record stays well formed.
    const std::vector<Case> cases = {
        {"another country's id", [](Bytes& b) { PutShort(b, kIdAt, 4); }},
        {"an id beyond the table", [](Bytes& b) { PutShort(b, kIdAt, 23); }},
        {"an overlord naming itself", [](Bytes& b) { PutShort(b, kOverlordAt, 103); }},
        {"its own empire", [](Bytes& b) { PutShort(b, kOverlordAt, 203); }},
        {"a minor as overlord", [](Bytes& b) { PutShort(b, kOverlordAt, 107); }},
        {"an overlord code below the colonies", [](Bytes& b) { PutShort(b, kOverlordAt, 99); }},
        {"an overlord code above the empires", [](Bytes& b) { PutShort(b, kOverlordAt, 207); }},
        {"an overlord code of -2", [](Bytes& b) { PutShort(b, kOverlordAt, -2); }},
        {"a unit counter of 0", [](Bytes& b) { PutShortBE(b, kCountersAt + 58, 0); }},
        {"a serial of 0", [](Bytes& b) { PutShort(b, kSerialAt, 0); }},
        {"a capital beyond the map", [](Bytes& b) { PutLong(b, kCapitalAt, 6480); }},
        {"a centre tile of -2", [](Bytes& b) { PutLong(b, kCentreAt, -2); }},
        {"a policy of 301", [](Bytes& b) { PutShortBE(b, kPoliciesAt + 44, 301); }},
        {"a negative policy", [](Bytes& b) { PutShortBE(b, kPoliciesAt, -1); }},
        {"a land unit missing", [](Bytes& b) { PutLong(b, kUnitCountAt, 1); }},
        {"a negative land-unit count", [](Bytes& b) { PutLong(b, kUnitCountAt, -1); }},
        {"385 provinces", [](Bytes& b) { PutLong(b, kProvinceCountAt, 385); }},
        {"a negative province count", [](Bytes& b) { PutLong(b, kProvinceCountAt, -1); }},
        {"province 384", [](Bytes& b) { PutLong(b, kProvincesAt + 4, 384); }},
        {"province -1", [](Bytes& b) { PutLong(b, kProvincesAt, -1); }},
        {"a short record", [](Bytes& b) { b.pop_back(); }},
        {"a name of 256 characters", [](Bytes& b) { PutShort(b, 0, 256); b.insert(b.begin() + 2, 251, 'x'); }},
    };
    for (const Case& test : cases) {
        Bytes bad = good;
        test.spoil(bad);
        EXPECT_THROW(LoadRecord(c, bad), TFailure) << test.what;
        // Comparing the whole saved record shows that the reader checks everything before it
        // changes anything. A fault in the last province must leave even the name as it was.
        EXPECT_EQ(SaveRecord(c), good) << test.what;
    }
    // The untouched record is taken.
    LoadRecord(c, good);
    EXPECT_EQ(SaveRecord(c), good);
}

TEST_F(Countries, ArmyReadsBackInOrderAndJoinsItsProvinces) {
    Own(10, 3);
    TCountry& c = Add(3);
    c.SetName("Alpha");
    c.SetProperName("Beta");
    c.RaiseGarrisonUnit(10);
    // Province 12 is not owned by the country, yet the unit is placed there. This puts a second
    // province chain under test when the army is read back.
    c.RaiseGarrisonUnit(12);
    c.RaiseGarrisonUnit(10);
    world.fMap.fTiles[kCapitalTileOf10].fProvince = 10;
    c.SetCapitalTile(kCapitalTileOf10);
    c.AddUnitAtCapital(27, 0, kUnitLater, 44);
    c.NameNewUnits();
    const Bytes saved = SaveRecord(c);
    const std::vector<const TMilitaryUnit*> before = InProvince(world.fMap, 10);
    // Two garrison units and the one of type 27 at the capital; the unit in province 12 is not
    // among them.
    ASSERT_EQ(before.size(), 3u);

    // Read over the same army: the old units go, the new ones take their places.
    EXPECT_EQ(LoadRecord(c, saved), static_cast<int32_t>(saved.size()));
    EXPECT_EQ(SaveRecord(c), saved);
    EXPECT_EQ(ArmyOf(c), (std::vector<std::tuple<int16_t, int16_t, int32_t>>{
                             {0, 10, kUnitHold}, {0, 12, kUnitHold}, {0, 10, kUnitHold}, {27, 10, kUnitLater}}));
    EXPECT_EQ(dynamic_cast<const TUnit&>(*c.Army().At(4)).Target(), 44);
    const std::vector<const TMilitaryUnit*> after = InProvince(world.fMap, 10);
    // Still three: old units that stayed linked after the load would make it six, with pointers to
    // units the country no longer has.
    ASSERT_EQ(after.size(), 3u);
    for (int32_t i : {1, 3, 4}) {
        EXPECT_NE(std::find(after.begin(), after.end(), c.Army().At(i)), after.end()) << i;
    }
    EXPECT_EQ(InProvince(world.fMap, 12), (std::vector<const TMilitaryUnit*>{
                                              dynamic_cast<const TMilitaryUnit*>(c.Army().At(2))}));

    // A bad unit refuses the whole record; the army and the provinces keep what they had.
    constexpr size_t kFirstUnitAt = kUnitCountAt + 4;
    // In a unit's record the province is at byte 2 and the country at byte 6, both low byte first.
    // With a count of 5 for four units, the reader would take the province data that follows for a
    // fifth unit.
    const std::vector<std::pair<const char*, std::function<void(Bytes&)>>> spoils = {
        {"a unit in province 384", [&](Bytes& b) { PutShort(b, kFirstUnitAt + 2, 384); }},
        {"a unit of another country", [&](Bytes& b) { PutShort(b, kFirstUnitAt + 6, 4); }},
        {"a land-unit count beyond the records", [&](Bytes& b) { PutLong(b, kUnitCountAt, 5); }},
    };
    // Keeps the pointers and not just the contents. A refused load must leave the very same unit
    // objects linked in the same order; replacing them with equal copies would fail the
    // comparison.
    const std::vector<const TMilitaryUnit*> held = InProvince(world.fMap, 10);
    for (const auto& [what, spoil] : spoils) {
        Bytes bad = saved;
        spoil(bad);
        EXPECT_THROW(LoadRecord(c, bad), TFailure) << what;
        EXPECT_EQ(SaveRecord(c), saved) << what;
        EXPECT_EQ(InProvince(world.fMap, 10), held) << what;
    }
}

TEST_F(Countries, CountryWithoutAnIdTakesAnyCountrysRecord) {
    TCountry& c = Add(5);
    const Bytes saved = SaveRecord(c);
    // Without Init there is no id to compare the record's id with, so the country takes 5 from the
    // record. A country that has an id refuses any other, as the first case of the refusal test
    // shows.
    TCountry blank;
    LoadRecord(blank, saved);
    EXPECT_EQ(blank.Id(), 5);
    EXPECT_EQ(blank.GetName(), "Land5");
}

TEST_F(Countries, TurnStateReadsBackAndRefusesABadOverlord) {
    TCountry& c = Add(3);
    c.SetOverlord(101);
    c.SetCash(77);
    c.SetCapitalTile(12);
    c.SetCenterTile(13);
    plat::ByteBuffer buffer;
    THandleStream out;
    out.SetHandle(&buffer, 64);
    c.WriteTurnState(out);
    // The 14 bytes are the overlord (2), the cash (4), the capital tile (4) and the centre tile
    // (4). There is no id among them, which is why country 4 can read the state of country 3
    // below.
    ASSERT_EQ(out.GetPosition(), 14);
    Bytes state(buffer.data(), buffer.data() + 14);

    TCountry& other = Add(4);
    auto read = [&](const Bytes& bytes) {
        plat::ByteBuffer in;
        in.resize(bytes.size());
        std::copy(bytes.begin(), bytes.end(), in.data());
        THandleStream stream;
        stream.SetHandle(&in, 1);
        other.ReadTurnState(stream);
    };
    read(state);
    EXPECT_EQ(other.Overlord(), 101);
    EXPECT_EQ(other.Cash(), 77);
    EXPECT_EQ(other.CapitalTile(), 12);
    EXPECT_EQ(other.GetCenterTile(), 13);

    PutShort(state, 0, 104); // its own id as master
    // A cash value that differs from the current 77 makes a partial read visible. The bad overlord
    // comes first in the state, and nothing after it may be taken either.
    PutLong(state, 2, 5);
    EXPECT_THROW(read(state), TFailure);
    EXPECT_EQ(other.Cash(), 77);
}

// --- overlords and trade policies ---------------------------------------------------------

TEST_F(Countries, JoiningAnEmpireMakesOthersTreatTheMemberAsItsMaster) {
    Add<TGreatPower>(0);
    auto [master, rival, member, neighbour] = AddCast();
    // The policies differ so that the source of each result is clear. The rival ends with 75
    // toward country 7, its policy toward the master, instead of its old 300, and the neighbour
    // ends with 50. The member and the master go to 100 toward each other.
    rival.SetTradePolicyOf(1, 75);
    rival.SetTradePolicyOf(7, 300);
    neighbour.SetTradePolicyOf(1, 50);
    member.SetTradePolicyOf(1, 90);
    // Discards the calls recorded during the setup, so that the log checked below holds just those
    // of the overlord change.
    s.TakeLog();

    member.ChangeOverlord(1, kJoinEmpire);
    EXPECT_EQ(member.Overlord(), 201);
    EXPECT_EQ(member.Master(), 1);
    EXPECT_EQ(member.GetName(), "Land7");
    EXPECT_EQ(member.TradePolicyTo(1), 100);
    EXPECT_EQ(rival.TradePolicyTo(7), 75);
    EXPECT_EQ(neighbour.TradePolicyTo(7), 50);
    EXPECT_EQ(master.TradePolicyTo(7), 100);
    EXPECT_EQ(s.TakeLog(), (CallLog{"SetStatusOnly 7 1 5"}));
    ASSERT_EQ(master.Notices().GetCount(), 1);
    EXPECT_EQ(master.NoticeAt(0).code, kCameUnderNotice);
    EXPECT_EQ(master.NoticeAt(0).country, 7);
    // The country that joined is a minor, so the number of great powers does not fall.
    EXPECT_EQ(h.Sim().GreatPowerCount(), 7);
}

TEST_F(Countries, BecomingAColonyTakesTheColonyTitleAndResetsOthersPolicies) {
    auto [master, rival, colony, neighbour] = AddCast();
    rival.SetTradePolicyOf(7, 300);
    neighbour.SetTradePolicyOf(7, 50);
    master.SetTradePolicyOf(7, 75);
    colony.SetTradePolicyOf(1, 300);
    // The colony title is built from the founding name. The result has to be "Colony of Land7" and
    // not "Colony of Renamed".
    colony.SetName("Renamed");

    colony.ChangeOverlord(1, kBecomeColony);
    EXPECT_EQ(colony.Overlord(), 101);
    EXPECT_EQ(colony.GetName(), "Colony of Land7");
    EXPECT_EQ(colony.TradePolicyTo(1), 100);
    EXPECT_EQ(master.TradePolicyTo(7), 100);
    EXPECT_EQ(rival.TradePolicyTo(7), 100);
    EXPECT_EQ(neighbour.TradePolicyTo(7), 100);
    EXPECT_EQ(h.Sim().GreatPowerCount(), 7);

    // A minor regains independence with its overlord code cleared (the name is its own
    // business); a great power takes its founding name back.
    colony.ChangeOverlord(1, kRegainIndependence);
    EXPECT_EQ(colony.Overlord(), -1);
    rival.ChangeOverlord(1, kBecomeColony);
    EXPECT_EQ(rival.GetName(), "Colony of Land2");
    rival.ChangeOverlord(1, kRegainIndependence);
    EXPECT_EQ(rival.GetName(), "Land2");
}

// A minor that notes the codes AdjustTradePolicyFor is called with.
class CodeSpy : public TMinor {
public:
    // The arguments of each call, country first and then code, in the order of the calls.
    std::vector<std::pair<int16_t, int16_t>> calls;
    void AdjustTradePolicyFor(int16_t c, int16_t code) override {
        calls.emplace_back(c, code);
        // Passes the call on, so the spy's policies change just as those of an ordinary minor
        // would.
        TMinor::AdjustTradePolicyFor(c, code);
    }
};

TEST_F(Countries, ColonyPassesCode201OnlyForALandlessGreatPower) {
    struct Case {
        int16_t id;
        bool ownsProvince;
        int16_t code;
        int32_t powersLeft;
    };
    // The code is 201 when a great power without provinces becomes a colony, and 100 for a great
    // power with land or for a landless minor. Losing a great power takes the count from 7 to 6
    // whether it has land or not; a minor leaves it at 7.
    for (const Case& test : {Case{2, true, 100, 6}, Case{2, false, 201, 6}, Case{9, false, 100, 7}}) {
        // The count is reset for every case, because the cases with a great power lower it.
        h.Sim().fNumPowers = 7;
        Own(30, test.ownsProvince ? test.id : 255);
        Add<TGreatPower>(1);
        if (test.id < kFirstMinorId) Add<TGreatPower>(test.id);
        else Add<TMinor>(test.id);
        CodeSpy& spy = Add<CodeSpy>(8);
        Country(test.id)->ChangeOverlord(1, kBecomeColony);
        EXPECT_EQ(spy.calls, (std::vector<std::pair<int16_t, int16_t>>{{test.id, test.code}})) << test.id;
        EXPECT_EQ(h.Sim().GreatPowerCount(), test.powersLeft) << test.id;
        // Takes the country out of the table before the next case; otherwise country 2 would still
        // be there when minor 9 changes its overlord and could influence the result.
        FreeCountryObject(test.id);
    }
}

TEST_F(Countries, OnlyAHostSendsTheChangeOfMaster) {
    Add<TGreatPower>(1);
    TMinor& minor = Add<TMinor>(7);
    s.TakeLog();
    minor.ChangeOverlord(1, kBecomeColony);
    EXPECT_EQ(s.TakeLog(), CallLog{});

    // As host, the change of master is sent before the status is set. Without a network mode the
    // change made no call, and as client the return to independence makes none either.
    h.Sim().fNetMode = kNetHost;
    minor.ChangeOverlord(1, kJoinEmpire);
    EXPECT_EQ(s.TakeLog(), (CallLog{"SendChangeMaster 7 1 1", "SetStatusOnly 7 1 5"}));

    h.Sim().fNetMode = kNetClient;
    minor.ChangeOverlord(1, kRegainIndependence);
    EXPECT_EQ(s.TakeLog(), CallLog{});
}

TEST_F(Countries, OverlordChangeIgnoresAnOverlordThatIsNotAnotherGreatPower) {
    TGreatPower& power = Add<TGreatPower>(2);
    Add<TMinor>(7);
    // Three overlords that must be refused: the country itself, a minor, and no country at all.
    // Nothing may change, neither the overlord code nor the notices nor the count of great powers.
    power.ChangeOverlord(2, kBecomeColony);
    power.ChangeOverlord(7, kJoinEmpire);
    power.BecomeColonyOf(-1);
    EXPECT_EQ(power.Overlord(), kIndependent);
    EXPECT_EQ(power.Notices().GetCount(), 0);
    EXPECT_EQ(h.Sim().GreatPowerCount(), 7);
}

TEST_F(Countries, AdjustTradePolicyForTakesThePolicyTowardTheMasterOnlyForCode200) {
    TCountry& c = Add(0);
    TCountry& member = Add(7);
    Add(8);
    c.SetTradePolicyOf(3, 90);
    c.SetTradePolicyOf(7, 50);
    c.SetTradePolicyOf(8, 75);

    c.AdjustTradePolicyFor(8, kJoinedEmpireCode); // independent: toward itself
    EXPECT_EQ(c.TradePolicyTo(8), 75);
    // Code 203 makes country 3 the master, so the policy of 90 toward 3 is copied to 7. Country 3
    // itself is not in the table; the policy entry toward it is enough.
    member.SetOverlord(203);
    c.AdjustTradePolicyFor(7, kJoinedEmpireCode);
    EXPECT_EQ(c.TradePolicyTo(7), 90);
    member.SetOverlord(103);
    // Sets the entry back to 50, as it already holds 90 from the step before and a call that did
    // nothing would otherwise pass.
    c.SetTradePolicyOf(7, 50);
    c.AdjustTradePolicyFor(7, kJoinedEmpireCode); // a colony's master counts too
    EXPECT_EQ(c.TradePolicyTo(7), 90);
    for (const int16_t code : {kNormalTrade, kLandlessColonyCode}) {
        c.SetTradePolicyOf(7, 50);
        c.AdjustTradePolicyFor(7, code);
        EXPECT_EQ(c.TradePolicyTo(7), 100) << code;
    }
}

TEST_F(Countries, SetTradePolicyOfIgnoresItselfAndLogsOnlyWhenAsked) {
    TCountry& c = Add(0);
    Add(7);
    // The own entry and the ids 23 and -1 just outside the table are ignored, so the entry toward
    // itself stays at 100.
    c.SetTradePolicyOf(0, 300);
    c.SetTradePolicyOf(23, 300);
    c.SetTradePolicyOf(-1, 300);
    EXPECT_EQ(c.TradePolicyTo(0), 100);

    testing::internal::CaptureStderr();
    // Set while the log is off, so the captured text must not mention 95. Of the two logged
    // changes, 300 is written as kBoycott and 50 as a plain number.
    c.SetTradePolicyOf(7, 95);
    gAILogEnabled = true;
    c.SetTradePolicyOf(7, 300);
    c.SetTradePolicyOf(7, 50);
    // The switch is global and outlives the fixture, so it has to go off again or later tests
    // would write to stderr as well.
    gAILogEnabled = false;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Land0 sets new trade policy of Land7 to kBoycott \n"
              "Land0 sets new trade policy of Land7 to 50 \n");
    EXPECT_EQ(c.TradePolicyTo(7), 50);
}

// --- great powers -------------------------------------------------------------------------

TEST_F(Countries, NewGreatPowerHasNoActionsGrantsOffersOrNotices) {
    for (const int16_t kind : {0, 1}) {
        TGreatPower power;
        // An action and an offer are put in before Init, so the checks prove that Init clears them
        // and do not merely see the state of a fresh object.
        power.SetPolicyValue(4, 302);
        power.ReceiveOffer(4, 302);
        power.Init(3, kind);
        EXPECT_EQ(power.IsHuman(), kind == 1);
        EXPECT_TRUE(power.IsTurnDone());
        EXPECT_EQ(power.Cash(), 5000);
        EXPECT_EQ(power.ReceivedOfferCount(), 0);
        EXPECT_EQ(power.Notices().GetCount(), 0);
        for (int16_t c = 0; c < kCountryCount; ++c) {
            EXPECT_EQ(power.DiplomacyPolicy(c), -1);
            EXPECT_EQ(power.GrantTo(c), -1);
            EXPECT_FALSE(power.HasWarTarget(c));
        }
    }
}

TEST_F(Countries, GreatPowerKeepsOffersNewestFirstAndNoticesOldestFirst) {
    TGreatPower& power = Add<TGreatPower>(0);
    power.ReceiveOffer(3, kProposeAlliance);
    power.ReceiveOffer(9, kProposePeace);
    ASSERT_EQ(power.ReceivedOfferCount(), 2);
    EXPECT_EQ(power.ReceivedOfferAt(0).code, kProposePeace);
    EXPECT_EQ(power.ReceivedOfferAt(0).country, 9);
    EXPECT_EQ(power.ReceivedOfferAt(1).code, kProposeAlliance);
    EXPECT_EQ(power.ReceivedOfferAt(1).country, 3);

    // A negated code stands for a refusal, as the answers of the computer power show below. It
    // must not mark country 4 as a war target, whereas the notice of a declared war marks country
    // 5.
    power.AddDiplomacyNotice(4, -kInvite);
    power.AddDiplomacyNotice(5, kDeclareWar);
    ASSERT_EQ(power.Notices().GetCount(), 2);
    EXPECT_EQ(power.NoticeAt(0).code, -kInvite);
    EXPECT_EQ(power.NoticeAt(1).country, 5);
    EXPECT_TRUE(power.HasWarTarget(5)); // war declared on it
    EXPECT_FALSE(power.HasWarTarget(4));

    power.ClearReceivedOffers();
    power.ClearDiplomacyNotices();
    EXPECT_EQ(power.ReceivedOfferCount(), 0);
    EXPECT_EQ(power.Notices().GetCount(), 0);
    power.ClearWarTarget(5);
    EXPECT_FALSE(power.HasWarTarget(5));
}

TEST_F(Countries, ResetTurnPoliciesClearsTheActionsAndKeepsTheGrants) {
    TGreatPower& power = Add<TGreatPower>(0);
    Add<TGreatPower>(3); // the grant's receiver is in the game
    power.SetPolicyValue(3, kProposeEmbassy);
    power.SetPolicyValue(22, kDeclareWar);
    // The grant is stored as the recurring mark plus the amount, and the whole value has to
    // survive the reset.
    power.SetGrantValue(3, kGrantRecurring + 1000);
    power.SetPolicyValue(23, kDeclareWar); // outside the table: ignored
    power.ResetTurnPolicies();
    EXPECT_EQ(power.DiplomacyPolicy(3), -1);
    EXPECT_EQ(power.DiplomacyPolicy(22), -1);
    EXPECT_EQ(power.GrantTo(3), kGrantRecurring + 1000);
}

// The computer answers when asked: a pact it always signs, the rest it refuses here.
TEST_F(Countries, ComputerPowerKeepsOffersUntilItAnswersEach) {
    struct Case {
        int16_t code;
        int16_t newsKind; // 0: no news
        bool accepted;
    };
    const std::vector<Case> cases = {{kInvite, 9, false},        {kProposeAlliance, 11, false},
                                     {kProposeNonAggression, 5, true}, {kProposePeace, 7, false},
                                     {kDeclareWar, 0, false},    {kProposeEmbassy, 0, false}};
    TGreatPower& sender = Add<TGreatPower>(0);
    Add<TMinor>(7);
    // Built by hand because Add would call plain Init, which takes no personalities. The last
    // three arguments of InitComputerPower are the interior, foreign and defence personality, in
    // that order.
    auto* computer = new TAutoGreatPower();
    computer->InitComputerPower(2, kPlayerComputer, 1, 4, 3);
    SetCountryObject(2, computer);
    EXPECT_FALSE(computer->IsHuman());
    EXPECT_EQ(computer->InteriorPersonality(), 1);
    EXPECT_EQ(computer->ForeignPersonality(), 4);
    EXPECT_EQ(computer->DefensePersonality(), 3);
    s.TakeLog();

    for (const Case& test : cases) {
        // Country 0 is a great power and country 7 a minor. The answers and the news are the same
        // for both, but only a great power can be sent a notice in return.
        for (const int16_t from : {int16_t{0}, int16_t{7}}) {
            sender.ClearDiplomacyNotices();
            computer->ReceiveOffer(from, test.code);
            EXPECT_EQ(computer->ReceivedOfferCount(), 1);
            EXPECT_EQ(s.TakeLog(), CallLog{}) << "kept until the answers";
            computer->AnswerOffers();
            // Empties the list so that the count of 1 checked after the next offer does not
            // include this one.
            computer->ClearReceivedOffers();
            CallLog news;
            if (test.accepted) {
                // On acceptance the status is set first and the news then names the answering
                // power 2 before the sender. For a refusal the sender comes first and no status is
                // set. A news kind of 0 leaves the log empty.
                news.push_back("SetStatusOnly 2 " + std::to_string(from) + " 3");
                news.push_back("RecordTreatyEvent " + std::to_string(test.newsKind) + " 2 " + std::to_string(from) +
                               " 0");
            } else if (test.newsKind != 0) {
                news.push_back("RecordTreatyEvent " + std::to_string(test.newsKind) + " " +
                               std::to_string(from) + " 2 0");
            }
            EXPECT_EQ(s.TakeLog(), news) << test.code << " from " << from;
            if (from == 0) {
                ASSERT_EQ(sender.Notices().GetCount(), 1) << test.code;
                // The sender gets the code back unchanged for a yes and negated for a no, even for
                // the offers that make no news.
                EXPECT_EQ(sender.NoticeAt(0).code, test.accepted ? test.code : -test.code);
                EXPECT_EQ(sender.NoticeAt(0).country, 2);
            } else {
                EXPECT_EQ(sender.Notices().GetCount(), 0);
            }
        }
    }
}

TEST_F(Countries, CountryClassesAreMadeByName) {
    // Must come before the lookups, so that the class of the computer power can be found by its
    // name.
    RegisterComputerPlayerClasses();
    for (const char* name : {"TCountry", kGreatPowerClass, kAutoGreatPowerClass, kMinorClass}) {
        TObject* object = CreateObjectByName(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->GetRuntimeClass()->name, name);
        EXPECT_NE(dynamic_cast<ICountry*>(object), nullptr) << name;
        object->Free();
    }
    // The lookups by kind return null when the id holds a country of the other kind, so a caller
    // has to check the result before using it.
    EXPECT_NE(dynamic_cast<IGreatPower*>(&Add<TAutoGreatPower>(3)), nullptr);
    EXPECT_EQ(GreatPowerCountry(3), Country(3));
    EXPECT_EQ(MinorCountry(3), nullptr);
    Add<TMinor>(7);
    EXPECT_EQ(MinorCountry(7), Country(7));
    EXPECT_EQ(GreatPowerCountry(7), nullptr);
}

// --- minor nations -------------------------------------------------------------------------

TEST(MinorGroups, MinorsOfTheSameGroupOfFourAreRecognised) {
    // The groups start at id 7 and hold four ids each: 7 to 10, 11 to 14, 15 to 18 and 19 to 22.
    // For minor 12 this means a group start of 11, so 14 belongs to it and 15 does not. Ids 6 and
    // 23 lie just outside the minors and match no group.
    const std::vector<std::tuple<int16_t, int16_t, bool>> cases = {
        {7, 7, true},   {7, 10, true},  {7, 11, false}, {12, 11, true}, {12, 14, true},
        {12, 15, false}, {22, 19, true}, {22, 18, false}, {19, 6, false}, {19, 23, false}};
    for (const auto& [minor, other, same] : cases) {
        TMinor m;
        m.InitMinor(minor);
        EXPECT_EQ(m.IsSameGroup(other), same) << minor << " and " << other;
    }
}

TEST(MinorGroups, MinorInitIgnoresAGreatPowersId) {
    TMinor m;
    m.InitMinor(3);
    // The refused id leaves the object without one. It must not count as being in the same group
    // as 3, even though GroupStart gives -1 for an id that has no group.
    EXPECT_EQ(m.Id(), -1);
    EXPECT_FALSE(m.IsSameGroup(3));
    EXPECT_EQ(TMinor::GroupStart(3), -1);
}

// --- province scores ----------------------------------------------------------------------

TEST(ProvinceDesirability, ScoresAscendWithEqualScoresInRandomOrder) {
    // Collects the orders seen over 16 fixed seeds. Province 20 has the lowest score and must
    // always be first, while 10 and 30 tie at 5. Both of their orders have to turn up, so a list
    // that kept equal scores in the order they were added would fail.
    std::set<std::vector<int16_t>> orders;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        SeedGameRandom(seed);
        TProvinceDesirabilityList list;
        list.Add(10, 5);
        list.Add(20, 3);
        list.Add(30, 5);
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.ProvinceAt(0), 20);
        EXPECT_EQ(list.ScoreAt(0), 3);
        EXPECT_EQ(list.ScoreAt(1), 5);
        EXPECT_EQ(list.ScoreAt(2), 5);
        orders.insert({list.ProvinceAt(1), list.ProvinceAt(2)});
    }
    EXPECT_EQ(orders, (std::set<std::vector<int16_t>>{{10, 30}, {30, 10}}));
}

} // namespace

} // namespace country_test
