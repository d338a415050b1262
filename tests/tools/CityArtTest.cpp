// The city screen finds the building under the cursor with the outline picture of each
// building (its non-key area, the top-left pixel's colour standing for "outside"): every
// outline must cover what its building picture shows, or a click on a drawn wall misses.

#include "Gen.h"
#include "art/Kit.h"
#include "art/Registry.h"
#include "pack/PictureSource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include "support/paths/TestPaths.h"

using namespace kvtools;

namespace {

std::string Asset(const std::string& name) { return std::string(KV_SOURCE_DIR) + "/assets/" + name; }

struct Row {
    int width, height;
    std::string kind, label;
};

std::map<int, Row> Listed() {
    std::map<int, Row> rows;
    for (const TsvRow& row : ReadTsv(Asset("pictures.tsv"), 5))
        rows[std::stoi(row[0])] = {std::stoi(row[1]), std::stoi(row[2]), row[3], row[4]};
    return rows;
}

Canvas Draw(const gfx::PaletteTable& palette, int number, const Row& row) {
    const art::ArtFamily* family = art::FamilyFor(number);
    EXPECT_NE(family, nullptr) << "picture " << number << " has no art";
    Canvas c(row.width, row.height, art::kKeyIndex);
    if (family) {
        EXPECT_TRUE(family->draw({palette, number, row.width, row.height, row.kind, row.label, ""}, c)) << number;
    }
    return c;
}

} // namespace

TEST(CityArtTest, EveryOutlineCoversItsBuildingAndKeepsItsCornerOutside) {
    gfx::PaletteTable palette;
    std::string error;
    ASSERT_TRUE(gfx::ReadPaletteSource(Asset("palette.tsv"), palette, error)) << error;
    const std::map<int, Row> rows = Listed();
    int pairs = 0;
    for (int stage = 0; stage <= 3; ++stage)
        for (int building = 0; building < 16; ++building) {
            const int outlineNo = 7100 + 16 * stage + building;
            const auto outline = rows.find(outlineNo);
            if (outline == rows.end()) continue;
            SCOPED_TRACE("outline " + std::to_string(outlineNo));
            const Canvas shape = Draw(palette, outlineNo, outline->second);
            EXPECT_EQ(shape.get(0, 0), art::kKeyIndex) << "the first pixel must stand for outside";
            const auto picture = rows.find(7000 + 16 * stage + building);
            if (stage == 0 || picture == rows.end()) continue; // drawn in the background or a lot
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
        }
    EXPECT_GT(pairs, 0);
}
