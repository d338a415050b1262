/*
 * Keeps offscreen worlds with icons and tile art, compiled tile sprites, the mini-map and the
 * outline regions of provinces and countries. Init makes the icon strips, while the tile art and
 * the mini-map's world wait for RequestTileArt, which must run before a mini-map can be drawn.
 * Regions and mini-map are worked out from gMapMgr and go stale when owners change. The blitters
 * copy cells from the strips into a caller's pixels.
 */
#include "screens/MacViewMgr.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "services/MapScreen.h"
#include "services/Services.h"
#include "screens/ViewMgr.h"
#include "screens/map/OceanDialog.h"
#include "screens/setup/SetupScreens.h"
#include "framework/Random.h"
#include "framework/ScrollView.h"
#include "framework/ViewFactory.h"
#include "framework/Window.h"
#include "framework/WorldMaker.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "port/plat/Failure.h"

KV_IMPLEMENT_CLASS(TMacViewMgr, TObject)

TMacViewMgr* gMacViewMgr = nullptr;

namespace {

constexpr std::int16_t kStripAssetGroup = 3;
constexpr std::int16_t kFirstCommodityIconPicture = 700;
constexpr std::int16_t kSmallIconPicture = 750;
constexpr std::int16_t kIconPicture = 751;
constexpr std::int16_t kFlagStripPicture = 8699;
constexpr std::int16_t kArrowStripPicture = 1372;
constexpr std::int16_t kSymbolPicture = 1380;
constexpr std::int16_t kSymbolPicture2 = 1384;
constexpr std::int16_t kMarkerPicture = 1381;
constexpr std::int16_t kMarkerSheetPicture = 1382;
constexpr std::int16_t kFirstPictureWorld = 800;
constexpr std::int16_t kMapIconSheetPicture = 650;
constexpr std::int16_t kFirstFigurePicture = 570;
constexpr std::int16_t kSwatchPicture = 580;
constexpr std::int16_t kFirstOutlinePicture = 4000;

constexpr int kFlagWidth = 32;
constexpr int kFlagHeight = 24;
constexpr int kSmallIconWidth = 20;
constexpr int kIconWidth = 38;
constexpr int kIconHeight = 26;
// The icon strip is 1292 pixels wide, which is 34 cells of 38. DrawMapIcon counts from cell 27,
// column 1026, so its icons 0 to 6 take the last seven cells; a 7 would start at 1292, past the
// end, and draw nothing.
constexpr int kMapIconBase = 27 * kIconWidth;
constexpr int kTileCell = 64;
constexpr int kFigureWidth = 18;
constexpr int kFigureHeight = 38;

// Colour identifiers of the mini-map: land no country owns, and country 0's land.
constexpr std::int16_t kMiniMapBackColour = 50;
constexpr std::int16_t kFirstCountryColour = 62;

// The pictures of the two tile-art worlds, cell by cell; 0 leaves a cell empty.
std::vector<std::int16_t> TileArtPictures() {
    // A picture's place in the list is its cell number, so an id put in the middle moves the cells
    // after it. The 42 ids from 10000 take cells 0 to 41, and 10094 falls in cell 42: 48 cells, or
    // 3072 pixels.
    std::vector<std::int16_t> ids;
    for (std::int16_t id = 10000; id <= 10041; ++id) ids.push_back(id);
    for (std::int16_t id = 10094; id <= 10097; ++id) ids.push_back(id);
    ids.push_back(10100);
    ids.push_back(10101);
    return ids;
}

std::vector<std::int16_t> TileArtPictures2() {
    std::vector<std::int16_t> ids;
    // The three ids left out still take up a cell, so that 406 stays in cell 6 and 550 follows in
    // cell 27.
    for (std::int16_t id = 400; id <= 426; ++id) ids.push_back(id == 405 || id == 414 || id == 423 ? 0 : id);
    for (std::int16_t id = 550; id <= 557; ++id) ids.push_back(id);
    for (std::int16_t id = 560; id <= 562; ++id) ids.push_back(id);
    return ids;
}

// A picture held from the picture cache for a scope; no bitmap when it does not load.
class HeldPicture {
public:
    explicit HeldPicture(std::int16_t id) : fPicture(GetPicture(id)) {}
    ~HeldPicture() {
        if (fPicture) DisposePicture(fPicture);
    }
    HeldPicture(const HeldPicture&) = delete;
    HeldPicture& operator=(const HeldPicture&) = delete;

    const CDib* Dib() const { return fPicture && *fPicture ? (*fPicture)->dib : nullptr; }
    Rect Frame() const { return Dib() ? (*fPicture)->picFrame : Rect{}; }
    PicHandle Handle() const { return fPicture; }

private:
    PicHandle fPicture;
};

// Makes the world current, with a normal pen, for the drawing in `draw`; the current port
// is kept.
template <class Draw> void DrawWithPenInWorld(GWorldPtr world, Draw&& draw) {
    DrawInWorld(world, [&] {
        PenNormal();
        draw();
    });
}

// Draws the picture into `frame` of the world; a picture that does not load draws nothing.
void DrawPictureIn(GWorldPtr world, std::int16_t id, const Rect& frame) {
    const HeldPicture picture(id);
    if (!picture.Dib()) return;
    DrawWithPenInWorld(world, [&] { DrawPicture(picture.Handle(), &frame); });
}

// Draws the picture at its own frame moved by (dh, 0).
void DrawPictureAtFrame(GWorldPtr world, std::int16_t id, int dh) {
    const HeldPicture picture(id);
    if (!picture.Dib()) return;
    Rect frame = picture.Frame();
    frame.left += dh;
    frame.right += dh;
    DrawWithPenInWorld(world, [&] { DrawPicture(picture.Handle(), &frame); });
}

void ClearWorld(GWorldPtr world, std::uint8_t index) {
    if (!world || !world->portBits.baseAddr) return;
    const PixMapRecord& bits = world->portBits;
    // One byte is one pixel, as RenewWorld makes its worlds 8 bits deep. The fill covers whole
    // rows with their padding and counts them by bounds.bottom, so the bounds must start at row 0.
    std::memset(bits.baseAddr, index, static_cast<std::size_t>(bits.rowBytes) * bits.bounds.bottom);
}

// Copies a width x height block from memory row `fromRow`, column `fromX` of the strip to
// memory row `toRow`, column `toX` of the destination, leaving out the transparent index.
// The block is cut to both.
void CopyKeyed(const GWorldPtr strip, int fromX, int fromRow, const PixMapRecord& dest, int toX, int toRow,
               int width, int height) {
    if (!strip || !strip->portBits.baseAddr || !dest.baseAddr) return;
    const PixMapRecord& src = strip->portBits;
    // The limits are tested pixel by pixel, so callers need not check a cell past the strip or a
    // place partly outside the destination. With toX -10, columns 0 to 9 of the block are skipped
    // and column 10 lands on 0.
    for (int r = 0; r < height; ++r) {
        const int sr = fromRow + r;
        const int dr = toRow + r;
        if (sr < 0 || sr >= src.bounds.bottom || dr < 0 || dr >= dest.bounds.bottom) continue;
        const std::uint8_t* s = src.baseAddr + static_cast<std::ptrdiff_t>(sr) * src.rowBytes;
        std::uint8_t* d = dest.baseAddr + static_cast<std::ptrdiff_t>(dr) * dest.rowBytes;
        for (int c = 0; c < width; ++c) {
            const int sx = fromX + c;
            const int dx = toX + c;
            if (sx < 0 || sx >= src.bounds.right || dx < 0 || dx >= dest.bounds.right) continue;
            if (s[sx] != TMacViewMgr::kTransparentIndex) d[dx] = s[sx];
        }
    }
}

// The region becomes the union of the rectangles.
void SetRegionRects(RgnHandle rgn, const std::vector<Rect>& rects) {
    if (!rgn || !*rgn) return;
    (*rgn)->region = pixel::Region::FromRects(rects);
    (*rgn)->rgnBBox = (*rgn)->region.bounds();
}

// The slot gets a new, empty region and keeps owning it; the returned handle is only for filling
// it.
RgnHandle Renew(RgnHandle& slot) {
    DisposeRgn(slot);
    slot = NewRgn();
    return slot;
}

// The tile's place at 16 pixels per tile as the close-up map lays its rows out (odd rows
// half a tile east): the grid the political map's 5-pixel tiles follow.
Point CloseUpPosition(int tile) {
    int y = 0;
    int x = 0;
    TileToViewPixel(tile, 0, 0, y, x, 4);
    return {x, y};
}

// The rectangles of one tile of a country's shape on the political map; `rand` draws
// from the game's random numbers where the border is ragged.
void AddRaggedTile(const TMapMgr& map, int tile, int country, std::vector<Rect>& rects) {
    const TileRec& rec = map.fTiles[static_cast<std::size_t>(tile)];
    const int row = tile / HexGrid::kColumns;
    const int column = tile % HexGrid::kColumns;
    const bool odd = (row & 1) != 0;
    // The map's corner lies at (49, 45) and a tile is 5 pixels square, with odd rows two pixels
    // further east. Column 4 of row 3 has T 60, B 65, L 71 and R 76; column 4 of row 2 has T 55
    // and L 69.
    const int T = 5 * row + 45;
    const int B = T + 5;
    const int L = 5 * column + (odd ? 51 : 49);
    const int R = L + 5;
    // The shift leaves columns 49 and 50 bare at the west edge of an odd row. They are filled when
    // the row's last tile has the same owner, as if the row ran on round the map.
    if (column == 0 && odd &&
        map.fTiles[static_cast<std::size_t>(tile + HexGrid::kColumns - 1)].fOwner == country)
        rects.push_back({49, T, 51, B});
    rects.push_back({L, T, R, B});
    // Both masks use one bit a side: 0x01 upper right, 0x02 right, 0x04 lower right, 0x08 lower
    // left, 0x10 left, 0x20 upper left. The sum serves as their union as long as no side is set in
    // both, since two equal bits would carry into the next side. A tile with 0 stays a plain
    // square.
    const int sides = rec.fCountryBorders + rec.fCoastSides;
    if (sides == 0) return;
    const auto has = [sides](int bits) { return (sides & bits) == bits; };
    // Takes one of the game's random numbers, and only for a tile with both upper or both lower
    // sides set. How many are drawn therefore depends on the map, and a further call would shift
    // the numbers that follow.
    const auto ragged = [] { return (GameRandom() & 4) != 0; };

    // With both upper sides set the tile may get a stepped cap. For an even row with L 69 and T 55
    // it covers columns 69 to 72 of row 54 and 70 to 71 of row 53; in an odd row it sits one pixel
    // further east.
    if (has(0x01 | 0x20)) {
        if (ragged()) {
            if (odd) {
                rects.push_back({L + 1, T - 1, L + 5, T});
                rects.push_back({L + 2, T - 2, L + 4, T - 1});
            } else {
                rects.push_back({L, T - 1, L + 4, T});
                rects.push_back({L + 1, T - 2, L + 3, T - 1});
            }
        }
    } else if (has(0x01)) {
        if (!odd) rects.push_back({L + 3, T - 1, L + 4, T});
    } else if (has(0x20)) {
        rects.push_back({L, T - 1, L + 1, T});
    }

    // The lower edge mirrors the upper one, except that a pair without the random cap still gets
    // one pixel in the middle, and a single lower side adds its pixel in even rows only.
    if (has(0x04 | 0x08)) {
        if (ragged()) {
            if (odd) {
                rects.push_back({L + 1, B, L + 5, B + 1});
                rects.push_back({L + 2, B + 1, L + 4, B + 2});
            } else {
                rects.push_back({L, B, L + 4, B + 1});
                rects.push_back({L + 1, B + 1, L + 3, B + 2});
            }
        } else {
            rects.push_back({L + 2, B, L + 3, B + 1});
        }
    } else if (!odd && has(0x04)) {
        rects.push_back({L + 3, B, L + 4, B + 1});
    } else if (!odd && has(0x08)) {
        rects.push_back({L, B, L + 1, B + 1});
    }

    // A straight side becomes two dashes outside the square: with T 60 they cover rows 60, 61, 63
    // and 64. They lie in the neighbour tile's column, so the regions of adjoining countries can
    // overlap there.
    if (has(0x02)) {
        rects.push_back({R, T, R + 1, T + 2});
        rects.push_back({R, T + 3, R + 1, T + 5});
    }
    if (has(0x10)) {
        rects.push_back({L - 1, T, L, T + 2});
        rects.push_back({L - 1, T + 3, L, T + 5});
    }
}

// gMapMgr when it holds a whole world.
const TMapMgr* WorldMap() {
    // Callers index tiles and provinces by constant counts without further checks, so a map of
    // another size counts as none.
    if (!gMapMgr || gMapMgr->fTiles.size() != static_cast<std::size_t>(HexGrid::kTiles) ||
        gMapMgr->fProvinces.size() != static_cast<std::size_t>(kProvinceCount))
        return nullptr;
    return gMapMgr;
}

} // namespace

// ---- Life ----------------------------------------------------------------------------------

TMacViewMgr::~TMacViewMgr() {
    DisposeRegions();
    DisposeWorlds();
    // Another manager may have taken the slot since, so it is cleared only while it still points
    // here.
    if (gMacViewMgr == this) gMacViewMgr = nullptr;
}

void TMacViewMgr::TakeSlot() { gMacViewMgr = this; }

void TMacViewMgr::LeaveSlot() {
    if (gMacViewMgr == this) gMacViewMgr = nullptr;
}

void TMacViewMgr::RequestTileArt() {
    // This one world stands for everything BuildTileArtStrip makes, sprites and mini-map world
    // included, so the loading is done once until DisposeWorlds clears it.
    if (fTileArtWorld == nullptr) BuildTileArtStrip();
}

void TMacViewMgr::RebuildMapDrawing() {
    // This must come first: it makes the world that BuildPoliticalMiniMap draws into, and that
    // method returns at once without it.
    RequestTileArt();
    BuildProvinceRegions();
    BuildPoliticalMiniMap();
}

void TMacViewMgr::Free() { delete this; }

void TMacViewMgr::DisposeRegions() {
    for (RgnHandle& region : fCountryRegions) region = DisposeRgn(region);
    for (RgnHandle& region : fProvinceRegions) region = DisposeRgn(region);
    for (RgnHandle& region : fProvinceSmallRegions) region = DisposeRgn(region);
}

void TMacViewMgr::DisposeWorlds() {
    // The shared scroll bar art is only lent from the last picture world. The loan ends before the
    // world goes, or the shared pointer would be left on freed memory.
    if (!fPictureWorlds.empty() && GetSharedScrollBarArt() == fPictureWorlds.back()) SetSharedScrollBarArt(nullptr);
    for (GWorldPtr* world : {&fTileArtWorld, &fTileArtWorld2, &fMiniMapWorld, &fFlagStrip, &fSmallIconStrip,
                             &fIconStrip, &fFlagStrip2, &fPicture1372World, &fStrip1380, &fStrip1381, &fStrip1382,
                             &fPicture650World, &fStrip570, &fStrip580}) {
        DisposeGWorld(*world);
        *world = nullptr;
    }
    for (GWorldPtr& world : fPictureWorlds) {
        DisposeGWorld(world);
        world = nullptr;
    }
}

void TMacViewMgr::RenewWorld(GWorldPtr* world, const Rect& bounds) {
    // The slot is emptied before the new world is made, so a failure there leaves null and not a
    // freed world. Pointers taken from the slot earlier are dead after this call.
    DisposeGWorld(*world);
    *world = nullptr;
    *world = MakeOffscreenWorld(8, bounds);
}

void TMacViewMgr::WriteTo(TStream& stream) { TObject::WriteTo(stream); }

void TMacViewMgr::ReadFrom(TStream& stream) {
    TObject::ReadFrom(stream);
    // WriteTo adds nothing to its base's data, so regions and mini-map are worked out again here
    // from gMapMgr. Its map must already be in place; without one the country regions come out
    // empty.
    BuildProvinceRegions();
    BuildPoliticalMiniMap();
}

// ---- Strips --------------------------------------------------------------------------------

void TMacViewMgr::Init() {
    // The group is chosen before the first picture is asked for. The tile art and picture 1372 are
    // not loaded by Init.
    if (IAssetMgr* assets = Services().assetMgr) assets->SelectAssetGroup(kStripAssetGroup);
    BuildFlagStrip();
    BuildSmallIconStrip();
    BuildIconStrip();
    BuildFlagStrip2();
    BuildStrip1380();
    BuildStrips1381And1382();
    BuildPictureWorlds();
}

void TMacViewMgr::BuildFlagStrip() {
    RenewWorld(&fFlagStrip, {0, 0, kCountries * kFlagWidth, kFlagHeight});
    if (!fFlagStrip) return;
    ClearWorld(fFlagStrip, 0);
    const PixMapRecord& bits = fFlagStrip->portBits;
    for (int n = 0; n < kCountries; ++n) {
        const auto id = static_cast<std::int16_t>(kFirstCommodityIconPicture + n);
        const HeldPicture icon(id);
        // An icon larger than its cell would run past it: it is left out like a missing one.
        if (!icon.Dib() || icon.Dib()->Width() > kFlagWidth || icon.Dib()->Height() > kFlagHeight) continue;
        // The rows are copied as they stand and not drawn, so a picture that is not 8 bits deep
        // leaves its cell at 0. Cell 3 takes picture 703 and starts at column 96.
        CopyPictureRows(id, bits.baseAddr + kFlagWidth * n, bits.rowBytes);
    }
}

void TMacViewMgr::BuildSmallIconStrip() {
    const Rect frame{0, 0, 460, 24};
    RenewWorld(&fSmallIconStrip, frame);
    ClearWorld(fSmallIconStrip, 0);
    DrawPictureIn(fSmallIconStrip, kSmallIconPicture, frame);
}

void TMacViewMgr::BuildIconStrip() {
    const Rect frame{0, 0, 1292, kIconHeight};
    RenewWorld(&fIconStrip, frame);
    ClearWorld(fIconStrip, 0);
    DrawPictureIn(fIconStrip, kIconPicture, frame);
}

void TMacViewMgr::BuildFlagStrip2() {
    const Rect frame{0, 0, kCountries * kFlagWidth, kFlagHeight};
    RenewWorld(&fFlagStrip2, frame);
    DrawPictureIn(fFlagStrip2, kFlagStripPicture, frame);
}

void TMacViewMgr::BuildPicture1372World() {
    const HeldPicture picture(kArrowStripPicture);
    // A missing picture is a failure here, while the other strips just go without it.
    if (!picture.Dib()) KV_FAILURE(1, 0);
    const Rect frame = picture.Frame();
    RenewWorld(&fPicture1372World, frame);
    DrawWithPenInWorld(fPicture1372World, [&] { DrawPicture(picture.Handle(), &frame); });
}

void TMacViewMgr::BuildStrip1380() {
    RenewWorld(&fStrip1380, {0, 0, 1280, 16});
    DrawPictureAtFrame(fStrip1380, kSymbolPicture, 0);
    DrawPictureAtFrame(fStrip1380, kSymbolPicture2, 1024);
}

void TMacViewMgr::BuildStrips1381And1382() {
    const Rect markers{0, 0, 352, 16};
    const Rect sheet{0, 0, 1152, 64};
    RenewWorld(&fStrip1381, markers);
    DrawPictureIn(fStrip1381, kMarkerPicture, markers);
    RenewWorld(&fStrip1382, sheet);
    DrawPictureIn(fStrip1382, kMarkerSheetPicture, sheet);
}

void TMacViewMgr::BuildPictureWorlds() {
    // The loop frees the world that the shared scroll bar art may point to, so the loan is ended
    // first and renewed with the new last world afterwards.
    if (GetSharedScrollBarArt() == fPictureWorlds.back()) SetSharedScrollBarArt(nullptr);
    for (int i = 0; i < kPictureWorldCount; ++i) {
        DisposeGWorld(fPictureWorlds[static_cast<std::size_t>(i)]);
        fPictureWorlds[static_cast<std::size_t>(i)] = NewGWorldFromPicture(static_cast<std::int16_t>(kFirstPictureWorld + i));
    }
    if (GWorldPtr first = fPictureWorlds.front(); first && first->dib) first->dib->FlipVertical();
    SetSharedScrollBarArt(fPictureWorlds.back());
}

void TMacViewMgr::BuildTileArtStrip() {
    const auto fillCells = [](GWorldPtr world, const std::vector<std::int16_t>& ids, int cellWidth, int cellHeight) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == 0) continue;
            const int left = static_cast<int>(i) * cellWidth;
            DrawPictureIn(world, ids[i], {left, 0, left + cellWidth, cellHeight});
        }
    };
    const std::vector<std::int16_t> art = TileArtPictures();
    const std::vector<std::int16_t> art2 = TileArtPictures2();
    RenewWorld(&fTileArtWorld, {0, 0, static_cast<int>(art.size()) * kTileCell, kTileCell});
    fillCells(fTileArtWorld, art, kTileCell, kTileCell);
    RenewWorld(&fTileArtWorld2, {0, 0, static_cast<int>(art2.size()) * kTileCell, kTileCell});
    fillCells(fTileArtWorld2, art2, kTileCell, kTileCell);

    DisposeGWorld(fPicture650World);
    fPicture650World = NewGWorldFromPicture(kMapIconSheetPicture);
    RenewWorld(&fMiniMapWorld, {0, 0, kMiniMapWidth, kMiniMapHeight});

    std::vector<std::int16_t> figures;
    for (std::int16_t id = kFirstFigurePicture; id < kFirstFigurePicture + 8; ++id) figures.push_back(id);
    RenewWorld(&fStrip570, {0, 0, 8 * kFigureWidth, kFigureHeight});
    fillCells(fStrip570, figures, kFigureWidth, kFigureHeight);
    const Rect swatches{0, 0, 56, 5};
    RenewWorld(&fStrip580, swatches);
    DrawPictureIn(fStrip580, kSwatchPicture, swatches);

    // Clearing the sprite first makes a missing picture give an empty one, not the one from an
    // earlier build. The sprite is compiled for rows of kTileSpriteRowBytes, which is why
    // DrawTileSprite checks the destination.
    const auto compile = [](TCompiledBitmap& sprite, std::int16_t id) {
        const HeldPicture picture(id);
        sprite = TCompiledBitmap();
        if (picture.Dib())
            sprite.CompileSprite(*picture.Dib(), kTileCell, kTileCell, kTileSpriteRowBytes, kTransparentIndex);
    };
    // The first array comes from two runs of pictures: sprites 0 to 15 from 10048 to 10063, and 16
    // to 23 from 10086 to 10093.
    for (int i = 0; i < 16; ++i) compile(fTileSprites[static_cast<std::size_t>(i)], static_cast<std::int16_t>(10048 + i));
    for (int i = 0; i < 8; ++i) compile(fTileSprites[static_cast<std::size_t>(16 + i)], static_cast<std::int16_t>(10086 + i));
    for (int i = 0; i < kTileSpriteCount2; ++i)
        compile(fTileSprites2[static_cast<std::size_t>(i)], static_cast<std::int16_t>(10042 + i));
    for (int i = 0; i < kTileSpriteCount3; ++i)
        compile(fTileSprites3[static_cast<std::size_t>(i)], static_cast<std::int16_t>(10080 + i));
}

// ---- The mini-map --------------------------------------------------------------------------

void TMacViewMgr::BuildPoliticalMiniMap() {
    if (!fMiniMapWorld || !fMiniMapWorld->portBits.baseAddr || !fMiniMapWorld->dib) return;
    const PixMapRecord& bits = fMiniMapWorld->portBits;
    const int rowBytes = bits.rowBytes;
    const int width = std::min(kMiniMapWidth, static_cast<int>(bits.bounds.right));
    const int height = std::min(kMiniMapHeight, static_cast<int>(bits.bounds.bottom));
    ClearWorld(fMiniMapWorld, static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kMiniMapBackColour)));

    const TMapMgr* map = WorldMap();
    if (map) {
        for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
            const int owner = map->fTiles[static_cast<std::size_t>(tile)].fOwner;
            if (owner >= kCountries) continue; // the sea keeps the background
            const auto colour = static_cast<std::uint8_t>(
                TViewMgr::NationColorIndex(static_cast<std::int16_t>(owner == 0 ? kFirstCountryColour : owner)));
            // A tile is a block of 2 by 2 pixels without the half-tile shift of odd rows: row 3,
            // column 10 covers rows 6 and 7, columns 20 and 21.
            const int row = 2 * (tile / HexGrid::kColumns);
            const int column = 2 * (tile % HexGrid::kColumns);
            // The last column's second pixel lies past the picture's east edge.
            const int span = std::min(2, width - column);
            for (int dr = 0; dr < 2 && row + dr < height && span > 0; ++dr)
                std::memset(bits.baseAddr + static_cast<std::ptrdiff_t>(row + dr) * rowBytes + column, colour,
                            static_cast<std::size_t>(span));
        }
    }

    // Corner smoothing: a pixel whose upper or lower neighbour differs takes the colour of
    // its left neighbour when that differs, else of its right one when that differs.
    std::vector<std::uint8_t> work;
    // The smoothing reads the drawn pixels and writes to a copy, so that a pixel already changed
    // does not sway the next one. Without memory for the copy the build stops here, before the
    // flip and before the map is marked as drawn.
    try {
        work.assign(bits.baseAddr, bits.baseAddr + static_cast<std::ptrdiff_t>(rowBytes) * height);
    } catch (const std::bad_alloc&) {
        KV_NIL_POINTER();
        return;
    }
    const std::uint8_t* source = bits.baseAddr;
    const auto at = [&](int row, int column) { return source[static_cast<std::ptrdiff_t>(row) * rowBytes + column]; };
    // The limits keep the neighbour reads inside the picture: the row is at most height - 2, so
    // row + 1 still exists, and the columns stop short of both edges in the same way.
    for (int row = 2; row <= std::min(113, height - 2); ++row) {
        for (int column = 1; column <= std::min(214, width - 2); ++column) {
            const std::uint8_t p = at(row, column);
            // A pixel 5 with 5 above, 7 below and 7 on its left becomes 7; with 5 on both sides it
            // stays 5.
            if (at(row - 1, column) == p && at(row + 1, column) == p) continue;
            const std::uint8_t left = at(row, column - 1);
            const std::uint8_t right = at(row, column + 1);
            std::uint8_t& out = work[static_cast<std::size_t>(row) * rowBytes + column];
            if (left != p) out = left;
            else if (right != p) out = right;
        }
    }
    std::memcpy(bits.baseAddr, work.data(), work.size());
    PmForeColor(255);
    // A world made on the new-world screen: its globe turns on.
    if (gGeneratingSetupScreen) gGeneratingSetupScreen->AdvanceGlobe();
    // Drawing and smoothing count rows from the top of the map, so the flip must follow both. Once
    // a build is right, as the next one draws the whole map afresh.
    fMiniMapWorld->dib->FlipVertical();
    if (gMapMgr) gMapMgr->fMiniMapDrawn = 1;
}

// ---- Regions -------------------------------------------------------------------------------

void TMacViewMgr::BuildProvinceRegions() {
    const TMapMgr* map = WorldMap();
    const Rect overview{0, 0, HexGrid::kColumns * 16, HexGrid::kRows * 16};
    const Rect political{0, 0, 540, 300};
    std::vector<Rect> squares;
    std::vector<Rect> small;
    for (int p = 0; p < kProvinces; ++p) {
        // Renewed before the test, so a province that has lost its owner ends up with an empty
        // outline and not its old one.
        RgnHandle region = Renew(fProvinceRegions[static_cast<std::size_t>(p)]);
        const ProvinceRec* province = map ? &map->fProvinces[static_cast<std::size_t>(p)] : nullptr;
        if (!province || province->fOwner == kOwnerNone) continue; // empty
        squares.clear();
        small.clear();
        const int count = std::min<int>(province->fTileCount, kProvinceTileSlots);
        for (int i = 0; i < count; ++i) {
            const int tile = province->fTiles[i];
            if (tile < 0 || tile >= HexGrid::kTiles) continue;
            // The outline is the overview's cell (even rows half a tile west); the small
            // square stays on the political map's grid.
            Point cell;
            TOceanDialog::TileToScreen(static_cast<std::int16_t>(tile), cell, TOceanDialog::kTile, 0, 0);
            squares.push_back({cell.h, cell.v, cell.h + 16, cell.v + 16});
            Point at = CloseUpPosition(tile);
            // MapPt brings the 16-pixel grid down to 540 by 300. The offsets 49 and 45 are the
            // corner that AddRaggedTile uses, so small province regions and country shapes share
            // one set of coordinates.
            MapPt(&at, &overview, &political);
            small.push_back({at.h + 49, at.v + 45, at.h + 54, at.v + 50});
        }
        SetRegionRects(region, squares);
        SetRegionRects(Renew(fProvinceSmallRegions[static_cast<std::size_t>(p)]), small);
    }

    std::vector<Rect> shape;
    // One scratch region serves the whole loop, because StoreCountryRegion copies it. Without a
    // map the shape stays empty and so does each country's region.
    RgnHandle country = NewRgn();
    for (int k = 0; k < kCountries; ++k) {
        shape.clear();
        if (map) {
            for (int tile = 0; tile < HexGrid::kTiles; ++tile)
                if (map->fTiles[static_cast<std::size_t>(tile)].fOwner == k) AddRaggedTile(*map, tile, k, shape);
        }
        SetRegionRects(country, shape);
        // Caps and dashes can stick out from the outermost tiles, so the shape is cut to the map's
        // rectangle.
        SectRgnWithRect(country, &kPoliticalMapRect);
        StoreCountryRegion(country, static_cast<std::int16_t>(k));
    }
    DisposeRgn(country);
    // Told once, after the last country is stored, so that the map screen does not meet a mix of
    // old and new regions.
    MapScreenService().CountryRegionsChanged();
}

void TMacViewMgr::BuildCountryRegions() {
    // On a host every player's machine rebuilds its regions too (nothing is sent otherwise).
    if (IMultiplayerMgr* net = Services().multiplayerMgr) net->SendRegionsRebuilt();
    const TMapMgr* map = WorldMap();
    RgnHandle country = NewRgn();
    for (int k = 0; k < kCountries; ++k) {
        SetEmptyRgn(country);
        // This goes by province owner where BuildProvinceRegions goes by tile owner, and joins the
        // small squares that method left, so it must have run before. The result has no caps or
        // dashes and takes no random numbers.
        for (int p = 0; map && p < kProvinces; ++p) {
            RgnHandle small = fProvinceSmallRegions[static_cast<std::size_t>(p)];
            if (small && map->fProvinces[static_cast<std::size_t>(p)].fOwner == k) UnionRgn(country, small, country);
        }
        StoreCountryRegion(country, static_cast<std::int16_t>(k));
    }
    DisposeRgn(country);
    MapScreenService().CountryRegionsChanged();
    // The mini-map goes by the tiles' owners, so a change of owner must have reached the tiles as
    // well as the provinces.
    BuildPoliticalMiniMap();
}

void TMacViewMgr::StoreCountryRegion(RgnHandle region, std::int16_t country) {
    if (country < 0 || country >= kCountries || !region) return;
    RgnHandle& slot = fCountryRegions[static_cast<std::size_t>(country)];
    // The slot is made on first use and refilled later, so a handle from GetCountryRegion outlives
    // a rebuild. The caller still owns the region passed in.
    if (!slot) slot = NewRgn();
    CopyRgn(region, slot);
}

RgnHandle TMacViewMgr::GetCountryRegion(std::int16_t country) const {
    // The handle remains the manager's and must not be disposed by the caller. It is null for a
    // number out of range and before the first build.
    return country >= 0 && country < kCountries ? fCountryRegions[static_cast<std::size_t>(country)] : nullptr;
}

bool TMacViewMgr::PointInCountry(Point point, std::int16_t country) const {
    RgnHandle region = GetCountryRegion(country);
    return region && PtInRgn(&point, region);
}

void TMacViewMgr::LoadCountryRegionFromPicture(std::int16_t country) {
    if (country < 0 || country >= kCountries) return;
    // Country 3 uses picture 4003. The picture is held to the end of the method, as the tracing
    // reads its bitmap through `bits`; when it does not load, the country keeps its region.
    const HeldPicture picture(static_cast<std::int16_t>(kFirstOutlinePicture + country));
    if (!picture.Dib()) return;
    PixMapRecord bits;
    bits.dib = const_cast<CDib*>(picture.Dib()); // read only: the outline is traced
    bits.bounds = picture.Frame();
    bits.pixelSize = picture.Dib()->BitCount();
    RgnHandle traced = NewRgn();
    BitmapOutlineRgn(traced, &bits);
    StoreCountryRegion(traced, country);
    DisposeRgn(traced);
}

RgnHandle TMacViewMgr::ProvinceRegion(int province) const {
    return province >= 0 && province < kProvinces ? fProvinceRegions[static_cast<std::size_t>(province)] : nullptr;
}

RgnHandle TMacViewMgr::ProvinceSmallRegion(int province) const {
    return province >= 0 && province < kProvinces ? fProvinceSmallRegions[static_cast<std::size_t>(province)] : nullptr;
}

// ---- Blitters ------------------------------------------------------------------------------

void TMacViewMgr::DrawFlag(const PixMapRecord& dest, int n, int x, int y) const {
    // Numbers from 100 on choose the second strip: 103 is its cell 3, columns 96 to 127. Here y is
    // the memory row itself, unlike in the icon blitters.
    if (n < 100) CopyKeyed(fFlagStrip, kFlagWidth * n, 0, dest, x, y, kFlagWidth, kFlagHeight);
    else CopyKeyed(fFlagStrip2, kFlagWidth * (n - 100), 0, dest, x, y, kFlagWidth, kFlagHeight);
}

void TMacViewMgr::DrawSmallIcon(const PixMapRecord& dest, int n, int x, int y) const {
    // The row is counted the other way round: y 40 gives memory row 0 and y 10 gives row 30. The
    // strip's 460 pixels make 23 cells.
    CopyKeyed(fSmallIconStrip, kSmallIconWidth * n, 0, dest, x, 40 - y, kSmallIconWidth, kFlagHeight);
}

void TMacViewMgr::DrawIcon(const PixMapRecord& dest, int kind, int count, int x, int y) const {
    if (count <= 0 || kind < 0 || kind >= static_cast<int>(kIconStripOffset.size())) return;
    const int offset = kIconStripOffset[static_cast<std::size_t>(kind)];
    if (offset < 0) return;
    // The count picks the cell within the kind's run, so count 3 lies 76 columns past the offset.
    // It must stay within the run, as a larger one reaches the cells after it.
    CopyKeyed(fIconStrip, offset + kIconWidth * (count - 1), 0, dest, x, 38 - y, kIconWidth, kIconHeight);
}

void TMacViewMgr::DrawMapIcon(const PixMapRecord& dest, int n, int x, int y) const {
    CopyKeyed(fIconStrip, kIconWidth * n + kMapIconBase, 0, dest, x, 38 - y, kIconWidth, kIconHeight);
}

void TMacViewMgr::CopyPictureRows(std::int16_t id, std::uint8_t* dest, int destRowBytes) const {
    const HeldPicture picture(id);
    const CDib* dib = picture.Dib();
    // Nothing is cut here: the destination must have room for the picture's full width and height,
    // which BuildFlagStrip checks first. Rows are taken in memory order, so the picture is not
    // turned over.
    if (!dib || !dest || dib->BitCount() != 8) return;
    const pixel::Surface source = dib->SourceSurface();
    for (int row = 0; row < source.height(); ++row)
        std::memcpy(dest + static_cast<std::ptrdiff_t>(row) * destRowBytes, source.memoryRow(row),
                    static_cast<std::size_t>(source.width()));
}

const TCompiledBitmap* TMacViewMgr::TileSprite(int index) const {
    if (index < 0) return nullptr;
    // One index runs through three arrays, with an array's count taken off before the next is
    // tried. Index kTileSpriteCount is thus the first sprite of the second array, made from
    // picture 10042.
    if (index < kTileSpriteCount) return &fTileSprites[static_cast<std::size_t>(index)];
    index -= kTileSpriteCount;
    if (index < kTileSpriteCount2) return &fTileSprites2[static_cast<std::size_t>(index)];
    index -= kTileSpriteCount2;
    if (index < kTileSpriteCount3) return &fTileSprites3[static_cast<std::size_t>(index)];
    return nullptr;
}

void TMacViewMgr::DrawTileSprite(const PixMapRecord& dest, int index, int x, int row) const {
    const TCompiledBitmap* sprite = TileSprite(index);
    // A sprite whose picture the packs lack was never compiled: it draws nothing.
    if (!sprite || sprite->IsEmpty() || !dest.dib) return;
    // The sprite was compiled for one row length, so a destination with another is a failure and
    // is not drawn on.
    if (!sprite->CheckRowBytes(dest.rowBytes)) KV_FAILURE(1, 0);
    sprite->Draw(dest.dib->Surface(), x, row);
}

// ---- Windows -------------------------------------------------------------------------------

TWindow* TMacViewMgr::OpenTemplateWindow(std::int16_t number) {
    TView* root = gViewFactory ? gViewFactory->CreateView(number, 0) : nullptr;
    auto* window = dynamic_cast<TWindow*>(root);
    if (!window) {
        // A template can also give a view that is no window; it is freed here, as the caller gets
        // only null.
        if (root) root->Free();
        KV_NIL_POINTER();
        return nullptr;
    }
    window->Open();
    return window;
}

namespace {

// A numbered window from the view factory; null (reported as "Nil Pointer") when the
// template makes no window.
TWindow* BuildPanel(std::int16_t number) {
    // Unlike OpenTemplateWindow this leaves the window unopened, so that the caller can fill and
    // place it first.
    TView* root = gViewFactory ? gViewFactory->CreateView(number, 0) : nullptr;
    auto* window = dynamic_cast<TWindow*>(root);
    if (!window) {
        if (root) root->Free();
        KV_NIL_POINTER();
    }
    return window;
}

} // namespace

TWindow* TMacViewMgr::OpenCountryPanel(std::int16_t power, Point location) {
    TWindow* window = BuildPanel(kCountryPanelWindow);
    if (!window) return nullptr;
    // A 'DLOG' view that is missing or lacks the interface leaves the panel unfilled, but it still
    // opens. Filling and moving come before Open, so the window first appears complete and in
    // place.
    if (auto* content = dynamic_cast<IWindowContent*>(window->FindSubView(MakeId("DLOG")))) content->SetUpWith(power);
    window->SetLocation(location, false);
    window->Open();
    return window;
}

TWindow* TMacViewMgr::OpenExportsPanel(Point location) {
    TWindow* window = BuildPanel(kExportsPanelWindow);
    if (!window) return nullptr;
    // This content takes no number: it is activated where OpenCountryPanel hands over a power.
    if (auto* content = dynamic_cast<IWindowContent*>(window->FindSubView(MakeId("DLOG")))) content->Activate();
    window->SetLocation(location, false);
    window->Open();
    return window;
}
