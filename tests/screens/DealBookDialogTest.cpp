// The developer's text deal book: the lines of purchases, sales and offers in one great
// power's book and in the world's, and the blocks they stand in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../framework/ViewTestSupport.h"
#include "BuiltTemplates.h"
#include "economy/GreatPower.h"
#include "framework/StaticText.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "host/TemplateViews.h"
#include "screens/developer/DealBookDialog.h"
#include "screens/developer/DeveloperTools.h"
#include "services/GameObjects.h"
#include "services/StringSource.h"
#include "services/Text.h"

namespace deal_book_dialog_test {

namespace {

// Fills the developer's deal book from trade notices and compares its title and lines with the
// expected text. The fixture registers great powers 0 to 2 under fixed names and builds a bare
// book by hand, with no template, holding just a title view tagged "name". A test adds notices to
// the powers, calls FillBook with a power and a flag for the world's book, then reads the result
// back through Title and Lines. The destructor frees the book before the powers. The last test
// goes through the developer window's button instead, with real templates.
class DealBookDialogTest : public ViewFixture {
protected:
    DealBookDialogTest() {
        for (const auto& [id, name] : {std::pair<std::int16_t, const char*>{0, "Westria"}, {1, "Ostland"}, {2, "Sudmark"}}) {
            auto* power = new TGreatPower();
            power->Init(id, 0);
            power->SetName(name);
            SetCountryObject(id, power);
        }
        fBook = new TDealBookDialog();
        fBook->IView(0, nullptr, Point{0, 0}, Point{500, 400});
        // The title must exist before FillBook runs: Title casts the found view and dereferences
        // it without a null check.
        auto* title = new TStaticText();
        title->IStaticText(fBook, Point{0, 0}, Point{300, 20}, 0, 0, -1, 0);
        title->SetId(MakeId("name"));
    }
    ~DealBookDialogTest() override {
        fBook->Free();
        for (std::int16_t id = 0; id < 3; ++id) FreeCountryObject(id);
    }
    TGreatPower& Power(std::int16_t id) { return *GreatPowerCountry(id); }
    // The texts of the book's lines below the title, top to bottom.
    std::vector<std::string> Lines() {
        std::vector<std::string> texts;
        // The walk meets the lowest line first, so each text is put in at the front to give
        // reading order.
        for (TView* view : Subviews(fBook))
            if (auto* text = dynamic_cast<TStaticText*>(view); text && view->GetId() != MakeId("name"))
                texts.insert(texts.begin(), text->Text());
        return texts;
    }
    std::string Title() { return dynamic_cast<TStaticText*>(fBook->FindSubView(MakeId("name")))->Text(); }

    // Names for commodities 1 and 4, the two that the notices in these tests use.
    TestStrings fStrings{{
        {GameStringId(kCommodityNameList, 1), "wool"},
        {GameStringId(kCommodityNameList, 4), "iron"},
    }};
    TDealBookDialog* fBook = nullptr;
};

TEST_F(DealBookDialogTest, APowersBookListsItsPurchasesSalesAndOffersByCommodity) {
    // The arguments after the kind are the other power, the amount, the commodity and the price:
    // 12 of commodity 4 at 40 with power 1 becomes "Bought 12 iron from Ostland at $40 per unit."
    Power(0).AddTradeNotice(kTradeNoticeBought, 1, 12, 4, 40);
    Power(0).AddTradeNotice(kTradeNoticeSold, 2, 5, 1, 33);
    Power(0).AddTradeNotice(kTradeNoticeBought, 2, 0, 1, 0);  // an offer made to it
    Power(1).AddTradeNotice(kTradeNoticeSold, 0, 12, 4, 40);  // another power's: not in this book
    fBook->FillBook(0, false);
    EXPECT_EQ(Title(), "Deal Book of Westria");
    // Headings follow the commodity numbers, not the order of the notices: wool (1) stands before
    // iron (4) although iron was added first.
    const std::string wool = "wool (" + FormatMoney(0) + "):";
    const std::string iron = "iron (" + FormatMoney(0) + "):";
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           wool,
                           "Sudmark offered wool.", // the newest notice first
                           "Sold 5 wool to Sudmark at $33 per unit.",
                           iron,
                           "Bought 12 iron from Ostland at $40 per unit.",
                       }));
}

TEST_F(DealBookDialogTest, TheWorldsBookNamesEachPowerInFrontOfItsLines) {
    Power(0).AddTradeNotice(kTradeNoticeBought, 1, 12, 4, 40);
    Power(1).AddTradeNotice(kTradeNoticeSold, 0, 12, 4, 40);
    // Amount 0 makes this an offer. The world's book words it from the offering side, so the line
    // begins with Westria although the notice is in Sudmark's list.
    Power(2).AddTradeNotice(kTradeNoticeBought, 0, 0, 4, 0);
    fBook->FillBook(0, true);
    EXPECT_EQ(Title(), "World Deal Book");
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "iron (" + FormatMoney(0) + "):",
                           "Westria Bought 12 iron from Ostland at $40 per unit.",
                           "Ostland Sold 12 iron to Westria at $40 per unit.",
                           "Westria offered iron to Sudmark.",
                       }));
}

// The book's window is a plain light ground: its lines are written in the dark ink, never in
// white, which would leave them unreadable.
TEST_F(DealBookDialogTest, ItsLinesAreWrittenInDarkInk) {
    Power(0).AddTradeNotice(kTradeNoticeBought, 1, 12, 4, 40);
    Power(0).AddTradeNotice(kTradeNoticeSold, 2, 5, 1, 33);
    fBook->FillBook(0, false);
    int lines = 0;
    for (TView* view : Subviews(fBook)) {
        auto* text = dynamic_cast<TStaticText*>(view);
        if (!text || view->GetId() == MakeId("name")) continue;
        SCOPED_TRACE(text->Text());
        EXPECT_NE(text->GetTextStyle().colour, ColorCodeValue(0)) << "white";
        ++lines;
    }
    // The count keeps the loop from passing on an empty book: iron and wool give one heading and
    // one notice each.
    EXPECT_EQ(lines, 4) << "two headings and two notices";
}

TEST_F(DealBookDialogTest, ABookWithoutNoticesShowsOnlyItsTitle) {
    fBook->FillBook(1, false);
    EXPECT_EQ(Title(), "Deal Book of Ostland");
    EXPECT_TRUE(Lines().empty());
    // The title is the one view left, so a commodity without notices gets no heading either.
    EXPECT_EQ(fBook->CountSubViews(), 1);
}

} // namespace

namespace {

TEST_F(DealBookDialogTest, TheDeveloperWindowOpensTheLocalPowersBook) {
    BuiltTemplates templates;
    // The builder holds a reference to the local templates, so the previous one is put back before
    // they go out of scope.
    const TemplateViewBuilder previous =
        SetTemplateViewBuilder([&templates](std::int16_t number) { return templates.Build(number); });
    Power(0).AddTradeNotice(kTradeNoticeBought, 1, 12, 4, 40);
    std::string title;
    // Posted before the tool is opened, because opening does not return until the window is
    // dismissed; the text is copied out first.
    fHeadless.loop().post([&title] {
        TWindow* window = gWindowList.front();
        title = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("name")))->Text();
        window->Dismiss(MakeId("okay"), 0);
    });
    EXPECT_TRUE(OpenDeveloperTool(kDealBookButton));
    EXPECT_EQ(title, "Deal Book of Westria") << "power 0 is local without a game";
    SetTemplateViewBuilder(previous);
}

} // namespace

} // namespace deal_book_dialog_test
