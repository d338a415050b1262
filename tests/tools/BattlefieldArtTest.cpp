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
#include <map>
#include <string>
#include <vector>

namespace battlefield_art_test {

using namespace kvtools;

namespace {

// How a cell looks, two ways: the median of each channel over its middle (what the eye
// averages: the woods' shade darkens it) and the hue of its ground (what most of it is painted
// in, whatever stands on it: a farmstead, a tree; its shares of red, green and blue,
// so grey stone and brown earth differ in any light).
constexpr std::size_t kFeatures = 6;
using Look = std::array<double, kFeatures>;

std::vector<std::uint8_t> Table(const std::string& source) {
    std::vector<std::uint8_t> table;
    std::string error;
    EXPECT_TRUE(ParseBattleMapSource(source, table, error)) << error;
    return table;
}

// The look of the cell's middle, an oval 36 x 20 (its edges are left out, where the next kind
// of ground may waver in). The ground is the average of the fullest of coarse colour boxes,
// leaving out the dark pixels of outlines and shadows.
Look CellLook(const Canvas& field, int row, int column) {
    const int cx = column * 50 + 25 + (row & 1) * 25, cy = row * 30 + 15;
    std::array<std::vector<double>, 3> channels;
    std::map<int, std::pair<std::array<double, 3>, int>> boxes;
    for (int y = cy - 10; y <= cy + 10; ++y)
        for (int x = cx - 18; x <= cx + 18; ++x) {
            if (x < 0 || y < 0 || x >= field.width() || y >= field.height()) continue;
            if ((x - cx) * (x - cx) / (18.0 * 18.0) + (y - cy) * (y - cy) / (10.0 * 10.0) > 1) continue;
            const gfx::PaletteColour& c = SourcePalette()[field.get(x, y)];
            channels[0].push_back(c.r), channels[1].push_back(c.g), channels[2].push_back(c.b);
            if (0.3 * c.r + 0.59 * c.g + 0.11 * c.b < 64) continue; // ink and shadow are no ground
            auto& [sum, n] = boxes[(c.r / 40) * 64 + (c.g / 40) * 8 + c.b / 40];
            sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, ++n;
        }
    Look look{};
    for (std::size_t i = 0; i < 3; ++i) {
        std::vector<double>& v = channels[i];
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        look[i] = v[v.size() / 2];
    }
    const auto fullest = std::max_element(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.second.second < b.second.second; });
    const std::array<double, 3>& sum = fullest->second.first;
    const double all = sum[0] + sum[1] + sum[2];
    for (std::size_t i = 0; i < 3; ++i) look[3 + i] = all > 0 ? 300 * sum[i] / all : 0;
    return look;
}

// The distance of the two looks, by the median (part 0) or by the ground (part 1).
double Distance(const Look& a, const Look& b, std::size_t part) {
    double d = 0;
    for (std::size_t i = 3 * part; i < 3 * part + 3; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(d);
}

} // namespace

// Every cell reads as its own kind: its look lies nearer its own kind's average look than
// any other kind's, by its median or by its ground (a farmstead may cover most of a cell's
// middle, a wood's lit crowns are the colour of meadow, but not both at once), on the game's
// own field and on a field of every kind in stripes. A kind drawn in the wrong cells, half a
// cell off on the odd rows, or two kinds drawn alike mix them up both ways. And the water is
// blue, the woods the darkest ground.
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
        std::array<Look, kBattleTerrainCount> mean{};
        std::array<int, kBattleTerrainCount> count{};
        std::vector<Look> cells;
        for (int row = 0; row < kBattleMapRows; ++row)
            for (int column = 0; column < kBattleMapColumns; ++column) {
                const Look look = CellLook(field, row, column);
                const auto t = static_cast<std::size_t>(BattleMapTerrain(table, row, column));
                for (std::size_t i = 0; i < kFeatures; ++i) mean[t][i] += look[i];
                ++count[t];
                cells.push_back(look);
            }
        for (std::size_t t = 0; t < mean.size(); ++t)
            for (double& v : mean[t]) v /= std::max(1, count[t]);
        for (int row = 0; row < kBattleMapRows; ++row)
            for (int column = 0; column < kBattleMapColumns; ++column) {
                const Look& look = cells[static_cast<std::size_t>(row * kBattleMapColumns + column)];
                const auto own = static_cast<std::size_t>(BattleMapTerrain(table, row, column));
                for (std::size_t t = 0; t < mean.size(); ++t) {
                    if (t == own || count[t] == 0) continue;
                    const bool byMedian = Distance(look, mean[own], 0) < Distance(look, mean[t], 0);
                    const bool byGround = Distance(look, mean[own], 1) < Distance(look, mean[t], 1);
                    EXPECT_TRUE(byMedian || byGround) << "cell " << row << ", " << column << " of kind " << own << " looks like kind " << t;
                }
            }
        const Look& water = mean[kFieldWater];
        EXPECT_GT(water[2], water[0] + 30) << "the water is blue";
        const auto luminance = [](const Look& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; };
        for (const int t : {kFieldOpen, kFieldHills, kFieldBroken})
            EXPECT_LT(luminance(mean[kFieldWoods]), luminance(mean[static_cast<std::size_t>(t)])) << "the woods are darker than kind " << t;
    }
}

// Open ground is open meadow and nothing else: the battle knows no road, stream or track, so
// none is drawn to promise a way or an obstacle that is not there. The middle of every open
// cell whose neighbours are open too (no other kind's edge can reach it) is grass green, bar
// a lone tree or a tuft: a band of road, stream or town across it, whatever its colour, shows
// as a share of pixels that are not green or not the meadow's brightness.
TEST(BattlefieldArt, OpenGroundCarriesNothingTheBattleDoesNotKnow) {
    const std::vector<std::uint8_t> game = ReadFile(std::string(KV_SOURCE_DIR) + "/assets/data/battle001.map");
    const struct {
        const char* name;
        std::vector<std::uint8_t> table;
    } kFields[] = {{"the game's field", Table(std::string(game.begin(), game.end()))}, {"an open field", OpenBattleMap()}};
    for (const auto& field : kFields) {
        SCOPED_TRACE(field.name);
        Canvas picture(1500, 450, 0);
        DrawBattlefield(picture, SourcePalette(), field.table);
        const auto open = [&](int row, int column) {
            return row < 0 || column < 0 || row >= kBattleMapRows || column >= kBattleMapColumns ||
                   BattleMapTerrain(field.table, row, column) == kFieldOpen;
        };
        int probed = 0;
        for (int row = 1; row + 1 < kBattleMapRows; ++row)
            for (int column = 1; column + 1 < kBattleMapColumns; ++column) {
                const int odd = row & 1;
                if (!open(row, column) || !open(row, column - 1) || !open(row, column + 1) || !open(row - 1, column - 1 + odd) ||
                    !open(row - 1, column + odd) || !open(row + 1, column - 1 + odd) || !open(row + 1, column + odd))
                    continue;
                const int cx = column * 50 + 25 + odd * 25, cy = row * 30 + 15;
                int pixels = 0, foreign = 0;
                for (int y = cy - 10; y <= cy + 10; ++y)
                    for (int x = cx - 18; x <= cx + 18; ++x) {
                        if ((x - cx) * (x - cx) / (18.0 * 18.0) + (y - cy) * (y - cy) / (10.0 * 10.0) > 1) continue;
                        const gfx::PaletteColour& c = SourcePalette()[picture.get(x, y)];
                        const double luminance = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                        ++pixels;
                        foreign += c.g <= c.r || c.g <= c.b || luminance > 150;
                    }
                ++probed;
                EXPECT_LT(foreign * 10, pixels) << "cell " << row << ", " << column << ": " << foreign << " of " << pixels
                                                << " pixels are not meadow";
            }
        EXPECT_GT(probed, 100) << "the field has open meadow to look at";
    }
}

} // namespace battlefield_art_test
