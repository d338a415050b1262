// The land battlefield is drawn from the battle map it is fought on: each cell reads as its
// own kind of ground where the battle screen lays it (cells of 50 x 30, odd rows half a cell to
// the right), so a player sees at a glance where the woods, hills, broken ground and water are.

#include "Gen.h"
#include "SourcePalette.h"
#include "military/TacticalMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace kvtools;

namespace {

using Colour = std::array<double, 3>;

std::vector<std::uint8_t> Table(const std::string& source) {
    std::vector<std::uint8_t> table;
    std::string error;
    EXPECT_TRUE(ParseBattleMapSource(source, table, error)) << error;
    return table;
}

// The median colour of the pixels of the cell's middle, an oval 36 x 20 (its edges are left
// out, where the next kind of ground may waver in), whatever crosses it: the road, a tree's
// shade.
Colour CellColour(const Canvas& field, int row, int column) {
    const int cx = column * 50 + 25 + (row & 1) * 25, cy = row * 30 + 15;
    std::array<std::vector<double>, 3> channels;
    for (int y = cy - 10; y <= cy + 10; ++y)
        for (int x = cx - 18; x <= cx + 18; ++x) {
            if (x < 0 || y < 0 || x >= field.width() || y >= field.height()) continue;
            if ((x - cx) * (x - cx) / (18.0 * 18.0) + (y - cy) * (y - cy) / (10.0 * 10.0) > 1) continue;
            const gfx::PaletteColour& c = SourcePalette()[field.get(x, y)];
            channels[0].push_back(c.r), channels[1].push_back(c.g), channels[2].push_back(c.b);
        }
    Colour median{};
    for (int i = 0; i < 3; ++i) {
        std::vector<double>& v = channels[static_cast<std::size_t>(i)];
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        median[static_cast<std::size_t>(i)] = v[v.size() / 2];
    }
    return median;
}

double Distance(const Colour& a, const Colour& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

// Every cell's colour lies nearer its own kind's average colour than any other kind's, on the
// game's own field and on a field of every kind in stripes (a kind drawn in the wrong cells,
// half a cell off on the odd rows, or two kinds drawn alike would mix them up); and the water
// is blue, the woods the darkest ground.
TEST(BattlefieldArt, EveryCellReadsAsItsOwnKindOfGround) {
    std::string stripes;
    for (int row = 0; row < kBattleMapRows; ++row) {
        for (int column = 0; column < kBattleMapColumns; ++column) stripes += ".fhr~"[(column / 3 + row / 2) % 5];
        stripes += "\n";
    }
    const std::vector<std::uint8_t> game = ReadFile(std::string(KV_SOURCE_DIR) + "/assets/data/battle001.map");
    for (const std::string& source : {std::string(game.begin(), game.end()), stripes}) {
        const std::vector<std::uint8_t> table = Table(source);
        Canvas field(1500, 450, 0);
        DrawBattlefield(field, SourcePalette(), table);
        std::array<Colour, kBattleTerrainCount> sum{};
        std::array<int, kBattleTerrainCount> count{};
        std::vector<Colour> cells;
        for (int row = 0; row < kBattleMapRows; ++row)
            for (int column = 0; column < kBattleMapColumns; ++column) {
                const Colour c = CellColour(field, row, column);
                const int t = BattleMapTerrain(table, row, column);
                for (int i = 0; i < 3; ++i) sum[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)] += c[static_cast<std::size_t>(i)];
                ++count[static_cast<std::size_t>(t)];
                cells.push_back(c);
            }
        std::array<Colour, kBattleTerrainCount> mean{};
        for (int t = 0; t < kBattleTerrainCount; ++t)
            for (int i = 0; i < 3; ++i)
                mean[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)] =
                    sum[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)] / std::max(1, count[static_cast<std::size_t>(t)]);
        for (int row = 0; row < kBattleMapRows; ++row)
            for (int column = 0; column < kBattleMapColumns; ++column) {
                const Colour& c = cells[static_cast<std::size_t>(row * kBattleMapColumns + column)];
                const int own = BattleMapTerrain(table, row, column);
                for (int t = 0; t < kBattleTerrainCount; ++t) {
                    if (t == own || count[static_cast<std::size_t>(t)] == 0) continue;
                    EXPECT_LT(Distance(c, mean[static_cast<std::size_t>(own)]), Distance(c, mean[static_cast<std::size_t>(t)]))
                        << "cell " << row << ", " << column << " of kind " << own << " looks like kind " << t;
                }
            }
        const Colour& water = mean[kFieldWater];
        EXPECT_GT(water[2], water[0] + 30) << "the water is blue";
        const auto luminance = [](const Colour& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; };
        for (const int t : {kFieldOpen, kFieldHills, kFieldBroken})
            EXPECT_LT(luminance(mean[kFieldWoods]), luminance(mean[static_cast<std::size_t>(t)])) << "the woods are darker than kind " << t;
    }
}
