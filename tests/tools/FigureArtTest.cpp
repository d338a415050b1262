// The nations' and the units' pictures where their users read them by position or colour:
// every country's flag is its own and in its own colour, the ticked half of a list strip
// differs from the plain half only by the tick, which stands beside the figure, and the two sides of the battle strips are
// the same figures facing each other.

#include "Gen.h"
#include "SourcePalette.h"
#include "art/Figures.h"
#include "art/Heraldry.h"
#include "art/Registry.h"
#include "gfx/PaletteRoles.h"
#include "pack/PictureSource.h"
#include "support/paths/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstdlib>
#include <string>
#include <vector>

namespace figure_art_test {

using namespace kvtools;

namespace {

// Country n's palette entry, the colour the program paints it with.
std::uint8_t NationEntry(int n) { return gfx::palette_roles::NationColourEntry(n); }

const gfx::PaletteTable& Palette() {
    return SourcePalette();
}

// The picture as its family draws it.
Canvas Draw(int number, int width, int height, const std::string& kind) {
    const art::ArtFamily* family = art::FamilyFor(number);
    EXPECT_NE(family, nullptr) << "picture " << number << " has art";
    Canvas c(width, height, art::kKeyIndex);
    if (!family) return c;
    const art::ArtRequest request{Palette(), number, width, height, kind, "", ""};
    EXPECT_TRUE(family->draw(request, c)) << "picture " << number;
    return c;
}

int Count(const Canvas& c, int x0, int y0, int w, int h, std::uint8_t index) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += c.get(x, y) == index;
    return n;
}

TEST(FlagArt, EveryCountryFlagIsItsOwnAndShowsItsColour) {
    constexpr int kW = 32, kH = 24, kN = art::heraldry::kCountries;
    const Canvas strip = Draw(8699, kW * kN, kH, "flags:32x24");
    for (int n = 0; n < kN; ++n) {
        SCOPED_TRACE("country " + std::to_string(n));
        // The country's own palette entry covers a good part of its flag.
        const auto own = NationEntry(n);
        EXPECT_GT(Count(strip, n * kW, 0, kW, kH, own), kW * kH / 8);
        for (int m = n + 1; m < kN; ++m) {
            int differing = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) differing += strip.get(n * kW + x, y) != strip.get(m * kW + x, y);
            EXPECT_GT(differing, kW * kH / 6) << "countries " << n << " and " << m << " fly nearly the same flag";
        }
    }
    // The great powers' small flags are the same designs, each in its power's colour.
    for (int power = 1; power < art::heraldry::kGreatPowers; ++power) {
        const Canvas small = Draw(4108 + power, 26, 20, "opaque");
        EXPECT_GT(Count(small, 0, 0, 26, 20, NationEntry(power)), 26 * 20 / 8)
            << "small flag of power " << power;
    }
    // The client-state panels' flags 8760 + n likewise, for every country.
    for (int n = 0; n < kN; ++n)
        EXPECT_GT(Count(Draw(8760 + n, kW, kH, "keyed"), 0, 0, kW, kH, NationEntry(n)), kW * kH / 10)
            << "client-state flag of country " << n;
}

// The announcement pictures 2199..2227 are reached through a table from technology to
// picture: every one must be drawn, each with a subject of its own.
TEST(TechnologyArt, EveryAnnouncementShowsItsOwnInvention) {
    constexpr int kFirst = 2199, kCount = 29, kW = 640, kH = 480;
    std::vector<Canvas> pictures;
    for (int n = kFirst; n < kFirst + kCount; ++n) pictures.push_back(Draw(n, kW, kH, "opaque"));
    for (int a = 0; a < kCount; ++a)
        for (int b = a + 1; b < kCount; ++b) {
            int differing = 0; // over the engraving, every other pixel
            for (int y = 60; y < 320; y += 2)
                for (int x = 60; x < kW - 60; x += 2) differing += pictures[a].get(x, y) != pictures[b].get(x, y);
            EXPECT_GT(differing, 400) << "pictures " << kFirst + a << " and " << kFirst + b << " show the same subject";
        }
}

struct TickedStrip {
    int number, width, height, cells;
    const char* kind;
    int tickX, tickY, tickSize; // the tick's box within the ticked half
};

TEST(FigureArt, TickedHalfDiffersFromThePlainHalfOnlyByTheTick) {
    const TickedStrip strips[] = {
        {3512, 3840, 48, 30, "strip:128x48", 64 - 14, 3, 12}, // land units
        {3514, 1280, 45, 8, "strip:160x45", 66, 2, 12},       // warships
    };
    for (const TickedStrip& s : strips) {
        const Canvas c = Draw(s.number, s.width, s.height, s.kind);
        const int cell = s.width / s.cells, half = cell / 2;
        for (int k = 0; k < s.cells; ++k) {
            SCOPED_TRACE("picture " + std::to_string(s.number) + " cell " + std::to_string(k));
            int figure = 0, outsideTick = 0;
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < half; ++x) {
                    const std::uint8_t plain = c.get(k * cell + x, y), ticked = c.get(k * cell + half + x, y);
                    figure += plain != art::kKeyIndex;
                    const bool nearTick = x >= s.tickX - 2 && x < s.tickX + s.tickSize + 2 && y >= s.tickY - 2 && y < s.tickY + s.tickSize + 2;
                    if (!nearTick) outsideTick += plain != ticked;
                }
            EXPECT_GT(figure, half * s.height / 10) << "the plain half shows a figure";
            EXPECT_EQ(outsideTick, 0) << "the halves differ away from the tick";
            int tickPixels = 0;
            for (int y = s.tickY; y < s.tickY + s.tickSize; ++y)
                for (int x = s.tickX; x < s.tickX + s.tickSize; ++x)
                    tickPixels += c.get(k * cell + x, y) != c.get(k * cell + half + x, y);
            EXPECT_GT(tickPixels, 10) << "the ticked half shows its tick";
            // The tick stands on empty ground beside the figure, never over it.
            int under = 0;
            for (int y = std::max(0, s.tickY - 1); y < s.tickY + s.tickSize + 1; ++y)
                for (int x = s.tickX - 1; x < std::min(half, s.tickX + s.tickSize + 1); ++x)
                    under += c.get(k * cell + x, y) != art::kKeyIndex;
            EXPECT_EQ(under, 0) << "the figure reaches under the tick";
        }
    }
}

// The civilian tool bar writes the civilian's title over the lower edge of his portrait
// (the card's title line, 10 to 12 pixels above the portrait's foot): that band is plain
// paper, not the bust's coat.
TEST(FigureArt, CivilianPortraitsLeaveABandForTheTitle) {
    constexpr int kW = 54, kH = 68;
    for (int number = 1080; number <= 1088; ++number) {
        SCOPED_TRACE("picture " + std::to_string(number));
        const Canvas c = Draw(number, kW, kH, "opaque");
        std::set<std::uint8_t> band;
        for (int y = kH - 11; y < kH - 1; ++y)
            for (int x = 2; x < kW - 2; ++x) band.insert(c.get(x, y));
        EXPECT_LE(band.size(), 3u) << "the title's band is plain";
        std::set<std::uint8_t> bust;
        for (int y = 10; y < kH - 20; ++y)
            for (int x = 2; x < kW - 2; ++x) bust.insert(c.get(x, y));
        EXPECT_GT(bust.size(), 6u) << "the bust above it";
    }
}

struct BattleStrip {
    int number, width, cells;
    int side0Row; // the row that shows side 0
};

TEST(FigureArt, BattleStripSidesAreTheSameFiguresFacingEachOther) {
    const BattleStrip strips[] = {
        {3810, 1500, 30, 0}, // land units: side 0 above
        {3811, 640, 8, 1},   // warships: side 0 below
    };
    const art::Rgb s0 = art::figures::SideColour(0);
    const std::uint8_t side0 = Nearest(Palette(), static_cast<int>(s0.r), static_cast<int>(s0.g), static_cast<int>(s0.b));
    for (const BattleStrip& s : strips) {
        const int cw = s.width / s.cells, ch = cw == 50 ? 50 : 45;
        const Canvas c = Draw(s.number, s.width, ch * 2, "strip");
        int side0InItsRow = 0, side0InTheOther = 0;
        for (int k = 0; k < s.cells; ++k) {
            SCOPED_TRACE("picture " + std::to_string(s.number) + " cell " + std::to_string(k));
            int mismatched = 0, solid = 0;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x) {
                    const bool top = c.get(k * cw + x, y) != art::kKeyIndex;
                    const bool bottomMirrored = c.get(k * cw + (cw - 1 - x), ch + y) != art::kKeyIndex;
                    mismatched += top != bottomMirrored;
                    solid += top;
                }
            EXPECT_GT(solid, cw * ch / 12) << "the cell shows a figure";
            EXPECT_EQ(mismatched, 0) << "the lower figure is the upper one mirrored";
            side0InItsRow += Count(c, k * cw, s.side0Row * ch, cw, ch, side0);
            side0InTheOther += Count(c, k * cw, (1 - s.side0Row) * ch, cw, ch, side0);
        }
        EXPECT_GT(side0InItsRow, side0InTheOther) << "picture " << s.number << ": side 0's colour is in its row";
    }
}

// Every land battlefield figure shows its side without the uniform's help (the last era's
// drab coats are alike): the stand under its feet and the pennant above its heads are in its
// side's colour, which outweighs the other side's there; its portraits too.
TEST(FigureArt, EveryBattlefieldUnitShowsItsSideOnItsStandAndPennant) {
    constexpr int kCell = 50, kTypes = 30;
    const Canvas c = Draw(3810, kCell * kTypes, kCell * 2, "strip:50x50");
    std::uint8_t colours[2];
    for (int side = 0; side < 2; ++side) {
        const art::Rgb s = art::figures::SideColour(side);
        colours[side] = Nearest(Palette(), static_cast<int>(s.r), static_cast<int>(s.g), static_cast<int>(s.b));
    }
    ASSERT_NE(colours[0], colours[1]);
    struct Band {
        const char* what;
        int top, bottom, least;
    };
    for (const Band band : {Band{"stand", 43, 50, 40}, Band{"pennant", 0, 10, 8}})
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < kTypes; ++k) {
                SCOPED_TRACE(std::string(band.what) + ", side " + std::to_string(side) + ", type " + std::to_string(k));
                const int y0 = side * kCell + band.top, h = band.bottom - band.top;
                const int own = Count(c, k * kCell, y0, kCell, h, colours[side]);
                const int other = Count(c, k * kCell, y0, kCell, h, colours[1 - side]);
                EXPECT_GE(own, band.least);
                EXPECT_GT(own, 3 * other);
            }
    // The portraits of each unit (3871 + 2 x type + side - 1, 50 x 50) show it as it stands
    // on the field.
    for (int number = 3871; number <= 3899; ++number) {
        SCOPED_TRACE("portrait " + std::to_string(number));
        const int side = (number - 3870) % 2;
        const Canvas p = Draw(number, kCell, kCell, "keyed");
        const int own = Count(p, 0, 43, kCell, 7, colours[side]);
        EXPECT_GE(own, 40);
        EXPECT_GT(own, 3 * Count(p, 0, 43, kCell, 7, colours[1 - side]));
    }
}

// The battle tool bar draws the current unit and the unit under the cursor from the
// battlefield strip over picture 3870, the ground of both places: the ground shows no figure
// (one there stood behind every unit shown), only paper of a few light tints.
TEST(FigureArt, TheBattleToolBarsPortraitGroundShowsNoFigure) {
    const Canvas ground = Draw(3870, 50, 50, "opaque");
    std::set<std::uint8_t> tints;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) tints.insert(ground.get(x, y));
    EXPECT_LE(tints.size(), 6u);
    for (const std::uint8_t t : tints) {
        const auto& c = Palette()[t];
        EXPECT_GT(0.299 * c.r + 0.587 * c.g + 0.114 * c.b, 150.0) << "palette entry " << int{t};
    }
}

// The sea under the naval battle repeats downward: the swell along its bottom edge meets the
// swell along its top no worse than neighbouring bands meet, on average, inside it. (Bands of
// rows averaged over short runs of columns, so that the dither and single crests even out.)
TEST(FigureArt, SeaBattlefieldRepeatsDownwardWithoutASeam) {
    constexpr int kW = 575, kH = 450, kBand = 4, kRun = 16;
    const Canvas sea = Draw(3813, kW, kH, "opaque");
    auto bandMean = [&](int y0, int x0) {
        double sum = 0;
        for (int y = y0; y < y0 + kBand; ++y)
            for (int x = x0; x < x0 + kRun; ++x) {
                const gfx::PaletteColour& p = Palette()[sea.get(x, (y + kH) % kH)];
                sum += p.r + p.g + p.b;
            }
        return sum / (kBand * kRun);
    };
    auto bandDistance = [&](int upper, int lower) {
        double d = 0;
        for (int x = 0; x + kRun <= kW; x += kRun) d += std::abs(bandMean(upper, x) - bandMean(lower, x));
        return d;
    };
    double meanInside = 0;
    int bands = 0;
    for (int y = kBand; y + kBand <= kH; y += kBand, ++bands) meanInside += bandDistance(y - kBand, y);
    meanInside /= bands;
    EXPECT_LE(bandDistance(kH - kBand, 0), 2 * meanInside);
}

} // namespace

} // namespace figure_art_test
