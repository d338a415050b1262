// The Board of Trade (2009, 2010), the offer desk (8500) and the deal book (8800) as the
// game builds them: the views, their classes and places, and the starting state of the
// rows that the screens' code relies on.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "../BuiltTemplates.h"
#include "framework/Ids.h"
#include "framework/NumberText.h"
#include "framework/Picture.h"
#include "screens/trade/DealBook.h"
#include "screens/trade/OfferDesk.h"
#include "screens/trade/TradeRows.h"

namespace trade_templates_test {

namespace {

// Builds the trade screens from their template numbers and checks the finished view trees, without
// a game power or the screens' own set-up. Each test keeps a BuiltTemplates, wraps what it builds
// in a Tree and looks views up by their four-character tags. Tags and numeric ids are turned into
// each other by two helpers, and a third flattens a whole tree into a sorted list of names, so
// that two boards can be compared at once.
std::int32_t IdOf(const char* tag) {
    std::uint32_t id = 0;
    // Text that TagFromText does not accept gives 0.
    return TagFromText(tag, id) ? static_cast<std::int32_t>(id) : 0;
}

std::string TagOf(std::int32_t id) {
    std::string tag(4, ' ');
    for (int i = 0; i < 4; ++i)
        tag[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(id) >> (24 - 8 * i)) & 0xFF);
    return tag;
}

// Class of every "row/tag" path (a member is named with its row, other views by their tag).
void Collect(TView* view, const std::string& row, std::multiset<std::string>& out) {
    const std::string tag = TagOf(view->GetId());
    const bool isRow = TradeRowCommodity(view->GetId()) >= 0;
    // A multiset, so a view that occurs twice on one board and once on the other still shows up as
    // a difference.
    out.insert((isRow ? tag : row + tag) + " " + view->GetRuntimeClass()->name);
    // A row starts a new prefix for everything below it, so the card in "ma3 " is listed under
    // "ma3 /card". Views deeper in the row keep that same prefix, whatever their direct parent.
    for (TView* sub : Subviews(view)) Collect(sub, isRow ? tag + "/" : row, out);
}

TEST(TradeTemplates, BothBoardsHoldTheSameViewsAndClasses) {
    BuiltTemplates templates;
    Tree before(templates.Build(2009));
    Tree after(templates.Build(2010));
    ASSERT_NE(before.root, nullptr);
    ASSERT_NE(after.root, nullptr);
    EXPECT_EQ(CountTemplateViews(before.root), 162);
    EXPECT_EQ(CountTemplateViews(after.root), 162);
    std::multiset<std::string> a, b;
    Collect(before.root, "", a);
    Collect(after.root, "", b);
    // Places are not part of the list, nor are parents outside the rows, so this holds although
    // the boards arrange their views differently. The next two tests cover those differences.
    EXPECT_EQ(a, b);
    EXPECT_EQ(before.root->GetSize(), (Point{2000, 2000}));
    EXPECT_NE(dynamic_cast<TTradeScreenPicture*>(before.Find("main")), nullptr);
}

TEST(TradeTemplates, RowsStandWhereEachBoardPutsThem) {
    BuiltTemplates templates;
    // Rows "rs6 " and "ma5 " are looked up on both boards, as the same row stands at another
    // height on each: "ma5 " at 418 on 2009 and at 278 on 2010. The left edge is 51 in every case.
    const struct {
        TemplateNumber screen;
        const char* row;
        std::int16_t v;
    } cases[] = {
        {2009, "rs6 ", 398}, {2010, "rs6 ", 418}, {2009, "ma5 ", 418}, {2010, "ma5 ", 278},
        {2009, "gd0 ", 98},  {2010, "rs0 ", 298},
    };
    for (const auto& c : cases) {
        Tree tree(templates.Build(c.screen));
        TView* row = tree.Find(c.row);
        ASSERT_NE(row, nullptr) << c.screen << " " << c.row;
        EXPECT_EQ(row->GetLocation().v, c.v) << c.screen << " " << c.row;
        EXPECT_EQ(row->GetLocation().h, 51);
    }
}

TEST(TradeTemplates, TheSecondBoardHangsTheScreenButtonsAndInfoBarFromTheRoot) {
    BuiltTemplates templates;
    for (const TemplateNumber screen : {2009, 2010}) {
        Tree tree(templates.Build(screen));
        TView* main = tree.Find("main");
        ASSERT_NE(main, nullptr);
        for (const char* tag : {"topB", "curs"}) {
            EXPECT_NE(tree.Find(tag), nullptr) << screen << " " << tag;
            // The check before this finds the view on both boards, so a miss under "main" on 2010
            // means that it hangs elsewhere in the tree, not that it is absent.
            EXPECT_EQ(main->FindSubView(IdOf(tag)) != nullptr, screen == 2009) << screen << " " << tag;
        }
    }
}

TEST(TradeTemplates, RowMembersStartAsTheBoardLaysThemOut) {
    BuiltTemplates templates;
    Tree tree(templates.Build(2009));
    TView* row = tree.Find("ma3 ");
    ASSERT_NE(row, nullptr);
    const struct {
        const char* tag;
        bool shown;
        bool enabled;
    } cases[] = {
        {"Sell", false, false}, {"left", true, false}, {"rght", true, false}, {"bar ", true, false}, {"gree", true, false},
    };
    // The row's own set-up (run as the tree is finished) disables the bar and the arrows;
    // the cards are enabled by theirs and stay hidden until the screen's set-up.
    for (const auto& c : cases) {
        // Looked up from the row, since tags such as "card" are used in other rows too.
        TView* view = row->FindSubView(IdOf(c.tag));
        ASSERT_NE(view, nullptr) << c.tag;
        EXPECT_EQ(view->IsShown(), c.shown) << c.tag;
        EXPECT_EQ(view->IsEnabled(), c.enabled) << c.tag;
    }
    for (const char* tag : {"card", "offr"}) {
        auto* card = dynamic_cast<TTradeOrderPicture*>(row->FindSubView(IdOf(tag)));
        ASSERT_NE(card, nullptr) << tag;
        // Hidden and enabled are separate states: the card could take a click but is not shown
        // yet.
        EXPECT_FALSE(card->IsShown()) << tag;
        EXPECT_TRUE(card->IsEnabled()) << tag;
    }
    auto* capacity = dynamic_cast<TNumberText*>(tree.Find("mCap"));
    ASSERT_NE(capacity, nullptr);
    // The number the template itself carries, before a screen sets the real capacity.
    EXPECT_EQ(capacity->GetValue(), 185);
    auto* first = dynamic_cast<TPicture*>(tree.Find("gd0 ")->FindSubView(MakeId("card")));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPictureId(), 2126);
}

TEST(TradeTemplates, TheDeskAndTheDealBook) {
    BuiltTemplates templates;
    Tree desk(templates.Build(8500));
    ASSERT_NE(desk.root, nullptr);
    // Points are given as width, then height.
    EXPECT_EQ(desk.root->GetSize(), (Point{640, 480}));
    EXPECT_EQ(CountTemplateViews(desk.root), 35);
    EXPECT_NE(dynamic_cast<TOfferDeskPicture*>(desk.Find("main")), nullptr);
    EXPECT_NE(dynamic_cast<TTradeBookView*>(desk.Find("book")), nullptr);

    Tree book(templates.Build(8800));
    ASSERT_NE(book.root, nullptr);
    EXPECT_EQ(CountTemplateViews(book.root), 19);
    // Kept as a plain view, because the search for "curs" below starts from it.
    TView* main = book.Find("main");
    ASSERT_NE(dynamic_cast<TDealBookPicture*>(main), nullptr);
    EXPECT_NE(book.Find("curs"), nullptr);
    // As on the second board, "curs" is in the tree but not under "main".
    EXPECT_EQ(main->FindSubView(MakeId("curs")), nullptr);
    auto* tabs = dynamic_cast<TDealTabControl*>(book.Find("tabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->TabHeight(), 16);
}

} // namespace

} // namespace trade_templates_test
