/*
 * Draws part of the world at two pixels per tile around the map manager's remembered view tile and
 * turns a mouse release into a scroll request to the owner. PlaceAround works out the placing,
 * Draw stores its first column and row in the view, and TrackMouse adds them back when it converts
 * the released point to a tile, so a release refers to the last picture drawn. Dragging moves only
 * the frame; the view itself does not write the view tile.
 */
#include "screens/map/MiniMapView.h"

#include <algorithm>

#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "screens/MacViewMgr.h"

KV_IMPLEMENT_CLASS(TMiniMapView, TControl)

static_assert(TMiniMapView::kWorldWidth == TMacViewMgr::kMiniMapWidth, "the mini-map wraps where its picture ends");

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Copies the source (image rows of the world) onto the local rectangle of the view that
// draws: on the screen in the view's own coordinates, into a world in its memory rows.
void CopyPart(TView& view, GWorldPtr world, const Rect& source, const Rect& local) {
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    if (!port) port = GetScreenPort();
    if (port == GetScreenPort()) {
        CopyBits(&world->portBits, &port->portBits, &source, &local, kCopyMode, nullptr);
        return;
    }
    Rect global;
    view.RectToGlobal(local, global);
    const Rect rows = WorldRowsRect(source, world);
    const Rect destination = WorldRowsRect(global, port);
    CopyBits(&world->portBits, &port->portBits, &rows, &destination, kCopyMode, nullptr);
}

std::int32_t WrapColumn(std::int32_t column) {
    // The remainder keeps the sign of a negative column: -3 stays -3 and needs 108 added to become
    // 105, while 110 becomes 2 directly.
    column %= TMiniMapView::kColumns;
    return column < 0 ? column + TMiniMapView::kColumns : column;
}

} // namespace

TMiniMapView* TMiniMapView::MakeIn(TView* panel, IMiniMapOwner* owner) {
    auto* view = new TMiniMapView();
    view->IView(0, panel, kLocation, kSize);
    view->fOwner = owner;
    // Centring comes after IView because it reads the view's size; 113 by 65 with half sizes 9 and
    // 8 puts the frame at (47, 24).
    view->CentreFrame();
    return view;
}

void TMiniMapView::CentreFrame() {
    const Point size = GetSize();
    fFrameLeft = size.h / 2 - fFrameHalfWidth;
    fFrameTop = size.v / 2 - fFrameHalfHeight;
}

void TMiniMapView::SetFrameHalfSize(Point halfSize) {
    fFrameHalfWidth = halfSize.h;
    fFrameHalfHeight = halfSize.v;
    CentreFrame();
    ForceRedraw();
}

TMiniMapView::Placing TMiniMapView::PlaceAround(std::int32_t tile) const {
    if (tile < 0 || tile >= kColumns * kRows) tile = 0;
    const Point size = GetSize();
    const std::int32_t column = tile % kColumns;
    const std::int32_t row = tile / kColumns;
    Placing placing;
    // With width 113 and half frame 9 the picture starts (113 - 9) / 4 = 26 columns west of the
    // tile, so column 10 gives -16, which wraps to 92.
    placing.firstColumn = column - (size.h - fFrameHalfWidth) / 4;
    if (placing.firstColumn < 0) placing.firstColumn += kColumns;
    // The rows that fit in the view; the picture never goes past the world's top or bottom.
    const std::int32_t rowsShown = (size.v + 1) / 2;
    placing.firstRow = row - (size.v - fFrameHalfHeight) / 4;
    // Rows do not wrap, so the overshoot goes to the frame at two pixels a row. With height 65 and
    // half frame 8, row 5 gives -9: the picture starts at 0 and the frame moves up 18. Row 50
    // gives 36, and 36 + 33 passes 60 by 9: the picture starts at 27 and the frame moves down 18.
    if (placing.firstRow < 0) {
        placing.frameShift = 2 * placing.firstRow;
        placing.firstRow = 0;
    } else if (placing.firstRow + rowsShown > kRows) {
        placing.frameShift = 2 * (placing.firstRow + rowsShown) - 2 * kRows;
        placing.firstRow = kRows - rowsShown;
    }
    return placing;
}

void TMiniMapView::Draw(const Rect&) {
    GWorldPtr world = gMacViewMgr ? gMacViewMgr->fMiniMapWorld : nullptr;
    if (!world || !world->portBits.baseAddr) return;
    const Placing placing = PlaceAround(gMapMgr ? gMapMgr->fViewTile : 0);
    fFirstColumn = placing.firstColumn;
    fFirstRow = placing.firstRow;
    PenNormal();
    // CopyBits tints with the port's colours, so black on white must be set for the picture to
    // keep its own.
    RGBForeColor(kBlack);
    RGBBackColor(kWhite);

    const Point size = GetSize();
    const std::int32_t left = 2 * fFirstColumn;
    const std::int32_t top = 2 * fFirstRow;
    if (left + size.h <= kWorldWidth) {
        CopyPart(*this, world, Rect{left, top, left + size.h, top + size.v}, Rect{0, 0, size.h, size.v});
    } else {
        // Across the seam: the world's east end on the left, its west end after it.
        const std::int32_t eastWidth = kWorldWidth - left;
        // First column 92 gives left 184: 31 pixels come from the east end and the other 82 of 113
        // from x 0.
        const std::int32_t westWidth = std::min(size.h - eastWidth, kWorldWidth);
        CopyPart(*this, world, Rect{left, top, kWorldWidth, top + size.v}, Rect{0, 0, eastWidth, size.v});
        CopyPart(*this, world, Rect{0, top, westWidth, top + size.v},
                 Rect{eastWidth, 0, eastWidth + westWidth, size.v});
    }

    RGBForeColor(kWhite);
    const Rect frame{fFrameLeft, fFrameTop + placing.frameShift, fFrameLeft + 2 * fFrameHalfWidth,
                     fFrameTop + placing.frameShift + 2 * fFrameHalfHeight};
    FrameRect(&frame);
    RGBForeColor(kBlack);
    RGBBackColor(kWhite);
}

void TMiniMapView::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    if (phase < 0) return;
    if (phase == 0 || phase == 1) {
        // A drag outside leaves the frame where it was; the release below has no such test and
        // still scrolls.
        if (!ContainsPoint(current)) return;
        fFrameLeft = current.h - fFrameHalfWidth / 2;
        fFrameTop = current.v - fFrameHalfHeight / 2;
        ForceRedraw();
        Update();
        return;
    }
    if (phase != 2) return;
    // A release far outside the view still lands on a column of the world.
    const std::int32_t column = WrapColumn(current.h / 2 + fFirstColumn - fFrameHalfWidth / 2);
    const std::int32_t row = std::clamp(current.v / 2 + fFirstRow - fFrameHalfHeight / 2, 0, kRows);
    if (fOwner) fOwner->ScrollMapClampedTo(column, row);
    CentreFrame();
    ForceRedraw();
}
