// Dialogs run modally in two halves over the game.

#include "app/SplitModalDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "AppTestSupport.h"
#include "framework/Application.h"
#include "framework/Ids.h"
#include "framework/McWindow.h"
#include "framework/Window.h"
#include "port/plat/Platform.h"

namespace split_modal_dialog_test {

namespace {

// Drives a small dialog through BeginModal, EndModal and DestroyModal over a started game,
// checking the result, the window's life and the game's input at each stage. BeginModal makes the
// window but keeps it hidden, which leaves the caller time to fill the controls; EndModal runs the
// loop and gives the result. The player's part is played by an action posted to the loop, so it
// runs only once the dialog is posed.
constexpr std::int32_t kOk = MakeId("okok");
constexpr std::int32_t kCancel = MakeId("canc");
constexpr std::int32_t kOther = MakeId("othr");

class TestDialog : public CSplitModalDialog {
public:
    explicit TestDialog(bool hasTemplate = true) : fHasTemplate(hasTemplate) {}

    // What the loop does while the dialog is posed (the player's actions).
    std::function<void(TWindow&)> duringPose;
    // Ends the dialog while it is being made.
    int endWhileMade = 0;
    // The control the caller fills and reads: a view whose fRefCon is its value.
    TView* control = nullptr;

protected:
    // Returning null stands for a missing template and makes BeginModal fail. Otherwise control
    // points at a view placed inside the window, so it may be used only while that window exists.
    TWindow* CreateDialogWindow() override {
        if (!fHasTemplate) return nullptr;
        auto* window = new TWindow();
        window->IView(0, nullptr, Point{0, 0}, Point{200, 100});
        window->SetTemplateWindow(1, 0, 0);
        window->SetDefaultAndCancel(kOk, kCancel);
        control = new TView();
        control->IView(0, window, Point{10, 10}, Point{50, 20});
        return window;
    }
    // The action is posted and not called here, because at this point the caller has not yet
    // filled the controls. The posted call captures this and the window, so both must still exist
    // when the loop reaches it.
    void OnInitDialog() override {
        if (endWhileMade) EndDialog(endWhileMade);
        if (duringPose) {
            TWindow* window = GetDialogWindow();
            plat::Loop().post([this, window] { duringPose(*window); });
        }
    }

private:
    bool fHasTemplate;
};

class SplitModal : public AppTest {
protected:
    SplitModal() {
        AddLanguage({});
        Store("ENGLISH", 0);
        EXPECT_TRUE(Start({"/nologo"}));
        headless.drain();
    }
    // Looks for the address without dereferencing it, so it can be asked about a window that has
    // already been freed.
    static bool Exists(const TWindow* window) {
        return std::find(gWindowList.begin(), gWindowList.end(), window) != gWindowList.end();
    }
};

TEST_F(SplitModal, TheCallerFillsTheControlsBetweenTheHalvesAndReadsThemAfterTheLoop) {
    TestDialog dialog;
    dialog.duringPose = [&](TWindow& window) {
        EXPECT_TRUE(window.IsVisible());
        EXPECT_EQ(dialog.control->fRefCon, 7); // what the caller put there
        dialog.control->fRefCon = 12;          // the player's choice
        window.Dismiss(kOk, 0);
    };
    ASSERT_TRUE(dialog.BeginModal());
    TWindow* window = dialog.GetDialogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(IsGameInputEnabled());
    // Set after BeginModal and before the loop runs; the posted action then finds 7 and leaves 12
    // for the caller.
    dialog.control->fRefCon = 7;

    EXPECT_EQ(dialog.EndModal(), kDialogOk);
    // EndModal hides the window but keeps it, so the controls can still be read until DestroyModal
    // frees it.
    EXPECT_EQ(dialog.GetDialogWindow(), window);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_EQ(dialog.control->fRefCon, 12);
    EXPECT_TRUE(IsGameInputEnabled());

    dialog.DestroyModal();
    EXPECT_FALSE(Exists(window));
    EXPECT_FALSE(dialog.IsBegun());
    EXPECT_FALSE(dialog.IsEnded());
}

TEST_F(SplitModal, TheModalResultFollowsWhatEndedTheDialog) {
    struct Case {
        std::function<void(TWindow&)> action;
        int endWhileMade;
        int result;
    };
    // The default and cancel ids are turned into kDialogOk and kDialogCancel, while another id
    // such as kOther comes back unchanged. In the last case no action is posted, so the result 42
    // must come from EndDialog alone.
    const Case cases[] = {
        {[](TWindow& w) { w.Dismiss(kOk, 0); }, 0, kDialogOk},
        {[](TWindow& w) { w.Dismiss(kCancel, 0); }, 0, kDialogCancel},
        {[](TWindow& w) { w.Dismiss(kOther, 0); }, 0, kOther},
        {[](TWindow& w) { w.CloseAndFree(); }, 0, kDialogCancel}, // the close box
        {nullptr, 42, 42},                                         // no loop runs at all
    };
    for (const Case& c : cases) {
        TestDialog dialog;
        dialog.duringPose = c.action;
        dialog.endWhileMade = c.endWhileMade;
        EXPECT_EQ(dialog.EndModal(), c.result) << c.result; // begins by itself
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_TRUE(IsGameInputEnabled());
    }
}

TEST_F(SplitModal, ADialogWithoutATemplateShowsNothingAndAnswersItsInitialResult) {
    TestDialog dialog(false);
    EXPECT_FALSE(dialog.BeginModal());
    // Calling EndModal after the failed begin is allowed: it yields kNoDialog and leaves the input
    // on.
    EXPECT_EQ(dialog.EndModal(), kNoDialog);
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_TRUE(IsGameInputEnabled());
}

TEST_F(SplitModal, ABegunDialogDestroyedUnendedLeavesTheOwnersInputOff) {
    TWindow* window = nullptr;
    {
        TestDialog dialog;
        ASSERT_TRUE(dialog.BeginModal());
        window = dialog.GetDialogWindow();
    }
    EXPECT_FALSE(Exists(window));
    EXPECT_FALSE(IsGameInputEnabled());
    // The input switch is global and the destroyed dialog left it off, so the case turns it back
    // on itself.
    EnableGameInput(true);
}

TEST_F(SplitModal, AnOwnerWhoseInputWasOffStaysOff) {
    EnableGameInput(false);
    TestDialog dialog;
    dialog.duringPose = [](TWindow& w) { w.Dismiss(kOk, 0); };
    ASSERT_TRUE(dialog.BeginModal());
    // The dialog notes whether it was the one to turn the input off. Here it was off already, so
    // EndModal does not turn it on.
    EXPECT_FALSE(dialog.OwnerDisabled());
    EXPECT_EQ(dialog.EndModal(), kDialogOk);
    EXPECT_FALSE(IsGameInputEnabled());
    EnableGameInput(true);
}

} // namespace

} // namespace split_modal_dialog_test
