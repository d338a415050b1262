// The land battlefield picture (3850): every cell of the battle map painted with its terrain,
// in the layout the battle screen lays its cells over it: cells of 50 x 30 pixels, odd rows
// shifted half a cell to the right, hexagonal outlines between them.

#include "Gen.h"

#include "military/TacticalMap.h"

#include <cmath>
#include <limits>

namespace kvtools {

namespace {

constexpr int kCellWidth = 50;
constexpr int kCellHeight = 30;
// Rows of true hexagons 50 wide lie 43.3 apart; the picture squeezes them into 30.
constexpr double kRowStretch = 43.30127 / kCellHeight;

struct Centre {
    int row = -1;
    int column = -1;
    double x = 0;
    double y = 0;
};

Centre CellCentre(int row, int column) {
    return {row, column, column * kCellWidth + kCellWidth / 2.0 + (row & 1) * kCellWidth / 2.0,
            row * kCellHeight + kCellHeight / 2.0};
}

const char* Family(int terrain) {
    switch (terrain) {
    case kFieldWoods: return "forest";
    case kFieldHills: return "hills";
    case kFieldBroken: return "desert";
    case kFieldWater: return "sea";
    default: return "grass";
    }
}

std::uint8_t Shade(const gfx::PaletteTable& palette, int terrain, int shade) {
    if (terrain == kFieldWater) return Named(palette, "sea " + std::to_string(4 + shade));
    return Named(palette, std::string(Family(terrain)) + " " + std::to_string(shade));
}

// A few marks that tell the terrain at a glance, around the cell's centre.
void DrawFeatures(Canvas& c, const gfx::PaletteTable& palette, int terrain, int cx, int cy) {
    const std::uint8_t dark = Shade(palette, terrain, 3);
    switch (terrain) {
    case kFieldWoods:
        for (const int dx : {-12, 0, 12}) c.fillTriangle(cx + dx, cy - 8, cx + dx - 6, cy + 6, cx + dx + 6, cy + 6, dark);
        break;
    case kFieldHills:
        for (const int dx : {-9, 9}) {
            c.line(cx + dx - 8, cy + 5, cx + dx, cy - 5, dark);
            c.line(cx + dx, cy - 5, cx + dx + 8, cy + 5, dark);
        }
        break;
    case kFieldBroken:
        for (const int dx : {-14, -5, 4, 13}) c.fill({cx + dx, cy + ((dx / 3) & 1) * 4 - 2, 3, 2}, dark);
        break;
    case kFieldWater:
        for (const int dy : {-4, 4}) {
            c.line(cx - 12, cy + dy, cx - 4, cy + dy - 2, dark);
            c.line(cx - 4, cy + dy - 2, cx + 4, cy + dy, dark);
            c.line(cx + 4, cy + dy, cx + 12, cy + dy - 2, dark);
        }
        break;
    default: break;
    }
}

} // namespace

void DrawBattlefield(Canvas& c, const gfx::PaletteTable& palette, const std::vector<std::uint8_t>& table) {
    const std::string problem = CheckBattleMap(table);
    if (!problem.empty()) throw GenError(problem);
    const std::uint8_t edge = Named(palette, "grass 3");
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            // The nearest cell centre (and how near the next one is, for the outline).
            Centre nearest;
            double best = std::numeric_limits<double>::max();
            double second = best;
            const int row0 = y / kCellHeight;
            for (int row = row0 - 1; row <= row0 + 1; ++row) {
                if (row < 0 || row >= kBattleMapRows) continue;
                const int column0 = (x - (row & 1) * kCellWidth / 2) / kCellWidth;
                for (int column = column0 - 1; column <= column0 + 1; ++column) {
                    if (column < 0 || column >= kBattleMapColumns) continue;
                    const Centre centre = CellCentre(row, column);
                    const double dx = x + 0.5 - centre.x;
                    const double dy = (y + 0.5 - centre.y) * kRowStretch;
                    const double d = std::sqrt(dx * dx + dy * dy);
                    if (d < best) {
                        second = best;
                        best = d;
                        nearest = centre;
                    } else if (d < second) {
                        second = d;
                    }
                }
            }
            if (nearest.row < 0) continue;
            const int terrain = BattleMapTerrain(table, nearest.row, nearest.column);
            const bool outline = second - best < 1.2;
            const int speckle = ((x * 7 + y * 13) % 11 == 0) ? 2 : 1;
            c.set(x, y, outline ? (terrain == kFieldWater ? Shade(palette, terrain, 3) : edge) : Shade(palette, terrain, speckle));
        }
    }
    for (int row = 0; row < kBattleMapRows; ++row) {
        for (int column = 0; column < kBattleMapColumns; ++column) {
            const Centre centre = CellCentre(row, column);
            DrawFeatures(c, palette, BattleMapTerrain(table, row, column), static_cast<int>(centre.x), static_cast<int>(centre.y));
        }
    }
}

} // namespace kvtools
