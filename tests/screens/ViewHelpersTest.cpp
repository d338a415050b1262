// The screens' text styles and colour codes, the static-text and help helpers, the look-up
// of the main window's views, the picture world and the fatal error report.

#include "screens/ViewHelpers.h"

#include <gtest/gtest.h>

#include "ViewMgrTestSupport.h"
#include "engine/EngineTestSupport.h"
#include "services/StringSource.h"
#include "framework/Behaviors.h"
#include "framework/Failure.h"

namespace view_helpers_test {

namespace {

// A code outside 1 to 7 passes through as its own index under the high byte 0x01: 200 is 0xC8 and
// gives 0x010000C8, and 0 gives 0x01000000. Code 7 gives index 7 either way, so only the rows for
// 1 to 6 can tell the table from the pass-through.
TEST(ViewHelpers, ColourCodesNameSevenPaletteIndexesAndOtherwiseAreTheIndex) {
    struct Case {
        std::int16_t code;
        std::uint32_t colour;
    };
    const Case cases[] = {{0, 0x01000000}, {1, 0x01000013}, {2, 0x010000CB}, {3, 0x0100005C}, {4, 0x010000D2},
                          {5, 0x01000028}, {6, 0x01000001}, {7, 0x01000007}, {200, 0x010000C8}};
    for (const Case& c : cases) {
        // Starting from 0 shows up a call that leaves its result unwritten, since all the expected
        // colours carry the high byte 0x01.
        std::uint32_t colour = 0;
        ColorCodeToIndex(c.code, colour);
        EXPECT_EQ(colour, c.colour) << c.code;
    }
}

// Sizes 10 and 11 are raised to 12, so a style made for 11 and one made for 12 have the same size
// and differ only in the font. The font has to be chosen from the size asked for, before it is
// raised.
TEST(ViewHelpers, TheStandardStyleIsBelweFromTwelvePointsAndLightweAtTwelveBelow) {
    struct Case {
        std::int16_t size;
        FontNumber font;
        std::int16_t shownSize;
    };
    for (const Case& c : {Case{10, kLightweFont, 12}, Case{11, kLightweFont, 12}, Case{12, kBelweFont, 12},
                          Case{14, kBelweFont, 14}}) {
        // The 99 in the first argument leaves no trace in the four fields checked; the colour
        // comes from code 4, which is palette index 0xD2.
        const TextStyle style = MakeTextStyle(99, c.size, 4);
        EXPECT_EQ(style.font, c.font) << c.size;
        EXPECT_EQ(style.size, c.shownSize) << c.size;
        EXPECT_EQ(style.face, 0);
        EXPECT_EQ(style.colour, 0x010000D2u);
    }
}

class ViewHelpersTest : public ViewMgrFixture {};

TEST_F(ViewHelpersTest, StaticTextsOfTheMainWindowGetStyleJustificationAndText) {
    auto* text = Add<TStaticText>(Main(), "labl");
    SetMainSubviewStaticText(MakeId("labl"), 0, 14, 2, kJustCenter, "Hello");
    EXPECT_EQ(text->Text(), "Hello");
    EXPECT_EQ(text->GetJustification(), kJustCenter);
    EXPECT_EQ(text->GetTextStyle(), MakeTextStyle(0, 14, 2));

    // A null text still lets the justification through: it goes from centre to right while the
    // caption stays.
    SetStaticText(text, 0, 10, 1, kJustRight, nullptr);
    EXPECT_EQ(text->Text(), "Hello") << "no text given: the text stays";
    EXPECT_EQ(text->GetJustification(), kJustRight);

    // An unknown tag is looked up as null, and the setter called with the same tag has to return
    // quietly on it.
    EXPECT_EQ(FindMainSubview(MakeId("none")), nullptr);
    SetMainSubviewStaticText(MakeId("none"), 0, 12, 0, kJustLeft, "nowhere"); // nothing to set
    SetMainSubviewHelpText("Help", MakeId("labl"));
    EXPECT_EQ(text->GetHelpText(), "Help");
    EXPECT_TRUE(text->HasHelp());
}

// A text from a list takes the entry counted from 0: the council's first caption is entry
// 90 of list 10035 (it once showed nothing and each other caption its neighbour's text).
TEST_F(ViewHelpersTest, AListTextIsTheEntryCountedFromZero) {
    // The entries on both sides are filled as well, so a count that is off by one either way gives
    // a wrong word that the check can name.
    TestStrings strings({{GameStringId(10035, 89), "before"}, {GameStringId(10035, 90), "First"},
                         {GameStringId(10035, 91), "Second"}});
    auto* text = Add<TStaticText>(Main(), "ttl0");
    SetStaticTextFromList(text, 0, 12, 3, kJustCenter, 10035, 90);
    EXPECT_EQ(text->Text(), "First");
    EXPECT_EQ(text->GetTextStyle(), MakeTextStyle(0, 12, 3));
}

TEST_F(ViewHelpersTest, ADropShadowTextGetsItsShadowColour) {
    auto* text = Add<TStaticText>(Main(), "titL");
    // The shadow's colour code comes before the text's: 4 ends up in the behaviour and 5 in the
    // text style.
    SetDropShadowTextStyle(text, 0, 18, 4, 5);
    EXPECT_EQ(text->GetTextStyle(), MakeTextStyle(0, 18, 5));
    auto* shadow = dynamic_cast<TDropShadowTextBehavior*>(text->GetBehavior());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->fShadowColor, ColorCodeValue(4));

    // The second call has to find the behaviour already on the text and change its colour; the
    // pointer from the first call is compared to prove that no new one was made.
    SetDropShadowTextStyle(text, 0, 18, 3, 5);
    EXPECT_EQ(text->GetBehavior(), shadow) << "the same behaviour, recoloured";
    EXPECT_EQ(shadow->fShadowColor, ColorCodeValue(3));
}

// The result is null and nothing is thrown, so a caller has to test it before drawing.
TEST_F(ViewHelpersTest, AMissingPictureMakesNoWorld) { EXPECT_EQ(NewGWorldFromPicture(31999), nullptr); }

// A view manager that keeps the messages it is asked to show.
struct MessageLog : IViewMgr {
    void ShowScreen(std::int16_t, std::int16_t) override {}
    void PostShowScreen(std::int16_t) override {}
    void ShowNotice(std::int16_t, std::string_view, std::string_view) override {}
    // The text comes as a view that may not outlive the call, so it is copied into a string that
    // can still be read after the throw.
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void RefreshMapToolbar(std::int16_t) override {}
    void SetTradeDeskWaiting() override {}
    bool AskProposal(std::int16_t, std::int16_t, std::int16_t, std::int16_t) override { return false; }
    bool AskTradeDeal(std::int16_t, std::int16_t, std::int16_t, std::int32_t, std::int16_t) override { return false; }
    std::int16_t CurrentScreen() const override { return 0; }
    void ShowOptionsDialog() override {}
    void NewGame() override {}
    std::vector<std::string> messages;
};

TEST_F(ViewHelpersTest, TheFatalErrorIsShownAsAMessageThenReportedAsAFailure) {
    const std::string text = FatalErrorText(3, 41, "Map.cpp", 120);
    // Finding the text at position 0 with a search that starts there is a test of the beginning
    // only; what follows "compiled " is left open. The numbers in brackets are the first two
    // arguments and then the line, 120.
    EXPECT_EQ(text.rfind("ERROR (3, 41, 120)\n\nPlease record this information:\n'Map.cpp' (line 120) compiled ", 0), 0u)
        << text;

    MessageLog log;
    // The log lives on this test's stack, so the former manager has to be put back before the test
    // ends. EXPECT_THROW catches the failure, which is why the line that restores it is reached.
    IViewMgr* previous = std::exchange(Services().viewMgr, &log);
    EXPECT_THROW(ReportFatalError(3, 41, "Map.cpp", 120), TFailure);
    Services().viewMgr = previous;
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].substr(0, 18), "ERROR (3, 41, 120)");
    // The report goes two ways: the message above through the view manager, and a box with the
    // caption "Failure". The assertion keeps back() from being called on an empty list.
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().caption, "Failure");
}

} // namespace

} // namespace view_helpers_test
