// The close-up map's geometry, scrolling, tile cache directory and pointer feedback. Its
// drawing is in MapDrawing.cpp.

#include "screens/map/MapDialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "framework/Animator.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"
#include "map/HexGeometry.h"
#include "port/pixel/Draw.h"
#include "port/pixel/Region.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "map/WorldHooks.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"
#include "screens/ViewMgr.h"
#include "services/Preferences.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TMapDialog, TWorldView)

namespace {

constexpr int kColumns = HexGrid::kColumns;
constexpr int kRows = HexGrid::kRows;
constexpr int kEngineer = 4;
// The kind used when no civilian is selected; it must differ from kEngineer so that MarkTargets
// then offers no outline.
constexpr int kNoCivilianKind = 9;
constexpr std::uint8_t kNoServiceArea = 255;
constexpr std::uint8_t kNoSlot = 255;

// The remainder keeps the sign of a negative column, hence the correction: -1 becomes 107, and 110
// becomes 2.
int WrapColumn(int column) {
    column %= kColumns;
    return column < 0 ? column + kColumns : column;
}

// The drawing world of the last close-up map freed, kept for the next: the map screen is
// made anew every turn, and a fresh world of this size costs its pages again each time.
pixel::SurfaceBuffer& KeptDrawingWorld() {
    static pixel::SurfaceBuffer kept;
    return kept;
}

// A drawing world all of index 0, the kept one when there is one.
pixel::SurfaceBuffer TakeDrawingWorld() {
    pixel::SurfaceBuffer world = std::move(KeptDrawingWorld());
    // The kept buffer is set to an empty one explicitly, so the next call does not depend on what
    // the move left behind.
    KeptDrawingWorld() = pixel::SurfaceBuffer{};
    const pixel::Surface& surface = world.surface();
    // A kept world is reused only if its size, depth and row order all match; otherwise, as on the
    // first call, a new one is made.
    if (!surface.isValid() || surface.width() != TMapDialog::kWorldWidth ||
        surface.height() != TMapDialog::kWorldHeight || surface.depth() != 8 || !surface.topDown())
        return pixel::SurfaceBuffer(TMapDialog::kWorldWidth, TMapDialog::kWorldHeight, 8, true);
    // The reused world still holds the last map's picture, so it is cleared to match a new one.
    std::fill(world.bytes().begin(), world.bytes().end(), std::uint8_t{0});
    return world;
}


} // namespace

void DrawLineWithEnd(const pixel::DrawContext& context, pixel::Point from, pixel::Point to, std::uint8_t colour) {
    context.line(from, to, 1, colour);
    // The second segment starts at the end point and is one pixel long, which puts down the end
    // pixel whichever way the first one ran.
    context.line(to, pixel::Point{to.x + 1, to.y}, 1, colour);
}

// ---- construction -----------------------------------------------------------------------------

TMapDialog::TMapDialog() {
    fZoomDivisor = 1;
    fTileSize = kTile;
    const int tile = gMapMgr ? gMapMgr->fViewTile : 0;
    // Splits the remembered tile into column and row: tile 1190 is 11 * 108 + 2, so column 2, row
    // 11. Without a map manager the view starts at tile 0.
    ScrollTo(static_cast<std::int16_t>(tile % kColumns), static_cast<std::int16_t>(tile / kColumns));
}

// Copies only the base part and the province number setting. The strip, the drawing world and the
// cache directory start empty, so two dialogs never own the same strip; the copy gets its own in
// FinishCreate.
TMapDialog::TMapDialog(const TMapDialog& other) : TWorldView(other), fShowProvinceNumbers(other.fShowProvinceNumbers) {}

TMapDialog::~TMapDialog() { DisposeGWorld(fStripWorld); }

void TMapDialog::FinishCreate(std::int32_t context) {
    TWorldView::FinishCreate(context);
    fZoomDivisor = 1;
    fTileSize = kTile;
    // A repeated call replaces the strip but only clears a drawing world that is already there.
    DisposeGWorld(fStripWorld);
    fStripWorld = MakeOffscreenWorld(8, Rect{0, 0, kCacheSlots * kTile, kTile});
    if (!fDrawing.surface().isValid()) {
        fDrawing = TakeDrawingWorld();
    } else {
        std::fill(fDrawing.bytes().begin(), fDrawing.bytes().end(), std::uint8_t{0});
    }
    // The new strip holds no painted tiles. Labels left in the tile records by an earlier map
    // would name slots without an image, so they go together with the directory.
    ClearTileCache();
}

void TMapDialog::Free() {
    DisposeGWorld(fStripWorld);
    // The destructor disposes of fStripWorld too, so the pointer must be null after this.
    fStripWorld = nullptr;
    // Hands the drawing world on to the next map before the member is emptied; an invalid one must
    // not replace a kept one.
    if (fDrawing.surface().isValid()) KeptDrawingWorld() = std::move(fDrawing);
    fDrawing = pixel::SurfaceBuffer{};
    if (gAnimator) gAnimator->RemoveAllAnimations();
    TWorldView::Free();
}

// ---- geometry ---------------------------------------------------------------------------------

void TMapDialog::TileToView(std::int16_t tile, Point scroll, std::int16_t& top, std::int16_t& left,
                            std::int16_t divisor) {
    int y = 0;
    int x = 0;
    TileToViewPixel(tile, scroll.h, scroll.v, y, x, divisor);
    top = static_cast<std::int16_t>(y);
    left = static_cast<std::int16_t>(x);
}

void TMapDialog::ViewToTile(Point local, std::int16_t& column, std::int16_t& row, std::int16_t& quadrant) {
    // From here on the point is in plane pixels, counted from tile 0's corner and not from the
    // view's.
    const int x = local.h + fScroll.h;
    const int y = local.v + fScroll.v;
    constexpr double kInverse = 1.0 / kTile;
    int r = static_cast<int>(y * kInverse);
    const bool oddBefore = (r & 1) != 0;
    // A tile of an odd row starts 32 pixels further right. Adding half a tile and taking one
    // column off equals subtracting half a tile, but keeps the truncated value from going negative
    // near the left edge: x = 10 gives 42 / 64 = 0, less 1 is -1, which wraps to column 107; x =
    // 100 gives 2 - 1 = 1.
    int c = oddBefore ? static_cast<int>((x + kTile / 2) * kInverse) - 1 : static_cast<int>(x * kInverse);
    c = WrapColumn(c);
    r = std::clamp(r, 0, kRows - 1);
    // Remainder within 0..63 for negative positions too: -1 gives 63.
    const auto mod = [](int a) { return ((a % kTile) + kTile) % kTile; };
    const int vertical = mod(y);
    const int horizontal = (r % 2 == 1) ? mod(x + kTile / 2) - 1 : mod(x);
    const bool left = horizontal < kTile / 2;
    const bool upper = vertical < kTile / 2;
    // Quadrants run clockwise from the lower left: 1 lower left, 2 upper left, 3 upper right, 4
    // lower right.
    quadrant = static_cast<std::int16_t>(left ? (upper ? 2 : 1) : (upper ? 3 : 4));
    column = static_cast<std::int16_t>(c);
    row = static_cast<std::int16_t>(r);
}

bool TMapDialog::IsTileVisible(std::int16_t tile) {
    if (!TileOnMap(tile)) return false;
    const Rect square = TileSquare(tile);
    // A tile that shows only in part counts as visible.
    return !square.intersect(Rect{0, 0, fSize.h, fSize.v}).isEmpty();
}

std::int16_t TMapDialog::CentreTile() {
    // The same offsets as in CenterOnTile, added instead of subtracted. The column can pass the
    // east edge: left column 105 gives 109, which wraps to 1.
    const int column = WrapColumn(fScroll.h / kTile + 4);
    const int row = std::clamp(fScroll.v / kTile + 3, 0, kRows - 1);
    return static_cast<std::int16_t>(column + row * kColumns);
}

// ---- scrolling ------------------------------------------------------------------------------

void TMapDialog::DoScrollTo(std::int16_t column, std::int16_t row, std::int16_t /*flag*/) {
    int c = column;
    // Corrects by one turn only, so callers must pass a column within one world width of the valid
    // range. CenterOnTile goes as low as -4, which becomes 104.
    if (c < 0) {
        c += kColumns;
    } else if (c > kColumns - 1) {
        c -= kColumns;
    }
    // With the top row at most 53, the seven rows shown end at row 59, the last of the world; rows
    // do not wrap.
    const int r = std::clamp<int>(row, 0, kMaxTopRow);
    // The old position is needed below to work out how far the picture moved.
    const Point old = fScroll;
    fScroll = Point{c * kTile, r * kTile};
    // Stores the corrected column and row, so the next map opens where this one really stood.
    if (gMapMgr) gMapMgr->fViewTile = static_cast<std::int16_t>(c + r * kColumns);
    if (GetSuperView() != nullptr) {
        InvalidateRect(nullptr);
        MapScreen().RedrawMiniMap();
    }
    // Animations move against the scroll: one column to the right gives 0 - 64 = -64, so their
    // frames go 64 pixels left. The rectangle is the view plus one tile on each side, the same
    // area the drawing world covers.
    if (gAnimator)
        gAnimator->ScrollAnimations(old.h - fScroll.h, old.v - fScroll.v, Rect{-kTile, -kTile, kWidth + kTile, kHeight + kTile});
}

void TMapDialog::ScrollTo(std::int16_t column, std::int16_t row) { DoScrollTo(column, row, 0); }

void TMapDialog::CenterOnTile(std::int16_t tile) {
    if (!TileOnMap(tile)) return;
    // Near the west edge the column goes negative and DoScrollTo wraps it; near the top or bottom
    // its row limit wins and the tile is not centred. Tile 110 (column 2, row 1) asks for -2 and
    // -2 and gets 106 and 0.
    ScrollTo(static_cast<std::int16_t>(tile % kColumns - 4), static_cast<std::int16_t>(tile / kColumns - 3));
    const Rect all{0, 0, kWidth - 1, kHeight - 1};
    InvalidateRect(&all);
}

void TMapDialog::ScrollToTile(std::int16_t tile) {
    if (!TileOnMap(tile)) return;
    ScrollTo(static_cast<std::int16_t>(tile % kColumns), static_cast<std::int16_t>(tile / kColumns));
}

bool TMapDialog::FineScrolling() const {
    ITurnEngine* engine = TurnEngine();
    // Without a turn engine scrolling goes by whole tiles.
    return engine != nullptr && engine->Preference(kPrefFineScrolling) != 0;
}

void TMapDialog::ScrollByFlags(std::int16_t flags) {
    std::int16_t column = 0;
    std::int16_t row = 0;
    std::int16_t quadrant = 0;
    // Recovers the top-left tile from the scroll position by asking for the view's own corner.
    ViewToTile(Point{0, 0}, column, row, quadrant);
    int c = column;
    int r = row;
    // The top-left point of an odd row lies in the tile before the first shown one.
    if (r % 2 == 1) c = c + 1 == kColumns ? 0 : c + 1;
    const bool fine = FineScrolling();
    if (fine) {
        // Fine scrolling counts in half tiles, while the map itself still moves by whole ones, so
        // two steps in one direction make one tile. Column 5 with no half-step is 10; one step
        // right gives 11, stored as column 5 with a half-step; the next gives 12, column 6 with
        // none.
        c = c * 2 + fHalfStepX;
        r = r * 2 + fHalfStepY;
    } else {
        // Drops a half-step remembered from before the preference was turned off.
        fHalfStepX = 0;
        fHalfStepY = 0;
    }
    // Vertical and horizontal flags are handled apart, so a corner scrolls diagonally. If opposite
    // flags are both set, up wins over down and right over left.
    if (flags & 1) {
        --r;
    } else if (flags & 2) {
        ++r;
    }
    if (flags & 4) {
        ++c;
    } else if (flags & 8) {
        --c;
    }
    if (fine) {
        // The half-steps must be taken before the shifts discard the low bit. One step left of
        // column 0 is -1: half-step 1 and column -1, which DoScrollTo wraps to 107.
        fHalfStepX = static_cast<std::int16_t>(c & 1);
        fHalfStepY = static_cast<std::int16_t>(r & 1);
        c >>= 1;
        r >>= 1;
        // DoScrollTo holds the row at 0, so a half-step kept here would count as half a tile down
        // from the top edge.
        if (r < 0) fHalfStepY = 0;
    }
    DoScrollTo(static_cast<std::int16_t>(c), static_cast<std::int16_t>(r), 1);
    TView* root = this;
    while (root->GetSuperView() != nullptr) root = root->GetSuperView();
    root->Update();
}

// ---- the cache directory ----------------------------------------------------------------------

void TMapDialog::ClearTileCache() {
    // Labels and directory entries refer to each other and must be cleared together:
    // ReleaseTileSlot empties whatever slot a label names, so a stale label could empty one that
    // now belongs to another tile.
    if (gMapMgr) gMapMgr->ClearTileLabels();
    fTileCache.fill(TileCacheEntry{});
}

void TMapDialog::ReleaseTileSlot(std::int16_t tile) {
    TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;
    if (rec == nullptr || rec->fLabel == kNoSlot) return;
    // A label from 90 to 254 names no slot; it is reset below without touching the directory.
    if (rec->fLabel < kCacheSlots) fTileCache[rec->fLabel] = TileCacheEntry{};
    rec->fLabel = kNoSlot;
}

void TMapDialog::InvalidateTile(std::int16_t tile) {
    // With its slot given up, the tile has to be painted anew, not copied, when the invalidated
    // square is drawn.
    ReleaseTileSlot(tile);
    const Rect square = TileSquare(tile);
    InvalidateRect(&square);
}

void TMapDialog::RedrawTile(std::int16_t tile) {
    Focus();
    const Rect square = TileSquare(tile);
    if (square.right > 0 && square.bottom > 0 && square.left < kWidth && square.top < kHeight) {
        InvalidateTile(tile);
    } else {
        // A tile out of view needs no invalidation but still loses its slot, or its outdated image
        // would appear once it is scrolled into view.
        ReleaseTileSlot(tile);
    }
}

// ---- drawing straight to the screen -------------------------------------------------------------

void TMapDialog::CopyWorldToScreen(const Rect& viewArea, int shiftX, int shiftY) {
    const pixel::Surface& screen = GetScreenSurface();
    const pixel::Surface& world = fDrawing.surface();
    if (!screen.isValid() || !world.isValid()) return;
    // Cutting the area to the view first keeps source and destination the same size.
    const Rect area = viewArea.intersect(Rect{0, 0, fSize.h, fSize.v});
    if (area.isEmpty()) return;
    // The margin turns view points into drawing world points: a tile square at view (128, 64) is
    // read from (192, 128). The shift moves only the source, not the place on the screen.
    const pixel::Rect from = pixel::Rect::FromSize(area.left + kMargin + shiftX, area.top + kMargin + shiftY,
                                                   area.width(), area.height());
    BlitOnScreen(area.left + fGlobalOrigin.h, area.top + fGlobalOrigin.v, world, from, pixel::kNoKey);
}

void TMapDialog::BlitOnScreen(int dx, int dy, const pixel::Surface& from, const pixel::Rect& source, int key) const {
    const pixel::Surface& screen = GetScreenSurface();
    if (!screen.isValid() || !from.isValid()) return;
    const pixel::Rect whole = pixel::Rect::FromSize(dx, dy, source.width(), source.height());
    // The visible part of the view may be several rectangles, so the image is copied piece by
    // piece.
    for (const pixel::Rect& part : ScreenClip().rects()) {
        const pixel::Rect target = whole.intersect(part);
        if (target.isEmpty()) continue;
        // The source moves by as much as the clipping cut off: with dx = 100 and a part starting
        // at 120, copying begins 20 pixels into the source.
        pixel::Blit(screen, target.left, target.top, from,
                    pixel::Rect::FromSize(source.left + (target.left - dx), source.top + (target.top - dy),
                                          target.width(), target.height()),
                    key);
    }
}

void TMapDialog::LineOnScreen(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    const pixel::Surface& screen = GetScreenSurface();
    if (!screen.isValid()) return;
    const int h = fGlobalOrigin.h;
    const int v = fGlobalOrigin.v;
    pixel::DrawContext context(screen);
    context.setClip(ScreenClip());
    DrawLineWithEnd(context, pixel::Point{x1 + h, y1 + v}, pixel::Point{x2 + h, y2 + v}, colour);
}

void TMapDialog::FrameOnScreen(const Rect& r, std::uint8_t colour) {
    // The right and bottom of a rectangle lie just outside it, so the frame runs through right - 1
    // and bottom - 1: a square from 0 to 64 is framed at 0 and 63.
    LineOnScreen(r.left, r.top, r.right - 1, r.top, colour);
    LineOnScreen(r.right - 1, r.top, r.right - 1, r.bottom - 1, colour);
    LineOnScreen(r.right - 1, r.bottom - 1, r.left, r.bottom - 1, colour);
    LineOnScreen(r.left, r.bottom - 1, r.left, r.top, colour);
}

void TMapDialog::TextOnScreen(const std::string& text, int x, int baseline) {
    const pixel::Surface& screen = GetScreenSurface();
    if (!screen.isValid()) return;
    const Rect frame{fGlobalOrigin.h, fGlobalOrigin.v, fGlobalOrigin.h + fSize.h, fGlobalOrigin.v + fSize.v};
    CDC host(screen);
    pixel::Region clip = ScreenClip();
    host.SelectClipRgn(&clip);
    const CPortDC scope(host, frame);
    Focus();
    RGBForeColor(0x01000000u | 255u);
    // The pen position and the text apply to the current port, so these calls must stay within the
    // lifetime of scope.
    MoveTo(static_cast<short>(x), static_cast<short>(baseline));
    DrawString(text);
}

// ---- pointer feedback ---------------------------------------------------------------------------

void TMapDialog::MarkTargets() {
    // The frame appears under every cursor but the arrow and the not-allowed one.
    const bool wanted = fCursorId != kMapCursorArrow && fCursorId != kMapCursorNotAllowed;
    const std::int16_t tile = fHoverTile;
    const TileRec* rec = gMapMgr ? gMapMgr->GetTile(tile) : nullptr;

    // The engineer's service outline: the neighbours a depot here would serve.
    bool outline = false;
    std::array<std::int16_t, 6> tiles{-1, -1, -1, -1, -1, -1};
    // A tile already in a service area gets no outline, even under the city site cursor.
    if (fCursorId == kMapCursorCitySite && rec != nullptr && rec->fServiceArea == kNoServiceArea) {
        const TCivUnit* unit = Managers().SelectedCivilian();
        const int kind = unit ? unit->Type() : kNoCivilianKind;
        if (kind == kEngineer) {
            outline = true;
            const std::int16_t local = LocalGreatPower();
            tiles = HexNeighbours(tile);
            for (std::int16_t& n : tiles) {
                // rec came from gMapMgr, so the manager is not null here.
                const TileRec* near = gMapMgr->GetTile(n);
                // A neighbour counts if it is the local power's or sea, and belongs to no service
                // area yet. The others become -1, which DrawServiceOutline reads as absent.
                const bool keep = near != nullptr && (near->fOwner == local || near->fTerrain == kTerrainSea) &&
                                  near->fServiceArea == kNoServiceArea;
                if (!keep) n = -1;
            }
        }
    }

    // Erase the previous frame and outline from the composed picture.
    const auto restore = [this](std::int16_t t) {
        const TileRec* old = gMapMgr ? gMapMgr->GetTile(t) : nullptr;
        // A tile without a valid slot, label 255 included, has no painted image to restore from.
        if (old == nullptr || old->fLabel >= kCacheSlots || fTileCache[old->fLabel].fInUse == 0) return;
        // The frame, number and outline are drawn only on the screen, never into the drawing
        // world, so copying the square from there erases them.
        CopyWorldToScreen(TileSquare(t));
    };
    // Erasing must come before drawing: the old and new squares may be the same, and restoring
    // later would wipe out the new frame.
    restore(fLastTile);
    for (const std::int16_t t : fOutline) restore(t);

    const bool developer = gDeveloperMode && plat::IsKeyDown(plat::kVkShift);
    // In developer mode, holding Shift shows the frame under any cursor, with the tile number
    // inside it.
    if ((wanted || developer) && rec != nullptr) {
        const auto colour = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kFrameColour));
        FrameOnScreen(TileSquare(tile), colour);
        if (developer) TextOnScreen(std::to_string(tile), TileSquare(tile).left, TileSquare(tile).top + kTile / 2);
    }
    if (outline) {
        DrawServiceOutline(tiles);
        // Remembered so that the next call can erase it; the -1 entries set otherwise leave
        // nothing to restore.
        fOutline = tiles;
    } else {
        fOutline.fill(-1);
    }
}

void TMapDialog::DrawServiceOutline(const std::array<std::int16_t, 6>& tiles) {
    // Odd rows are shifted by half a tile, so a top or bottom edge can border two different tiles;
    // its halves therefore have bits of their own.
    enum Edge : std::uint8_t { kTop = 1, kRight = 2, kBottom = 4, kLeft = 8, kTopL = 16, kTopR = 32, kBottomL = 64, kBottomR = 128 };
    struct Rule {
        std::uint8_t always;
        int absentA; // neighbour index whose absence adds edgeA
        std::uint8_t edgeA;
        int absentB;
        std::uint8_t edgeB;
    };
    // NE, E, SE, SW, W, NW: edges facing the tile under the pointer are never drawn.
    static constexpr Rule kRules[6] = {
        {kTop | kRight, 5, kLeft, 1, kBottomR},
        {kTopR | kRight | kBottomR, 0, kTopL, 2, kBottomL},
        {kBottom | kRight, 3, kLeft, 1, kTopR},
        {kBottom | kLeft, 2, kRight, 4, kTopL},
        {kTopL | kLeft | kBottomL, 5, kTopR, 3, kBottomR},
        {kLeft | kTop, 0, kRight, 4, kBottomL},
    };
    const auto colour = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(kFrameColour));
    for (int i = 0; i < 6; ++i) {
        if (!TileOnMap(tiles[static_cast<std::size_t>(i)])) continue;
        const Rule& rule = kRules[i];
        std::uint8_t edges = rule.always;
        // Edges between two listed neighbours are left out, and an absent one opens them. For the
        // east neighbour (index 1) the right edge and the right halves of top and bottom are
        // always drawn; the left half of the top is added if the north-east one is -1, the left
        // half of the bottom if the south-east one is.
        if (tiles[static_cast<std::size_t>(rule.absentA)] == -1) edges |= rule.edgeA;
        if (tiles[static_cast<std::size_t>(rule.absentB)] == -1) edges |= rule.edgeB;
        const Rect s = TileSquare(tiles[static_cast<std::size_t>(i)]);
        const int l = s.left;
        const int t = s.top;
        // Last pixel inside the square, since the lines include their end points: with l = 0, r is
        // 63 and mid is 32.
        const int r = l + kTile - 1;
        const int b = t + kTile - 1;
        const int mid = l + kTile / 2;
        if (edges & kTop) LineOnScreen(l, t, r, t, colour);
        if (edges & kTopL) LineOnScreen(l, t, mid, t, colour);
        if (edges & kTopR) LineOnScreen(mid, t, r, t, colour);
        if (edges & kBottom) LineOnScreen(l, b, r, b, colour);
        if (edges & kBottomL) LineOnScreen(l, b, mid, b, colour);
        if (edges & kBottomR) LineOnScreen(mid, b, r, b, colour);
        if (edges & kLeft) LineOnScreen(l, t, l, b, colour);
        if (edges & kRight) LineOnScreen(r, t, r, b, colour);
    }
}
