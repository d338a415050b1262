/*
 * Checks picture views and text views by building them in a test window or an offscreen world and
 * then looking at reference counts, pixels or measured heights. The picture tests point the global
 * resource manager at one owned by the fixture, so the counts come from that test's own pictures.
 * Screen tests redraw the window first and then read pixels at screen positions, which are the
 * view's window coordinates plus (100, 50). Text is recognised by its palette index, and tests
 * that look for its ink are skipped when there is no font file.
 */
#include "framework/Picture.h"
#include "framework/StaticText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "ControlTestSupport.h"
#include "FrameworkTestSupport.h"
#include "gfx/Dib.h"
#include "gfx/ResourceMgr.h"
#include "port/pixel/Font.h"

namespace picture_text_test {

namespace {

// A window fixture with a resource manager of its own (no libraries: pictures are entered
// into its cache by the tests).
class PictureTest : public ControlFixture {
protected:
    PictureTest() : fPreviousMgr(gResourceMgr) { gResourceMgr = &fMgr; }
    // The body runs before the member fMgr is destroyed, so views freed here can still give their
    // pictures back to it. The old pointer must be restored after the loop, not before, or those
    // releases would go to another manager.
    ~PictureTest() override {
        while (!gWindowList.empty()) gWindowList.front()->Free(); // before the cache goes
        gResourceMgr = fPreviousMgr;
    }

    TPicture* MakePicture(TView* superview, Point location, Point size, std::int16_t id) {
        auto* picture = new TPicture;
        picture->IPicture(superview, location, size, 0, 0, id);
        return picture;
    }
    // The drain has to follow the forced redraw, so that the pixels read afterwards come from the
    // new drawing.
    void Repaint() {
        fWindow->ForceRedraw();
        fHeadless.drain();
    }

    TResourceMgr fMgr;
    TResourceMgr* fPreviousMgr;
};

TEST_F(PictureTest, TheViewHoldsOneReferenceFromSetPictureUntilItLetsGo) {
    CDib* dib = NewPaletteDib(500, 8, 8, false); // the test's own reference
    ASSERT_NE(dib, nullptr);
    TPicture* picture = MakePicture(fWindow, {10, 10}, {8, 8}, 500);
    EXPECT_EQ(picture->GetPictureDib(), dib);
    EXPECT_EQ(picture->GetEventNumber(), kEventPicture);
    // One reference belongs to the test, from NewPaletteDib, and one to the view.
    EXPECT_EQ(fMgr.ReferenceCount(500), 2);

    {
        // The clone takes a reference of its own, making three. It is destroyed at the end of this
        // block, which must bring the count back to two.
        OwnedObject clone(picture->Clone());
        auto* copy = dynamic_cast<TPicture*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetPictureDib(), dib);
        EXPECT_EQ(fMgr.ReferenceCount(500), 3);
    }
    EXPECT_EQ(fMgr.ReferenceCount(500), 2);

    picture->SetPicture(-1, true);
    EXPECT_EQ(picture->GetPictureId(), -1);
    EXPECT_EQ(picture->GetPictureDib(), nullptr);
    EXPECT_EQ(fMgr.ReferenceCount(500), 1);

    // Takes the picture again so that Free() is tested as a second way of letting go, apart from
    // SetPicture(-1).
    picture->SetPicture(500, false);
    picture->Free();
    EXPECT_EQ(fMgr.ReferenceCount(500), 1);
}

TEST_F(PictureTest, AMissingPictureHoldsNothingAndReleasesNothingThatIsNotItsOwn) {
    TPicture* picture = MakePicture(fWindow, {10, 10}, {8, 8}, 777);
    // The view keeps the id it was asked for even though no picture was found under it.
    EXPECT_EQ(picture->GetPictureId(), 777);
    EXPECT_EQ(picture->GetPictureDib(), nullptr);
    // Someone else loads 777 later; letting go of the empty view must not drop that reference.
    ASSERT_NE(NewPaletteDib(777, 4, 4, false), nullptr);
    picture->SetPicture(-1, false);
    // The count stays at 1: what the view releases depends on the picture it really holds, not on
    // its id.
    EXPECT_EQ(fMgr.ReferenceCount(777), 1);
    picture->SetPicture(777, false);
    // The same id now finds the cached picture, so the view adds its reference to the loader's.
    EXPECT_EQ(fMgr.ReferenceCount(777), 2);
}

TEST_F(PictureTest, OnTheScreenThePictureFillsTheViewsGlobalFrame) {
    const CDib* same = NewPaletteDib(500, 8, 8, false);
    const CDib* small = NewPaletteDib(501, 4, 4, false);
    MakePicture(fWindow, {10, 10}, {8, 8}, 500);
    MakePicture(fWindow, {30, 10}, {8, 8}, 501); // stretched twice as large
    Repaint();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The window's origin (100, 50) plus the view's location (10, 10) gives (110, 60) for
            // the picture's first pixel.
            ASSERT_EQ(Pixel(110 + x, 60 + y), *const_cast<CDib*>(same)->PixelAddress(x, y)) << x << "," << y;
        }
    EXPECT_EQ(Pixel(130, 60), *const_cast<CDib*>(small)->PixelAddress(0, 0));
    // The view's last pixel is 7 to the right and 7 down. At twice the size that is source pixel 7
    // / 2 = 3, the last of the 4 x 4 picture.
    EXPECT_EQ(Pixel(137, 67), *const_cast<CDib*>(small)->PixelAddress(3, 3));
}

TEST_F(PictureTest, IntoAWorldThePictureIsCopiedUnscaledAndCutToTheView) {
    CDib* dib = NewPaletteDib(500, 16, 16, false);
    TPicture* picture = MakePicture(fWindow, {4, 6}, {8, 8}, 500);
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, 32, 32};
    NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0);
    ASSERT_NE(world, nullptr);
    // Fills the world with one known index, so that pixels the picture did not touch can be told
    // from drawn ones.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) *world->dib->PixelAddress(x, y) = 200;
    // Draw() goes to the current world, so this one is made current around the call and let go
    // before its pixels are read.
    SetGWorld(world, nullptr);
    Rect extent;
    picture->GetExtent(extent);
    picture->Draw(extent);
    SetGWorld(nullptr, nullptr);

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(*world->dib->PixelAddress(4 + x, 6 + y), *dib->PixelAddress(x, y));
    // The view covers columns 4 to 11 and rows 6 to 13, so column 12 and row 14 are the first
    // outside it, although the 16 x 16 picture would reach them.
    EXPECT_EQ(*world->dib->PixelAddress(12, 6), 200) << "no wider than the view";
    EXPECT_EQ(*world->dib->PixelAddress(4, 14), 200) << "no higher than the view";
    DisposeGWorld(world);
}

// --- static texts ------------------------------------------------------------------------

class StaticTextTest : public ControlFixture {
protected:
    StaticTextTest() {
        fText = new TStaticText;
        fText->IStaticText(fWindow, {10, 10}, {200, 60}, 0, 0, -1, 0);
        fBack = Probe(fWindow, nullptr, "back", {0, 0}, {300, 200}, kBack, 0); // behind the text
        fText->SetTextStyle(TextStyle{kSystemFont, 0, 12, 0x01000028}, false); // palette index 40
        fText->SetText("Kalvenor", false);
    }
    // An empty file name means that no font was found for the style, so there would be no ink to
    // measure.
    bool HaveFonts() { return !GetStyleFont(&fText->GetTextStyle()).file().empty(); }
    void Repaint() {
        fWindow->ForceRedraw();
        fHeadless.drain();
    }
    // The canvas columns (window coordinates) in which a pixel of that index lies within
    // the text view's frame.
    std::vector<int> ColumnsOf(std::uint8_t index) {
        // Scans the text view's frame, columns 10 to 209 and rows 10 to 69. The break enters a
        // column once however many pixels match, and the columns come out in rising order, so
        // front() is the leftmost ink and back() the rightmost.
        std::vector<int> columns;
        for (int x = 10; x < 210; ++x)
            for (int y = 10; y < 70; ++y) {
                if (Pixel(100 + x, 50 + y) == index) {
                    columns.push_back(x);
                    break;
                }
            }
        return columns;
    }

    // Must differ from the indices the tests look for as ink (40, 41 and 42), or the background
    // would count as text.
    static constexpr std::uint8_t kBack = 7;
    TProbeView* fBack;
    TStaticText* fText;
};

TEST_F(StaticTextTest, IsADisabledTextControlThatCopiesItsTextWhenCloned) {
    EXPECT_FALSE(fText->IsEnabled());
    EXPECT_EQ(fText->GetEventNumber(), kEventStaticText);
    EXPECT_EQ(fText->GetListId(), -1);
    OwnedObject clone(fText->Clone());
    auto* copy = dynamic_cast<TStaticText*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // Changes the original after cloning: a copy that shared the text would show the new words.
    fText->SetText("changed", false);
    std::string text;
    copy->GetText(text);
    EXPECT_EQ(text, "Kalvenor");
}

TEST_F(StaticTextTest, DrawsOverWhatIsBehindInTheStyleColourOrTheColourRecords) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    Repaint();
    EXPECT_FALSE(ColumnsOf(40).empty());
    // Column 205 and row 65 lie inside the text view's frame but away from the words, so the probe
    // behind must show there.
    EXPECT_EQ(Pixel(100 + 205, 50 + 65), kBack) << "no background of its own";

    // The record has to exist before its colour is written. Its low byte 0x29 is index 41, which
    // must replace the style's 40.
    fText->EnsureColorRecord();
    fText->GetColorRecord()->fColor = 0x01000029;
    Repaint();
    EXPECT_TRUE(ColumnsOf(40).empty());
    EXPECT_FALSE(ColumnsOf(41).empty());
}

TEST_F(StaticTextTest, JustificationAndInsetPlaceTheText) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    const int width = GetStyleFont(&fText->GetTextStyle()).textWidth("Kalvenor");
    struct Case {
        std::int16_t justification;
        Rect inset;
        int expectedLeft; // window coordinates, within a pixel or two of the ink
    };
    // The frame runs from 10 to 210. With a text 60 wide, centring starts it at 10 + (200 - 60) /
    // 2 = 80 and right justification at 150, or at 120 with a right inset of 30.
    const Case cases[] = {
        {kJustLeft, Rect{0, 0, 0, 0}, 10},
        {kJustLeft, Rect{20, 0, 0, 0}, 30},
        {kJustCenter, Rect{0, 0, 0, 0}, 10 + (200 - width) / 2},
        {kJustRight, Rect{0, 0, 0, 0}, 210 - width},
        {kJustRight, Rect{0, 0, 30, 0}, 180 - width},
    };
    // The same view serves all the cases, so each sets both inset and justification and nothing is
    // left over from the one before.
    for (const Case& c : cases) {
        fText->SetTextInset(c.inset);
        fText->SetJustification(c.justification, true);
        Repaint();
        const std::vector<int> columns = ColumnsOf(40);
        ASSERT_FALSE(columns.empty());
        EXPECT_NEAR(columns.front(), c.expectedLeft, 2) << c.justification << " " << c.inset.left;
        EXPECT_LE(columns.back(), c.expectedLeft + width) << c.justification;
    }
}

TEST_F(StaticTextTest, DrawTextInRectUsesTheForeColourAndTheDropShadowDrawsWithIt) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    auto* shadow = new TDropShadowTextBehavior;
    shadow->SetShadowColor(42);
    fText->AddBehavior(shadow);
    Repaint();
    const std::vector<int> ink = ColumnsOf(40);
    const std::vector<int> shade = ColumnsOf(42);
    ASSERT_FALSE(ink.empty());
    ASSERT_FALSE(shade.empty());
    EXPECT_LT(shade.front(), ink.front()) << "one pixel to the left";
}

// Texts break their lines at carriage returns as at line feeds (a return and a feed together
// make one break): a heading, two returns and a title stand on three lines, not on one
// with the returns drawn as blanks.
TEST_F(StaticTextTest, CarriageReturnsBreakTheLines) {
    if (!HaveFonts()) GTEST_SKIP() << "no font file";
    const pixel::Font& font = GetStyleFont(&fText->GetTextStyle());
    const int line = font.height();
    struct Case {
        const char* text;
        int lines;
        const char* widest;
    };
    // Two returns in a row leave an empty line between the words, hence three lines; a return with
    // a feed counts once.
    const Case cases[] = {
        {"Advisor\r\rAdvisor", 3, "Advisor"},
        {"One\rtwo", 2, "One"},
        {"One\r\ntwo", 2, "One"},
        {"One\ntwo", 2, "One"},
        {"One two", 1, "One two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fText->SetText(c.text, false);
        Repaint();
        int lowest = -1;
        int rightmost = -1;
        for (int y = 10; y < 70; ++y)
            for (int x = 10; x < 210; ++x)
                if (Pixel(100 + x, 50 + y) == 40) {
                    lowest = std::max(lowest, y);
                    rightmost = std::max(rightmost, x);
                }
        ASSERT_GE(lowest, 0);
        // The lowest ink must fall within the last expected line. With a line height of 15 and
        // three lines, that is rows 40 to 54.
        EXPECT_GE(lowest, 10 + (c.lines - 1) * line) << "the last line stands below the others";
        EXPECT_LT(lowest, 10 + c.lines * line);
        EXPECT_LE(rightmost, 10 + font.textWidth(c.widest) + 1) << "no line holds two lines' words";
    }
    auto* view = new TTEView;
    view->ITEView(0, fWindow, {0, 0}, {200, 100}, 0, 0, Rect{0, 0, 0, 0}, fText->GetTextStyle(), kJustCenter, 0, 0);
    view->SetText("Advisor\r\rAdvisor");
    EXPECT_EQ(view->GetTextHeight(), 3 * line) << "measured as drawn";
}

TEST_F(StaticTextTest, TextHeightCountsTheWrappedLines) {
    auto* view = new TTEView;
    view->ITEView(0, fWindow, {0, 0}, {60, 100}, 0, 0, Rect{2, 2, 2, 2}, TextStyle{kSystemFont, 0, 12, 0}, kJustCenter,
                  0, 0);
    EXPECT_EQ(view->GetJustification(), kJustCenter);
    const int line = GetStyleFont(&view->GetTextStyle()).height();
    // An empty text has no lines at all, so its height is zero and not one line.
    view->SetText("");
    EXPECT_EQ(view->GetTextHeight(), 0);
    view->SetText("One");
    EXPECT_EQ(view->GetTextHeight(), line);
    view->SetText("One\ntwo");
    EXPECT_EQ(view->GetTextHeight(), 2 * line);
    const std::string longText = "many words that cannot all stand on one narrow line";
    view->SetText(longText.c_str());
    // The wrapping width is the view's 60 less the insets of 2 on the left and right, which gives
    // 56.
    EXPECT_EQ(view->GetTextHeight(), pixel::MeasureTextHeight(GetStyleFont(&view->GetTextStyle()), longText, 56,
                                                              pixel::kTextWordBreak | pixel::kTextCenter));
    // Makes sure the text really wrapped, since the comparison above would also hold for a single
    // line.
    EXPECT_GT(view->GetTextHeight(), 2 * line);
    EXPECT_EQ(view->TextEnd(), 1);
}

} // namespace

} // namespace picture_text_test
