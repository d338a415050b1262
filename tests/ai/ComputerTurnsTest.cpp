// Seven computer powers with missions (the tests' kind) play whole turns headless: none
// stalls the turn, every mission is assessed and runs its orders each turn, and a game
// saved with the missions and loaded plays on as the one never saved. With the game's own
// missions, each turn the missions are kept, fed with the free forces and
// turned into orders for the city.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"
#include "TestMission.h"
#include "ai/ArmyMission.h"
#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "ai/Mission.h"
#include "ai/NavyMission.h"
#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "map/Unit.h"

namespace computer_turns_test {

namespace {

constexpr int kTurns = 3;
constexpr int kOwnMissionTurns = 10;

std::vector<TAutoGreatPower*> ComputerPowers() {
    std::vector<TAutoGreatPower*> powers;
    for (int g = 0; g < kFirstMinorId; ++g) {
        if (auto* power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(g))) powers.push_back(power);
    }
    return powers;
}

TEST(ComputerTurns, SevenComputerPowersWithMissionsPlayThreeTurns) {
    MissionKindsForTest kinds;
    HeadlessGame game(4711u, "Terra");
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    ASSERT_EQ(ComputerPowers().size(), 7U);
    int32_t missions = 0;
    for (const TAutoGreatPower* power : ComputerPowers()) missions += power->Missions().GetCount();
    EXPECT_GT(missions, 7) << "every power defends its land from the start";

    for (int turn = 1; turn <= kTurns; ++turn) {
        ASSERT_TRUE(game.PlayTurn()) << "turn " << turn << " stopped in phase " << game.lastStuck;
        ASSERT_EQ(game.Turn(), turn + 1);
        EXPECT_EQ(HeadlessGame::UnitOwnershipProblems(), std::vector<std::string>{});
    }
    for (const TAutoGreatPower* power : ComputerPowers()) {
        for (int32_t i = 1; i <= power->Missions().GetCount(); ++i) {
            const auto* mission = dynamic_cast<const TTestMission*>(power->Missions().At(i));
            ASSERT_NE(mission, nullptr);
            if (IsDecapitated(*power)) continue;
            EXPECT_GE(mission->fExecuted, 1) << power->Id();
            EXPECT_GE(mission->fAssessed, 1) << power->Id();
        }
    }

    ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
}

// A game saved with its missions and loaded plays on as the game that was never saved.
TEST(ComputerTurns, MissionsSavedAndLoadedPlayOnAsTheUnbrokenGame) {
    MissionKindsForTest kinds;
    std::vector<uint8_t> unbroken;
    {
        HeadlessGame game(4711u, "Terra");
        ASSERT_TRUE(game.Start());
        for (int t = 0; t <= kTurns; ++t) ASSERT_TRUE(game.PlayTurn());
        unbroken = game.Save("unbroken.kvn");
    }
    HeadlessGame game(4711u, "Terra");
    ASSERT_TRUE(game.Start());
    for (int t = 0; t < kTurns; ++t) ASSERT_TRUE(game.PlayTurn());
    int32_t missions = 0;
    for (const TAutoGreatPower* power : ComputerPowers()) missions += power->Missions().GetCount();
    ASSERT_TRUE(game.Load(game.Save("saved.kvn")));
    int32_t loaded = 0;
    for (const TAutoGreatPower* power : ComputerPowers()) loaded += power->Missions().GetCount();
    EXPECT_EQ(loaded, missions);
    ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
    EXPECT_EQ(game.Save("resumed.kvn"), unbroken);
}

// Running offensives beyond one land and one naval one (CRITICAL ones aside), and missions
// of another kind than the game's own; one line each.
std::vector<std::string> MissionProblems(const TAutoGreatPower& power) {
    std::vector<std::string> problems;
    int land = 0;
    int sea = 0;
    for (int32_t i = 1; i <= power.Missions().GetCount(); ++i) {
        const auto* mission = static_cast<const TMission*>(power.Missions().At(i));
        if (dynamic_cast<const TArmyMission*>(mission) == nullptr && dynamic_cast<const TNavyMission*>(mission) == nullptr) {
            problems.push_back(std::to_string(power.Id()) + ": a mission of no kind of the game");
        }
        if (mission->OnHold() != 0 || mission->Priority() == kPriorityCritical) continue;
        land += (mission->OperationBits() & kLandOffensive) != 0 ? 1 : 0;
        sea += (mission->OperationBits() & kNavalOffensive) != 0 ? 1 : 0;
    }
    if (land > 1 || sea > 1) {
        problems.push_back(std::to_string(power.Id()) + ": " + std::to_string(land) + " land and " +
                           std::to_string(sea) + " naval offensives run");
    }
    return problems;
}

TEST(ComputerTurns, TheGamesOwnMissionsAreKeptFedAndSuppliedForTenTurns) {
    HeadlessGame game(2718u, "Terra");
    game.UseFixedMap();
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    ASSERT_EQ(ComputerPowers().size(), 7U);
    for (const TAutoGreatPower* power : ComputerPowers()) {
        const TileRec* capital = gMapMgr->GetTile(power->CapitalTile());
        ASSERT_NE(capital, nullptr) << power->Id();
        EXPECT_EQ(capital->fOwner, power->Id());
        EXPECT_NE(capital->fSite & kSiteNationalCapital, 0) << power->Id();
    }

    bool unitsServed = false;
    bool ordered = false;
    // What each power's city had been asked for at the last turn's map: a turn adds at most
    // three orders, at most two of them ships (the city places them from the fourth year).
    std::vector<size_t> asked(kFirstMinorId, 0);
    for (int turn = 1; turn <= kOwnMissionTurns; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(game.Turn()));
        ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
        ASSERT_EQ(game.Turn(), turn + 1);
        EXPECT_EQ(HeadlessGame::UnitOwnershipProblems(), std::vector<std::string>{});
        EXPECT_EQ(HeadlessGame::ProvinceProblems(), std::vector<std::string>{});
        for (TAutoGreatPower* power : ComputerPowers()) {
            EXPECT_EQ(MissionProblems(*power), std::vector<std::string>{});
            for (int32_t i = 1; i <= power->Army().GetCount(); ++i) {
                const auto* unit = dynamic_cast<const TMilitaryUnit*>(power->Army().At(i));
                unitsServed = unitsServed || (unit != nullptr && unit->GetClass() != 0 && unit->fMission != nullptr);
            }
            const TCityInteriorMinister* minister = power->InteriorMinister();
            if (minister == nullptr) continue;
            const std::vector<int32_t>& requests = minister->Requests().Values();
            size_t& before = asked[static_cast<size_t>(power->Id())];
            if (requests.size() < before) before = 0; // placed
            const std::vector<int32_t> added(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end());
            EXPECT_LE(added.size(), 3U) << power->Id();
            EXPECT_LE(std::count_if(added.begin(), added.end(), [](int32_t r) { return r >= kShipRequestBase; }), 2)
                << power->Id();
            ordered = ordered || !added.empty();
            before = requests.size();
        }
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(unitsServed) << "no unit that moves was ever given a mission";
    EXPECT_TRUE(ordered) << "no power ever asked its city for a unit or a ship";
}

// The defend missions of the game's own kinds that the power holds for the provinces, and
// for the sea zone (-1: none) after them.
std::vector<int32_t> DefendedOf(const TAutoGreatPower& power, const std::vector<int32_t>& provinces, int16_t zone) {
    std::vector<int32_t> defended;
    for (const int32_t province : provinces) {
        const TMission* mission = FindMission(power.Missions(), kMissionDefend, static_cast<int16_t>(province), -1);
        if (dynamic_cast<const TArmyMission*>(mission) != nullptr) defended.push_back(province);
    }
    if (dynamic_cast<const TNavyMission*>(FindMission(power.Missions(), kMissionDefend, -1, zone)) != nullptr) {
        defended.push_back(zone);
    }
    return defended;
}

// A minor brought into a computer power's empire on the fixed map: from then on the power
// defends every province of it and the sea before its port, and keeps doing so.
TEST(ComputerTurns, AMinorJoiningTheEmpireIsDefendedOnLandAndAtSea) {
    constexpr int16_t kMaster = 0;
    constexpr int16_t kMember = 8;
    HeadlessGame game(HeadlessWorld{30u, true});
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    const auto* power = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(kMaster));
    ASSERT_NE(power, nullptr);
    TCountry* member = Country(kMember);
    ASSERT_TRUE(member->IsIndependent());
    const std::vector<int32_t> provinces = member->Provinces().Values();
    ASSERT_FALSE(provinces.empty());
    const TPortZone* port = gOcean->HomePortZone(kMember);
    ASSERT_TRUE(port != nullptr && !port->fNeighbourZones.empty());
    const auto sea = static_cast<int16_t>(GetZoneId(port->fNeighbourZones.front()));
    ASSERT_EQ(DefendedOf(*power, provinces, sea), std::vector<int32_t>{}) << "none of it is the power's yet";

    member->ChangeOverlord(kMaster, kJoinEmpire);
    std::vector<int32_t> everything = provinces;
    everything.push_back(sea);
    EXPECT_EQ(DefendedOf(*power, provinces, sea), everything);
    ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
    ASSERT_EQ(member->Overlord(), kEmpireBase + kMaster);
    EXPECT_EQ(DefendedOf(*power, provinces, sea), everything) << "kept through the turn";
}

// The development levels of both classes over every great power's tiles.
int32_t LevelsOfOwnLand() {
    int32_t levels = 0;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = gMapMgr->GetTile(tile);
        if (rec == nullptr || rec->fOwner >= kFirstMinorId) continue;
        levels += gMapMgr->GetDevelopmentLevel(tile, TMapMgr::kFarmClass) +
                  gMapMgr->GetDevelopmentLevel(tile, TMapMgr::kMineClass);
    }
    return levels;
}

// Miners, farmers and foresters sent to work finish it: the land they work rises a level
// (what the mines then yield is all the coal and iron the computer's steel and arms, and so
// its warships, are made of).
TEST(ComputerTurns, TheCiviliansFinishedWorkRaisesTheirLand) {
    HeadlessGame game(HeadlessWorld{101u, false});
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    const int32_t before = LevelsOfOwnLand();
    ASSERT_TRUE(game.PlayToEnd(kOwnMissionTurns)) << game.Broken();
    ASSERT_EQ(game.Turn(), kOwnMissionTurns);
    EXPECT_GT(LevelsOfOwnLand(), before);
}

// The names the running game's countries go by now.
void AddCountryNames(std::set<std::string>& names) {
    for (int id = 0; id < kCountryCount; ++id) {
        if (CountryObject(id) != nullptr) names.insert(CountryDisplayName(id));
    }
}

// The computer players' log of a turn names the acting power and the country it deals
// with as the running game names them.
TEST(ComputerTurns, TheirLogNamesTheCountriesOfTheRunningGame) {
    HeadlessGame game(7u, WorldNameOf(7u));
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    std::set<std::string> names;
    AddCountryNames(names);
    EXPECT_EQ(names.count(""), 0U) << "every country has a name";

    gAILogEnabled = true;
    testing::internal::CaptureStderr();
    const bool played = game.PlayTurn();
    const std::string log = testing::internal::GetCapturedStderr();
    gAILogEnabled = false;
    ASSERT_TRUE(played) << "stopped in phase " << game.lastStuck;
    AddCountryNames(names); // a country may have changed its name in the turn
    names.erase(""); // no name at all names nobody

    const std::regex naming("^(.*) (?:sets new (?:diplomacy|trade) policy of (.*?) to .*|is granting -?[0-9]+ to (.*) |"
                            "is giving -?[0-9]+ to (.*): )$");
    int lines = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, naming)) continue;
        ++lines;
        for (std::size_t i = 1; i < match.size(); ++i) {
            if (match[i].matched) {
                EXPECT_EQ(names.count(match[i].str()), 1U) << "[" << match[i].str() << "] in: " << line;
            }
        }
    }
    EXPECT_GE(lines, 10) << log;
}

} // namespace

} // namespace computer_turns_test
