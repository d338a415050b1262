// The blank screen of the click-to-continue pause: any key or the left or right button ends
// it, moving the mouse or the middle button does not.

#include "app/dialogs/BlankScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "DialogTestSupport.h"
#include "gfx/QuickDraw.h"

namespace blank_screen_test {

namespace {

using Kind = plat::InputKind;
using Button = plat::MouseButton;

// Feeds input to the blank screen's modal loop and checks what ends it, what area it covers and
// how the drawing layer's pause reaches it. Events are queued before the dialog runs, because
// DoModal returns only when one of them ends it or the input has run out.
class BlankScreenTest : public DialogFixture {
protected:
public:
    // Public, as are the two names below, because the table's lambdas reach the fixture through a
    // reference from outside. The position is fixed: only the kind and the button matter.
    void Mouse(Kind kind, Button button = Button::Left) { Push(plat::InputEvent::Mouse(kind, 300, 200, button)); }
    using DialogFixture::Key;
    using DialogFixture::Type;
};

TEST_F(BlankScreenTest, AKeyOrTheLeftOrRightButtonEndsItAndNothingElseDoes) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and get the fixture passed in.
        void (*push)(BlankScreenTest&);
        int result; // -1: still up when the input ran out
    };
    const Case cases[] = {
        {"a key", [](BlankScreenTest& t) { t.Key(plat::kVkSpace); }, 0},
        {"a character", [](BlankScreenTest& t) { t.Type("x"); }, 0},
        {"the left button", [](BlankScreenTest& t) { t.Mouse(Kind::MouseDown); }, 0},
        {"the right button", [](BlankScreenTest& t) { t.Mouse(Kind::MouseDown, Button::Right); }, 0},
        {"a move and the middle button",
         [](BlankScreenTest& t) {
             t.Mouse(Kind::MouseMove);
             t.Mouse(Kind::MouseDown, Button::Middle);
             t.Mouse(Kind::MouseUp, Button::Middle);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.push(*this);
        CBlankScreenDialog dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_FALSE(dialog.IsUp());
        // The modal state has to be given back in the -1 case too, or the host would stay blocked.
        EXPECT_EQ(plat::Hosts().modal(), plat::kNoHost);
        // Empties the queue so that the next case starts without leftovers.
        fHeadless.drain();
    }
}

TEST_F(BlankScreenTest, ThePauseCoversTheDisplayWhileItRuns) {
    // Notes the modal window's area before passing the event on, since the base class may end the
    // dialog on it.
    struct Watch : CBlankScreenDialog {
        void onHostInput(const plat::InputEvent& event) override {
            frames.push_back(plat::Hosts().clientRect(plat::Hosts().modal()));
            CBlankScreenDialog::onHostInput(event);
        }
        std::vector<pixel::Rect> frames;
    } dialog;
    Mouse(Kind::MouseDown, Button::Right);
    EXPECT_EQ(dialog.DoModal(), 0);
    ASSERT_EQ(dialog.frames.size(), 1u);
    EXPECT_EQ(dialog.frames[0], (pixel::Rect{0, 0, 2000, 2000}));

    // The drawing layer's pause runs it once installed, and nothing without it.
    const ClickToContinuePauseFn previous = SetClickToContinuePause(RunClickToContinuePause);
    // Queued first, because the installed pause waits for input.
    Key(plat::kVkReturn);
    ClickToContinuePause();
    EXPECT_EQ(plat::Hosts().modal(), plat::kNoHost);
    SetClickToContinuePause(nullptr);
    // No input is waiting now, and with no function installed the call simply returns.
    ClickToContinuePause();
    // The installed function is shared by the process, so the earlier one is put back.
    SetClickToContinuePause(previous);
}

} // namespace

} // namespace blank_screen_test
