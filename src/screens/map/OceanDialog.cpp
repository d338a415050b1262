// The overview map: geometry, scrolling, the country regions, the markers drawn over the
// picture and the composition of the political map.

#include "screens/map/OceanDialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "economy/Country.h"
#include "gfx/QuickDraw.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/WorldHooks.h"
#include "port/pixel/Font.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewMgr.h"
#include "screens/map/MapDialog.h"

KV_IMPLEMENT_CLASS(TOceanDialog, TWorldView)

namespace {

constexpr int kTile = TOceanDialog::kTile;
constexpr int kColumns = HexGrid::kColumns;
constexpr int kRows = HexGrid::kRows;
// Every owner code from 23 up counts as sea for colours and borders; ZoneBounds compares the raw
// code instead, to tell one zone from another.
constexpr int kSeaOwner = 23;
constexpr std::uint8_t kKey = 16;
constexpr std::uint8_t kBackColour = 19;
constexpr std::uint8_t kWhite = 0;

// Fill and border palette indexes of the countries 0..22; the sea's (23) come from the
// view manager's colours.
constexpr std::array<std::uint8_t, 23> kFill{243, 42, 37, 29, 246, 140, 189, 10, 11, 13, 41, 222,
                                             223, 250, 44, 49, 51, 65, 72, 208, 205, 206, 207};
constexpr std::array<std::uint8_t, 23> kBorder{21, 45, 30, 28, 48, 174, 202, 125, 125, 125, 125, 226,
                                               226, 226, 226, 81, 81, 81, 81, 240, 240, 240, 240};

// The jag of a border edge, in four steps along it: -1 a tooth into the drawing tile's
// side, 1 a tooth into the neighbour's side, 0 the straight pair. The drawing tile's
// index modulo 4 picks the pattern.
constexpr std::array<std::array<int, 4>, 4> kJag{{{0, -1, 0, 1}, {1, 0, -1, 0}, {-1, 1, 0, 0}, {0, 0, 1, -1}}};

// Brings any column into the world: with 108 columns, -3 becomes 105 and 110 becomes 2.
int WrapColumn(int column) {
    column %= kColumns;
    return column < 0 ? column + kColumns : column;
}

// Rounds down for negative a, where plain division rounds towards zero: -1 over 16 gives -1, not
// 0. Without this a point just left of or above the view would fall into the first cell. b must be
// positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

const TileRec* MapTileAt(int tile) { return gMapMgr ? gMapMgr->GetTile(static_cast<std::int16_t>(tile)) : nullptr; }

int OwnerClass(const TileRec& rec) { return rec.fOwner >= kSeaOwner ? kSeaOwner : rec.fOwner; }

// A keyed 16-pixel-high piece of a strip into the context at (x, y).
void StripPiece(const pixel::DrawContext& dc, GWorldPtr strip, int sx, int width, int x, int y) {
    const pixel::Surface from = WorldPixels(strip);
    // A start outside the strip draws nothing, and the width is cut at the strip's end, so a
    // sprite offset past the last picture never reads beyond the pixels.
    if (!from.isValid() || sx < 0 || sx >= from.width()) return;
    dc.blit(x, y, from, pixel::Rect::FromSize(sx, 0, std::min(width, from.width() - sx), kTile), kKey);
}

// One border edge of a tile: `own` and `near` are the first pixels of the drawing tile's
// and the neighbour's lines, `step` the way along the edge, `inward` the way into the
// drawing tile, `length` the pixels along the edge.
struct Edge {
    pixel::Point own;
    pixel::Point near;
    pixel::Point step;
    pixel::Point inward;
    int length;
};

void DrawJaggedEdge(const pixel::DrawContext& dc, const Edge& e, std::uint8_t ownColour, std::uint8_t nearColour,
                    const std::array<int, 4>& jag) {
    for (int i = 0; i < e.length; ++i) {
        // Splits the edge into four equal steps whatever its length: 4 pixels each on a 16-pixel
        // side, 2 each on an 8-pixel half side.
        const int jog = jag[static_cast<std::size_t>(i * 4 / e.length)];
        const pixel::Point own{e.own.x + e.step.x * i, e.own.y + e.step.y * i};
        const pixel::Point near{e.near.x + e.step.x * i, e.near.y + e.step.y * i};
        dc.setPixel(own.x, own.y, ownColour);
        dc.setPixel(near.x, near.y, nearColour);
        // A tooth widens one side's line by a pixel into that side's own cell. On a west edge at x
        // the own line is at x with its tooth at x + 1, the neighbour's line is at x - 1 with its
        // tooth at x - 2.
        if (jog < 0) dc.setPixel(own.x + e.inward.x, own.y + e.inward.y, ownColour);
        if (jog > 0) dc.setPixel(near.x - e.inward.x, near.y - e.inward.y, nearColour);
    }
}

void DrawStraightEdge(const pixel::DrawContext& dc, const Edge& e, std::uint8_t colour) {
    for (int i = 0; i < e.length; ++i) dc.setPixel(e.own.x + e.step.x * i, e.own.y + e.step.y * i, colour);
}

// Text centred on x with its baseline at y.
void CentredText(const pixel::DrawContext& dc, const pixel::Font& font, const std::string& text, int x, int y,
                 std::uint8_t colour) {
    font.drawRun(dc, x - font.textWidth(text) / 2, y, text, colour);
}

// Whether text centred on x with its baseline at y may draw into the area: its box (the run's
// width by the font's cell) grown by the cell's height on each side, for slanted and
// emboldened letters and for accents that reach past the cell.
bool CentredTextMeets(const pixel::Font& font, const std::string& text, int x, int y, const Rect& area) {
    const int width = font.textWidth(text), margin = font.height();
    const Rect box = Rect::FromSize(x - width / 2 - margin, y - font.ascent() - margin, width + 2 * margin,
                                    font.height() + 2 * margin);
    return !box.intersect(area).isEmpty();
}

const pixel::Font& StyleFont(FontNumber font, std::int16_t face, std::int16_t size) {
    const TextStyle style{font, face, size, 0};
    return MakeFontFromStyle(&style);
}

} // namespace

// ---- construction -----------------------------------------------------------------------------

TOceanDialog::TOceanDialog() {
    fZoomDivisor = 4;
    fTileSize = kTile;
}

// The copy does not take over the other map's region handles: each destructor disposes of its own,
// so shared handles would be disposed of twice.
TOceanDialog::TOceanDialog(const TOceanDialog& other) : TWorldView(other) {
    fZoomDivisor = 4;
    fTileSize = kTile;
}

TOceanDialog::~TOceanDialog() { FreeCountryRegions(); }

// The regions are built after the base has finished, and the zoom divisor and tile size are set
// again so that this map's values hold whatever the base step left in them.
void TOceanDialog::FinishCreate(std::int32_t context) {
    TWorldView::FinishCreate(context);
    BuildCountryRegions();
    fZoomDivisor = 4;
    fTileSize = kTile;
}

void TOceanDialog::Free() {
    FreeCountryRegions();
    TWorldView::Free();
}

// Clears each handle after disposing of it, so the repeated calls from Free, the destructor and a
// rebuild find nothing left to dispose of.
void TOceanDialog::FreeCountryRegions() {
    for (RgnHandle& region : fCountryRegions) {
        if (region) DisposeRgn(region);
        region = nullptr;
    }
}

// Null for a number out of range and for a country that did not exist when the regions were built.
// The map keeps ownership of the handle, and the next rebuild disposes of it, so callers must not
// hold on to it.
RgnHandle TOceanDialog::CountryRegion(int country) const {
    return country >= 0 && country < kCountries ? fCountryRegions[static_cast<std::size_t>(country)] : nullptr;
}

// Joins the outlines of all provinces a country owns into one region. It reads ownership once, so
// the regions go stale when a province changes hands until this runs again.
void TOceanDialog::BuildCountryRegions() {
    FreeCountryRegions();
    for (int k = 0; k < kCountries; ++k) {
        if (Country(k) == nullptr) continue;
        RgnHandle region = NewRgn();
        // The managers are tested in the loop condition, so without them an existing country still
        // gets a region, only an empty one, as does a country without provinces.
        for (int p = 0; gMapMgr && gMacViewMgr && p < kProvinceCount; ++p) {
            const ProvinceRec* province = gMapMgr->GetProvince(static_cast<std::int16_t>(p));
            RgnHandle outline = gMacViewMgr->ProvinceRegion(p);
            if (province && outline && province->fOwner == k) UnionRgn(region, outline, region);
        }
        fCountryRegions[static_cast<std::size_t>(k)] = region;
    }
}

// ---- colours ----------------------------------------------------------------------------------

std::uint8_t TOceanDialog::FillColour(int owner) {
    if (owner >= 0 && owner < kSeaOwner) return kFill[static_cast<std::size_t>(owner)];
    // Looked up on the first call and kept for the rest of the run; later changes to the view
    // manager's colours do not reach it. Negative owners land here too.
    static const auto sea = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kSeaColour));
    return sea;
}

std::uint8_t TOceanDialog::BorderColour(int owner) {
    if (owner >= 0 && owner < kSeaOwner) return kBorder[static_cast<std::size_t>(owner)];
    static const auto sea = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kBoundaryColour));
    return sea;
}

// ---- geometry ---------------------------------------------------------------------------------

void TOceanDialog::TileToScreen(std::int16_t tile, Point& point, int cellSize, int originColumn, int originRow) {
    const int column = tile % kColumns;
    const int row = tile / kColumns;
    // Wraps the distance from the origin, so tiles past the world's east end continue on the
    // right. With 108 columns, origin 100 and 16-pixel cells, column 5 is 13 cells along, at 208.
    // A column just west of the origin comes out at the far right instead of at a negative x.
    const int left = ((column - originColumn) % kColumns + kColumns) % kColumns * cellSize;
    // Even rows stand half a cell further left: the same tile on an even row is at 200, and the
    // origin column itself starts at -8. ViewToTile, ForShownTiles and ZoneBounds must keep the
    // same offset.
    point.h = left - (row % 2 == 0 ? cellSize / 2 : 0);
    point.v = (row - originRow) * cellSize;
}

void TOceanDialog::TileToView(std::int16_t tile, Point scroll, std::int16_t& top, std::int16_t& left, std::int16_t) {
    Point at;
    // The scroll is in pixels, so it is divided back into an origin in tiles: 1600 across means
    // column 100.
    TileToScreen(tile, at, kTile, scroll.h / kTile, scroll.v / kTile);
    top = static_cast<std::int16_t>(at.v);
    left = static_cast<std::int16_t>(at.h);
}

void TOceanDialog::ViewToTile(Point local, std::int16_t& column, std::int16_t& row, std::int16_t& quadrant) {
    // The row has to be found first, because its parity decides the sideways shift.
    int r = FloorDiv(local.v, kTile) + fOriginRow;
    // Undoes the half-cell offset of even rows: x 10 becomes 18 and falls in the second cell,
    // which on such a row does start at 8. Negative x still rounds down to the cell on the left.
    const int x = r % 2 == 0 ? local.h + kTile / 2 : local.h;
    int c = FloorDiv(x, kTile) + fOriginColumn;
    WrapColumnRow(c, r);
    column = static_cast<std::int16_t>(c);
    row = static_cast<std::int16_t>(r);
    quadrant = 2;
    const TileRec* rec = MapTileAt(TileIndex(c, r));
    // The quadrant is 2 except on a national capital in civilian mode, where a minor nation's
    // capital or the local player's own gives 1. Another great power's capital keeps 2.
    if (rec && MapScreen().Mode() == kMapModeCivilian && (rec->fSite & kSiteNationalCapital) != 0) {
        const bool minor = rec->fOwner >= kFirstMinorNation && rec->fOwner <= kLastCountry;
        if (minor || rec->fOwner == LocalGreatPower()) quadrant = 1;
    }
}

std::int16_t TOceanDialog::CentreTile() {
    // The remembered tile is preferred because the row clamp in ScrollTo can leave a tile near the
    // top or bottom away from the middle; working back from the origin would then name a different
    // tile.
    if (fCentredTile >= 0) return fCentredTile;
    return WrappedTile(fOriginColumn + kShownColumns / 2, fOriginRow + kShownRows / 2);
}

bool TOceanDialog::IsTileVisible(std::int16_t tile) {
    if (!TileOnMap(tile)) return false;
    const int row = tile / kColumns;
    int column = tile % kColumns;
    // Continues the column count past the seam so that one comparison is enough: with 108 columns
    // and origin 100, column 3 becomes 111 and is tested against 100 plus the shown columns.
    if (column < fOriginColumn) column += kColumns;
    return row >= fOriginRow && row < fOriginRow + kShownRows && column < fOriginColumn + kShownColumns;
}

// ---- scrolling ----------------------------------------------------------------------------------

void TOceanDialog::ScrollTo(std::int16_t column, std::int16_t row) {
    // Any scroll forgets the centred tile; CenterOnTile sets it again afterwards.
    fCentredTile = -1;
    fOriginColumn = static_cast<std::int16_t>(WrapColumn(column));
    // Columns wrap but rows stop at the world's ends, so a row asked for above 0 or below
    // kMaxOriginRow is quietly moved to the limit.
    fOriginRow = static_cast<std::int16_t>(std::clamp<int>(row, 0, kMaxOriginRow));
    fScroll = Point{fOriginColumn * kTile, fOriginRow * kTile};
    // The mini-map places its picture by this tile, so it must be written before the mini-map is
    // asked to redraw.
    if (gMapMgr) gMapMgr->fViewTile = static_cast<std::int16_t>(fOriginColumn + fOriginRow * kColumns);
    // A map that is not in a view tree takes the new origin but asks for no drawing.
    if (GetSuperView() == nullptr) return;
    const Rect all{0, 0, kWidth, kHeight};
    InvalidateRect(&all);
    MapScreen().RedrawMiniMap();
}

void TOceanDialog::CenterOnTile(std::int16_t tile) {
    if (!TileOnMap(tile)) return;
    // The column may go negative here; ScrollTo wraps it, and clamps the row.
    ScrollTo(static_cast<std::int16_t>(tile % kColumns - kShownColumns / 2),
             static_cast<std::int16_t>(tile / kColumns - kShownRows / 2));
    // Must follow ScrollTo, which resets it to -1.
    fCentredTile = tile;
}

void TOceanDialog::ScrollToTile(std::int16_t tile) {
    if (!TileOnMap(tile)) return;
    ScrollTo(static_cast<std::int16_t>(tile % kColumns), static_cast<std::int16_t>(tile / kColumns));
}

void TOceanDialog::ScrollByFlags(std::int16_t flags) {
    constexpr int kStep = 4;
    int column = fOriginColumn;
    int row = fOriginRow;
    // Horizontal and vertical flags combine into a diagonal step, while right wins over left and
    // up over down if both are set. Each step is four tiles.
    if (flags & 4) {
        column += kStep;
    } else if (flags & 8) {
        column -= kStep;
    }
    if (flags & 1) {
        row -= kStep;
    } else if (flags & 2) {
        row += kStep;
    }
    ScrollTo(static_cast<std::int16_t>(column), static_cast<std::int16_t>(row));
    // Climbs to the top of the view tree and updates from there, so other views in the tree can be
    // redrawn along with this one instead of waiting.
    TView* root = this;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    root->Update();
}

// ---- invalidation -------------------------------------------------------------------------------

void TOceanDialog::RedrawTile(std::int16_t tile) {
    if (!TileOnMap(tile)) return;
    const Rect square = TileSquare(tile);
    InvalidateRect(&square);
}

void TOceanDialog::InvalidateTile(std::int16_t tile) { RedrawTile(tile); }

// Scans the whole map for tiles with the zone's owner code and grows one box around their cells,
// in view coordinates. Without a matching tile it returns false and leaves the box untouched, so
// callers must test the result first.
bool TOceanDialog::ZoneBounds(const TZone* zone, Rect& box) const {
    if (zone == nullptr || gMapMgr == nullptr) return false;
    bool any = false;
    for (int tile = 0; tile < HexGrid::kTiles; ++tile) {
        const TileRec* rec = MapTileAt(tile);
        if (rec == nullptr || rec->fOwner != zone->fOwnerCode) continue;
        const int row = tile / kColumns;
        // Columns in half tiles from the origin; even rows start half a tile further left.
        const int half = 2 * WrapColumn(tile % kColumns - fOriginColumn) - (row % 2 == 0 ? 1 : 0);
        // Matches TileToScreen: with 108 columns and origin 100, column 5 on an even row gives 2 *
        // 13 - 1 = 25 half tiles, or x 200.
        const Rect cell = Rect::FromSize(half * (kTile / 2), (row - fOriginRow) * kTile, kTile, kTile);
        box = any ? Rect{std::min(box.left, cell.left), std::min(box.top, cell.top), std::max(box.right, cell.right),
                         std::max(box.bottom, cell.bottom)}
                  : cell;
        any = true;
    }
    return any;
}

void TOceanDialog::InvalidateZone(const TZone* zone) {
    Rect box;
    if (ZoneBounds(zone, box)) InvalidateRect(&box);
}

// ---- straight to the screen ---------------------------------------------------------------------

void TOceanDialog::CopyToScreen(const Rect& area) {
    const pixel::Surface& screen = GetScreenSurface();
    const pixel::Surface& drawing = fDrawing.surface();
    if (!screen.isValid() || !drawing.isValid()) return;
    // Limits the copy to both the view and the drawing, since either may be the smaller.
    const Rect part = area.intersect(Rect{0, 0, fSize.h, fSize.v}).intersect(Rect{0, 0, kWidth, kHeight});
    if (part.isEmpty()) return;
    const pixel::Rect whole = part.offset(fGlobalOrigin.h, fGlobalOrigin.v);
    for (const pixel::Rect& shown : ScreenClip().rects()) {
        const pixel::Rect target = whole.intersect(shown);
        if (target.isEmpty()) continue;
        // The visible piece is in screen coordinates; taking the view's origin off again gives the
        // matching place in the drawing.
        pixel::Blit(screen, target.left, target.top, drawing, target.offset(-fGlobalOrigin.h, -fGlobalOrigin.v));
    }
}

// Paints on the screen only and leaves fDrawing as it was, so copying the same square from the
// drawing takes the sprite away again.
void TOceanDialog::SpriteOnScreen(GWorldPtr strip, int sx, int x, int y) {
    const pixel::Surface& screen = GetScreenSurface();
    if (!screen.isValid()) return;
    pixel::DrawContext dc(screen);
    dc.setClip(ScreenClip());
    StripPiece(dc, strip, sx, kTile, x + fGlobalOrigin.h, y + fGlobalOrigin.v);
}

void TOceanDialog::FillOnScreen(const Rect& square, std::uint8_t colour) {
    const pixel::Surface& screen = GetScreenSurface();
    if (!screen.isValid()) return;
    const Rect part = square.intersect(Rect{0, 0, fSize.h, fSize.v});
    if (part.isEmpty()) return;
    pixel::DrawContext dc(screen);
    dc.setClip(ScreenClip());
    dc.fillRect(part.offset(fGlobalOrigin.h, fGlobalOrigin.v), colour);
}

// ---- markers -------------------------------------------------------------------------------------

void TOceanDialog::DrawCivilianMarker(TCivUnit*, std::int16_t top, std::int16_t left, std::int16_t,
                                      std::int16_t tile) {
    GWorldPtr symbols = gMacViewMgr ? gMacViewMgr->fStrip1380 : nullptr;
    // In a non-zero phase the blink sprite goes over what is there. Phase 0 first fills the square
    // with the owner's colour, because keyed sprites leave the old picture showing through their
    // gaps.
    if (fBlinkPhase != 0) {
        SpriteOnScreen(symbols, kCivilianBlinkSprite, left, top);
        return;
    }
    const TileRec* rec = MapTileAt(tile);
    FillOnScreen(Rect::FromSize(left, top, kTile, kTile), FillColour(rec ? OwnerClass(*rec) : kSeaOwner));
    SpriteOnScreen(symbols, kCivilianSprite, left, top);
}

void TOceanDialog::DrawArmyMarker(std::int16_t tile, const Rect& square, std::int16_t) {
    const TileRec* rec = MapTileAt(tile);
    // A tile record exists only when gMapMgr does, so the null test on rec also guards the call
    // after it; the order of the two tests matters. A province without units draws no marker.
    if (rec == nullptr || gMapMgr->FirstUnitInProvince(rec->fProvince) == nullptr) return;
    GWorldPtr symbols = gMacViewMgr ? gMacViewMgr->fStrip1380 : nullptr;
    const int x = gMapMgr->SiteLabelSpriteOffset(tile);
    if (fBlinkPhase != 0) {
        // The blinking picture stands one tile to the right of the steady one in the strip.
        SpriteOnScreen(symbols, x + kTile, square.left, square.top);
        return;
    }
    FillOnScreen(Rect::FromSize(square.left, square.top, kTile, kTile), FillColour(OwnerClass(*rec)));
    SpriteOnScreen(symbols, x, square.left, square.top);
}

void TOceanDialog::DrawFleetMarker(std::int16_t tile, const Rect& square, std::int16_t) {
    const TileRec* rec = MapTileAt(tile);
    if (rec == nullptr || rec->fMarker < 0 || rec->fMarker > kLastFleetMarker) return;
    GWorldPtr markers = gMacViewMgr ? gMacViewMgr->fStrip1381 : nullptr;
    // For a marker at strip offset x, the blink picture is at x + 16. The two upper pieces follow
    // at 32 and 48 further on, so the steady and blinking sets interleave and the same offsets
    // serve both phases.
    int x = kTile * rec->fMarker;
    if (fBlinkPhase != 0) {
        x += kTile;
    } else {
        FillOnScreen(Rect::FromSize(square.left, square.top, kTile, kTile), FillColour(OwnerClass(*rec)));
    }
    SpriteOnScreen(markers, x, square.left, square.top);
    if (rec->fMarker == kPortLabelMarker) return;
    // The upper pieces stand one row up, half a tile to each side, which is where the two
    // neighbouring hexes of that row lie. A port label has none and returns before them.
    SpriteOnScreen(markers, x + 2 * kTile, square.left - kTile / 2, square.top - kTile);
    SpriteOnScreen(markers, x + 4 * kTile, square.left + kTile / 2, square.top - kTile);
}

void TOceanDialog::MarkTargets() {
    if (MapScreen().Mode() != kMapModeCivilian) return;
    // The old frame is removed by copying the clean square from the drawing. This comes before the
    // test of the cursor, so the frame also goes when the pointer moves to a tile that allows
    // nothing.
    if (TileOnMap(fLastTile)) CopyToScreen(TileSquare(fLastTile));
    if (fCursorId == kMapCursorArrow || fCursorId == kMapCursorNotAllowed || !TileOnMap(fHoverTile)) return;
    const pixel::Surface& screen = GetScreenSurface();
    if (!screen.isValid()) return;
    pixel::DrawContext dc(screen);
    dc.setClip(ScreenClip());
    const auto colour = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kFrameColour));
    dc.frameRect(TileSquare(fHoverTile).offset(fGlobalOrigin.h, fGlobalOrigin.v), colour);
}

// ---- drawing -------------------------------------------------------------------------------------

void TOceanDialog::Draw(const Rect& area) {
    // The off-screen picture is made at the first draw and kept, because MarkTargets later
    // restores squares from it.
    if (!fDrawing.surface().isValid()) fDrawing = pixel::SurfaceBuffer(kWidth, kHeight, 8, true);
    const Rect part = area.intersect(Rect{0, 0, kWidth, kHeight});
    if (part.isEmpty()) return;
    pixel::DrawContext dc(fDrawing.surface());
    // The steps below walk all shown tiles and rely on this clip to leave the rest of the picture
    // alone. Their order matters: each paints over the one before.
    dc.setClip(pixel::Region(part));
    // 1. The sea.
    dc.fillRect(part, FillColour(kSeaOwner));
    if (gMapMgr != nullptr && !gMapMgr->fTiles.empty()) {
        DrawLand(dc);
        DrawBorders(dc);
        DrawSymbols(dc);
        DrawZoneBoundaries(dc);
        DrawZoneNames(dc, part);
        DrawCountryNames(dc, part);
    }
    CopyToScreen(part);
}

namespace {

// Calls draw(tile, x, y) for every map tile whose cell lies in the view or one cell around
// it; x and y are the cell's top-left corner.
template <class F> void ForShownTiles(int originColumn, int originRow, int extra, F&& draw) {
    for (int r = -extra; r < TOceanDialog::kShownRows + extra; ++r) {
        const int row = originRow + r;
        if (row < 0 || row >= kRows) continue;
        // Goes one column further than the count because even rows start half a tile to the left
        // and would leave a gap at the right edge. Rows beyond the world's top or bottom are
        // skipped, not wrapped.
        for (int c = -extra; c <= TOceanDialog::kShownColumns + extra; ++c) {
            const int tile = TileIndex(WrapColumn(originColumn + c), row);
            draw(tile, c * kTile - (row % 2 == 0 ? kTile / 2 : 0), r * kTile);
        }
    }
}

} // namespace

void TOceanDialog::DrawLand(const pixel::DrawContext& dc) {
    // 2. Each land tile in its owner's colour.
    ForShownTiles(fOriginColumn, fOriginRow, 0, [&](int tile, int x, int y) {
        const TileRec* rec = MapTileAt(tile);
        // Sea tiles are left out because the whole area already has the sea's colour.
        if (rec == nullptr || rec->fTerrain == kTerrainSea) return;
        dc.fillRect(pixel::Rect::FromSize(x, y, kTile, kTile), FillColour(OwnerClass(*rec)));
    });
}

void TOceanDialog::DrawBorders(const pixel::DrawContext& dc) {
    // 3. Each tile draws its west, east, south-west and south-east edges.
    ForShownTiles(fOriginColumn, fOriginRow, 1, [&](int tile, int x, int y) {
        const TileRec* rec = MapTileAt(tile);
        if (rec == nullptr) return;
        const std::array<std::int16_t, 6> near = HexNeighbours(tile);
        const int owner = OwnerClass(*rec);
        const Edge edges[] = {
            {{x, y}, {x - 1, y}, {0, 1}, {1, 0}, kTile},                                     // west
            {{x + kTile - 1, y}, {x + kTile, y}, {0, 1}, {-1, 0}, kTile},                    // east
            {{x + kTile / 2, y + kTile - 1}, {x + kTile / 2, y + kTile}, {1, 0}, {0, -1}, kTile / 2}, // south-east
            {{x, y + kTile - 1}, {x, y + kTile}, {1, 0}, {0, -1}, kTile / 2},                // south-west
        };
        // Must stay in the same order as the edges above, since one index picks both.
        const int directions[] = {kHexW, kHexE, kHexSE, kHexSW};
        for (int i = 0; i < 4; ++i) {
            const TileRec* other = MapTileAt(near[static_cast<std::size_t>(directions[i])]);
            if (other == nullptr) continue;
            const int otherOwner = OwnerClass(*other);
            // Owners are compared by class, so two sea tiles of different zones get no jagged
            // border. Between countries both sides are painted, each in its own colour; between
            // provinces of one owner a single plain line on this tile's side is enough.
            if (otherOwner != owner) {
                DrawJaggedEdge(dc, edges[i], BorderColour(owner), BorderColour(otherOwner),
                               kJag[static_cast<std::size_t>(tile % 4)]);
            } else if (other->fProvince != rec->fProvince) {
                DrawStraightEdge(dc, edges[i], BorderColour(owner));
            }
        }
    });
}

void TOceanDialog::DrawSymbols(const pixel::DrawContext& dc) {
    // 4. Marker symbols, else site symbols.
    GWorldPtr markers = gMacViewMgr ? gMacViewMgr->fStrip1381 : nullptr;
    GWorldPtr symbols = gMacViewMgr ? gMacViewMgr->fStrip1380 : nullptr;
    ForShownTiles(fOriginColumn, fOriginRow, 0, [&](int tile, int x, int y) {
        const TileRec* rec = MapTileAt(tile);
        if (rec == nullptr) return;
        // A marker replaces the site symbol, so a capital or port tile that carries one shows only
        // the marker.
        if (rec->fMarker >= 0) {
            StripPiece(dc, markers, kTile * rec->fMarker, kTile, x, y);
        } else if ((rec->fSite & (kSiteNationalCapital | kSiteProvinceCapital | kSitePort)) != 0) {
            StripPiece(dc, symbols, gMapMgr->SiteLabelSpriteOffset(tile), kTile, x, y);
        }
    });
}

void TOceanDialog::DrawZoneBoundaries(const pixel::DrawContext& dc) {
    // 5. Half-tile columns from the origin's even-row left edge, rows from the origin row.
    if (gOcean == nullptr) return;
    constexpr int kHalfColumns = 2 * kColumns;
    // The extra 1 is the half tile by which even rows start left of the view: with origin 100 the
    // shift is 201, so half column 200 lies at -1, which is x -8.
    const int shift = 2 * fOriginColumn + 1;
    const auto colour = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kBoundaryColour));
    for (const ZoneSegment& s : gOcean->fSegments) {
        int x1 = ((s.x1 - shift) % kHalfColumns + kHalfColumns) % kHalfColumns;
        int x2 = ((s.x2 - shift) % kHalfColumns + kHalfColumns) % kHalfColumns;
        // Wrapping can throw the two ends of a short segment to opposite sides. With 216 half
        // columns, ends at 215 and 0 become -1 and 0, and the line runs 8 pixels instead of across
        // the whole view.
        if (std::abs(x1 - x2) > kColumns) (x1 > x2 ? x1 : x2) -= kHalfColumns;
        DrawLineWithEnd(dc, pixel::Point{x1 * (kTile / 2), (s.y1 - fOriginRow) * kTile},
                        pixel::Point{x2 * (kTile / 2), (s.y2 - fOriginRow) * kTile}, colour);
    }
}

void TOceanDialog::DrawZoneNames(const pixel::DrawContext& dc, const Rect& area) {
    // 6. Each labelled zone's name under its label cell's centre, wherever it meets the area
    // (drawn clipped to it: a name lying partly in the area is drawn again whole there).
    if (gOcean == nullptr) return;
    const pixel::Font& font = StyleFont(kLightweFont, 2, 9);
    for (const TZone* zone : gOcean->fZones) {
        if (zone == nullptr || !TileOnMap(zone->fCentreTile)) continue;
        Point at;
        TileToScreen(zone->fCentreTile, at, kTile, fOriginColumn, fOriginRow);
        const Point centre{at.h + kTile / 2, at.v + kTile / 2};
        std::string name;
        zone->GetName(name);
        // The baseline here must be the same as in the drawing call below, or names would be
        // skipped that still reach into the area.
        if (!CentredTextMeets(font, name, centre.h, centre.v + kTile, area)) continue;
        CentredText(dc, font, name, centre.h, centre.v + kTile, zone->IsPortZone() ? kWhite : kBackColour);
    }
}

void TOceanDialog::DrawCountryNames(const pixel::DrawContext& dc, const Rect& area) {
    // 7. Each country's name on its centre tile, over a shadow, wherever it meets the area.
    const pixel::Font& font = StyleFont(kLightweFont, 65, 12);
    for (int k = 0; k < kCountries; ++k) {
        TCountry* country = Country(k);
        if (country == nullptr) continue;
        const std::int32_t tile = country->GetCenterTile();
        if (!TileOnMap(tile)) continue;
        Point at;
        TileToScreen(static_cast<std::int16_t>(tile), at, kTile, fOriginColumn, fOriginRow);
        const Point centre{at.h + kTile / 2, at.v + kTile / 2};
        std::string name;
        country->GetName(name);
        // The shadow lies one pixel right and down.
        if (!CentredTextMeets(font, name, centre.h, centre.v, area) &&
            !CentredTextMeets(font, name, centre.h + 1, centre.v + 1, area))
            continue;
        // The shadow goes first so that the white letters lie on top of it.
        CentredText(dc, font, name, centre.h + 1, centre.v + 1, kBackColour);
        CentredText(dc, font, name, centre.h, centre.v, kWhite);
    }
}
