// The close-up map's tile art fits together the way the map lays it: pieces that cross from
// tile to tile (railways, surveys, rivers, springs) meet their neighbours' pieces at the
// sides, shores stay in the corners their land sides touch, and the noise the terrain is
// painted with repeats with the tiles.

#include "Gen.h"
#include "SourcePalette.h"
#include "art/Kit.h"
#include "art/MapGeometry.h"
#include "art/Registry.h"
#include "gfx/PaletteRoles.h"
#include "pack/PackBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>
#include "support/paths/TestPaths.h"

namespace map_art_pictures_test {

using namespace kvtools;

namespace {

gfx::PaletteTable GamePalette() {
    return SourcePalette();
}

Canvas Draw(const gfx::PaletteTable& palette, int number) {
    Canvas c(64, 64, art::kKeyIndex);
    const art::ArtFamily* family = art::FamilyFor(number);
    EXPECT_NE(family, nullptr) << "picture " << number << " has no art";
    if (family != nullptr) {
        EXPECT_TRUE(family->draw({palette, number, 64, 64, "", "", ""}, c)) << "picture " << number;
    }
    return c;
}

// The positions along side d (0 NE .. 5 NW) where the piece shows on the tile's border:
// x - 32 on the right halves of the top and bottom, x on their left halves, y on the sides.
std::vector<int> BorderRun(const Canvas& c, int side) {
    std::vector<int> out;
    for (int i = 0; i < 64; ++i) {
        int x = 0, y = 0, along = i;
        switch (side) {
        case 0: x = 32 + i, y = 0; break;
        case 1: x = 63, y = i; break;
        case 2: x = 32 + i, y = 63; break;
        case 3: x = i, y = 63; break;
        case 4: x = 0, y = i; break;
        default: x = i, y = 0; break;
        }
        if ((side == 1 || side == 4 || i < 32) && c.get(x, y) != art::kKeyIndex) out.push_back(along);
    }
    return out;
}

struct Crossing {
    int number;
    std::vector<int> sides; // the sides the piece runs to
};

// Rails and surveys run from the centre to one side; rivers join two; springs flow to one.
std::vector<Crossing> Crossings() {
    std::vector<Crossing> out;
    for (int d = 0; d < 6; ++d) out.push_back({10042 + d, {d}}), out.push_back({10080 + d, {d}});
    const int courses[16][2] = {{0, 2}, {0, 3}, {0, 4}, {0, 4}, {1, 3}, {1, 3}, {1, 4}, {1, 4},
                                {1, 4}, {1, 4}, {1, 5}, {1, 5}, {2, 4}, {2, 4}, {2, 5}, {3, 5}};
    for (int i = 0; i < 16; ++i) out.push_back({10048 + i, {courses[i][0], courses[i][1]}});
    const int springs[8] = {0, 1, 1, 2, 3, 4, 4, 5};
    for (int i = 0; i < 8; ++i) out.push_back({10086 + i, {springs[i]}});
    return out;
}

} // namespace

TEST(MapArt, PiecesCrossingASideMeetTheirNeighboursThere) {
    const gfx::PaletteTable palette = GamePalette();
    // Where each kind of piece shows on each side, from the first piece of the kind to reach it.
    struct Seen {
        bool any = false;
        std::vector<int> run;
    };
    Seen rails[6], surveys[6], water[6];
    const auto kindOf = [&](int n) { return n < 10048 ? rails : n < 10080 ? water : n < 10086 ? surveys : water; };
    for (const Crossing& k : Crossings()) {
        SCOPED_TRACE("picture " + std::to_string(k.number));
        const Canvas c = Draw(palette, k.number);
        for (int d = 0; d < 6; ++d) {
            const std::vector<int> run = BorderRun(c, d);
            const bool crosses = std::find(k.sides.begin(), k.sides.end(), d) != k.sides.end();
            if (!crosses) {
                EXPECT_TRUE(run.empty()) << "shows on side " << d << " which it does not run to";
                continue;
            }
            ASSERT_FALSE(run.empty()) << "does not reach side " << d;
            // Around the side's middle, so that the neighbour's piece on the same line meets it.
            const double middle = (run.front() + run.back()) / 2.0;
            EXPECT_NEAR(middle, d == 1 || d == 4 ? 31.5 : 15.5, 1.0) << "side " << d;
            // As wide as every other piece of its kind on this side and on the side facing it.
            for (const int facing : {d, (d + 3) % 6}) {
                Seen& seen = kindOf(k.number)[facing];
                if (!seen.any) continue;
                EXPECT_NEAR(run.front(), seen.run.front(), 1.0) << "side " << d << " against side " << facing;
                EXPECT_NEAR(run.back(), seen.run.back(), 1.0) << "side " << d << " against side " << facing;
            }
            Seen& own = kindOf(k.number)[d];
            if (!own.any) own = {true, run};
        }
    }
}

TEST(MapArt, ShoresShowOnlyTowardTheirLandSides) {
    const gfx::PaletteTable palette = GamePalette();
    const Canvas sea = Draw(palette, 10005);
    // The corner regions as the map's shore copier lays them (rows, first and last column).
    const auto region = [](int corner, int y, int& first, int& last) {
        const int k = y - 32;
        switch (corner) {
        case 1: first = 16 + y / 2, last = 47 - y / 2; return y < 32;
        case 2: first = 47 - y / 2, last = 63; return y < 32;
        case 3: first = 35 + 4 * (k / 8) + ((k % 4 == 2 || k % 4 == 3) ? 1 : 0), last = 63; return y >= 32;
        case 4: first = 31 - k / 2, last = 47 + ((k / 2 + 1) % 4); return y >= 32;
        case 5: first = 0, last = 30 - k / 2; return y >= 32;
        default: first = 0, last = 16 + y / 2; return y < 32;
        }
    };
    const int cornerSides[6][2] = {{5, 0}, {1, 0}, {1, 2}, {3, 2}, {3, 4}, {5, 4}};
    struct Piece {
        int number, pattern;
    } const pieces[] = {{10022, 1}, {10023, 2}, {10024, 3}, {10033, 1}, {10034, 2},
                        {10035, 3}, {10094, 1}, {10095, 2}, {10096, 3}, {10097, 3}};
    for (const Piece& p : pieces) {
        SCOPED_TRACE("picture " + std::to_string(p.number));
        const Canvas c = Draw(palette, p.number);
        for (int corner = 1; corner <= 6; ++corner) {
            int landShown = 0, landPixels = 0;
            for (int y = 0; y < 64; ++y) {
                int first = 0, last = -1;
                if (!region(corner, y, first, last)) continue;
                for (int x = first; x <= last; ++x) {
                    double d = 1e9;
                    for (int k = 0; k < 2; ++k)
                        if (p.pattern & (1 << k)) {
                            const art::map::Side& s = art::map::kSides[cornerSides[corner - 1][k]];
                            d = std::min(d, art::Image::SegmentDistance(s.a, s.b, x + 0.5, y + 0.5));
                        }
                    // Farther than the corners' common reach: the open sea, as every other corner
                    // that meets this one shows it.
                    if (d >= 15) {
                        EXPECT_EQ(c.get(x, y), sea.get(x, y)) << "corner " << corner << " at " << x << "," << y;
                    }
                    if (d < 2) ++landPixels, landShown += c.get(x, y) != sea.get(x, y) ? 1 : 0;
                }
            }
            EXPECT_GT(landPixels, 0) << "corner " << corner;
            EXPECT_GT(landShown, landPixels * 9 / 10) << "the land side of corner " << corner << " shows no shore";
        }
    }
}

TEST(MapArt, TerrainNoiseRepeatsWithTheTiles) {
    // The neighbours east and south-east of a tile, and further off.
    const art::Pt steps[] = {{64, 0}, {32, 64}, {-32, 64}, {96, 64}, {-64, -128}};
    for (const art::Pt step : steps)
        for (const int cells : {2, 4, 16})
            for (double y = 0.5; y < 64; y += 7)
                for (double x = 0.5; x < 64; x += 5) {
                    EXPECT_NEAR(art::map::TileNoise(x, y, cells, 3), art::map::TileNoise(x + step.x, y + step.y, cells, 3), 1e-9)
                        << "step " << step.x << "," << step.y << " cells " << cells << " at " << x << "," << y;
                    EXPECT_NEAR(art::map::TileFractal(x, y, cells, 9),
                                art::map::TileFractal(x + step.x, y + step.y, cells, 9), 1e-9);
                }
}

// The owners' colours on the political map and the map's swatches are the entries the program
// paints each country with: the great powers' own, and country 7's for every minor. A fill is
// mostly the country's colour and its shade; where those would not set off the names the map
// writes over it (pale over a great power, sepia over a minor), its own colour marks it
// instead, in hatching or a stipple over a ground the names read on.
TEST(MapArt, OwnersAreShownInTheColoursTheProgramPaintsThemWith) {
    const gfx::PaletteTable palette = GamePalette();
    const auto entry = [](int country) { return gfx::palette_roles::NationColourEntry(country); };
    const auto draw = [&](int number, int width, int height) {
        Canvas c(width, height, art::kKeyIndex);
        const art::ArtFamily* family = art::FamilyFor(number);
        EXPECT_NE(family, nullptr) << "picture " << number;
        if (family != nullptr) {
            EXPECT_TRUE(family->draw({palette, number, width, height, "", "", ""}, c));
        }
        return c;
    };
    struct Fill {
        int number, country;
        // Marked by its colour on a ground of another, on at least this share of the pixels
        // (the yellow's hatching, the minors' sparse flecks on their parchment); 0 if not.
        double marked = 0;
    };
    const Fill fills[] = {{600, 0}, {601, 1}, {602, 2, 0.1}, {603, 3}, {604, 4}, {605, 5}, {606, 6}, {699, 7, 0.02}};
    for (const Fill& f : fills) {
        const Canvas c = draw(f.number, 60, 40);
        std::array<int, 256> count{};
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) ++count[c.get(x, y)];
        const std::uint8_t shade = Named(palette, "nation " + std::to_string(f.country) + " shade");
        if (f.marked > 0) {
            EXPECT_GE(count[entry(f.country)], 60 * 40 * f.marked) << "fill " << f.number << " is marked in country " << f.country << "'s colour";
            continue;
        }
        EXPECT_GE(count[entry(f.country)] + count[shade], 60 * 40 / 2)
            << "fill " << f.number << " is country " << f.country << "'s colour and its shade; own " << count[entry(f.country)]
            << ", shade " << count[shade];
    }
    const Canvas swatches = draw(580, 56, 5);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(swatches.get(i * 7 + 2, 2), entry(std::min(i, 7))) << "swatch " << i;
}

// The program lights a selected idle civilian by outlining its figure in the lit figures'
// colour: the sheet's lit figures (409..417) differ from the same figures at work (400..408)
// only in their outline, drawn in that palette entry.
TEST(MapArt, LitFiguresDifferFromTheirFiguresOnlyInTheLitOutline) {
    const gfx::PaletteTable palette = GamePalette();
    for (int slot = 0; slot < 9; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const Canvas figure = Draw(palette, 400 + slot), lit = Draw(palette, 409 + slot);
        int outline = 0, other = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                if (figure.get(x, y) == lit.get(x, y)) continue;
                ++(lit.get(x, y) == gfx::palette_roles::kLitFigure ? outline : other);
            }
        EXPECT_GT(outline, 40);
        EXPECT_EQ(other, 0);
    }
}

} // namespace map_art_pictures_test
