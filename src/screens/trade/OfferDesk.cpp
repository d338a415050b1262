/*
 * Runs the panel on which a trade offer is shown, answered and turned into a deal. ShowOffer
 * stores the offer in the f-fields and puts one of two sheets in front: the waiting sheet, or the
 * decision sheet with fDeciding set. Button events reach Decide through DoEvent; it checks the
 * typed units against fMaximum, clears fDeciding and hands the stored offer to the trade manager.
 * Tab events open the trade book over whichever sheet is current. fDeciding and fBookShown
 * together tell what is in front, so the methods set them before they move views or redraw the
 * flag.
 */
#include "screens/trade/OfferDesk.h"

#include <algorithm>

#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/PictureButton.h"
#include "framework/SoundHook.h"
#include "framework/StaticText.h"
#include "framework/ToggleButton.h"
#include "framework/TextStyles.h"
#include "port/plat/Failure.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/toolbar/BarDrawing.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/TradeRows.h"
#include "map/WorldHooks.h"
#include "services/Countries.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"
#include "services/Text.h"

KV_IMPLEMENT_CLASS(TOfferDeskPicture, TPicture)

namespace {

constexpr Point kPanelPlace{45, 128};
constexpr Point kBookPlace{58, 45};
// Sheets and book are not hidden but moved here, far from their working places, and moved back
// when they are needed. Their shown and enabled states stay as they were.
constexpr Point kAway{2000, 2000};
// The seller's flag: a cell of the flag strip, left of the commodity's icon on the sheet.
constexpr std::int16_t kFlagWidth = 32, kFlagHeight = 24;
constexpr Point kSellerFlagOnSheet{57, 68};
constexpr std::int16_t kBookOpenSound = 5102;
constexpr std::int16_t kBookCloseSound = 5103;
constexpr std::int16_t kPageSound = 5104;
constexpr std::int32_t kButtonEvent = 10;
constexpr std::int32_t kDoneEvent = 20;
constexpr std::int32_t kHelpBarEvent = 5;
// The free entries that take the second use of a text read for two meanings.
constexpr std::int16_t kAcceptHelpEntry = 9;
constexpr std::int16_t kDeskTitleEntry = 13;
constexpr std::int16_t kUnitsCaptionEntry = 29;
// The reminder that an offer waits for an answer.
constexpr std::int16_t kDecideFirstEntry = 30;
// The size of the cargo space left while an offer is open.
constexpr std::int16_t kOfferFigureSize = 14;
// The sound of the accept and reject buttons.
constexpr std::int16_t kAnswerSound = 5000;

std::string Entry(std::int16_t entry) { return GetGameString(kTradeBookTextList, entry); }

// Gives null when the parent is null, the tag is not found or the view is not static text, so
// lookups can be nested and the caller tests just the final result.
TStaticText* TextIn(TView* in, std::int32_t tag) {
    return in ? dynamic_cast<TStaticText*>(in->FindSubView(tag)) : nullptr;
}

void Help(TView* in, std::int32_t tag, const std::string& text) {
    if (TView* view = in ? in->FindSubView(tag) : nullptr) SetViewHelpText(text, view);
}

// The units field takes the keyboard with its whole text selected, so what is typed
// replaces the number.
void SelectPurchase(TNumberText& purchase) {
    std::string text;
    purchase.GetEditText(text);
    purchase.BecomeTarget();
    purchase.SetSelection(0, static_cast<std::int32_t>(text.size()), 0);
}

// Does nothing when the parent or the tagged view is missing, so a layout without one of the
// sheets still works.
void Place(TView* in, std::int32_t tag, Point at) {
    if (TView* view = in ? in->FindSubView(tag) : nullptr) view->SetLocation(at, true);
}

} // namespace

// Runs the base step first, then dresses the subviews by tag. Each lookup is tested, so a view
// that is missing from the layout is skipped rather than reported.
void TOfferDeskPicture::FinishCreate(std::int32_t context) {
    TPicture::FinishCreate(context);
    if (TView* treasury = FindSubView(MakeId("trea"))) SetDropShadowTextStyle(treasury, 0, 14, 5, 4);
    if (TView* capacity = FindSubView(MakeId("mCap"))) {
        SetDropShadowNumberStyle(capacity, 0, 12, 5, 0);
        SetViewHelpText(Entry(1), capacity);
    }
    if (auto* tabs = dynamic_cast<TDealTabControl*>(FindSubView(MakeId("tabs")))) {
        // The desk strip is the state that belongs to a closed book, matching the initial
        // fBookShown of false. ShowBook swaps the strip from then on.
        tabs->SetUp(TDealTabControl::kDeskStrip, TradeOilAvailable());
        tabs->ForceRedraw();
    }
    if (TStaticText* title = TextIn(this, MakeId("titl"))) {
        SetDropShadowTextStyle(title, 0, 24, 5, 4);
        title->SetText(Entry(kDeskTitleEntry), false);
    }
    if (auto* bar = dynamic_cast<IToolBar*>(FindSubView(MakeId("tool")))) {
        bar->ShowTreasuryAndDate(LocalGreatPower());
        bar->SetHelpTexts(); // the tool bar's text styles, as on every screen that shows the date
    }
    if (TView* cluster = FindSubView(MakeId("clus"))) cluster->SetEnable(true, false);
    SetViewHelpText("", this);
    Help(this, MakeId("tabs"), Entry(2));
    Help(this, MakeId("done"), Entry(5));
    Help(this, MakeId("reje"), Entry(6));
    Help(this, MakeId("acce"), Entry(kAcceptHelpEntry));
    for (const std::int32_t tag : {MakeId("shee"), MakeId("wait"), MakeId("book"), MakeId("list")}) Help(this, tag, "");
    Help(this, MakeId("mPic"), Entry(1));
    if (TView* waiting = FindSubView(MakeId("wait"))) SetStaticText(waiting->FindSubView(MakeId("text")), 0, 14, 0, 1, nullptr);
    for (const std::int32_t tag : {MakeId("acce"), MakeId("reje")})
        if (auto* button = dynamic_cast<TPictureButton*>(FindSubView(tag))) button->SetClickSound(kAnswerSound);
}

// Adds the flag's offset on the sheet to the sheet's place on the desk: left 45 + 57 = 102, top
// 128 + 68 = 196, so the frame runs from (102, 196) to (134, 220). It follows the sheet if
// kPanelPlace changes.
Rect TOfferDeskPicture::SellerFlagFrame() {
    const auto left = static_cast<std::int16_t>(kPanelPlace.h + kSellerFlagOnSheet.h);
    const auto top = static_cast<std::int16_t>(kPanelPlace.v + kSellerFlagOnSheet.v);
    return Rect{left, top, static_cast<std::int16_t>(left + kFlagWidth), static_cast<std::int16_t>(top + kFlagHeight)};
}

void TOfferDeskPicture::Draw(const Rect& area) {
    TPicture::Draw(area);
    // The offer names its seller; its flag says at a glance who offers.
    GWorldPtr strip = gMacViewMgr ? gMacViewMgr->fFlagStrip2 : nullptr;
    // The flag is painted on the desk itself and not on the sheet, so it has to be held back while
    // no offer is open or the book is in front. The range check keeps the source cell within the
    // strip's kCountryCount countries.
    if (!fDeciding || fBookShown || !strip || fSeller < 0 || fSeller >= kCountryCount) return;
    // Cells lie side by side in country order: seller 3 is copied from 96 to 128.
    const auto left = static_cast<std::int16_t>(fSeller * kFlagWidth);
    CopyWorldPart(*this, strip, Rect{left, 0, static_cast<std::int16_t>(left + kFlagWidth), kFlagHeight}, SellerFlagFrame(),
                  true);
}

// Fills the desk for one offer and chooses between waiting and deciding. A buyer of -1, or one
// other than the local power, gives the waiting sheet and false. The fields are stored in both
// cases, but fMaximum and fCapacitySufficient are renewed just for an offer to decide.
bool TOfferDeskPicture::ShowOffer(std::int16_t buyer, std::int16_t seller, std::int16_t units, std::int32_t price,
                                  std::int16_t commodity) {
    const std::int16_t local = LocalGreatPower();
    // Worked out before the next line replaces -1 by the local power; afterwards the two cases
    // could not be told apart.
    const bool waiting = buyer == -1 || buyer != local;
    if (buyer == -1) buyer = local;
    SetViewHelpText("", this);
    if (auto* bar = dynamic_cast<TInfoBar*>(FindSubView(MakeId("curs")))) gInfoBar = bar;
    fBuyer = buyer;
    fSeller = seller;
    fUnits = units;
    fPrice = price;
    fCommodity = commodity;
    fStopBuying = false;
    const std::string goods = GetCommodityName(commodity);
    const std::string sellerName = CountryDisplayName(seller);
    if (waiting) {
        fDeciding = false;
        TView* panel = FindSubView(MakeId("wait"));
        TStaticText* text = TextIn(panel, MakeId("text"));
        auto* icon = dynamic_cast<TPicture*>(panel ? panel->FindSubView(MakeId("icow")) : nullptr);
        // Gold has a text entry of its own and no icon. Other goods name themselves in the title
        // and take picture 700 plus their number, so commodity 5 shows picture 705.
        if (commodity == kGold) {
            if (text) text->SetText(Entry(11), true);
            if (icon) icon->SetShown(false, true);
        } else {
            if (text) text->SetText(CommodityTitle(kTradeBookTextList, 10, commodity), true);
            if (icon) {
                icon->SetPicture(static_cast<std::int16_t>(700 + commodity), true);
                icon->SetShown(true, true);
            }
        }
        Place(this, MakeId("shee"), kAway);
        // An open book stays in front while other deals go by. The waiting sheet is then put in
        // place by ShowBook(false), which picks it because fDeciding is false.
        if (!fBookShown) Place(this, MakeId("wait"), kPanelPlace);
        return false;
    }
    // Must be set before ShowBook, which reads it to choose the sheet that comes back when the
    // book closes.
    fDeciding = true;
    ShowBook(false);
    // Needed even after ShowBook(false), because that call returns at once when the book was not
    // open and then moves nothing.
    Place(this, MakeId("shee"), kPanelPlace);
    Place(this, MakeId("wait"), kAway);
    const std::string count = std::to_string(units);
    const std::string money = FormatMoney(price);
    TView* sheet = FindSubView(MakeId("shee"));
    if (TStaticText* offer = TextIn(sheet, MakeId("offe"))) {
        SetStaticText(offer, 0, 12, 4, 1, nullptr);
        offer->SetText(ExpandTextTemplate(Entry(12), {sellerName, count, goods, money}), true);
    }
    if (TStaticText* caption = TextIn(sheet, MakeId("purT"))) {
        SetStaticText(caption, 0, 12, 4, -1, nullptr);
        caption->SetText(Entry(14), true);
    }
    if (TStaticText* unit = TextIn(sheet, MakeId("unit"))) {
        SetStaticText(unit, 0, 12, 4, -2, nullptr);
        unit->SetText(Entry(kUnitsCaptionEntry), true);
    }
    if (TStaticText* stop = TextIn(sheet, MakeId("noof"))) {
        SetStaticText(stop, 0, 12, 4, -2, nullptr);
        stop->SetText(CommodityTitle(kTradeBookTextList, 15, commodity), true);
    }
    TGreatPower* power = GreatPowerCountry(local);
    const std::int16_t capacity = power ? power->GetCargoCapacityLeft() : std::int16_t{0};
    if (auto* cargo = dynamic_cast<TNumberText*>(FindSubView(MakeId("mCap")))) {
        SetDropShadowNumberStyle(cargo, 0, kOfferFigureSize, 5, 0);
        cargo->SetJustification(1, false);
        cargo->SetValue(capacity, 1);
    }
    // The purchase is limited by the offer and by the cargo space. With 10 units offered and space
    // for 6, fMaximum is 6 and fCapacitySufficient false; with space for 12 they are 10 and true.
    // Without a great power object the capacity counts as 0.
    fMaximum = std::min(units, capacity);
    fCapacitySufficient = fMaximum == units;
    if (auto* purchase = dynamic_cast<TNumberText*>(FindSubView(MakeId("purc")))) {
        purchase->SetJustification(1, false);
        purchase->SetValue(fMaximum, 1);
        purchase->SetEnable(true, true);
        // The player types the units at once: the field takes the keys, its number selected.
        SelectPurchase(*purchase);
    }
    if (auto* icon = dynamic_cast<TPicture*>(FindSubView(MakeId("icon"))))
        icon->SetPicture(static_cast<std::int16_t>(700 + commodity), true);
    // The flag lies outside the subviews changed above, so its frame is invalidated here for Draw
    // to paint the new seller.
    const Rect flag = SellerFlagFrame();
    InvalidateRect(&flag);
    // The buttons were hidden after the previous answer, so each new offer has to bring them back.
    for (const std::int32_t tag : {MakeId("acce"), MakeId("reje")})
        if (TView* button = FindSubView(tag)) {
            button->SetShown(true, true);
            button->SetEnable(true, true);
        }
    if (auto* stop = dynamic_cast<TToggleButton*>(FindSubView(MakeId("nomo")))) {
        stop->SetEnable(true, false);
        stop->SetShown(false, true);
    }
    if (auto* bar = dynamic_cast<IToolBar*>(FindSubView(MakeId("tool")))) bar->ShowTreasuryAndDate(local);
    return true;
}

// Turns an answer into a deal. It does nothing unless an offer is open, so a second click on a
// button cannot execute the same offer twice.
void TOfferDeskPicture::Decide(std::int32_t tag) {
    if (!fDeciding) return;
    auto* stop = dynamic_cast<TToggleButton*>(FindSubView(MakeId("nomo")));
    fStopBuying = stop && stop->IsOn();
    auto* purchase = dynamic_cast<TNumberText*>(FindSubView(MakeId("purc")));
    std::int32_t units = purchase ? purchase->GetValue() : 0;
    // An amount out of range leaves fDeciding set and the buttons shown, and selects the number
    // for retyping. The message depends on what set the limit: the offer itself, or the cargo
    // space, in which case the largest amount is named. With fMaximum 6, typing 8 brings the
    // second message with "6".
    if (units > fMaximum || units < 0) {
        const std::string most = std::to_string(fMaximum);
        IViewMgr* viewMgr = Services().viewMgr;
        const std::string message =
            fCapacitySufficient ? Entry(16) : ExpandTextTemplate(Entry(17), {std::string_view(most)});
        if (viewMgr) viewMgr->ShowMessage(message);
        if (purchase) SelectPurchase(*purchase);
        return;
    }
    // A rejection is a deal of 0 units. It still goes through ExecuteDeal, which also carries the
    // fStopBuying choice.
    if (tag == MakeId("reje")) units = 0;
    fDeciding = false;
    // With fDeciding now false, the repaint of this frame leaves the flag out.
    const Rect flag = SellerFlagFrame();
    InvalidateRect(&flag);
    HideAnswerButtons();
    if (TTradeMgr* market = TradeMgr())
        market->ExecuteDeal(fBuyer, fSeller, static_cast<std::int16_t>(units), fPrice, fCommodity, fStopBuying, false);
    if (units > 0)
        if (auto* bar = dynamic_cast<IToolBar*>(FindSubView(MakeId("tool")))) bar->ShowTreasuryAndDate(fBuyer);
    // Posted after the deal has been executed. Without a simulation manager the game counts as not
    // being a client, so the command is posted then too.
    if (!(gSimMgr && gSimMgr->IsClient())) TNextTradeCommand::Post();
}

// Swaps the book with the current sheet and changes the background picture, sound, tab strip and
// help texts along with it.
void TOfferDeskPicture::ShowBook(bool shown) {
    // Repeated calls are harmless: ShowOffer and the done button may both ask to close a book that
    // is already closed, and no sound is played.
    if (shown == fBookShown) return;
    fBookShown = shown;
    const std::int32_t front = fDeciding ? MakeId("shee") : MakeId("wait");
    // The units field is disabled while the book is in front, since its sheet is then out of the
    // way.
    if (TView* purchase = FindSubView(MakeId("purc"))) purchase->SetEnable(!shown, true);
    auto* tabs = dynamic_cast<TDealTabControl*>(FindSubView(MakeId("tabs")));
    if (shown) {
        Place(this, MakeId("book"), kBookPlace);
        Place(this, front, kAway);
        SetPicture(kBookPicture, true);
        SoundHook().PlaySound(kBookOpenSound, 0, 1);
        if (tabs) {
            tabs->SetUp(TDealTabControl::kBookStrip, TradeOilAvailable());
            SetViewHelpText(Entry(4), tabs);
        }
        Help(this, MakeId("list"), Entry(1));
    } else {
        Place(this, MakeId("book"), kAway);
        Place(this, front, kPanelPlace);
        SetPicture(kDeskPicture, true);
        SoundHook().PlaySound(kBookCloseSound, 0, 1);
        // Leaves the book without a commodity, so the next tab event sets it afresh.
        if (auto* book = dynamic_cast<TTradeBookView*>(FindSubView(MakeId("book")))) book->SetCommodity(-1);
        if (tabs) {
            tabs->SetUp(TDealTabControl::kDeskStrip, TradeOilAvailable());
            tabs->Select(-1);
            tabs->ForceRedraw();
            SetViewHelpText(Entry(2), tabs);
        }
        Help(this, MakeId("list"), "");
    }
}

// Handles the desk's own events by number and sender, then passes every event on to TPicture as
// well. A null source gets the blank id and so matches no button.
void TOfferDeskPicture::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    const std::int32_t tag = source ? source->GetId() : kBlankId;
    if (eventNumber == kButtonEvent && (tag == MakeId("acce") || tag == MakeId("reje"))) {
        Decide(tag);
    } else if (eventNumber == kDoneEvent && tag == MakeId("done")) {
        ShowBook(false);
    } else if (eventNumber == kHelpBarEvent && tag == MakeId("tbar")) {
        if (IViewMgr* viewMgr = Services().viewMgr) viewMgr->ShowMessage(Entry(kDecideFirstEntry));
    } else if (eventNumber >= kTabEventBase && eventNumber < kTabEventBase + TabCount(true)) {
        // The range test above counts the tabs with oil included, the widest strip. TabCommodity
        // then takes the real availability into account, and a negative result means the tab
        // stands for no commodity.
        const std::int16_t commodity =
            TabCommodity(static_cast<std::int16_t>(eventNumber - kTabEventBase), TradeOilAvailable());
        if (commodity >= 0) {
            // With the book already open a tab just turns the page; otherwise the book opens with
            // its own sound. The commodity is set afterwards in both cases.
            if (fBookShown) SoundHook().PlaySound(kPageSound, 0, 1);
            else ShowBook(true);
            if (auto* book = dynamic_cast<TTradeBookView*>(FindSubView(MakeId("book")))) book->SetCommodity(commodity);
        }
    }
    TPicture::DoEvent(eventNumber, source, data);
}

// Used by Decide once an answer is accepted and by HandleMouseUp. Buttons that are already hidden
// are left alone, so repeated calls cause no further change.
void TOfferDeskPicture::HideAnswerButtons() {
    for (const std::int32_t tag : {MakeId("acce"), MakeId("reje")})
        if (TView* button = FindSubView(tag); button && button->IsVisible()) button->SetShown(false, true);
}

bool TOfferDeskPicture::HandleMouseUp(Point point, InputEventRecord* event, std::int32_t a, std::int32_t b) {
    // The release reaches the desk before the pressed button ends its tracking: while an
    // offer is open the buttons stay, or the release would never answer it.
    if (!fDeciding) HideAnswerButtons();
    return TPicture::HandleMouseUp(point, event, a, b);
}
