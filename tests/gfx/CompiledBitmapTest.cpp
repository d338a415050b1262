/*
 * Checks the compiler that turns an 8-bit picture or a region mask into a list of short stores,
 * and the drawing that carries them out. A sprite's stores hold its pixel bytes and leave out
 * those equal to the key, 16 in these tests; a region gets its colour when it is drawn. Offsets
 * are worked out for one row length, so a bitmap belongs on surfaces with the row bytes it was
 * compiled for. Some tests read the store list, others compare the drawn surface with a plain copy
 * or an expected picture.
 */
#include "gfx/CompiledBitmap.h"
#include "gfx/Dib.h"
#include "port/pixel/Draw.h"

#include "../port/pixel/PixelTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace compiled_bitmap_test {

using pixeltest::FillRandom;
using pixeltest::TestRandom;

namespace {

// A bottom-up 8-bit picture whose memory rows are the given rows.
CDib Picture(const std::vector<std::vector<std::uint8_t>>& rows) {
    // The width comes from the first row, so there must be at least one row and the others must be
    // as long. Rows are copied one by one because a DIB pads them to four bytes: 7 pixels take 8.
    CDib dib(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 8);
    dib.MakeDibSection();
    for (std::size_t r = 0; r < rows.size(); ++r)
        std::memcpy(dib.Bits() + r * static_cast<std::size_t>(dib.RowBytes()), rows[r].data(), rows[r].size());
    return dib;
}

struct StoreShape {
    int displacement;
    int length;
    friend bool operator==(const StoreShape&, const StoreShape&) = default;
};

// Adds base and displacement, so a comparison sees where a store lands and not how its offset is
// split.
std::vector<StoreShape> Shapes(const TCompiledBitmap& c) {
    std::vector<StoreShape> out;
    for (const auto& s : c.Stores()) out.push_back({s.base + s.displacement, s.length});
    return out;
}

} // namespace

TEST(CompiledBitmapTest, RowsCompileToTheExpectedStores) {
    struct Case {
        std::vector<std::uint8_t> row;
        std::vector<StoreShape> stores;
    };
    // A run between key pixels is cut into stores of 4, 2 or 1 bytes. Three pixels are too few for
    // a four-byte store and become 2 + 1; in the last row 1 to 4 go in one store, 5 in another,
    // and 7 follows at column 6 after the key. A row of key pixels alone compiles successfully to
    // no store.
    const Case cases[] = {
        {{1, 2, 3, 4}, {{0, 4}}},
        {{1, 16, 3, 4}, {{0, 1}, {2, 2}}},
        {{1, 2, 3, 16}, {{0, 2}, {2, 1}}},
        {{16, 16, 16, 16}, {}},
        {{1, 2, 3, 4, 5, 16, 7}, {{0, 4}, {4, 1}, {6, 1}}},
    };
    for (const Case& c : cases) {
        TCompiledBitmap compiled;
        ASSERT_TRUE(compiled.CompileSprite(Picture({c.row}), static_cast<int>(c.row.size()), 1, 640, 16));
        EXPECT_EQ(Shapes(compiled), c.stores) << c.row.size();
        for (const auto& s : compiled.Stores()) EXPECT_EQ(std::memcmp(s.bytes.data(), &c.row[s.column], s.length), 0);
    }
    // Width 3 of the row 1 2 3 4: the four-byte store would reach past the width.
    TCompiledBitmap narrow;
    ASSERT_TRUE(narrow.CompileSprite(Picture({{1, 2, 3, 4}}), 3, 1, 640, 16));
    EXPECT_EQ(Shapes(narrow), (std::vector<StoreShape>{{0, 2}, {2, 1}}));
}

TEST(CompiledBitmapTest, FarStoresAdvanceTheBase) {
    TCompiledBitmap c;
    ASSERT_TRUE(c.CompileSprite(Picture({{1, 2, 3, 4}, {5, 16, 16, 6}}), 4, 2, 5760, 16));
    ASSERT_EQ(c.Stores().size(), 3u);
    EXPECT_EQ(c.Stores()[0].base, 0);
    // Row 1 starts at offset 5760, reached as base 5888 with displacement -128. Its last pixel, in
    // column 3, is at 5763 = 5888 - 125 and so shares that base.
    EXPECT_EQ(c.Stores()[1].base, 5760 + 128);
    EXPECT_EQ(c.Stores()[1].displacement, -128);
    EXPECT_EQ(c.Stores()[2].base, 5760 + 128) << "the row's later pixels reach without a new advance";
    EXPECT_EQ(c.Stores()[2].displacement, -125);
    EXPECT_TRUE(c.CheckRowBytes(5760));
    EXPECT_FALSE(c.CheckRowBytes(704));
}

TEST(CompiledBitmapTest, SpritesMatchAPlainKeyedCopy) {
    struct Place {
        int x, row;
    };
    // On the 100 x 90 surface the 64 x 64 sprite at (36, 26) just touches the far edges, at (-63,
    // 0) only its last column shows, and at (99, 89) a single pixel does. At (100, 0) and (0, -64)
    // nothing may be drawn.
    const Place places[] = {{0, 0}, {18, 13}, {-10, -7}, {36, 26}, {90, 85}, {-63, 0}, {99, 89}, {100, 0}, {0, -64}};
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        TestRandom rng(seed);
        CDib tile(64, 64, 8);
        tile.MakeDibSection();
        FillRandom(tile.Surface(), rng);
        for (const auto& [w, h] : {std::pair{64, 64}, std::pair{61, 50}}) {
            pixel::SurfaceBuffer start(100, 90, 8);
            FillRandom(start.surface(), rng, -1);
            TCompiledBitmap sprite;
            ASSERT_TRUE(sprite.CompileSprite(tile, w, h, start.surface().stride(), 16));
            for (const Place& p : places) {
                // Both copies start from the same random background, so a pixel wrongly written or
                // wrongly left alone shows up.
                pixel::SurfaceBuffer got(start), want(start);
                sprite.Draw(got.surface(), p.x, p.row);
                pixel::CopyMemoryRows(want.surface(), p.x, p.row, tile.SourceSurface(), pixel::Rect{0, 0, w, h}, 16);
                ASSERT_EQ(got.bytes(), want.bytes()) << "seed " << seed << " at " << p.x << "," << p.row;
            }
        }
    }
    TCompiledBitmap tooBig;
    CDib small(8, 8, 8);
    small.MakeDibSection();
    // A width beyond the picture's own and a picture without pixels are both refused.
    EXPECT_FALSE(tooBig.CompileSprite(small, 9, 8, 640, 16));
    EXPECT_FALSE(tooBig.CompileSprite(CDib(), 1, 1, 640, 16));
}

TEST(CompiledBitmapTest, RegionOutlineAndFillOfASquare) {
    // A 30-pixel-wide world: its rows are 32 bytes, not 30.
    pixel::SurfaceBuffer world(30, 8, 8);
    // One byte holds a row of the mask, with the leftmost pixel in the lowest bit.
    const std::uint8_t bits[3] = {0x07, 0x07, 0x07};  // a 3 x 3 square
    const TRegionMask mask{pixel::Rect{2, 1, 5, 4}, bits, sizeof bits};

    TCompiledBitmap outline, fill;
    ASSERT_TRUE(outline.CompileRegionForWorld(mask, world.surface(), true));
    ASSERT_TRUE(fill.CompileRegionForWorld(mask, world.surface(), false));
    EXPECT_TRUE(outline.CheckRowBytes(32));
    // The offsets must step by the padded row: row 1 begins at 32, and stepping by 30 would shift
    // the square a further two pixels with each row.
    for (const auto& s : fill.Stores()) EXPECT_EQ(s.base + s.displacement, s.row * 32 + s.column);

    outline.DrawRegion(world.surface(), 0x5C);
    EXPECT_EQ(pixeltest::Picture(world.surface()),
              pixeltest::Rows({"..............................", "..###.........................",
                               "..#.#.........................", "..###.........................",
                               "..............................", "..............................",
                               "..............................", ".............................."}));
    EXPECT_EQ(world.surface().pixel(2, 1), 0x5C);
    int count = 0;
    for (std::uint8_t v : world.bytes()) count += v == 0x5C;
    // The outline is the square's 9 pixels without the middle one.
    EXPECT_EQ(count, 8);

    // The fill covers the outline as well, so its own colour is then found 9 times.
    fill.DrawRegion(world.surface(), 0x21);
    count = 0;
    for (std::uint8_t v : world.bytes()) count += v == 0x21;
    EXPECT_EQ(count, 9);
}

TEST(CompiledBitmapTest, RegionsAreCheckedAndCutToTheWorld) {
    // Ten pixels need two bytes a row, the second using only its two low bits, so the mask takes 4
    // bytes and a size of 3 is refused.
    const std::uint8_t bits[2 * 2] = {0xFF, 0x03, 0xFF, 0x03};  // 10 x 2, all set
    TCompiledBitmap c;
    EXPECT_FALSE(c.CompileRegion(TRegionMask{pixel::Rect{0, 0, 10, 2}, bits, 3}, 12, false, 4))
        << "fewer bytes than the bounds need";
    EXPECT_FALSE(c.CompileRegion(TRegionMask{pixel::Rect{0, 0, 10, 2}, nullptr, 0}, 12, false, 4));

    // A mask hanging over the world's left and bottom edges.
    pixel::SurfaceBuffer world(6, 3, 8);
    // The mask spans columns -4 to 5 and rows 2 and 3. The world keeps columns 0 to 5 of row 2,
    // which leaves six pixels.
    ASSERT_TRUE(c.CompileRegionForWorld(TRegionMask{pixel::Rect{-4, 2, 6, 4}, bits, sizeof bits}, world.surface(),
                                        false));
    c.DrawRegion(world.surface(), 1);
    EXPECT_EQ(pixeltest::Picture(world.surface()), pixeltest::Rows({"......", "......", "######"}));
}

} // namespace compiled_bitmap_test
