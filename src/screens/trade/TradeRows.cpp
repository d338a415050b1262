/*
 * Runs the rows of the Board of Trade, where the player bids for a commodity or offers units of
 * it. SetUpTradeRow turns a stored order into cards and numbers, clicks on the cards change them,
 * and ApplyTradeRow writes the result back to the great power. Whether a row bids or offers is not
 * kept in a field but read from the picture and visibility of its two cards. The number of open
 * bids lives in the view manager and is shared by the rows, so card changes made by a click are
 * paired with row events that keep it right.
 */
#include "screens/trade/TradeRows.h"

#include <algorithm>

#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/SoundHook.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "framework/WorldRows.h"
#include "gfx/QuickDraw.h"
#include "host/DisplayMgr.h"
#include "port/plat/Failure.h"
#include "screens/ViewMgr.h"
#include "screens/city/Arrows.h"
#include "screens/city/CityLink.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TTradeCluster, TAmtBarCluster)
KV_IMPLEMENT_CLASS(TTraderAmtBar, TAmtBar)
KV_IMPLEMENT_CLASS(TTradeOrderPicture, TPicture)
KV_IMPLEMENT_CLASS(TTradeScreenPicture, TPicture)

const std::array<std::int32_t, kTradeRows> kTradeRowTags{
    MakeId("rs0 "), MakeId("rs1 "), MakeId("rs2 "), MakeId("rs3 "), MakeId("rs4 "), MakeId("rs5 "),
    MakeId("rs6 "), MakeId("ma0 "), MakeId("ma1 "), MakeId("ma2 "), MakeId("ma3 "), MakeId("ma4 "),
    MakeId("ma5 "), MakeId("gd0 "), MakeId("gd1 "), MakeId("gd2 "), MakeId("gd3 "),
};

namespace {



constexpr std::int16_t kOilTechnology = 19;
// This row uses a second set of card pictures; CardPicture shifts the number for it.
constexpr std::int32_t kFirstRowTag = MakeId("gd0 ");
constexpr Point kWideCard{65, 20};
constexpr Point kSmallCard{17, 20};
constexpr Point kOpenOfferPlace{115, 0};
constexpr Point kOfferButtonPlace{163, 0};
// Stands for the width of one unit when the bar has no scale, which avoids a division by zero in
// SetAmount.
constexpr std::int16_t kUnitlessScale = 9999;

TViewMgr* BidCounter() { return dynamic_cast<TViewMgr*>(Services().viewMgr); }

// Without a view manager of the expected type there is no count, and the bids are treated as none.
std::int16_t BidCount() {
    const TViewMgr* counter = BidCounter();
    return counter ? counter->GetBidRowCount() : std::int16_t{0};
}

// The top of the screen a view stands in: its window, or its outermost superview.
TView* ScreenOf(TView& view) {
    if (TWindow* window = view.GetWindow()) return window;
    TView* top = &view;
    while (top->GetSuperView()) top = top->GetSuperView();
    return top;
}

TNumberText* NumberIn(TView* view, std::int32_t tag) {
    return view ? dynamic_cast<TNumberText*>(view->FindSubView(tag)) : nullptr;
}

std::int16_t ShortValue(TNumberText& number) { return static_cast<std::int16_t>(number.GetValue()); }

const TTradeScreenPicture::Source gGameSource;
// Not null: SetSource puts the game source back when it is given null, so Draw uses the pointer
// untested.
const TTradeScreenPicture::Source* gSource = &gGameSource;

} // namespace

// A row's place in kTradeRowTags is its commodity number, so the order of that table must not
// change. "rs3 " gives 3, "ma0 " gives 7 and "gd0 " gives 13; an unknown tag gives -1.
std::int16_t TradeRowCommodity(std::int32_t tag) {
    const auto found = std::find(kTradeRowTags.begin(), kTradeRowTags.end(), tag);
    return found == kTradeRowTags.end() ? std::int16_t{-1} : static_cast<std::int16_t>(found - kTradeRowTags.begin());
}

// Without a technology manager oil counts as unavailable.
bool TradeOilAvailable() {
    const ITechMgr* tech = Services().techMgr;
    return tech != nullptr && tech->IsTechAvailable(kOilTechnology);
}

// --- the row --------------------------------------------------------------------------------

std::int16_t TTradeCluster::CardPicture(std::int16_t base) const {
    return GetId() == kFirstRowTag ? static_cast<std::int16_t>(base + kFirstRowOffset) : base;
}

std::int16_t TTradeCluster::Stock() const {
    TGreatPower* power = LocalGreatPowerObject();
    return power ? power->GetStock(fCommodity) : std::int16_t{0};
}

TNumberText* TTradeCluster::Sell() { return NumberIn(this, MakeId("Sell")); }

// Reports a missing subview but still returns null, so callers have to test the result.
TView* TTradeCluster::Required(std::int32_t tag) {
    TView* view = FindSubView(tag);
    if (!view) ReportNilPointer(__FILE__, __LINE__);
    return view;
}

// Reads the number displayed in the screen's "mCap" field instead of asking the great power. The
// field stands outside the row, hence the search from the top of the screen.
std::int16_t TTradeCluster::CapacityShown() {
    TNumberText* capacity = NumberIn(ScreenOf(*this), MakeId("mCap"));
    if (!capacity) {
        ReportNilPointer(__FILE__, __LINE__);
        return 0;
    }
    return ShortValue(*capacity);
}

void TTradeCluster::FinishCreate(std::int32_t context) {
    if (TNumberText* sell = Sell()) {
        TextStyle style;
        SetTextStyleFull(style, 0, 14, 1, 2);
        sell->SetTextStyle(style, false);
        sell->SetJustification(-1, false);
    }
    // The bar and the arrows start disabled; they become usable when an offer is opened.
    for (const std::int32_t tag : {MakeId("bar "), MakeId("left"), MakeId("rght")})
        if (TView* view = Required(tag)) view->SetEnable(false, false);
    TAmtBarCluster::FinishCreate(context);
}

// A bid needs a free place below kMostOpenBids and no units on offer in this row. A missing "Sell"
// field counts as nothing on offer.
bool TTradeCluster::CanTurnOn() {
    TNumberText* sell = Sell();
    return BidCount() < kMostOpenBids && (!sell || ShortValue(*sell) <= 0);
}

// Shows an amount in the number and on the bar, cut to the stock at hand. The number is set even
// when the row has no bar.
void TTradeCluster::SetAmount(std::int16_t amount) {
    const std::int16_t shown = std::min(Stock(), amount);
    if (TNumberText* sell = Sell()) sell->SetValue(shown, 1);
    TAmtBar* bar = Bar();
    if (!bar) return;
    const std::int16_t width = bar->GetSize().h;
    if (shown != 0) {
        // The width of one unit is a whole number: a bar 120 wide with scale 20 gives 6, so 5
        // units fill 30.
        const std::int16_t unit = bar->fScale == 0 ? kUnitlessScale : static_cast<std::int16_t>(width / bar->fScale);
        // The product can leave the 16-bit range, above all with the substitute unit: 4 units
        // times 9999 is 39996 and is cut to 32767.
        bar->SetAmounts(static_cast<std::int16_t>(std::clamp<std::int32_t>(shown * unit, -32768, 32767)), width);
    } else {
        bar->SetAmounts(0, width);
        if (TView* gauge = Required(MakeId("gree"))) gauge->SetShown(false, true);
    }
}

std::int16_t TTradeCluster::GetOfferAmount() {
    TNumberText* sell = Sell();
    return sell ? ShortValue(*sell) : std::int16_t{0};
}

// The card must both carry the bid picture and be visible. A card hidden because the bids are used
// up may still hold the bid picture, and it does not count as a bid.
bool TTradeCluster::IsBidding() {
    auto* card = dynamic_cast<TPicture*>(Required(MakeId("card")));
    return card && card->GetPictureId() == CardPicture(kBidCard) && card->IsVisible();
}

bool TTradeCluster::IsOffering() {
    auto* card = dynamic_cast<TPicture*>(Required(MakeId("offr")));
    return card && card->GetPictureId() == CardPicture(kOfferCard) && card->IsVisible();
}

// Shows the small bid button, or hides the card when kMostOpenBids is reached. It reads the count
// as it stands, so it matters whether the count was changed before or after the call.
void TTradeCluster::ShowBidButton() {
    auto* card = dynamic_cast<TPicture*>(Required(MakeId("card")));
    if (!card) return;
    card->SetSize(kSmallCard, true);
    if (BidCount() >= kMostOpenBids) {
        card->SetShown(false, true);
        return;
    }
    card->SetShown(true, true);
    card->SetPicture(CardPicture(kBidButton), false);
    if (card->Focus()) card->Redraw(nullptr);
}

// Shows the wide bid card and takes away the gauge and arrows, as a bid has no amount to adjust.
// It does not touch the bid count; the kTradeBidOpened event does that.
void TTradeCluster::ShowBid() {
    auto* card = dynamic_cast<TPicture*>(Required(MakeId("card")));
    if (!card) return;
    card->SetShown(true, true);
    card->SetPicture(CardPicture(kBidCard), false);
    card->SetSize(kWideCard, true);
    for (const std::int32_t tag : {MakeId("gree"), MakeId("left"), MakeId("rght")})
        if (TView* view = Required(tag)) {
            view->SetShown(false, true);
            view->SetEnable(false, true);
        }
    if (card->Focus()) card->Redraw(nullptr);
}

// Shows the wide offer card at its own place, with the gauge and arrows for changing the amount.
// The amount itself comes from the kTradeOfferOpened event.
void TTradeCluster::ShowOffer() {
    auto* card = dynamic_cast<TPicture*>(Required(MakeId("offr")));
    if (!card) return;
    card->SetShown(true, true);
    card->SetPicture(CardPicture(kOfferCard), false);
    card->SetSize(kWideCard, true);
    card->SetLocation(kOpenOfferPlace, true);
    for (const std::int32_t tag : {MakeId("gree"), MakeId("left"), MakeId("rght")})
        if (TView* view = Required(tag)) {
            view->SetShown(true, true);
            view->SetEnable(true, true);
        }
    if (card->Focus()) card->Redraw(nullptr);
}

void TTradeCluster::ShowOfferButton() {
    auto* card = dynamic_cast<TPicture*>(Required(MakeId("offr")));
    if (!card) return;
    card->SetSize(kSmallCard, true);
    TGreatPower* power = LocalGreatPowerObject();
    // An offer needs something to sell and ships to carry it, so the button is hidden without
    // stock or without any cargo capacity.
    if (Stock() != 0 && power && power->CargoTotal() != 0) {
        card->SetShown(true, true);
        card->SetPicture(CardPicture(kOfferButton), false);
        card->SetLocation(kOfferButtonPlace, true);
    } else {
        card->SetShown(false, true);
    }
    for (const std::int32_t tag : {MakeId("gree"), MakeId("left"), MakeId("rght")})
        if (TView* view = Required(tag)) {
            view->SetShown(false, true);
            view->SetEnable(false, true);
        }
    if (card->Focus()) card->Redraw(nullptr);
}

// Visits the rows of the whole screen, since one row's bid decides whether the others may still
// open one. Rows with an open bid are skipped, or their cards would turn back into buttons.
void TTradeCluster::RefreshBidButtons() {
    TView* screen = ScreenOf(*this);
    for (const std::int32_t tag : kTradeRowTags) {
        auto* row = dynamic_cast<TTradeCluster*>(screen->FindSubView(tag));
        if (row && !row->IsBidding()) row->ShowBidButton();
    }
}

// Changes the row's amount and the shared bid count. The trade events end here; other events go on
// to the base class.
void TTradeCluster::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    TViewMgr* counter = BidCounter();
    switch (eventNumber) {
    case kStepUpEvent:
        if (IsOffering()) {
            TNumberText* sell = Sell();
            if (!sell) break;
            const std::int16_t shown = ShortValue(*sell);
            // Raises the amount while it is below both the stock and the displayed capacity. With
            // a stock of 8 and a capacity of 5, the step from 4 to 5 is the last.
            if (shown < Stock() && shown < CapacityShown()) {
                sell->SetShown(true, true);
                SetAmount(static_cast<std::int16_t>(shown + 1));
            }
        }
        return;
    case kStepDownEvent: {
        TNumberText* sell = Sell();
        if (!sell) {
            ReportNilPointer(__FILE__, __LINE__);
        } else if (ShortValue(*sell) > 1) {
            SetAmount(static_cast<std::int16_t>(ShortValue(*sell) - 1));
        }
        return;
    }
    case kTradeBidClosed:
        if (counter) {
            counter->AdjustBidRowCount(-1);
            // The buttons change just when the count crosses the limit. Here the last place has
            // become free again, so the hidden buttons return; the opening case below hides them
            // when the last place is taken.
            if (counter->GetBidRowCount() == kMostOpenBids - 1) RefreshBidButtons();
        }
        return;
    case kTradeBidOpened:
        if (counter) {
            counter->AdjustBidRowCount(1);
            if (counter->GetBidRowCount() == kMostOpenBids) RefreshBidButtons();
        }
        return;
    case kTradeOfferOpened: {
        if (TNumberText* sell = Sell()) sell->SetShown(true, true);
        if (TView* bar = Required(MakeId("bar "))) bar->SetEnable(true, false);
        // A new offer starts with as much as stock and displayed capacity allow.
        SetAmount(std::min(Stock(), CapacityShown()));
        return;
    }
    case kTradeOfferClosed:
        if (TNumberText* sell = Sell()) sell->SetShown(false, true);
        if (TView* bar = Required(MakeId("bar "))) bar->SetEnable(false, true);
        // With amount 0 SetAmount also hides the gauge.
        SetAmount(0);
        return;
    default: break;
    }
    TAmtBarCluster::DoEvent(eventNumber, source, data);
}

// --- the bar --------------------------------------------------------------------------------

void TTraderAmtBar::FinishCreate(std::int32_t context) {
    // The bar learns its commodity from the tag of the row it stands in.
    const std::int16_t commodity = TradeRowCommodity(GetSuperView() ? GetSuperView()->GetId() : kBlankId);
    if (commodity < 0) {
        // Not a row of the Board of Trade: reported, and the bar stays as it was made.
        KV_FAILURE(0, 0);
    }
    TGreatPower* power = LocalGreatPowerObject();
    const std::int16_t capacity = power ? power->CargoTotal() : std::int16_t{0};
    // The full width of the bar stands for the whole cargo capacity, not for the stock.
    fScale = capacity;
    if (capacity == 0 || !power) {
        fMark = 0;
        fFill = 0;
    } else {
        const std::int32_t width = fSize.h;
        // Multiplying before dividing keeps the fraction: 3 units of a capacity of 30 on a bar 100
        // wide give 10. A capacity of 0 was sorted out above, as it would divide by zero.
        fMark = static_cast<std::int16_t>(power->GetStock(commodity) * width / capacity);
        fFill = static_cast<std::int16_t>(power->GetTradeOrder(commodity) * width / capacity);
    }
    fColor = kColor;
    TAmtBar::FinishCreate(context);
}

// A click inside the first unit's cell counts as 1 unit. With width 120 and scale 20 the cell is 6
// wide, so x from 1 to 5 gives 1, while 0 or 6 keeps the amount passed in. Without a scale the
// cell is 0 and the amount is never changed.
std::int16_t TTraderAmtBar::AdjustClickAmount(std::int16_t amount, std::int16_t x) {
    const std::int16_t cell = fScale > 0 ? static_cast<std::int16_t>(fSize.h / fScale) : std::int16_t{0};
    const bool hasSell = GetSuperView() && GetSuperView()->FindSubView(MakeId("Sell"));
    return x > 0 && x < cell && hasSell ? std::int16_t{1} : amount;
}

void TTraderAmtBar::DrawBar() {
    // The clip is saved first and put back on every path, so narrowing it to the bar does not
    // affect later drawing in the port.
    TTempRgn saved;
    GetClip(saved);
    if (IsVisible() && Focus()) {
        Rect extent;
        GetExtent(extent);
        ClipRect(&extent);
        if (fFill > 0) {
            TViewMgr::SetForeColorFor(kColor);
            PenSize(1, 5);
            MoveTo(0, 0);
            LineTo(fFill, 0);
            PenNormal();
        }
    }
    SetClip(saved);
    Update();
}

// --- the cards ------------------------------------------------------------------------------

void TTradeOrderPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    SetEnable(true, false);
}

// Toggles the row between bid, offer and neither. A row cannot hold both, so opening one side
// closes the other.
void TTradeOrderPicture::DoMouseCommand(Point, InputEventRecord*, std::int32_t, std::int32_t) {
    if (!IsVisible()) return;
    const std::int32_t tag = GetId();
    if (tag != MakeId("card") && tag != MakeId("offr")) return;
    SoundHook().PlaySound(kClickSound, 0, 1);
    auto* row = dynamic_cast<TTradeCluster*>(GetSuperView());
    if (!row) return;
    const std::int16_t picture = GetPictureId();
    if (tag == MakeId("card")) {
        if (picture == row->CardPicture(TTradeCluster::kBidCard)) {
            // The count has to drop before ShowBidButton reads it. At the limit the button would
            // otherwise stay hidden on the very row that has just given up its bid.
            row->HandleEvent(kTradeBidClosed, this, nullptr);
            row->ShowBidButton();
        } else {
            // If this bid takes the last place, the event hides the buttons of the rows not
            // bidding, this one included as its card still shows the button. ShowBid then makes
            // the card visible again.
            row->HandleEvent(kTradeBidOpened, this, nullptr);
            row->ShowBid();
            // Clears the selling side whether or not an offer was open; on a row without one it
            // just sets the amount to 0 again.
            row->ShowOfferButton();
            row->HandleEvent(kTradeOfferClosed, this, nullptr);
        }
    } else if (picture == row->CardPicture(TTradeCluster::kOfferCard)) {
        row->HandleEvent(kTradeOfferClosed, this, nullptr);
        row->ShowOfferButton();
    } else {
        row->HandleEvent(kTradeOfferOpened, this, nullptr);
        row->ShowOffer();
        if (row->IsBidding()) {
            // At the limit this call hides the card, so the row no longer counts as bidding. The
            // event that follows lowers the count and refreshes the rows, and this button comes
            // back with the others.
            row->ShowBidButton();
            row->HandleEvent(kTradeBidClosed, this, nullptr);
        }
    }
}

// --- the screen's picture -------------------------------------------------------------------

std::int16_t TTradeScreenPicture::Source::Stock(std::int16_t commodity) const {
    TGreatPower* power = LocalGreatPowerObject();
    return power ? power->GetStock(commodity) : std::int16_t{0};
}

std::int16_t TTradeScreenPicture::Source::Price(std::int16_t commodity) const {
    const TTradeMgr* market = TradeMgr();
    return market ? market->GetPrice(commodity) : std::int16_t{0};
}

// Replaces where the screen gets its stocks and prices, and returns the previous source so that
// the caller can restore it. Just the pointer is kept, so the object must live for as long as it
// is set.
const TTradeScreenPicture::Source* TTradeScreenPicture::SetSource(const Source* source) {
    const Source* previous = gSource;
    gSource = source ? source : &gGameSource;
    return previous;
}

std::string TTradeScreenPicture::StockText(std::int16_t stock) { return stock == 0 ? "--" : std::to_string(stock); }

// Works in two ways. On a trade screen with a main world it copies the finished image; otherwise
// it draws the picture and writes the stock and price of each row over it.
void TTradeScreenPicture::Draw(const Rect& area) {
    const IViewMgr* viewMgr = Services().viewMgr;
    const std::int16_t screen = viewMgr ? viewMgr->CurrentScreen() : std::int16_t{0};
    if ((screen == kScreenTrade || screen == kScreenTradeWithOil) && gMainWorld) {
        // The screen stays: its composed image is copied.
        GWorldPtr port = nullptr;
        GetGWorld(&port, nullptr);
        // The copy is made when the current port is the screen or null. For another port nothing
        // is drawn, and the method still returns.
        if (port == nullptr || port == GetScreenPort()) {
            Rect global;
            RectToGlobal(area, global);
            CopyToView(*this, gMainWorld, global, area);
        }
        return;
    }
    TPicture::Draw(area);
    UseTextStyleFull(0, 14, 1, 2);
    const bool oil = TradeOilAvailable();
    const auto rightAligned = [](const std::string& text, std::int32_t right, std::int32_t bottom) {
        // Starts the text its own width left of the right edge, so numbers of different length
        // line up: a text 20 wide with edge 300 starts at 280. The baseline lies 3 above the
        // bottom.
        MoveTo(static_cast<short>(right - StringWidth(text)), static_cast<short>(bottom - 3));
        DrawString(text);
    };
    for (std::int16_t commodity = 0; commodity < kTradeRows; ++commodity) {
        TView* row = FindSubView(kTradeRowTags[static_cast<std::size_t>(commodity)]);
        if (!row) {
            ReportNilPointer(__FILE__, __LINE__);
            continue;
        }
        // Oil and fuel get no figures before the technology is there, in step with SetUpTradeRow,
        // which hides their rows.
        if (!oil && (commodity == kOil || commodity == kFuel)) continue;
        const Point at = row->GetLocation();
        rightAligned(StockText(gSource->Stock(commodity)), at.h + 300, at.v + 17);
        rightAligned(FormatMoney(gSource->Price(commodity)), at.h + 238, at.v + 17);
    }
}

// --- the view manager's steps ---------------------------------------------------------------

void SetUpTradeRow(TTradeCluster& row, std::int16_t commodity, TGreatPower* power) {
    // Comes first because it disables the arrows, which ShowOffer enables again for a row with an
    // offer.
    row.FinishCreate(0);
    // Must be set before the cards are shown, as ShowOfferButton asks for the stock of this
    // commodity.
    row.fCommodity = commodity;
    if (!TradeOilAvailable() && (commodity == kOil || commodity == kFuel)) row.SetShown(false, true);
    auto* sell = dynamic_cast<TNumberText*>(row.FindSubView(MakeId("Sell")));
    if (!sell) {
        ReportNilPointer(__FILE__, __LINE__);
        return;
    }
    const std::int16_t order = power ? power->GetTradeOrder(commodity) : std::int16_t{0};
    if (order < 0) {
        row.ShowBid();
        sell->SetValue(0, 0);
        sell->SetShown(false, true);
    } else {
        row.ShowBidButton();
    }
    if (order > 0) {
        row.ShowOffer();
        sell->SetValue(order, 0);
        sell->SetShown(true, true);
    } else {
        // Reached for a bid as well as for no order, so a bidding row still has a button for
        // switching to an offer.
        if (power && power->CargoTotal() != 0) row.ShowOfferButton();
        sell->SetValue(0, 0);
        sell->SetShown(false, true);
    }
}

// The way back from the screen to the game: the state is read from the card and the number. A row
// with neither bid nor offer shows 0 and so stores 0, which clears an earlier order.
void ApplyTradeRow(TTradeCluster& row, TGreatPower& power) {
    power.SetBuyBid(row.fCommodity, row.IsBidding() ? kBuyBid : row.GetOfferAmount());
}
