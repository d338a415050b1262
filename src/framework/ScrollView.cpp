/*
 * Scrolls one content view inside a TScrollView and keeps the bar's thumb in step. FinishCreate
 * finds the content and builds the bar, whose SetUpTrack must run before the bar is drawn or
 * clicked, as it sets the track limits and the offscreen worlds. Arrow events and clicks on the
 * track go from the bar to ScrollBy, which moves the content and then the thumb; a dragged thumb
 * moves the content itself at release. The content's vertical location runs from 0 at the top to
 * minus GetRange at the bottom, and the two scales are converted through 1024ths.
 */
#include "framework/ScrollView.h"

#include <algorithm>
#include <optional>

#include "framework/Ids.h"
#include "framework/PictureButton.h"
#include "framework/WorldMaker.h"
#include "gfx/Dib.h"
#include "gfx/PortDC.h"
#include "gfx/QuickDraw.h"

KV_IMPLEMENT_CLASS(TScrollView, TView)
KV_IMPLEMENT_CLASS(TScrollBarView, TControl)

namespace {

constexpr std::int32_t kContentId = MakeId("scro");
constexpr std::int32_t kUpArrowId = MakeId("scup");
constexpr std::int32_t kDownArrowId = MakeId("scdn");
// The arrows' and the thumb's height, and where they lie in the art.
constexpr std::int16_t kPartHeight = 18;
// The art's down arrow ends where its thumb begins, 282 + 18 = 300, and Draw relies on this.
constexpr std::int16_t kArtDownArrow = 282;
constexpr std::int16_t kArtThumb = 300;
constexpr std::int32_t kFractionOne = 1024;

GWorldPtr gSharedScrollBarArt = nullptr;

TPictureButton* MakeArrow(TView* bar, std::int32_t id, Point location, std::int16_t picture) {
    auto* button = new TPictureButton;
    button->IPicture(bar, location, {kPartHeight, kPartHeight}, 0, 0, picture);
    button->SetId(id);
    // Hidden at rest, since the bar's art already holds the arrow; a press shows the button's
    // picture over it.
    button->SetShown(false, false);
    button->SetEnable(true, false);
    return button;
}

// Copies `rows` image rows of the source bitmap from row `from` to row `to` of the target,
// across the target's width; the copy is cut to both bitmaps.
void CopyRows(const CDib* source, CDib* target, int from, int to, int rows) {
    if (!source || !target || rows <= 0) return;
    source->BlitTo(target, 0, from, target->Width(), rows, 0, to, -1);
}

} // namespace

GWorldPtr GetSharedScrollBarArt() { return gSharedScrollBarArt; }

// The bars only borrow this art: each disposes just the fArtWorld it loaded itself, and the art
// replaced here is not disposed.
void SetSharedScrollBarArt(GWorldPtr art) { gSharedScrollBarArt = art; }

// --- TScrollView -------------------------------------------------------------------------

TScrollView::TScrollView(const TScrollView& other) : TView(other) {}

void TScrollView::IScrollView(TView* superview, Point location, Point size) {
    IView(0, superview, location, size, 5, 5, 0);
}

void TScrollView::FinishCreate(std::int32_t context) {
    TView::FinishCreate(context);
    fContent = FindSubView(kContentId);
    if (fContent == this) fContent = nullptr;
    auto* bar = new TScrollBarView;
    bar->IScrollBarView(this, {fSize.h - kScrollBarWidth, 0}, {kScrollBarWidth, fSize.v});
    fScrollBar = bar;
}

std::int16_t TScrollView::GetRange() const {
    if (!fContent) return 0;
    // Content 500 high in a view 200 high gives 300; zero or less means that all of it fits.
    return static_cast<std::int16_t>(fContent->GetSize().v - fSize.v);
}

void TScrollView::MoveContent(std::int32_t h, std::int32_t v) {
    if (fContent) fContent->SetLocation({h, v}, true);
}

void TScrollView::ScrollToTop() {
    if (fContent) MoveContent(fContent->GetLocation().h, 0);
    if (!fScrollBar) return;
    fScrollBar->SetThumb(std::min(fScrollBar->GetTrackTop(), fScrollBar->GetTrackBottom()));
    const bool scrolls = GetRange() >= 1;
    fScrollBar->SetShown(scrolls, true);
    fScrollBar->SetEnable(scrolls, true);
}

void TScrollView::ScrollBy(std::int32_t dh, std::int32_t dv) {
    const std::int32_t range = GetRange();
    if (!fContent || range <= 0) return;
    const Point at = fContent->GetLocation();
    const std::int32_t h = std::clamp(at.h + dh, 0, std::max(0, fContent->GetSize().h));
    // A positive dv moves the content down, toward showing its top. With range 300, going from
    // -290 by -50 stops at -300.
    const std::int32_t v = std::clamp(at.v + dv, -range, 0);
    MoveContent(h, v);
    if (fScrollBar) {
        fScrollBar->SetThumbForLocation(v, range);
        fScrollBar->DrawThumbNow();
    }
}

void TScrollView::ScrollByArrow(std::int16_t part) {
    switch (part) {
    case 0: ScrollBy(0, kScrollArrowStep); break;
    case 1: ScrollBy(0, -kScrollArrowStep); break;
    case 2: ScrollBy(kScrollArrowStep, 0); break;
    case 3: ScrollBy(-kScrollArrowStep, 0); break;
    default: ScrollBy(0, 0); break;
    }
}

void TScrollView::ScrollByPage(std::int16_t part) {
    switch (part) {
    case 0: ScrollBy(0, -fSize.v); break;
    case 1: ScrollBy(0, fSize.v); break;
    case 2:
    case 3: ScrollByArrow(part); break;
    default: ScrollBy(0, 0); break;
    }
}

void TScrollView::ScrollToFraction(std::int32_t fraction) {
    const std::int32_t range = GetRange();
    if (!fContent || range < 1) return;
    // A fraction of 512 with range 300 gives -150. Multiplying first keeps the fraction from being
    // lost in the integer division. The thumb is not moved here.
    MoveContent(fContent->GetLocation().h, -(fraction * range / kFractionOne));
}

void TScrollView::DrawContents(const Rect& area, CDC* dc) { DrawContentsInFrame(area, dc); }

// --- TScrollBarView ----------------------------------------------------------------------

TScrollBarView::TScrollBarView(const TScrollBarView& other)
    : TControl(other),
      fScrollView(other.fScrollView),
      fTrackTop(other.fTrackTop),
      fTrackBottom(other.fTrackBottom),
      fThumb(other.fThumb) {}

TScrollBarView::~TScrollBarView() { DisposeWorlds(); }

void TScrollBarView::IScrollBarView(TScrollView* scrollView, Point location, Point size) {
    IView(0, scrollView, location, size, 4, 4, 0);
    fScrollView = scrollView;
    SetUpTrack();
    MakeArrow(this, kUpArrowId, {3, 0}, kScrollUpPicture);
    MakeArrow(this, kDownArrowId, {3, fSize.v - kPartHeight}, kScrollDownPicture);
}

void TScrollBarView::FinishCreate(std::int32_t context) {
    TControl::FinishCreate(context);
    fScrollView = dynamic_cast<TScrollView*>(fSuperView);
    SetUpTrack();
}

void TScrollBarView::SetUpTrack() {
    fTrackTop = kPartHeight;
    // The lowest place for the thumb's top, leaving room for the thumb and the down arrow: a bar
    // 200 high has a track from 18 to 164, and the thumb then ends at 182, where the arrow starts.
    fTrackBottom = static_cast<std::int16_t>(fSize.v - 2 * kPartHeight);
    fThumb = kPartHeight;
    // Both IScrollBarView and FinishCreate come here, so the worlds of an earlier run are disposed
    // before new ones are made.
    DisposeWorlds();
    if (fSize.h > 0 && fSize.v > 0) fBarWorld = MakeOffscreenWorld(8, Rect{0, 0, fSize.h, fSize.v});
    if (!gSharedScrollBarArt) fArtWorld = NewGWorldFromPicture(kScrollBarArt);
}

void TScrollBarView::DisposeWorlds() {
    DisposeGWorld(fBarWorld);
    fBarWorld = nullptr;
    DisposeGWorld(fArtWorld);
    fArtWorld = nullptr;
}

void TScrollBarView::Free() {
    DisposeWorlds();
    TControl::Free();
}

std::int16_t TScrollBarView::KeptInTrack(std::int32_t thumb) const {
    // Answered apart, because std::clamp needs a lower bound that is not above the upper one.
    if (!HasThumb()) return std::min(fTrackTop, fTrackBottom);
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(thumb, fTrackTop, fTrackBottom));
}

void TScrollBarView::SetThumbForLocation(std::int32_t location, std::int32_t range) {
    if (range < 1) return;
    // Location -150 of range 300 gives 512, and on a track from 18 to 164 the thumb lands at 18 +
    // 512 * 146 / 1024 = 91.
    fThumb = KeptInTrack(fTrackTop + ((-location * kFractionOne / range) * (fTrackBottom - fTrackTop)) / kFractionOne);
}

void TScrollBarView::SetThumbFraction(std::int32_t fraction, bool redraw) {
    fThumb = KeptInTrack(fTrackTop + (fTrackBottom - fTrackTop) * fraction / kFractionOne);
    if (redraw) DrawThumbNow();
}

void TScrollBarView::DrawThumbNow() {
    // Covers every place the thumb can take, so the old thumb is painted over as well as the new
    // one drawn.
    const Rect track{0, fTrackTop, fSize.h, fTrackBottom + kPartHeight};
    InvalidateRect(&track);
    Update();
}

void TScrollBarView::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kEventPicture && source && fScrollView) {
        // Up adds to the location, because the content moves down as the view goes up.
        if (source->GetId() == kUpArrowId) fScrollView->ScrollBy(0, kScrollArrowStep);
        else if (source->GetId() == kDownArrowId) fScrollView->ScrollBy(0, -kScrollArrowStep);
    }
    TControl::DoEvent(eventNumber, source, data);
}

void TScrollBarView::DoMouseCommand(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    if (!fScrollView) return;
    if (HasThumb() && point.h >= 0 && point.h < fSize.h && point.v >= fThumb && point.v < fThumb + kPartHeight) {
        TControl::DoMouseCommand(point, event, a, b);
    } else if (point.v >= fTrackTop && point.v < fThumb) {
        fScrollView->ScrollBy(0, fScrollView->GetSize().v);
    } else if (point.v > fThumb + kPartHeight && point.v <= fTrackBottom + kPartHeight) {
        fScrollView->ScrollBy(0, -fScrollView->GetSize().v);
    }
}

void TScrollBarView::TrackMouse(std::int32_t phase, TMouseTracker*, Point, Point current, bool) {
    if (phase == 0 || !HasThumb()) return;
    // Puts the thumb's middle under the pointer: a pointer at 100 gives a top of 91.
    const std::int16_t thumb = KeptInTrack(current.v - kPartHeight / 2);
    if (thumb != fThumb) {
        fThumb = thumb;
        DrawThumbNow();
    }
    // During the drag only the thumb moves; the content follows once, at the release (phase 2). On
    // a track from 18 to 164, thumb 91 gives 73 * 1024 / 146 = 512, the inverse of
    // SetThumbForLocation.
    if (phase != 2 || !fScrollView) return;
    const std::int32_t fraction = ((fThumb - fTrackTop) * kFractionOne) / (fTrackBottom - fTrackTop);
    const std::int32_t range = fScrollView->GetRange();
    TView* content = fScrollView->GetContent();
    if (range >= 1 && content) content->SetLocation({content->GetLocation().h, -(fraction * range / kFractionOne)}, true);
}

void TScrollBarView::Draw(const Rect& area) {
    PenNormal();
    RGBForeColor(0x000000);
    RGBBackColor(0xFFFFFF);
    if (!fBarWorld || !fBarWorld->dib) return;
    CDib* bar = fBarWorld->dib;
    const GWorldPtr artWorld = fArtWorld ? fArtWorld : gSharedScrollBarArt;
    const CDib* art = artWorld ? artWorld->dib : nullptr;
    const int height = fSize.v;
    if (HasThumb()) {
        // Up arrow and track above the thumb, the thumb, then the track's end and the down
        // arrow, which the art holds just above its thumb.
        CopyRows(art, bar, 0, 0, fThumb);
        CopyRows(art, bar, kArtThumb, fThumb, kPartHeight);
        const int below = height - fThumb - kPartHeight;
        // Height 200 with the thumb at 91 leaves 91 rows, taken from art row 209 on, so that the
        // arrow's row 282 lands on bar row 182.
        CopyRows(art, bar, kArtThumb - below, fThumb + kPartHeight, below);
    } else {
        // No room for a thumb: the up arrow and what fits of the track, then the down arrow.
        CopyRows(art, bar, 0, 0, height - kPartHeight);
        // On a bar lower than 18 the arrow starts at row 0 and is cut to the bar's height.
        CopyRows(art, bar, kArtDownArrow, std::max(0, height - kPartHeight), std::min<int>(kPartHeight, height));
    }
    CDC* dc = GetCurrentDC();
    if (!dc) return;
    Rect global;
    RectToGlobal(area, global);
    // The bar's world has the view's own coordinates, so the area asked serves as the source
    // rectangle too.
    dc->Blit(global.left, global.top, bar->SourceSurface(), area);
}
