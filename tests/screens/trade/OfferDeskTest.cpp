// The offer desk on a fixture power and market: the amount it proposes, the amounts it
// refuses, rejecting, the resume it posts (not on a network client), and the trade book
// that its tabs open, page by page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../PaintedWorlds.h"
#include "../city/CityScreenFixture.h"
#include "ToolBarTexts.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "framework/NumberText.h"
#include "framework/SoundHook.h"
#include "framework/TextStyles.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewMgr.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/OfferDesk.h"
#include "services/GameObjects.h"
#include "services/ResourceStringSource.h"
#include "services/Services.h"
#include "services/StringSource.h"
#include "services/Text.h"

namespace city_screen_test {
namespace {

// A market in which every nation offers and bids for everything; deals are recorded.
class RecordingMarket : public TTradeMgr {
public:
    bool ExecuteDeal(int16_t buyer, int16_t seller, int16_t units, int32_t price, int16_t commodity, bool, bool) override {
        deals.push_back({buyer, seller, units, static_cast<int16_t>(price), commodity});
        return true;
    }
    bool IsBid(int16_t, int16_t) const override { return true; }
    bool IsOffer(int16_t, int16_t) const override { return true; }
    std::vector<std::vector<int16_t>> deals;
};

// The messages the desk shows.
struct MessageLog : TViewMgr {
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    std::vector<std::string> messages;
};

class OfferDesk : public CityScreenFixture {
protected:
    OfferDesk() {
        fPreviousMarket = GameManager(GameManagerKind::kTrade);
        SetGameManager(GameManagerKind::kTrade, &fMarket);
        fPreviousViewMgr = Services().viewMgr;
        Services().viewMgr = fMessages;
        fPreviousStrings = GetStringSource();
        SetStringSource(&fStrings);
        for (int shipClass = 0; shipClass < kShipClassCount; ++shipClass)
            if (ShipClassCargo(shipClass) > 0) {
                city->fShipCounts[static_cast<std::size_t>(shipClass)] = 2;
                break;
            }
        power->PrepareTradeOrders();
    }
    ~OfferDesk() override {
        while (!gWindowList.empty()) gWindowList.front()->Free();
        h.headless.drain();
        SetGameManager(GameManagerKind::kTrade, fPreviousMarket);
        Services().viewMgr = fPreviousViewMgr;
        SetStringSource(fPreviousStrings);
        FreeObject(fMessages);
    }
    TOfferDeskPicture* Open() {
        fWindow = OpenScreen(8500);
        h.headless.drain();
        return Find<TOfferDeskPicture>(fWindow, "main");
    }
    TNumberText* Purchase() { return Find<TNumberText>(fWindow, "purc"); }
    std::int16_t Capacity() { return power->GetCargoCapacityLeft(); }

    RecordingMarket fMarket;
    TObject* fPreviousMarket = nullptr;
    MessageLog* fMessages = new MessageLog();
    IViewMgr* fPreviousViewMgr = nullptr;
    TResourceStringSource fStrings{&fResources}; // the desk's texts from the language pack
    IStringSource* fPreviousStrings = nullptr;
    TWindow* fWindow = nullptr;
};

TEST_F(OfferDesk, TheToolBarsSeasonAndTreasuryTakeTheToolBarsStyle) {
    ASSERT_NE(Open(), nullptr);
    ExpectToolBarTextsStyled(fWindow);
}

TEST_F(OfferDesk, AnOfferLargerThanTheCargoSpaceStartsAtTheCargoSpace) {
    TOfferDeskPicture* desk = Open();
    ASSERT_NE(desk, nullptr);
    ASSERT_GT(Capacity(), 0);
    const struct {
        int16_t units, proposed;
    } cases[] = {{static_cast<int16_t>(Capacity() + 7), Capacity()}, {1, 1}};
    for (const auto& c : cases) {
        EXPECT_TRUE(desk->ShowOffer(0, 3, c.units, 12, kWool));
        EXPECT_TRUE(desk->IsDeciding());
        EXPECT_EQ(Purchase()->GetValue(), c.proposed) << c.units;
        EXPECT_EQ(desk->UnitsAllowed(), c.proposed) << c.units;
    }
}

TEST_F(OfferDesk, TooManyUnitsAreToldAndTheOfferStays) {
    TOfferDeskPicture* desk = Open();
    ASSERT_NE(desk, nullptr);
    const std::string most = std::to_string(Capacity());
    const struct {
        int16_t units;
        std::string message;
    } cases[] = {
        {static_cast<int16_t>(Capacity() + 5), ExpandTextTemplate(GetGameString(kTradeBookTextList, 17), {std::string_view(most)})},
        {1, GetGameString(kTradeBookTextList, 16)},
    };
    for (const auto& c : cases) {
        fMessages->messages.clear();
        desk->ShowOffer(0, 3, c.units, 12, kWool);
        Purchase()->SetValue(desk->UnitsAllowed() + 1, 0);
        desk->Decide(MakeId("acce"));
        EXPECT_EQ(fMessages->messages, (std::vector<std::string>{c.message})) << c.units;
        EXPECT_TRUE(desk->IsDeciding()) << c.units;
        EXPECT_TRUE(fMarket.deals.empty()) << c.units;
    }
}

TEST_F(OfferDesk, RejectingExecutesNoUnitsAndOnlyAHostResumesTheMarket) {
    for (const int32_t mode : {kNetSingle, kNetClient}) {
        TOfferDeskPicture* desk = Open();
        ASSERT_NE(desk, nullptr);
        gSimMgr->fNetMode = mode;
        // A resume finishes the idle fixture market, which clears the great powers' orders.
        power->SetBuyBid(kIron, kBuyBid);
        fMarket.deals.clear();
        desk->ShowOffer(0, 3, 4, 12, kWool);
        desk->Decide(MakeId("reje"));
        h.headless.drain();
        EXPECT_EQ(fMarket.deals, (std::vector<std::vector<int16_t>>{{0, 3, 0, 12, kWool}})) << mode;
        EXPECT_FALSE(desk->IsDeciding());
        EXPECT_EQ(power->GetTradeOrder(kIron) == kBuyBid, mode == kNetClient) << "resumed: " << mode;
        gSimMgr->fNetMode = kNetSingle;
        fWindow->Free();
    }
}

TEST_F(OfferDesk, ATabOpensTheBookOnItsCommodityAndItsPagesTurn) {
    TOfferDeskPicture* desk = Open();
    ASSERT_NE(desk, nullptr);
    desk->ShowOffer(0, 3, 4, 12, kWool);
    ASSERT_FALSE(desk->BookShown());
    desk->HandleEvent(kTabEventBase + 5, nullptr, nullptr);
    EXPECT_TRUE(desk->BookShown());
    EXPECT_EQ(desk->GetPictureId(), TOfferDeskPicture::kBookPicture);
    EXPECT_EQ(Find(fWindow, "book")->GetLocation(), (Point{58, 45}));
    EXPECT_EQ(Find(fWindow, "shee")->GetLocation(), (Point{2000, 2000}));
    EXPECT_EQ(Find<TTradePageSellView>(fWindow, "tsol")->Commodity(), TabCommodity(5, false));
    auto* book = Find<TTradeBookView>(fWindow, "book");
    ASSERT_NE(book, nullptr);
    ASSERT_GT(book->PageCount(), 1) << "every nation offers: more than one page";
    TView* left = Find(fWindow, "lcor");
    TView* right = Find(fWindow, "rcor");
    EXPECT_FALSE(left->IsShown());
    EXPECT_TRUE(right->IsShown());
    book->HandleEvent(10, right, nullptr);
    EXPECT_EQ(book->CurrentPage(), 2);
    EXPECT_TRUE(left->IsShown());
    book->HandleEvent(10, left, nullptr);
    EXPECT_EQ(book->CurrentPage(), 1);
    // "done" closes the book; the sheet comes back.
    desk->HandleEvent(20, Find(fWindow, "done"), nullptr);
    EXPECT_FALSE(desk->BookShown());
    EXPECT_EQ(Find(fWindow, "shee")->GetLocation(), (Point{45, 128}));
}

// The open offer shows who offers: the seller's flag from the strip of flags stands beside
// the commodity's icon, a great power's and a minor's alike, and goes with the answer. The
// sheet showed only the commodity's icon.
TEST_F(OfferDesk, TheOpenOfferShowsTheSellersFlag) {
    constexpr int kFlagWidth = 32, kFlagHeight = 24;
    TMacViewMgr sprites;
    sprites.fFlagStrip2 = PaintedWorld(23 * kFlagWidth, kFlagHeight, [](int x, int) -> std::uint8_t { return 40 + x / kFlagWidth; });
    TMacViewMgr* previous = gMacViewMgr;
    gMacViewMgr = &sprites;
    const auto flagPixels = [this](std::uint8_t colour) {
        const Rect frame = TOfferDeskPicture::SellerFlagFrame();
        int count = 0;
        for (int y = frame.top; y < frame.bottom; ++y)
            for (int x = frame.left; x < frame.right; ++x) count += Pixel(x, y) == colour;
        return count;
    };
    for (const std::int16_t seller : {std::int16_t{3}, std::int16_t{12}}) {
        TOfferDeskPicture* desk = Open();
        ASSERT_NE(desk, nullptr);
        const auto colour = static_cast<std::uint8_t>(40 + seller);
        EXPECT_EQ(flagPixels(colour), 0) << seller << ": no offer, no flag";
        desk->ShowOffer(0, seller, 4, 12, kWool);
        h.headless.drain();
        EXPECT_EQ(flagPixels(colour), kFlagWidth * kFlagHeight) << "the flag of seller " << seller;
        const Rect flag = TOfferDeskPicture::SellerFlagFrame();
        const Rect icon = [&] {
            Rect r{};
            TView* view = Find(fWindow, "icon");
            if (view) view->RectToGlobal(Rect{0, 0, view->GetSize().h, view->GetSize().v}, r);
            return r;
        }();
        EXPECT_LE(flag.right, icon.left) << "the flag stands clear of the commodity's icon";
        desk->Decide(MakeId("reje"));
        h.headless.drain();
        EXPECT_EQ(flagPixels(colour), 0) << seller << ": answered, the flag goes";
        fWindow->Free();
    }
    gMacViewMgr = previous;
}

// The trade book's lines show each bidding nation's own flag from the strip of the nations'
// flags, as the other screens draw a country's flag; nothing comes from the strip of pictures
// 700 and on, which holds the commodities' icons. The lines showed commodity icons as flags.
TEST_F(OfferDesk, TheTradeBooksLinesShowTheNationsFlags) {
    constexpr int kFlagWidth = 32, kFlagHeight = 24;
    constexpr std::uint8_t kCommodityIcon = 200;
    TMacViewMgr sprites;
    sprites.fFlagStrip2 = PaintedWorld(23 * kFlagWidth, kFlagHeight, [](int x, int) -> std::uint8_t { return 40 + x / kFlagWidth; });
    sprites.fFlagStrip = PaintedWorld(23 * kFlagWidth, kFlagHeight, [](int, int) -> std::uint8_t { return kCommodityIcon; });
    TMacViewMgr* previous = gMacViewMgr;
    gMacViewMgr = &sprites;
    TOfferDeskPicture* desk = Open();
    ASSERT_NE(desk, nullptr);
    desk->ShowOffer(0, 3, 4, 12, kWool);
    desk->HandleEvent(kTabEventBase + 5, nullptr, nullptr);
    h.headless.drain();
    ASSERT_TRUE(desk->BookShown());
    int icons = 0;
    std::vector<int> flagPixels(23, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint8_t p = Pixel(x, y);
            icons += p == kCommodityIcon;
            if (p >= 40 && p < 40 + 23) ++flagPixels[static_cast<std::size_t>(p - 40)];
        }
    EXPECT_EQ(icons, 0) << "no commodity icon stands for a nation";
    const int wholeFlags = static_cast<int>(std::count_if(flagPixels.begin(), flagPixels.end(),
                                                          [](int n) { return n >= kFlagWidth * kFlagHeight; }));
    EXPECT_GE(wholeFlags, 2) << "every nation bids: the page shows their flags";
    fWindow->Free();
    gMacViewMgr = previous;
}

// A new offer puts the keys in the units field with its number selected, so typing a number
// replaces it; an amount out of range is told and selected again, so the next number typed
// replaces it too. The player never clicks into the field or deletes what stands there.
TEST_F(OfferDesk, TheUnitsFieldTakesWhatIsTypedAndAnAmountOutOfRangeIsSelectedAgain) {
    ASSERT_GE(Capacity(), 4);
    const struct {
        const char* what;
        std::vector<std::string> typed; // each followed by a click on "acce"
        std::size_t messages;
        int16_t units;
    } cases[] = {
        {"fewer units typed at once", {"3"}, 0, 3},
        {"too many, then fewer", {"9", "2"}, 1, 2},
        {"too many twice, then all", {"7", "12", "4"}, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TOfferDeskPicture* desk = Open();
        ASSERT_NE(desk, nullptr);
        fMarket.deals.clear();
        fMessages->messages.clear();
        desk->ShowOffer(0, 3, 4, 12, kWool);
        h.headless.drain();
        TView* accept = desk->FindSubView(MakeId("acce"));
        ASSERT_NE(accept, nullptr);
        Rect global;
        accept->RectToGlobal(Rect{0, 0, accept->GetSize().h, accept->GetSize().v}, global);
        const int x = (global.left + global.right) / 2, y = (global.top + global.bottom) / 2;
        for (const std::string& text : c.typed) {
            h.headless.backend().pushInput(plat::InputEvent::TextTyped(text));
            h.headless.backend().pushInput(plat::InputEvent::Mouse(plat::InputKind::MouseDown, x, y));
            h.headless.backend().pushInput(plat::InputEvent::Mouse(plat::InputKind::MouseUp, x, y));
            h.headless.drain();
        }
        EXPECT_EQ(fMessages->messages.size(), c.messages);
        EXPECT_EQ(fMarket.deals, (std::vector<std::vector<int16_t>>{{0, 3, c.units, 12, kWool}}));
        fWindow->Free();
    }
}

// The cargo space left stands in 14 points while an offer is open; the desk is made with it
// in 12.
TEST_F(OfferDesk, AnOpenOfferShowsTheCargoSpaceLeftAtTheUnitsFieldsSize) {
    TOfferDeskPicture* desk = Open();
    ASSERT_NE(desk, nullptr);
    auto* cargo = Find<TNumberText>(fWindow, "mCap");
    ASSERT_NE(cargo, nullptr);
    EXPECT_EQ(cargo->GetTextStyle().size, 12);
    desk->ShowOffer(0, 3, 4, 12, kWool);
    EXPECT_EQ(cargo->GetTextStyle().size, 14);
    EXPECT_EQ(cargo->GetTextStyle().font, MakeTextStyle(0, 14, 0).font);
    EXPECT_EQ(cargo->GetValue(), Capacity());
}

// Records every sound played through the framework's hook.
class OfferDeskSounds : public ISoundHook {
public:
    void PlaySound(std::int16_t sound, std::int32_t, std::int32_t) override { played.push_back(sound); }
    std::vector<std::int16_t> played;
};

// A click on "acce" or "reje" answers the offer with the desk's own sound, not the buttons'
// usual click.
TEST_F(OfferDesk, TheAnswerButtonsPlayTheDesksSound) {
    OfferDeskSounds sounds;
    SetSoundHook(&sounds);
    for (const std::int32_t tag : {MakeId("acce"), MakeId("reje")}) {
        TOfferDeskPicture* desk = Open();
        ASSERT_NE(desk, nullptr);
        desk->ShowOffer(0, 3, 1, 12, kWool);
        TView* button = desk->FindSubView(tag);
        ASSERT_TRUE(button && button->IsVisible()) << tag;
        Rect global;
        button->RectToGlobal(Rect{0, 0, button->GetSize().h, button->GetSize().v}, global);
        sounds.played.clear();
        const int x = (global.left + global.right) / 2, y = (global.top + global.bottom) / 2;
        h.headless.backend().pushInput(plat::InputEvent::Mouse(plat::InputKind::MouseDown, x, y));
        h.headless.backend().pushInput(plat::InputEvent::Mouse(plat::InputKind::MouseUp, x, y));
        h.headless.drain();
        EXPECT_FALSE(desk->IsDeciding()) << tag << " answered the offer";
        EXPECT_NE(std::find(sounds.played.begin(), sounds.played.end(), 5000), sounds.played.end()) << tag;
        EXPECT_EQ(std::find(sounds.played.begin(), sounds.played.end(), kClickSound), sounds.played.end()) << tag;
        fWindow->Free();
    }
    SetSoundHook(nullptr);
}

// The language pack with one entry worded anew.
class RewordedStrings : public IStringSource {
public:
    RewordedStrings(IStringSource& pack, std::int32_t id, std::string text) : fPack(pack), fId(id), fText(std::move(text)) {}
    bool GetString(std::int32_t id, std::string& out) override {
        if (id != fId) return fPack.GetString(id, out);
        out = fText;
        return true;
    }

private:
    IStringSource& fPack;
    std::int32_t fId;
    std::string fText;
};

// The tool bar's event while an offer waits reminds the player, in the strings' words.
TEST_F(OfferDesk, TheToolBarWhileAnOfferWaitsShowsTheReminderFromTheStrings) {
    EXPECT_FALSE(GetGameString(kTradeBookTextList, 30).empty()) << "the pack words the reminder";
    RewordedStrings strings(fStrings, GameStringId(kTradeBookTextList, 30), "Answer the offer first.");
    SetStringSource(&strings);
    TOfferDeskPicture* desk = Open();
    if (!desk) {
        SetStringSource(&fStrings);
        FAIL() << "no desk";
    }
    desk->ShowOffer(0, 3, 1, 12, kWool);
    auto* toolbar = new TView();
    toolbar->IView(0, nullptr, {0, 0}, {10, 10});
    toolbar->SetId(MakeId("tbar"));
    fMessages->messages.clear();
    desk->HandleEvent(5, toolbar, nullptr);
    EXPECT_EQ(fMessages->messages, std::vector<std::string>{"Answer the offer first."});
    toolbar->Free();
    SetStringSource(&fStrings);
}

} // namespace
} // namespace city_screen_test
