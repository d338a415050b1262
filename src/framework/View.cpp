/*
 * Runs the tree of views that a host window shows: placing, painting, mouse dispatch, invalidation
 * and teardown. A view holds its place in its superview (fLocation) and a cached place in the
 * window (fGlobalOrigin), which ComputeOrigin carries down the tree after a move. The subview list
 * runs from back to front, so painting walks it forward and the mouse walks it backward, asking
 * the topmost first. Redraw requests reach the host as invalid areas, and Update climbs to the
 * root to have them painted at once. While gDrawingEnabled is 0, invalidation and painting both do
 * nothing.
 */
#include "framework/View.h"

#include <algorithm>
#include <optional>

#include "framework/Behavior.h"
#include "framework/Failure.h"
#include "framework/HostWindow.h"
#include "framework/MouseTracker.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TView, TEventHandler)

TInfoBar* gInfoBar = nullptr;
TView* gFocusedView = nullptr;

namespace {
TViewLifetimeObserver* gViewLifetimeObserver = nullptr;
} // namespace

TViewLifetimeObserver* SetViewLifetimeObserver(TViewLifetimeObserver* observer) {
    TViewLifetimeObserver* previous = gViewLifetimeObserver;
    gViewLifetimeObserver = observer;
    return previous;
}

// Restoring the returned value, rather than passing 1, keeps nested switch-offs right: an inner
// pair that found 0 puts 0 back, and drawing stays off for the outer one.
int SetDrawingEnabled(int enabled) {
    const int previous = gDrawingEnabled;
    gDrawingEnabled = enabled;
    return previous;
}

int IsDrawingEnabled() { return gDrawingEnabled; }

int DisableDrawing() { return SetDrawingEnabled(0); }

namespace {

// Set while a root asks its host to paint at once.
bool gUpdating = false;

Rect Union(const Rect& a, const Rect& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

Point Minus(Point p, Point q) { return Point{p.h - q.h, p.v - q.v}; }

} // namespace

// --- construction ------------------------------------------------------------------------

TView::TView() {
    if (gViewLifetimeObserver) gViewLifetimeObserver->ViewMade(this);
}

// The superview and the subviews are not carried over: a copy hangs in no tree until AddSubView
// links it, which also recomputes the copied origin. The copied host window stays until
// SetHostWindow changes it.
TView::TView(const TView& other)
    : TEventHandler(other),
      fRefCon(other.fRefCon),
      fLocation(other.fLocation),
      fGlobalOrigin(other.fGlobalOrigin),
      fSize(other.fSize),
      fWantsCursor(other.fWantsCursor),
      fSubviewsWantCursor(other.fSubviewsWantCursor),
      fCursorId(other.fCursorId),
      fHostWindow(other.fHostWindow),
      fReservedFlag(other.fReservedFlag),
      fHelpText(other.fHelpText),
      fHasHelp(other.fHasHelp) {
    if (gViewLifetimeObserver) gViewLifetimeObserver->ViewMade(this);
}

// Clears what global state still holds of this view, so that gFocusedView does not point at freed
// memory. The superview's list is not touched here; Free does that, and a plain delete of an
// attached view would leave a dangling entry.
TView::~TView() {
    if (gViewLifetimeObserver) gViewLifetimeObserver->ViewGone(this);
    gMouseTracker.Forget(this);
    if (gFocusedView == this) gFocusedView = nullptr;
}

void TView::IView(std::int32_t context, TView* superview, Point location, Point size, std::int32_t,
                  std::int32_t, std::int32_t front) {
    if (superview) fHostWindow = superview->fHostWindow;
    IEventHandler(superview);
    // Must be set before AddSubView, whose ComputeOrigin derives the window position from it.
    fLocation = location;
    fSize = size;
    if (superview) superview->AddSubView(this, front);
    fCreationContext = context;
}

// Destroys the whole subtree and then the view itself, which must therefore live on the heap and
// not be used afterwards. Each subview takes itself out of the list in its own Free, and the last
// removal resets fSubViews, which is why the pointer is tested again each time.
void TView::Free() {
    while (fSubViews && !fSubViews->empty()) {
        TView* first = fSubViews->front();
        first->Free();
        // A subview that failed to leave the list would make this loop endless.
        if (fSubViews && !fSubViews->empty() && fSubViews->front() == first) fSubViews->pop_front();
    }
    if (fSuperView) {
        fSuperView->RemoveSubView(this);
        fSuperView = nullptr;
    }
    TBehavior* behavior = fBehavior;
    fBehavior = nullptr;
    FreeObject(behavior);
    delete this;
}

TObject* TView::Clone() const {
    auto* copy = static_cast<TView*>(ShallowClone());
    if (!copy || !fSubViews) return copy;
    for (TView* sub : *fSubViews) {
        if (auto* subCopy = static_cast<TView*>(sub->Clone())) copy->AddSubView(subCopy, 0);
    }
    return copy;
}

TWindow* TView::GetWindow() { return fSuperView ? fSuperView->GetWindow() : nullptr; }

TWindow* TView::GetEnclosingWindow() { return GetWindow(); }

// --- the tree ----------------------------------------------------------------------------

bool TView::IsSubView(const TView* view) const {
    return fSubViews && std::find(fSubViews->begin(), fSubViews->end(), view) != fSubViews->end();
}

// A non-zero front appends, which is the topmost place because painting runs forward; 0 puts the
// view behind its siblings. The view must already be out of any former superview's list, and its
// host window is not set here.
void TView::AddSubView(TView* view, std::int32_t front) {
    if (!view) return;
    view->fSuperView = this;
    view->fNextHandler = this;
    if (!fSubViews) fSubViews = std::make_unique<SubViewList>();
    if (front != 0) {
        fSubViews->push_back(view);
    } else {
        fSubViews->push_front(view);
    }
    view->ComputeOrigin();
}

void TView::RemoveSubView(TView* view) {
    // By identity: two siblings may share an id (four blanks, most often).
    auto it = fSubViews ? std::find(fSubViews->begin(), fSubViews->end(), view) : SubViewList::iterator{};
    if (!fSubViews || it == fSubViews->end()) {
        KV_FAIL_ASSERTION();
        return;
    }
    fSubViews->erase(it);
    if (fSubViews->empty()) fSubViews.reset();
    view->fSuperView = nullptr;
}

void TView::BringToFront(TView* subview) {
    if (!fSubViews || !IsSubView(subview) || fSubViews->back() == subview) return;
    RemoveSubView(subview);
    AddSubView(subview, 1);
    subview->ForceRedraw();
}

// The view itself comes first, then its direct subviews, and only then each subtree in list order.
// With a repeated id a direct subview thus wins over a deeper one, and of two direct ones the
// rearmost wins.
TView* TView::FindSubView(std::int32_t id) {
    if (fId == id) return this;
    if (!fSubViews) return nullptr;
    for (TView* sub : *fSubViews) {
        if (sub->GetId() == id) return sub;
    }
    for (TView* sub : *fSubViews) {
        if (TView* found = sub->FindSubView(id)) return found;
    }
    return nullptr;
}

void TView::SetHostWindow(CHostWindow* host) {
    fHostWindow = host;
    if (!fSubViews) return;
    for (TView* sub : *fSubViews) sub->SetHostWindow(host);
}

void TView::Open() {
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) sub->Open();
}

void TView::Close() {
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) sub->Close();
}

void TView::FinishCreateAll(std::int32_t context) {
    TSubViewIterator it(this);
    // Subviews finish before this view's own FinishCreate, which can therefore count on their
    // having been through theirs.
    for (TView* sub = it.First(); it.More(); sub = it.Next()) sub->FinishCreateAll(context);
    FinishCreate(context);
}

void TView::FinishCreate(std::int32_t) {}

void TView::DidCreate() {}

// --- flags and small operations ----------------------------------------------------------

void TView::SetShown(bool shown, bool redraw) {
    if (IsShown() == shown) return;
    fShown = shown ? 1 : 0;
    // Hiding needs this as much as showing: the area the view leaves must be invalidated so that
    // what lies beneath is painted there.
    if (redraw) ForceRedraw();
}

void TView::SetEnable(bool enabled, bool redraw) {
    SetEnabled(enabled);
    if (redraw) ForceRedraw();
}

void TView::SetHelpText(const std::string& text) {
    fHelpText = text;
    fHasHelp = 1;
}

void TView::SetCursorFlags(bool wantsCursor, bool subviewsWantCursor) {
    fWantsCursor = wantsCursor ? 1 : 0;
    fSubviewsWantCursor = subviewsWantCursor ? 1 : 0;
}

std::int16_t TView::GetCursorId() { return fCursorId; }

void TView::CursorHookReserved(std::int32_t, std::int32_t) {}

std::int32_t TView::GetEventNumber() { return kEventPlainView; }

void TView::PassToSuperview(std::int32_t value) {
    if (fSuperView) fSuperView->PassToSuperview(value);
}

void TView::EnsureColorRecord() {
    if (!fColorRecord) fColorRecord = std::make_unique<ViewColorRecord>();
}

std::int16_t TView::GetReservedFlag() { return static_cast<std::int16_t>(fReservedFlag); }

std::int16_t TView::HitTest(Point point) {
    Rect extent;
    GetExtent(extent);
    return extent.contains(pixel::Point{point.h, point.v}) ? 3 : 0;
}

void TView::ReservedOp1(std::int32_t) {}
void TView::ReservedOp2(std::int32_t, std::int32_t) {}
void TView::ReservedOp3(std::int32_t) {}
void TView::ReservedOp4(std::int32_t, std::int32_t) {}

void TView::FrameRectUnsupported(const Rect& rect) {
    KV_FAIL_ASSERTION();
    FrameRect(&rect);
}

void TView::UnsupportedOp(std::int32_t) { KV_FAIL_ASSERTION(); }

void TView::UnsupportedExtent() { KV_FAIL_ASSERTION(); }

void TView::TrackMouse(std::int32_t, TMouseTracker*, Point, Point, bool) {}

// --- cursor and hover help ---------------------------------------------------------------

bool TView::SubviewsWantCursor() { return fSubviewsWantCursor != 0 && CountSubViews() > 0; }

// Help makes a view want the cursor even while disabled; its own cursor flag counts only while
// enabled.
bool TView::WantsCursor() { return fHasHelp != 0 || (fWantsCursor != 0 && IsEnabled()) || SubviewsWantCursor(); }

void TView::HandleCursor(Point point, RgnHandle region) {
    if (SubviewsWantCursor()) {
        TSubViewIterator it(this, false);
        for (TView* sub = it.First(); it.More(); sub = it.Next()) {
            const Point q = Minus(point, sub->fLocation);
            // A subview under the pointer that does not want the cursor is passed over, so a
            // sibling behind it, or this view, can still take it.
            if (sub->ContainsPoint(q) && sub->WantsCursor()) {
                sub->HandleCursor(q, region);
                return;
            }
        }
    }
    if ((!region || EmptyRgn(region)) && Focus()) DoSetCursor(point, region);
}

void TView::ShowHelpInInfoBar() {
    if (!gInfoBar) return;
    // A view without help of its own lies in a view that has some (a button in its tool
    // bar, the map in its screen): the bar shows that one's, for that one's frame. An empty
    // help text clears the bar, so a text shown over one view does not stay over the next.
    for (TView* view = this; view; view = view->fSuperView) {
        if (view->fHasHelp == 0) continue;
        Rect frame;
        view->GetGlobalFrame(frame);
        gInfoBar->ShowTextForRect(view->fHelpText, frame);
        return;
    }
}

void TView::DoSetCursor(Point, RgnHandle) {
    ShowHelpInInfoBar();
    // The hosts pass no region of their own, and views name no cursors of their own here:
    // the pointer is the standard arrow.
    plat::Current().cursors().set(plat::kArrowCursor);
}

// --- visibility, invalidation and update -------------------------------------------------

bool TView::IsVisible() {
    // One hidden ancestor hides everything below it. A view without a superview answers false
    // here, so the root's class has to answer for itself or nothing in the tree would show.
    return gDrawingEnabled && fHostWindow && IsShown() && fSuperView && fSuperView->IsVisible();
}

void TView::InvalidateRect(const Rect* rect, std::int32_t) {
    if (!fHostWindow || !fHostWindow->HasHandle() || !gDrawingEnabled) return;
    Rect local;
    if (rect) {
        local = *rect;
    } else {
        GetExtent(local);
    }
    Rect global;
    RectToGlobal(local, global);
    fHostWindow->InvalidateRect(global);
}

void TView::InvalidateRegion(RgnHandle region) {
    if (!fHostWindow || !region || !gDrawingEnabled) return;
    pixel::Region moved((*region)->region);
    moved.offset(-fGlobalOrigin.h, -fGlobalOrigin.v);
    fHostWindow->InvalidateRegion(moved);
}

void TView::ValidateRect(const Rect& rect) {
    if (fHostWindow && gDrawingEnabled) fHostWindow->ValidateRect(rect);
}

void TView::ForceRedraw() {
    if (gDrawingEnabled && fHostWindow) InvalidateRect(nullptr);
}

void TView::Update() {
    if (fSuperView) {
        fSuperView->Update();
        return;
    }
    // gUpdating drops an Update that arrives while the host is still painting from an earlier one,
    // which would otherwise nest painting inside painting.
    if (!gDrawingEnabled || !fHostWindow || gUpdating) return;
    struct Guard {
        Guard() { gUpdating = true; }
        ~Guard() { gUpdating = false; }
    } guard;
    fHostWindow->UpdateWindow();
}

void TView::SetLocation(Point location, bool invalidate) {
    if (invalidate && IsVisible()) InvalidateRect(nullptr);
    fLocation = location;
    // Comes between the two invalidations because InvalidateRect converts through fGlobalOrigin:
    // the first call must see the old place, the second the new one.
    ComputeOrigin();
    if (invalidate && IsVisible()) InvalidateRect(nullptr);
}

void TView::SetSize(Point size, bool invalidate) {
    Rect before;
    GetGlobalExtent(before);
    fSize = size;
    if (!invalidate || !fHostWindow || !fHostWindow->HasHandle() || !gDrawingEnabled) return;
    Rect after;
    GetGlobalExtent(after);
    // One rectangle covers both sizes: at (10, 10), going from 100 by 20 to 60 by 30 invalidates
    // {10, 10, 110, 40}.
    fHostWindow->InvalidateRect(Union(before, after));
}

void TView::SetFrame(const Rect& frame, bool invalidate) {
    Rect current;
    GetFrame(current);
    if (frame == current) return;
    if (invalidate && IsVisible()) InvalidateRect(nullptr);
    fLocation = Point{frame.left, frame.top};
    fSize = Point{frame.width(), frame.height()};
    ComputeOrigin();
    if (invalidate && IsVisible()) InvalidateRect(nullptr);
}

// --- drawing -----------------------------------------------------------------------------

bool TView::Focus() {
    // The origin is set every time: a view that moved keeps its place in gFocusedView.
    SetOrigin(static_cast<short>(fGlobalOrigin.h), static_cast<short>(fGlobalOrigin.v));
    gFocusedView = this;
    return true;
}

void TView::Unfocus() {}

// False means the port was not taken over, and DrawContents then skips EndDrawing as well.
bool TView::BeginDrawing(CDC* dc) { return SetPortDC(dc) != 0; }

void TView::EndDrawing(CDC*) { ReleasePortDC(); }

void TView::Draw(const Rect&) {}

// The area is in local coordinates. The view paints first, its behavior next and the subviews
// last, so that they lie on top; a failed BeginDrawing skips only the view's own part.
void TView::DrawContents(const Rect& area, CDC* dc) {
    if (!gDrawingEnabled || !IsVisible() || !Focus()) return;
    Rect extent;
    GetExtent(extent);
    const Rect a = extent.intersect(area);
    if (a.isEmpty()) return;
    if (BeginDrawing(dc)) {
        Draw(a);
        if (fBehavior) fBehavior->Draw(a);
        EndDrawing(dc);
    }
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) {
        // Shifted into the subview's coordinates: {0, 0, 50, 50} for a subview at (20, 10) becomes
        // {-20, -10, 30, 40}, and the subview then trims that to its own extent.
        sub->DrawContents(a.offset(-sub->fLocation.h, -sub->fLocation.v), dc);
    }
}

// Like DrawContents, but narrows the DC's clip to the view's extent while the subtree paints. The
// calls name TView:: to bypass overrides, so an override of DrawContents can call this method
// without endless recursion.
void TView::DrawContentsInFrame(const Rect& area, CDC* dc) {
    if (!dc) {
        TView::DrawContents(area, dc);
        return;
    }
    if (!gDrawingEnabled || !IsVisible() || !Focus()) return;
    std::optional<pixel::Region> saved;
    // Kept as a copy, because the clip is narrowed below and must be put back for whatever is
    // drawn next on the same DC.
    if (const pixel::Region* clip = dc->GetClipRgn()) saved = *clip;
    Rect frame;
    GetGlobalExtent(frame);
    dc->IntersectClipRect(frame);
    TView::DrawContents(area, dc);
    dc->SelectClipRgn(saved ? &*saved : nullptr);
}

void TView::Redraw(CDC* dc) {
    if (!dc) {
        InvalidateRect(nullptr);
        return;
    }
    Rect extent;
    GetExtent(extent);
    DrawContents(extent, dc);
}

// --- mouse -------------------------------------------------------------------------------

bool TView::ContainsPoint(Point point) {
    Rect extent;
    GetExtent(extent);
    // Hidden views contain no point, so a click falls through to what lies behind. IsVisible is
    // also false while drawing is disabled, and then no subview gets the mouse.
    return IsVisible() && extent.contains(pixel::Point{point.h, point.v});
}

// Offers the press or release to the subviews from the front, and the first that handles it ends
// the search. A disabled view still offers it to its subviews, but then answers false, so siblings
// behind it and its superview get their turn.
bool TView::DispatchMouse(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b, bool down) {
    TSubViewIterator it(this, false);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) {
        const Point q = Minus(point, sub->fLocation);
        if (!sub->ContainsPoint(q)) continue;
        if (down ? sub->HandleMouseDown(q, event, a, b) : sub->HandleMouseUp(q, event, a, b)) return true;
    }
    if (!Focus() || !IsEnabled()) return false;
    if (down) {
        DoMouseCommand(point, event, a, b);
    } else {
        DoMouseUp(point, event, a, b);
    }
    return true;
}

bool TView::HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    return DispatchMouse(point, event, a, b, true);
}

void TView::DoMouseCommand(Point, InputEventRecord*, std::int32_t, std::int32_t) {}

bool TView::HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    return DispatchMouse(point, event, a, b, false);
}

void TView::DoMouseUp(Point, InputEventRecord*, std::int32_t, std::int32_t) {}

// --- coordinates -------------------------------------------------------------------------

void TView::GetExtent(Rect& out) { out = Rect{0, 0, fSize.h, fSize.v}; }

void TView::GetFrame(Rect& out) { out = Rect::FromSize(fLocation.h, fLocation.v, fSize.h, fSize.v); }

// The climb adds the location of each view up to and including the root: (1, 2) in a view at (5,
// 5) inside a panel at (20, 10) gives (26, 17) when the root lies at (0, 0).
void TView::LocalToGlobal(Point& point) {
    point.h += fLocation.h;
    point.v += fLocation.v;
    if (fSuperView) fSuperView->LocalToGlobal(point);
}

void TView::LocalToGlobalPt(Point& point) {
    point.h += fLocation.h;
    point.v += fLocation.v;
    if (fSuperView) fSuperView->LocalToGlobalPt(point);
}

void TView::GlobalToLocal(Point& point) {
    point.h -= fLocation.h;
    point.v -= fLocation.v;
    if (fSuperView) fSuperView->GlobalToLocal(point);
}

void TView::LocalToGlobalRect(Rect& rect) {
    Point topLeft{rect.left, rect.top};
    Point bottomRight{rect.right, rect.bottom};
    LocalToGlobal(topLeft);
    LocalToGlobal(bottomRight);
    rect = Rect{topLeft.h, topLeft.v, bottomRight.h, bottomRight.v};
}

void TView::LocalToSuperRect(Rect& rect) { rect = rect.offset(fLocation.h, fLocation.v); }

void TView::SuperToLocal(Point& point) { point = Minus(point, fLocation); }

void TView::GetGlobalPoint(Point& out, const Point& in) {
    out = in;
    LocalToGlobal(out);
}

void TView::GetGlobalRect(const Rect& in, Rect& out) {
    Point topLeft{in.left, in.top};
    LocalToGlobal(topLeft);
    out = Rect::FromSize(topLeft.h, topLeft.v, in.width(), in.height());
}

// Uses the cached origin instead of climbing, so it is right only when ComputeOrigin has run since
// the last change of location here or above.
void TView::PointToGlobal(std::int32_t h, std::int32_t v, Point& out) {
    out = Point{h + fGlobalOrigin.h, v + fGlobalOrigin.v};
}

void TView::RectToGlobal(const Rect& in, Rect& out) { out = in.offset(fGlobalOrigin.h, fGlobalOrigin.v); }

void TView::GetGlobalOrigin(Point& out) { out = fGlobalOrigin; }

void TView::GetGlobalExtent(Rect& out) { out = Rect::FromSize(fGlobalOrigin.h, fGlobalOrigin.v, fSize.h, fSize.v); }

void TView::GetGlobalFrame(Rect& out) { GetGlobalExtent(out); }

void TView::ExtentToRegion(RgnHandle region) {
    if (!region) return;
    Rect extent;
    GetGlobalExtent(extent);
    RectRgn(region, &extent);
}

void TView::ComputeOrigin() {
    Point origin;
    if (fSuperView) {
        origin = Point{fSuperView->fGlobalOrigin.h + fLocation.h, fSuperView->fGlobalOrigin.v + fLocation.v};
    }
    // An equal origin ends the walk: subviews depend only on this origin and their own locations,
    // so theirs still hold. Otherwise the change spreads: a view hung at (10, 5) into a superview
    // whose origin is (100, 50) gets (110, 55), and its subviews are recomputed from that.
    if (origin == fGlobalOrigin) return;
    fGlobalOrigin = origin;
    TSubViewIterator it(this);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) sub->ComputeOrigin();
}

// --- TSubViewIterator --------------------------------------------------------------------

TSubViewIterator::TSubViewIterator(TView* view, bool forward) : fView(view), fForward(forward) {}

TView* TSubViewIterator::First() {
    fCurrent = nullptr;
    if (!fView || !fView->fSubViews || fView->fSubViews->empty()) return nullptr;
    TView::SubViewList& list = *fView->fSubViews;
    fNext = fForward ? list.begin() : std::prev(list.end());
    return Take();
}

TView* TSubViewIterator::Next() { return Take(); }

TView* TSubViewIterator::Take() {
    fCurrent = nullptr;
    // The list goes when its last subview is removed; the walk ends with it.
    if (!fView || !fView->fSubViews) return nullptr;
    TView::SubViewList& list = *fView->fSubViews;
    if (fNext == list.end()) return nullptr;
    // fNext moves on before the caller gets this subview, so the next step does not start from an
    // element the caller may have removed.
    fCurrent = *fNext;
    if (fForward) {
        ++fNext;
    } else {
        // end() marks the finish in both directions, since stepping back from begin() is not
        // allowed.
        fNext = fNext == list.begin() ? list.end() : std::prev(fNext);
    }
    return fCurrent;
}
