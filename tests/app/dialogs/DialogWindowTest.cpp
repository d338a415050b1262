// The dialog window: the arrow keys go to the widget last clicked, the keys and the close
// box end the pose with the button ids, and a handle frees its dialog but not one that went
// during the pose.

#include "app/dialogs/DialogWindow.h"

#include <gtest/gtest.h>

#include <functional>

#include "DialogTestSupport.h"

namespace dialog_window_test {

namespace {

class DialogWindowTest : public DialogFixture {
protected:
    DialogWindowTest() {
        fList = fDialog->AddListBox(100, DialogRect{4, 4, 100, 40}, false);
        fDialog->AddButton(kDialogOk, "OK", DialogRect{4, 60, 40, 14});
    }

    DialogHandle<TDialogWindow> fDialog{std::int16_t{1}, std::string("Lists"), 120, 80};
    TListBox* fList;
};

TEST_F(DialogWindowTest, ArrowKeysReachTheListOrSliderThatWasClicked) {
    for (int i = 0; i < 8; ++i) fList->AddString("entry " + std::to_string(i), i);
    fList->SetCurSel(0);
    TSlider* slider = fDialog->AddSlider(102, DialogRect{4, 44, 100, 14});
    slider->SetRange(0, 9, false);
    // The list is the first key control; a click on the slider takes the keys over.
    Keys({plat::kVkDown, plat::kVkDown});
    ClickAt(CanvasPoint(fDialog.Get(), slider, Point{slider->ThumbCentre(4), 5}));
    Keys({plat::kVkRight, plat::kVkDown, plat::kVkReturn});
    EXPECT_EQ(fDialog.Run(), kDialogOk);
    EXPECT_EQ(fList->GetCurSel(), 2);
    EXPECT_EQ(slider->GetPosition(), 6);
    EXPECT_EQ(fDialog->GetKeyControl(), slider);
}

TEST_F(DialogWindowTest, KeysAndTheCloseBoxEndThePoseWithTheButtonIds) {
    const Point closeBox = CloseBoxPointOf<TDialogWindow>(std::int16_t{1}, std::string("Lists"), 120, 80);
    struct Case {
        const char* name;
        std::function<void()> input;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"Return presses OK", [&] { Key(plat::kVkReturn); }, kDialogOk},
        {"Escape without a cancel button", [&] { Key(plat::kVkEscape); }, kDialogCancel},
        {"the close box", [&] { ClickAt(closeBox); }, kDialogCancel},
        {"the OK button", [&] { ClickAt(ControlPoint(fDialog.Get(), kDialogOk)); }, kDialogOk},
        {"no input at all", [] {}, kDialogCancel},
    };
    for (const Case& c : cases) {
        c.input();
        EXPECT_EQ(fDialog.Run(), c.expected) << c.name;
        ASSERT_TRUE(fDialog.Alive()) << c.name;
        EXPECT_FALSE(fDialog->IsPosed());
        EXPECT_FALSE(fDialog->GetHost()->HasHandle() && plat::Hosts().isVisible(fDialog->GetHost()->GetHostId()))
            << c.name << ": hidden after the pose";
        EXPECT_TRUE(IsGameInputEnabled()) << c.name;
    }
}

TEST_F(DialogWindowTest, AHandleFreesItsDialogButNotOneThatWentDuringThePose) {
    int before = static_cast<int>(gWindowList.size());
    {
        DialogHandle<TDialogWindow> handle(std::int16_t{1}, std::string("Gone"), 50, 30);
        EXPECT_EQ(static_cast<int>(gWindowList.size()), before + 1);
        EXPECT_TRUE(handle.Alive());
    }
    EXPECT_EQ(static_cast<int>(gWindowList.size()), before);

    DialogHandle<TDialogWindow> handle(std::int16_t{1}, std::string("Gone"), 50, 30);
    // The platform host destroyed from outside during the pose frees the window once.
    fHeadless.loop().post([&] { plat::Hosts().destroy(handle->GetHost()->GetHostId()); });
    EXPECT_EQ(handle.Run(), kDialogCancel);
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(handle.Run(), kDialogCancel);
    EXPECT_EQ(static_cast<int>(gWindowList.size()), before);
    EXPECT_TRUE(IsGameInputEnabled());
}

} // namespace

} // namespace dialog_window_test
