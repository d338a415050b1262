#pragma once
// TOceanDialog: the overview map "DOOG" of the map screen. The whole 108 x 60 world at 16
// pixels a tile in a 512 x 448 view: 32 columns (33 partly) and 28 rows from the origin
// column C and row R. Even map rows sit half a tile left of odd ones; the map wraps east to
// west and R stays within 0..32.
//
// It draws the political map: every land tile in its owner's fill colour, jagged borders
// between owners in both owners' border colours, province lines inside a country, the
// marker and site symbols, the sea-zone boundaries, the zone names and the country names.
// The picture is composed in the view's own drawing surface and copied to the screen; the
// selection markers and the pointer frame go straight to the screen over it.

#include <array>
#include <cstdint>

#include "port/pixel/Draw.h"
#include "port/pixel/Surface.h"
#include "screens/map/WorldView.h"

class TZone;

class TOceanDialog : public TWorldView {
    KV_DECLARE_CLASS(TOceanDialog)

public:
    static constexpr int kTile = 16;
    static constexpr int kWidth = 512;
    static constexpr int kHeight = 448;
    static constexpr int kShownColumns = 32;
    static constexpr int kShownRows = 28;
    static constexpr int kMaxOriginRow = 60 - kShownRows; // 32
    static constexpr int kCountries = 23;
    // The view manager's colour ids of the sea (fill) and of the sea-zone boundaries.
    static constexpr std::int16_t kSeaColour = 50;
    static constexpr std::int16_t kBoundaryColour = 60;
    static constexpr std::int16_t kFrameColour = 63;
    // The x of the civilian marker (normal, blinking) in the symbol strip.
    static constexpr int kCivilianSprite = 224;
    static constexpr int kCivilianBlinkSprite = 240;
    static constexpr int kLastFleetMarker = 18;
    static constexpr int kPortLabelMarker = 14;

    TOceanDialog();
    TOceanDialog(const TOceanDialog& other);
    ~TOceanDialog() override;

    // --- owner colours --------------------------------------------------------------------
    // The palette index of an owner's fill and border; owners 23 and above are the sea.
    static std::uint8_t FillColour(int owner);
    static std::uint8_t BorderColour(int owner);

    // --- TWorldView ------------------------------------------------------------------------
    void DrawCivilianMarker(TCivUnit* unit, std::int16_t top, std::int16_t left, std::int16_t highlight,
                            std::int16_t tile) override;
    void DrawArmyMarker(std::int16_t tile, const Rect& square, std::int16_t highlight) override;
    void DrawFleetMarker(std::int16_t tile, const Rect& square, std::int16_t highlight) override;
    void MarkTargets() override;
    void TileToView(std::int16_t tile, Point scroll, std::int16_t& top, std::int16_t& left,
                    std::int16_t divisor) override;
    // The quadrant answered is the click kind: 1 on a national capital of the local power
    // or a minor nation in civilian mode, else 2.
    void ViewToTile(Point local, std::int16_t& column, std::int16_t& row, std::int16_t& quadrant) override;
    void CenterOnTile(std::int16_t tile) override;
    void ScrollToTile(std::int16_t tile) override;
    void ScrollTo(std::int16_t column, std::int16_t row) override;
    void RedrawTile(std::int16_t tile) override;
    bool IsTileVisible(std::int16_t tile) override;

    // --- framework -----------------------------------------------------------------------
    void FinishCreate(std::int32_t context) override;
    void Free() override;
    void Draw(const Rect& area) override;

    // --- the overview's operations -------------------------------------------------------
    // Each existing country's region: the union of its provinces' overview outlines.
    virtual void BuildCountryRegions();
    // The tile in the middle of the view (column C + 16, row R + 14); right after
    // CenterOnTile, the tile centred on, which near the top and bottom rows lies off the
    // middle (so zooming out and back in leaves the close-up map where it was).
    virtual std::int16_t CentreTile();
    void InvalidateTile(std::int16_t tile);
    // Invalidates the bounding rectangle of the zone's tiles (nothing when it has none).
    void InvalidateZone(const TZone* zone);
    // That rectangle in view pixels; false when no tile has the zone's owner code.
    bool ZoneBounds(const TZone* zone, Rect& box) const;
    // Edge scrolling by four columns or rows: 1 up, 2 down, 4 east, 8 west.
    void ScrollByFlags(std::int16_t flags);
    // The top-left corner of the tile's cell for any cell size and origin.
    static void TileToScreen(std::int16_t tile, Point& point, int cellSize, int originColumn, int originRow);

    std::int16_t OriginRow() const { return fOriginRow; }
    std::int16_t OriginColumn() const { return fOriginColumn; }
    RgnHandle CountryRegion(int country) const;
    // The composed picture (image rows from the top); invalid before the first Draw.
    pixel::Surface Drawing() const { return fDrawing.surface(); }

private:
    void FreeCountryRegions();
    // Steps 2..7 of the drawing, into the drawing surface, clipped to the area.
    void DrawLand(const pixel::DrawContext& dc);
    void DrawBorders(const pixel::DrawContext& dc);
    void DrawSymbols(const pixel::DrawContext& dc);
    void DrawZoneBoundaries(const pixel::DrawContext& dc);
    void DrawZoneNames(const pixel::DrawContext& dc, const Rect& area);
    void DrawCountryNames(const pixel::DrawContext& dc, const Rect& area);
    // The drawing surface's square copied to the screen.
    void CopyToScreen(const Rect& area);
    // A 16 x 16 piece of a strip (keyed) to the screen at a view point, clipped to the view.
    void SpriteOnScreen(GWorldPtr strip, int sx, int x, int y);
    void FillOnScreen(const Rect& square, std::uint8_t colour);

    std::int16_t fOriginRow = 0;
    std::int16_t fOriginColumn = 0;
    // The tile of the last CenterOnTile while no other scroll followed; -1 none.
    std::int16_t fCentredTile = -1;
    std::array<RgnHandle, kCountries> fCountryRegions{};
    pixel::SurfaceBuffer fDrawing;
};
