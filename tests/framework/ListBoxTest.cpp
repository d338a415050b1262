// List boxes: sorting, selection, scrolling, keys and clicks.

#include "framework/ListBox.h"

#include <gtest/gtest.h>

#include "framework/ScrollView.h"
#include "gfx/Dib.h"
#include "gfx/QuickDraw.h"

#include "WidgetTestSupport.h"

namespace list_box_test {

namespace {

class ListBoxTest : public WidgetFixture {
protected:
    ListBoxTest() {
        // Five rows high.
        fList = Place(new TListBox(false), 100, {6, 6}, {150, 5 * ListRowHeight() + 2});
    }
    static std::int32_t ListRowHeight() {
        TListBox probe(false);
        return probe.RowHeight();
    }
    TListBox* Sorted() { return Place(new TListBox(true), 101, {6, 120}, {90, 30}); }

    TListBox* fList;
};

TEST_F(ListBoxTest, SortedListKeepsAlphabeticalOrderWithoutRegardToCase) {
    TListBox* sorted = Sorted();
    const std::vector<std::string> added{"Norsk", "english", "Deutsch", "ENGLISH", "Bokmal", "English"};
    std::vector<std::int32_t> indexes;
    for (const std::string& name : added) indexes.push_back(sorted->AddString(name));
    EXPECT_EQ(Entries(sorted),
              (std::vector<std::string>{"Bokmal", "Deutsch", "english", "ENGLISH", "English", "Norsk"}));
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 0, 0, 2, 0, 4}));
    EXPECT_EQ(sorted->FindPrefix("eNg"), 2);
    EXPECT_EQ(sorted->FindPrefix("Nor"), 5);
    EXPECT_EQ(sorted->FindPrefix("Norska"), -1);
    EXPECT_EQ(sorted->FindPrefix(""), 0);
}

TEST_F(ListBoxTest, SelectionFollowsItsEntryAsOthersComeAndGo) {
    TListBox* sorted = Sorted();
    sorted->AddString("m", 13);
    sorted->SetCurSel(0);
    sorted->AddString("a", 1);
    EXPECT_EQ(sorted->GetCurSel(), 1);
    EXPECT_EQ(sorted->GetItemData(sorted->GetCurSel()), 13);
    sorted->AddString("z", 26);
    EXPECT_EQ(sorted->GetCurSel(), 1);
    sorted->DeleteString(0);
    EXPECT_EQ(sorted->GetCurSel(), 0);
    sorted->DeleteString(0);
    EXPECT_EQ(sorted->GetCurSel(), -1);
    sorted->DeleteString(5); // outside: nothing
    EXPECT_EQ(Entries(sorted), (std::vector<std::string>{"z"}));
    EXPECT_EQ(sorted->GetText(3), "");
    EXPECT_EQ(sorted->GetItemData(-1), 0);
}

TEST_F(ListBoxTest, SelectionIsKeptInViewAndKeysMoveIt) {
    for (int i = 0; i < 20; ++i) fList->AddString("entry " + std::to_string(i), i);
    ASSERT_EQ(fList->VisibleRows(), 5);
    EXPECT_TRUE(fList->HasScrollBar());
    fList->SetCurSel(19);
    EXPECT_EQ(fList->GetTopIndex(), 15);
    fList->SetCurSel(2);
    EXPECT_EQ(fList->GetTopIndex(), 2);

    EXPECT_TRUE(fList->TakeKey(plat::kVkDown));
    EXPECT_EQ(fList->GetCurSel(), 3);
    EXPECT_TRUE(fList->TakeKey(plat::kVkPageDown));
    EXPECT_EQ(fList->GetCurSel(), 7);
    EXPECT_EQ(fList->GetTopIndex(), 3);
    EXPECT_TRUE(fList->TakeKey(plat::kVkEnd));
    EXPECT_EQ(fList->GetCurSel(), 19);
    EXPECT_TRUE(fList->TakeKey(plat::kVkDown)); // stays on the last
    EXPECT_EQ(fList->GetCurSel(), 19);
    EXPECT_TRUE(fList->TakeKey(plat::kVkHome));
    EXPECT_EQ(fList->GetCurSel(), 0);
    EXPECT_EQ(fList->GetTopIndex(), 0);
    EXPECT_FALSE(fList->TakeKey(plat::kVkReturn));
}

TEST_F(ListBoxTest, ClicksSelectRowsAndScrollTheList) {
    for (int i = 0; i < 20; ++i) fList->AddString("entry " + std::to_string(i), i);
    ClickAt(RowPoint(fList, 3));
    // The scroll bar's lower arrow, twice, then the track below the thumb (a page).
    const Point downArrow = CanvasPoint(fList, Point{fList->GetSize().h - 8, fList->GetSize().v - 6});
    ClickAt(downArrow);
    ClickAt(downArrow);
    Key(plat::kVkReturn);
    EXPECT_EQ(Pose(), kDialogOk);
    EXPECT_EQ(fList->GetCurSel(), 3);
    EXPECT_EQ(fList->GetTopIndex(), 2);

    // A press below the last entry of a short list selects nothing.
    fList->ResetContent();
    fList->AddString("only");
    ClickAt(RowPoint(fList, 3));
    Key(plat::kVkReturn);
    Pose();
    EXPECT_EQ(fList->GetCurSel(), -1);
    EXPECT_FALSE(fList->HasScrollBar());
}

// The game's scroll-bar art installed, a long list's bar is drawn from it as the game's
// scroll views draw theirs (as wide as the art; up arrow, track, thumb, down arrow from the
// art's rows), and its arrows still scroll; withdrawn, the bar is drawn in the widgets'
// colours again.
TEST_F(ListBoxTest, ALongListsBarIsDrawnFromTheGamesScrollBarArt) {
    // Every row of the art a value of its own: the arrows 1.., the track 40.., the thumb 200..
    const auto artValue = [](int y) {
        return static_cast<std::uint8_t>(y < 18 ? 1 + y : y < 282 ? 40 + y % 100 : y < 300 ? 150 + y - 282 : 200 + y - 300);
    };
    const Rect bounds{0, 0, 25, 318};
    GWorldPtr art = nullptr;
    NewGWorld(&art, 8, &bounds, nullptr, nullptr, 0);
    ASSERT_NE(art, nullptr);
    for (int y = 0; y < 318; ++y)
        for (int x = 0; x < 25; ++x) *art->dib->PixelAddress(x, y) = artValue(y);
    SetSharedScrollBarArt(art);

    TListBox* list = Place(new TListBox(false), 102, {6, 6}, {150, 150});
    for (int i = 0; i < 40; ++i) list->AddString("entry " + std::to_string(i), i);
    list->SetTopIndex(1);
    fWindow->Open();
    fHeadless.drain();
    const int right = list->GetSize().h - 1, bottom = list->GetSize().v - 1;
    EXPECT_EQ(list->RowRect(0).right, right - 25) << "the rows end where the art's bar begins";
    const auto barPixel = [&](int y) {
        const Point at = CanvasPoint(list, Point{right - 12, y});
        return Pixel(at.h, at.v);
    };
    EXPECT_EQ(barPixel(1), artValue(0)) << "the up arrow";
    EXPECT_EQ(barPixel(18), artValue(17));
    EXPECT_EQ(barPixel(bottom - 1), artValue(299)) << "the down arrow";
    EXPECT_EQ(barPixel(bottom - 18), artValue(282));
    int thumbRows = 0;
    for (int y = 19; y < bottom - 18; ++y) {
        const std::uint8_t v = barPixel(y);
        if (v >= 200) ++thumbRows;
        else EXPECT_TRUE(v >= 40 && v < 140) << "row " << y << " is the art's track";
    }
    EXPECT_EQ(thumbRows, 18) << "the art's thumb, once";

    // The art's down arrow scrolls a row.
    ClickAt(CanvasPoint(list, Point{right - 12, bottom - 6}));
    Key(plat::kVkEscape);
    Pose();
    EXPECT_EQ(list->GetTopIndex(), 2);

    SetSharedScrollBarArt(nullptr);
    DisposeGWorld(art);
    EXPECT_EQ(list->RowRect(0).right, right - 16) << "the drawn bar again";
}

} // namespace

} // namespace list_box_test
