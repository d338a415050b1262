// The debug message window: lines cut at "\n\r", text waiting until the window can be
// made, one window for the run that Escape and the close box only put out of sight, and
// formatting that never overruns its 512-byte buffer.

#include "app/dialogs/DebugMessages.h"

#include <gtest/gtest.h>

#include <string>

#include "DialogTestSupport.h"

namespace debug_messages_test {

namespace {

// Sends text to the debug message window and checks how it is cut into lines, when the window is
// made and what happens when it is hidden or destroyed. The window and the waiting text are static
// state of CDebugMessagesDialog, so tests with several parts call Shutdown between them. Taking
// the screen surface away keeps text in the waiting state, where it can be read whole.
class DebugMessagesTest : public DialogFixture {
protected:
    // Gives an empty list when there is no window, so it can be called at any time.
    static std::vector<std::string> Lines() {
        CDebugMessagesDialog* window = CDebugMessagesDialog::Window();
        return window ? Entries(window->GetList()) : std::vector<std::string>{};
    }
};

TEST_F(DebugMessagesTest, CompleteLinesGoToTheListAndAFragmentWaits) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> lines;
        std::string pending;
    };
    // In the fourth row the first "\n\r" begins at the third character, so "\r\n" before it is the
    // first line. The pair that follows directly ends an empty second line.
    const Case cases[] = {
        {{"one\n\rtwo\n\rthr"}, {"one", "two"}, "thr"},
        {{"one\n\rthr", "ee\n\r"}, {"one", "three"}, ""},
        {{"a\n", "\rb"}, {"a"}, "b"},                 // the pair split over two texts
        {{"\r\n\n\r\n\r"}, {"\r\n", ""}, ""},          // only "\n\r" ends a line
        {{"no end yet"}, {}, "no end yet"},
    };
    for (const Case& c : cases) {
        CDebugMessagesDialog::Shutdown();
        for (const std::string& text : c.texts) CDebugMessagesDialog::AddText(text);
        // A fragment alone makes the window too, even though no line goes into it.
        ASSERT_TRUE(CDebugMessagesDialog::IsCreated());
        EXPECT_EQ(Lines(), c.lines) << c.texts[0];
        EXPECT_EQ(CDebugMessagesDialog::PendingText(), c.pending) << c.texts[0];
        const TListBox* list = CDebugMessagesDialog::Window()->GetList();
        // This covers the empty list as well: no selection is -1, and so is 0 - 1.
        EXPECT_EQ(list->GetCurSel(), list->GetCount() - 1) << "the newest line is selected";
    }
}

TEST_F(DebugMessagesTest, FirstTextOpensTheWindowAndLaterTextsOnlyAddLines) {
    EXPECT_FALSE(CDebugMessagesDialog::IsCreated());
    CDebugMessagesDialog::AddText("first\n\r");
    CDebugMessagesDialog* window = CDebugMessagesDialog::Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_FALSE(window->IsModal());
    std::string title;
    window->GetTitle(title);
    EXPECT_EQ(title, "Kalvenor Messages");
    const std::size_t windows = gWindowList.size();

    for (int i = 0; i < 40; ++i) CDebugMessagesDialog::AddText("line " + std::to_string(i) + "\n\r");
    EXPECT_EQ(CDebugMessagesDialog::Window(), window);
    EXPECT_EQ(gWindowList.size(), windows);
    const TListBox* list = window->GetList();
    EXPECT_EQ(list->GetCount(), 41);
    EXPECT_EQ(list->GetText(40), "line 39");
    EXPECT_EQ(list->GetTopIndex(), 41 - list->VisibleRows()) << "the newest line is in view";
}

TEST_F(DebugMessagesTest, TextWaitsUntilThereIsACanvasForTheWindow) {
    // An empty surface stands for a display that is not there yet. The text is then kept as it
    // came, with its line ends uncut.
    SetScreenSurface(pixel::Surface{});
    CDebugMessagesDialog::AddText("early\n\rsecond\n\rpart");
    EXPECT_FALSE(CDebugMessagesDialog::IsCreated());
    EXPECT_EQ(CDebugMessagesDialog::PendingText(), "early\n\rsecond\n\rpart");

    SetScreenSurface(fCanvas.surface());
    // It is the next text that makes the window, and "part" and "ial" join into one line.
    CDebugMessagesDialog::AddText("ial\n\r");
    ASSERT_TRUE(CDebugMessagesDialog::IsCreated());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"early", "second", "partial"}));
    EXPECT_EQ(CDebugMessagesDialog::PendingText(), "");
}

TEST_F(DebugMessagesTest, EscapeAndTheCloseBoxPutTheWindowOutOfSightAndItStays) {
    CDebugMessagesDialog::AddText("shown\n\r");
    CDebugMessagesDialog* window = CDebugMessagesDialog::Window();
    // Kept so that the host can still be asked about after the window has gone out of sight.
    const plat::HostId host = window->GetHost()->GetHostId();
    // Keys go to the host with the focus, so without this the window would not see them.
    fHosts.manager().setFocus(host);

    Key(plat::kVkReturn); // does nothing
    fHeadless.drain();
    EXPECT_TRUE(plat::Hosts().isVisible(host));

    Key(plat::kVkEscape);
    fHeadless.drain();
    EXPECT_FALSE(plat::Hosts().isVisible(host));
    EXPECT_EQ(CDebugMessagesDialog::Window(), window);
    // Lines go on being collected while the window is hidden.
    CDebugMessagesDialog::AddText("while hidden\n\r");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"shown", "while hidden"}));

    window->Open();
    const Rect client = plat::Hosts().clientRect(host);
    const WindowDecoration decoration = window->GetHost()->GetDecoration();
    // The box's place is worked out relative to the window, so the client area's corner is added
    // below to reach its middle on the screen.
    const Rect box = CloseBoxRect(decoration, plat::Hosts().insets(host), client.width());
    Click(client.left + (box.left + box.right) / 2, client.top + (box.top + box.bottom) / 2);
    fHeadless.drain();
    EXPECT_EQ(CDebugMessagesDialog::Window(), window);
    EXPECT_FALSE(plat::Hosts().isVisible(host));
}

TEST_F(DebugMessagesTest, WindowGoneWithTheProgramIsForgotten) {
    CDebugMessagesDialog::AddText("x\n\r");
    // Destroys the window from outside the class, which then must not hold on to the old pointer.
    // The next text gets a new window without the old "x".
    CDebugMessagesDialog::Window()->Free();
    EXPECT_FALSE(CDebugMessagesDialog::IsCreated());
    CDebugMessagesDialog::AddText("y\n\r");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"y"}));
}

TEST_F(DebugMessagesTest, PrintfFormatsAndCutsLongTextsTo511Characters) {
    SetScreenSurface(pixel::Surface{}); // the text stays in the waiting text, whole
    const std::string longText(2000, 'x');
    DebugLogPrintf(12345, "%s", longText.c_str());
    // One of the 512 places is for the closing zero, so 511 of the 2000 characters remain.
    EXPECT_EQ(CDebugMessagesDialog::PendingText(), std::string(CDebugMessagesDialog::kBufferSize - 1, 'x'));

    CDebugMessagesDialog::Shutdown();
    // 42.25 lies exactly between two values and is rounded to the even digit, 42.2, then filled
    // with a zero to five places.
    DebugLogPrintf2("%d of %s, %05.1f%%\n\r", 3, "seven", 42.25);
    DebugLogPrintf(0, "%c%c", 'o', 'k');
    // The two calls run together, as nothing is added between them, and the number given first to
    // DebugLogPrintf does not show up in the text.
    EXPECT_EQ(CDebugMessagesDialog::PendingText(), "3 of seven, 042.2%\n\rok");

    // A text exactly one short of the buffer is kept whole.
    CDebugMessagesDialog::Shutdown();
    DebugLogPrintf2("%s", std::string(511, 'y').c_str());
    EXPECT_EQ(CDebugMessagesDialog::PendingText().size(), 511u);
}

} // namespace

} // namespace debug_messages_test
