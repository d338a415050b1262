// The dialog kit: integers read from fields, list boxes (sorting, selection, scrolling,
// keys), sliders and up-down arrows, and the way a dialog's pose ends.

#include "app/dialogs/DialogKit.h"

#include <gtest/gtest.h>

#include <functional>

#include "DialogTestSupport.h"

namespace {

// --- integers ----------------------------------------------------------------------------

TEST(ParseDialogIntegerTest, TakesOnlyWholeIntegersInThe32BitRange) {
    // The value is only compared when ok is true; refused rows carry a 0 that is never used.
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // Both ends of the 32-bit range are accepted and the next number beyond each is refused.
    // Blanks may surround the digits but not split them, and a sign needs a digit after it.
    const Case cases[] = {
        {"999", true, 999},
        {"  12  ", true, 12},
        {"-5", true, -5},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"12ab", false, 0},
        {"abc", false, 0},
        {"1 2", false, 0},
    };
    for (const Case& c : cases) {
        // -77 matches no row's value, so finding it again after a refusal proves that the output
        // was left untouched.
        std::int32_t value = -77;
        EXPECT_EQ(ParseDialogInteger(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -77) << '"' << c.text << '"';
    }
}

// --- list boxes --------------------------------------------------------------------------

class ListBoxTest : public DialogFixture {
protected:
    ListBoxTest() {
        fDialog = new TDialogWindow(1, "Lists", 120, 80);
        // Five rows high.
        const std::int32_t rowUnits = 1 + (5 * ListRowHeight() + 2) * 8 / 13;
        // Five rows plus 2 pixels are turned from pixels into dialog units by 8 / 13. The division
        // rounds down, so the added 1 keeps the fifth row whole. With rows of 13 pixels: 67 * 8 /
        // 13 = 41, plus 1 is 42 units.
        fList = fDialog->AddListBox(100, DialogRect{4, 4, 100, rowUnits}, false);
        // Only OK gets a button. The cancel id is set all the same, and the pose tests expect it
        // from Escape and the close box.
        fDialog->SetDefaultAndCancel(kIdOk, kIdCancel);
        fDialog->AddButton(kIdOk, "OK", DialogRect{4, 60, 40, 14});
    }
    // Asks a throwaway list box, and is static, because the constructor needs the height before
    // fList exists.
    static std::int32_t ListRowHeight() {
        TListBox probe(false);
        return probe.RowHeight();
    }
    // Valid for the list's scroll position at the time of the call, so take the point before
    // queuing clicks that scroll.
    Point ListRow(std::int32_t index) { return RowPoint(fDialog, fList, index); }

    TDialogWindow* fDialog;
    TListBox* fList;
};

TEST_F(ListBoxTest, SortedListKeepsAlphabeticalOrderWithoutRegardToCase) {
    TListBox* sorted = fDialog->AddListBox(101, DialogRect{4, 40, 60, 20}, true);
    const std::vector<std::string> added{"Norsk", "english", "Deutsch", "ENGLISH", "Bokmal", "English"};
    // Where each entry landed when added, not where it ends up. ENGLISH goes in at 2, behind the
    // equal english, and English at 4, behind both, so equal names keep the order in which they
    // were added.
    std::vector<std::int32_t> indexes;
    for (const std::string& name : added) indexes.push_back(sorted->AddString(name));
    EXPECT_EQ(Entries(sorted),
              (std::vector<std::string>{"Bokmal", "Deutsch", "english", "ENGLISH", "English", "Norsk"}));
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{0, 0, 0, 2, 0, 4}));
    // The first match wins, whatever the case of the letters. A text longer than the entry matches
    // nothing, and an empty one matches the first entry.
    EXPECT_EQ(sorted->FindPrefix("eNg"), 2);
    EXPECT_EQ(sorted->FindPrefix("Nor"), 5);
    EXPECT_EQ(sorted->FindPrefix("Norska"), -1);
    EXPECT_EQ(sorted->FindPrefix(""), 0);
}

TEST_F(ListBoxTest, SelectionFollowsItsEntryAsOthersComeAndGo) {
    TListBox* sorted = fDialog->AddListBox(101, DialogRect{4, 40, 60, 20}, true);
    sorted->AddString("m", 13);
    sorted->SetCurSel(0);
    // "a" sorts ahead of the selected "m", so the index moves from 0 to 1 while the data, 13,
    // shows it is still the same entry.
    sorted->AddString("a", 1);
    EXPECT_EQ(sorted->GetCurSel(), 1);
    EXPECT_EQ(sorted->GetItemData(sorted->GetCurSel()), 13);
    sorted->AddString("z", 26);
    EXPECT_EQ(sorted->GetCurSel(), 1);
    // Removing "a" moves the selection back to 0. The next removal takes the selected "m" itself,
    // and the selection becomes -1 instead of passing to "z".
    sorted->DeleteString(0);
    EXPECT_EQ(sorted->GetCurSel(), 0);
    sorted->DeleteString(0);
    EXPECT_EQ(sorted->GetCurSel(), -1);
    sorted->DeleteString(5); // outside: nothing
    EXPECT_EQ(Entries(sorted), (std::vector<std::string>{"z"}));
    // Reading outside the list gives an empty text or 0.
    EXPECT_EQ(sorted->GetText(3), "");
    EXPECT_EQ(sorted->GetItemData(-1), 0);
}

TEST_F(ListBoxTest, SelectionIsKeptInViewAndKeysMoveIt) {
    for (int i = 0; i < 20; ++i) fList->AddString("entry " + std::to_string(i), i);
    ASSERT_EQ(fList->VisibleRows(), 5);
    EXPECT_TRUE(fList->HasScrollBar());
    // The list scrolls just far enough: with five rows, entry 19 becomes the last one shown, so
    // the top is 19 - 4 = 15. Going back to 2 makes that entry the first one shown.
    fList->SetCurSel(19);
    EXPECT_EQ(fList->GetTopIndex(), 15);
    fList->SetCurSel(2);
    EXPECT_EQ(fList->GetTopIndex(), 2);

    EXPECT_TRUE(fList->DialogKey(plat::kVkDown));
    EXPECT_EQ(fList->GetCurSel(), 3);
    // A page is one row less than the five shown: 3 + 4 = 7. Rows 2 to 6 were in view, so the top
    // moves by one, to 3.
    EXPECT_TRUE(fList->DialogKey(plat::kVkPageDown));
    EXPECT_EQ(fList->GetCurSel(), 7);
    EXPECT_EQ(fList->GetTopIndex(), 3);
    EXPECT_TRUE(fList->DialogKey(plat::kVkEnd));
    EXPECT_EQ(fList->GetCurSel(), 19);
    EXPECT_TRUE(fList->DialogKey(plat::kVkDown)); // stays on the last
    EXPECT_EQ(fList->GetCurSel(), 19);
    EXPECT_TRUE(fList->DialogKey(plat::kVkHome));
    EXPECT_EQ(fList->GetCurSel(), 0);
    EXPECT_EQ(fList->GetTopIndex(), 0);
    // The answer tells whether the list used the key. Return is left over so that the dialog can
    // press its default button with it.
    EXPECT_FALSE(fList->DialogKey(plat::kVkReturn));
}

TEST_F(ListBoxTest, ClicksSelectRowsAndScrollTheList) {
    for (int i = 0; i < 20; ++i) fList->AddString("entry " + std::to_string(i), i);
    Log events;
    // Taken while the list is still at the top, so row 3 is in view and can be clicked.
    ClickAt(ListRow(3));
    // The scroll bar's lower arrow, twice, then the track below the thumb (a page).
    const Point downArrow = CanvasPoint(fDialog, fList, Point{fList->GetSize().h - 8, fList->GetSize().v - 6});
    // Each click on the arrow scrolls by one row, bringing the top from 0 to 2. Scrolling leaves
    // the selection alone, so entry 3 stays selected.
    ClickAt(downArrow);
    ClickAt(downArrow);
    Key(plat::kVkReturn);
    EXPECT_EQ(fDialog->RunModal(), kIdOk);
    EXPECT_EQ(fList->GetCurSel(), 3);
    EXPECT_EQ(fList->GetTopIndex(), 2);

    // A press below the last entry of a short list selects nothing.
    fList->ResetContent();
    fList->AddString("only");
    // Row 3 is empty space in a list of one entry.
    ClickAt(ListRow(3));
    Key(plat::kVkReturn);
    fDialog->RunModal();
    EXPECT_EQ(fList->GetCurSel(), -1);
    EXPECT_FALSE(fList->HasScrollBar());
}

TEST_F(ListBoxTest, ArrowKeysReachTheListThatWasClicked) {
    for (int i = 0; i < 8; ++i) fList->AddString("entry " + std::to_string(i), i);
    fList->SetCurSel(0);
    TSlider* slider = fDialog->AddSlider(102, DialogRect{4, 44, 100, 14});
    slider->SetRange(0, 9, false);
    // The list is the first key control; a click on the slider takes the keys over.
    Keys({plat::kVkDown, plat::kVkDown});
    // Setting the slider by click gives 4, then Right and Down each add one, giving 6. The list
    // keeps the 2 it reached from the first two Downs, so the last Down didn't reach it.
    ClickAt(CanvasPoint(fDialog, slider, Point{slider->ThumbCentre(4), 5}));
    Keys({plat::kVkRight, plat::kVkDown, plat::kVkReturn});
    EXPECT_EQ(fDialog->RunModal(), kIdOk);
    EXPECT_EQ(fList->GetCurSel(), 2);
    EXPECT_EQ(slider->GetPosition(), 6);
}

// --- sliders and up-down arrows ----------------------------------------------------------

TEST_F(ListBoxTest, SliderPositionsMapToTheirPlacesAndStayInTheRange) {
    TSlider* slider = fDialog->AddSlider(102, DialogRect{4, 44, 100, 14});
    slider->SetRange(0, 5, false);
    for (std::int32_t position = 0; position <= 5; ++position) {
        // A thumb drawn for a position must read back as that position, or a click on the resting
        // thumb would move it.
        EXPECT_EQ(slider->PositionAt(slider->ThumbCentre(position)), position);
    }
    // Places far outside the track answer the nearest end of the range.
    EXPECT_EQ(slider->PositionAt(-100), 0);
    EXPECT_EQ(slider->PositionAt(1000), 5);
    slider->SetPosition(9, false);
    EXPECT_EQ(slider->GetPosition(), 5);
    slider->SetPosition(-3, false);
    EXPECT_EQ(slider->GetPosition(), 0);
    // Narrowing the range to 0..2 must pull the current 4 down to 2.
    slider->SetPosition(4, false);
    slider->SetRange(0, 2, false);
    EXPECT_EQ(slider->GetPosition(), 2);
}

TEST_F(ListBoxTest, UpDownStepsItsFieldWithinTheRange) {
    TDialogEditField* field = fDialog->AddNumberField(103, DialogRect{4, 44, 30, 12});
    // The arrows are tied to the field given here and read and write its text; the range is
    // theirs, not the field's.
    TUpDown* arrows = fDialog->AddUpDown(104, DialogRect{34, 44, 9, 12}, field);
    arrows->SetRange(0, 10);
    const Point up = CanvasPoint(fDialog, arrows, Point{3, 2});
    // Measured from the bottom edge, so it falls on the lower arrow whatever the control's height.
    const Point down = CanvasPoint(fDialog, arrows, Point{3, arrows->GetSize().v - 3});
    struct Case {
        const char* start;
        std::vector<Point> clicks;
        std::string expected;
    };
    // Steps stop at the ends, so 9 goes to 10 and stays there. Text that isn't a number becomes 0
    // on the first click, not 1. A number above the range becomes the upper end, so 50 stepped
    // down gives 10, not 49.
    const Case cases[] = {
        {"9", {up, up, up}, "10"},
        {"1", {down, down}, "0"},
        {"5", {up, down, down}, "4"},
        {"junk", {up}, "0"},
        {"50", {down}, "10"},
    };
    for (const Case& c : cases) {
        field->SetEditText(c.start, false);
        for (const Point& p : c.clicks) ClickAt(p);
        // Escape ends the pose without changing the field, whose text is read afterwards from the
        // same dialog.
        Key(plat::kVkEscape);
        EXPECT_EQ(fDialog->RunModal(), kIdCancel);
        EXPECT_EQ(field->GetTextValue(), c.expected) << c.start;
    }
}

// --- ending a pose -----------------------------------------------------------------------

TEST_F(ListBoxTest, KeysAndTheCloseBoxEndThePoseWithTheButtonIds) {
    // The probe takes the same title and size as the fixture's dialog, so the close box lies in
    // the same place.
    const Point closeBox = CloseBoxPointOf<TDialogWindow>(std::int16_t{1}, std::string("Lists"), 120, 80);
    struct Case {
        const char* name;
        // A function, so that a row's input is queued just before its own pose. Queued while the
        // table was built, the first pose could meet input meant for later rows.
        std::function<void()> input;
        std::int32_t expected;
    };
    // The last row queues nothing: the pose must then end by itself as cancelled instead of
    // waiting.
    const Case cases[] = {
        {"Return presses OK", [&] { Key(plat::kVkReturn); }, kIdOk},
        {"Escape without a cancel button", [&] { Key(plat::kVkEscape); }, kIdCancel},
        {"the close box", [&] { ClickAt(closeBox); }, kIdCancel},
        {"the OK button", [&] { ClickAt(ControlPoint(fDialog, kIdOk)); }, kIdOk},
        {"no input at all", [] {}, kIdCancel},
    };
    for (const Case& c : cases) {
        c.input();
        EXPECT_EQ(fDialog->RunModal(), c.expected) << c.name;
        EXPECT_FALSE(fDialog->IsPosing());
        // The handle is checked first, since the host id is only worth asking about while the
        // platform window exists.
        EXPECT_FALSE(fDialog->GetHost()->HasHandle() && plat::Hosts().isVisible(fDialog->GetHost()->GetHostId()))
            << c.name << ": hidden after the pose";
    }
}

TEST_F(ListBoxTest, AHandleFreesItsDialogButNotOneThatWentDuringThePose) {
    int before = static_cast<int>(gWindowList.size());
    {
        // Making the dialog adds it to the window list, and leaving this scope must take it out
        // again.
        DialogHandle<TDialogWindow> handle(std::int16_t{1}, std::string("Gone"), 50, 30);
        EXPECT_EQ(static_cast<int>(gWindowList.size()), before + 1);
        EXPECT_TRUE(handle.Alive());
    }
    EXPECT_EQ(static_cast<int>(gWindowList.size()), before);

    DialogHandle<TDialogWindow> handle(std::int16_t{1}, std::string("Gone"), 50, 30);
    // Opened first so that there is a platform host to destroy on the next line.
    handle->Open();
    // The platform host destroyed from outside frees the window once.
    plat::Hosts().destroy(handle->GetHost()->GetHostId());
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(handle.Get(), nullptr);
    // With the dialog gone, Run has nothing to pose and answers cancel. The handle still goes out
    // of scope after this and must not free the window again.
    EXPECT_EQ(handle.Run(), kIdCancel);
}

} // namespace
