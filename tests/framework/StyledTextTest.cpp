// The styled text views: numbers read from their text, drop shadows, the deluxe text's
// colours and vertical centring, and the info bar's hover reports.

#include "framework/DeluxeText.h"
#include "framework/StyledText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "ControlTestSupport.h"
#include "FrameworkTestSupport.h"
#include "framework/TextStyles.h"
#include "gfx/ResourceMgr.h"

namespace styled_text_test {

namespace {

// The bounding box (window coordinates) of the pixels of that index inside the area.
std::optional<Rect> InkBox(const std::function<std::uint8_t(int, int)>& pixel, const Rect& area, std::uint8_t index) {
    std::optional<Rect> box;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (pixel(x, y) != index) continue;
            if (!box) box = Rect{x, y, x + 1, y + 1};
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x + 1);
            box->bottom = std::max(box->bottom, y + 1);
        }
    return box;
}

// An info bar that counts its redraws.
class TCountedInfoBar : public TInfoBarText {
public:
    void ForceRedraw() override {
        ++fRedraws;
        TInfoBarText::ForceRedraw();
    }
    int fRedraws = 0;
};

// An open window (at 100, 50) with a background of palette index 7 behind the texts.
class StyledTextTest : public ControlFixture {
protected:
    StyledTextTest() { fBack = Probe(fWindow, nullptr, "back", {0, 0}, {300, 200}, kBack, 0); }

    bool HaveFonts() {
        const TextStyle style = MakeTextStyle(0, 12, 0);
        return !GetStyleFont(&style).file().empty();
    }
    // The steps on each kind of info bar in turn, made in the window and registered; the
    // bar is freed after.
    void OnEachKindOfInfoBar(const std::function<void(TInfoBarText*)>& steps) {
        TInfoBarText* bars[] = {new TCountedInfoBar, new TInfoBarPictureText};
        for (TInfoBarText* bar : bars) {
            SCOPED_TRACE(bar == bars[0] ? "plain bar" : "bar over a picture");
            bar->IDeluxeText(fWindow, {0, 160}, {300, 40}, Rect{0, 0, 0, 0}, MakeTextStyle(0, 12, 0), kJustLeft);
            gInfoBar = bar;
            steps(bar);
            bar->Free();
        }
    }
    void Repaint() {
        // Texts are added at the back: the window's background goes behind them again.
        fWindow->RemoveSubView(fBack);
        fWindow->AddSubView(fBack, 0);
        fWindow->ForceRedraw();
        fHeadless.drain();
    }
    // The ink box of that index inside the view's frame (window coordinates of the canvas).
    std::optional<Rect> Ink(TView* view, std::uint8_t index) {
        Rect frame;
        view->GetGlobalFrame(frame);
        // A margin of two pixels for a shadow drawn beside the frame.
        const Rect area{frame.left + 98, frame.top + 48, frame.right + 102, frame.bottom + 52};
        return InkBox([this](int x, int y) { return Pixel(x, y); }, area, index);
    }

    static constexpr std::uint8_t kBack = 7;
    TProbeView* fBack;
};

TEST_F(StyledTextTest, ANumberTextReadsTheNumberAtTheStartOfItsText) {
    auto* number = new TMyNumberText;
    number->INumberText(fWindow, {10, 10}, {80, 20}, 5, 0, 100);
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {{"", 0}, {"12abc", 12}, {"-37", -37}, {"  42", 42}, {"+8", 8}, {"x9", 0}};
    for (const auto& c : cases) {
        number->SetEditText(c.text, false);
        EXPECT_EQ(number->GetValue(), c.value) << '"' << c.text << '"';
    }
    number->SetEditText("77", false);
    EXPECT_EQ(number->GetValue(), 77);
    EXPECT_EQ(number->GetMinimum(), 0);
    // The stored number is not what was read: the plain number text still answers its own.
    EXPECT_EQ(number->TNumberText::GetValue(), number->GetEditWidget() ? 77 : 5);
}

TEST_F(StyledTextTest, CentringVerticallySharesTheRoomAboveAndBelowTheText) {
    auto* text = new TDeluxeText;
    text->IDeluxeText(fWindow, {10, 10}, {120, 40}, Rect{3, 7, 3, 9}, MakeTextStyle(0, 12, 0), kJustLeft);
    text->SetTextQuiet("One line");
    const std::int16_t height = text->CenterVertically(false);
    ASSERT_GT(height, 0);
    ASSERT_LT(height, 40);
    EXPECT_EQ(text->GetTextInset().top, (40 - height) / 2);
    EXPECT_EQ(text->GetTextInset().bottom, (40 - height) / 2);
    EXPECT_EQ(text->GetTextInset().left, 3) << "the side insets stay";

    text->SetTextQuiet("ever so many words that wrap onto more lines than a forty pixel view can show at all");
    const std::int16_t tall = text->CenterVertically(false);
    EXPECT_GE(tall, 40);
    EXPECT_EQ(text->GetTextInset().top, 0);
    EXPECT_EQ(text->GetTextInset().bottom, 0);
}

TEST_F(StyledTextTest, ADeluxeTextTakesItsColourFromItsStyleAndStartsUnclickable) {
    auto* text = new TDeluxeText;
    text->IDeluxeText(fWindow, {10, 10}, {120, 40}, Rect{0, 0, 0, 0}, MakeTextStyle(0, 14, 2), kJustCenter);
    EXPECT_EQ(text->GetTextColor(), 0x010000CBu);
    EXPECT_FALSE(text->IsEnabled());
    text->SetClickable(true);
    EXPECT_TRUE(text->IsEnabled());
    text->FinishCreate(0);
    EXPECT_FALSE(text->IsClickable());
    EXPECT_FALSE(text->IsEnabled());

    text->SetSizeAndColor(0, 10, 4);
    EXPECT_EQ(text->GetTextStyle(), MakeTextStyle(0, 10, 4));
    EXPECT_EQ(text->GetTextColor(), 0x010000D2u);
    EXPECT_EQ(text->GetTextStyle().font, kLightweFont);
    text->SetStyleAndColor(MakeTextStyle(0, 16, 1), false);
    EXPECT_EQ(text->GetTextColor(), 0x01000013u);
    EXPECT_EQ(text->GetTextStyle().size, 16);
}

TEST_F(StyledTextTest, AnInfoBarRedrawsOncePerHoverAreaAndForgetsItselfWhenFreed) {
    auto* bar = new TCountedInfoBar;
    bar->IDeluxeText(fWindow, {0, 160}, {300, 40}, Rect{0, 0, 0, 0}, MakeTextStyle(0, 12, 0), kJustLeft);
    gInfoBar = bar;
    const Rect area{10, 10, 50, 30};
    bar->ShowTextForRect("Over the flag", area);
    bar->ShowTextForRect("Over the flag", area);
    EXPECT_EQ(bar->fRedraws, 1);
    EXPECT_EQ(bar->Text(), "Over the flag");
    bar->ShowTextForRect("Elsewhere", Rect{60, 10, 90, 30});
    EXPECT_EQ(bar->fRedraws, 2);
    bar->ShowText("Plain");
    bar->ShowText("Plain");
    EXPECT_EQ(bar->fRedraws, 4) << "ShowText always redraws";
    EXPECT_EQ(bar->GetHoverRect(), (Rect{0, 0, 0, 0}));
    bar->ShowTextForRect("Over the flag", area);
    EXPECT_EQ(bar->fRedraws, 5) << "the area was forgotten by ShowText";

    // Hover help of a view reaches the registered bar.
    auto* helped = Probe(fWindow, nullptr, "help", {200, 20}, {40, 40});
    helped->SetHelpText("Helpful");
    helped->DoSetCursor({5, 5}, nullptr);
    EXPECT_EQ(bar->Text(), "Helpful");

    bar->Free();
    EXPECT_EQ(gInfoBar, nullptr);
}

// Two tool bars take turns in one place, so a button of one lies exactly where a button of
// the other lay: each shows its own help, on either kind of bar.
TEST_F(StyledTextTest, AnInfoBarShowsTheHelpOfAViewInTheSamePlaceAsTheLastOne) {
    OnEachKindOfInfoBar([this](TInfoBarText* bar) {
        auto* first = Probe(fWindow, nullptr, "garr", {200, 20}, {25, 25});
        auto* second = Probe(fWindow, nullptr, "bomb", {200, 20}, {25, 25});
        first->SetHelpText("Garrison: the troops in this province");
        second->SetHelpText("Roster: the ships of this fleet");
        first->DoSetCursor({5, 5}, nullptr);
        EXPECT_EQ(bar->Text(), "Garrison: the troops in this province");
        second->DoSetCursor({5, 5}, nullptr);
        EXPECT_EQ(bar->Text(), "Roster: the ships of this fleet");
    });
}

// The pointer leaves a button for a view with nothing of its own to say: the bar shows the
// help of the view it lies in, and an empty help text clears the bar (the button's text
// stayed on). A text the screen put there itself stays until another text replaces it.
TEST_F(StyledTextTest, AnEmptyHelpTextClearsAHoverTextButNotTheScreensOwn) {
    OnEachKindOfInfoBar([this](TInfoBarText* bar) {
        auto* screen = Probe(fWindow, nullptr, "main", {0, 0}, {300, 150});
        screen->SetHelpText("");
        auto* panel = Probe(screen, nullptr, "tool", {200, 0}, {100, 100});
        panel->SetHelpText("The tool bar");
        auto* button = Probe(panel, nullptr, "quer", {10, 10}, {25, 25});
        button->SetHelpText("Query help");
        auto* inPanel = Probe(panel, nullptr, "DONE", {10, 50}, {25, 25});
        auto* onScreen = Probe(screen, nullptr, "DLOG", {10, 10}, {100, 100});

        const auto over = [this](TView* view) {
            Point global;
            view->PointToGlobal(5, 5, global);
            fWindow->HandleCursor(global, nullptr);
        };
        over(button);
        EXPECT_EQ(bar->Text(), "Query help");
        over(inPanel);
        EXPECT_EQ(bar->Text(), "The tool bar") << "the help of the panel it lies in";
        over(button);
        over(onScreen);
        EXPECT_EQ(bar->Text(), "") << "the screen's empty help text";

        bar->ShowText("Move the marked unit");
        over(onScreen);
        EXPECT_EQ(bar->Text(), "Move the marked unit") << "the screen's own text stays";
        over(button);
        EXPECT_EQ(bar->Text(), "Query help");
        over(onScreen);
        EXPECT_EQ(bar->Text(), "");
        screen->Free();
    });
}

TEST_F(StyledTextTest, AnInfoBarOfDefaultColoursDrawsRightAlignedWithItsShadowBelowAndRight) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    auto* bar = new TInfoBarText;
    bar->IDeluxeText(fWindow, {10, 100}, {280, 40}, Rect{0, 0, 4, 0}, MakeTextStyle(0, 10, 3), kJustLeft);
    bar->SetDefaultColors();
    EXPECT_EQ(bar->GetJustification(), kJustRight);
    EXPECT_EQ(bar->GetTextStyle(), MakeTextStyle(0, 12, 0));
    bar->ShowText("Railway to the coast");
    Repaint();

    const std::optional<Rect> text = Ink(bar, 0x28);
    const std::optional<Rect> shadow = Ink(bar, 0);
    ASSERT_TRUE(text && shadow);
    EXPECT_EQ(shadow->left, text->left + 1);
    EXPECT_EQ(shadow->top, text->top + 1);
    EXPECT_EQ(shadow->right, text->right + 1);
    EXPECT_EQ(shadow->bottom, text->bottom + 1);
    EXPECT_NEAR(text->right, 100 + 10 + 280 - 4, 2) << "right-aligned within the inset";
    // Centred vertically: the ink's middle lies near the bar's middle.
    EXPECT_NEAR((text->top + text->bottom) / 2, 50 + 100 + 20, 5);
}

// A help text too long for the bar at 12 points is shown whole on its one line in a
// smaller size: it was wrapped, and the bar showed its first line alone ("... and").
TEST_F(StyledTextTest, AnInfoBarShowsALongTextWholeOnOneLineInASmallerSize) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    auto* bar = new TInfoBarText;
    bar->IDeluxeText(fWindow, {10, 100}, {242, 21}, Rect{0, 0, 0, 0}, MakeTextStyle(0, 12, 0), kJustLeft);
    bar->SetDefaultColors();
    const std::string text = "Game menu: save, load, preferences and more";
    const TextStyle full = MakeTextStyle(0, 12, 0);
    ASSERT_GT(GetStyleFont(&full).textWidth(text), 242) << "too long for the bar at 12 points";
    bar->ShowText(text);
    Repaint();
    const TextStyle shown = bar->GetTextStyle();
    EXPECT_LT(shown.size, 12);
    EXPECT_GE(shown.size, TInfoBarText::kSmallestSize);
    const std::optional<Rect> ink = Ink(bar, 0x28);
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->width(), GetStyleFont(&shown).textWidth(text), 3) << "the whole text";
    EXPECT_GE(ink->left, 100 + 10) << "nothing cut at the left";
    EXPECT_LE(ink->bottom, 50 + 100 + 21) << "one line, inside the bar";

    // A short text takes the bar's own size again.
    bar->ShowText("Treasury");
    EXPECT_EQ(bar->GetTextStyle().size, 12);
}

TEST_F(StyledTextTest, ADropShadowTextDrawsItsShadowOnTopOnePixelUpAndLeft) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    auto* text = new TDropShadowText;
    text->IStaticText(fWindow, {10, 10}, {200, 40}, 0, 0, -1, 0);
    text->SetTextStyle(TextStyle{kBelweFont, 0, 14, 0x01000028}, false);
    text->SetText("Kalvenor", false);
    EXPECT_EQ(text->GetShadowColor(), 0u);
    Repaint();
    const std::uint8_t black = ColorIndex(0);
    const std::optional<Rect> ink = Ink(text, 0x28);
    const std::optional<Rect> shadow = Ink(text, black);
    ASSERT_TRUE(ink && shadow);
    EXPECT_EQ(shadow->left, ink->left - 1);
    EXPECT_EQ(shadow->top, ink->top - 1);
    // Drawn last, the shadow covers the text's top-left ink pixel wherever its own ink lies.
    EXPECT_LT(ink->right, shadow->right + 2);

    auto* number = new TDropShadowNumberText;
    EXPECT_EQ(number->GetShadowColor(), gDefaultShadowColor);
    number->Free();
}

} // namespace

} // namespace styled_text_test
