// The smoke the city screen plays over a working building rises from a chimney of the
// building's picture: under the bottom middle of every smoke rectangle, where the plume
// starts, the stage-1 picture of its building (at the building's anchor) shows a chimney
// top rather than the transparent key or nothing at all.

#include <gtest/gtest.h>

#include <string>

#include "economy/Tables.h"
#include "gfx/Pack.h"
#include "gfx/PackFormat.h"
#include "screens/city/CityProductionView.h"
#include "support/paths/TestPaths.h"

namespace city_smoke_art_test {

namespace {

constexpr std::uint8_t kKey = 16;
constexpr int kFirstBuildingPicture = 7000, kStage1 = 16;

// The palette index at (x, y) of a packed 8-bit picture, top row 0; -1 outside it.
int PixelOf(const gfx::Pack& pack, int number, int x, int y) {
    const auto blob = pack.find(gfx::PackType::Bitmap, static_cast<std::uint32_t>(number));
    if (blob.size() < gfx::kBitmapInfoHeaderSize) return -1;
    const gfx::BitmapInfoHeader info = gfx::ReadBitmapInfoHeader(blob.data());
    const int height = info.height < 0 ? -info.height : info.height;
    if (info.bitCount != 8 || x < 0 || y < 0 || x >= info.width || y >= height) return -1;
    const std::size_t colours = info.clrUsed ? info.clrUsed : 256;
    const int row = info.height < 0 ? y : height - 1 - y;
    const std::size_t at = info.headerSize + colours * 4 +
                           static_cast<std::size_t>(row) * gfx::BitmapRowBytes(info.width, 8) + static_cast<std::size_t>(x);
    return at < blob.size() ? blob.data()[at] : -1;
}

TEST(CitySmokeArt, EveryPlumeRisesFromAChimneyOfItsBuilding) {
    gfx::Pack pack;
    ASSERT_TRUE(pack.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pack.error();
    int plumes = 0;
    for (std::int16_t j = 0; j < 8; ++j) {
        const std::int16_t building = j == 7 ? std::int16_t{kPowerPlant} : j;
        const Point anchor = TCityProductionView::BuildingAnchor(building);
        for (std::int16_t k = 0; k < 2; ++k) {
            Rect rect;
            std::int16_t frames = 0;
            if (!TCityProductionView::SmokeEntry(j, k, rect, frames)) continue;
            ++plumes;
            // The plume starts a fifth of the rectangle's smaller side above its bottom middle.
            const int w = rect.right - rect.left, h = rect.bottom - rect.top;
            const int x = (rect.left + rect.right) / 2 - anchor.h, y = rect.bottom - std::min(w, h) / 5 - anchor.v;
            bool chimney = false;
            for (int dy = -2; dy <= 5 && !chimney; ++dy)
                for (int dx = -2; dx <= 2 && !chimney; ++dx) {
                    const int index = PixelOf(pack, kFirstBuildingPicture + kStage1 + building, x + dx, y + dy);
                    chimney = index >= 0 && index != kKey;
                }
            EXPECT_TRUE(chimney) << "building " << building << ", smoke " << k << ": nothing under the plume at (" << x << ", "
                                 << y << ") of picture " << kFirstBuildingPicture + kStage1 + building;
        }
    }
    EXPECT_EQ(plumes, 12);
}

} // namespace

} // namespace city_smoke_art_test
