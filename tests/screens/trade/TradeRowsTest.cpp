// The Board of Trade's rows on a fixture power: the offer's limits, the four-bid rule, a
// bid and an offer excluding each other, the bar, a power without ships, the set-up and
// apply round trip, the cards, the policy toggles and the screen's picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../city/CityScreenFixture.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "framework/Failure.h"
#include "framework/NumberText.h"
#include "framework/SoundHook.h"
#include "framework/ToggleButton.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"
#include "host/DisplayMgr.h"
#include "screens/ViewMgr.h"
#include "screens/trade/TradeRows.h"
#include "screens/trade/TradeToggles.h"
#include "services/GameObjects.h"
#include "services/Services.h"

namespace city_screen_test {
namespace {

// Plays a trade session against the rows of screen 2009: a test gives the fixture power stock and
// ships, opens the window, clicks cards or sends arrow events, and reads back the rows, the orders
// and the bid count. Ships comes before Open, because Open takes the bids and the cargo space from
// the power. The rows share one bid count, kept in the view manager, so a click in one row can
// change the buttons of another. The fixture installs its own view manager, tech manager and sound
// hook, and its destructor undoes this. The toggle test at the end uses none of it.
struct SoundLog : ISoundHook {
    void PlaySound(std::int16_t sound, std::int32_t, std::int32_t) override { sounds.push_back(sound); }
    std::vector<std::int16_t> sounds;
};

class TradeRows : public CityScreenFixture {
protected:
    TradeRows() {
        // The previous managers are saved before they are replaced, since these settings outlive
        // the test and the destructor has to put them back.
        fPreviousViewMgr = Services().viewMgr;
        Services().viewMgr = fVm;
        fPreviousTech = GameManager(GameManagerKind::kTech);
        SetGameManager(GameManagerKind::kTech, &fTech);
        SetSoundHook(&fSounds);
        // One merchant ship of the first class with cargo space.
        for (int shipClass = 0; shipClass < kShipClassCount; ++shipClass)
            if (ShipClassCargo(shipClass) > 0) {
                fShipClass = shipClass;
                break;
            }
    }
    ~TradeRows() override {
        while (!gWindowList.empty()) gWindowList.front()->Free();
        SetSoundHook(nullptr);
        Services().viewMgr = fPreviousViewMgr;
        SetGameManager(GameManagerKind::kTech, fPreviousTech);
        // Freed last, once Services() no longer points at it.
        FreeObject(fVm);
    }

    // Cargo space for `ships` ships, the power's orders prepared.
    void Ships(int ships) {
        city->fShipCounts[static_cast<std::size_t>(fShipClass)] = static_cast<int16_t>(ships);
        // Prepared after the ship count changes, so that the orders are worked out for the new
        // number of ships.
        power->PrepareTradeOrders();
    }

    // Screen 2009 in a window, its rows set up as the view manager does (bid count from
    // the orders, "mCap" the capacity shown).
    void Open(std::int16_t capacityShown) {
        fWindow = new TWindow();
        fWindow->IView(0, nullptr, {0, 0}, {640, 480}, 0, 0, 1);
        fWindow->SetTemplateWindow(2, 0, 0);
        fTemplates.Factory().CreateViewIn(0, fWindow, 2009, {0, 0});
        fWindow->Open();
        // The capacity is given by the test, not worked out from the ships, so one ship can be
        // tested with 5 or 10 shown.
        if (auto* capacity = Find<TNumberText>(fWindow, "mCap")) capacity->SetValue(capacityShown, 0);
        // The count changes only by differences, so adding its own negative brings it to 0. A test
        // that opens several windows would otherwise carry bids over from the last one.
        fVm->AdjustBidRowCount(static_cast<std::int16_t>(-fVm->GetBidRowCount()));
        for (std::int16_t k = 0; k < kTradeRows; ++k)
            if (power->GetTradeOrder(k) == kBuyBid) fVm->AdjustBidRowCount(1);
        // Without cargo space the count is raised to 5, past the limit of four, which keeps the
        // bid buttons hidden: with no bids it adds 5 - 0, with two bids 5 - 2. This has to come
        // before the rows are set up.
        if (power->CargoTotal() == 0) fVm->AdjustBidRowCount(static_cast<std::int16_t>(5 - fVm->GetBidRowCount()));
        for (std::int16_t k = 0; k < kTradeRows; ++k)
            if (auto* row = Row(k)) SetUpTradeRow(*row, k, power);
        h.headless.drain();
    }

    TTradeCluster* Row(std::int16_t commodity) {
        // Null when the window has no such view or it is of another class. Step and Sell use the
        // result unchecked, so they need a commodity that has a row.
        return dynamic_cast<TTradeCluster*>(fWindow->FindSubView(kTradeRowTags[static_cast<std::size_t>(commodity)]));
    }
    // Searches inside the row, because the same card tags occur in more than one row.
    TTradeOrderPicture* Card(std::int16_t commodity, const char (&tag)[5]) { return Find<TTradeOrderPicture>(Row(commodity), tag); }
    void Click(std::int16_t commodity, const char (&tag)[5]) {
        // Calls the card directly instead of sending the click through the window, so a hidden
        // card receives it too; AHiddenCardIsSilent depends on that.
        if (TTradeOrderPicture* card = Card(commodity, tag)) card->DoMouseCommand(Point{2, 2}, nullptr, 0, 0);
    }
    // Event 100 is the right arrow, one unit more; 101 is the left arrow, one unit less.
    void Step(std::int16_t commodity, std::int32_t event) { Row(commodity)->HandleEvent(event, nullptr, nullptr); }
    std::int16_t Sell(std::int16_t commodity) { return Row(commodity)->GetOfferAmount(); }
    bool BidButtonShown(std::int16_t commodity) {
        TTradeOrderPicture* card = Card(commodity, "card");
        // False for a missing card as well as for a hidden one.
        return card && card->IsShown();
    }

    // Created before the constructor's body runs, which installs it; the destructor frees it by
    // hand.
    TViewMgr* fVm = new TViewMgr();
    IViewMgr* fPreviousViewMgr = nullptr;
    TTechMgr fTech;
    TObject* fPreviousTech = nullptr;
    SoundLog fSounds;
    int fShipClass = 0;
    TWindow* fWindow = nullptr;
};

TEST_F(TradeRows, AnOfferStaysWithinTheStockAndTheCapacityShown) {
    // The smaller number wins: stock 3 with 10 shown opens at 3, stock 12 with 5 shown opens at 5.
    const struct {
        int16_t stock, shown, opened, most;
    } cases[] = {{3, 10, 3, 3}, {12, 5, 5, 5}};
    for (const auto& c : cases) {
        power->SetStock(kCoal, c.stock);
        Ships(1);
        Open(c.shown);
        Click(kCoal, "offr");
        EXPECT_TRUE(Row(kCoal)->IsOffering());
        EXPECT_EQ(Sell(kCoal), c.opened);
        // The offer already opened at its limit, so these five steps must change nothing.
        for (int i = 0; i < 5; ++i) Step(kCoal, 100);
        EXPECT_EQ(Sell(kCoal), c.most) << "the right arrow stops at the stock and the capacity";
        // Twenty steps are more than either case needs to get down to 1. The arrow does not go on
        // to 0, which would end the offer.
        for (int i = 0; i < 20; ++i) Step(kCoal, 101);
        EXPECT_EQ(Sell(kCoal), 1) << "the left arrow stops at 1";
        // The next case opens a window of its own and overwrites fWindow.
        fWindow->Free();
    }
}

TEST_F(TradeRows, NoFifthBidAndTheButtonsComeBackWhenABidCloses) {
    Ships(1);
    Open(10);
    // Each click adds one to the shared count. At 4, a row that is not bidding, such as iron,
    // loses its button and refuses to turn on.
    for (const int16_t c : {kCotton, kWool, kTimber, kCoal}) Click(c, "card");
    EXPECT_EQ(fVm->GetBidRowCount(), 4);
    for (const int16_t c : {kCotton, kWool, kTimber, kCoal}) EXPECT_TRUE(Row(c)->IsBidding());
    EXPECT_FALSE(BidButtonShown(kIron)) << "no fifth bid";
    EXPECT_FALSE(Row(kIron)->CanTurnOn());
    // A second click on the same card closes the bid. The count falls to 3, which brings the
    // button back in the other rows too, not just in wool.
    Click(kWool, "card");
    EXPECT_EQ(fVm->GetBidRowCount(), 3);
    EXPECT_FALSE(Row(kWool)->IsBidding());
    EXPECT_TRUE(BidButtonShown(kIron));
    EXPECT_TRUE(BidButtonShown(kWool));
}

TEST_F(TradeRows, AnOfferClosesABidAndABidClosesAnOffer) {
    // Without stock the row would have no offer button to click.
    power->SetStock(kIron, 8);
    Ships(1);
    Open(10);
    Click(kIron, "card");
    ASSERT_TRUE(Row(kIron)->IsBidding());
    Click(kIron, "offr");
    EXPECT_TRUE(Row(kIron)->IsOffering());
    EXPECT_FALSE(Row(kIron)->IsBidding());
    // Switching to an offer must also give the bid's place back, or the power could no longer make
    // four bids.
    EXPECT_EQ(fVm->GetBidRowCount(), 0);
    Click(kIron, "card");
    EXPECT_TRUE(Row(kIron)->IsBidding());
    EXPECT_FALSE(Row(kIron)->IsOffering());
    EXPECT_EQ(Sell(kIron), 0);
    EXPECT_EQ(fVm->GetBidRowCount(), 1);
}

TEST_F(TradeRows, TheBarAndTheAmount) {
    power->SetStock(kTimber, 6);
    Ships(1);
    Open(10);
    Click(kTimber, "offr");
    auto* bar = Find<TTraderAmtBar>(Row(kTimber), "bar ");
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->fScale, 1);
    // Width of one unit on the bar. The check on fScale before it rules out a division by zero,
    // and the one after it keeps cell - 1 apart from x 0, which has a rule of its own.
    const auto cell = static_cast<int16_t>(bar->GetSize().h / bar->fScale);
    ASSERT_GT(cell, 1);
    EXPECT_EQ(bar->AdjustClickAmount(0, static_cast<int16_t>(cell - 1)), 1) << "first unit cell";
    EXPECT_EQ(bar->AdjustClickAmount(0, 0), 0) << "x 0 keeps the general rule";
    Row(kTimber)->SetAmount(50);
    EXPECT_EQ(Sell(kTimber), 6) << "an amount above the stock shows the stock";
    Row(kTimber)->SetAmount(0);
    EXPECT_FALSE(Find<TView>(Row(kTimber), "gree")->IsShown()) << "0 hides the gauge";
}

TEST_F(TradeRows, WithoutCargoSpaceThereIsNoOfferButtonAndNoBid) {
    // There is stock, so the missing offer button can only come from the missing cargo space.
    power->SetStock(kCoal, 5);
    Ships(0);
    Open(0);
    EXPECT_FALSE(Card(kCoal, "offr")->IsShown());
    // No bid was made; this is the 5 that Open puts in for a power without cargo space.
    EXPECT_EQ(fVm->GetBidRowCount(), 5);
    EXPECT_FALSE(BidButtonShown(kCoal));
}

TEST_F(TradeRows, SetUpThenApplyGivesBackThePowersOrders) {
    power->SetStock(kWool, 9);
    power->SetStock(kLumber, 4);
    Ships(10);
    // An order is one number per commodity: kBuyBid for a bid, a positive amount for an offer, 0
    // for none.
    power->SetBuyBid(kCoal, kBuyBid);
    power->SetBuyBid(kWool, 7);
    power->SetBuyBid(kLumber, 4);
    power->SaveTradeOrders();
    // Prepares the orders again after the save; the check below makes sure that the three orders
    // came through it.
    Ships(10);
    const std::vector<int16_t> before{power->GetTradeOrder(kCoal), power->GetTradeOrder(kWool), power->GetTradeOrder(kLumber)};
    ASSERT_EQ(before, (std::vector<int16_t>{kBuyBid, 7, 4}));
    Open(10);
    // With the power's orders cleared, whatever is found afterwards must have come from the rows.
    power->ClearTradeOrders();
    for (std::int16_t k = 0; k < kTradeRows; ++k)
        if (TTradeCluster* row = Row(k)) ApplyTradeRow(*row, *power);
    EXPECT_EQ((std::vector<int16_t>{power->GetTradeOrder(kCoal), power->GetTradeOrder(kWool), power->GetTradeOrder(kLumber)}),
              before);
    EXPECT_EQ(power->GetTradeOrder(kIron), 0);
}

TEST_F(TradeRows, AHiddenCardIsSilent) {
    Ships(1);
    Open(10);
    TTradeOrderPicture* card = Card(kCoal, "offr");
    ASSERT_FALSE(card->IsShown()) << "no stock: no offer button";
    // Drops anything played while the window opened, so that only the clicks below count.
    fSounds.sounds.clear();
    Click(kCoal, "offr");
    EXPECT_TRUE(fSounds.sounds.empty());
    EXPECT_FALSE(Row(kCoal)->IsOffering());
    Click(kCoal, "card");
    EXPECT_EQ(fSounds.sounds, (std::vector<int16_t>{TTradeOrderPicture::kClickSound}));
}

TEST_F(TradeRows, ABarOutsideTheBoardIsReportedAndStaysEmpty) {
    Ships(1);
    auto* holder = new TView();
    holder->IView(0, nullptr, {0, 0}, {100, 20});
    holder->SetId(MakeId("oops"));
    auto* bar = new TTraderAmtBar();
    bar->IView(0, holder, {0, 0}, {100, 7});
    // The holder's tag is not one of the board's rows, so the bar cannot find its place and
    // throws. Its three fields must still be 0 afterwards.
    EXPECT_THROW(bar->FinishCreate(0), TFailure);
    EXPECT_EQ(bar->fScale, 0);
    EXPECT_EQ(bar->fMark, 0);
    EXPECT_EQ(bar->fFill, 0);
    holder->Free();
}

// Counts the reads of the screen's picture.
struct CountingSource : TTradeScreenPicture::Source {
    std::int16_t Stock(std::int16_t commodity) const override {
        stocks.push_back(commodity);
        // Coal reports 0, the amount that StockText writes as "--".
        return commodity == kCoal ? 0 : 4;
    }
    std::int16_t Price(std::int16_t commodity) const override {
        prices.push_back(commodity);
        return 10;
    }
    // Mutable because the const reads above record themselves here, in the order they happen.
    mutable std::vector<std::int16_t> stocks;
    mutable std::vector<std::int16_t> prices;
};

// A view manager that says which screen is shown.
struct ShownScreen : TViewMgr {
    std::int16_t CurrentScreen() const override { return shown; }
    std::int16_t shown = 0;
};

TEST_F(TradeRows, TheFirstDrawReadsEveryRowButOilAndFuelAndAWarmRedrawReadsNone) {
    EXPECT_EQ(TTradeScreenPicture::StockText(0), "--");
    EXPECT_EQ(TTradeScreenPicture::StockText(12), "12");
    CountingSource source;
    const TTradeScreenPicture::Source* previous = TTradeScreenPicture::SetSource(&source);
    auto* shown = new ShownScreen();
    Services().viewMgr = shown;
    GWorldPtr previousWorld = gMainWorld;
    gMainWorld = MakeOffscreenWorld(8, Rect{0, 0, 480, 640});
    Ships(1);
    Open(10);
    auto* picture = Find<TTradeScreenPicture>(fWindow, "main");
    ASSERT_NE(picture, nullptr);
    // Opening the window may already have read the source; only the draw below is to be counted.
    source.stocks.clear();
    source.prices.clear();
    ASSERT_TRUE(picture->Focus());
    picture->Draw(Rect{0, 0, 480, 640});
    std::vector<std::int16_t> expected;
    for (std::int16_t k = 0; k < kTradeRows; ++k)
        if (k != kOil && k != kFuel) expected.push_back(k);
    EXPECT_EQ(source.stocks, expected);
    EXPECT_EQ(source.prices, expected);
    // During the first draw the view manager named screen 0. Now that it names 2009 as the screen
    // shown, the redraw must do without the source.
    shown->shown = 2009;
    source.stocks.clear();
    source.prices.clear();
    picture->Draw(Rect{0, 0, 480, 640});
    EXPECT_TRUE(source.stocks.empty());
    EXPECT_TRUE(source.prices.empty());
    // The window goes while the world, view manager and source it was opened with are still in
    // place.
    fWindow->Free();
    DisposeGWorld(gMainWorld);
    gMainWorld = previousWorld;
    Services().viewMgr = fVm;
    FreeObject(shown);
    TTradeScreenPicture::SetSource(previous);
}

// --- the toggles ------------------------------------------------------------------------------

TEST(TwoPictureToggle, IsOnWhileTheShownNumberIsNotBelowTheOther) {
    // fRefCon holds the number of the other picture, and the toggle is on while the shown number
    // is at least as high. With 500 shown and 501 in fRefCon it is off; turning it on swaps them,
    // and 501 against 500 reads as on.
    const struct {
        int16_t shown, other;
        bool on;
        bool ask;
        int16_t shownAfter, otherAfter;
    } cases[] = {
        {500, 501, false, true, 501, 500},  // off, turned on: swapped
        {501, 500, true, true, 501, 500},   // already on: nothing swapped
        {501, 500, true, false, 500, 501},  // on, turned off: swapped
        {500, 500, true, false, 500, 500},  // equal: on, never swapped
        {500, 500, true, true, 500, 500},
    };
    for (const auto& c : cases) {
        auto* toggle = new T2PictToggleButton();
        toggle->IView(0, nullptr, {0, 0}, {10, 10});
        toggle->SetPicture(c.shown, false);
        toggle->fRefCon = c.other;
        EXPECT_EQ(toggle->IsOn(), c.on) << c.shown << "/" << c.other;
        toggle->SetOn(c.ask, true);
        EXPECT_EQ(toggle->GetPictureId(), c.shownAfter) << c.shown << "/" << c.other;
        EXPECT_EQ(toggle->fRefCon, c.otherAfter) << c.shown << "/" << c.other;
        toggle->Free();
    }
}

} // namespace
} // namespace city_screen_test
