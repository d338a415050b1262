// The developer dialogs: run off turns (its range check), warp, pick a nation, switch
// identity, bequeath, the bitmap-peek request and the bitmap shown.

#include "app/dialogs/DeveloperDialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include "DialogTestSupport.h"
#include "app/dialogs/Dialogs.h"
#include "framework/WidgetPainter.h"
#include "gfx/Dib.h"
#include "port/pixel/Palette.h"

namespace developer_dialogs_test {

namespace {

using DeveloperDialogsTest = DialogFixture;

// --- run off turns -----------------------------------------------------------------------

TEST_F(DeveloperDialogsTest, RunOffTurnsRefusesNumbersOutside0To999) {
    // Each row is one text the field must refuse, with the message box expected for it.
    struct Case {
        const char* typed;
        const char* message;
    };
    // Two messages are told apart. 1000 and -1 are integers outside the range, so they get the
    // range text. Letters, an empty field and 99999999999, which doesn't fit in 32 bits, never
    // become an integer and get the shorter text.
    const Case refused[] = {
        {"1000", "Please enter an integer between 0 and 999."},
        {"-1", "Please enter an integer between 0 and 999."},
        {"abc", "Please enter an integer."},
        {"", "Please enter an integer."},
        {"99999999999", "Please enter an integer."},
    };
    for (const Case& c : refused) {
        // Emptied for each row, since the check below wants exactly one box from this pass.
        fHeadless.boxes().clear();
        std::int32_t turns = 5;
        // The field has the keyboard with its text selected, so typing replaces it (and
        // Delete removes it); after the refusal it is selected again.
        if (*c.typed) {
            // Input is only queued here; the dialog that takes it is made by ShowRunOffTurnsDialog
            // further down. A probe or a second dialog posed in between would eat it.
            Type(c.typed);
        } else {
            Key(plat::kVkDelete);
        }
        // This first Return is refused and the dialog stays up, so the 999 and the second Return
        // reach the same dialog.
        Key(plat::kVkReturn);
        Type("999");
        Key(plat::kVkReturn);
        EXPECT_TRUE(ShowRunOffTurnsDialog(turns)) << c.typed;
        // 999 rather than the starting 5 or the refused text shows that the count is written from
        // the accepted try.
        EXPECT_EQ(turns, 999) << c.typed;
        ASSERT_EQ(Boxes().size(), 1u) << c.typed;
        EXPECT_EQ(Boxes()[0].text, c.message);
        EXPECT_EQ(Boxes()[0].caption, "Kalvenor");
    }
}

TEST_F(DeveloperDialogsTest, RunOffTurnsTakesTheBoundsAndCancelKeepsTheCount) {
    // Both ends of the range count as inside, and blanks around the number are allowed. std::stoi
    // skips the leading blank of " 42 " and stops at the trailing one, so it gives 42 to compare
    // with.
    for (const char* typed : {"0", "999", " 42 "}) {
        std::int32_t turns = 5;
        Type(typed);
        ClickAt(ControlPointOf<CRunOffTurnsDialog>(kDialogOk));
        EXPECT_TRUE(ShowRunOffTurnsDialog(turns));
        EXPECT_EQ(turns, std::stoi(typed));
    }
    EXPECT_TRUE(Boxes().empty());

    std::int32_t turns = 7;
    // 1000 would be refused on OK, so an empty box list here proves that leaving by Escape skips
    // the range check.
    Type("1000");
    Key(plat::kVkEscape); // Cancel is not checked
    EXPECT_FALSE(ShowRunOffTurnsDialog(turns));
    EXPECT_EQ(turns, 7);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DeveloperDialogsTest, RunOffTurnsArrowsStopAt999) {
    DialogHandle<CRunOffTurnsDialog> dialog;
    // Starting at 997, four clicks on the upper arrow give 998, 999, 999, 999.
    dialog->SetTurns(997);
    TView* arrows = dialog->FindSubView(CRunOffTurnsDialog::kTurnsUpDown);
    // Two pixels below the top of the control is within its upper arrow.
    const Point up = CanvasPoint(dialog.Get(), arrows, Point{3, 2});
    for (int i = 0; i < 4; ++i) ClickAt(up);
    Key(plat::kVkReturn);
    // Run on a handle the test holds, not the Show function, so the dialog is still there for
    // GetTurns afterwards.
    EXPECT_EQ(dialog.Run(), kDialogOk);
    EXPECT_EQ(dialog->GetTurns(), 999);
}

// --- warp, pick a nation, switch identity -------------------------------------------------

DialogListEntries Screens() {
    // The number beside each name is the entry's data. ShowWarpDialog's selected is a row index
    // into this list, so index 2 means TradeScreenView and not the value 2009.
    return {{"CitySiteView", 952}, {"DipOfferDesk", 8450}, {"TradeScreenView", 2009}, {"DiplomacyScreenView", 2008}};
}

TEST_F(DeveloperDialogsTest, WarpGivesTheChosenEntryAndCountry) {
    // The starting selection and country, the keys queued, and what the call must answer and leave
    // in both variables.
    struct Case {
        const char* name;
        std::int32_t selected;
        std::int16_t country;
        std::vector<plat::VirtualKey> keys;
        bool ok;
        std::int32_t selectedAfter;
        std::int16_t countryAfter;
    };
    // Down moves row 2 to row 3 because the list has the keys at the start. A country of 9 comes
    // back as 6. Return with no row selected answers false and changes nothing, and Escape drops
    // the move to row 1 made by Up.
    const Case cases[] = {
        {"unchanged", 2, 3, {plat::kVkReturn}, true, 2, 3},
        {"the list takes the arrows", 2, 3, {plat::kVkDown, plat::kVkReturn}, true, 3, 3},
        {"country kept in 0..6", 0, 9, {plat::kVkReturn}, true, 0, 6},
        {"nothing selected", -1, 1, {plat::kVkReturn}, false, -1, 1},
        {"cancelled", 2, 3, {plat::kVkUp, plat::kVkEscape}, false, 2, 3},
    };
    for (const Case& c : cases) {
        for (plat::VirtualKey key : c.keys) Key(key);
        std::int32_t selected = c.selected;
        std::int16_t country = c.country;
        EXPECT_EQ(ShowWarpDialog(Screens(), selected, country), c.ok) << c.name;
        EXPECT_EQ(selected, c.selectedAfter) << c.name;
        EXPECT_EQ(country, c.countryAfter) << c.name;
    }
}

TEST_F(DeveloperDialogsTest, WarpSliderTakesAClickedCountry) {
    // The probe lives only inside the lambda, so it is gone before the real dialog is posed. The
    // point still fits because both dialogs have the same layout and are centred.
    const Point place = [] {
        DialogHandle<CWarpDialog> probe;
        TSlider* slider = probe->Control<TSlider>(CWarpDialog::kCountrySlider);
        return CanvasPoint(probe.Get(), slider, Point{slider->ThumbCentre(5), 4});
    }();
    ClickAt(place);
    Key(plat::kVkReturn);
    std::int32_t selected = 1;
    std::int16_t country = 0;
    EXPECT_TRUE(ShowWarpDialog(Screens(), selected, country));
    EXPECT_EQ(country, 5);
    // Clicking the slider must not disturb the row passed in.
    EXPECT_EQ(selected, 1);
}

TEST_F(DeveloperDialogsTest, PickNationGivesTheChosenEntry) {
    // The data values 0, 2 and 7 differ from the row indexes 0, 1 and 2, so the checks below show
    // that the index is what comes back: End gives 2, not 7.
    const DialogListEntries nations{{"Great Power  0, Albion", 0}, {"Great Power  2, Prussia", 2},
                                    {"Minor Nation  7, Helvetia", 7}};
    std::int32_t selected = 0;
    Keys({plat::kVkEnd, plat::kVkReturn});
    EXPECT_TRUE(ShowPickNationDialog(nations, selected));
    EXPECT_EQ(selected, 2);

    // The dialog now opens on row 2, left there by the first part, so a result of 1 can only come
    // from this click.
    const Point second = RowPointOf<CPickNationDialog>(CPickNationDialog::kNationList, 1);
    ClickAt(second);
    ClickAt(ControlPointOf<CPickNationDialog>(kDialogOk));
    EXPECT_TRUE(ShowPickNationDialog(nations, selected));
    EXPECT_EQ(selected, 1);

    // Home moves to row 0 inside the dialog, but Escape leaves the caller's index at 1.
    Keys({plat::kVkHome, plat::kVkEscape});
    EXPECT_FALSE(ShowPickNationDialog(nations, selected));
    EXPECT_EQ(selected, 1);
}

TEST_F(DeveloperDialogsTest, SwitchIdentityMovesOverTheGreatPowers) {
    struct Case {
        std::int16_t start;
        std::vector<plat::VirtualKey> keys;
        bool ok;
        std::int16_t expected;
    };
    // The slider stops at both ends instead of wrapping: Right from 6 stays at 6 and Left from 0
    // stays at 0. Home followed by Escape still answers 3, as the power is only written on OK.
    const Case cases[] = {
        {3, {plat::kVkRight, plat::kVkReturn}, true, 4},
        {6, {plat::kVkRight, plat::kVkReturn}, true, 6},
        {0, {plat::kVkLeft, plat::kVkReturn}, true, 0},
        {2, {plat::kVkEnd, plat::kVkReturn}, true, 6},
        {9, {plat::kVkReturn}, true, 6}, // kept in 0..6
        {3, {plat::kVkHome, plat::kVkEscape}, false, 3},
    };
    for (const Case& c : cases) {
        for (plat::VirtualKey key : c.keys) Key(key);
        std::int16_t power = c.start;
        EXPECT_EQ(ShowSwitchIdentityDialog(power), c.ok);
        EXPECT_EQ(power, c.expected) << "from " << c.start;
    }
}

// --- bequeath and the peek request -------------------------------------------------------

TEST_F(DeveloperDialogsTest, BequeathGivesTheAmountsAndThePower) {
    // All points are taken before any input is queued and before the real dialog exists.
    const Point goods = ControlPointOf<CBequeathDialog>(CBequeathDialog::kGoodsField);
    const Point slider = [] {
        DialogHandle<CBequeathDialog> probe;
        TSlider* s = probe->Control<TSlider>(CBequeathDialog::kPowerSlider);
        return CanvasPoint(probe.Get(), s, Point{s->ThumbCentre(5), 4});
    }();
    Type("12");                // the labour field has the keyboard
    ClickAt(goods);
    // End puts the caret behind the field's starting 0. Without it the two backspaces might not
    // remove both zeros, and 300 would be mixed with what is left.
    Keys({plat::kVkEnd});
    Type("0");                 // "0" becomes "00"
    Keys({plat::kVkBack, plat::kVkBack});
    Type("300");
    ClickAt(slider);
    Key(plat::kVkReturn);
    BequeathRequest request;
    // The 2 is the local power and the slider's starting place; the click moves it to 5.
    EXPECT_TRUE(ShowBequeathDialog(2, request));
    EXPECT_EQ(request.labour, 12);
    EXPECT_EQ(request.goods, 300);
    EXPECT_EQ(request.power, 5);

    // Untouched: nothing given, to the local power; junk is refused until mended.
    Key(plat::kVkReturn);
    // The request still holds 12, 300 and 5 from the first run. Getting 0, 0 and 4 shows that the
    // dialog starts fresh from the power given and overwrites all three.
    EXPECT_TRUE(ShowBequeathDialog(4, request));
    EXPECT_EQ(request.labour, 0);
    EXPECT_EQ(request.goods, 0);
    EXPECT_EQ(request.power, 4);

    // Return on this text brings up the message and keeps the dialog open, so the Escape after it
    // is needed to end the pose.
    Type("lots");
    Key(plat::kVkReturn);
    Key(plat::kVkEscape);
    request = BequeathRequest{};
    // A marker value: it must survive because a cancelled dialog leaves the request alone.
    request.labour = 55;
    EXPECT_FALSE(ShowBequeathDialog(4, request));
    EXPECT_EQ(request.labour, 55);
    // The boxes were not cleared in this test, so one box in total also proves that the two
    // accepted runs showed none.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Please enter an integer.");
}

TEST_F(DeveloperDialogsTest, PeekRequestStartsClearedAndReadsTheChecks) {
    PeekDibRequest request;
    // Set to values the dialog must not pick up: after a plain Return the number is 0 and the
    // checks are off.
    request.number = 1;
    request.fill = true;
    Key(plat::kVkReturn);
    EXPECT_TRUE(ShowPeekDibDialog(request));
    EXPECT_EQ(request.number, 0);
    EXPECT_FALSE(request.detectEdges || request.outline || request.fill || request.transparent ||
                 request.showMask);

    // The number field has the keyboard at the start, so the text goes there without a click.
    Type("950");
    for (std::int32_t id : {CPeekDibDialog::kOutline, CPeekDibDialog::kTransparent, CPeekDibDialog::kShowMask}) {
        ClickAt(ControlPointOf<CPeekDibDialog>(id));
    }
    Key(plat::kVkReturn);
    EXPECT_TRUE(ShowPeekDibDialog(request));
    EXPECT_EQ(request.number, 950);
    // The two boxes that were not clicked must stay off, which catches a check read into the wrong
    // flag.
    EXPECT_FALSE(request.detectEdges);
    EXPECT_TRUE(request.outline);
    EXPECT_FALSE(request.fill);
    EXPECT_TRUE(request.transparent);
    EXPECT_TRUE(request.showMask);
}

// --- the bitmap shown --------------------------------------------------------------------

class DibPeekTest : public DialogFixture {
protected:
    // 60 x 40 of the transparent key with a block of index 100 from (10, 10) to (49, 29).
    DibPeekTest() : fDib(std::make_unique<CDib>(60, 40, 8)) {
        fDib->MakeDibSection();
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) *fDib->PixelAddress(x, y) = pixel::kKeyIndex;
        // The block is 40 x 20 and leaves a border of 10 key pixels on every side.
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 50; ++x) *fDib->PixelAddress(x, y) = 100;
    }
    // Shows the bitmap with the options; answers the canvas point of the bitmap's (0, 0).
    Point Show(DialogHandle<CDibPeekDialog>& dialog) {
        // Draining lets the window be painted before the test reads the canvas; pixels read
        // earlier could be stale.
        dialog->CenterOnCanvas();
        dialog->Open();
        fHeadless.drain();
        return dialog->GetLocation();
    }
    // x and y count from the bitmap's corner but aren't limited to its size, so a test can also
    // look at the window beside it.
    std::uint8_t At(Point origin, int x, int y) const { return Pixel(origin.h + x, origin.v + y); }

    // Lent to the dialogs as a plain pointer and reused by one dialog after another, so a dialog
    // must not free it.
    std::unique_ptr<CDib> fDib;
};

TEST_F(DibPeekTest, WindowIsThirtyWiderAndFiftyHigherThanTheBitmap) {
    DialogHandle<CDibPeekDialog> dialog(fDib.get(), "The DIB you requested", DibPeekOptions{});
    dialog->Open();
    const plat::HostId host = dialog->GetHost()->GetHostId();
    EXPECT_EQ(plat::Hosts().frame(host).width(), 60 + 30);
    EXPECT_EQ(plat::Hosts().frame(host).height(), 40 + 50);
    std::string title;
    dialog->GetTitle(title);
    EXPECT_EQ(title, "The DIB you requested");
    // Default options ask for no edge work, so no outline may have been gathered.
    EXPECT_TRUE(dialog->GetOutline().empty());
}

TEST_F(DibPeekTest, DrawsTheBitmapWithTheAskedOptions) {
    const std::uint8_t face = GetWidgetColours().face;
    const std::uint8_t red = GetWidgetColours().red;
    struct Case {
        const char* name;
        DibPeekOptions options;
        std::uint8_t corner; // a key pixel
        std::uint8_t inside; // inside the block
        std::uint8_t edge;   // on the block's left edge
    };
    // The first flag alone reddens the block's edge, and the third alone lets the window's face
    // show through key pixels. The second, used here with the third, reddens the whole block.
    const Case cases[] = {
        {"plain", {false, false, false}, pixel::kKeyIndex, 100, 100},
        {"transparent", {false, false, true}, face, 100, 100},
        {"outline", {true, false, false}, pixel::kKeyIndex, 100, red},
        {"fill", {false, true, true}, face, red, red},
    };
    for (const Case& c : cases) {
        // Made anew for each row and freed at the end of the pass, so no drawing of the previous
        // options is left in a window.
        DialogHandle<CDibPeekDialog> dialog(fDib.get(), "peek", c.options);
        const Point origin = Show(dialog);
        EXPECT_EQ(At(origin, 2, 2), c.corner) << c.name;
        EXPECT_EQ(At(origin, 30, 20), c.inside) << c.name;
        EXPECT_EQ(At(origin, 10, 20), c.edge) << c.name;
        // Column 70 is past the bitmap's last column, 59, but inside the window, which is 30
        // wider.
        EXPECT_EQ(At(origin, 70, 20), face) << c.name << ": beside the bitmap";
    }
}

TEST_F(DibPeekTest, EndsWithReturnOrEscapeAndShowsNothingWithoutABitmap) {
    Key(plat::kVkReturn);
    ShowDibDialog(fDib.get(), "peek");
    Key(plat::kVkEscape);
    ShowDibPeekDialog(fDib.get(), "peek", true, true, false);
    // Each dialog must have taken exactly its own key: the first the Return, the second the
    // Escape.
    EXPECT_EQ(fHeadless.backend().pendingInput(), 0u);

    CDib empty;
    // No key is queued for these two calls, and the window list must be empty afterwards.
    ShowDibDialog(nullptr, "none");
    ShowDibDialog(&empty, "none");
    EXPECT_TRUE(gWindowList.empty());
}

} // namespace

} // namespace developer_dialogs_test
