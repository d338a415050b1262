#pragma once
// TScrollView: a frame in which one content view (its subview 'scro') moves up and down,
// with a TScrollBarView at its right edge. The content shows only inside the frame.
//
// The scroll range is the content's height less the frame's; the content's vertical
// location runs from 0 (top shown) to minus the range (bottom shown). The bar's thumb
// follows the location linearly within its track:
//   thumb = top + ((-location * 1024 / range) * (bottom - top)) / 1024
//   location = -(fraction * range / 1024), fraction = ((thumb - top) * 1024) / (bottom - top)
// all divisions truncating toward zero.
//
// TScrollBarView: 25 pixels wide; an up arrow (picture button 'scup', picture 3003) at its
// top, a down arrow ('scdn', 3004) at its bottom, each 18 pixels high, and between them a
// track in which an 18-pixel thumb runs from 18 (fTrackTop) to the bar's height less 36
// (fTrackBottom). The arrows scroll by 12 pixels, a click in the track above or below the
// thumb by a frame's height, and the thumb dragged moves the content where it is released.
// A bar of 54 pixels or less has no room for the thumb: it shows none, and only its
// arrows work.
//
// The bar is drawn from the scroll-bar art, picture 805: rows 0-17 the up arrow, rows
// 282-299 the down arrow, the rows between them the track, rows 300-317 the thumb. The
// bars share the program's world of that art when one is installed (SetSharedScrollBarArt);
// a bar made while none is keeps a world of its own. Each bar composes itself in a second
// world.

#include <cstdint>

#include "framework/Control.h"
#include "framework/View.h"

class TScrollBarView;

// The scroll-bar art shared by every bar (not owned; null: none). Whoever installs it
// removes it before the world goes.
GWorldPtr GetSharedScrollBarArt();
void SetSharedScrollBarArt(GWorldPtr art);

// Pictures and sizes of the scroll bar.
inline constexpr std::int16_t kScrollBarArt = 805;
inline constexpr std::int16_t kScrollUpPicture = 3003;
inline constexpr std::int16_t kScrollDownPicture = 3004;
inline constexpr std::int16_t kScrollBarWidth = 25;
inline constexpr std::int16_t kScrollArrowStep = 12;

class TScrollView : public TView {
    KV_DECLARE_CLASS(TScrollView)

public:
    TScrollView() = default;
    // The copy has no content or bar of its own until its FinishCreate.
    TScrollView(const TScrollView& other);

    // The view placed at the back of the superview (context 0).
    void IScrollView(TView* superview, Point location, Point size);

    // --- TView -----------------------------------------------------------------------
    // The content is the subview 'scro'; the bar is made at the right edge, as high as
    // the view.
    void FinishCreate(std::int32_t context) override;
    // The view and its subviews drawn with the context cut to the view's frame; the
    // context's clip is as it was afterwards.
    void DrawContents(const Rect& area, CDC* dc) override;

    // --- the scroll view's operations ------------------------------------------------
    // The content's top shown; the thumb at the top of its track; the bar shown and
    // enabled when there is something to scroll, else hidden and disabled. Screens call
    // it after filling the content.
    virtual void ScrollToTop();
    // Moves the content by (dh, dv), kept within 0 .. its width across and minus the range
    // .. 0 down, and the thumb with it. Nothing without content or range.
    virtual void ScrollBy(std::int32_t dh, std::int32_t dv);
    // By an arrow: 0 moves the content 12 pixels down (toward its top), 1 up, 2 and 3
    // across; any other value nothing.
    virtual void ScrollByArrow(std::int16_t part);
    // By a page: 0 a frame's height toward the bottom of the content, 1 toward its top;
    // 2 and 3 as arrows.
    virtual void ScrollByPage(std::int16_t part);
    // The content moved to the fraction (in 1024ths) of the range; nothing without range.
    virtual void ScrollToFraction(std::int32_t fraction);

    // Content height less the view's height (16-bit); 0 without content.
    std::int16_t GetRange() const;
    TView* GetContent() const { return fContent; }
    // Makes a subview the content (for one placed in the view after it was made).
    void SetContent(TView* content) { fContent = content; }
    TScrollBarView* GetScrollBar() const { return fScrollBar; }

protected:
    // Moves the content to (h, v) with invalidation.
    void MoveContent(std::int32_t h, std::int32_t v);

    TView* fContent = nullptr;
    TScrollBarView* fScrollBar = nullptr;
};

class TScrollBarView : public TControl {
    KV_DECLARE_CLASS(TScrollBarView)

public:
    TScrollBarView() = default;
    // The copy has no worlds of its own (it is drawn empty).
    TScrollBarView(const TScrollBarView& other);
    ~TScrollBarView() override;

    // The view placed at the back of the scroll view (context 0); the track and thumb;
    // the bar's worlds; the two arrow buttons, hidden and enabled.
    void IScrollBarView(TScrollView* scrollView, Point location, Point size);

    // --- TObject, TEventHandler and TView --------------------------------------------
    // The scroll view is the superview; the track, the thumb and the worlds made again.
    void FinishCreate(std::int32_t context) override;
    // Disposes the worlds, then as a view.
    void Free() override;
    // A click of 'scup' scrolls 12 pixels toward the top, of 'scdn' toward the bottom;
    // then as a control.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override;
    // On the thumb: it is dragged. In the track above it: a page toward the top; below
    // it: a page toward the bottom. Elsewhere nothing.
    void DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) override;
    // Moves and release: the thumb follows the pointer (its middle under it) within the
    // track; on release the content moves to match.
    void TrackMouse(std::int32_t phase, TMouseTracker* tracker, Point previous, Point current, bool down) override;
    // Composes the bar from the art (up arrow and track above the thumb, the thumb, the
    // track below it and the down arrow; no thumb on a bar without room for one) and
    // copies the asked part.
    void Draw(const Rect& area) override;

    // --- the bar's operations ----------------------------------------------------------
    // Paints the track and thumb now.
    virtual void DrawThumbNow();
    // The thumb at the fraction (in 1024ths) of its track; with redraw, DrawThumbNow.
    virtual void SetThumbFraction(std::int32_t fraction, bool redraw);

    // The thumb matching a content location for that range (range 1 or more).
    void SetThumbForLocation(std::int32_t location, std::int32_t range);
    // Sets the thumb as it stands (ScrollToTop puts it at the top).
    void SetThumb(std::int16_t thumb) { fThumb = thumb; }
    // A track with room for the thumb to move.
    bool HasThumb() const { return fTrackBottom > fTrackTop; }
    std::int16_t GetThumb() const { return fThumb; }
    std::int16_t GetTrackTop() const { return fTrackTop; }
    std::int16_t GetTrackBottom() const { return fTrackBottom; }
    GWorldPtr GetBarWorld() const { return fBarWorld; }

private:
    // The track limits, the thumb at the top, and new worlds for the bar's size.
    void SetUpTrack();
    void DisposeWorlds();
    // The value kept within the track (the smaller limit when the track is empty).
    std::int16_t KeptInTrack(std::int32_t thumb) const;

    TScrollView* fScrollView = nullptr;
    std::int16_t fTrackTop = 18;
    std::int16_t fTrackBottom = 18;
    std::int16_t fThumb = 18;
    GWorldPtr fBarWorld = nullptr;
    // The bar's own scroll-bar art, made only when no shared art was installed.
    GWorldPtr fArtWorld = nullptr;
};
