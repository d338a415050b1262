#pragma once
// Views: every screen, window, panel, control and picture is a TView.
//
// Views form a tree. Each view has a superview (its next handler), an ordered list of
// subviews, a four-character id, a location in its superview and a size. The root of a
// tree is attached to a host window (CHostWindow: the game view, or a framework window's
// own host), into whose client area the tree draws and from which it takes the mouse.
//
// Coordinates. A view's local space has (0, 0) at its top-left corner; its extent is
// (0, 0, width, height) and its frame (location, location + size) in its superview's
// space. The global space of a tree is its host's client area; each view caches its
// global origin (ComputeOrigin), a root's being (0, 0) wherever it stands. The walking
// conversions (LocalToGlobal, GlobalToLocal) add or subtract locations up the tree until
// a window ends the walk.
//
// Order. The subview list runs from back to front: drawing goes from the first to the
// last (the last is drawn on top), mouse and cursor dispatch from the last to the first.
// A subview is found by its id (FindSubView) and removed by identity (RemoveSubView).
//
// Drawing. While gDrawingEnabled is 0 no view invalidates, validates, updates or draws,
// and every view reports itself invisible. Invalidation goes to the host, which asks the
// loop for a paint; the paint calls the root's DrawContents with the clip box and the
// context of the host's client area. Update paints at once what is pending; it is
// guarded against re-entry.
//
// Lifetime. A view is made with new and its constructor, linked in by IView (or a
// subclass initialiser) and ended with Free, which frees its subviews first. A view may
// be removed and freed while the tree is being dispatched to only by the handler that
// answers for the event.

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "framework/DrawingFlag.h"
#include "framework/EventHandler.h"
#include "gfx/QDTypes.h"

class CDC;
class CHostWindow;
class TMouseTracker;
class TWindow;

// Stores the drawing flag and answers the previous value.
int SetDrawingEnabled(int enabled);
int IsDrawingEnabled();
// Clears the drawing flag and answers the previous value.
int DisableDrawing();

// A view's colour record: a value and a colour, zeroed when made.
struct ViewColorRecord {
    std::int32_t fValue = 0;
    std::uint32_t fColor = 0;
};

// Where hover help is shown: the current screen's info bar, when it has one.
class TInfoBar {
public:
    virtual ~TInfoBar() = default;
    // Shows the text for the area (global coordinates of the view it belongs to).
    virtual void ShowTextForRect(const std::string& text, const Rect& area) = 0;
    // The area whose text is shown; empty when none is.
    virtual Rect ShownArea() const { return Rect{0, 0, 0, 0}; }
};
extern TInfoBar* gInfoBar;

class TView;
// The view whose global origin is the drawing origin (null at first).
extern TView* gFocusedView;

// Told of every view made (constructed, copies included) and every view destroyed while it
// is installed. The view factory installs one while it builds a tree, so that it can free
// what a failed build left behind.
class TViewLifetimeObserver {
public:
    virtual ~TViewLifetimeObserver() = default;
    virtual void ViewMade(TView* view) = 0;
    virtual void ViewGone(TView* view) = 0;
};
// Installs the observer (null: none) and answers the one installed before.
TViewLifetimeObserver* SetViewLifetimeObserver(TViewLifetimeObserver* observer);

class TView : public TEventHandler {
    KV_DECLARE_CLASS(TView)

public:
    // A handler with no superview, origin (0, 0), no subviews, no colour record, no host,
    // wanting the cursor, cursor id -1, empty help text.
    TView();
    // What Clone copies: enabled, shown, id, next handler, host, fRefCon, the reserved
    // flag, location, global origin, size, cursor flags and help text. The copy has no
    // superview, no subviews and no colour record.
    TView(const TView& other);
    TView& operator=(const TView&) = delete;
    // Stops a mouse tracking of this view and forgets it as the focused view.
    ~TView() override;

    // Id four blanks, enabled, shown, next handler = superview, the location and size;
    // with a superview: its host and AddSubView(this, front). The two values are not used.
    void IView(std::int32_t context, TView* superview, Point location, Point size, std::int32_t ignored1 = 0,
               std::int32_t ignored2 = 0, std::int32_t front = 1);

    // --- TObject and TEventHandler ---------------------------------------------------
    // Frees every subview (front of the list first), leaves the superview, frees the
    // behaviour, deletes the view.
    void Free() override;
    // A shallow copy (see the copy constructor) holding clones of the subviews, added
    // with front flag 0, so they stand in reverse order.
    TObject* Clone() const override;
    // The superview's window; null at a root.
    TWindow* GetWindow() override;

    // --- the view's operations -------------------------------------------------------
    // This view when its id matches; else the first direct subview with it (back to
    // front); else the first match inside the subviews, in the same order; else null.
    virtual TView* FindSubView(std::int32_t id);
    // Makes the subview the front-most one and redraws it.
    virtual void BringToFront(TView* subview);
    // Open / Close on every subview, back to front.
    virtual void Open();
    virtual void Close();
    // Nothing when unchanged; else sets the shown flag and, with redraw, ForceRedraw.
    virtual void SetShown(bool shown, bool redraw);
    // SetEnabled, then ForceRedraw with redraw.
    virtual void SetEnable(bool enabled, bool redraw);
    virtual std::int16_t GetCursorId();
    // Hover help (ShowHelpInInfoBar); the pointer becomes the standard arrow.
    virtual void DoSetCursor(Point point, RgnHandle region);
    virtual void CursorHookReserved(std::int32_t a, std::int32_t b);
    // Sets the region to the global extent.
    virtual void ExtentToRegion(RgnHandle region);
    // 0: a plain view sends nothing.
    virtual std::int32_t GetEventNumber();
    // A copy of the region moved by minus the global origin is invalidated on the host.
    virtual void InvalidateRegion(RgnHandle region);
    virtual void PassToSuperview(std::int32_t value);
    // The rectangle (host coordinates, as passed) is taken out of the host's update.
    virtual void ValidateRect(const Rect& rect);
    // Has help, or wants the cursor and is enabled, or its subviews may want it.
    virtual bool WantsCursor();
    // The flag is set and there is a subview.
    virtual bool SubviewsWantCursor();
    // Offers the point to the front-most subview that contains it and wants the cursor;
    // else, with an empty (or no) region, DoSetCursor.
    virtual void HandleCursor(Point point, RgnHandle region);
    // Each subview's FinishCreateAll (back to front), then this view's FinishCreate.
    virtual void FinishCreateAll(std::int32_t context);
    virtual void FinishCreate(std::int32_t context);
    virtual void DidCreate();
    // While drawing is enabled and with a host: invalidates the whole view.
    virtual void ForceRedraw();
    virtual TWindow* GetEnclosingWindow();
    // Drawing enabled, a host, shown, a superview and the superview visible.
    virtual bool IsVisible();
    virtual void SetLocation(Point location, bool invalidate);
    virtual void SetSize(Point size, bool invalidate);
    // The drawing origin becomes the view's global origin; answers true.
    virtual bool Focus();
    virtual void Unfocus();
    // Makes the view and context the current drawing port; false when there is nothing
    // to draw into.
    virtual bool BeginDrawing(CDC* dc);
    virtual void EndDrawing(CDC* dc);
    virtual void EnsureColorRecord();
    // Draws the view (Draw, then its behaviour's Draw) and its subviews, back to front,
    // within the rectangle (local coordinates).
    virtual void DrawContents(const Rect& area, CDC* dc);
    // DrawContents with the context cut to the view's frame, so that nothing the view draws
    // lands outside it; the context's clip is as it was afterwards. For views that draw
    // figures reaching past their edges.
    void DrawContentsInFrame(const Rect& area, CDC* dc);
    // The view's own drawing; empty here.
    virtual void Draw(const Rect& area);
    // Null: invalidate the view. Else draw it at once into the context.
    virtual void Redraw(CDC* dc);
    // Offers the press to the subviews front-most first; when none takes it, an enabled
    // view takes it itself (DoMouseCommand) and answers true.
    virtual bool HandleMouseDown(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b);
    virtual void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b);
    virtual bool HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b);
    virtual void DoMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b);
    virtual void GetExtent(Rect& out);
    virtual void GetFrame(Rect& out);
    virtual void LocalToGlobalRect(Rect& rect);
    virtual void LocalToGlobal(Point& point);
    virtual void LocalToGlobalPt(Point& point);
    // Paints the host now (the root's host) while drawing is enabled; not re-entered.
    virtual void Update();
    virtual void LocalToSuperRect(Rect& rect);
    virtual void SuperToLocal(Point& point);
    virtual void GetGlobalPoint(Point& out, const Point& in);
    // The rectangle moved so that its top-left is converted; its size kept.
    virtual void GetGlobalRect(const Rect& in, Rect& out);
    // These add the cached global origin.
    virtual void PointToGlobal(std::int32_t h, std::int32_t v, Point& out);
    virtual void RectToGlobal(const Rect& in, Rect& out);
    virtual void GetGlobalOrigin(Point& out);
    virtual void GetGlobalExtent(Rect& out);
    virtual void GetGlobalFrame(Rect& out);
    // The superview's origin plus the location ((0, 0) at a root); when it changed, the
    // subviews' origins too.
    virtual void ComputeOrigin();
    virtual void SetFrame(const Rect& frame, bool invalidate);
    // Visible and inside the extent (right and bottom edges excluded).
    virtual bool ContainsPoint(Point point);
    // Front flag non-zero: at the front (end of the list); 0: at the back.
    virtual void AddSubView(TView* view, std::int32_t front);
    // Removes this very view from the list; when it is not there, reports and changes
    // nothing. The view's superview becomes null.
    virtual void RemoveSubView(TView* view);
    virtual std::int16_t GetReservedFlag();
    // 3 inside the extent, else 0.
    virtual std::int16_t HitTest(Point point);
    virtual void ReservedOp1(std::int32_t a);
    virtual void ReservedOp2(std::int32_t a, std::int32_t b);
    virtual void ReservedOp3(std::int32_t a);
    virtual void ReservedOp4(std::int32_t a, std::int32_t b);
    // Reports, then outlines the rectangle on the current context.
    virtual void FrameRectUnsupported(const Rect& rect);
    virtual void UnsupportedOp(std::int32_t a);
    virtual void UnsupportedExtent();
    virtual void GlobalToLocal(Point& point);
    // Follows a press through the mouse tracker: phase 0 press, 1 move or timer tick,
    // 2 release; points in local coordinates. Empty here; controls override it.
    virtual void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down);

    // --- plain operations ------------------------------------------------------------
    // Stores the host in this view and every view below it.
    void SetHostWindow(CHostWindow* host);
    CHostWindow* GetHostWindow() const { return fHostWindow; }
    // Sets the help text and marks the view as having help.
    void SetHelpText(const std::string& text);
    const std::string& GetHelpText() const { return fHelpText; }
    bool HasHelp() const { return fHasHelp != 0; }
    // The info bar (when one is registered) shows the help text for the view's global frame,
    // or, when the view has none, that of the nearest view it lies in that has one (for that
    // view's frame); an empty help text clears the bar. Nothing when no view on the way up
    // has a help text.
    void ShowHelpInInfoBar();
    // Invalidates the rectangle (local coordinates; null: the whole view) on the host
    // while drawing is enabled. The value is not used.
    void InvalidateRect(const Rect* rect, std::int32_t ignored = 0);

    TView* GetSuperView() const { return fSuperView; }
    Point GetLocation() const { return fLocation; }
    Point GetSize() const { return fSize; }
    std::int32_t GetCreationContext() const { return fCreationContext; }
    ViewColorRecord* GetColorRecord() const { return fColorRecord.get(); }
    void SetCursorFlags(bool wantsCursor, bool subviewsWantCursor);
    void SetCursorId(std::int16_t id) { fCursorId = id; }
    std::int32_t CountSubViews() const { return fSubViews ? static_cast<std::int32_t>(fSubViews->size()) : 0; }
    bool IsSubView(const TView* view) const;

    // A user word; templates and creators keep their own values in it.
    std::int32_t fRefCon = 0;

protected:
    friend class TSubViewIterator;
    // The mouse dispatch of HandleMouseDown (down) and HandleMouseUp.
    bool DispatchMouse(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b, bool down);

    using SubViewList = std::list<TView*>;

    TView* fSuperView = nullptr;
    Point fLocation;
    Point fGlobalOrigin;
    Point fSize;
    std::int32_t fCreationContext = 0;
    // Made when the first subview is added, released when the last one goes.
    std::unique_ptr<SubViewList> fSubViews;
    std::unique_ptr<ViewColorRecord> fColorRecord;
    std::int32_t fWantsCursor = 1;
    std::int32_t fSubviewsWantCursor = 1;
    std::int16_t fCursorId = -1;
    CHostWindow* fHostWindow = nullptr;
    std::int32_t fReservedFlag = 1;
    std::string fHelpText;
    std::int32_t fHasHelp = 0;
};

// Walks the subviews of a view, forward (back to front) or backward. It holds the
// following node, so the loop may remove (and free) the current subview, but not the
// following one.
class TSubViewIterator {
public:
    explicit TSubViewIterator(TView* view, bool forward = true);

    TView* First();
    TView* Next();
    bool More() const { return fCurrent != nullptr; }

private:
    TView* Take();

    TView* fView;
    bool fForward;
    TView::SubViewList::iterator fNext{}; // the subview to take next; end() when none
    TView* fCurrent = nullptr;
};
