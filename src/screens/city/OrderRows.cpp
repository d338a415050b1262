/*
 * Ties the amount-bar rows to production orders and keeps number, band and mark in step with them.
 * On creation, bar and row each look up the order by the row's tag; the bar takes its scale from
 * the city, and the row then forces a first display. Later an arrow event becomes SetAmount, which
 * asks the order for a quantity and reads back what it holds. Only a changed quantity is shown,
 * after which the building window and the screen's hover text refresh. The shipyard row follows
 * the same path but never writes to its order.
 */
#include "screens/city/OrderRows.h"

#include <algorithm>
#include <limits>

#include "economy/City.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "gfx/QuickDraw.h"
#include "port/plat/Failure.h"
#include "screens/ViewMgr.h"
#include "screens/city/Arrows.h"
#include "screens/city/BuildingViews.h"
#include "screens/city/CityLink.h"
#include "screens/city/CityProductionView.h"

KV_IMPLEMENT_CLASS(TIndustryAmtBar, TAmtBar)
KV_IMPLEMENT_CLASS(TIndustryCluster, TAmtBarCluster)
KV_IMPLEMENT_CLASS(TRailAmtBar, TAmtBar)
KV_IMPLEMENT_CLASS(TRailCluster, TAmtBarCluster)
KV_IMPLEMENT_CLASS(TShipAmtBar, TAmtBar)
KV_IMPLEMENT_CLASS(TShipyardCluster, TAmtBarCluster)

namespace {

constexpr std::int16_t kFullBar = 9999; // a bar of scale 0: any quantity fills it
constexpr std::uint32_t kBlack = 0x010000FF; // palette index 255
constexpr std::int32_t kArrowEvent = 10;

// Saturates where a plain cast would wrap: 40000 becomes 32767, not a negative coordinate.
std::int16_t Clamp16(std::int32_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

// The row's tag of a bar (its superview's id).
std::int32_t RowTag(const TView& bar) { return bar.GetSuperView() ? bar.GetSuperView()->GetId() : kBlankId; }

// The level of the building whose capacity the order uses; 0 when it uses none.
std::int16_t LevelOfOrderBuilding(const TCity& city, TProductionOrder& order) {
    // An order that is no TItemOrder casts to null and counts as level 0, which SetUpOrderBar
    // turns into a full bar.
    const auto* item = dynamic_cast<TItemOrder*>(&order);
    return item && IsBuilding(item->fBuilding) ? city.GetBuildingLevel(item->fBuilding) : std::int16_t{0};
}

// The order of a factory row's commodity tag; null when the tag names none.
TProductionOrder* IndustryOrder(std::int32_t tag) {
    TCity* city = LocalCity();
    // A negative kind marks an unknown tag and must not reach city->Order.
    const std::int16_t kind = CommodityOfTag(tag);
    return city && kind >= 0 ? city->Order(kind) : nullptr;
}

TProductionOrder* RailOrder(std::int32_t tag) {
    TCity* city = LocalCity();
    const RailRowKind row = RailRowOfTag(tag);
    return city && row.kind >= 0 ? city->Order(row.kind) : nullptr;
}

// Whole division, so 7 labour points give 3. This is the scale of the "rail" and "food" bars and
// the full quantity of their rows.
std::int16_t HalfLabor(const TCity& city) { return static_cast<std::int16_t>(CityLaborPoints(city) / 2); }

// The number's frame, moved by the row's place, made invalid in the row's superview.
void InvalidateInWindow(TView& row, TView& number) {
    // Callers run this both before and after the number moves, so that its old and its new place
    // are repainted. With the row at (10, 40), a number at (5, 20) in the row is invalidated at
    // (15, 60) above it.
    TView* above = row.GetSuperView();
    if (!above) return;
    Rect frame;
    number.GetFrame(frame);
    const Point at = row.GetLocation();
    OffsetRect(&frame, at.h, at.v);
    above->InvalidateRect(&frame);
}

// Shows the order's quantity in the row: the number, the band (colour 52 at the full
// quantity), the mark at the most possible, the number under the band's end, then the
// building window refreshes.
void ShowOrderQuantity(TAmtBarCluster& row, TProductionOrder& order, std::int16_t fullQuantity) {
    TAmtBar* bar = row.Bar();
    TNumberText* move = row.Move();
    if (!move) ReportNilPointer(__FILE__, __LINE__);
    if (!bar || !move) return;
    // Read from the order, not from what was asked for, since the order may have refused or
    // changed the request.
    const std::int16_t quantity = order.Quantity();
    move->SetValue(quantity, 0);
    InvalidateInWindow(row, *move);
    // Whole pixels per unit, rounded down: a bar 130 wide at scale 40 gives 3, so a quantity of 10
    // fills 30. At scale 0 a single unit already makes 9999.
    const std::int32_t unit = bar->fScale != 0 ? bar->GetSize().h / bar->fScale : kFullBar;
    bar->fColor = quantity == fullQuantity ? kBarColorFull : kBarColorNormal;
    const std::int16_t fill = BarLength(quantity, unit);
    bar->SetAmounts(fill, BarLength(order.GetMaxQuantity(), unit));
    // Under the band's end, which never lies beyond the bar.
    const std::int32_t end = std::min<std::int32_t>(fill, bar->GetSize().h);
    const Point barAt = bar->GetLocation();
    // Two pixels left of the band's end and two below the bar: a bar at 20 with 30 filled puts the
    // number at 48.
    move->SetLocation(Point{Clamp16(barAt.h + end - 2), Clamp16(barAt.v + bar->GetSize().v + 2)}, true);
    InvalidateInWindow(row, *move);
    // Comes last, when order and row agree. Either refresh is skipped when the view above is of
    // another class.
    if (auto* building = dynamic_cast<TBuildingView*>(row.GetSuperView())) {
        building->Refresh();
        if (auto* screen = dynamic_cast<TCityProductionView*>(building->GetParentView())) screen->RefreshHoverText();
    }
}

void RefreshRowMark(TAmtBarCluster& row, TProductionOrder* order) {
    if (!order) return;
    TAmtBar* bar = row.Bar();
    // A bar of scale 0 keeps the mark it was set up with, and the division below needs a scale
    // other than 0.
    if (!bar || bar->fScale == 0) return;
    // Multiplied in 32 bits before dividing, to keep the fraction: 10 possible at width 130 and
    // scale 40 gives 32.
    const std::int16_t mark = Clamp16(std::int32_t{order->GetMaxQuantity()} * bar->GetSize().h / bar->fScale);
    if (auto* industry = dynamic_cast<TIndustryAmtBar*>(bar)) industry->SetMark(mark);
    else if (auto* rail = dynamic_cast<TRailAmtBar*>(bar)) rail->SetMark(mark);
}

// The band of a building window's bar (4 high, to fFill) and, unless left out, the mark.
void DrawOrderBar(TAmtBar& bar, bool withMark) {
    TTempRgn saved;
    // Saved before the visibility test and put back on both paths, so the narrowed clip does not
    // reach what is drawn next.
    GetClip(saved);
    if (bar.IsVisible() && bar.Focus()) {
        Rect extent;
        bar.GetExtent(extent);
        // Cuts off fills and marks beyond the bar, such as the 9999 of a full one.
        ClipRect(&extent);
        if (bar.fFill > 0) {
            TViewMgr::SetForeColorFor(bar.fColor);
            // The QuickDraw pen hangs below its position, so a pen 4 high moved along y = 1 paints
            // rows 1 to 4.
            PenSize(1, 4);
            MoveTo(0, 1);
            LineTo(bar.fFill, 1);
            PenNormal();
        }
        if (withMark) {
            RGBForeColor(kBlack);
            // Needed although the band resets the pen too, because an empty band skips that
            // branch.
            PenNormal();
            MoveTo(bar.fMark, 0);
            LineTo(bar.fMark, bar.GetSize().v);
        }
    }
    SetClip(saved);
}

void MoveMark(TAmtBar& bar, std::int16_t x) {
    bar.fMark = x;
    if (bar.IsVisible()) bar.ForceRedraw();
}

// Mark and fill of a bar of `scale` units for the order; at scale 0 the bar is full.
void SetUpOrderBar(TAmtBar& bar, TProductionOrder* order, std::int16_t scale) {
    bar.fColor = kBarColorNormal;
    // Without an order the scale is 0 as well, but the bar is left empty rather than full.
    bar.fScale = order ? scale : std::int16_t{0};
    if (!order) {
        bar.fFill = 0;
        bar.fMark = 0;
        return;
    }
    if (scale == 0) {
        bar.fFill = kFullBar;
        bar.fMark = kFullBar;
        return;
    }
    const std::int32_t width = bar.GetSize().h;
    // Same scale for both: at width 160 and scale 8, a quantity of 3 fills 60 and a possible 6
    // puts the mark at 120.
    bar.fMark = Clamp16(std::int32_t{order->GetMaxQuantity()} * width / scale);
    bar.fFill = Clamp16(std::int32_t{order->Quantity()} * width / scale);
}

} // namespace

std::int16_t BarLength(std::int32_t units, std::int32_t unit) {
    // The product is taken in 64 bits so that it cannot overflow before it is clamped: 4 units of
    // 9999 pixels give 32767.
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(std::int64_t{units} * unit, -32768, 32767));
}

// Pairs each tag with its order kind and step. Power moves by 6 and food by 2, the others by 1. An
// unlisted tag gets the defaults, kind -1 and step 1, so the step is never 0.
RailRowKind RailRowOfTag(std::int32_t tag) {
    if (tag == MakeId("trai")) return {kOrderTrained, 1};
    if (tag == MakeId("prof")) return {kOrderProfessionals, 1};
    if (tag == MakeId("powe")) return {kOrderPower, 6};
    if (tag == MakeId("food")) return {7, 2};
    if (tag == MakeId("rail")) return {kOrderTransportCap, 1};
    if (tag == MakeId("popu")) return {60, 1};
    return {};
}

// --- factory rows ---------------------------------------------------------------------------

void TIndustryAmtBar::FinishCreate(std::int32_t context) {
    // The tag sits on the row around the bar, not on the bar. The lookup does not rely on the row
    // having been bound first.
    fOrder = IndustryOrder(RowTag(*this));
    TCity* city = LocalCity();
    SetUpOrderBar(*this, fOrder, fOrder && city ? LevelOfOrderBuilding(*city, *fOrder) : std::int16_t{0});
    TAmtBar::FinishCreate(context);
}

void TIndustryAmtBar::DrawBar() { DrawOrderBar(*this, true); }

void TIndustryAmtBar::SetMark(std::int16_t x) { MoveMark(*this, x); }

void TIndustryCluster::FinishCreate(std::int32_t context) {
    fOrder = IndustryOrder(GetId());
    TCity* city = LocalCity();
    fFullQuantity = fOrder && city ? LevelOfOrderBuilding(*city, *fOrder) : std::int16_t{0};
    TAmtBarCluster::FinishCreate(context);
    // Forced, because asking for the quantity the order already has would count as no change and
    // leave the row undrawn.
    if (fOrder) SetOrderAmount(fOrder->Quantity(), true);
}

void TIndustryCluster::SetAmount(std::int16_t amount) { SetOrderAmount(amount, false); }

void TIndustryCluster::SetOrderAmount(std::int16_t n, bool force) {
    if (!fOrder) return;
    // The quantity before and after is compared, so a refused request costs no redraw.
    const std::int16_t before = fOrder->Quantity();
    fOrder->SetQuantity(n);
    if (!force && fOrder->Quantity() == before) return;
    ShowOrderQuantity(*this, *fOrder, fFullQuantity);
}

void TIndustryCluster::RefreshMark() { RefreshRowMark(*this, fOrder); }

void TIndustryCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kStepUpEvent || eventNumber == kStepDownEvent) {
        TNumberText* move = Move();
        // The step starts from the number shown. Without an order the event is still used up and
        // does not reach the base class.
        if (fOrder && move)
            SetAmount(static_cast<std::int16_t>(move->GetValue() + (eventNumber == kStepUpEvent ? 1 : -1)));
        return;
    }
    TAmtBarCluster::DoEvent(eventNumber, source, data);
}

// --- training-type rows ---------------------------------------------------------------------

void TRailAmtBar::FinishCreate(std::int32_t context) {
    const std::int32_t tag = RowTag(*this);
    fOrder = RailOrder(tag);
    TCity* city = LocalCity();
    std::int16_t scale = 0;
    // Labour limits "rail" and "food"; the other bars are scaled to the most possible at creation,
    // which puts their mark at the right end.
    if (fOrder && city)
        scale = tag == MakeId("rail") || tag == MakeId("food") ? HalfLabor(*city) : fOrder->GetMaxQuantity();
    SetUpOrderBar(*this, fOrder, scale);
    TAmtBar::FinishCreate(context);
}

void TRailAmtBar::DrawBar() { DrawOrderBar(*this, true); }

void TRailAmtBar::SetMark(std::int16_t x) { MoveMark(*this, x); }

void TRailCluster::FinishCreate(std::int32_t context) {
    const std::int32_t tag = GetId();
    fOrder = RailOrder(tag);
    fStep = RailRowOfTag(tag).step;
    fFullQuantity = 0;
    if (TCity* city = LocalCity(); city && fOrder) {
        const TPopulationMgr* population = city->Population();
        // The quantity at which the band changes colour: the untrained workers for "trai", the
        // trained ones for "prof", 999 for "powe", the housing level for "popu", and half the
        // labour for the rest.
        if (tag == MakeId("trai")) fFullQuantity = population ? population->fTotal.fUntrained : std::int16_t{0};
        else if (tag == MakeId("prof")) fFullQuantity = population ? population->fTotal.fTrained : std::int16_t{0};
        else if (tag == MakeId("powe")) fFullQuantity = 999;
        else if (tag == MakeId("popu")) fFullQuantity = city->GetBuildingLevel(kHousing);
        else fFullQuantity = HalfLabor(*city);
    }
    TAmtBarCluster::FinishCreate(context);
    if (fOrder) SetOrderAmount(fOrder->Quantity(), true);
}

void TRailCluster::SetAmount(std::int16_t amount) { SetOrderAmount(amount, false); }

void TRailCluster::SetOrderAmount(std::int16_t n, bool force) {
    if (!fOrder) return;
    // Keeps a step of 0 or less out of the division below.
    const std::int32_t step = fStep > 0 ? fStep : 1;
    // Adding half a step before the whole division rounds to the nearest multiple. With step 6, 8
    // becomes 6 and 9 becomes 12. Stepping down from 0 gives -6, and (3 - 6) / 6 cuts to 0, so the
    // row stays at 0.
    const auto rounded = Clamp16((step / 2 + std::int32_t{n}) / step * step);
    const std::int16_t before = fOrder->Quantity();
    fOrder->SetQuantity(rounded);
    if (!force && fOrder->Quantity() == before) return;
    ShowOrderQuantity(*this, *fOrder, fFullQuantity);
}

void TRailCluster::RefreshMark() { RefreshRowMark(*this, fOrder); }

void TRailCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    if (eventNumber == kStepUpEvent || eventNumber == kStepDownEvent) {
        TNumberText* move = Move();
        // One whole step either way: with step 6, a shown 12 asks for 18 or 6.
        if (fOrder && move)
            SetAmount(Clamp16(move->GetValue() + (eventNumber == kStepUpEvent ? fStep : -fStep)));
        return;
    }
    TAmtBarCluster::DoEvent(eventNumber, source, data);
}

// --- the shipyard row -----------------------------------------------------------------------

void TShipAmtBar::FinishCreate(std::int32_t context) {
    TCity* city = LocalCity();
    fOrder = city ? city->Order(kFirstShipOrder) : nullptr;
    // Set to the right end, though DrawBar leaves the mark of this bar out.
    fMark = fSize.h;
    fScale = city ? CityLaborPoints(*city) : std::int16_t{0};
    fColor = kBarColorNormal;
    fFill = 0;
    TAmtBar::FinishCreate(context);
}

void TShipAmtBar::DrawBar() { DrawOrderBar(*this, false); }

void TShipyardCluster::FinishCreate(std::int32_t context) {
    TCity* city = LocalCity();
    fOrder = city ? city->Order(kFirstShipOrder) : nullptr;
    fFullQuantity = 999;
    TAmtBarCluster::FinishCreate(context);
    SetAmount(0);
}

void TShipyardCluster::SetAmount(std::int16_t) {
    TAmtBar* bar = Bar();
    TNumberText* move = Move();
    if (!move) ReportNilPointer(__FILE__, __LINE__);
    if (!bar || !move) return;
    move->SetValue(0, 0);
    InvalidateInWindow(*this, *move);
    // FinishCreate sets the full quantity to 999, so the normal colour applies unless that field
    // is set to 0.
    bar->fColor = fFullQuantity == 0 ? kBarColorFull : kBarColorNormal;
    bar->SetAmounts(0, 0);
    const Point barAt = bar->GetLocation();
    move->SetLocation(Point{Clamp16(barAt.h - 2), Clamp16(barAt.v + bar->GetSize().v + 2)}, true);
    InvalidateInWindow(*this, *move);
    if (TView* above = GetSuperView()) {
        // The "turn" number beside the row is set to 0 together with the row's own number.
        if (auto* turn = dynamic_cast<TNumberText*>(above->FindSubView(MakeId("turn")))) turn->SetValue(0, 1);
        if (auto* building = dynamic_cast<TBuildingView*>(above)) building->Refresh();
    }
}

void TShipyardCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    auto* control = dynamic_cast<TView*>(source);
    TNumberText* move = Move();
    // Both arrows are used up here, "left" at 0 included. Any other source falls through to the
    // base class.
    if (eventNumber == kArrowEvent && control && move && fOrder) {
        if (control->GetId() == MakeId("rght")) {
            SetAmount(static_cast<std::int16_t>(move->GetValue() + 1));
            return;
        }
        if (control->GetId() == MakeId("left")) {
            if (move->GetValue() != 0) SetAmount(static_cast<std::int16_t>(move->GetValue() - 1));
            return;
        }
    }
    TAmtBarCluster::DoEvent(eventNumber, source, data);
}
