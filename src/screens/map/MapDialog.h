#pragma once
// TMapDialog: the close-up strategic map ('DLOG'). A 512 x 448 view of 8 columns by 7 rows
// of 64-pixel hexagonal tiles of the 108 x 60 world; odd rows are shifted 32 pixels right,
// the plane (6912 pixels wide) wraps east-west, and the top row stays within 0..53. The
// scroll position is always the top-left tile's column and row times 64, and the map
// manager remembers the top-left tile between screens.
//
// Drawing (MapDrawing.cpp) goes through a cache of painted tiles: 90 slots of 64 x 64 in a
// 5760 x 64 strip, each tile's slot named by its TileRec::fLabel byte (255: none). The
// visible area is composed in the drawing world (640 x 576, view point (x, y) at world
// pixel (x + 64, y + 64)) from the slots, then copied to the screen. Painting a tile counts
// a cache miss; a tile whose image is still valid is only copied.

#include <array>
#include <cstdint>
#include <string>

#include "port/pixel/Surface.h"
#include "screens/map/WorldView.h"

class TAnimation;

// The animator's key of the animation of a civilian at work on a tile.
inline constexpr std::int32_t kCivilianAnimationKeyBase = 0x43495600; // 'CIV\0'
constexpr std::int32_t CivilianAnimationKey(std::int16_t tile) { return kCivilianAnimationKeyBase + tile; }

struct TileCacheEntry {
    std::int32_t fInUse = 0;
    std::int16_t fRow = -1;
    std::int16_t fColumn = -1;
    std::int16_t fTile = -1;
};

// The thirteen piece copiers: each copies the pixels of a fixed region of a 64 x 64 piece
// to the same places of the destination and leaves the other pixels as they are.
enum class PieceRegion : std::uint8_t {
    kWholeTile,
    kWedge0, kWedge1, kWedge2, kWedge3, kWedge4, kWedge5,
    kCorner1, kCorner2, kCorner3, kCorner4, kCorner5, kCorner6,
};
// The columns first..last (inclusive) of row y of the region; false when the row has none.
bool PieceRegionRow(PieceRegion region, int y, int& first, int& last);
// Copies the region of the 64 x 64 piece at (sx, sy) of `source` to (dx, dy) of `dest`
// (image coordinates); pixels outside either surface are skipped.
void CopyPiece(PieceRegion region, const pixel::Surface& source, int sx, int sy, const pixel::Surface& dest, int dx,
               int dy);

// The ground of a map tile as the close-up map draws it, from the terrain art (the sprite
// strips' tile-art world) into the 64 x 64 square at (left, top) of `dest`: the base frame
// (a sea tile's by its decoration), the joins and coasts of land, a sea tile's shore.
void DrawTileGround(std::int16_t tile, const pixel::Surface& terrainArt, const pixel::Surface& dest, int left, int top);

namespace pixel {
class DrawContext;
}
// The pixels of an 8-bit world, addressed by memory row; invalid for a null world.
pixel::Surface WorldPixels(GWorldPtr world);
// A one-pixel line that includes its end point.
void DrawLineWithEnd(const pixel::DrawContext& context, pixel::Point from, pixel::Point to, std::uint8_t colour);

class TMapDialog : public TWorldView {
    KV_DECLARE_CLASS(TMapDialog)

public:
    static constexpr int kTile = 64;
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 448;
    static constexpr int kPlaneWidth = 108 * kTile; // 6912
    static constexpr int kMaxTopRow = 53;
    static constexpr int kCacheSlots = 90;
    static constexpr int kMargin = 64;               // the drawing world's border
    static constexpr int kWorldWidth = 640;
    static constexpr int kWorldHeight = 576;
    static constexpr std::int16_t kFrameColour = 63; // the pointer frame and service outline
    static constexpr std::int16_t kBoundaryColour = 60;

    // Scroll at the map manager's remembered tile (no invalidation: no superview yet).
    TMapDialog();
    TMapDialog(const TMapDialog& other);
    ~TMapDialog() override;

    // --- TWorldView ------------------------------------------------------------------
    void TileToView(std::int16_t tile, Point scroll, std::int16_t& top, std::int16_t& left,
                    std::int16_t divisor) override;
    void ViewToTile(Point local, std::int16_t& column, std::int16_t& row, std::int16_t& quadrant) override;
    void CenterOnTile(std::int16_t tile) override;
    void ScrollToTile(std::int16_t tile) override;
    void ScrollTo(std::int16_t column, std::int16_t row) override;
    void RedrawTile(std::int16_t tile) override;
    bool IsTileVisible(std::int16_t tile) override;
    void MarkTargets() override;
    void DrawCivilianMarker(TCivUnit* unit, std::int16_t top, std::int16_t left, std::int16_t highlight,
                            std::int16_t tile) override;
    void DrawArmyMarker(std::int16_t tile, const Rect& square, std::int16_t highlight) override;
    void DrawFleetMarker(std::int16_t tile, const Rect& square, std::int16_t highlight) override;

    // --- framework ---------------------------------------------------------------------
    void FinishCreate(std::int32_t context) override;
    void Free() override;
    void Draw(const Rect& area) override;

    // --- the close-up map's operations ------------------------------------------------
    // Outlines the union of the squares of the listed neighbours (NE, E, SE, SW, W, NW of
    // the tile under the pointer; -1 none), straight to the screen.
    virtual void DrawServiceOutline(const std::array<std::int16_t, 6>& tiles);
    virtual void ClearTileCache();
    virtual void ReleaseTileSlot(std::int16_t tile);
    virtual void InvalidateTile(std::int16_t tile);
    // Paints the tile's image into the strip at (left, top).
    virtual void DrawTile(std::int16_t tile, std::int16_t top, std::int16_t left);
    virtual void DrawCountryBorders(std::uint8_t bits, int left, int top, std::int16_t tile);
    virtual void DrawProvinceBorders(std::uint8_t bits, int left, int top, std::int16_t tile);
    virtual void DrawBorderSegment(int segment, int left, int top, int countryA, int countryB);
    virtual void DrawCoastBorders(int left, int top, std::int16_t tile);
    virtual void DrawBoundarySegment(int x1, int y1, int x2, int y2);
    virtual void DrawZoneBoundaries();
    // The tile at the middle of the shown area (column offset 4, row offset 3).
    virtual std::int16_t CentreTile();
    virtual void DoScrollTo(std::int16_t column, std::int16_t row, std::int16_t flag);
    // Edge scrolling by one step: 1 up, 2 down, 4 right, 8 left.
    virtual void ScrollByFlags(std::int16_t flags);

    // --- state -------------------------------------------------------------------------
    std::array<TileCacheEntry, kCacheSlots> fTileCache{};
    std::int32_t fStripBorrowed = 0;
    std::int32_t fShowProvinceNumbers = 0;
    // Tiles painted into the strip since the view was made.
    std::int32_t fCacheMisses = 0;
    // Fine scrolling's remembered half-steps (0 or 1 each).
    std::int16_t fHalfStepX = 0;
    std::int16_t fHalfStepY = 0;
    // The outline drawn last (-1 entries: none).
    std::array<std::int16_t, 6> fOutline{-1, -1, -1, -1, -1, -1};

    // The strip's pixels (image rows from the top); invalid before FinishCreate.
    pixel::Surface Strip() const;
    // The drawing world's pixels; invalid before FinishCreate.
    pixel::Surface DrawingWorld() const { return fDrawing.surface(); }
    // The strip's world, which a unit list borrows while fStripBorrowed is set; null before
    // FinishCreate.
    GWorldPtr StripWorld() const { return fStripWorld; }
    // The first column and the top row of the shown area.
    int TopRow() const { return fScroll.v / kTile; }
    int LeftColumn() const { return fScroll.h / kTile; }

protected:
    // Screen drawing, clipped to the view's global rectangle and the screen.
    void CopyWorldToScreen(const Rect& viewArea, int shiftX = 0, int shiftY = 0);
    void FrameOnScreen(const Rect& viewRect, std::uint8_t colour);
    void LineOnScreen(int x1, int y1, int x2, int y2, std::uint8_t colour);
    bool FineScrolling() const;
    // Text straight to the screen in the view's coordinates, clipped to the view.
    void TextOnScreen(const std::string& text, int x, int baseline);

private:
    // Finds a slot for the tile (searching on from `cursor`) and paints it; -1 when the
    // directory has no slot to give.
    int TakeSlot(std::int16_t tile, int row, int column, int& cursor);
    void FreeSlotsOutsideWindow();
    // A piece of a sheet into the strip slot at (left, top); index 16 transparent when asked.
    void PutPiece(GWorldPtr sheet, int sx, int sy, int width, int height, int left, int top, bool transparent);
    // The animation's current frame into the drawing world at its frame.
    void DrawAnimationFrame(TAnimation& animation);
    // Compiled tile sprite `index` into the strip slot at `left`.
    void DrawSprite(int index, int left);
    // The same onto the screen at a view point, clipped to the view.
    void PutPieceOnScreen(GWorldPtr sheet, int sx, int sy, int width, int height, int x, int y);
    // The tile's square copied from its strip slot to the screen (nothing without a slot).
    void RestoreTileOnScreen(std::int16_t tile);
    // The source rectangle of `from` to (dx, dy) of the screen, within ScreenClip; keyed
    // pixels are left out when `key` is 0..255.
    void BlitOnScreen(int dx, int dy, const pixel::Surface& from, const pixel::Rect& source, int key) const;
    void DrawSpecials(std::int16_t tile, int left, int top);
    void DrawTownNames(std::int16_t tile, int left, int top);

    GWorldPtr fStripWorld = nullptr; // 5760 x 64, 8-bit
    pixel::SurfaceBuffer fDrawing;
};
