/*
 * Checks how TMapMgr resets, answers lookups, saves and loads its world, and writes and reads the
 * scenario dump. FillWorld builds a repeatable world in memory, Save turns it into bytes through
 * WriteTo, and Load feeds bytes back through ReadFrom. Most checks compare saved bytes, so
 * whatever the record leaves out, such as the unit list heads and the mini-map flag, needs its own
 * assertion. HeaderSize and ProvinceOffset locate a field inside those bytes and must follow the
 * saved layout. The fixture replaces the message box service and clears the global map pointer, so
 * neither outlives a test.
 */
#include "map/MapMgr.h"

#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"
#include "port/plat/File.h"
#include "port/plat/MessageBox.h"
#include "support/plat/ScopedFolders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace map_mgr_test {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes of the saved record before the tile block: view tile, three longs, the world
// name as a memory-stream string (16-bit length, characters), the fixed-map long.
std::size_t HeaderSize(const std::string& worldName) { return 2 + 4 + 4 + 4 + 2 + worldName.size() + 4; }

// The copy ends at the stream position, so bytes the buffer may hold beyond the written record
// stay out of the comparisons.
Bytes Save(TMapMgr& map) {
    plat::ByteBuffer buffer;
    THandleStream stream;
    stream.SetHandle(&buffer, 65536);
    map.WriteTo(stream);
    return Bytes(buffer.data(), buffer.data() + stream.GetPosition());
}

// Returns void because ASSERT_TRUE can only leave a void function, and it leaves just this helper,
// not the test calling it. A TFailure thrown by ReadFrom passes straight through to the caller, so
// the check of the end position runs only for a record that was accepted.
void Load(TMapMgr& map, const Bytes& bytes) {
    plat::ByteBuffer buffer;
    ASSERT_TRUE(buffer.resize(bytes.size()));
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    THandleStream stream;
    stream.SetHandle(&buffer, 1);
    map.ReadFrom(stream);
    EXPECT_EQ(static_cast<std::size_t>(stream.GetPosition()), bytes.size()) << "record not read to its end";
}

// Stand-ins for the unit list heads: never dereferenced, only compared and saved.
alignas(8) char gCivilianDummy[8];
// Being non-null, the addresses let a test tell a list head that was reset from one that was left
// alone.
alignas(8) char gUnitDummy[8];

// A world with something in every field, within the ranges a saved game may carry.
void FillWorld(TMapMgr& map) {
    // ClearWorld has to come first: a new manager has empty tile and province blocks, and the
    // loops below index them directly. Init sets the view tile to 1, so the fields are assigned
    // after it.
    map.ClearWorld();
    map.Init();
    map.fViewTile = 1234;
    map.fWorldMade = 1;
    map.fMaskActive = 0;
    map.fAverageValue = -77;
    map.fWorldName = "Aldermere";
    map.fFixedMap = 0;
    map.fMiniMapDrawn = 1;
    // The seed is fixed, so every call builds the same world and a failure can be repeated. Each
    // draw yields 0..32767 and advances the sequence, so adding, removing or moving a draw changes
    // the values that come after it.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 22695477u + 1u;
        return static_cast<int>((seed >> 12) & 0x7FFF);
    };
    for (int i = 0; i < HexGrid::kTiles; ++i) {
        TileRec& t = map.fTiles[i];
        t.fTerrain = static_cast<std::uint8_t>(next() % 8);
        t.fArtVariant = static_cast<std::uint8_t>(next());
        t.fRiver = static_cast<std::uint8_t>(next() % 59);
        t.fOriginalOwner = static_cast<std::uint8_t>(next());
        // A sea zone (23 and up) on sea, a country elsewhere; 255 anywhere.
        t.fOwner = static_cast<std::uint8_t>(t.fTerrain == kTerrainSea ? 23 + next() % 233 : next() % 23);
        // About one tile in eight loses its owner again. This comes after the terrain-dependent
        // choice because 255 is valid on land and sea alike.
        if (next() % 8 == 0)
            t.fOwner = kOwnerNone;
        t.fServiceArea = static_cast<std::uint8_t>(next());
        // Six bits, one for each side of a hex; the other masks cut with 63 follow the same rule.
        t.fRailLinks = static_cast<std::uint8_t>(next() & 63);
        t.fCountryBorders = static_cast<std::uint8_t>(next());
        t.fProvinceBorders = static_cast<std::uint8_t>(next());
        t.fCoastSides = static_cast<std::uint8_t>(next() & 63);
        t.fSameVariantSides = static_cast<std::uint8_t>(next() & 63);
        t.fEdgeSides = static_cast<std::uint8_t>(next() & 63);
        // 0x33 keeps two bits in each half of the byte, so the mine level in the high half and the
        // farm level in the low half both stay within 0..3.
        t.fDevelopment = static_cast<std::uint8_t>(next() & 0x33);
        t.fProspectedBy = static_cast<std::uint8_t>(next() & 127);
        t.fReserved14[0] = static_cast<std::uint8_t>(next());
        t.fReserved14[1] = static_cast<std::uint8_t>(next());
        // Fills the high and low halves of the long. The largest result, 32767 * 65536 + 32767 =
        // 2147450879, still fits a signed 32-bit integer.
        t.fOrderMask = next() * 65536 + next();
        t.fCivilianPresence = static_cast<std::uint8_t>(next());
        t.fLabel = static_cast<std::uint8_t>(next() % 2 ? 255 : next() % 90);
        // Three draws in four leave the slot empty; the rest give a special of 0..22, the highest
        // value a load accepts.
        t.fSpecials[0] = next() % 4 ? kNoSpecial : static_cast<std::uint8_t>(next() % 23);
        t.fSpecials[1] = next() % 4 ? kNoSpecial : static_cast<std::uint8_t>(next() % 23);
        t.fVariant = static_cast<std::uint8_t>(next() % 15);
        t.fReserved25 = static_cast<std::uint8_t>(next());
        // Gives -1..383: -1 for no province, otherwise an index into the 384 province records.
        t.fProvince = static_cast<std::int16_t>(next() % 385 - 1);
        // None, a marker 0..21, or a hidden label -14..-21.
        t.fMarker = static_cast<std::int8_t>(next() % 3 == 0 ? -1 : next() % 3 == 0 ? -(14 + next() % 8) : next() % 22);
        t.fPendingRail = static_cast<std::uint8_t>(next() & 63);
        t.fClaim = next() % 2 ? std::uint8_t{255} : static_cast<std::uint8_t>(next() % 7);
        t.fReserved31 = static_cast<std::uint8_t>(next());
        t.fReserved32 = static_cast<std::int16_t>(next());
        t.fSite = static_cast<std::int16_t>(next() & 0x3F);
        t.fCivilians = reinterpret_cast<TCivUnit*>(gCivilianDummy);
    }
    for (int i = 0; i < kProvinceCount; ++i) {
        ProvinceRec& p = map.fProvinces[i];
        p.fOwner = static_cast<std::uint8_t>(next() % 23);
        p.fOriginalOwner = static_cast<std::uint8_t>(next() % 23);
        p.fTownLevel = static_cast<std::uint8_t>(next() % 3);
        p.fForts = static_cast<std::uint8_t>(next() % 4);
        p.fCapitalTile = static_cast<std::int16_t>(next() % HexGrid::kTiles);
        p.fTurnStamp = static_cast<std::int16_t>(next() % 1000);
        p.fNeighbourCount = static_cast<std::uint8_t>(next() % 13);
        p.fReserved9 = static_cast<std::uint8_t>(next());
        // The slots are filled whatever fNeighbourCount says, because the record carries all
        // twelve pairs and unused ones must survive a round trip too.
        for (int k = 0; k < kProvinceNeighbourSlots; ++k) {
            p.fNeighbours[k] = static_cast<std::int16_t>(next() % 385 - 1);
            p.fBorderTiles[k] = static_cast<std::int16_t>(next() % HexGrid::kTiles);
        }
        p.fTileCount = static_cast<std::uint8_t>(next() % 33);
        p.fReserved59 = static_cast<std::uint8_t>(next());
        p.fReserved60 = next();
        p.fMarkerTiles[0] = static_cast<std::int16_t>(next() % HexGrid::kTiles);
        p.fMarkerTiles[1] = -1;
        for (auto& tile : p.fTiles)
            tile = static_cast<std::int16_t>(next() % (HexGrid::kTiles + 1) - 1);
        for (auto& counter : p.fDevelopCounters)
            counter = static_cast<std::int16_t>(next() - 16384);
        p.fUnits = reinterpret_cast<TMilitaryUnit*>(gUnitDummy);
        // Runs from -5000 to 93301, so negative values and values wider than 16 bits both pass
        // through the record.
        p.fValue = next() * 3 - 5000;
        p.fReachMark = next() % 2;
        p.fMarks = static_cast<std::uint8_t>(next());
        p.fSpecialKinds = static_cast<std::uint8_t>(next());
        p.fLandmass = static_cast<std::int8_t>(next() % 20 - 1);
        p.fReserved167 = static_cast<std::uint8_t>(next());
        // Every fifth province has an empty name, which puts zero-length strings between the fixed
        // records and makes the record length vary from province to province.
        p.fName = i % 5 ? "Province " + std::to_string(i) : std::string();
    }
}

// Offset of province i's fixed record within a saved map record.
std::size_t ProvinceOffset(const TMapMgr& map, int i) {
    // Names vary in length, so the offset has to be summed, with 2 bytes for the length before
    // each name. For province 7 of a filled world that is 7 * 170 bytes plus five names of 10
    // characters, 1240 bytes past the tile block. The map passed in must still hold the names it
    // was saved with.
    std::size_t offset = HeaderSize(map.fWorldName) + TMapMgr::kSavedTileBlockSize;
    for (int k = 0; k < i; ++k)
        offset += TMapMgr::kSavedProvinceSize + 2 + map.fProvinces[k].fName.size();
    return offset;
}

// Low byte first, the order of the saved record: 0x0203 becomes 03 02, and -2 becomes FE FF.
void Put16(Bytes& bytes, std::size_t offset, int value) {
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Message boxes are recorded, not shown, and checked where a failure is expected.
class MapMgrTest : public ::testing::Test {
protected:
    // The service and the map pointer are global while the recorder and the maps belong to one
    // test, so TearDown has to drop both before they dangle.
    void SetUp() override { plat::SetMessageBoxService(&fBoxes); }
    void TearDown() override {
        plat::SetMessageBoxService(nullptr);
        gMapMgr = nullptr;
    }
    plat::RecordingMessageBoxes fBoxes;
};

TEST_F(MapMgrTest, ConstructionInitAndClearWorld) {
    TMapMgr map;
    EXPECT_TRUE(map.fTiles.empty());
    EXPECT_TRUE(map.fProvinces.empty());
    EXPECT_EQ(map.fWorldMade, 0);
    EXPECT_EQ(map.fMaskActive, 1);
    EXPECT_EQ(map.fMiniMapDrawn, 0);
    EXPECT_EQ(map.fMapOpened, 0);
    EXPECT_TRUE(map.fWorldName.empty());
    // Before ClearWorld there is no tile block, so even a valid index has to give null instead of
    // reading an empty vector.
    EXPECT_EQ(map.GetTile(0), nullptr);
    EXPECT_EQ(map.TileProvince(0), nullptr);
    map.Init();
    EXPECT_EQ(map.fViewTile, 1);

    // Clearing a world that was in use gives every record its reset values and leaves
    // the fields that are not reset alone.
    FillWorld(map);
    // These values are taken before the reset. The block address shows whether the storage is
    // reused, and the other four belong to fields the reset must not touch.
    const TileRec* firstTile = map.fTiles.data();
    const std::int32_t keptMask = map.fTiles[17].fOrderMask;
    const std::uint8_t keptLabel = map.fTiles[17].fLabel;
    const std::int32_t keptValue = map.fProvinces[9].fValue;
    const std::uint8_t keptMarks = map.fProvinces[9].fMarks;
    map.ClearWorld();
    EXPECT_EQ(map.fTiles.data(), firstTile) << "the tile block is kept, not reallocated";
    ASSERT_EQ(map.fTiles.size(), static_cast<std::size_t>(HexGrid::kTiles));
    ASSERT_EQ(map.fProvinces.size(), static_cast<std::size_t>(kProvinceCount));
    for (const TileRec& t : map.fTiles) {
        EXPECT_EQ(t.fTerrain, kTerrainNotSet);
        EXPECT_EQ(t.fOwner, kOwnerNone);
        EXPECT_EQ(t.fOriginalOwner, kOwnerNone);
        EXPECT_EQ(t.fSpecials[0], kNoSpecial);
        EXPECT_EQ(t.fSpecials[1], kNoSpecial);
        EXPECT_EQ(t.fProvince, -1);
        EXPECT_EQ(t.fCivilians, nullptr);
        EXPECT_EQ(t.fVariant, kVariantNotComputed);
        EXPECT_EQ(t.fMarker, kMarkerNone);
        EXPECT_EQ(t.fServiceArea, 255);
        EXPECT_EQ(t.fClaim, 255);
        EXPECT_EQ(t.fReserved32, -1);
        EXPECT_EQ(t.fSite, 0);
        // Twelve fields are joined by OR, which is zero only when every one of them is zero. A
        // failure therefore tells that one was not reset, but not which.
        EXPECT_EQ(t.fRailLinks | t.fCountryBorders | t.fProvinceBorders | t.fCoastSides | t.fEdgeSides |
                      t.fSameVariantSides | t.fDevelopment | t.fProspectedBy | t.fCivilianPresence |
                      t.fPendingRail | t.fRiver | t.fArtVariant,
                  0);
    }
    for (const ProvinceRec& p : map.fProvinces) {
        EXPECT_EQ(p.fOwner, kOwnerNone);
        EXPECT_EQ(p.fOriginalOwner, kOwnerNone);
        EXPECT_EQ(p.fNeighbourCount, 0);
        EXPECT_EQ(p.fTileCount, 0);
        EXPECT_EQ(p.fTurnStamp, 999);
        EXPECT_EQ(p.fCapitalTile, -1);
        EXPECT_EQ(p.fLandmass, -1);
        EXPECT_EQ(p.fUnits, nullptr);
        EXPECT_TRUE(p.fName.empty());
        for (int k = 0; k < kProvinceNeighbourSlots; ++k) {
            EXPECT_EQ(p.fNeighbours[k], -1);
            EXPECT_EQ(p.fBorderTiles[k], -1);
        }
        for (auto tile : p.fTiles)
            EXPECT_EQ(tile, -1);
        EXPECT_EQ(p.fMarkerTiles[0], -1);
        EXPECT_EQ(p.fMarkerTiles[1], -1);
        for (auto counter : p.fDevelopCounters)
            EXPECT_EQ(counter, 0);
    }
    // The filled values must still be here. Code that needs these fields fresh after ClearWorld
    // has to set them itself.
    EXPECT_EQ(map.fTiles[17].fOrderMask, keptMask);
    EXPECT_EQ(map.fTiles[17].fLabel, keptLabel);
    EXPECT_EQ(map.fProvinces[9].fValue, keptValue);
    EXPECT_EQ(map.fProvinces[9].fMarks, keptMarks);
}

TEST_F(MapMgrTest, ProvinceAccess) {
    TMapMgr map;
    map.ClearWorld();
    // Only tile 300 is linked to a province. Tile 301 keeps the -1 that ClearWorld gave it, which
    // is why its lookup below returns null.
    map.fTiles[300].fProvince = 12;
    map.fProvinces[12].fUnits = reinterpret_cast<TMilitaryUnit*>(gUnitDummy);
    EXPECT_EQ(map.TileProvince(300), &map.fProvinces[12]);
    EXPECT_EQ(map.TileProvince(301), nullptr); // sea
    EXPECT_EQ(map.TileProvince(-1), nullptr);
    EXPECT_EQ(map.TileProvince(HexGrid::kTiles), nullptr);
    EXPECT_EQ(map.FirstUnitInProvince(12), reinterpret_cast<TMilitaryUnit*>(gUnitDummy));
    EXPECT_EQ(map.FirstUnitInProvince(13), nullptr);
    // Index -1 is what a tile without a province carries, so it must be answered with null like an
    // index past the end.
    EXPECT_EQ(map.FirstUnitInProvince(-1), nullptr);
    EXPECT_EQ(map.FirstUnitInProvince(kProvinceCount), nullptr);

    map.SetProvinceName(12, "Harrowfield");
    std::string name = "stale";
    map.GetProvinceName(12, name);
    EXPECT_EQ(name, "Harrowfield");
    map.SetProvinceName(kProvinceCount, "nowhere"); // ignored
    // The string still holds "Harrowfield" from the call above, so the check proves that an
    // invalid index empties the output and does not just leave it alone.
    map.GetProvinceName(kProvinceCount, name);
    EXPECT_TRUE(name.empty());
}

TEST_F(MapMgrTest, GeometryFollowsTheRunningMapsFixedFlag) {
    TMapMgr map;
    // HexStep and its companions take no map argument; they read the fixed flag through this
    // global, so it must point at the map before they are called.
    gMapMgr = &map;
    // A row has 108 columns, so tile 107 ends the first row. On a wrapping map the step east comes
    // back to tile 0; on a fixed map it leaves the world and gives -1.
    EXPECT_EQ(HexStep(107, kHexE), 0);
    map.fFixedMap = 1;
    EXPECT_TRUE(MapIsFixed());
    EXPECT_EQ(HexStep(107, kHexE), -1);
    // Without the wrap the way from column 0 to column 107 crosses the whole row, where a wrapping
    // map would need one step.
    EXPECT_EQ(HexDistance(0, 107), 107);
    // HexNeighbours wraps on the fixed map too.
    EXPECT_EQ(HexNeighbours(107)[kHexE], 0);
}

TEST_F(MapMgrTest, SavedLayoutOfOneTileAndOneProvince) {
    TMapMgr map;
    map.ClearWorld();
    map.fViewTile = 0x0102;
    map.fWorldMade = 1;
    map.fMaskActive = 0;
    map.fAverageValue = 0x01020304;
    map.fWorldName = "Oro";
    map.fFixedMap = 1;
    TileRec& t = map.fTiles[5];
    // The expected bytes are written out by hand, not derived from the struct, so a moved field
    // shows. Bytes 16..19 hold the order mask 0x11223344 low byte first, 26..27 the province
    // 0x010C, and 28 the marker -14 as 0xF2. The last four stay zero although fCivilians is set
    // below, since a pointer means nothing in a saved game.
    const std::uint8_t bytesOfTile[40] = {3,   11,  12,  13,  14,  15,  16,  17,  18,  19,
                                          20,  21,  22,  23,  24,  25,  0x44, 0x33, 0x22, 0x11,
                                          30,  31,  4,   22,  9,   35,  0x0C, 0x01, 0xF2, 37,
                                          6,   39,  0x34, 0x12, 0x17, 0x00, 0,   0,   0,   0};
    t.fTerrain = 3;
    t.fArtVariant = 11;
    t.fRiver = 12;
    t.fOriginalOwner = 13;
    t.fOwner = 14;
    t.fServiceArea = 15;
    t.fRailLinks = 16;
    t.fCountryBorders = 17;
    t.fProvinceBorders = 18;
    t.fCoastSides = 19;
    t.fSameVariantSides = 20;
    t.fEdgeSides = 21;
    t.fDevelopment = 22;
    t.fProspectedBy = 23;
    t.fReserved14[0] = 24;
    t.fReserved14[1] = 25;
    t.fOrderMask = 0x11223344;
    t.fCivilianPresence = 30;
    t.fLabel = 31;
    t.fSpecials[0] = 4;
    t.fSpecials[1] = 22;
    t.fVariant = 9;
    t.fReserved25 = 35;
    t.fProvince = 0x010C;
    t.fMarker = -14;
    t.fPendingRail = 37;
    t.fClaim = 6;
    t.fReserved31 = 39;
    t.fReserved32 = 0x1234;
    t.fSite = 0x17;
    t.fCivilians = reinterpret_cast<TCivUnit*>(gCivilianDummy);

    ProvinceRec& p = map.fProvinces[0];
    p.fOwner = 1;
    p.fOriginalOwner = 2;
    p.fTownLevel = 2;
    p.fForts = 3;
    p.fCapitalTile = 0x0203;
    p.fTurnStamp = 0x0405;
    p.fNeighbourCount = 12;
    p.fReserved9 = 0x99;
    for (int k = 0; k < 12; ++k) {
        p.fNeighbours[k] = static_cast<std::int16_t>(0x100 + k);
        p.fBorderTiles[k] = static_cast<std::int16_t>(0x1000 + k);
    }
    p.fTileCount = 32;
    p.fReserved59 = 0x59;
    p.fReserved60 = 0x60616263;
    p.fMarkerTiles[0] = 0x0640;
    p.fMarkerTiles[1] = -1;
    for (int k = 0; k < 32; ++k)
        p.fTiles[k] = static_cast<std::int16_t>(0x0800 + k);
    for (int k = 0; k < 10; ++k)
        p.fDevelopCounters[k] = static_cast<std::int16_t>(-1 - k);
    p.fUnits = reinterpret_cast<TMilitaryUnit*>(gUnitDummy);
    p.fValue = 0x71727374;
    p.fReachMark = 1;
    p.fMarks = 0x7F;
    p.fSpecialKinds = 0xA5;
    p.fLandmass = 4;
    p.fReserved167 = 0xEE;
    p.fName = "Vale";

    // Starting from zeros covers the bytes not assigned below: 152..155 for the unit list head,
    // and 161..163 after the reach mark.
    Bytes expectedProvince(168, 0);
    expectedProvince[0] = 1;
    expectedProvince[1] = 2;
    expectedProvince[2] = 2;
    expectedProvince[3] = 3;
    Put16(expectedProvince, 4, 0x0203);
    Put16(expectedProvince, 6, 0x0405);
    expectedProvince[8] = 12;
    expectedProvince[9] = 0x99;
    for (int k = 0; k < 12; ++k) {
        Put16(expectedProvince, 10 + 2 * k, 0x100 + k);
        Put16(expectedProvince, 34 + 2 * k, 0x1000 + k);
    }
    expectedProvince[58] = 32;
    expectedProvince[59] = 0x59;
    // A long is laid down as two 16-bit halves, low half first: 0x60616263 gives 63 62 61 60.
    Put16(expectedProvince, 60, 0x6263);
    Put16(expectedProvince, 62, 0x6061);
    Put16(expectedProvince, 64, 0x0640);
    Put16(expectedProvince, 66, -1);
    for (int k = 0; k < 32; ++k)
        Put16(expectedProvince, 68 + 2 * k, 0x0800 + k);
    for (int k = 0; k < 10; ++k)
        Put16(expectedProvince, 132 + 2 * k, -1 - k);
    // 152..155: the unit list head, saved as 0.
    Put16(expectedProvince, 156, 0x7374);
    Put16(expectedProvince, 158, 0x7172);
    expectedProvince[160] = 1;
    expectedProvince[164] = 0x7F;
    expectedProvince[165] = 0xA5;
    expectedProvince[166] = 4;
    expectedProvince[167] = 0xEE;

    const Bytes saved = Save(map);
    const Bytes header = {0x02, 0x01, 1, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x03, 0x02, 0x01,
                          3,    0,    'O', 'r', 'o', 1, 0, 0, 0};
    ASSERT_GE(saved.size(), header.size());
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + header.size()), header);
    // The header is 23 bytes with a three-letter world name, so tile 5 begins at 23 + 5 * 40 =
    // 223.
    const std::size_t tileAt = header.size() + 5 * 40;
    EXPECT_EQ(Bytes(saved.begin() + tileAt, saved.begin() + tileAt + 40), Bytes(bytesOfTile, bytesOfTile + 40));
    const std::size_t provinceAt = header.size() + TMapMgr::kSavedTileBlockSize;
    EXPECT_EQ(Bytes(saved.begin() + provinceAt, saved.begin() + provinceAt + 168), expectedProvince);
    // The name follows the 168 fixed bytes as a 16-bit length and its characters, without a
    // terminator.
    const Bytes name = {4, 0, 'V', 'a', 'l', 'e'};
    EXPECT_EQ(Bytes(saved.begin() + provinceAt + 168, saved.begin() + provinceAt + 174), name);
    // Every other province: 168 bytes and an empty name.
    EXPECT_EQ(saved.size(), header.size() + TMapMgr::kSavedTileBlockSize + 384 * (168 + 2) + 4);
}

TEST_F(MapMgrTest, WorldWrittenAndReadBackIsTheSame) {
    TMapMgr map;
    FillWorld(map);
    map.fWorldName = "A world name of 32 characters.ok";
    // Guards the test's own premise: the name has to sit exactly on the limit, or the check for an
    // uncut name further down proves nothing.
    ASSERT_EQ(map.fWorldName.size(), TMapMgr::kSavedWorldNameLimit);
    const Bytes saved = Save(map);

    TMapMgr loaded;
    // Set so that the load has something to clear; the flag is not in the record, and a freshly
    // read world has to get its mini-map drawn again.
    loaded.fMiniMapDrawn = 1;
    Load(loaded, saved);
    EXPECT_EQ(Save(loaded), saved) << "the blocks read back write out the same bytes";
    EXPECT_EQ(loaded.fWorldName, map.fWorldName) << "a world name of the limit comes back whole";
    EXPECT_EQ(loaded.fViewTile, 1234);
    EXPECT_EQ(loaded.fWorldMade, 1);
    EXPECT_EQ(loaded.fMaskActive, 0);
    EXPECT_EQ(loaded.fAverageValue, -77);
    EXPECT_EQ(loaded.fMiniMapDrawn, 0);
    for (int i = 0; i < HexGrid::kTiles; ++i) {
        ASSERT_EQ(loaded.fTiles[i].fCivilians, nullptr);
        ASSERT_EQ(loaded.fTiles[i].fOrderMask, map.fTiles[i].fOrderMask);
        ASSERT_EQ(loaded.fTiles[i].fProvince, map.fTiles[i].fProvince);
    }
    for (int i = 0; i < kProvinceCount; ++i) {
        ASSERT_EQ(loaded.fProvinces[i].fUnits, nullptr);
        ASSERT_EQ(loaded.fProvinces[i].fName, map.fProvinces[i].fName);
        ASSERT_EQ(loaded.fProvinces[i].fValue, map.fProvinces[i].fValue);
        ASSERT_EQ(0, std::memcmp(loaded.fProvinces[i].fTiles, map.fProvinces[i].fTiles, sizeof(ProvinceRec::fTiles)));
    }

    // A map manager that was never cleared saves the reset world.
    TMapMgr empty;
    TMapMgr cleared;
    cleared.ClearWorld();
    EXPECT_EQ(Save(empty), Save(cleared));
}

// A world name is written whole (a typed one may be long) and cut to 32 characters when it
// is read back; the rest of the record reads as written.
TEST_F(MapMgrTest, ALongWorldNameIsCutWhenReadBack) {
    struct Case {
        std::string name;
        std::string read;
    };
    // This text has 39 characters and the case below adds one to make 40, of which the first 32
    // are expected back. The 300-character case also needs both bytes of the 16-bit length.
    const std::string long40 = "A world whose name runs past thirty-two";
    const Case cases[] = {
        {"", ""},
        {"Oro", "Oro"},
        {long40 + "!", long40.substr(0, 32)},
        {std::string(300, 'w'), std::string(32, 'w')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMapMgr map;
        FillWorld(map);
        // Assigned after FillWorld, which sets a world name of its own.
        map.fWorldName = c.name;
        const Bytes saved = Save(map);
        TMapMgr loaded;
        Load(loaded, saved);
        EXPECT_EQ(loaded.fWorldName, c.read);
        // The loaded name was cut, so the full one is put back before saving. Any remaining
        // difference then lies outside the name, as it would if the reader had stopped after 32
        // characters and taken the rest of the name for the fields that follow.
        loaded.fWorldName = c.name;
        EXPECT_EQ(Save(loaded), saved) << "everything after the name is read as written";
    }
}

TEST_F(MapMgrTest, BadRecordsAreRefusedAndChangeNothing) {
    TMapMgr source;
    FillWorld(source);
    source.fTiles[100].fProvince = 7;
    const Bytes good = Save(source);

    // With the nine-letter name from FillWorld the header is 29 bytes, so tile 100 starts at 4029.
    // The numbers added to these two offsets below are field positions within a 40-byte tile or a
    // 168-byte province.
    const std::size_t tile100 = HeaderSize(source.fWorldName) + 100 * 40;
    const std::size_t province7 = ProvinceOffset(source, 7);
    struct Corruption {
        const char* what;
        std::function<void(Bytes&)> apply;
    };
    // Most values lie one step outside the accepted range, such as terrain 8 after 0..7 or marker
    // -22 after -21, so a limit that is off by one shows. Several hit the last slot of an array,
    // as with neighbour 11 and province tile 31, to prove that the whole array is checked. The two
    // ownership cases set terrain and owner together because each byte alone would be valid.
    const Corruption corruptions[] = {
        {"tile province 384", [&](Bytes& b) { Put16(b, tile100 + 26, 384); }},
        {"tile province -2", [&](Bytes& b) { Put16(b, tile100 + 26, -2); }},
        {"tile terrain 8", [&](Bytes& b) { b[tile100] = 8; }},
        {"tile special 23", [&](Bytes& b) { b[tile100 + 23] = 23; }},
        {"tile variant 15", [&](Bytes& b) { b[tile100 + 24] = 15; }},
        {"tile claim 7", [&](Bytes& b) { b[tile100 + 30] = 7; }},
        {"sea zone owning land", [&](Bytes& b) { b[tile100] = kTerrainForest, b[tile100 + 4] = 23; }},
        {"country owning sea", [&](Bytes& b) { b[tile100] = kTerrainSea, b[tile100 + 4] = 22; }},
        {"tile river 59", [&](Bytes& b) { b[tile100 + 2] = 59; }},
        {"tile label 90", [&](Bytes& b) { b[tile100 + 21] = 90; }},
        {"tile marker 22", [&](Bytes& b) { b[tile100 + 28] = 22; }},
        {"tile marker -2", [&](Bytes& b) { b[tile100 + 28] = 0xFE; }},
        {"tile marker -22", [&](Bytes& b) { b[tile100 + 28] = 0xEA; }},
        {"tile site 0x40", [&](Bytes& b) { Put16(b, tile100 + 34, 0x40); }},
        {"tile site negative", [&](Bytes& b) { Put16(b, tile100 + 34, -1); }},
        {"province owner 23", [&](Bytes& b) { b[province7] = 23; }},
        {"tile count 200", [&](Bytes& b) { b[province7 + 58] = 200; }},
        {"tile count 33", [&](Bytes& b) { b[province7 + 58] = 33; }},
        {"neighbour count 13", [&](Bytes& b) { b[province7 + 8] = 13; }},
        {"capital tile 6480", [&](Bytes& b) { Put16(b, province7 + 4, 6480); }},
        {"neighbour 384", [&](Bytes& b) { Put16(b, province7 + 10 + 2 * 11, 384); }},
        {"border tile -2", [&](Bytes& b) { Put16(b, province7 + 34, -2); }},
        {"marker tile 6480", [&](Bytes& b) { Put16(b, province7 + 66, 6480); }},
        {"province tile 32767", [&](Bytes& b) { Put16(b, province7 + 68 + 2 * 31, 32767); }},
        {"view tile -5", [&](Bytes& b) { Put16(b, 0, -5); }},
    };

    for (const auto& c : corruptions) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        c.apply(bad);
        // The running world is a different one; it must survive the refused load whole.
        TMapMgr running;
        FillWorld(running);
        // FillWorld repeats the same world, so the name is what sets the running world apart from
        // the refused record.
        running.fWorldName = "Running";
        running.fMiniMapDrawn = 1;
        const Bytes before = Save(running);
        // SetUp runs once for the whole loop, so the recorder is emptied here to make the count of
        // one box hold for each case.
        fBoxes.clear();
        try {
            Load(running, bad);
            ADD_FAILURE() << "the record was accepted";
        } catch (const TFailure& failure) {
            EXPECT_EQ(failure.Code(), kStreamParameterError);
        }
        EXPECT_EQ(fBoxes.shown().size(), 1u);
        EXPECT_EQ(Save(running), before);
        // The saved bytes cannot show this flag or the civilian pointer, as one is not written and
        // the other is written as 0, so both are checked directly.
        EXPECT_EQ(running.fMiniMapDrawn, 1);
        EXPECT_EQ(running.fTiles[0].fCivilians, reinterpret_cast<TCivUnit*>(gCivilianDummy));
    }

    // A record cut short fails in the stream and changes nothing either.
    TMapMgr running;
    FillWorld(running);
    const Bytes before = Save(running);
    // The record ends with the name "Province 383", so the cut leaves 9 of its 12 characters. The
    // failure comes after everything else has been read, which shows that nothing may be put into
    // the running map before the record is complete.
    const Bytes shortRecord(good.begin(), good.end() - 3);
    try {
        Load(running, shortRecord);
        ADD_FAILURE() << "the short record was accepted";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.Code(), kStreamEndError);
    }
    EXPECT_EQ(Save(running), before);
}

// Gives each test a folder named after it, so tests do not share files. Both overrides must call
// the base versions, or the message boxes and the global map pointer are left unmanaged.
class ScenarioFileTest : public MapMgrTest {
protected:
    void SetUp() override {
        MapMgrTest::SetUp();
        fFolder = std::filesystem::path(::testing::TempDir()) /
                  ("kv_map_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left behind, so an old file cannot pass for a
        // new result.
        std::filesystem::remove_all(fFolder);
        std::filesystem::create_directories(fFolder);
    }
    void TearDown() override {
        std::filesystem::remove_all(fFolder);
        MapMgrTest::TearDown();
    }
    std::filesystem::path fFolder;
};

TEST_F(ScenarioFileTest, DumpHoldsTilesProvincesAndNameFields) {
    TMapMgr map;
    FillWorld(map);
    map.SetProvinceName(0, "Short");
    map.SetProvinceName(1, std::string(32, 'x'));
    map.SetProvinceName(2, std::string(40, 'y'));
    map.SetProvinceName(3, "");
    const std::string path = (fFolder / "scenario").string();
    ASSERT_TRUE(map.WriteScenarioFile(path));

    Bytes dump;
    ASSERT_TRUE(plat::ReadWholeFile(path, dump));
    // 6480 tiles of 40 bytes are 259200, and 384 provinces of 200 bytes are 76800. Unlike the
    // saved game, the dump has no header and a fixed size.
    ASSERT_EQ(dump.size(), 336000u);

    // The tile block and each province's fixed bytes are those of the saved game.
    const Bytes saved = Save(map);
    const std::size_t header = HeaderSize(map.fWorldName);
    EXPECT_TRUE(std::equal(dump.begin(), dump.begin() + TMapMgr::kSavedTileBlockSize, saved.begin() + header));
    for (int i = 0; i < kProvinceCount; ++i) {
        const std::size_t at = TMapMgr::kSavedTileBlockSize + i * 200;
        const std::size_t savedAt = ProvinceOffset(map, i);
        ASSERT_TRUE(std::equal(dump.begin() + at, dump.begin() + at + 168, saved.begin() + savedAt)) << i;
    }
    // The name takes the last 32 bytes of a 200-byte province entry. A name that fills the field
    // has no terminator, so a reader has to stop at 32 characters.
    auto nameField = [&](int i) {
        const auto at = dump.begin() + TMapMgr::kSavedTileBlockSize + i * 200 + 168;
        return std::string(at, at + 32);
    };
    // The explicit length 6 keeps the zero byte in the string; without it the constructor would
    // stop at the terminator and the end of the name would go unchecked.
    EXPECT_EQ(nameField(0).substr(0, 6), std::string("Short\0", 6));
    EXPECT_EQ(nameField(1), std::string(32, 'x'));
    EXPECT_EQ(nameField(2), std::string(32, 'y'));
    EXPECT_EQ(nameField(3)[0], '\0');

    // Read back over a changed map, it gives the dumped world again, names cut to their
    // field.
    map.SetProvinceName(2, std::string(32, 'y'));
    // Taken after province 2's name was shortened to what its field can hold. View tile and world
    // name are in this record but not in the dump, so the match below also shows that reading a
    // dump leaves them as they were.
    const Bytes expected = Save(map);
    map.fTiles[5].fTerrain = kTerrainSwamp;
    map.SetProvinceName(0, "Changed");
    ASSERT_TRUE(map.ReadScenarioFile(path));
    EXPECT_EQ(Save(map), expected);
}

TEST_F(ScenarioFileTest, AFileThatIsNoDumpIsRefusedAndChangesNothing) {
    TMapMgr map;
    FillWorld(map);
    const std::string path = (fFolder / "scenario").string();
    ASSERT_TRUE(map.WriteScenarioFile(path));
    Bytes dump;
    ASSERT_TRUE(plat::ReadWholeFile(path, dump));
    const Bytes before = Save(map);
    // The map now differs from the dump. A refused read must keep this difference, and the
    // accepted read at the end must remove it.
    map.fTiles[7].fTerrain = kTerrainSwamp;
    const Bytes changed = Save(map);

    Bytes badTerrain = dump;
    badTerrain[0] = 200; // tile 0's terrain
    Bytes badProvince = dump;
    badProvince[TMapMgr::kSavedTileBlockSize + 4] = 0x7F; // province 0's capital tile, high byte
    // Together the two bytes make 0x7F7F, or 32639, far past the last tile 6479.
    badProvince[TMapMgr::kSavedTileBlockSize + 5] = 0x7F;
    // One byte too few and one too many are both refused, since the size has to match exactly; the
    // last two cases have the right size and fail on their contents.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"short", Bytes(dump.begin(), dump.end() - 1)},
        {"long", [&] { Bytes b = dump; b.push_back(0); return b; }()},
        {"empty", Bytes{}},
        {"a terrain out of range", badTerrain},
        {"a capital tile off the map", badProvince},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(map.ReadScenarioBytes(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(Save(map), changed);
    }
    EXPECT_FALSE(map.ReadScenarioFile((fFolder / "none").string()));
    EXPECT_EQ(Save(map), changed);
    // The same bytes, undamaged, are accepted after the refusals, so those came from the damage
    // and not from the state of the map.
    ASSERT_TRUE(map.ReadScenarioBytes(dump.data(), dump.size()));
    EXPECT_EQ(Save(map), before);
}

TEST_F(ScenarioFileTest, UnwritableFolderIsReported) {
    TMapMgr map;
    map.ClearWorld();
    // A folder named in an explicit path is not created, so the write returns false.
    EXPECT_FALSE(map.WriteScenarioFile((fFolder / "missing" / "scenario").string()));
}

TEST_F(ScenarioFileTest, WithoutAPathTheDumpGoesToTheUserDataFolderWhichItMakes) {
    // Points the user data folder at the test's own folder. The subfolder checked below does not
    // exist yet, so the write succeeds only if it makes it.
    const plat::ScopedUserData userData(fFolder.string());
    TMapMgr map;
    map.ClearWorld();
    ASSERT_TRUE(map.WriteScenarioFile());
    Bytes dump;
    ASSERT_TRUE(plat::ReadWholeFile((fFolder / "kalvenor" / "scenario").string(), dump));
    EXPECT_EQ(dump.size(), 336000u);
}

} // namespace

} // namespace map_mgr_test
