// The sprite-strip manager: strips drawn from the picture pack, the blitters that copy from
// them, the compiled tile sprites, province and country regions from the tile grid, and the
// mini-map of a small fixture world.

#include "screens/MacViewMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ViewMgrTestSupport.h"
#include "services/GameObjects.h"
#include "services/MapDrawing.h"
#include "services/Services.h"
#include "engine/GameWorldHooks.h"
#include "engine/ManagerFactories.h"
#include "screens/ViewMgr.h"
#include "framework/Random.h"
#include "framework/ScrollView.h"
#include "framework/Stream.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/PoliticalMap.h"
#include "port/plat/ByteBuffer.h"
#include "port/plat/Failure.h"
#include "support/paths/TestPaths.h"
#include "support/RecordingServices.h"

namespace mac_view_mgr_test {

namespace {

// An 8-bit world filled with one index, its pixels read and written by memory row.
class Canvas {
public:
    Canvas(int width, int height, std::uint8_t fill) {
        const Rect bounds{0, 0, width, height};
        NewGWorld(&fWorld, 8, &bounds, nullptr, nullptr, 0);
        std::memset(fWorld->portBits.baseAddr, fill, static_cast<std::size_t>(Bits().rowBytes) * height);
    }
    ~Canvas() { DisposeGWorld(fWorld); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    const PixMapRecord& Bits() const { return fWorld->portBits; }
    std::uint8_t At(int x, int row) const { return At(fWorld, x, row); }
    static std::uint8_t At(GWorldPtr world, int x, int row) {
        return world->portBits.baseAddr[row * world->portBits.rowBytes + x];
    }

private:
    GWorldPtr fWorld = nullptr;
};

// The game's picture pack as the picture library, and a sprite-strip manager built from it.
class MacViewMgrTest : public ::testing::Test {
protected:
    MacViewMgrTest() : fPreviousMgr(gResourceMgr) {
        gResourceMgr = &fPictures;
        fPackOpen = fPictures.OpenPictureLibrary(std::string(KV_GAME_DIR) + "/pictures.kpk") != nullptr;
    }
    ~MacViewMgrTest() override {
        FreeObject(fSprites);
        gResourceMgr = fPreviousMgr;
    }

    void SetUp() override { ASSERT_TRUE(fPackOpen) << fPictures.LastError(); }

    TMacViewMgr& Sprites() {
        if (!fSprites) {
            fSprites = new TMacViewMgr();
            fSprites->Init();
        }
        return *fSprites;
    }

    // The picture's memory row `row` (its own stride).
    static const std::uint8_t* PictureRow(const CDib& dib, int row) { return dib.SourceSurface().memoryRow(row); }

    TResourceMgr fPictures;
    TResourceMgr* fPreviousMgr;
    bool fPackOpen = false;
    TMacViewMgr* fSprites = nullptr;
};

TEST_F(MacViewMgrTest, IconsAndFlagsLieInTheirCellsAndTheBlitterCopiesAllButTheTransparentIndex) {
    TMacViewMgr& sprites = Sprites();
    ASSERT_NE(sprites.fFlagStrip, nullptr);
    EXPECT_EQ(sprites.fFlagStrip->portBits.bounds, (Rect{0, 0, 736, 24}));
    for (int n : {0, 5, 22}) {
        // The first strip holds the commodities' icons, pictures 700 on.
        CDib* icon = fPictures.GetPicture(static_cast<std::int16_t>(700 + n));
        ASSERT_NE(icon, nullptr);
        for (int row = 0; row < 24; ++row)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(Canvas::At(sprites.fFlagStrip, 32 * n + x, row), PictureRow(*icon, row)[x])
                    << "icon " << n << " at " << x << ", " << row;
        fPictures.ReleasePictureById(static_cast<std::int16_t>(700 + n));
    }

    // 105: cell 5 of the second strip, to memory rows 10..33 and columns 7..38.
    Canvas dest(64, 40, 200);
    sprites.DrawFlag(dest.Bits(), 105, 7, 10);
    int copied = 0;
    for (int row = 0; row < 40; ++row) {
        for (int x = 0; x < 64; ++x) {
            const bool inside = row >= 10 && row < 34 && x >= 7 && x < 39;
            const std::uint8_t source = inside ? Canvas::At(sprites.fFlagStrip2, 160 + x - 7, row - 10) : 16;
            const std::uint8_t expected = source == TMacViewMgr::kTransparentIndex ? 200 : source;
            ASSERT_EQ(dest.At(x, row), expected) << x << ", " << row;
            copied += inside && source != 16 ? 1 : 0;
        }
    }
    EXPECT_GT(copied, 0);
}

TEST_F(MacViewMgrTest, IconsComeFromTheCommodityGroupAndNoneForCountZeroOrAnIconlessCommodity) {
    TMacViewMgr& sprites = Sprites();
    struct Case {
        int kind;
        int count;
        int stripX; // -1: nothing drawn
    };
    const Case cases[] = {
        {1, 3, 798 + 2 * 38}, // wool, the third icon of its group
        {2, 1, 114},          // timber
        {22, 2, 456 + 38},    // gold
        {1, 0, -1},           // no count
        {5, 2, -1},           // horses have no icons
        {7, 1, -1},           // nor food
        {19, 1, -1},          // nor fish
        {23, 1, -1},          // no such commodity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("commodity " + std::to_string(c.kind) + " count " + std::to_string(c.count));
        Canvas dest(48, 64, 200);
        // y = 4: memory rows 34..59.
        sprites.DrawIcon(dest.Bits(), c.kind, c.count, 5, 4);
        for (int row = 0; row < 64; ++row) {
            for (int x = 0; x < 48; ++x) {
                std::uint8_t expected = 200;
                if (c.stripX >= 0 && row >= 34 && row < 60 && x >= 5 && x < 43) {
                    const std::uint8_t source = Canvas::At(sprites.fIconStrip, c.stripX + x - 5, row - 34);
                    if (source != 16) expected = source;
                }
                ASSERT_EQ(dest.At(x, row), expected) << x << ", " << row;
            }
        }
    }
}

TEST_F(MacViewMgrTest, StripsAndPictureWorldsAreBuiltAndTheScrollBarsShareTheirArt) {
    TMacViewMgr& sprites = Sprites();
    struct Case {
        GWorldPtr world;
        Rect bounds;
    };
    for (const Case& c : {Case{sprites.fSmallIconStrip, {0, 0, 460, 24}}, Case{sprites.fIconStrip, {0, 0, 1292, 26}},
                          Case{sprites.fFlagStrip2, {0, 0, 736, 24}}, Case{sprites.fStrip1380, {0, 0, 1280, 16}},
                          Case{sprites.fStrip1381, {0, 0, 352, 16}}, Case{sprites.fStrip1382, {0, 0, 1152, 64}}}) {
        ASSERT_NE(c.world, nullptr);
        EXPECT_EQ(c.world->portBits.bounds, c.bounds);
    }
    // Picture 1384 lies 1024 pixels along in the strip of 1380.
    CDib* symbols = fPictures.GetPicture(1384);
    ASSERT_NE(symbols, nullptr);
    for (int x = 0; x < symbols->Width(); ++x)
        ASSERT_EQ(Canvas::At(sprites.fStrip1380, 1024 + x, 3), PictureRow(*symbols, 3)[x]) << x;
    fPictures.ReleasePictureById(1384);

    // World 0 (picture 800) is upside down; the others are as drawn.
    CDib* markers = fPictures.GetPicture(800);
    ASSERT_NE(markers, nullptr);
    GWorldPtr flipped = sprites.fPictureWorlds[0];
    ASSERT_NE(flipped, nullptr);
    const int height = markers->Height();
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < markers->Width(); ++x)
            ASSERT_EQ(Canvas::At(flipped, x, row), PictureRow(*markers, height - 1 - row)[x]) << x << ", " << row;
    fPictures.ReleasePictureById(800);
    for (GWorldPtr world : sprites.fPictureWorlds) EXPECT_NE(world, nullptr);

    EXPECT_EQ(GetSharedScrollBarArt(), sprites.fPictureWorlds[5]);
    FreeObject(fSprites);
    fSprites = nullptr;
    EXPECT_EQ(GetSharedScrollBarArt(), nullptr) << "the art went with the manager";
}

TEST_F(MacViewMgrTest, PictureOf1372IsBuiltOnAskingAndItsAbsenceIsAFailure) {
    TMacViewMgr& sprites = Sprites();
    EXPECT_EQ(sprites.fPicture1372World, nullptr) << "Init leaves it to its first user";
    sprites.BuildPicture1372World();
    ASSERT_NE(sprites.fPicture1372World, nullptr);
    EXPECT_EQ(sprites.fPicture1372World->portBits.bounds, (Rect{0, 0, 44, 16}));

    TResourceMgr empty;
    gResourceMgr = &empty;
    try {
        sprites.BuildPicture1372World();
        ADD_FAILURE() << "a missing picture 1372 is reported";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.Code(), 1);
        EXPECT_EQ(failure.Message(), 0);
    }
    gResourceMgr = &fPictures;
}

TEST_F(MacViewMgrTest, TileArtAndCompiledSpritesComeFromTheirPictures) {
    TMacViewMgr& sprites = Sprites();
    sprites.BuildTileArtStrip();
    ASSERT_NE(sprites.fTileArtWorld, nullptr);
    ASSERT_NE(sprites.fTileArtWorld2, nullptr);
    EXPECT_EQ(sprites.fTileArtWorld->portBits.bounds, (Rect{0, 0, 3072, 64}));
    EXPECT_EQ(sprites.fTileArtWorld2->portBits.bounds, (Rect{0, 0, 2432, 64}));
    EXPECT_EQ(sprites.fStrip570->portBits.bounds, (Rect{0, 0, 144, 38}));
    EXPECT_EQ(sprites.fStrip580->portBits.bounds, (Rect{0, 0, 56, 5}));
    EXPECT_NE(sprites.fPicture650World, nullptr);

    // Cells by picture: 10094 follows 10041 (cell 42); 550 follows the 27 cells of 400..426.
    struct Cell {
        GWorldPtr world;
        int cell;
        std::int16_t picture;
    };
    for (const Cell& c : {Cell{sprites.fTileArtWorld, 0, 10000}, Cell{sprites.fTileArtWorld, 42, 10094},
                          Cell{sprites.fTileArtWorld, 47, 10101}, Cell{sprites.fTileArtWorld2, 27, 550},
                          Cell{sprites.fTileArtWorld2, 37, 562}}) {
        CDib* picture = fPictures.GetPicture(c.picture);
        ASSERT_NE(picture, nullptr) << c.picture;
        for (int row : {0, 31, 63})
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(Canvas::At(c.world, 64 * c.cell + x, row), PictureRow(*picture, row)[x])
                    << "picture " << c.picture << " at " << x << ", " << row;
        fPictures.ReleasePictureById(c.picture);
    }

    // Sprite 16 is the first spring piece (10086); 24 the first rail piece; 30 the first
    // survey piece. Drawn into a world of the close-up map's stride they put the
    // picture's opaque pixels in place.
    for (const auto& [index, picture] : {std::pair{0, 10048}, std::pair{16, 10086}, std::pair{24, 10042},
                                         std::pair{35, 10085}}) {
        SCOPED_TRACE("sprite " + std::to_string(index));
        const TCompiledBitmap* sprite = sprites.TileSprite(index);
        ASSERT_NE(sprite, nullptr);
        EXPECT_FALSE(sprite->IsEmpty());
        Canvas map(TMacViewMgr::kTileSpriteRowBytes, 70, 201);
        sprites.DrawTileSprite(map.Bits(), index, 100, 3);
        CDib* dib = fPictures.GetPicture(static_cast<std::int16_t>(picture));
        ASSERT_NE(dib, nullptr);
        for (int row = 0; row < 64; ++row) {
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t source = PictureRow(*dib, row)[x];
                ASSERT_EQ(map.At(100 + x, 3 + row), source == 16 ? 201 : source) << x << ", " << row;
            }
        }
        fPictures.ReleasePictureById(static_cast<std::int16_t>(picture));
    }
    EXPECT_EQ(sprites.TileSprite(36), nullptr);
}

// A sprite never compiled (its picture was not in the packs, or the strip was never built)
// draws nothing, whatever the stride: the map goes on without the river or the rail.
TEST_F(MacViewMgrTest, ATileSpriteNeverCompiledDrawsNothing) {
    TMacViewMgr& sprites = Sprites();
    for (const int stride : {TMacViewMgr::kTileSpriteRowBytes, 704}) {
        Canvas map(stride, 70, 201);
        EXPECT_NO_THROW(sprites.DrawTileSprite(map.Bits(), 0, 0, 0)) << stride;
        for (int row = 0; row < 70; ++row)
            for (int x = 0; x < 64; ++x) ASSERT_EQ(map.At(x, row), 201) << stride;
    }
}

TEST_F(MacViewMgrTest, ATileSpriteAskedToDrawIntoAnotherStrideIsAFailureAndWritesNothing) {
    TMacViewMgr& sprites = Sprites();
    sprites.BuildTileArtStrip();
    Canvas narrow(704, 70, 201);
    try {
        sprites.DrawTileSprite(narrow.Bits(), 0, 0, 0);
        ADD_FAILURE() << "the stride check reports";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.Code(), 1);
        EXPECT_EQ(failure.Message(), 0);
    }
    for (int row = 0; row < 70; ++row)
        for (int x = 0; x < 704; ++x) ASSERT_EQ(narrow.At(x, row), 201);
}

TEST_F(MacViewMgrTest, ACountryRegionTracedFromItsOutlinePictureReplacesTheStoredOne) {
    TMacViewMgr& sprites = Sprites();
    RgnHandle square = NewRgn();
    SetRectRgn(square, 0, 0, 10, 10);
    sprites.StoreCountryRegion(square, 0);
    DisposeRgn(square);
    EXPECT_TRUE(sprites.PointInCountry({2, 2}, 0));

    // Picture 4000 is a 540 x 300 mask of country 0's tiles on the political map, 5 x 5
    // pixels a tile, odd rows 2 pixels to the right; the traced region is its outline. The
    // tile nearest the middle of the country lies inside, a point beside the country's
    // bounds outside.
    std::vector<std::uint8_t> map;
    std::string error;
    ASSERT_TRUE(ReadPoliticalMapSourceFile(std::string(KV_SOURCE_DIR) + "/assets/data/political.map", map, error)) << error;
    std::vector<Point> tiles;
    for (int tile = 0; tile < kPoliticalMapSize; ++tile) {
        if (map[static_cast<std::size_t>(tile)] != 0) continue;
        const int row = tile / kPoliticalMapColumns, column = tile % kPoliticalMapColumns;
        tiles.push_back({column * 5 + (row % 2) * 2 + 2, row * 5 + 2});
    }
    ASSERT_FALSE(tiles.empty());
    Point mean{0, 0};
    int left = 540, right = 0, top = 300, bottom = 0;
    for (const Point& p : tiles) {
        mean.h += p.h, mean.v += p.v;
        left = std::min(left, p.h), right = std::max(right, p.h), top = std::min(top, p.v), bottom = std::max(bottom, p.v);
    }
    mean.h /= static_cast<int>(tiles.size()), mean.v /= static_cast<int>(tiles.size());
    const auto distance = [&](const Point& p) { return (p.h - mean.h) * (p.h - mean.h) + (p.v - mean.v) * (p.v - mean.v); };
    const Point middle = *std::min_element(tiles.begin(), tiles.end(), [&](const Point& a, const Point& b) { return distance(a) < distance(b); });
    const Point beside{right < 500 ? right + 20 : left - 20, (top + bottom) / 2};
    sprites.LoadCountryRegionFromPicture(0);
    EXPECT_TRUE(sprites.PointInCountry(middle, 0));
    EXPECT_FALSE(sprites.PointInCountry(beside, 0));
    EXPECT_FALSE(sprites.PointInCountry({2, 2}, 0));
    sprites.LoadCountryRegionFromPicture(23); // no such country
    EXPECT_EQ(sprites.GetCountryRegion(23), nullptr);
}

// ---- The world: regions and the mini-map ----------------------------------------------------

// A cleared world of sea (owner 30) with gMapMgr pointing at it.
class MacViewWorldTest : public MacViewMgrTest {
protected:
    MacViewWorldTest() : fPreviousMap(gMapMgr) {
        fMap.ClearWorld();
        for (TileRec& tile : fMap.fTiles) tile.fOwner = 30;
        gMapMgr = &fMap;
    }
    ~MacViewWorldTest() override { gMapMgr = fPreviousMap; }

    void Own(int row, int column, int owner, std::uint8_t borders = 0) {
        TileRec& tile = fMap.fTiles[static_cast<std::size_t>(row * 108 + column)];
        tile.fOwner = static_cast<std::uint8_t>(owner);
        tile.fCountryBorders = borders;
    }
    void Province(int p, int owner, std::vector<std::int16_t> tiles) {
        ProvinceRec& province = fMap.fProvinces[static_cast<std::size_t>(p)];
        province.fOwner = static_cast<std::uint8_t>(owner);
        province.fTileCount = static_cast<std::uint8_t>(tiles.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) province.fTiles[i] = tiles[i];
    }
    static bool In(RgnHandle region, int h, int v) {
        const Point p{h, v};
        return region && PtInRgn(&p, region);
    }

    TMapMgr fMap;
    TMapMgr* fPreviousMap;
};

TEST_F(MacViewWorldTest, ProvinceRegionsAreTheirTilesAtBothScales) {
    TMacViewMgr& sprites = Sprites();
    Province(0, 3, {0, 109}); // row 0 column 0, row 1 column 1
    Province(1, kOwnerNone, {});
    Province(2, 4, {500, -7, 7000}); // tiles off the map are left out
    sprites.BuildProvinceRegions();

    RgnHandle big = sprites.ProvinceRegion(0);
    EXPECT_EQ((*big)->rgnBBox, (Rect{-8, 0, 32, 32})) << "the overview's cells: even rows half a tile west";
    EXPECT_TRUE(In(big, -8, 0));
    EXPECT_TRUE(In(big, 7, 15));
    EXPECT_FALSE(In(big, 8, 8));
    EXPECT_TRUE(In(big, 16, 16));
    EXPECT_FALSE(In(big, 15, 20));

    RgnHandle small = sprites.ProvinceSmallRegion(0);
    EXPECT_TRUE(In(small, 49, 45));
    EXPECT_TRUE(In(small, 53, 49));
    EXPECT_FALSE(In(small, 54, 45));
    EXPECT_TRUE(In(small, 56, 50)) << "16-pixel place (24, 16) maps to (7, 5)";
    EXPECT_TRUE(In(small, 60, 54));

    EXPECT_TRUE(EmptyRgn(sprites.ProvinceRegion(1))) << "an empty province has an empty region";
    EXPECT_EQ(sprites.ProvinceSmallRegion(1), nullptr) << "and its small region is not made";
    const Rect one = (*sprites.ProvinceRegion(2))->rgnBBox;
    EXPECT_EQ(one.right - one.left, 16);
}

TEST_F(MacViewWorldTest, CountryShapesFollowTheirTilesWithSidesAndTheWrapAndAreCut) {
    TMacViewMgr& sprites = Sprites();
    Own(2, 4, 1);                // even row: L = 69, T = 55
    Own(3, 0, 2);                // odd row, column 0: L = 51, T = 60
    Own(3, 107, 2);              // ... whose row wraps to column 107
    Own(4, 10, 3, 0x02 | 0x10);  // even row, right and left sides: L = 99, T = 65
    Own(6, 10, 4, 0x01);         // even row, one upper side: L = 99, T = 75
    Own(7, 10, 5, 0x01);         // odd row, one upper side: nothing more
    Own(8, 10, 6, 0x20 | 0x08);  // even row, one upper and one lower side: L = 99, T = 85
    sprites.BuildProvinceRegions();

    EXPECT_TRUE(sprites.PointInCountry({69, 55}, 1));
    EXPECT_TRUE(sprites.PointInCountry({73, 59}, 1));
    EXPECT_FALSE(sprites.PointInCountry({74, 55}, 1));
    EXPECT_TRUE(sprites.PointInCountry({49, 60}, 2)) << "the wrapped row's column 0 fills the left edge";
    EXPECT_TRUE(sprites.PointInCountry({50, 64}, 2));
    EXPECT_FALSE(sprites.PointInCountry({50, 60}, 1));
    EXPECT_TRUE(sprites.PointInCountry({104, 65}, 3)) << "right side notch";
    EXPECT_FALSE(sprites.PointInCountry({104, 67}, 3));
    EXPECT_TRUE(sprites.PointInCountry({104, 68}, 3));
    EXPECT_TRUE(sprites.PointInCountry({98, 66}, 3)) << "left side notch";
    EXPECT_TRUE(sprites.PointInCountry({102, 74}, 4));
    EXPECT_EQ((*sprites.GetCountryRegion(5))->rgnBBox, (Rect{101, 80, 106, 85}));
    EXPECT_TRUE(sprites.PointInCountry({99, 84}, 6));
    EXPECT_TRUE(sprites.PointInCountry({99, 90}, 6));

    for (int k = 7; k < 23; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(sprites.GetCountryRegion(static_cast<std::int16_t>(k)), nullptr);
        EXPECT_TRUE(EmptyRgn(sprites.GetCountryRegion(static_cast<std::int16_t>(k))));
        EXPECT_FALSE(sprites.PointInCountry({300, 200}, static_cast<std::int16_t>(k)));
    }
    EXPECT_EQ(sprites.GetCountryRegion(23), nullptr);
    EXPECT_FALSE(sprites.PointInCountry({69, 55}, -1));
}

TEST_F(MacViewWorldTest, BothUpperOrLowerSidesAreRaggedByTheRandomBitAndTheMapEdgeCutsThem) {
    TMacViewMgr& sprites = Sprites();
    // Row 0, column 20 (even, L = 149, T = 45): both upper sides, both lower sides.
    Own(0, 20, 1, 0x01 | 0x20 | 0x04 | 0x08);
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        SeedGameRandom(seed);
        TRuntimeRandom copy = GameRandomGenerator();
        copy.Next(); // the upper sides' draw
        const bool lower = (copy.Next() & 4) != 0;
        sprites.BuildProvinceRegions();
        EXPECT_EQ(GameRandomGenerator().State(), copy.State()) << "two draws, upper first";
        // The upper rows lie above the map and are cut off.
        EXPECT_FALSE(sprites.PointInCountry({150, 44}, 1));
        EXPECT_EQ(sprites.PointInCountry({149, 50}, 1), lower);
        EXPECT_EQ(sprites.PointInCountry({150, 51}, 1), lower);
        EXPECT_TRUE(sprites.PointInCountry({151, 50}, 1)) << "a middle notch either way";
    }
}

TEST_F(MacViewWorldTest, CountryRegionsAreTheUnionOfTheirProvinces) {
    TMacViewMgr& sprites = Sprites();
    sprites.BuildTileArtStrip();
    Province(0, 3, {0});
    Province(1, 3, {5});
    Province(2, 4, {10});
    sprites.BuildProvinceRegions();
    fMap.fProvinces[0].fOwner = 4;
    sprites.BuildCountryRegions();
    EXPECT_FALSE(sprites.PointInCountry({50, 46}, 3)) << "province 0 went to country 4";
    EXPECT_TRUE(sprites.PointInCountry({50, 46}, 4));
    EXPECT_TRUE(sprites.PointInCountry({75, 46}, 3));
    EXPECT_TRUE(sprites.PointInCountry({100, 46}, 4));
    EXPECT_EQ(fMap.fMiniMapDrawn, 1) << "the mini-map follows";
}

// In a network game the host's players rebuild their regions whenever it rebuilds its own
// (the network manager sends nothing on a client or off the network).
TEST_F(MacViewWorldTest, RebuildingTheCountryRegionsTellsTheNetworkGame) {
    TMacViewMgr& sprites = Sprites();
    sprites.BuildTileArtStrip();
    Province(0, 3, {0});
    sprites.BuildProvinceRegions();
    const GameServices kept = Services();
    auto net = std::make_unique<RecordingServices>();
    Services() = kept;
    Services().multiplayerMgr = net.get();
    sprites.BuildCountryRegions();
    Services() = kept;
    EXPECT_EQ(std::count(net->log.begin(), net->log.end(), "SendRegionsRebuilt"), 1);
    EXPECT_TRUE(sprites.PointInCountry({50, 46}, 3)) << "and rebuilds its own";
    net.reset();
    Services() = kept;
}

TEST_F(MacViewWorldTest, TheMiniMapColoursTwoByTwoPixelsPerOwnedTileAndSmoothsCorners) {
    TMacViewMgr& sprites = Sprites();
    sprites.BuildTileArtStrip();
    ASSERT_NE(sprites.fMiniMapWorld, nullptr);
    // 108 columns of two pixels in a world 215 wide: column 107 keeps one pixel, at x 214.
    EXPECT_EQ(sprites.fMiniMapWorld->portBits.bounds, (Rect{0, 0, 215, 120}));

    for (int row = 20; row < 26; ++row)
        for (int column = 40; column < 50; ++column) Own(row, column, 0); // country 0: colour 62
    Own(2, 5, 7);
    Own(2, 6, 8);
    for (int row = 0; row < 60; ++row) Own(row, 107, 9);
    sprites.BuildPoliticalMiniMap();
    EXPECT_EQ(fMap.fMiniMapDrawn, 1);

    const auto pixel = [&](int x, int y) { return *sprites.fMiniMapWorld->dib->PixelAddress(x, y); };
    const auto colour = [](int id) { return static_cast<std::uint8_t>(TViewMgr::NationColorIndex(static_cast<std::int16_t>(id))); };
    const std::uint8_t sea = colour(50);
    EXPECT_EQ(pixel(0, 0), sea);
    EXPECT_EQ(pixel(100, 110), sea);
    // The inside of country 0's block (image rows 40..51, columns 80..99).
    EXPECT_EQ(pixel(90, 46), colour(62));
    EXPECT_EQ(pixel(82, 41), colour(62));
    // Its top-left corner: the pixel with sea above and to its left takes the sea.
    EXPECT_EQ(pixel(80, 40), sea);
    EXPECT_EQ(pixel(81, 40), colour(62));
    // Two lone tiles side by side (image rows 4 and 5, columns 10..13): each edge pixel
    // with a different colour above or below takes its left neighbour, else its right.
    for (int y : {4, 5}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(pixel(9, y), sea);
        EXPECT_EQ(pixel(10, y), sea);
        EXPECT_EQ(pixel(11, y), colour(8));
        EXPECT_EQ(pixel(12, y), colour(7));
        EXPECT_EQ(pixel(13, y), sea);
    }
    // Column 107, rows 0 and 59: the smoothing leaves the outer rows and columns alone.
    EXPECT_EQ(pixel(214, 0), colour(9));
    EXPECT_EQ(pixel(214, 119), colour(9));
    EXPECT_EQ(pixel(214, 60), colour(9));
}

TEST_F(MacViewWorldTest, ALoadedGameGetsTheRegionsAndMiniMapOfItsWorldAndTheRecordIsEmpty) {
    TMacViewMgr& sprites = Sprites();
    sprites.BuildTileArtStrip();
    Province(0, 3, {0});
    Own(0, 0, 3);

    plat::ByteBuffer bytes;
    THandleStream stream;
    stream.SetHandle(&bytes, 16);
    sprites.WriteTo(stream);
    EXPECT_EQ(stream.GetPosition(), 0);
    stream.SetPosition(0);
    sprites.ReadFrom(stream);
    EXPECT_TRUE(In(sprites.ProvinceRegion(0), 3, 3));
    EXPECT_TRUE(sprites.PointInCountry({50, 46}, 3));
    EXPECT_EQ(fMap.fMiniMapDrawn, 1);
}

TEST_F(MacViewWorldTest, TheGameFactoryMakesTheManagerAndTheMapAsksItForTileArt) {
    SetProgramManager(ProgramManagerKind::kMacView, TGameFactory().CreateProgramManager(ProgramManagerKind::kMacView, 0));
    ASSERT_NE(gMacViewMgr, nullptr);
    EXPECT_EQ(ProgramManager(ProgramManagerKind::kMacView), gMacViewMgr);
    EXPECT_NE(gMacViewMgr->fFlagStrip, nullptr) << "initialised";
    EXPECT_EQ(gMacViewMgr->fTileArtWorld, nullptr);

    InstallGameWorldHooks();
    TMapMgr map;
    map.Init();
    EXPECT_NE(gMacViewMgr->fTileArtWorld, nullptr) << "a new map manager asks for the tile art";
    const GWorldPtr art = gMacViewMgr->fTileArtWorld;
    fMap.fMiniMapDrawn = 0;
    fMap.fWorldMade = 1;
    Province(0, 2, {0});
    fMap.EnsureWorld();
    EXPECT_EQ(gMacViewMgr->fTileArtWorld, art) << "built once";
    EXPECT_EQ(fMap.fMiniMapDrawn, 1);
    EXPECT_FALSE(EmptyRgn(gMacViewMgr->ProvinceRegion(0)));
    RemoveGameWorldHooks();

    FreeProgramManager(ProgramManagerKind::kMacView);
    EXPECT_EQ(gMacViewMgr, nullptr);
}

// The program's sprite-strip manager is gMacViewMgr and the map drawing the model asks to
// rebuild (the army phase, when provinces change hands, and world creation through the
// game's hooks); once freed, neither is left pointing at it.
TEST_F(MacViewWorldTest, TheProgramsManagerIsTheMapDrawingTheModelRebuilds) {
    ASSERT_EQ(Services().mapDrawing, nullptr);
    SetProgramManager(ProgramManagerKind::kMacView, NewMacViewMgr());
    auto* sprites = dynamic_cast<TMacViewMgr*>(ProgramManager(ProgramManagerKind::kMacView));
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(gMacViewMgr, sprites);
    ASSERT_EQ(Services().mapDrawing, static_cast<IMapDrawing*>(sprites));

    Province(0, 3, {0});
    Province(1, 3, {5});
    Services().mapDrawing->RebuildMapDrawing();
    EXPECT_NE(sprites->fTileArtWorld, nullptr);
    EXPECT_TRUE(In(sprites->ProvinceRegion(0), 3, 3));
    fMap.fProvinces[0].fOwner = 4;
    fMap.fMiniMapDrawn = 0;
    Services().mapDrawing->RebuildCountryRegions();
    EXPECT_TRUE(sprites->PointInCountry({50, 46}, 4)) << "province 0 went to country 4";
    EXPECT_EQ(fMap.fMiniMapDrawn, 1);

    FreeProgramManager(ProgramManagerKind::kMacView);
    EXPECT_EQ(gMacViewMgr, nullptr);
    EXPECT_EQ(Services().mapDrawing, nullptr);
}

// ---- Windows ------------------------------------------------------------------------------

class MacViewWindowTest : public ViewMgrFixture {};

TEST_F(MacViewWindowTest, ATemplateWindowOpensWithoutWaitingAndAMissingOneIsANilPointer) {
    Window(7100, {200, 100}, [](TWindow* window) { Add(window, "DLOG"); });
    TMacViewMgr sprites;
    TWindow* window = sprites.OpenTemplateWindow(7100);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_NE(window->FindSubView(MakeId("DLOG")), nullptr);
    EXPECT_TRUE(Boxes().empty());

    Screen(7101); // a view that is no window
    EXPECT_EQ(sprites.OpenTemplateWindow(7101), nullptr);
    EXPECT_EQ(sprites.OpenTemplateWindow(7013), nullptr);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes().back().text, "Nil Pointer");
    window->Free();
}

} // namespace

} // namespace mac_view_mgr_test
