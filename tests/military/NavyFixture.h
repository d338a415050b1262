#pragma once
// A small sea for the navy tests: a map whose rows 0..59 are five bands of sea, one per
// zone, an ocean of four sea zones in a chain (0 - 1 - 2 - 3) and a fifth zone with no
// neighbour, the class names of a few ship classes, and a navy manager that runs for the
// life of the fixture. The world hooks answer the navy's questions from the running navy;
// the local player is great power 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../map/WorldTestSupport.h"
#include "engine/GameWorldHooks.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "military/Admiral.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "port/plat/ByteBuffer.h"

namespace navy_test {

constexpr int16_t kLocal = 1;
constexpr int16_t kOther = 3;
// Classes by line: 4 and 12 line 0, 3, 9 and 13 line 1, 7 and 11 line 2, 8 line 3.
constexpr int16_t kFrigate = 3;
constexpr int16_t kShipOfTheLine = 4;
constexpr int16_t kIronclad = 8;
constexpr int16_t kDreadnought = 12;

class NavyHooks : public TGameWorldHooks {
public:
    NavyHooks() { SetWorldHooks(this); }
    ~NavyHooks() override { SetWorldHooks(nullptr); }
    NavyHooks(const NavyHooks&) = delete;
    NavyHooks& operator=(const NavyHooks&) = delete;
    int LocalPlayer() override { return kLocal; }
};

class NavyFixture : public ::testing::Test {
protected:
    NavyFixture() {
        TOcean& ocean = *world.fOcean;
        ocean.CreateZones(5);
        for (int n = 0; n < 5; ++n) {
            PaintSea(world.fMap, 12 * n, 0, 12 * n + 12, 108, kFirstSeaOwnerCode + n);
            ocean.fZones[static_cast<std::size_t>(n)]->fAnchorTile = TileIndex(54, 12 * n + 2);
        }
        for (std::size_t i = 0; i + 1 < 4; ++i) {
            ocean.fZones[i]->AddNeighbour(ocean.fZones[i + 1]);
            ocean.fZones[i + 1]->AddNeighbour(ocean.fZones[i]);
        }
        navy.Activate();
    }

    TZone* Zone(std::size_t n) const { return world.fOcean->fZones[n]; }

    TShip* Ship(int16_t shipClass, std::size_t zone, int16_t owner, const char* name) {
        TShip* ship = NewShip(shipClass, Zone(zone), owner, name);
        EXPECT_NE(ship, nullptr);
        return ship;
    }

    std::vector<std::string> ShipNames() const {
        std::vector<std::string> names;
        for (const TShip* s = gShipList; s != nullptr; s = s->fNext) names.push_back(s->fName);
        return names;
    }

    NavyHooks hooks;
    TestStrings strings{{{GameStringId(kShipClassNameList, kFrigate), "Frigate"},
                         {GameStringId(kShipClassNameList, kShipOfTheLine), "Ship of the Line"},
                         {GameStringId(kShipClassPluralList, kFrigate), "Frigates"},
                         {GameStringId(kShipClassPluralList, kShipOfTheLine), "Ships of the Line"}}};
    WorldFixture world;
    TNavyMgr navy;
};

inline std::vector<uint8_t> Roster(TNavyMgr& navy, int16_t country) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 256);
    navy.WriteRoster(stream, country);
    return std::vector<uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// False when the reader refused the roster.
inline bool ReadRoster(TNavyMgr& navy, const std::vector<uint8_t>& bytes, int16_t country) {
    plat::ByteBuffer block(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.data());
    THandleStream stream;
    stream.SetHandle(&block, 64);
    try {
        navy.ReadRoster(stream, country);
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

} // namespace navy_test
