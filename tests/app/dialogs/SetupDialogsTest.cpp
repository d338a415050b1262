// The player's dialogs: the language set-up, the developer's game set-up, the game menu
// and the About box.

#include "app/dialogs/SetupDialogs.h"

#include <gtest/gtest.h>

#include <functional>

#include "DialogTestSupport.h"
#include "app/dialogs/Dialogs.h"
#include "engine/SimMgr.h"

namespace setup_dialog_windows_test {

namespace {

using SetupDialogsTest = DialogFixture;

// --- language set-up ---------------------------------------------------------------------

TEST_F(SetupDialogsTest, LanguageListIsSortedAndStartsOnTheAskedEntry) {
    // The name asked for, and the entry that must then be selected.
    struct Case {
        std::string chosen;
        std::string selected;
    };
    const Case cases[] = {
        {"ENGLISH", "English"},   // the stored name is in capitals
        {"fr", "Francais"},       // a prefix, in any case
        {"Klingon", "Deutsch"},   // no match: the first entry
        {"", "Deutsch"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that the selection of one cannot pass for the result of
        // the next.
        DialogHandle<CLanguageSetupDialog> dialog;
        // Added out of order, so the sorted list expected below cannot come from the order of
        // adding.
        for (const char* name : {"Norsk", "English", "Deutsch", "Francais"}) dialog->AddLanguage(name);
        // Called after the names are added, as it selects among the entries already in the list.
        dialog->SelectLanguage(c.chosen);
        const TListBox* list = dialog->Control<TListBox>(CLanguageSetupDialog::kLanguageList);
        EXPECT_EQ(Entries(list), (std::vector<std::string>{"Deutsch", "English", "Francais", "Norsk"}));
        EXPECT_EQ(dialog->GetChosenLanguage(), c.selected) << c.chosen;
    }
}

TEST_F(SetupDialogsTest, LanguageOkGivesTheSelectionAndTheCheckBox) {
    DialogHandle<CLanguageSetupDialog> dialog;
    for (const char* name : {"Norsk", "English", "Deutsch"}) dialog->AddLanguage(name);
    dialog->SelectLanguage("ENGLISH");
    // Starts the box unticked, so the one click below has to bring it to 1.
    dialog->SetAutoRes(0);
    // Row 2 of the sorted list Deutsch, English, Norsk is Norsk, though it was added first. It
    // also differs from the English selected before, so the click must have counted.
    ClickAt(RowPoint(dialog.Get(), dialog->Control<TListBox>(CLanguageSetupDialog::kLanguageList), 2));
    ClickAt(ControlPoint(dialog.Get(), CLanguageSetupDialog::kAutoResCheck));
    ClickAt(ControlPoint(dialog.Get(), kDialogOk));
    EXPECT_EQ(dialog.Run(), kDialogOk);
    EXPECT_EQ(dialog->GetChosenLanguage(), "Norsk");
    EXPECT_EQ(dialog->GetAutoRes(), 1);
}

// The check box's value comes back only on OK; the selection comes back however the
// dialog ends, as start-up takes it either way.
TEST_F(SetupDialogsTest, LanguageCheckBoxIsTakenOnlyOnOk) {
    // ShowLanguageSetupDialog makes and runs its own dialog inside the call, so the test has no
    // dialog to ask for positions then. The points are worked out beforehand.
    const Point box = ControlPointOf<CLanguageSetupDialog>(CLanguageSetupDialog::kAutoResCheck);
    const Point closeBox = CloseBoxPointOf<CLanguageSetupDialog>();
    // These steps only queue input. They take effect when the dialog runs, so a case can list them
    // in the order the player would act.
    const auto tick = [&] { ClickAt(box); };
    const auto ok = [&] { Key(plat::kVkReturn); };
    const auto escape = [&] { Key(plat::kVkEscape); };
    const auto close = [&] { ClickAt(closeBox); };
    // The value of the box before, the steps, whether the call reports OK, and the value the
    // caller is left with.
    struct Case {
        const char* name;
        std::int32_t before;
        std::vector<std::function<void()>> input;
        bool confirmed;
        std::int32_t after;
    };
    // A value of 0 or 1 changes only through a click followed by OK. A 2 survives an OK if the box
    // was not touched, but one click makes it 0, not 1. A 666 comes back as 0 in each of its
    // cases, even when the dialog is cancelled.
    const Case cases[] = {
        {"tick, OK", 0, {tick, ok}, true, 1},
        {"tick, Escape", 0, {tick, escape}, false, 0},
        {"tick, close box", 0, {tick, close}, false, 0},
        {"untick, Escape", 1, {tick, escape}, false, 1},
        {"untick, close box", 1, {tick, close}, false, 1},
        {"untick, OK", 1, {tick, ok}, true, 0},
        {"undecided, OK", 2, {ok}, true, 2},
        {"undecided, clicked, OK", 2, {tick, ok}, true, 0},
        {"undecided, clicked, Escape", 2, {tick, escape}, false, 2},
        {"never asked, Escape", 666, {escape}, false, 0},
        {"never asked, tick, close box", 666, {tick, close}, false, 0},
        {"never asked, OK", 666, {ok}, true, 0},
    };
    const std::vector<std::string> names{"Italiano", "English", "Deutsch"};
    for (const Case& c : cases) {
        // "eng" selects English by its prefix. The sorted list is Deutsch, English, Italiano, so
        // the one Down queued below moves to Italiano, the name expected in every case.
        std::string chosen = "eng";
        std::int32_t autoRes = c.before;
        Key(plat::kVkDown); // the selection moves whatever ends the dialog
        for (const auto& step : c.input) step();
        EXPECT_EQ(ShowLanguageSetupDialog(names, chosen, autoRes), c.confirmed) << c.name;
        EXPECT_EQ(autoRes, c.after) << c.name;
        EXPECT_EQ(chosen, "Italiano") << c.name;
        // Input left over would be played into the next case's dialog and spoil its result.
        EXPECT_EQ(fHeadless.backend().pendingInput(), 0u) << c.name;
        // The dialog's window must be gone when the call returns, whichever way it ended.
        EXPECT_TRUE(gWindowList.empty()) << c.name;
    }
}

TEST_F(SetupDialogsTest, LanguageDialogWithoutNamesChoosesNothing) {
    // Not empty at first, so the check below shows that OK with an empty list overwrites the name
    // instead of leaving it.
    std::string chosen = "x";
    std::int32_t autoRes = 0;
    Key(plat::kVkReturn);
    EXPECT_TRUE(ShowLanguageSetupDialog({}, chosen, autoRes));
    EXPECT_EQ(chosen, "");
}

// --- game set-up -------------------------------------------------------------------------

// A record whose every value is told apart.
GameSetup DistinctSetup() {
    // The values 77 and 5 are unlike a plain 0 or 1, so a dialog that wrote these fields back
    // would be noticed.
    GameSetup setup;
    setup.fNetGame = 77;
    setup.fUseFixedMap = 5;
    for (int g = 0; g < kGreatPowerCount; ++g) {
        setup.fPlayerType[g] = static_cast<std::int16_t>(kPlayerComputer);
        // The three personalities are two steps apart, so they differ within one power and a
        // mix-up shows: power 0 has 0, 2 and 4, and power 5 has 5, 1 and 3. The remainder keeps
        // them within the sliders' range of 0 to 5.
        setup.fInteriorPersonality[g] = static_cast<std::int16_t>(g % 6);
        setup.fForeignPersonality[g] = static_cast<std::int16_t>((g + 2) % 6);
        setup.fDefensePersonality[g] = static_cast<std::int16_t>((g + 4) % 6);
    }
    return setup;
}

// Compares the fields that DistinctSetup fills, over all the great powers, so a write to any power
// other than 0 is caught as well.
bool SameSetup(const GameSetup& a, const GameSetup& b) {
    if (a.fNetGame != b.fNetGame || a.fUseFixedMap != b.fUseFixedMap) return false;
    for (int g = 0; g < kGreatPowerCount; ++g) {
        if (a.fPlayerType[g] != b.fPlayerType[g] || a.fInteriorPersonality[g] != b.fInteriorPersonality[g] ||
            a.fForeignPersonality[g] != b.fForeignPersonality[g] ||
            a.fDefensePersonality[g] != b.fDefensePersonality[g]) {
            return false;
        }
    }
    return true;
}

TEST_F(SetupDialogsTest, GameSetupReadsOnlyGreatPowerZero) {
    GameSetup setup = DistinctSetup();
    // Power 0 gets values of its own. Had the dialog read power 1 instead, the foreign slider
    // would stand at 3 and not at 4.
    setup.fPlayerType[0] = kPlayerComputer;
    setup.fInteriorPersonality[0] = 1;
    setup.fForeignPersonality[0] = 4;
    setup.fDefensePersonality[0] = 9; // beyond the sliders: shown at 5
    DialogHandle<CGameSetupDialog> dialog;
    dialog->SetPlayerRecord(&setup);
    EXPECT_FALSE(dialog->Control<TTextCheckBox>(CGameSetupDialog::kHumanCheck)->IsChecked());
    EXPECT_FALSE(dialog->Control<TTextCheckBox>(CGameSetupDialog::kRealCityCheck)->IsChecked());
    EXPECT_EQ(dialog->Control<TSlider>(CGameSetupDialog::kInteriorSlider)->GetPosition(), 1);
    EXPECT_EQ(dialog->Control<TSlider>(CGameSetupDialog::kForeignSlider)->GetPosition(), 4);
    EXPECT_EQ(dialog->Control<TSlider>(CGameSetupDialog::kDefenseSlider)->GetPosition(), 5);
    for (std::int32_t id : {CGameSetupDialog::kInteriorSlider, CGameSetupDialog::kForeignSlider,
                            CGameSetupDialog::kDefenseSlider}) {
        EXPECT_EQ(dialog->Control<TSlider>(id)->GetMinimum(), 0);
        EXPECT_EQ(dialog->Control<TSlider>(id)->GetMaximum(), 5);
    }

    // The same dialog is given the record a second time and has to show the new value, not the one
    // it was first filled with.
    setup.fPlayerType[0] = kPlayerHuman;
    dialog->SetPlayerRecord(&setup);
    EXPECT_TRUE(dialog->Control<TTextCheckBox>(CGameSetupDialog::kHumanCheck)->IsChecked());
}

TEST_F(SetupDialogsTest, GameSetupOkWritesOnlyGreatPowerZero) {
    // Unchanged: a computer great power 0 is written back as a computer.
    GameSetup setup = DistinctSetup();
    // The record as it should be after each call. The first call changes nothing, so the second
    // starts from the same values and only the three differences are entered below.
    GameSetup expected = setup;
    Key(plat::kVkReturn);
    EXPECT_TRUE(ShowGameSetupDialog(setup));
    EXPECT_TRUE(SameSetup(setup, expected));

    // The human box and the interior slider (the first key control) changed.
    const Point human = ControlPointOf<CGameSetupDialog>(CGameSetupDialog::kHumanCheck);
    // A dialog made only to measure where the defence slider's thumb stands at 3. It is gone when
    // the lambda returns, before the real dialog is shown.
    const Point defense = [] {
        DialogHandle<CGameSetupDialog> probe;
        TSlider* slider = probe->Control<TSlider>(CGameSetupDialog::kDefenseSlider);
        return CanvasPoint(probe.Get(), slider, Point{slider->ThumbCentre(3), 4});
    }();
    ClickAt(human);
    // The keys still go to the interior slider after the click on the human box. Two steps take it
    // from 0 to 2.
    Keys({plat::kVkRight, plat::kVkRight});
    // Clicking where the thumb would stand at 3 moves the slider there from 4. The foreign slider
    // is not touched and has to keep its 2.
    ClickAt(defense);
    Key(plat::kVkReturn);
    EXPECT_TRUE(ShowGameSetupDialog(setup));
    expected.fPlayerType[0] = kPlayerHuman;
    expected.fInteriorPersonality[0] = 2;
    expected.fDefensePersonality[0] = 3;
    EXPECT_TRUE(SameSetup(setup, expected));
}

TEST_F(SetupDialogsTest, GameSetupCancelLeavesTheRecord) {
    GameSetup setup = DistinctSetup();
    // A full copy, as the call is given the record itself and could change it.
    const GameSetup before = setup;
    ClickAt(ControlPointOf<CGameSetupDialog>(CGameSetupDialog::kHumanCheck));
    // Changes the slider as well as the box, so Cancel has two kinds of change to throw away.
    Keys({plat::kVkEnd});
    ClickAt(ControlPointOf<CGameSetupDialog>(kDialogCancel));
    EXPECT_FALSE(ShowGameSetupDialog(setup));
    EXPECT_TRUE(SameSetup(setup, before));
}

// --- game menu ---------------------------------------------------------------------------

TEST_F(SetupDialogsTest, GameMenuAnswersTheButtonAndRunsItsAction) {
    // The input that ends the menu, the button id it must answer, and the name of the action that
    // must have run, empty for none.
    struct Case {
        const char* name;
        std::function<void()> input;
        std::int32_t expected;
        const char* action;
    };
    // Return, Escape and the close box all answer 2, the same as Keep Playing, and run no action.
    // The inputs are functions, so each point is worked out and queued only when its case comes
    // up.
    const Case cases[] = {
        {"Return", [&] { Key(plat::kVkReturn); }, 2, ""},
        {"Escape", [&] { Key(plat::kVkEscape); }, 2, ""},
        {"close box", [&] { ClickAt(CloseBoxPointOf<CGameMenuDialog>()); }, 2, ""},
        {"Keep Playing", [&] { ClickAt(ControlPointOf<CGameMenuDialog>(2)); }, 2, ""},
        {"Load...", [&] { ClickAt(ControlPointOf<CGameMenuDialog>(1064)); }, 1064, "open"},
        {"Save...", [&] { ClickAt(ControlPointOf<CGameMenuDialog>(4)); }, 4, "save"},
        {"Quit Game", [&] { ClickAt(ControlPointOf<CGameMenuDialog>(3)); }, 3, "quit"},
    };
    for (const Case& c : cases) {
        // The actions append to this text instead of setting it, so one run twice or two run
        // together would show.
        std::string ran;
        GameMenuActions actions;
        actions.open = [&] { ran += "open"; };
        actions.saveAs = [&] { ran += "save"; };
        actions.quit = [&] { ran += "quit"; };
        c.input();
        EXPECT_EQ(ShowGameMenuDialog(actions), c.expected) << c.name;
        EXPECT_EQ(ran, c.action) << c.name;
    }
    // Without actions the buttons still answer.
    ClickAt(ControlPointOf<CGameMenuDialog>(3));
    EXPECT_EQ(ShowGameMenuDialog(), 3);
}

TEST_F(SetupDialogsTest, DialogsShowTheirCaptionsAndButtonTexts) {
    DialogHandle<CGameMenuDialog> menu;
    menu->Open();
    std::string title;
    menu->GetTitle(title);
    EXPECT_EQ(title, "Kalvenor");
    EXPECT_EQ(menu->Control<TPushButton>(2)->GetText(), "Keep Playing");
    // Return presses the default button, so it has to be Keep Playing: the key must not quit the
    // game.
    EXPECT_TRUE(menu->Control<TPushButton>(2)->IsDefault());
    EXPECT_FALSE(menu->Control<TPushButton>(3)->IsDefault());

    DialogHandle<CAboutDialog> about;
    about->Open();
    about->GetTitle(title);
    EXPECT_EQ(title, "About Kalvenor");
    // Queued before the call, as ShowAboutDialog returns only once the dialog has been closed. The
    // check below shows that the dialog took the key.
    Key(plat::kVkReturn);
    ShowAboutDialog();
    EXPECT_EQ(fHeadless.backend().pendingInput(), 0u);
}

} // namespace

} // namespace setup_dialog_windows_test
