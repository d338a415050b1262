#pragma once
// TMacViewMgr, the sprite-strip manager: the drawing resources that many screens share and
// that cost too much to make per drawing. Pictures of the picture library are drawn once
// into offscreen 8-bit worlds (flags, icons, map-tile art and other strips); map tiles are
// compiled into sprites; every province and country gets its region at two scales; and a
// political mini-map shows the world two pixels per tile. Colour index 16 is the
// transparent colour of every strip.
//
// One instance lives from start-up to shut-down (gMacViewMgr). Its strips are built once by
// Init; the tile art is built when the map manager first asks for it; the regions and the
// mini-map are built again whenever a world is made or loaded, and the country regions
// when provinces change hands.
//
// Blitters address a destination's pixels by memory row (for bottom-up worlds memory row 0
// is the bottom image row) and byte column; index 16 is never copied. Each copy is cut to
// the destination.

#include <array>
#include <cstdint>

#include "framework/Object.h"
#include "gfx/CompiledBitmap.h"
#include "gfx/QDTypes.h"
#include "services/GameObjects.h"
#include "services/MapDrawing.h"

class TView;
class TWindow;

class TMacViewMgr : public TObject, public IManagerSlot, public IMapDrawing {
    KV_DECLARE_CLASS(TMacViewMgr)

public:
    static constexpr int kCountries = 23;
    static constexpr int kProvinces = 384;
    static constexpr std::int16_t kExportsPanelWindow = 7013;
    static constexpr std::int16_t kCountryPanelWindow = 7014;
    static constexpr int kPictureWorldCount = 6;
    static constexpr int kTileSpriteCount = 24;
    static constexpr int kTileSpriteCount2 = 6;
    static constexpr int kTileSpriteCount3 = 6;
    // The mini-map: two pixels per tile, 108 columns by 60 rows, 215 pixels wide: the world
    // wraps at x 215, so the last column shows one pixel of its two.
    static constexpr int kMiniMapWidth = 215;
    static constexpr int kMiniMapHeight = 120;
    // The political map of the diplomacy screens, where the small regions lie.
    static constexpr Rect kPoliticalMapRect{49, 45, 589, 345};
    // The row stride the tile sprites are compiled for: that of the close-up map's world.
    static constexpr int kTileSpriteRowBytes = 5760;
    static constexpr std::uint8_t kTransparentIndex = 16;

    TMacViewMgr() = default;
    TMacViewMgr(const TMacViewMgr&) = delete;
    TMacViewMgr& operator=(const TMacViewMgr&) = delete;
    // Disposes every region and world.
    ~TMacViewMgr() override;

    // --- TObject ---------------------------------------------------------------------
    // Disposes every region and world, then deletes the manager.
    void Free() override;
    // Only the root object's part, which is empty.
    void WriteTo(TStream& stream) override;
    // Forgets the city view, reads the root object's part, then builds the province
    // regions and the mini-map of the world just loaded.
    void ReadFrom(TStream& stream) override;

    // --- building --------------------------------------------------------------------
    // Asset group 3, then the flag, small-icon, icon and second flag strips, the strips of
    // 1380 and 1384, of 1381 and of 1382, and the picture worlds, in this order.
    void Init();
    // The first strip (its name aside, the icon strip of the commodities): each picture
    // 700 + n, the icon of commodity n, copied into cell n (32 x 24) of a 736 x 24 strip
    // cleared to index 0; a picture that does not load leaves its cell cleared. The icon bars
    // and numbered items draw their icons from it; the nations' flags are the second strip.
    virtual void BuildFlagStrip();
    // Picture 750 into a 460 x 24 strip cleared to index 0.
    virtual void BuildSmallIconStrip();
    // Picture 751 into a 1292 x 26 strip cleared to index 0.
    virtual void BuildIconStrip();
    // Picture 8699 into a 736 x 24 strip.
    virtual void BuildFlagStrip2();
    // A world of picture 1372's frame with the picture in it; a missing picture is reported
    // through the failure routine (code 1, message 0).
    virtual void BuildPicture1372World();
    // The tile-art worlds, the mini-map's world, the worlds of pictures 650, 570..577 and
    // 580, and the 36 compiled tile sprites. Worlds built before are replaced.
    virtual void BuildTileArtStrip();
    // The political mini-map of gMapMgr's world in the mini-map's world: colour 50 where
    // no country owns the land, each owner's colour (colour 62 for country 0) in its 2 x 2
    // pixels, corners smoothed, the bitmap flipped so that tile row r lies in image rows
    // 2r and 2r + 1. Then the map manager's fMiniMapDrawn := 1. Nothing without the world.
    virtual void BuildPoliticalMiniMap();
    // The regions of every province in the overview map's 16-pixel cells (even rows half a
    // tile west, from column 0 and row 0) and at 5 pixels per tile inside the political
    // map, then the country shapes of the political map with ragged borders, which draw
    // from the game's random numbers. The map screen is told (its overview rebuilds its
    // country regions).
    virtual void BuildProvinceRegions();
    // Each country's region becomes the union of the small regions of the provinces it
    // owns; the map screen is told, as above; then the mini-map.
    virtual void BuildCountryRegions();
    // --- the map's drawing (IMapDrawing) ---------------------------------------------------
    // BuildTileArtStrip when there is no tile art yet.
    void RequestTileArt() override;
    // RequestTileArt, BuildProvinceRegions, then BuildPoliticalMiniMap.
    void RebuildMapDrawing() override;
    // BuildCountryRegions.
    void RebuildCountryRegions() override { BuildCountryRegions(); }
    // Becomes gMacViewMgr / stops being it (IManagerSlot).
    void TakeSlot() override;
    void LeaveSlot() override;

    // Picture 1380 at its frame and 1384 at its frame moved 1024 right, in 1280 x 16.
    void BuildStrip1380();
    // Picture 1381 into 352 x 16, picture 1382 into 1152 x 64.
    void BuildStrips1381And1382();
    // A world per picture 800..805, of its frame; world 0 flipped vertically. World 5 (the
    // scroll-bar art) is shared with every scroll bar.
    void BuildPictureWorlds();

    // --- regions ---------------------------------------------------------------------
    // The country's stored region (made when missing) becomes a copy of the region.
    virtual void StoreCountryRegion(RgnHandle region, std::int16_t country);
    // The stored region; null when none is, or for a country out of range.
    virtual RgnHandle GetCountryRegion(std::int16_t country) const;
    // False without a stored region, else whether the point lies in it.
    virtual bool PointInCountry(Point point, std::int16_t country) const;
    // The region traced from the 1-bit picture 4000 + country. A picture that cannot be
    // traced is reported through the failure routine.
    virtual void LoadCountryRegionFromPicture(std::int16_t country);
    RgnHandle ProvinceRegion(int province) const;
    RgnHandle ProvinceSmallRegion(int province) const;

    // --- blitters --------------------------------------------------------------------
    // A 32 x 24 cell: n below 100 the commodity icon n of the first strip, 100 or more the
    // flag of country n - 100 from the second; to memory rows y..y+23, columns x..x+31.
    virtual void DrawFlag(const PixMapRecord& dest, int n, int x, int y) const;
    // Cell n (20 x 24) of the small-icon strip to memory rows 40 - y .. 63 - y.
    virtual void DrawSmallIcon(const PixMapRecord& dest, int n, int x, int y) const;
    // Nothing when count is 0 or less or the commodity has no icons; else icon count of
    // the commodity's group (38 x 26) to memory rows 38 - y .. 63 - y.
    virtual void DrawIcon(const PixMapRecord& dest, int kind, int count, int x, int y) const;
    // Icon n after the 27th of the icon strip to memory rows 38 - y .. 63 - y.
    void DrawMapIcon(const PixMapRecord& dest, int n, int x, int y) const;
    // Every row of the picture's bitmap (its width in bytes) to successive rows from dest,
    // in memory order, without transparency. Nothing for a picture that does not load.
    virtual void CopyPictureRows(std::int16_t picture, std::uint8_t* dest, int destRowBytes) const;
    // Tile sprite `index` (0..35: the 24 river and spring pieces, the six rail pieces, the
    // six survey pieces) written with its first memory row at `row` and first column at
    // `x` of a world. The sprites are laid out for the close-up map's row stride: a world
    // of another stride is reported through the failure routine (code 1, message 0).
    void DrawTileSprite(const PixMapRecord& dest, int index, int x, int row) const;
    const TCompiledBitmap* TileSprite(int index) const;

    // --- windows ---------------------------------------------------------------------
    // The window of that template from the view factory, opened without waiting. A
    // template that makes no window is reported as "Nil Pointer" and answers null.
    virtual TWindow* OpenTemplateWindow(std::int16_t number);
    // The country panel (7014) of the great power, its content given the power, moved to
    // the location and opened; null (reported) when the template makes no window.
    virtual TWindow* OpenCountryPanel(std::int16_t power, Point location);
    // The world exports panel (7013), filled, moved to the location and opened; null
    // (reported) when the template makes no window.
    virtual TWindow* OpenExportsPanel(Point location);

    // --- the transport screen -------------------------------------------------------------
    // Fills the transport screen's row of commodity k (-1: the total row) for the great
    // power, the rows looked up from `panel` (FillTransportRow).
    virtual void FillCommodityPanel(std::int16_t k, std::int16_t country, TView* panel);

    // --- the worlds (null until built) -------------------------------------------------
    // The terrain cells of the close-up map, 64 x 64 each (TileArtPictures).
    GWorldPtr fTileArtWorld = nullptr;
    // The cells the map draws on the terrain: sites, and the units at the offsets of
    // TMapMgr::UnitSpriteOffset (TileArtPictures2).
    GWorldPtr fTileArtWorld2 = nullptr;
    GWorldPtr fMiniMapWorld = nullptr;
    GWorldPtr fFlagStrip = nullptr; // the commodities' icons (pictures 700 + n), see BuildFlagStrip
    GWorldPtr fSmallIconStrip = nullptr;
    GWorldPtr fIconStrip = nullptr;
    GWorldPtr fFlagStrip2 = nullptr;
    GWorldPtr fPicture1372World = nullptr;
    GWorldPtr fStrip1380 = nullptr;
    GWorldPtr fStrip1381 = nullptr;
    GWorldPtr fStrip1382 = nullptr;
    GWorldPtr fPicture650World = nullptr;
    std::array<GWorldPtr, kPictureWorldCount> fPictureWorlds{};
    GWorldPtr fStrip570 = nullptr;
    GWorldPtr fStrip580 = nullptr;

private:
    void DisposeRegions();
    void DisposeWorlds();
    // A new 8-bit world of that size into *world (the one there is disposed first).
    static void RenewWorld(GWorldPtr* world, const Rect& bounds);

    std::array<RgnHandle, kCountries> fCountryRegions{};
    std::array<RgnHandle, kProvinces> fProvinceRegions{};
    std::array<RgnHandle, kProvinces> fProvinceSmallRegions{};
    std::array<TCompiledBitmap, kTileSpriteCount> fTileSprites{};
    std::array<TCompiledBitmap, kTileSpriteCount2> fTileSprites2{};
    std::array<TCompiledBitmap, kTileSpriteCount3> fTileSprites3{};
};

// The first x of each commodity's group of three icons in the icon strip; negative: none.
inline constexpr std::array<std::int16_t, 23> kIconStripOffset = {
    0, 798, 114, 228, 342, -114, 684, -114, -114, -114, -114, -114,
    -114, -114, -114, -114, -114, 0, 0, -114, 798, 570, 456};

// The one sprite-strip manager; null while there is none.
extern TMacViewMgr* gMacViewMgr;
