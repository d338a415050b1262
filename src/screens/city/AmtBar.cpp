/*
 * Draws an amount gauge and turns clicks and arrow steps into amounts for its row. A click runs
 * through ClickAmount and AdjustClickAmount to the row's SetAmount, and arrow events reach the
 * same SetAmount through the cluster's DoEvent. The base SetAmount does nothing, so a derived row
 * must store and show the amount. Clicks yield units, while the fill and mark given to SetAmounts
 * are used directly as pixel positions.
 */
#include "screens/city/AmtBar.h"

#include <algorithm>

#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/TextStyles.h"
#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"
#include "host/DisplayMgr.h"
#include "port/plat/Failure.h"
#include "screens/ViewMgr.h"
#include "screens/city/Arrows.h"

KV_IMPLEMENT_CLASS(TAmtBar, TView)
KV_IMPLEMENT_CLASS(TAmtBarCluster, TUberCluster)

namespace {

constexpr std::uint32_t kBlack = 0x010000FF; // palette index 255

// Null for a null view, a missing tag or a view that is not a number text, so callers test one
// result.
TNumberText* NumberIn(TView* view, std::int32_t tag) {
    return view ? dynamic_cast<TNumberText*>(view->FindSubView(tag)) : nullptr;
}

} // namespace

// --- the bar ------------------------------------------------------------------------------

std::int16_t TAmtBar::ClickAmount(std::int16_t x, std::int16_t width, std::int16_t scale) {
    // With width 100 and scale 10 the first half unit is 5 pixels: x 4 gives 0, x 5 gives 1 and x
    // 10 gives 2. Once 2 * scale exceeds the width, the integer quotient is 0 and no click from x
    // 0 on gives 0. The mark does not limit the result here.
    if (scale > 0 && width > 0 && x < width / (2 * scale)) return 0;
    if (width <= 0) return 1;
    return static_cast<std::int16_t>(static_cast<double>(x) * scale / width + 1.0);
}

void TAmtBar::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    std::int16_t amount = AdjustClickAmount(ClickAmount(point.h, fSize.h, fScale), point.h);
    auto* row = dynamic_cast<TAmtBarCluster*>(GetSuperView());
    // A click near the left edge clears a row that has an amount but starts an empty one at 1; x 0
    // is exempt, so it can still select 0.
    if (amount == 0 && point.h != 0) {
        TNumberText* shown = NumberIn(row ? static_cast<TView*>(row) : GetSuperView(), MakeId("move"));
        if (!shown) shown = NumberIn(GetSuperView(), MakeId("Sell"));
        if (shown && shown->GetValue() == 0) amount = 1;
    }
    // Without a TAmtBarCluster around the bar the amount is dropped.
    if (row) row->SetAmount(amount);
}

std::int16_t TAmtBar::AdjustClickAmount(std::int16_t amount, std::int16_t) { return amount; }

void TAmtBar::SetAmounts(std::int16_t fill, std::int16_t mark) {
    // Both values must be stored before the redraw, since DrawBar reads them from the fields.
    fFill = fill;
    fMark = mark;
    ForceRedraw();
    Update();
}

void TAmtBar::Draw(const Rect&) { DrawBar(); }

void TAmtBar::DrawBar() {
    TTempRgn saved;
    // Saved before the checks and restored after them, so the narrower clip never outlasts this
    // call.
    GetClip(saved);
    if (IsVisible() && Focus()) {
        Rect extent;
        GetExtent(extent);
        ClipRect(&extent);
        // The backdrop behind the bar, from the picture of the whole screen.
        if (gMainWorld) {
            Rect global;
            RectToGlobal(extent, global);
            GWorldPtr port = nullptr;
            GetGWorld(&port, nullptr);
            // Copied only when drawing to the screen; a port set to another world gets no
            // backdrop.
            if (port == nullptr || port == GetScreenPort()) CopyToView(*this, gMainWorld, global, extent);
        }
        // The band stops at the mark: fill 30 with mark 20 ends at 20, and the baseline starts at
        // 21.
        const std::int16_t end = fFill > 0 ? std::min(fFill, fMark) : std::int16_t{0};
        if (fFill > 0) {
            TViewMgr::SetForeColorFor(fColor);
            // The pen hangs below its position, so the band covers rows 1 to 7, with the
            // baseline's row 4 in the middle.
            PenSize(1, 7);
            MoveTo(0, 1);
            LineTo(end, 1);
            PenNormal();
        }
        RGBForeColor(kBlack);
        PenSize(1, 1);
        MoveTo(end > 0 ? static_cast<std::int16_t>(end + 1) : std::int16_t{0}, 4);
        LineTo(fSize.h, 4);
        PenNormal();
        MoveTo(fMark, 0);
        LineTo(fMark, fSize.v);
    }
    SetClip(saved);
}

// --- the row ------------------------------------------------------------------------------

TAmtBar* TAmtBarCluster::Bar() {
    auto* bar = dynamic_cast<TAmtBar*>(FindSubView(MakeId("bar ")));
    // Reports but still returns null, so callers must test the result.
    if (!bar) ReportNilPointer(__FILE__, __LINE__);
    return bar;
}

TNumberText* TAmtBarCluster::Move() { return NumberIn(this, MakeId("move")); }

void TAmtBarCluster::FinishCreate(std::int32_t context) {
    if (TNumberText* move = Move()) {
        move->SetTextStyle(MakeTextStyle(0, 9, 0), false);
        move->SetJustification(-2, false);
    }
    if (TAmtBar* bar = Bar()) bar->FinishCreate(context);
    TUberCluster::FinishCreate(context);
}

void TAmtBarCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kStepUpEvent || eventNumber == kStepDownEvent) {
        TNumberText* move = Move();
        if (!move) {
            ReportNilPointer(__FILE__, __LINE__);
        } else if (eventNumber == kStepUpEvent) {
            TNumberText* most = NumberIn(this, MakeId("avai"));
            if (!most) {
                ReportNilPointer(__FILE__, __LINE__);
            } else if (static_cast<std::int16_t>(move->GetValue()) < static_cast<std::int16_t>(most->GetValue())) {
                SetAmount(static_cast<std::int16_t>(move->GetValue() + 1));
            }
        } else if (move->GetValue() != 0) {
            SetAmount(static_cast<std::int16_t>(move->GetValue() - 1));
        }
    }
    TUberCluster::DoEvent(eventNumber, source, data);
}

void TAmtBarCluster::SetAmount(std::int16_t) {}
