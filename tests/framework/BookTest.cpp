// Books: pagination with extra space and repeated headers, the views of a page and of
// pages side by side, the page-turn corners and their triangles.

#include "framework/Book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ControlTestSupport.h"
#include "FrameworkTestSupport.h"
#include "framework/StaticText.h"
#include "gfx/ResourceMgr.h"

namespace book_test {

namespace {

// A text row of that kind, space and height, 90 pixels wide.
TTextLine* Row(const std::string& text, std::int16_t kind, std::int16_t height = 20, std::int16_t space = 0) {
    auto* line = new TTextLine;
    line->ITextLine(kind, space, {90, height}, -1, 0);
    line->SetText(text);
    return line;
}

// The texts of the page view's static texts with their places, column by column from the
// top.
std::vector<std::pair<std::string, std::string>> Shown(TView* pages) {
    std::vector<std::pair<TView*, std::string>> texts;
    TSubViewIterator it(pages);
    for (TView* sub = it.First(); it.More(); sub = it.Next()) {
        if (auto* text = dynamic_cast<TStaticText*>(sub)) texts.emplace_back(sub, text->Text());
    }
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        const Point p = a.first->GetLocation();
        const Point q = b.first->GetLocation();
        return p.h != q.h ? p.h < q.h : p.v < q.v;
    });
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& [view, text] : texts) shown.emplace_back(text, At(view->GetLocation()));
    return shown;
}

class BookTest : public ControlFixture {
protected:
    BookTest() : fPreviousMgr(gResourceMgr) { gResourceMgr = &fMgr; }
    ~BookTest() override {
        while (!gWindowList.empty()) gWindowList.front()->Free();
        gResourceMgr = fPreviousMgr;
    }

    // A page view of that size inside the superview, made as a template makes it.
    TPageView* MakePages(TView* superview, Point size, const char* id = "page") {
        auto* pages = new TPageView;
        pages->IView(0, superview, {0, 0}, size, 0, 0, 1);
        pages->SetId(IdOf(id));
        pages->FinishCreate(0);
        return pages;
    }
    // Two plain rows, then eight rows of section 1 (its header 15 high).
    void FillSections(TPageView* pages) {
        pages->AddHeader(Row("head", 0, 15));
        pages->AddLine(Row("row1", 0));
        pages->AddLine(Row("row2", 0));
        for (int i = 3; i <= 10; ++i) pages->AddLine(Row("row" + std::to_string(i), 1));
        pages->Paginate();
    }

    TResourceMgr fMgr;
    TResourceMgr* fPreviousMgr;
};

TEST_F(BookTest, RowsArePaginatedByHeightSpaceAndTheirSectionsHeaders) {
    TPageView* pages = MakePages(fWindow, {200, 101});
    EXPECT_EQ(pages->GetTextRect(), (Rect{0, 0, 199, 100}));
    EXPECT_EQ(pages->GetCurrentPage(), -1);
    for (int i = 1; i <= 10; ++i) pages->AddLine(Row("row" + std::to_string(i), 0));
    pages->Paginate();
    EXPECT_EQ(pages->GetPageCount(), 2);
    EXPECT_EQ(pages->GetPageStarts(), (std::vector<std::int32_t>{1, 6})) << "five rows of 20 on page 1";

    // A row whose extra space does not fit starts a page though its height would.
    pages->Clear();
    for (int i = 1; i <= 3; ++i) pages->AddLine(Row("row" + std::to_string(i), 0));
    pages->AddLine(Row("spaced", 0, 20, 30));
    pages->Paginate();
    EXPECT_EQ(pages->GetPageStarts(), (std::vector<std::int32_t>{1, 4}));

    pages->Clear();
    EXPECT_EQ(pages->GetPageCount(), 0);
    EXPECT_EQ(pages->GetCurrentPage(), 0);
    FillSections(pages);
    EXPECT_EQ(pages->GetPageStarts(), (std::vector<std::int32_t>{1, 5, 9}));
    EXPECT_EQ(pages->GetPageCount(), 3);
}

TEST_F(BookTest, APageShowsItsSectionsHeaderAboveTheRowsThatContinueIt) {
    TPageView* pages = MakePages(fWindow, {200, 101});
    FillSections(pages);
    using Shown_ = std::vector<std::pair<std::string, std::string>>;
    pages->ShowPage(1);
    EXPECT_EQ(Shown(pages), (Shown_{{"row1", "0,0"},
                                    {"row2", "0,20"},
                                    {"head", "0,40"},
                                    {"row3", "0,55"},
                                    {"row4", "0,75"}}));
    pages->ShowPage(2);
    EXPECT_EQ(pages->GetCurrentPage(), 2);
    EXPECT_EQ(Shown(pages), (Shown_{{"head", "0,0"},
                                    {"row5", "0,15"},
                                    {"row6", "0,35"},
                                    {"row7", "0,55"},
                                    {"row8", "0,75"}}));

    // No such page: nothing changes.
    for (const std::int16_t page : {0, 4, -1}) {
        pages->ShowPage(page);
        EXPECT_EQ(pages->GetCurrentPage(), 2) << page;
        EXPECT_EQ(Shown(pages).size(), 5u) << page;
    }

    // Side by side: the section goes on in the second column without its header again.
    pages->SetPagesAcross(2);
    pages->ShowPage(1);
    const Shown_ shown = Shown(pages);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[5], (std::pair<std::string, std::string>{"row5", "100,0"}));
    EXPECT_EQ(shown[9], (std::pair<std::string, std::string>{"row9", "100,80"}));

    // Views the page keeps: the corners, the okay button and those marked 'dont'.
    auto* kept = Probe(pages, nullptr, "okay", {0, 0}, {5, 5});
    auto* marked = Probe(pages, nullptr, "mark", {0, 0}, {5, 5});
    marked->fRefCon = IdOf("dont");
    pages->ClearPage();
    EXPECT_TRUE(Shown(pages).empty());
    EXPECT_TRUE(pages->IsSubView(kept));
    EXPECT_TRUE(pages->IsSubView(marked));
}

TEST_F(BookTest, TheCornersTurnThePagesAndShowWhileThereIsAPageToTurnTo) {
    auto* book = new TBook;
    book->IPicture(fWindow, {0, 0}, {300, 200}, 0, 0, -1);
    TPageView* pages = MakePages(book, {200, 101});
    auto* left = new TPageCorner;
    left->IPicture(book, {0, 150}, {20, 20}, 0, 0, -1);
    left->SetId(IdOf("lcor"));
    auto* right = new TPageCorner;
    right->IPicture(book, {260, 150}, {20, 20}, 0, 0, -1);
    right->SetId(IdOf("rcor"));
    // The book and its corners in front of the page view, which takes no clicks.
    book->RemoveSubView(left);
    book->AddSubView(left, 1);
    book->RemoveSubView(right);
    book->AddSubView(right, 1);
    book->FinishCreate(0);
    FillSections(pages);
    pages->SetPagesAcross(2);
    pages->ShowPage(1);
    book->UpdatePageCorners(1);
    EXPECT_FALSE(left->IsShown());
    EXPECT_FALSE(left->IsEnabled());
    EXPECT_TRUE(right->IsShown()) << "three pages, two shown: one more to turn to";

    ClickAt({260 + 12, 150 + 15}); // the right corner's lower right: below its diagonal
    EXPECT_EQ(pages->GetCurrentPage(), 3);
    EXPECT_TRUE(left->IsShown());
    EXPECT_TRUE(left->IsEnabled());
    EXPECT_FALSE(right->IsShown());

    ClickAt({0 + 15, 150 + 5}); // the upper right half of the left corner: not taken
    EXPECT_EQ(pages->GetCurrentPage(), 3);
    ClickAt({0 + 5, 150 + 15}); // its lower left half
    EXPECT_EQ(pages->GetCurrentPage(), 1);
    EXPECT_FALSE(left->IsShown());
}

} // namespace

} // namespace book_test
