// The fixed political map: its source, its table checks, and the world built from it.

#include "WorldTestSupport.h"

#include "framework/Failure.h"
#include "port/plat/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace political_map_test {

namespace {

// A source of 60 rows: every tile sea of zone 'a', with the given rows replaced.
std::string SourceWith(const std::vector<std::pair<int, std::string>>& rows) {
    // Rows not named by the caller stay all 'a', which compiles to code 23, so a test states just
    // the rows it cares about.
    std::vector<std::string> lines(kPoliticalMapRows, std::string(kPoliticalMapColumns, 'a'));
    for (const auto& [row, text] : rows)
        lines[static_cast<std::size_t>(row)] = text;
    std::string source = "# a test map\n\n";
    for (const std::string& line : lines)
        source += line + "\n";
    return source;
}

// The land fills columns 0 to tiles - 1 and the rest stays sea, so the result keeps the full row
// length as long as tiles is at most kPoliticalMapColumns.
std::string RowWithLand(char country, int tiles) {
    std::string row(kPoliticalMapColumns, 'a');
    std::fill_n(row.begin(), tiles, country);
    return row;
}

} // namespace

TEST(PoliticalMapSource, CompilesCharactersToCodes) {
    std::string row = RowWithLand('A', 3);
    // Each character stands at the edge of its range: 'A' to 'W' give 0 to 22, 'a' to 'z' give 23
    // to 48, and '0' to '9' give 49 to 58. The three ranges join without a gap.
    row[3] = 'W';
    row[4] = 'z';
    row[5] = '0';
    row[6] = '9';
    std::vector<std::uint8_t> table;
    std::string error;
    ASSERT_TRUE(ParsePoliticalMapSource(SourceWith({{2, row}}), table, error)) << error;
    ASSERT_EQ(table.size(), 6480u);
    // The table is row-major with 108 codes to a row, so row 2 begins at 216.
    const std::size_t at = 2 * 108;
    EXPECT_EQ(table[at + 0], 0);
    EXPECT_EQ(table[at + 3], 22);
    EXPECT_EQ(table[at + 4], 48);
    EXPECT_EQ(table[at + 5], 49);
    EXPECT_EQ(table[at + 6], 58);
    // Column 7 is the first one left as 'a'. Together with table[0] it shows that the neighbouring
    // rows and columns kept their sea code.
    EXPECT_EQ(table[at + 7], 23);
    EXPECT_EQ(table[0], 23);
}

TEST(PoliticalMapSource, CrlfLinesAreAccepted) {
    std::string source = SourceWith({});
    std::string crlf;
    // Every line end is changed, those of the comment and the blank line too. If the '\r' counted
    // as a map character, a row would have 109 characters and fail the length check.
    for (char c : source)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::vector<std::uint8_t> table;
    std::string error;
    EXPECT_TRUE(ParsePoliticalMapSource(crlf, table, error)) << error;
}

TEST(PoliticalMapSource, MalformedSourcesAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        std::string source;
        const char* expected;
    };
    std::string shortRow(107, 'a');
    std::string badChar(kPoliticalMapColumns, 'a');
    badChar[17] = '*';
    // No header lines here: the 59 rows start at once, which shows that the count covers map rows
    // and not source lines.
    std::string tooFew;
    for (int i = 0; i < 59; ++i)
        tooFew += std::string(kPoliticalMapColumns, 'a') + "\n";
    // The expected texts are fragments searched for in the error, so wording around them may
    // change freely, but the numbers and places in them may not.
    const Case cases[] = {
        {"short row", SourceWith({{5, shortRow}}), "line 8: a map row has 107 characters"},
        {"unknown character", SourceWith({{0, badChar}}), "line 3, column 17: '*'"},
        {"too few rows", tooFew, "59 map rows instead of 60"},
        {"too many rows", SourceWith({}) + std::string(kPoliticalMapColumns, 'a') + "\n",
         "more than 60 map rows"},
        {"oversized country", SourceWith({{10, RowWithLand('C', 33)}}),
         "country 2 33 land tiles; its province holds at most 32"},
    };
    for (const Case& c : cases) {
        // The three bytes are a marker. A refused source must leave the caller's table as it was,
        // so the parser may not clear or half fill it before it has accepted the whole source.
        std::vector<std::uint8_t> table{1, 2, 3};
        std::string error;
        EXPECT_FALSE(ParsePoliticalMapSource(c.source, table, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(table, (std::vector<std::uint8_t>{1, 2, 3})) << c.what << ": output changed";
    }
}

TEST(PoliticalMapTable, ChecksItsRules) {
    // Code 30 is a sea zone and code 4 a country. Since this table passes with land for country 4
    // alone, the check does not demand that every country is present.
    std::vector<std::uint8_t> good(6480, 30);
    std::fill_n(good.begin(), 32, 4); // exactly a full province
    EXPECT_EQ(CheckPoliticalMap(good), "");

    struct Case {
        const char* what;
        std::vector<std::uint8_t> table;
        const char* expected;
    };
    std::vector<std::uint8_t> stranded = good;
    // 255 is neither a country nor a sea zone. Index 108 * 7 + 9 = 765 must come back as row 7,
    // column 9.
    stranded[108 * 7 + 9] = 255;
    std::vector<std::uint8_t> oversized = good;
    // This tile lies far from the first 32 (4000 is row 37, column 4), so the limit is on a
    // country's total and not on one connected patch.
    oversized[4000] = 4;
    const Case cases[] = {
        {"short", std::vector<std::uint8_t>(6479, 30), "6479 bytes instead of 6480"},
        {"stranded sea", stranded, "row 7, column 9 in no sea zone"},
        {"oversized", oversized, "country 4 33 land tiles"},
    };
    for (const Case& c : cases) {
        const std::string problem = CheckPoliticalMap(c.table);
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(PoliticalMapSource, TheAssetIsValid) {
    const std::vector<std::uint8_t> table = AssetPoliticalMap();
    // Codes 0 to 22 are countries and index this array directly; higher codes are sea and are
    // skipped.
    std::array<int, 23> land{};
    for (std::uint8_t code : table)
        if (code < 23)
            ++land[code];
    for (int country = 0; country < 23; ++country) {
        // CheckPoliticalMap lets a country without land pass, so the asset's need for at least one
        // tile per country is held here. World building relies on it, as each country must get a
        // province with a capital.
        EXPECT_GT(land[static_cast<std::size_t>(country)], 0) << "country " << country;
        EXPECT_LE(land[static_cast<std::size_t>(country)], 32) << "country " << country;
    }
}

// ---- The world built from the fixed map --------------------------------------------------

class FixedMapWorld : public ::testing::Test {
protected:
    // The hooks must hold the table before a test calls NewWorld, which asks them for it. Tests
    // may still replace fTable first, as the refusal test does.
    void SetUp() override {
        fHooks.fFixedMap = true;
        fHooks.fHasTable = true;
        fHooks.fTable = AssetPoliticalMap();
        gNameRandomSeed = 77;
        gMapRandomSeed = 99;
    }

    // Declared before the world, so the hooks are constructed first and destroyed last.
    TestWorldHooks fHooks;
    WorldFixture fWorld;
};

TEST_F(FixedMapWorld, GivesOneProvincePerCountryInItsSlot) {
    TMapMgr& map = fWorld.fMap;
    map.NewWorld(false, nullptr);
    EXPECT_EQ(map.fFixedMap, 1);
    EXPECT_EQ(map.fWorldMade, 1);
    EXPECT_EQ(fHooks.fScreens, std::vector<int>{960});

    std::array<int, 23> land{};
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec& t = map.fTiles[static_cast<std::size_t>(tile)];
        // The table and the map's tiles share one index, so each built tile can be held against
        // the code it came from.
        const std::uint8_t code = fHooks.fTable[static_cast<std::size_t>(tile)];
        if (code < 23) {
            ++land[code];
            EXPECT_EQ(t.fOwner, code);
            EXPECT_EQ(t.fOriginalOwner, code);
            EXPECT_EQ(t.fTerrain, kTerrainOpen) << "tile " << tile;
            EXPECT_EQ(t.fSpecials[0], kNoSpecial);
            EXPECT_EQ(t.fSpecials[1], kNoSpecial);
            EXPECT_EQ(t.fRiver, 0);
            EXPECT_EQ(t.fProvince, PoliticalMapProvince(code));
            // The stored variant must equal what TileVariant works out on the finished map. A
            // later change to a tile that TileVariant reads, without refreshing fVariant, would
            // show up here.
            EXPECT_EQ(t.fVariant, map.TileVariant(tile)) << "tile " << tile;
        } else {
            EXPECT_EQ(t.fTerrain, kTerrainSea);
            EXPECT_EQ(t.fProvince, -1);
            EXPECT_EQ(t.fVariant, 0) << "sea tile " << tile << " is drawn and named as the sea";
            EXPECT_NE(gOcean->TileToSeaZone(tile), nullptr) << "sea tile " << tile << " in no zone";
        }
    }
    for (int country = 0; country < 23; ++country) {
        // The province slot is looked up and not taken to be the country's number; the tiles'
        // fProvince above went through the same mapping.
        const int slot = PoliticalMapProvince(country);
        const ProvinceRec& p = map.fProvinces[static_cast<std::size_t>(slot)];
        EXPECT_EQ(p.fOwner, country);
        EXPECT_EQ(p.fTileCount, land[static_cast<std::size_t>(country)]) << "country " << country;
        // An assertion that stops the test, because the next line uses the capital tile as an
        // index.
        ASSERT_GE(p.fCapitalTile, 0);
        // Compared for equality, so the capital tile carries both flags and no other site bit.
        EXPECT_EQ(map.fTiles[static_cast<std::size_t>(p.fCapitalTile)].fSite, kSiteProvinceCapital | kSiteCapitalCity);
        EXPECT_FALSE(p.fName.empty());
    }
    // The loop above looks at 23 known slots only. Counting over all slots shows that the others
    // received no tiles.
    int provinces = 0;
    for (const ProvinceRec& p : map.fProvinces)
        provinces += p.fTileCount > 0 ? 1 : 0;
    EXPECT_EQ(provinces, 23);
}

TEST_F(FixedMapWorld, LandmassesAreTheConnectedGroupsOfProvinces) {
    TMapMgr& map = fWorld.fMap;
    map.NewWorld(false, nullptr);
    // The map has three continents and two southern lands.
    const std::vector<std::vector<int>> groups = {
        {0, 1, 7, 8, 9, 10}, {2, 3, 4, 11, 12, 13, 14}, {5, 6, 15, 16, 17, 18}, {19, 20}, {21, 22}};
    // Sharing a number within a group is not enough, since one number for the whole map would pass
    // that. The set must end with five different numbers, one for each group.
    std::set<int> numbers;
    for (const auto& group : groups) {
        const int landmass = map.fProvinces[static_cast<std::size_t>(PoliticalMapProvince(group[0]))].fLandmass;
        EXPECT_GE(landmass, 0);
        numbers.insert(landmass);
        for (int country : group)
            EXPECT_EQ(map.fProvinces[static_cast<std::size_t>(PoliticalMapProvince(country))].fLandmass, landmass)
                << "country " << country;
    }
    EXPECT_EQ(numbers.size(), groups.size());
}

TEST_F(FixedMapWorld, DoesNotWrapAndHasNamedZonesOfFullSize) {
    TMapMgr& map = fWorld.fMap;
    map.NewWorld(false, nullptr);
    // Column 107 is the last, so on a map that wraps a step east would come round to column 0.
    // Here it leaves the map and gives -1.
    EXPECT_EQ(HexStep(TileIndex(107, 10), kHexE), -1);
    // With no zones at all the loop further down would check nothing and pass, so the test stops
    // here instead.
    ASSERT_GT(gOcean->fZoneCount, 0);
    // A sea tile keeps its zone in fOwner, as an owner code offset from the zone's number.
    // SeaZoneNumber turns it into an index from 0 to fZoneCount - 1.
    std::vector<int> size(static_cast<std::size_t>(gOcean->fZoneCount), 0);
    for (const TileRec& t : map.fTiles)
        if (t.fTerrain == kTerrainSea)
            ++size[static_cast<std::size_t>(SeaZoneNumber(t.fOwner))];
    for (int n = 0; n < gOcean->fZoneCount; ++n) {
        TZone* zone = gOcean->GetZoneAt(n);
        EXPECT_GE(size[static_cast<std::size_t>(n)], 32);
        EXPECT_FALSE(zone->fBaseName.empty());
        EXPECT_FALSE(zone->fNeighbourZones.empty()) << "zone " << n << " is cut off";
    }
    EXPECT_GT(gOcean->fSegmentCount, 0);
}

// The fixed map's capitals, art and names are drawn at random: a world built for a new game
// is the same world whatever the world's and the names' generators were left at by the
// game before it (the clock of the new game decides).
TEST(FixedMapWorldAfterAnother, IsTheSameWorldWhateverTheGeneratorsWereLeftAt) {
    TestWorldHooks hooks;
    hooks.fFixedMap = true;
    hooks.fHasTable = true;
    hooks.fTable = AssetPoliticalMap();
    struct Left {
        std::uint32_t map;
        std::uint32_t names;
    };
    const Left cases[] = {{0, 0}, {99, 77}, {0xDEADBEEF, 0x12345678}};
    std::vector<std::uint8_t> firstMap;
    std::vector<std::uint8_t> firstOcean;
    for (const Left& left : cases) {
        SCOPED_TRACE("the generators left at " + std::to_string(left.map) + " and " + std::to_string(left.names));
        // A fresh world for each case, so that nothing but the two seeds differs. They are set
        // after it is constructed and just before NewWorld, so construction cannot disturb them.
        WorldFixture world;
        gMapRandomSeed = left.map;
        gNameRandomSeed = left.names;
        world.fMap.NewWorld(false, nullptr);
        const std::vector<std::uint8_t> map = SaveRecord(world.fMap);
        const std::vector<std::uint8_t> ocean = SaveRecord(*world.fOcean);
        // An empty firstMap marks the first pass, whose records become the reference for the later
        // ones.
        if (firstMap.empty()) {
            firstMap = map;
            firstOcean = ocean;
            continue;
        }
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
        // records.
        EXPECT_TRUE(map == firstMap) << "the map record differs";
        EXPECT_TRUE(ocean == firstOcean) << "the ocean record differs";
    }
}

TEST_F(FixedMapWorld, AMissingOrBadTableIsRefusedWithItsReason) {
    plat::RecordingMessageBoxes boxes;
    // The reason for a refusal reaches the player through a message box, so a recorder takes its
    // place and keeps the text for the checks below.
    plat::SetMessageBoxService(&boxes);
    struct Case {
        const char* what;
        bool hasTable;
        std::vector<std::uint8_t> table;
        const char* expected;
    };
    std::vector<std::uint8_t> oversized = fHooks.fTable;
    // Country 8's tiles all pass to country 3. The case depends on the two together having more
    // than 32 tiles in the asset.
    std::replace(oversized.begin(), oversized.end(), std::uint8_t{8}, std::uint8_t{3});
    std::vector<std::uint8_t> stranded = fHooks.fTable;
    stranded[0] = 255;
    const Case cases[] = {
        {"missing", false, {}, "\"political.map\" is missing"},
        {"oversized", true, oversized, "country 3"},
        {"stranded", true, stranded, "row 0, column 0 in no sea zone"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that front() is the first box of this case and not one left
        // from the case before.
        boxes.clear();
        fHooks.fHasTable = c.hasTable;
        fHooks.fTable = c.table;
        EXPECT_THROW(fWorld.fMap.NewWorld(false, nullptr), TFailure) << c.what;
        ASSERT_FALSE(boxes.shown().empty()) << c.what;
        EXPECT_NE(boxes.shown().front().text.find(c.expected), std::string::npos)
            << c.what << ": " << boxes.shown().front().text;
        // The same map object goes through all the cases. The table must be judged before any tile
        // is laid, or one refused table would leave terrain behind for the next attempt.
        EXPECT_EQ(fWorld.fMap.fWorldMade, 0) << c.what;
        for (const TileRec& t : fWorld.fMap.fTiles)
            ASSERT_EQ(t.fTerrain, kTerrainNotSet) << c.what << ": a refused table was laid";
    }
    plat::SetMessageBoxService(nullptr);
}

} // namespace political_map_test
