// The small widgets of the unit tool bars and the city screen: the placard's count and
// its visibility, the army placard's pictures, the numbered arrow's halves, the icon bar's
// spacing and the numbered item's number.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../framework/ViewTestSupport.h"
#include "support/paths/TestPaths.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "engine/SimMgr.h"
#include "framework/Command.h"
#include "services/GameObjects.h"
#include "screens/toolbar/IconBar.h"
#include "screens/toolbar/UnitButtons.h"
#include "screens/toolbar/UnitToolbars.h"

namespace unit_widgets_test {

namespace {

// A view that records the events that reach it with their sources.
class TEventLog : public TView {
public:
    // The event is recorded and not passed on, so this view is the end of the chain. The source is
    // kept as a bare pointer that the log does not own.
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent*) override {
        events.push_back({eventNumber, source});
    }
    // One event as it arrived: its number and the view that sent it.
    struct Heard {
        std::int32_t event;
        TEventHandler* source;
    };
    std::vector<Heard> events;
};

// Gives each test an open window whose first drawing is already done, so an update region seen
// later was caused by the test itself.
class UnitWidgets : public ViewFixture {
protected:
    UnitWidgets() {
        fWindow = MakeWindow({100, 60}, {200, 200});
        fWindow->Open();
        fHeadless.drain();
    }

    // The area of the window still waiting to be redrawn, in canvas coordinates. It is empty again
    // once the queue has been drained.
    pixel::Region Pending() { return fHosts.manager().updateRegion(fWindow->GetHost()->GetHostId()); }

    TWindow* fWindow;
};

TEST_F(UnitWidgets, APlacardIsShownWhileItCountsAndRedrawsOnlyItsNumber) {
    auto* placard = MakeView<TPlacard>(fWindow, {20, 30}, {40, 50}, 1);
    // Finishing the creation is what hides the placard, as its count is still 0.
    placard->FinishCreate(0);
    EXPECT_FALSE(placard->IsShown()) << "hidden at count 0";
    placard->SetCount(5, true);
    EXPECT_TRUE(placard->IsShown());
    placard->SetCount(0, true);
    EXPECT_FALSE(placard->IsShown());

    placard->SetCount(5, true);
    // Becoming visible asks for a redraw of its own. It is drained first, so that the next region
    // holds only what the change of number caused.
    fHeadless.drain();
    ASSERT_TRUE(Pending().isEmpty());
    // The placard stays visible from 5 to 7, so only the number needs drawing. Left is 100 + 20 +
    // 40 / 2 - 10 = 130 and right 150. Top is 60 + 30 + 50 - 12 = 128 and bottom 60 + 30 + 50 - 1
    // = 139.
    placard->SetCount(7, true);
    // The number's area: left width / 2 - 10, top height - 12, 20 wide, to height - 1, on
    // the canvas (window at 100, 60; placard at 20, 30).
    EXPECT_EQ(Pending(), pixel::Region(Rect{130, 128, 150, 139}));
    fHeadless.drain();
    placard->SetCount(7, true);
    EXPECT_TRUE(Pending().isEmpty()) << "the same count changes nothing";
}

TEST(Placard, TheCountStartsFurtherLeftAsItGrowsADigit) {
    // The width is 40, so the middle is 20. One digit starts 2 left of it and each further digit
    // moves the start 4 more: 9 gives 18, 10 and 99 give 14, and 100 gives 10.
    const struct {
        std::int16_t count;
        std::int16_t left;
    } cases[] = {{9, 20 - 2}, {10, 20 - 6}, {99, 20 - 6}, {100, 20 - 10}};
    for (const auto& c : cases) EXPECT_EQ(TPlacard::CountLeft(c.count, 40), c.left) << c.count;
}

TEST_F(UnitWidgets, ANumberedArrowSendsOnlyAReleaseOverAHalf) {
    // The log is the arrow's superview, so whatever the arrow sends goes up the chain into it.
    auto* log = MakeView<TEventLog>(fWindow, {0, 0}, {100, 100}, 1);
    auto* arrow = MakeView<TNumberedArrowButton>(log, {10, 10}, {11, 41}, 1);
    // The button is 11 by 41, so row 20 is the middle line and belongs to neither half, nor does
    // row 0. Its last row is 40, which puts a release at 41 outside. The half under the release
    // decides, not the half that was pressed.
    const struct {
        const char* name;
        Point press;
        Point release;
        std::vector<std::int32_t> sent;
    } cases[] = {
        {"upper half", {5, 10}, {5, 10}, {kArrowUpEvent}},
        {"lower half", {5, 30}, {5, 30}, {kArrowDownEvent}},
        {"on the middle line", {5, 20}, {5, 20}, {}},
        {"on the top edge", {5, 0}, {5, 0}, {}},
        {"below the button", {5, 10}, {5, 41}, {}},
        {"upper half slid to the lower half", {5, 10}, {5, 30}, {kArrowDownEvent}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->events.clear();
        // The first argument is the stage of the tracking: 0 for the press, 1 for a move, 2 for
        // the release. Events from all three stages would be logged, so the check also shows that
        // the first two send nothing.
        arrow->TrackMouse(0, nullptr, c.press, c.press, true);
        arrow->TrackMouse(1, nullptr, c.press, c.release, true);
        arrow->TrackMouse(2, nullptr, c.press, c.release, false);
        std::vector<std::int32_t> sent;
        for (const auto& heard : log->events) {
            EXPECT_EQ(heard.source, arrow);
            sent.push_back(heard.event);
        }
        EXPECT_EQ(sent, c.sent);
        // Sending an event resets the pressed half. When nothing was sent, the half is the one
        // that HalfAt gives for the release point.
        EXPECT_EQ(arrow->GetPressedHalf(), c.sent.empty() ? arrow->HalfAt(c.release) : TNumberedArrowButton::kNoHalf);
    }
}

TEST_F(UnitWidgets, APressedHalfFollowsThePointer) {
    auto* arrow = MakeView<TNumberedArrowButton>(fWindow, {10, 10}, {11, 41}, 1);
    arrow->TrackMouse(0, nullptr, {5, 5}, {5, 5}, true);
    EXPECT_EQ(arrow->GetPressedHalf(), TNumberedArrowButton::kUpperHalf);
    arrow->TrackMouse(1, nullptr, {5, 5}, {5, 35}, true);
    EXPECT_EQ(arrow->GetPressedHalf(), TNumberedArrowButton::kLowerHalf);
    // The row 35 is still in the lower half, but x 30 is beyond the width of 11, so no half is
    // pressed.
    arrow->TrackMouse(1, nullptr, {5, 35}, {30, 35}, true);
    EXPECT_EQ(arrow->GetPressedHalf(), TNumberedArrowButton::kNoHalf);
}

// --- the army placard ---------------------------------------------------------------------------

class ArmyPlacards : public UnitWidgets {
protected:
    // The pictures of army placards depend on both the technology manager and the local power, so
    // each test gets new managers of both kinds. The earlier ones are kept to be put back.
    ArmyPlacards() {
        fPrevious = GameManager(GameManagerKind::kTech);
        fTech = new TTechMgr();
        SetGameManager(GameManagerKind::kTech, fTech);
        fPreviousSim = gSimMgr;
        gSimMgr = new TSimMgr();
    }
    ~ArmyPlacards() override {
        // The shared pointer is put back before the manager is freed, so it never points at a
        // freed object.
        SetGameManager(GameManagerKind::kTech, fPrevious);
        fTech->Free();
        FreeObject(gSimMgr);
        gSimMgr = fPreviousSim;
    }
    // The digit in the tag tells the placard its class, so "pic3" asks for the picture of class 3.
    TArmyPlacard* Placard(const char (&tag)[5]) {
        auto* placard = MakeView<TArmyPlacard>(fWindow, {0, 0}, {42, 53}, 1);
        placard->SetId(MakeId(tag));
        return placard;
    }

    TObject* fPrevious;
    TTechMgr* fTech;
    TSimMgr* fPreviousSim;
};

TEST_F(ArmyPlacards, ACountOfNoneOrLessShowsTheGreyedPicture) {
    gSimMgr->fLocalPower = 2;
    TArmyPlacard* placard = Placard("pic3");
    EXPECT_EQ(placard->GetCount(), -1) << "until the tool bar sets it";
    // Class 3 gives 1220 + 3 = 1223 while units are counted. Both 0 and -1 give the greyed 1253,
    // yet GetCount still returns -1 as it was set.
    const struct {
        std::int16_t count;
        std::int16_t picture;
    } cases[] = {{0, 1220 + 3 + 30}, {2, 1220 + 3}, {-1, 1220 + 3 + 30}};
    for (const auto& c : cases) {
        placard->SetCount(c.count, true);
        EXPECT_EQ(placard->GetPictureId(), c.picture) << c.count;
        EXPECT_EQ(placard->GetCount(), c.count);
    }
}

// The count is drawn in colour code 5 (palette index 0x28) over its shadow: none for 0, "-1"
// for -1, at the placard's bottom right.
TEST_F(ArmyPlacards, NoCountDrawsNoNumberAndMinusOneDrawsIt) {
    TArmyPlacard* placard = Placard("pic1");
    placard->SetLocation({20, 20}, false);
    // Goes over the whole 200 by 200 window, counts the pixels in the number's colour and returns
    // their bounds through the box. The box starts inside out so that the first pixel found sets
    // all four sides. Right and bottom are one past the last pixel.
    const auto numberPixels = [&](Rect* box) {
        int n = 0;
        *box = Rect{9999, 9999, -1, -1};
        for (int y = 60; y < 60 + 200; ++y)
            for (int x = 100; x < 100 + 200; ++x)
                if (Pixel(x, y) == 0x28) {
                    ++n;
                    box->left = std::min<std::int16_t>(box->left, static_cast<std::int16_t>(x));
                    box->top = std::min<std::int16_t>(box->top, static_cast<std::int16_t>(y));
                    box->right = std::max<std::int16_t>(box->right, static_cast<std::int16_t>(x + 1));
                    box->bottom = std::max<std::int16_t>(box->bottom, static_cast<std::int16_t>(y + 1));
                }
        return n;
    };
    Rect box;
    placard->SetCount(0, true);
    fHeadless.drain();
    EXPECT_EQ(numberPixels(&box), 0);
    placard->SetCount(-1, true);
    fHeadless.drain();
    // With no pixel found the box would still be inside out and the bounds below would mean
    // nothing, so the test stops here in that case.
    ASSERT_GT(numberPixels(&box), 0);
    // The placard stands at (120, 80) on the canvas, 42 x 53: the text ends one pixel left
    // of its right edge and stands on the baseline three pixels above its bottom.
    EXPECT_LE(box.right, 120 + 42 - 1);
    // The middle of the placard is at x 120 + 21 = 141 and y 80 + 26 = 106, so the number must lie
    // wholly in the lower right quarter.
    EXPECT_GT(box.left, 120 + 42 / 2);
    EXPECT_LE(box.bottom, 80 + 53 - 2);
    EXPECT_GT(box.top, 80 + 53 / 2);
}

// Class 8 of every power starts as unit type 24: picture 1244. A machine that plays no great
// power, or a power number out of the table, takes offset 0 instead of reading outside it.
TEST_F(ArmyPlacards, ThePictureFollowsTheLocalPowersTableAndNoPowerTakesOffsetZero) {
    TArmyPlacard* placard = Placard("pic8");
    // Powers 0 to 6 are in the table and give offset 24, so the picture is 1244. The values -1 and
    // 7 are the first ones outside on either side.
    const struct {
        std::int16_t power;
        std::int16_t picture;
    } cases[] = {{3, 1244}, {0, 1244}, {6, 1244}, {-1, 1220}, {7, 1220}, {9, 1220}, {-300, 1220}};
    for (const auto& c : cases) {
        gSimMgr->fLocalPower = c.power;
        // Setting the same count twice changes nothing, so the count goes to 0 first. The step to
        // 4 then makes the placard work out its picture again for the new power.
        placard->SetCount(0, false);
        placard->SetCount(4, true);
        EXPECT_EQ(placard->GetPictureId(), c.picture) << c.power;
        EXPECT_EQ(PlacardOffset(c.power, 8), c.picture - 1220) << c.power;
    }
    // The class is checked as well as the power: for a valid power, classes 10 and -1 also give 0.
    EXPECT_EQ(PlacardOffset(3, 10), 0) << "a class out of the table";
    EXPECT_EQ(PlacardOffset(3, -1), 0);
}

// --- icon bars and numbered items ---------------------------------------------------------------

TEST(IconBar, IconsSpreadOverTheWidthAtMost32ApartAndNoCountDrawsNothing) {
    // The rows agree with width / (count + 1), capped at 32: 96 / 6 = 16, 200 / 3 is cut to 32,
    // and 10 / 2 = 5. A count of -1 would make the divisor 0, so counts of 0 and below give 0
    // without dividing.
    const struct {
        std::int16_t count;
        int width;
        std::int16_t spacing;
    } cases[] = {{5, 96, 16}, {2, 200, 32}, {1, 10, 5}, {0, 96, 0}, {-1, 96, 0}, {-5, 96, 0}};
    for (const auto& c : cases) EXPECT_EQ(TIconBar::Spacing(c.count, c.width), c.spacing) << c.count;
}

TEST_F(UnitWidgets, AnIconBarTakesItsIconFromThePictureAndDrawsNothingForMinusOne) {
    auto* bar = new TIconBar();
    // Picture 703 becomes icon 3, so icons are counted from 700. The last argument is the starting
    // count.
    bar->IIconBar(fWindow, {10, 10}, {96, 24}, 0, 0, 703, 5);
    EXPECT_EQ(bar->GetIcon(), 3);
    EXPECT_EQ(bar->GetCount(), 5);
    fWindow->ForceRedraw();
    fHeadless.drain();
    // The spacing is noted while drawing, so it has a value only after the redraw has run: 96 / (5
    // + 1) = 16.
    EXPECT_EQ(bar->GetLastSpacing(), 16);
    bar->SetCountAndRedraw(-1, true);
    fHeadless.drain(); // would divide by zero before testing the count
    // The old value remains because the drawing stopped before working out a new spacing.
    EXPECT_EQ(bar->GetLastSpacing(), 16) << "nothing drawn";
}

TEST(NumberedItem, TheNumberStandsFurtherFromTheRightEdgeAsItGrows) {
    // Each digit takes 8: one digit gives 8, two give 16, three give 24. The sign is not counted,
    // so -3 is placed like 3.
    const struct {
        std::int16_t number;
        std::int16_t inset;
    } cases[] = {{7, 8}, {9, 8}, {10, 16}, {42, 16}, {99, 16}, {100, 24}, {120, 24}, {-3, 8}};
    for (const auto& c : cases) EXPECT_EQ(TNumberedItem::NumberInset(c.number), c.inset) << c.number;
}

// --- the HQ button ----------------------------------------------------------------------------------

TEST_F(UnitWidgets, AnHQButtonShowsItsStatesPictureWhenOffAndIsDisabledInStateTwo) {
    auto* button = MakeView<THQButton>(fWindow, {0, 0}, {30, 30}, 1);
    button->SetPicture(1500, false);
    button->FinishCreate(0);
    // State 0 comes last on purpose: it shows that the button is enabled again after state 2, and
    // the turn-on event below then starts from state 0. The pictures are counted from 1500, with
    // 1502 for state 1 and 1503 for state 2.
    const struct {
        std::int16_t state;
        std::int16_t picture;
        bool enabled;
    } cases[] = {{1, 1502, true}, {2, 1503, false}, {0, 1500, true}};
    for (const auto& c : cases) {
        button->SetState(c.state);
        EXPECT_EQ(button->GetPictureId(), c.picture) << c.state;
        EXPECT_EQ(button->IsEnabled(), c.enabled) << c.state;
    }
    // Picture 1501, the one the states skip, is for the button when it is on. Turning it off
    // brings back the picture of its state.
    button->DoEvent(kEventTurnOn, nullptr, nullptr);
    EXPECT_EQ(button->GetPictureId(), 1501);
    button->DoEvent(kEventTurnOff, nullptr, nullptr);
    EXPECT_EQ(button->GetPictureId(), 1500);
    button->SetState(2);
    button->SetOnIfEnabled(1, false);
    EXPECT_EQ(button->GetValue(), 0) << "a disabled button stays off";
}

// --- the pictures and the cursor the tool bars ask for ------------------------------------------------

// The numbers in the first column of one of the asset manifests.
std::set<int> ManifestNumbers(const std::string& name) {
    // A file that cannot be opened gives an empty set and no error, so callers must check for that
    // themselves.
    std::ifstream file(std::string(KV_SOURCE_DIR) + "/assets/" + name);
    std::set<int> numbers;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        int number = 0;
        // A line that does not start with a number, such as a heading, is passed over.
        if (fields >> number) numbers.insert(number);
    }
    return numbers;
}

TEST(UnitBarAssets, EveryPlacardPortraitArrowAndCursorTheBarsAskForIsListed) {
    const std::set<int> pictures = ManifestNumbers("pictures.tsv");
    // Without this stop, a missing manifest would be reported as one failure for every picture
    // below.
    ASSERT_FALSE(pictures.empty());
    // A placard shows 1220 + the unit type of its class (any type a saved table may hold),
    // greyed 30 further on.
    for (int type = 0; type < kUnitTypeCount; ++type) {
        // Every unit type is checked, not just those in use at the start. Type 24, for example,
        // needs 1244 here and the greyed 1274 on the next line.
        EXPECT_EQ(pictures.count(TArmyPlacard::kFirstPicture + type), 1u) << type;
        EXPECT_EQ(pictures.count(TArmyPlacard::kFirstPicture + TArmyPlacard::kGreyedOffset + type), 1u) << type;
    }
    for (int kind = 0; kind <= 8; ++kind) EXPECT_EQ(pictures.count(1080 + kind), 1u) << "portrait " << kind;
    for (const int strip : {1372, 750, 751, 803}) EXPECT_EQ(pictures.count(strip), 1u) << strip;
    for (int icon = 700; icon <= 722; ++icon) EXPECT_EQ(pictures.count(icon), 1u) << icon;
    EXPECT_EQ(ManifestNumbers("cursors.tsv").count(TNumberedArrowButton::kUpDownCursor), 1u);
}

} // namespace

} // namespace unit_widgets_test
