// List boxes: sorting, selection, scrolling, keys and clicks.

#include "framework/ListBox.h"

#include <gtest/gtest.h>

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

} // namespace

} // namespace list_box_test
