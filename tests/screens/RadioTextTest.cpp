// The radio text list: selecting by tag (with and without redrawing the lines whose flag
// changes), stacking new lines, a click that selects and a press released outside that
// does not, and the bands the lines are drawn on.

#include "screens/setup/RadioText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "screens/ViewMgr.h"
#include "framework/Window.h"
#include "gfx/QuickDraw.h"
#include "gfx/ResourceMgr.h"
#include "screens/ViewHelpers.h"
#include "support/paths/TestPaths.h"

namespace radio_text_test {

namespace {

// A line that counts its immediate redraws.
class TCountingRadioText : public TRadioText {
public:
    void RedrawNow() override {
        ++redraws;
        TRadioText::RedrawNow();
    }
    int redraws = 0;
};

// The screen's picture under the list: plain white.
class TBackdrop : public TView {
public:
    void Draw(const Rect&) override {
        PmForeColor(0);
        const Rect all{0, 0, GetSize().h, GetSize().v};
        PaintRect(&all);
    }
};

class RadioTextList : public ViewFixture {
protected:
    RadioTextList() {
        fWindow = MakeWindow(Point{0, 0}, Point{640, 480});
        (new TBackdrop())->IView(0, fWindow, Point{0, 0}, Point{640, 480});
        fCluster = new TRadioTextCluster();
        fCluster->IView(0, fWindow, Point{20, 20}, Point{200, 100});
        fCluster->FinishCreate(0);
        for (int i = 0; i < 3; ++i) {
            auto* line = new TCountingRadioText();
            line->IStaticText(fCluster, Point{0, static_cast<std::int16_t>(20 * i)}, Point{200, 18}, 5, 5, -1, 1);
            line->SetId(MakeId("lin0") + i);
            line->fRefCon = 10 + i;
            line->SetEnable(true, false);
            fLines.push_back(line);
        }
        fWindow->Open();
        fHeadless.drain();
    }
    std::vector<bool> Flags() const {
        std::vector<bool> flags;
        for (const TRadioText* line : fLines) flags.push_back(line->IsSelected());
        return flags;
    }
    std::vector<int> Redraws() const {
        std::vector<int> counts;
        for (const TCountingRadioText* line : fLines) counts.push_back(line->redraws);
        return counts;
    }

    TWindow* fWindow = nullptr;
    TRadioTextCluster* fCluster = nullptr;
    std::vector<TCountingRadioText*> fLines;
};

TEST_F(RadioTextList, SelectingByTagSetsOneFlagAndRedrawsOnlyTheLinesThatChanged) {
    EXPECT_EQ(fCluster->GetSelection(), TRadioTextCluster::kNoSelection);
    EXPECT_EQ(fCluster->SelectedLine(), nullptr);
    struct Case {
        const char* name;
        std::int32_t tag;
        bool redraw;
        std::int32_t selection;
        std::vector<bool> flags;
        std::vector<int> redraws; // counted from the start
    };
    const Case cases[] = {
        {"first selection, quietly", MakeId("lin1"), false, MakeId("lin1"), {false, true, false}, {0, 0, 0}},
        {"another, redrawn: the two that changed", MakeId("lin2"), true, MakeId("lin2"), {false, false, true},
         {0, 1, 1}},
        {"the same again: nothing, not even a redraw", MakeId("lin2"), true, MakeId("lin2"), {false, false, true},
         {0, 1, 1}},
        {"a tag no line has: unchanged", MakeId("zzzz"), true, MakeId("lin2"), {false, false, true}, {0, 1, 1}},
        {"nada clears every line", TRadioTextCluster::kNoSelection, true, TRadioTextCluster::kNoSelection,
         {false, false, false}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fCluster->SetSelection(c.tag, c.redraw);
        EXPECT_EQ(fCluster->GetSelection(), c.selection);
        EXPECT_EQ(Flags(), c.flags);
        EXPECT_EQ(Redraws(), c.redraws);
    }
}

TEST_F(RadioTextList, AddedLinesStackTwoPixelsApartOrGoWhereTheyAreTold) {
    auto* empty = new TRadioTextCluster();
    empty->IView(0, fWindow, Point{300, 20}, Point{150, 200});
    empty->FinishCreate(0);
    TRadioText* first = empty->AddRadioText(MakeId("pro0"), 0, "First", 15, -1);
    TRadioText* second = empty->AddRadioText(MakeId("pro1"), 1, "Second", 15, -1);
    TRadioText* placed = empty->AddRadioText(MakeId("pro2"), 2, "Placed", 10, 60);
    TRadioText* after = empty->AddRadioText(MakeId("pro3"), 3, "After", 15, -1);
    EXPECT_EQ(first->GetLocation(), (Point{0, 0}));
    EXPECT_EQ(second->GetLocation(), (Point{0, 17}));
    EXPECT_EQ(placed->GetLocation(), (Point{0, 60}));
    EXPECT_EQ(after->GetLocation(), (Point{0, 72})) << "below the lowest line, not the last added";
    EXPECT_EQ(first->GetSize(), (Point{150, 15}));
    EXPECT_EQ(placed->fRefCon, 2);
    EXPECT_TRUE(placed->IsEnabled());
    std::string text;
    placed->GetText(text);
    EXPECT_EQ(text, "Placed");
    empty->SetSelection(MakeId("pro1"), false);
    EXPECT_EQ(empty->SelectedLine(), second);
}

TEST_F(RadioTextList, AClickSelectsItsLineAndAPressReleasedOutsideDoesNot) {
    fCluster->SetSelection(MakeId("lin0"), false);
    // Line 1 is at (20, 40) on the screen.
    Click(100, 45);
    fHeadless.drain();
    EXPECT_EQ(fCluster->GetSelection(), MakeId("lin1"));
    EXPECT_EQ(Flags(), (std::vector<bool>{false, true, false}));

    Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, 100, 65));
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseMove, 400, 300));
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, 400, 300));
    fHeadless.drain();
    EXPECT_EQ(fCluster->GetSelection(), MakeId("lin1"));
    EXPECT_EQ(fLines[2]->GetValue(), 0) << "no longer pressed";
}

TEST_F(RadioTextList, TheSelectedLineStandsOnItsBandAndTheOthersOnNothing) {
    fCluster->SetBandColors(75, 73);
    fCluster->SetSelection(MakeId("lin1"), true);
    fHeadless.drain();
    // The right end of each line, clear of its text.
    const auto band = [&](int line) { return Pixel(215, 20 + 20 * line + 9); };
    EXPECT_EQ(band(1), TViewMgr::NationColorIndex(73));
    EXPECT_EQ(band(0), 0);
    EXPECT_EQ(band(2), 0);
    // A line held down shows the pressed band.
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, 100, 65));
    fHeadless.drain();
    EXPECT_EQ(band(2), TViewMgr::NationColorIndex(75));
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, 100, 65));
    fHeadless.drain();
    EXPECT_EQ(fCluster->GetSelection(), MakeId("lin2"));
    EXPECT_EQ(band(2), TViewMgr::NationColorIndex(73));
    EXPECT_EQ(band(1), 0);
}

// With the game's palette the selected band of the new-world screen is dark: the line's
// letters turn light on it (the colours the screen chose come back for the line's next
// drawing off the band); on the light pressed band they keep those colours.
TEST_F(RadioTextList, OnADarkBandTheLettersAreLight) {
    TResourceMgr resources;
    TResourceMgr* const previous = gResourceMgr;
    gResourceMgr = &resources;
    ASSERT_NE(resources.OpenPictureLibrary(std::string(KV_GAME_DIR) + "/pictures.kpk"), nullptr);
    ASSERT_NE(resources.GetGamePaletteEntries(), nullptr);
    for (TRadioText* line : fLines) {
        line->SetText("Introductory", false);
        SetDropShadowTextStyle(line, 0, 12, 3, 4); // the new-world screen's colours
    }
    const TextStyle chosen = fLines[1]->GetTextStyle();
    fCluster->SetBandColors(75, 73);
    const auto whiteIn = [&](int line) {
        int n = 0;
        for (int y = 20 + 20 * line; y < 38 + 20 * line; ++y)
            for (int x = 20; x < 220; ++x) n += Pixel(x, y) == 0;
        return n;
    };
    fCluster->SetSelection(MakeId("lin1"), true);
    fHeadless.drain();
    EXPECT_GT(whiteIn(1), 20) << "light letters on the dark selected band";
    EXPECT_EQ(fLines[1]->GetTextStyle(), chosen);
    // Pressed, line 2 stands on the light band: its letters keep the screen's colours.
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, 100, 65));
    fHeadless.drain();
    EXPECT_EQ(whiteIn(2), 0);
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, 100, 65));
    fHeadless.drain();
    EXPECT_GT(whiteIn(2), 20);
    gResourceMgr = previous;
}

} // namespace

} // namespace radio_text_test
