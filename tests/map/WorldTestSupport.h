#pragma once
// Helpers of the world tests: world hooks a test can steer, a fixture that installs a map
// manager and an ocean as the running ones, hand-painted worlds, and a hash of the saved
// tile block.

#include "services/Names.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/MapRandom.h"
#include "map/Ocean.h"
#include "map/PoliticalMap.h"
#include "map/WorldHooks.h"
#include "port/plat/ByteBuffer.h"

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include "support/paths/TestPaths.h"

// World hooks whose answers a test sets; installed for the life of the object.
class TestWorldHooks : public TWorldHooks {
public:
    TestWorldHooks() { SetWorldHooks(this); }
    ~TestWorldHooks() override { SetWorldHooks(nullptr); }
    TestWorldHooks(const TestWorldHooks&) = delete;
    TestWorldHooks& operator=(const TestWorldHooks&) = delete;

    bool fFixedMap = false;
    bool fHasTable = false;
    std::vector<std::uint8_t> fTable;
    std::uint32_t fTime = 1234567;
    std::int32_t fVersion = kNewestStreamVersion;
    int fLocalPlayer = -1;
    bool fMapViewOpen = false;
    std::map<int, int> fCapitals;                 // country -> capital tile
    std::set<std::pair<int, int>> fWars;          // unordered pairs at war
    std::set<std::pair<int, int>> fLooseShips;    // (zone id, power)
    std::set<std::pair<int, int>> fPatrols;       // (zone id, power)
    std::vector<std::pair<int, int>> fShips;      // (owner, zone id)
    int fGlobeSteps = 0;
    int fRebuilds = 0;
    std::vector<int> fScreens;
    std::vector<int> fShownTiles;

    void AdvanceGlobe() override { ++fGlobeSteps; }
    bool UseFixedMap() override { return fFixedMap; }
    std::uint32_t CurrentTime() override { return fTime; }
    bool LoadDataTable(const std::string& name, std::vector<std::uint8_t>& bytes) override {
        if (name != "political.map" || !fHasTable)
            return false;
        bytes = fTable;
        return true;
    }
    void ShowScreen(int number) override { fScreens.push_back(number); }
    void RebuildMapDrawing() override { ++fRebuilds; }
    bool MapViewOpen() override { return fMapViewOpen; }
    void ShowMapTile(int tile) override { fShownTiles.push_back(tile); }
    int CapitalTile(int country) override {
        const auto found = fCapitals.find(country);
        return found == fCapitals.end() ? -1 : found->second;
    }
    int LocalPlayer() override { return fLocalPlayer; }
    bool AtWar(int a, int b) override {
        return fWars.count({std::min(a, b), std::max(a, b)}) != 0;
    }
    void ForEachShip(const std::function<void(int, int)>& visit) override {
        for (const auto& [owner, zone] : fShips)
            visit(owner, zone);
    }
    bool HasLooseShip(int zoneId, int power) override { return fLooseShips.count({zoneId, power}) != 0; }
    bool HasPatrolShip(int zoneId, int power) override { return fPatrols.count({zoneId, power}) != 0; }
    std::int32_t StreamVersion() override { return fVersion; }

    void DeclareWar(int a, int b) { fWars.insert({std::min(a, b), std::max(a, b)}); }
};

// A map manager and an ocean installed as gMapMgr and gOcean, with fresh zone globals and
// the program-wide generator seeded, for the life of the object.
class WorldFixture {
public:
    WorldFixture() {
        ResetZoneGlobals();
        SeedGameRandom(1);
        gMapMgr = &fMap;
        fOcean = new TOcean();
        gOcean = fOcean;
        fMap.ClearWorld();
    }
    ~WorldFixture() {
        fOcean->Free();
        gMapMgr = nullptr;
        ResetZoneGlobals();
    }
    WorldFixture(const WorldFixture&) = delete;
    WorldFixture& operator=(const WorldFixture&) = delete;

    TMapMgr fMap;
    TOcean* fOcean;

    TileRec& Tile(int row, int column) { return fMap.fTiles[static_cast<std::size_t>(TileIndex(column, row))]; }
};

// Fills a rectangle of rows [r0, r1) and columns [c0, c1) with one kind of tile: land of
// a country in a province, or sea of an owner code.
inline void PaintLand(TMapMgr& map, int r0, int c0, int r1, int c1, int country, int province) {
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            TileRec& t = map.fTiles[static_cast<std::size_t>(TileIndex(c, r))];
            t.fTerrain = kTerrainOpen;
            t.fOwner = t.fOriginalOwner = static_cast<std::uint8_t>(country);
            t.fProvince = static_cast<std::int16_t>(province);
        }
}

inline void PaintSea(TMapMgr& map, int r0, int c0, int r1, int c1, int ownerCode) {
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            TileRec& t = map.fTiles[static_cast<std::size_t>(TileIndex(c, r))];
            t.fTerrain = kTerrainSea;
            t.fOwner = t.fOriginalOwner = static_cast<std::uint8_t>(ownerCode);
            t.fProvince = -1;
        }
}

// The saved map record, through a memory stream.
inline std::vector<std::uint8_t> SaveRecord(TObject& object) {
    plat::ByteBuffer buffer;
    THandleStream stream;
    stream.SetHandle(&buffer, 65536);
    object.WriteTo(stream);
    return std::vector<std::uint8_t>(buffer.data(), buffer.data() + stream.GetPosition());
}

// Reads a record from bytes; the stream position after reading is returned.
inline std::int32_t LoadRecord(TObject& object, const std::vector<std::uint8_t>& bytes) {
    plat::ByteBuffer buffer;
    buffer.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.data());
    THandleStream stream;
    stream.SetHandle(&buffer, 1);
    object.ReadFrom(stream);
    return stream.GetPosition();
}

// FNV-1a (64 bits) of the 259,200-byte tile block of the map's saved record.
inline std::uint64_t TileBlockHash(TMapMgr& map) {
    const std::vector<std::uint8_t> record = SaveRecord(map);
    const std::size_t header = 2 + 4 + 4 + 4 + 2 + map.fWorldName.size() + 4;
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = header; i < header + TMapMgr::kSavedTileBlockSize; ++i) {
        hash ^= record[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// The political map table compiled from the source in assets/data.
inline std::vector<std::uint8_t> AssetPoliticalMap() {
    std::vector<std::uint8_t> table;
    std::string error;
    const std::string path = std::string(KV_SOURCE_DIR) + "/assets/data/political.map";
    if (!ReadPoliticalMapSourceFile(path, table, error))
        throw std::runtime_error(error);
    return table;
}
