// The technology screens: their templates, the book of technologies to buy (what each row
// offers for its state, buying and taking back) and the history window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../economy/CityFixture.h"
#include "BuiltTemplates.h"
#include "ViewMgrTestSupport.h"
#include "economy/GreatPower.h"
#include "economy/TechMgr.h"
#include "gfx/QuickDraw.h"
#include "port/pixel/Font.h"
#include "framework/DeluxeText.h"
#include "framework/WidgetPainter.h"
#include "framework/Book.h"
#include "framework/ScrollView.h"
#include "screens/tech/TechViews.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "templates/TemplateLibrary.h"

namespace tech_screen_test {

namespace {

TEST(TechTemplates, EachBuildsItsViewsAndOnlyItsOwnBuilderKnowsIt) {
    BuiltTemplates templates;
    const struct {
        TemplateNumber number;
        int views;
        TView* (*builder)(TView*, TemplateNumber);
        TView* (*other)(TView*, TemplateNumber);
    } cases[] = {
        {2200, 10, BuildTemplatesTextScreen, BuildTemplatesTechnology},
        {2300, 20, BuildTemplatesTechnology, BuildTemplatesTextScreen},
        {2370, 7, BuildTemplatesTechnology, BuildTemplatesTextScreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Tree tree(templates.Build(c.number));
        ASSERT_NE(tree.root, nullptr);
        EXPECT_EQ(CountTemplateViews(tree.root), c.views);
        Tree own(c.builder(nullptr, c.number));
        EXPECT_NE(own.root, nullptr);
        EXPECT_EQ(c.other(nullptr, c.number), nullptr);
    }
    Tree book(templates.Build(2300));
    EXPECT_NE(dynamic_cast<TTechStorePage*>(book.Find("page")), nullptr);
    EXPECT_NE(dynamic_cast<TBook*>(book.Find("main")), nullptr);
    EXPECT_EQ(book.Find("lcor")->GetSuperView(), book.Find("main")) << "the corners lie outside the page";
    Tree history(templates.Build(2370));
    TView* dlog = history.Find("DLOG");
    ASSERT_NE(dynamic_cast<TTechHistoryView*>(dlog), nullptr);
    ASSERT_EQ(dlog->CountSubViews(), 1);
    EXPECT_EQ(history.Find("okay")->GetSuperView(), history.Find("top "));
    Tree advance(templates.Build(2200));
    EXPECT_EQ(advance.Find("quer")->GetSuperView(), advance.Find("tbr2"));
    EXPECT_EQ(advance.Find("trea")->GetSuperView(), advance.Find("tool"));
}

using city_test::Bytes;
using city_test::ReadRecord;
using city_test::Record;

// Where the saved record's release turns and released flags start.
constexpr std::size_t kReleaseTurnsAt = 0;
constexpr std::size_t kReleasedAt = 384;

class TechScreenTest : public ViewMgrFixture {
protected:
    TechScreenTest() {
        for (const TemplateNumber number : {2300, 2370})
            TestTemplates()[number] = [this, number] { return fTemplates.Build(number); };
        SetGameManager(GameManagerKind::kTech, fTechs);
        fPower = new TGreatPower();
        fPower->Init(kPower, 1);
        fPower->SetCash(20000);
        SetCountryObject(kPower, fPower);
        gSimMgr->fLocalPower = kPower;
        gSimMgr->fYear = 12;
    }
    ~TechScreenTest() override {
        ReplaceGameManager(GameManagerKind::kTech, nullptr);
        FreeCountryObject(kPower);
    }

    // The technologies released at those turns, through the saved record.
    void Release(std::initializer_list<std::pair<int, int>> techAndTurn) {
        Bytes bytes = Record(*fTechs);
        for (const auto& [tech, turn] : techAndTurn) {
            bytes.at(kReleaseTurnsAt + 2 * static_cast<std::size_t>(tech)) = static_cast<std::uint8_t>(turn >> 8);
            bytes.at(kReleaseTurnsAt + 2 * static_cast<std::size_t>(tech) + 1) = static_cast<std::uint8_t>(turn);
            bytes.at(kReleasedAt + 4 * static_cast<std::size_t>(tech) + 3) = 1;
        }
        ASSERT_TRUE(ReadRecord(*fTechs, bytes));
    }
    TTechStorePage* Page() { return dynamic_cast<TTechStorePage*>(Main()->FindSubView(MakeId("page"))); }
    TTechItemView* Item(std::int16_t tech) {
        TTechStorePage* page = Page();
        if (!page) return nullptr;
        for (TView* view : Subviews(page))
            if (auto* item = dynamic_cast<TTechItemView*>(view); item && item->GetTech() == tech) return item;
        return nullptr;
    }
    // A completed click on the control, as the mouse tracker gives it.
    static void Press(TView* view) {
        auto* control = dynamic_cast<TControl*>(view);
        ASSERT_NE(control, nullptr);
        const Point at{5, 5};
        control->TrackMouse(0, nullptr, at, at, true);
        control->TrackMouse(2, nullptr, at, at, false);
    }
    static std::string TextOf(TView* view) {
        auto* text = dynamic_cast<TStaticText*>(view);
        return text ? text->Text() : std::string("<none>");
    }

    static constexpr std::int16_t kPower = 3;
    BuiltTemplates fTemplates;
    TTechMgr* fTechs = new TTechMgr();
    TGreatPower* fPower = nullptr;
    TestStrings fTechStrings{{
        {GameStringId(kTechNameList, 3), "Cotton Gin"},
        {GameStringId(kTechNameList, 5), "Deep Shafts"},
        {GameStringId(kTechNameList, 6), "Steam Saw"},
        {GameStringId(kTechNameList, 7), "Breeding"},
        {GameStringId(kTechNameList, 8), "Power Loom"},
        {GameStringId(kTechNameList, 12), "Engines"},
        {GameStringId(kTechNameList, 23), "Dynamite"},
        {GameStringId(kTechScreenList, 0), "Yours since [1]"},
        {GameStringId(kTechScreenList, 1), "Needs [1] and [2]"},
        {GameStringId(kTechScreenList, 2), "Needs [1]"},
        {GameStringId(kTechScreenList, 3), "Bought"},
        {kTechHistoryString + 6, "The saw's history."},
    }};
};

TEST_F(TechScreenTest, TheBookListsTheReleasedTechnologiesNewestFirstEachWithWhatItsStateOffers) {
    // 6 can be bought; 7 was bought in year 12 and applied; 8 needs 7 and 3, of which 3
    // is missing (and not even released); 23 needs 5 and 12, both missing.
    Release({{6, 14}, {7, 16}, {8, 22}, {23, 40}});
    ASSERT_TRUE(fTechs->BuyTech(7, kPower));
    fTechs->ApplyTech(7, kPower);
    fVm->ShowScreen(kScreenTechnology, 0);
    ASSERT_NE(Page(), nullptr);

    std::vector<std::int16_t> order;
    for (TView* view : Subviews(Page()))
        if (auto* item = dynamic_cast<TTechItemView*>(view)) order.push_back(item->GetTech());
    // Five rows of 63 pixels fill the first page; 1 (released from the start, as 2 is)
    // goes on the second.
    EXPECT_EQ(order, (std::vector<std::int16_t>{23, 8, 7, 6, 2}));
    EXPECT_EQ(Page()->GetPageCount(), 2);

    const struct {
        std::int16_t tech;
        bool purchase;
        std::string status;
    } cases[] = {
        {6, true, ""},                                // prerequisite 1 is owned from the start
        {7, false, "Yours since 1826"},               // acquired in year index 12
        {8, false, "Needs Cotton Gin"},               // one missing: entry 2
        {23, false, "Needs Deep Shafts and Engines"}, // both missing: entry 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tech);
        TTechItemView* item = Item(c.tech);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->FindSubView(TTechItemView::kPurchaseId) != nullptr, c.purchase);
        if (!c.purchase) {
            EXPECT_EQ(TextOf(item->FindSubView(TTechItemView::kStatusId)), c.status);
        }
    }
    EXPECT_NE(TextOf(Item(6)->FindSubView(TTechItemView::kNameId)).find("1821"), std::string::npos) << "released at turn 14: 14 / 2 + 1814";
}

TEST_F(TechScreenTest, PurchaseBuysAndASecondClickTakesItBackWithARefund) {
    Release({{6, 14}});
    fVm->ShowScreen(kScreenTechnology, 0);
    TTechItemView* item = Item(6);
    ASSERT_NE(item, nullptr);
    auto* purchase = dynamic_cast<TTechPurchaseButton*>(item->FindSubView(TTechItemView::kPurchaseId));
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->Label(), "$1,500");

    Press(purchase);
    EXPECT_EQ(fTechs->State(6, kPower), kTechBought);
    EXPECT_EQ(fPower->Cash(), 20000 - 1500);
    EXPECT_EQ(fTechs->Record().fAcquiredYear[kPower][6], 12);
    EXPECT_EQ(purchase->Label(), "Bought");

    Press(purchase);
    EXPECT_EQ(fTechs->State(6, kPower), kTechNotOwned);
    EXPECT_EQ(fPower->Cash(), 20000);
    EXPECT_EQ(fTechs->Record().fAcquiredYear[kPower][6], 0);
    EXPECT_EQ(purchase->Label(), "$1,500");
}

// The purchase button's label stands whole on the button, in the 12-point text of its row:
// the long "bought" label was cut at both ends in the widgets' small font.
TEST_F(TechScreenTest, ThePurchaseLabelStandsWholeOnItsButtonInTheRowsText) {
    const std::string bought = "Bought: takes effect next turn";
    TestStrings strings{{{GameStringId(kTechScreenList, 3), bought}}};
    Release({{6, 14}});
    // The row in a window of its own on the canvas.
    TWindow* window = MakeWindow(Point{10, 10}, TTechItemView::kSize);
    window->Open();
    auto* row = new TTechItemView();
    row->ITechItemView(window, Point{0, 0}, kPower, 6);
    auto* purchase = dynamic_cast<TTechPurchaseButton*>(row->FindSubView(TTechItemView::kPurchaseId));
    ASSERT_NE(purchase, nullptr);
    Press(purchase);
    ASSERT_EQ(purchase->Label(), bought);
    fHeadless.drain();
    // The columns of the button's area that hold the label's ink.
    Point origin{0, 0};
    purchase->LocalToGlobal(origin);
    origin = Point{origin.h + window->GetLocation().h, origin.v + window->GetLocation().v};
    const Point size = purchase->GetSize();
    const std::uint8_t ink = GetWidgetColours().dark;
    int first = -1;
    int last = -1;
    for (int x = 3; x < size.h - 3; ++x)
        for (int y = 4; y < size.v - 4; ++y)
            if (Pixel(origin.h + x, origin.v + y) == ink) {
                if (first < 0) first = x;
                last = x;
            }
    ASSERT_GE(first, 0) << "the label is drawn";
    const TextStyle style = TTechPurchaseButton::LabelStyle();
    const int width = GetStyleFont(&style).textWidth(bought);
    EXPECT_GT(first, 3) << "room before the label";
    EXPECT_LT(last, size.h - 4) << "room after the label";
    // The ink spans the label's width in the row's font (the widgets' font is far narrower).
    EXPECT_GE(last - first + 1, width - 8) << "the whole label, in the row's 12-point text";
    // The button stays within the row.
    EXPECT_LE(purchase->GetLocation().h + size.h, TTechItemView::kSize.h);
}

// The info bar while the pointer rests on the purchase button says what a click on it does
// now: after the purchase, that a second click takes it back ("Buy this technology" stayed),
// and once the pointer moves on to the page, nothing.
TEST_F(TechScreenTest, TheInfoBarFollowsThePurchaseAndClearsWhenThePointerMovesOn) {
    TestStrings strings{{
        {GameStringId(kTechScreenList, 9), "Buy this technology"},
        {GameStringId(kTechScreenList, 10), "Bought: click again to take it back"},
    }};
    Release({{6, 14}});
    // On the window as the program's game view holds it (only a view that shows takes the
    // pointer): open, and the built screen given the window's host.
    Main()->Open();
    fVm->ShowScreen(kScreenTechnology, 0);
    Main()->SetHostWindow(Main()->GetHostWindow());
    auto* bar = dynamic_cast<TInfoBarText*>(Main()->FindSubView(MakeId("curs")));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(gInfoBar, bar);
    auto* purchase = dynamic_cast<TTechPurchaseButton*>(Item(6)->FindSubView(TTechItemView::kPurchaseId));
    ASSERT_NE(purchase, nullptr);
    const auto hover = [this](TView* view, Point local) {
        Point global;
        view->PointToGlobal(local.h, local.v, global);
        Main()->HandleCursor(global, nullptr);
    };
    hover(purchase, Point{5, 5});
    EXPECT_EQ(bar->Text(), "Buy this technology");
    Press(purchase);
    EXPECT_EQ(bar->Text(), "Bought: click again to take it back");
    Press(purchase);
    EXPECT_EQ(bar->Text(), "Buy this technology");
    hover(Page(), Point{280, 370}); // below the rows
    EXPECT_EQ(bar->Text(), "");
}

TEST_F(TechScreenTest, ABoughtTechnologyReadsAsBoughtWhenTheScreenIsShownAgain) {
    Release({{6, 14}});
    ASSERT_TRUE(fTechs->BuyTech(6, kPower));
    fVm->ShowScreen(kScreenTechnology, 0);
    auto* purchase = dynamic_cast<TTechPurchaseButton*>(Item(6)->FindSubView(TTechItemView::kPurchaseId));
    ASSERT_NE(purchase, nullptr);
    EXPECT_EQ(purchase->Label(), "Bought");
}

TEST_F(TechScreenTest, TheDescriptionButtonPosesTheHistoryAtH140CentredOnV240) {
    Release({{6, 14}});
    fVm->ShowScreen(kScreenTechnology, 0);
    TView* desc = Item(6)->FindSubView(TTechItemView::kDescId);
    ASSERT_NE(desc, nullptr);
    Point location{-1, -1};
    Point size;
    std::string title, history;
    std::int16_t picture = 0;
    const std::size_t windows = gWindowList.size();
    fHeadless.loop().post([&] {
        TWindow* window = gWindowList.front();
        location = window->GetLocation();
        size = window->GetSize();
        title = TextOf(window->FindSubView(MakeId("titl")));
        picture = dynamic_cast<TPicture*>(window->FindSubView(MakeId("pict")))->GetPictureId();
        auto* scroll = dynamic_cast<TScrollView*>(window->FindSubView(MakeId("scvw")));
        history = TextOf(scroll ? scroll->GetContent() : nullptr);
        Press(window->FindSubView(MakeId("okay")));
    });
    Press(desc);
    EXPECT_EQ(location, (Point{140, 240 - 295 / 2}));
    EXPECT_EQ(size, (Point{360, 295}));
    EXPECT_EQ(title, "Steam Saw");
    EXPECT_EQ(picture, 2372 + 6);
    EXPECT_EQ(history, "The saw's history.");
    EXPECT_EQ(gWindowList.size(), windows) << "the window is freed after the pose";
}

} // namespace

} // namespace tech_screen_test
