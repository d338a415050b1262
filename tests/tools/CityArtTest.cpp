// The city screen finds the building under the cursor with the outline picture of each
// building (its non-key area, the top-left pixel's colour standing for "outside"): every
// outline must cover what its building picture shows, or a click on a drawn wall misses.

#include "Gen.h"
#include "art/CityScene.h"
#include "art/Kit.h"
#include "art/Registry.h"
#include "pack/PictureSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "support/paths/TestPaths.h"

namespace city_art_test {

using namespace kvtools;

namespace {

std::string Asset(const std::string& name) { return std::string(KV_SOURCE_DIR) + "/assets/" + name; }

struct ListedPicture {
    int width, height;
    std::string kind, label;
};

std::map<int, ListedPicture> Listed() {
    std::map<int, ListedPicture> rows;
    for (const TsvRow& row : ReadTsv(Asset("pictures.tsv"), 5))
        rows[std::stoi(row[0])] = {std::stoi(row[1]), std::stoi(row[2]), row[3], row[4]};
    return rows;
}

gfx::PaletteTable Palette() {
    gfx::PaletteTable palette;
    std::string error;
    EXPECT_TRUE(gfx::ReadPaletteSource(Asset("palette.tsv"), palette, error)) << error;
    return palette;
}

Canvas Draw(const gfx::PaletteTable& palette, int number, const ListedPicture& row) {
    const art::ArtFamily* family = art::FamilyFor(number);
    EXPECT_NE(family, nullptr) << "picture " << number << " has no art";
    Canvas c(row.width, row.height, art::kKeyIndex);
    if (family) {
        EXPECT_TRUE(family->draw({palette, number, row.width, row.height, row.kind, row.label, ""}, c)) << number;
    }
    return c;
}

// Each of the 16 buildings at each stage from the first one given to 3.
template <class F>
void EachBuilding(int firstStage, F f) {
    for (int stage = firstStage; stage <= 3; ++stage)
        for (int building = 0; building < 16; ++building) f(stage, building);
}

} // namespace

TEST(CityArtTest, EveryOutlineCoversItsBuildingAndKeepsItsCornerOutside) {
    const gfx::PaletteTable palette = Palette();
    const std::map<int, ListedPicture> rows = Listed();
    int pairs = 0;
    EachBuilding(0, [&](int stage, int building) {
        const int outlineNo = 7100 + 16 * stage + building;
        const auto outline = rows.find(outlineNo);
        if (outline == rows.end()) return;
        SCOPED_TRACE("outline " + std::to_string(outlineNo));
        const Canvas shape = Draw(palette, outlineNo, outline->second);
        EXPECT_EQ(shape.get(0, 0), art::kKeyIndex) << "the first pixel must stand for outside";
        const auto picture = rows.find(7000 + 16 * stage + building);
        if (stage == 0 || picture == rows.end()) return; // drawn in the background or a lot
        ++pairs;
        ASSERT_EQ(picture->second.width, outline->second.width);
        ASSERT_EQ(picture->second.height, outline->second.height);
        const Canvas drawn = Draw(palette, picture->first, picture->second);
        int missed = 0, shown = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.get(x, y) != art::kKeyIndex) {
                    ++shown;
                    missed += shape.get(x, y) == art::kKeyIndex;
                }
        EXPECT_GT(shown, 0);
        EXPECT_EQ(missed, 0) << "pixels of picture " << picture->first << " outside its outline";
    });
    EXPECT_GT(pairs, 0);
}

// A chimney never stands alone on the bare ground: beside its foot, on one side at least,
// its picture shows something of the building (its lot, a wall, a shed) rather than the key
// through which the city's ground shows.
TEST(CityArtTest, EveryChimneyStandsOnItsBuilding) {
    const gfx::PaletteTable palette = Palette();
    const std::map<int, ListedPicture> rows = Listed();
    int feet = 0;
    EachBuilding(1, [&](int stage, int building) {
        const auto picture = rows.find(7000 + 16 * stage + building);
        if (picture == rows.end()) return;
        const Canvas drawn = Draw(palette, picture->first, picture->second);
        for (const art::city::ChimneyFoot& foot : art::city::ChimneyFeet(building)) {
            const int y = static_cast<int>(foot.y) - 2;
            if (y < 0 || y >= drawn.height()) continue;
            ++feet;
            bool stands = false;
            for (const int side : {-1, 1}) {
                const int x = static_cast<int>(foot.x + side * (foot.halfWidth + 3));
                stands = stands || (x >= 0 && x < drawn.width() && drawn.get(x, y) != art::kKeyIndex);
            }
            EXPECT_TRUE(stands) << "picture " << picture->first << ": the chimney at x " << foot.x << " stands on the bare ground";
        }
    });
    EXPECT_GT(feet, 0);
}

// Which way the arrow of a button picture points in the columns x0..x1: an arrow is widest
// at its base, so its dark ink grows toward it. +1 up, -1 down, 0 when none is seen.
int ArrowDirection(const Canvas& c, const gfx::PaletteTable& palette, int x0, int x1) {
    std::vector<int> ink;
    for (int y = 0; y < c.height(); ++y) {
        int n = 0;
        for (int x = x0; x < x1; ++x) {
            const gfx::PaletteColour& p = palette[c.get(x, y)];
            n += c.get(x, y) != art::kKeyIndex && p.r * 3 + p.g * 6 + p.b < 1000 ? 1 : 0;
        }
        // The frame's rows are dark across; an arrow's rows are not.
        if (n > 0 && n < (x1 - x0) * 3 / 4) ink.push_back(n);
    }
    if (ink.size() < 3) return 0;
    return ink.back() > ink.front() ? 1 : ink.back() < ink.front() ? -1 : 0;
}

// The arrows that count point the way they count: in the armory, shipyard and university
// rows the minus (the first of its pair, and its pressed look) points down and the plus up
// (the minus was drawn pointing up); the army panel's upper arrow, which releases a unit
// into the count, points up and its lower one down.
TEST(CityArtTest, TheCountingArrowsPointTheWayTheyCount) {
    const gfx::PaletteTable palette = Palette();
    const std::map<int, ListedPicture> rows = Listed();
    for (const int minus : {7503, 9802, 9901}) {
        for (int n = minus; n < minus + 4; ++n) {
            SCOPED_TRACE("picture " + std::to_string(n));
            const auto row = rows.find(n);
            ASSERT_NE(row, rows.end());
            const Canvas drawn = Draw(palette, n, row->second);
            EXPECT_EQ(ArrowDirection(drawn, palette, 3, drawn.width() - 3), n < minus + 2 ? -1 : 1);
        }
    }
    const auto strip = rows.find(1372); // four cells 11 wide: up, up pressed, down, down pressed
    ASSERT_NE(strip, rows.end());
    const Canvas cells = Draw(palette, 1372, strip->second);
    for (int cell = 0; cell < 4; ++cell) {
        SCOPED_TRACE("arrow strip cell " + std::to_string(cell));
        EXPECT_EQ(ArrowDirection(cells, palette, 11 * cell, 11 * cell + 11), cell < 2 ? 1 : -1);
    }
}

} // namespace city_art_test
