// The game's world hooks: the map asks the running game for the fixed-map choice, the
// names preference, the clock, the data tables of the built data pack and the version of
// the saved game being read.

#include "engine/GameWorldHooks.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../support/GameSpies.h"
#include "../support/HeadlessGame.h"
#include "../support/PhaseHarness.h"
#include "EngineTestSupport.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "services/GameObjects.h"
#include "services/LanguageMgr.h"
#include "services/Names.h"
#include "engine/NorlaApplication.h"
#include "engine/SavedGame.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "host/AssetMgr.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/PoliticalMap.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "port/plat/ByteBuffer.h"
#include "support/paths/TestPaths.h"

namespace game_world_hooks_test {

namespace {

// The cast of a pointer gives null for hooks of another type instead of throwing, so this is false
// whenever something other than the game's hooks answers.
bool GameHooksInUse() { return dynamic_cast<TGameWorldHooks*>(&WorldHooks()) != nullptr; }

TEST(GameWorldHooks, TheApplicationInstallsThemWhileItsManagersRun) {
    PhaseHarness h;
    SpyGameFactory spy{h.services.log};
    TestStrings strings;
    // The global word table is emptied before the application exists and put back after Free, so
    // the test leaves the table it found.
    TLanguageMgr* savedWordTable = std::exchange(gLanguageMgr, nullptr);
    auto* app = new TNorlaApplication();
    EXPECT_FALSE(GameHooksInUse());
    app->StartManagers();
    EXPECT_TRUE(GameHooksInUse());
    app->Free();
    EXPECT_FALSE(GameHooksInUse());
    gLanguageMgr = savedWordTable;
}

TEST(GameWorldHooks, HooksOfAnotherOwnerAreNotRemoved) {
    TWorldHooks other;
    // Removing the game's hooks must leave hooks of another type in place; otherwise one owner's
    // shutdown would cut off another's.
    SetWorldHooks(&other);
    RemoveGameWorldHooks();
    EXPECT_EQ(&WorldHooks(), &other);
    // The installed object is local to this test, so it has to be uninstalled before it goes out
    // of scope.
    SetWorldHooks(nullptr);
}

TEST(GameWorldHooks, SetUpAndPreferencesComeFromTheSimulationManager) {
    PhaseHarness h;
    TGameWorldHooks hooks;
    struct Case {
        bool simMgr;
        int32_t fixedMap;
        int16_t historical;
        bool expectFixed;
        bool expectHistorical;
    };
    // The last case has both settings on but no simulation manager, so its two false answers can
    // only come from the missing manager.
    for (const Case& c : {Case{true, 1, 1, true, true}, Case{true, 0, 0, false, false},
                          Case{true, 1, 0, true, false}, Case{false, 1, 1, false, false}}) {
        h.Sim().fUseFixedMap = c.fixedMap;
        h.Sim().fPrefs[kPrefHistoricalNames] = c.historical;
        // The settings above are written while the manager is in place. Only then is gSimMgr
        // emptied, with the old pointer kept so that it can be put back at the end of the round.
        TSimMgr* running = c.simMgr ? gSimMgr : std::exchange(gSimMgr, nullptr);
        EXPECT_EQ(hooks.UseFixedMap(), c.expectFixed) << c.simMgr << c.fixedMap;
        EXPECT_EQ(hooks.HistoricalNames(), c.expectHistorical) << c.simMgr << c.historical;
        hooks.ReseedGameRandom(); // nothing without a simulation manager
        gSimMgr = running;
    }

    // The clock is the one the simulation manager seeds from, and reseeding uses it.
    SeedGameRandom(1);
    EXPECT_EQ(hooks.CurrentTime(), PhaseHarness::kSeconds);
    // The generator was seeded with 1 just before, so finding the clock's seconds as its state
    // shows that this call seeded it again.
    hooks.ReseedGameRandom();
    EXPECT_EQ(GameRandomGenerator().State(), PhaseHarness::kSeconds);
    SetSecondsSource([] { return 77u; });
    // The hook reads the source at each call: a source replaced after the hooks were made is the
    // one that answers.
    EXPECT_EQ(hooks.CurrentTime(), 77u);
}

// The ocean shows the labels, fleets and order markers of the power played at this
// machine: the hooks answer the turn engine's local power while it is a great power.
TEST(GameWorldHooks, TheLocalPlayerIsTheTurnEnginesGreatPower) {
    PhaseHarness h;
    TGameWorldHooks hooks;
    // 6 is the last great power and is answered as it is; 7 is the first number past them and
    // gives -1, the answer for nobody.
    for (const auto& [local, expected] : {std::pair{0, 0}, std::pair{6, 6}, std::pair{7, -1}, std::pair{-1, -1}}) {
        h.Sim().fLocalPower = static_cast<std::int16_t>(local);
        EXPECT_EQ(hooks.LocalPlayer(), expected) << local;
    }
    // A valid power is set first, so that the -1 expected next is due to the missing manager and
    // not to the number.
    h.Sim().fLocalPower = 2;
    TSimMgr* running = std::exchange(gSimMgr, nullptr);
    EXPECT_EQ(hooks.LocalPlayer(), -1) << "no turn engine";
    gSimMgr = running;
}

// The map asks for a country's capital to find its port: the shipyard launches every ship
// there, so a power with a capital has a port zone for its new ships.
TEST(GameWorldHooks, ACountrysCapitalTileIsTheOneItKeeps) {
    HeadlessGame game(HeadlessWorld{101u, false});
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    TGameWorldHooks hooks;
    for (int g = 0; g < kFirstMinorId; ++g) {
        const TCountry* power = Country(g);
        ASSERT_NE(power, nullptr);
        // Checked before the comparison, because -1 on both sides would count as equal and hide a
        // power without a capital.
        ASSERT_GE(power->CapitalTile(), 0) << g;
        EXPECT_EQ(hooks.CapitalTile(g), power->CapitalTile()) << g;
        EXPECT_NE(gOcean->CapitalPortZone(g), nullptr) << g;
    }
    // Below the range, one past its end and far outside it: the hook has to check the id before it
    // looks up a country.
    for (const int none : {-1, kCountryCount, 1000}) EXPECT_EQ(hooks.CapitalTile(none), -1) << none;
}

// Wars are the diplomacy manager's; a sea zone is blockaded against a power while a power
// at war with it keeps a task force on patrol there (a port's own zone is never asked).
TEST(GameWorldHooks, WarsAndBlockadesAreTheRunningGamesOwn) {
    HeadlessGame game(HeadlessWorld{101u, false});
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    TGameWorldHooks hooks;
    TZone* sea = nullptr;
    // Walks the zone list and stops at the first zone that is not a port, since the loop ends as
    // soon as sea is set.
    for (TZone* zone = gZoneList; zone != nullptr && sea == nullptr; zone = zone->fNext) {
        if (!zone->IsPortZone()) sea = zone;
    }
    ASSERT_NE(sea, nullptr);
    // Sets peace outright, so the test does not depend on what the start of the game made of these
    // two powers.
    DiplomacyMgr()->SetStatus(0, 1, kStatusNone, 0);
    EXPECT_FALSE(hooks.AtWar(0, 1));

    TShip* ship = NewShip(4, sea, 1, nullptr);
    ASSERT_NE(ship, nullptr);
    TTaskForce* force = ship->SplitOffTaskForce();
    ASSERT_NE(force, nullptr);
    gNavyMgr->AddTaskForce(force);
    force->fOrder = kOrderPatrol;
    // From here the conditions change one at a time: a patrol in peace does not blockade, the same
    // patrol in war does, and the same force without its patrol order no longer does.
    EXPECT_FALSE(hooks.ZoneBlockaded(sea->fOwnerCode, 0)) << "a patrol of a power at peace";

    DiplomacyMgr()->SetStatus(0, 1, kStatusWar, 0);
    EXPECT_TRUE(hooks.AtWar(0, 1));
    // The war was set once, for the pair (0, 1), yet it must be answered for both orders of the
    // two powers.
    EXPECT_TRUE(hooks.AtWar(1, 0));
    EXPECT_TRUE(hooks.ZoneBlockaded(sea->fOwnerCode, 0));
    EXPECT_FALSE(hooks.ZoneBlockaded(sea->fOwnerCode, 1)) << "its own patrol";
    EXPECT_FALSE(hooks.ZoneBlockaded(-5, 0)) << "no zone has the code";
    force->fOrder = kOrderNone;
    EXPECT_FALSE(hooks.ZoneBlockaded(sea->fOwnerCode, 0)) << "the task force does not patrol";
    for (const auto& [a, b] : {std::pair{-1, 0}, std::pair{0, kCountryCount}, std::pair{1000, 1}}) {
        EXPECT_FALSE(hooks.AtWar(a, b)) << a << " " << b;
    }
    ship->Free();
}

TEST(GameWorldHooks, StreamVersionFollowsTheSavedGameBeingRead) {
    PhaseHarness h;
    ResetZoneGlobals();
    TGameWorldHooks hooks;
    SetWorldHooks(&hooks);
    // A sea zone record as this program writes it: the id closes it (version 18 on).
    plat::ByteBuffer buffer;
    {
        TZone zone;
        zone.fBaseName = "Greymere";
        zone.fOwnerCode = 23;
        zone.fId = 9;
        THandleStream out;
        out.SetHandle(&buffer, 64);
        zone.WriteTo(out);
        // Cuts the buffer to the position the writer reached, so its size is the exact length of
        // the record and can be compared with the reader's position.
        buffer.resize(static_cast<std::size_t>(out.GetPosition()));
    }
    const auto full = static_cast<int32_t>(buffer.size());
    struct Case {
        int32_t streamVersion;
        int32_t seen;
        bool idRead;
    };
    // Both negative values are answered as the newest version. The last case is one version below
    // the first that stores the id, so the record is read without it.
    for (const Case& c : {Case{-1, kNewestStreamVersion, true}, Case{-2, kNewestStreamVersion, true},
                          Case{kSavedGameVersion, kSavedGameVersion, true}, Case{kZoneIdSavedVersion, kZoneIdSavedVersion, true},
                          Case{kZoneIdSavedVersion - 1, kZoneIdSavedVersion - 1, false}}) {
        gStreamVersion = c.streamVersion;
        EXPECT_EQ(WorldHooks().StreamVersion(), c.seen) << c.streamVersion;
        TZone read;
        // Kept before reading: when the record is read without an id, the zone must still have the
        // one it was constructed with.
        const int16_t ownId = read.fId;
        THandleStream in;
        in.SetHandle(&buffer, 1);
        read.ReadFrom(in);
        // The id is a 16-bit number at the very end, so a reader that leaves it out stops two
        // bytes short of the full record.
        EXPECT_EQ(in.GetPosition(), c.idRead ? full : full - 2) << c.streamVersion;
        EXPECT_EQ(read.fId, c.idRead ? 9 : ownId) << c.streamVersion;
        EXPECT_EQ(read.fBaseName, "Greymere");
    }
    SetWorldHooks(nullptr);
    ResetZoneGlobals();
}

// A running game with the asset manager over the built data pack and the game's hooks.
class PackedPoliticalMap : public ::testing::Test {
protected:
    PackedPoliticalMap() {
        SetProgramManager(ProgramManagerKind::kAsset, new TAssetMgr());
        InstallGameWorldHooks();
        h.Sim().fUseFixedMap = 1;
        // Gives entry 1 of each region's name list a text with the region's number, so a
        // province's name shows which list it was taken from.
        for (int16_t region = 0; region < kRegionCount; ++region) {
            names[GameStringId(static_cast<int16_t>(kFirstCityNameList + region), 1)] =
                "Province " + std::to_string(region);
        }
    }
    // Undoes the constructor in reverse order. The test of the missing table frees the asset
    // manager itself, so the last call may find that manager already gone.
    ~PackedPoliticalMap() override {
        RemoveGameWorldHooks();
        FreeProgramManager(ProgramManagerKind::kAsset);
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
    // without an open library.
    void OpenLibrary(const char* pack) {
        ASSERT_NE(gAssetMgr, nullptr);
        ASSERT_TRUE(gAssetMgr->OpenDataLibrary(KV_GAME_DIR, pack)) << gAssetMgr->LastError();
    }

    static std::vector<uint8_t> SourceTable() {
        std::vector<uint8_t> table;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // After a failed read the table is returned as it stands.
        EXPECT_TRUE(ReadPoliticalMapSourceFile(std::string(KV_SOURCE_DIR) + "/assets/data/political.map",
                                               table, error))
            << error;
        return table;
    }

    PhaseHarness h;
    std::map<int32_t, std::string> names;
};

TEST_F(PackedPoliticalMap, ThePackedTableIsTheCompiledSource) {
    OpenLibrary("data.kpk");
    std::vector<uint8_t> packed;
    ASSERT_TRUE(WorldHooks().LoadDataTable("political.map", packed));
    EXPECT_EQ(packed.size(), static_cast<std::size_t>(kPoliticalMapSize));
    EXPECT_EQ(packed, SourceTable());
    std::vector<uint8_t> untouched{1, 2, 3};
    // A name the pack does not hold gives false and leaves the caller's vector as it was, neither
    // cleared nor resized.
    EXPECT_FALSE(WorldHooks().LoadDataTable("political.tab", untouched));
    EXPECT_EQ(untouched, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(PackedPoliticalMap, NewGameBuildsTheProvincesOfThePoliticalMap) {
    OpenLibrary("data.kpk");
    for (const bool historical : {true, false}) {
        h.Sim().fPrefs[kPrefHistoricalNames] = historical ? 1 : 0;
        TestStrings strings(names);
        // Seeds with a known other value, so the state checked after CreateWorld proves that the
        // generator was seeded again.
        SeedGameRandom(1);
        h.Sim().CreateWorld(true, "Terra");
        ASSERT_NE(gMapMgr, nullptr);
        const TMapMgr& map = *gMapMgr;
        EXPECT_EQ(map.fWorldMade, 1);
        EXPECT_EQ(map.fFixedMap, 1);
        // The clock the simulation manager seeds from reaches the name generator and the
        // game's random numbers are seeded again after the world is made.
        EXPECT_EQ(gNameRandomSeed, PhaseHarness::kSeconds);
        EXPECT_EQ(GameRandomGenerator().State(), PhaseHarness::kSeconds);

        const std::vector<uint8_t> table = SourceTable();
        std::array<int, kPoliticalMapCountries> landTiles{};
        for (int tile = 0; tile < kPoliticalMapSize; ++tile) {
            const uint8_t code = table[static_cast<std::size_t>(tile)];
            const TileRec& t = map.fTiles[static_cast<std::size_t>(tile)];
            // Codes below kPoliticalMapCountries are countries and the rest are sea. Land keeps
            // its code as owner, while for sea only the range of the new number is checked.
            if (code < kPoliticalMapCountries) {
                ++landTiles[code];
                ASSERT_EQ(t.fOwner, code) << tile;
                EXPECT_EQ(t.fTerrain, kTerrainOpen) << tile;
                EXPECT_EQ(t.fProvince, PoliticalMapProvince(code)) << tile;
            } else { // the sea zones are numbered afresh
                ASSERT_GE(t.fOwner, kPoliticalMapCountries) << tile;
                EXPECT_EQ(t.fTerrain, kTerrainSea) << tile;
            }
        }
        int provinces = 0;
        for (std::size_t p = 0; p < map.fProvinces.size(); ++p) {
            const ProvinceRec& province = map.fProvinces[p];
            // Slots without tiles are unused entries of the province table and are not counted.
            if (province.fTileCount == 0) {
                continue;
            }
            ++provinces;
            const int owner = province.fOwner;
            // The owner is used as an index into landTiles below, so a value outside the countries
            // has to end the test here.
            ASSERT_LT(owner, kPoliticalMapCountries) << p;
            // Each country has one province, in the slot its code leads to, so that province must
            // hold all of the country's land tiles.
            EXPECT_EQ(static_cast<int>(p), PoliticalMapProvince(owner));
            EXPECT_EQ(province.fTileCount, landTiles[static_cast<std::size_t>(owner)]) << p;
            ASSERT_GE(province.fCapitalTile, 0) << p;
            EXPECT_EQ(map.fTiles[static_cast<std::size_t>(province.fCapitalTile)].fProvince, static_cast<int>(p));
            // The owner's code is also the region's number in the fixture's names: owner 3 expects
            // "Province 3". With the preference off, the name must be some other text, but not an
            // empty one.
            const std::string historicalName = "Province " + std::to_string(owner);
            if (historical) {
                EXPECT_EQ(province.fName, historicalName) << p;
            } else {
                EXPECT_FALSE(province.fName.empty()) << p;
                EXPECT_NE(province.fName, historicalName) << p;
            }
        }
        int countries = 0;
        for (const int n : landTiles) {
            countries += n > 0 ? 1 : 0;
        }
        EXPECT_EQ(provinces, countries);
        // Each country of the table must own at least one land tile, so equal counts above cannot
        // come from countries missing on both sides.
        EXPECT_EQ(countries, kPoliticalMapCountries);
    }
}

TEST_F(PackedPoliticalMap, AMissingTableIsReportedByTheMap) {
    plat::RecordingMessageBoxes& boxes = h.headless.boxes();
    // The round with an asset manager has to come first, because the other one frees the manager
    // and does not make a new one.
    for (const bool withAssetMgr : {true, false}) {
        // Emptied in each round, so the box of the first failure cannot pass for that of the
        // second.
        boxes.clear();
        if (withAssetMgr) {
            OpenLibrary("kalvenor.kpk"); // a pack without the table
        } else {
            FreeProgramManager(ProgramManagerKind::kAsset);
        }
        std::vector<uint8_t> table;
        EXPECT_FALSE(WorldHooks().LoadDataTable("political.map", table));
        EXPECT_THROW(h.Sim().CreateWorld(true, "Terra"), TFailure);
        // Has to hold before front() is used, which is undefined on an empty list.
        ASSERT_FALSE(boxes.shown().empty());
        EXPECT_NE(boxes.shown().front().text.find("\"political.map\""), std::string::npos)
            << boxes.shown().front().text;
    }
}

} // namespace

} // namespace game_world_hooks_test
