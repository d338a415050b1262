// A great power's economy turn outside the market: which towns the rail network and the
// ports join to the capital, the transport supply and allotment, provinces developing
// with age, deliveries and trade settlement, and a new power's capital.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../map/WorldTestSupport.h"
#include "../support/PhaseHarness.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Town.h"

namespace {

constexpr int16_t kPower = 0;
// Land of the power in rows 0..12 (province 5), the sea (zone 0) in row 13: the tiles of
// row 12 are on the coast.
constexpr int kCoastRow = 12;

struct TownSpec {
    const char* name;
    int row;
    int column;
    bool port;
    bool depot;
};

// A power with a city on a small hand-painted world; it owns the towns the test founds.
class RailWorld : public ::testing::Test {
protected:
    RailWorld() {
        PaintLand(world.fMap, 0, 0, kCoastRow + 1, 20, kPower, 5);
        PaintSea(world.fMap, kCoastRow + 1, 0, kCoastRow + 2, 20, 23);
        power.Init(kPower, 1);
    }

    static int16_t At(int row, int column) { return static_cast<int16_t>(TileIndex(column, row)); }

    TTown& Found(const TownSpec& spec) {
        auto* town = new TTown();
        town->Init(spec.name, At(spec.row, spec.column), spec.port, kPower);
        town->SetDepot(spec.depot);
        power.Towns()->AddTail(town);
        return *town;
    }
    // Rail along the row from one column to another.
    void RailAlongRow(int row, int from, int to) {
        for (int c = from; c < to; ++c) world.fMap.LayRail(At(row, c), At(row, c + 1));
    }
    const TTown* Named(const std::string& name) const {
        for (int32_t i = 1; i <= power.Towns()->GetCount(); ++i) {
            const auto* town = dynamic_cast<const TTown*>(power.Towns()->At(i));
            if (town != nullptr && name == town->Name()) return town;
        }
        return nullptr;
    }
    std::vector<std::string> Connected() const {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= power.Towns()->GetCount(); ++i) {
            const auto* town = dynamic_cast<const TTown*>(power.Towns()->At(i));
            if (town->IsConnected()) names.emplace_back(town->Name());
        }
        return names;
    }

    PhaseHarness h;
    WorldFixture world;
    TGreatPower power;
};

// The capital stands on the coast at column 0 with a depot; rail joins it to D1 (columns
// 0..2) and P to D2 (5..6). Q, P and R are coastal ports (P with a depot), D3 a depot off
// every line, X a port inland, so never open.
struct ConnectionCase {
    const char* what;
    bool capitalPort;
    bool railToQ; // extends the capital's line from D1 to the port Q
    std::vector<std::string> connected;
};

class RailConnections : public RailWorld, public ::testing::WithParamInterface<ConnectionCase> {};

TEST_P(RailConnections, JoinTheTownsTheRailAndTheOpenPortsReach) {
    const ConnectionCase& c = GetParam();
    for (const TownSpec& spec : std::initializer_list<TownSpec>{{"C", kCoastRow, 0, c.capitalPort, true},
                                                                {"D1", kCoastRow, 2, false, true},
                                                                {"Q", kCoastRow, 3, true, false},
                                                                {"P", kCoastRow, 5, true, true},
                                                                {"D2", kCoastRow, 6, false, true},
                                                                {"R", kCoastRow, 9, true, false},
                                                                {"D3", kCoastRow, 12, false, true},
                                                                {"X", 5, 5, true, true}}) {
        Found(spec);
    }
    power.SetCapitalTile(At(kCoastRow, 0));
    RailAlongRow(kCoastRow, 0, c.railToQ ? 3 : 2);
    RailAlongRow(kCoastRow, 5, 6);
    ASSERT_FALSE(Named("X")->HasOpenPort());
    ASSERT_TRUE(Named("R")->HasOpenPort());

    TGreatPower::TRailMarks marks;
    power.MarkConnectedTowns(&marks);
    EXPECT_EQ(Connected(), c.connected) << c.what;
    ASSERT_EQ(marks.size(), static_cast<size_t>(HexGrid::kTiles));
    // The rail between the capital and D1 is marked; so is every open port's tile once the
    // sea is reached, but never a tile off the lines.
    EXPECT_TRUE(marks[static_cast<size_t>(At(kCoastRow, 1))]) << c.what;
    EXPECT_EQ(marks[static_cast<size_t>(At(kCoastRow, 9))] != 0, c.connected.size() > 2) << c.what;
    EXPECT_FALSE(marks[static_cast<size_t>(At(kCoastRow, 12))]) << c.what;
    EXPECT_FALSE(marks[static_cast<size_t>(At(5, 5))]) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RailConnections,
    ::testing::Values(
        ConnectionCase{"an inland capital whose line reaches no port: only its depots", false, false, {"C", "D1"}},
        ConnectionCase{"the line reaches the open port Q: every open port and the lines from those with depots",
                       false, true, {"C", "D1", "Q", "P", "D2", "R"}},
        ConnectionCase{"the capital is itself an open port", true, false, {"C", "D1", "Q", "P", "D2", "R"}}));

TEST_F(RailWorld, NothingIsMarkedWithoutACity) {
    TGreatPower cityless;
    TGreatPower::TRailMarks marks{7};
    cityless.MarkConnectedTowns(&marks);
    EXPECT_EQ(marks, TGreatPower::TRailMarks{7});
}

// Tile 0 is a tile like any other: the line from the capital runs west through it and on
// to the row below.
TEST_F(RailWorld, TheRailRunsThroughTileZero) {
    const int16_t below = HexNeighbours(0)[2]; // south-east of tile 0
    ASSERT_EQ(below, At(1, 0));
    Found({"C", 0, 2, false, true});
    Found({"B", 1, 0, false, true});
    power.SetCapitalTile(At(0, 2));
    world.fMap.LayRail(At(0, 2), At(0, 1));
    world.fMap.LayRail(At(0, 1), 0);
    world.fMap.LayRail(0, below);

    power.MarkConnectedTowns();
    EXPECT_EQ(Connected(), (std::vector<std::string>{"C", "B"}));
}

// A single line through every tile of the map: the flood reaches them all, however long
// the line, and another power's tile stops it.
TEST_F(RailWorld, TheFloodFollowsALineThroughTheWholeMap) {
    PaintLand(world.fMap, 0, 0, HexGrid::kRows, HexGrid::kColumns, kPower, 5);
    for (int r = 0; r < HexGrid::kRows; ++r) {
        RailAlongRow(r, 0, HexGrid::kColumns - 1);
        if (r + 1 < HexGrid::kRows) {
            // Down to the next row at its end, alternately the east and the west end.
            const int column = r % 2 == 0 ? HexGrid::kColumns - 1 : 0;
            for (const int16_t next : HexNeighbours(At(r, column))) {
                if (next >= 0 && next / HexGrid::kColumns == r + 1 &&
                    (next % HexGrid::kColumns == column)) {
                    world.fMap.LayRail(At(r, column), next);
                }
            }
        }
    }
    TGreatPower::TRailMarks marks(static_cast<size_t>(HexGrid::kTiles), 0);
    power.FloodRail(marks, At(30, 40));
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), HexGrid::kTiles);

    world.fMap.fTiles[static_cast<size_t>(At(30, 41))].fOwner = 3;
    marks.assign(marks.size(), 0);
    power.FloodRail(marks, At(30, 41));
    // The foreign start is marked, and the lines that leave it toward the power's tiles.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 1), HexGrid::kTiles);
    marks.assign(marks.size(), 0);
    power.FloodRail(marks, At(30, 42));
    EXPECT_LT(std::count(marks.begin(), marks.end(), 1), HexGrid::kTiles);
    EXPECT_FALSE(marks[static_cast<size_t>(At(30, 41))]);
}

} // namespace
