// The view manager's windows: the notice, the numbered windows answering the dismissing
// button's tag, the reward window, the text query, screens held during a pose, the notice
// kinds of the phases and the nation colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>
#include <string>

#include "BuiltTemplates.h"
#include "ViewMgrTestSupport.h"
#include "gfx/Pack.h"
#include "gfx/PackFormat.h"
#include "support/paths/TestPaths.h"
#include "economy/GreatPower.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "framework/EditText.h"
#include "framework/ScrollView.h"
#include "framework/NumberText.h"
#include "framework/StaticText.h"
#include "framework/TextCheckBox.h"
#include "screens/setup/CheatViews.h"

namespace view_mgr_window_test {

namespace {

// The content of a window: it logs what it is given.
class TRecordingContent : public TView, public IWindowContent {
public:
    // Keeps a copy of the counts, so a test can compare them after the caller's array has changed.
    void SetUpWithArmyCounts(const std::array<std::int16_t, 10>& counts) override { armyCounts = counts; }
    // Appends, so repeated or extra calls would show in the vector and not only the last value.
    void SetUpWith(std::int32_t value) override { values.push_back(value); }
    // The braces zero the ten counts, so a report that never reaches the view compares unequal to
    // one with any nonzero count.
    std::array<std::int16_t, 10> armyCounts{};
    std::vector<std::int32_t> values;
};

// Posing a window blocks the test until something dismisses it, so these tests first post tasks to
// the headless loop and then make the posing call. The tasks run in posting order while the window
// is up: the ones that look come first, the click that ends the pose comes last. A dismissed
// window is freed, so tasks copy what they see into locals, and the checks after the call use
// those copies.
class ViewMgrWindowTest : public ViewMgrFixture {
protected:
    // Templates are only registered here; each one is built afresh whenever the view manager asks
    // for its number. A test may replace one by registering the number again, or erase it to play
    // a missing template. The base fixture clears the table at both ends, so nothing carries over
    // to the next test.
    ViewMgrWindowTest() {
        // The notice: its picture, coat of arms, heading, text and two buttons.
        Window(TViewMgr::kNoticeWindow, {390, 282}, [](TWindow* window) {
            Add<TPicture>(window, "DLOG", {0, 0}, {390, 282});
            Add<TPicture>(window, "coat", {10, 10}, {84, 125});
            Add<TStaticText>(window, "titl", {100, 10}, {280, 40});
            Add<TTEView>(window, "info", {100, 60}, {280, 150});
            Button(window, "okay", {100, 240});
            // Cancel starts hidden, so a test that finds it shown knows the notice itself turned
            // it on.
            Button(window, "cncl", {200, 240})->SetShown(false, false);
        });
        // The army report: a content view and two dismissing buttons.
        Window(TViewMgr::kArmyReportWindow, {300, 200}, [](TWindow* window) {
            // The view manager hands its data to this view, so the class implements IWindowContent
            // beside TView. The "DLOG" id is how the tests find it again.
            auto* content = new TRecordingContent();
            content->IView(0, window, Point{0, 0}, Point{300, 150});
            content->SetId(MakeId("DLOG"));
            Button(window, "okay", {20, 170});
            // A second dismissing button besides "okay", so the answer can be seen to depend on
            // which one was clicked.
            Button(window, "move", {120, 170});
        });
    }

    // New windows go to the front of the list and the main window stays behind them, so the front
    // is the posed window while a pose runs and Main() once it is over. Null when no window
    // exists.
    TWindow* Newest() { return gWindowList.empty() ? nullptr : gWindowList.front(); }
    // Compares addresses without following the pointer, so it may be asked about a window that has
    // already been freed.
    bool Exists(TWindow* window) {
        return std::find(gWindowList.begin(), gWindowList.end(), window) != gWindowList.end();
    }
    // Clicks the view of the newest window when the pose has begun (after what is posted).
    void ClickLater(const std::string& tag) {
        // The tag is captured by value because the task runs after ClickLater has returned. The
        // window is looked up only inside the task, since at posting time the posed window does
        // not exist yet.
        fHeadless.loop().post([this, tag] {
            TWindow* window = Newest();
            ASSERT_NE(window, nullptr);
            TView* view = window->FindSubView(IdOf(tag));
            ASSERT_NE(view, nullptr);
            // On() adds the window's place to the view's, and aims 5 pixels inside the corner. For
            // "okay" at (100, 240) in a notice placed at (125, 99) the click lands on (230, 344).
            // This works only once the window has been placed, another reason to compute it during
            // the pose.
            const Point at = On(view);
            Click(at.h, at.v);
        });
    }
};

// The fourth argument of ShowNoticeText is the kind of notice. It picks both the board and the
// first word of the heading: kind 1 gives picture 9423 and string 10057/1, "Battle", which fills
// the "[1]" of string 10057/3, "[1] notice".
TEST_F(ViewMgrWindowTest, ANoticeShowsItsKindHeadingAndCoatAndAnswersWhetherItWasCancelled) {
    struct Case {
        const char* name;
        bool withCancel;
        const char* click;
        bool answer;
    };
    // Offering Cancel does not change what OK answers; only a click on Cancel gives false.
    const Case cases[] = {
        {"okay", false, "okay", true},
        {"cancel offered and taken", true, "cncl", false},
        {"cancel offered, okay taken", true, "okay", true},
    };
    // The coat of arms follows the local power, so it has to be set before the notice is built.
    // Power 2 gives picture 9502.
    gSimMgr->fLocalPower = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWindow* window = nullptr;
        bool cancelShown = false;
        // Capturing by reference is sound because the locals outlive the pose: ShowNoticeText
        // returns only after this task and the click have run.
        fHeadless.loop().post([&] {
            window = Newest();
            ASSERT_NE(window, nullptr);
            // A 390 x 282 window in the 640 x 480 frame: (640 - 390) / 2 = 125 and (480 - 282) / 2
            // = 99.
            EXPECT_EQ(window->GetLocation(), (Point{125, 99})) << "centred";
            EXPECT_EQ(dynamic_cast<TPicture*>(window->FindSubView(MakeId("DLOG")))->GetPictureId(), 9423);
            EXPECT_EQ(dynamic_cast<TPicture*>(window->FindSubView(MakeId("coat")))->GetPictureId(), 9502);
            EXPECT_EQ(dynamic_cast<TStaticText*>(window->FindSubView(MakeId("titl")))->Text(),
                      "Battle notice\r\rThe Title");
            EXPECT_EQ(dynamic_cast<TStaticText*>(window->FindSubView(MakeId("info")))->Text(), "The text");
            cancelShown = window->FindSubView(MakeId("cncl"))->IsShown();
        });
        ClickLater(c.click);
        EXPECT_EQ(fVm->ShowNoticeText(3, "The Title", "The text", 1, c.withCancel), c.answer);
        EXPECT_EQ(cancelShown, c.withCancel);
        // The pointer taken during the pose is only looked for in the window list here, never
        // followed.
        EXPECT_FALSE(Exists(window)) << "closed and freed";
    }
}

// The notice a battle side asks (kind 4, the battle board) offers Cancel beside OK: OK
// answers nonzero (the generals deploy), Cancel 0 (the person deploys by hand). During
// automated turns nobody is asked, and the answer is a notice's: OK.
TEST_F(ViewMgrWindowTest, TheDeploymentNoticeOffersCancelAndAnswersWhichButtonDismissedIt) {
    gSimMgr->fLocalPower = 2;
    // Asked through the interface, as a caller that knows only IViewMgr would.
    IViewMgr& views = *fVm;
    for (const char* click : {"okay", "cncl"}) {
        SCOPED_TRACE(click);
        bool cancelShown = false;
        std::int16_t board = 0;
        std::string title;
        std::string text;
        fHeadless.loop().post([&] {
            TWindow* window = Newest();
            ASSERT_NE(window, nullptr);
            board = dynamic_cast<TPicture*>(window->FindSubView(MakeId("DLOG")))->GetPictureId();
            title = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("titl")))->Text();
            text = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("info")))->Text();
            TView* cancel = window->FindSubView(MakeId("cncl"));
            // Shown alone is not enough: the template hides the button, and a button that is shown
            // but disabled could not be clicked.
            cancelShown = cancel->IsShown() && cancel->IsEnabled();
        });
        ClickLater(click);
        const std::int32_t answer = views.AskNotice(4, "Armies Deploy", "We attack.");
        // The answer is checked only as zero or nonzero, which is what callers may rely on; no
        // particular nonzero value is promised.
        EXPECT_EQ(answer != 0, std::string(click) == "okay");
        EXPECT_TRUE(cancelShown);
        EXPECT_EQ(board, TViewMgr::NoticePictureOfKind(4));
        // The test strings hold no word for kind 4, so the "[1]" of "[1] notice" is filled with
        // nothing and the heading begins with a space.
        EXPECT_EQ(title, " notice\r\rArmies Deploy");
        EXPECT_EQ(text, "We attack.");
    }
    // Any nonzero count means automated turns are running. No click is posted from here on,
    // because a call that posed a window would have nothing to dismiss it.
    gAutoTurnCount = 2;
    const std::size_t windows = gWindowList.size();
    EXPECT_NE(views.AskNotice(4, "Armies Deploy", "Nobody is asked"), 0);
    EXPECT_EQ(gWindowList.size(), windows) << "no notice was built";
}

// A text taller than the notice's text view scrolls inside the view's place; a short one
// stays as it is, with no bar.
TEST_F(ViewMgrWindowTest, ALongNoticeScrollsAndAShortOneShowsNoBar) {
    std::string longText;
    // Forty lines, each ended by a carriage return as the text views expect, are far more than the
    // 150 pixel high text view can hold.
    for (int line = 1; line <= 40; ++line) longText += "Line " + std::to_string(line) + " of the notice.\r";
    for (const bool tall : {true, false}) {
        SCOPED_TRACE(tall ? "long" : "short");
        TScrollView* scroll = nullptr;
        Point textSize{};
        bool barShown = false;
        fHeadless.loop().post([&] {
            TWindow* window = Newest();
            ASSERT_NE(window, nullptr);
            TView* info = window->FindSubView(MakeId("info"));
            ASSERT_NE(info, nullptr);
            // A long text is moved into a scroll view, which then becomes its superview. A short
            // one still hangs directly in the window, so the cast gives null and the checks below
            // are skipped.
            scroll = dynamic_cast<TScrollView*>(info->GetSuperView());
            textSize = info->GetSize();
            if (scroll != nullptr) {
                EXPECT_EQ(scroll->GetContent(), info);
                // The scroll view takes over the place and size the template gave the text, (100,
                // 60) and 280 x 150, while the text moves to (0, 0) within it. The rest of the
                // notice keeps its layout.
                EXPECT_EQ(scroll->GetLocation(), (Point{100, 60})) << "in the text's place";
                EXPECT_EQ(scroll->GetSize(), (Point{280, 150}));
                EXPECT_EQ(info->GetLocation(), (Point{0, 0})) << "its top shown";
                barShown = scroll->GetScrollBar() != nullptr && scroll->GetScrollBar()->IsShown();
            }
        });
        ClickLater("okay");
        fVm->ShowNoticeText(3, "The Title", tall ? longText : "A short text.", 1, false);
        if (tall) {
            // After the pose the pointer only tells whether there was a scroll view; its size and
            // bar were read while the window was up.
            ASSERT_NE(scroll, nullptr);
            EXPECT_TRUE(barShown);
            // The text gives up 28 pixels of its 280 for the bar and wraps at 252, while its
            // height grows past the 150 that stay visible.
            EXPECT_EQ(textSize.h, 280 - 28) << "room for the bar";
            EXPECT_GT(textSize.v, 150);
        } else {
            EXPECT_EQ(scroll, nullptr);
            // Without scrolling the text keeps the size from its template.
            EXPECT_EQ(textSize, (Point{280, 150}));
        }
    }
}

TEST_F(ViewMgrWindowTest, ANoticeWithoutALocalPowerHidesTheCoatOfArms) {
    // With no local power there is no nation to take a coat from, so the view is hidden rather
    // than left with a stale picture.
    gSimMgr->fLocalPower = -1;
    bool coatShown = true;
    fHeadless.loop().post([&] { coatShown = Newest()->FindSubView(MakeId("coat"))->IsShown(); });
    ClickLater("okay");
    fVm->ShowMessage("A message");
    EXPECT_FALSE(coatShown);
}

TEST_F(ViewMgrWindowTest, NoNoticeDuringAutomatedTurnsAndAMessageBoxUntilTheNoticeWindowExists) {
    // Automated turns must never stop for a person, so each call returns at once with a fixed
    // answer: a notice counts as accepted, even when Cancel was offered, and a question is
    // answered no.
    gAutoTurnCount = 2;
    EXPECT_TRUE(fVm->ShowNoticeText(3, "", "Nobody sees this", 2, true));
    EXPECT_FALSE(fVm->AskQuestion("Q", "Nobody is asked")) << "nobody is asked: no";
    EXPECT_TRUE(Boxes().empty());

    gAutoTurnCount = 0;
    // Without the notice's template the message falls back to the platform's message box, so its
    // text is still seen. The turn count is back at 0, as otherwise nothing would be shown at all.
    TestTemplates().erase(TViewMgr::kNoticeWindow);
    fVm->ShowMessage("Shown in a box");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Shown in a box");
}

TEST_F(ViewMgrWindowTest, ANumberedWindowAnswersTheTagOfTheButtonThatDismissedIt) {
    std::array<std::int16_t, 10> counts{};
    // One nonzero count in the middle tells the passed array from a zeroed one and shows a shift
    // by one place.
    counts[3] = 5;
    TRecordingContent* content = nullptr;
    fHeadless.loop().post([&] { content = dynamic_cast<TRecordingContent*>(Newest()->FindSubView(MakeId("DLOG"))); });
    std::array<std::int16_t, 10> seen{};
    // The counts are copied out in a second task, after the first has found the view and before
    // the click frees it.
    fHeadless.loop().post([&] { seen = content->armyCounts; });
    ClickLater("move");
    EXPECT_EQ(fVm->ShowArmyReport(counts), MakeId("move"));
    EXPECT_EQ(seen, counts) << "the content was set up before the pose";

    // OK answers kCivilianReportKept, and a missing window gives the same answer below, so a
    // caller needs no separate case for a report that could not be shown.
    ClickLater("okay");
    EXPECT_EQ(fVm->ShowArmyReport(counts), TViewMgr::kCivilianReportKept);

    TestTemplates().erase(TViewMgr::kArmyReportWindow);
    EXPECT_EQ(fVm->ShowArmyReport(counts), TViewMgr::kCivilianReportKept) << "no window: the orders stay";
    // Here a missing window answers 0, so each caller gets the answer that changes nothing in its
    // own terms.
    EXPECT_EQ(fVm->PoseConstructionOptions(12), 0) << "no window: nothing is built";
}

TEST_F(ViewMgrWindowTest, TheFlagMenuAndTheQueryWindowArePosedUntilDismissedThenFreed) {
    // Both windows get the same simple template; its one button dismisses them.
    for (const std::int16_t number : {TViewMgr::kFlagOptionsWindow, TViewMgr::kQueryFloaterWindow})
        Window(number, {200, 100}, [](TWindow* window) { Button(window, "cncl", {20, 70}); });
    Point centre{-1, -1};
    Point shown{-1, -1};
    fHeadless.loop().post([&] {
        // The expected place is worked out by the view manager's own CenterInFrame, so the check
        // holds for any window size.
        fVm->CenterInFrame(Newest(), centre);
        shown = Newest()->GetLocation();
    });
    ClickLater("cncl");
    fVm->ShowQueryFloater();
    EXPECT_EQ(shown, centre) << "the query window is centred";
    // Only the main window may remain: the posed one has left the list and no second window was
    // opened.
    EXPECT_TRUE(gWindowList.size() == 1 && gWindowList.front() == Main()) << "and freed";

    bool posed = false;
    // Both conditions are needed: the newest window must not be the main one, and it must hold the
    // button from the template.
    fHeadless.loop().post([&] { posed = Newest() != Main() && Newest()->FindSubView(MakeId("cncl")); });
    ClickLater("cncl");
    fVm->ShowFlagOptions();
    EXPECT_TRUE(posed);
    EXPECT_TRUE(gWindowList.size() == 1 && gWindowList.front() == Main());

    TestTemplates().erase(TViewMgr::kFlagOptionsWindow);
    TestTemplates().erase(TViewMgr::kQueryFloaterWindow);
    // No clicks are posted, so these two calls must return without posing anything.
    fVm->ShowFlagOptions();
    fVm->ShowQueryFloater();
    EXPECT_TRUE(Boxes().empty()) << "without their templates nothing is shown";
}

TEST_F(ViewMgrWindowTest, TheFlagMenuIsClosedAndFreedWhateverDismissedIt) {
    // This version of the menu has no buttons; each round ends the pose by calling Dismiss
    // directly.
    Window(TViewMgr::kFlagOptionsWindow, {200, 100}, [](TWindow*) {});
    // One result names no view and the other a tag that the menu does not hold. The window must be
    // closed and freed for both, so cleaning up cannot depend on recognising the answer.
    for (const std::int32_t result : {kBlankId, MakeId("save")}) {
        SCOPED_TRACE(result);
        fHeadless.loop().post([&] { Newest()->Dismiss(result, 1); });
        fVm->ShowFlagOptions();
        EXPECT_TRUE(gWindowList.size() == 1 && gWindowList.front() == Main());
    }
}

TEST_F(ViewMgrWindowTest, AReportWindowIsPosedThenFreedAndAMissingOneIsReported) {
    Window(1009, {200, 100}, [](TWindow* window) { Button(window, "okay", {20, 70}); });
    ClickLater("okay");
    EXPECT_EQ(fVm->PoseReportWindow(1009), MakeId("okay"));
    EXPECT_TRUE(gWindowList.size() == 1 && gWindowList.front() == Main());
    EXPECT_TRUE(Boxes().empty());
    // No template is registered for 1012. The call answers kNoDismissal, which no button's tag can
    // be mistaken for, and unlike the flag menu it reports the missing window in a message box.
    EXPECT_EQ(fVm->PoseReportWindow(1012), kNoDismissal);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Nil Pointer");
}

TEST_F(ViewMgrWindowTest, AScreenAskedForDuringAPoseIsShownWhenThePoseEnds) {
    Screen(kScreenMap);
    Screen(kScreenTrade);
    fVm->ShowScreen(kScreenTrade, 0);
    // Remembers the view that holds the trade screen, to show that the same one is still in place
    // while the message is up.
    TScreenIncludeView* before = Include();
    std::int16_t during = 0;
    fHeadless.loop().post([&] {
        // The request comes from inside the pose, as a network message or a timer might make it.
        // It is only noted: replacing the screen now would pull the views from under the open
        // window.
        fVm->ShowScreen(kScreenMap, 1);
        during = fVm->CurrentScreen();
        EXPECT_EQ(Include(), before) << "the screen under the window stays";
    });
    ClickLater("okay");
    fVm->ShowMessage("While this is up");
    EXPECT_EQ(during, kScreenTrade);
    // The held request is carried out with both of its arguments, the screen and country 1, before
    // ShowMessage returns.
    EXPECT_EQ(fVm->CurrentScreen(), kScreenMap);
    EXPECT_EQ(fVm->CurrentCountry(), 1);
}

TEST_F(ViewMgrWindowTest, TheRewardWindowShowsTheRewardsPictureVariantAndText) {
    Window(TViewMgr::kRewardWindow, {390, 282}, [](TWindow* window) {
        Add<TPicture>(window, "DLOG", {0, 0}, {390, 282});
        Add<TPicture>(window, "rewa", {10, 10}, {167, 109});
        Add<TStaticText>(window, "info", {10, 130}, {300, 100});
        Button(window, "okay", {150, 250});
    });
    std::int16_t frame = 0, picture = 0;
    std::string text;
    fHeadless.loop().post([&] {
        frame = dynamic_cast<TPicture*>(Newest()->FindSubView(MakeId("DLOG")))->GetPictureId();
        picture = dynamic_cast<TPicture*>(Newest()->FindSubView(MakeId("rewa")))->GetPictureId();
        text = dynamic_cast<TStaticText*>(Newest()->FindSubView(MakeId("info")))->Text();
    });
    ClickLater("okay");
    // Reward 0 in variant 9 settles three things together: the frame 9515, the picture 9494 and
    // the text, string 10060/22 of the fixture.
    fVm->ShowRewardWindow(0, 9);
    EXPECT_EQ(frame, 9515);
    EXPECT_EQ(picture, 9494);
    EXPECT_EQ(text, "A new warship class");
}

TEST_F(ViewMgrWindowTest, TheTextQueryGivesTheEditedTextBackEvenWhenCancelled) {
    Window(TViewMgr::kTextQueryWindow, {300, 120}, [](TWindow* window) {
        Add<TStaticText>(window, "inst", {10, 10}, {280, 20});
        auto* edit = new TEditText();
        edit->IView(0, window, Point{10, 40}, Point{200, 24});
        edit->SetId(MakeId("plan"));
        Button(window, "okay", {10, 90});
        Button(window, "cncl", {100, 90});
    });
    std::string prompt;
    fHeadless.loop().post([&] {
        prompt = dynamic_cast<TStaticText*>(Newest()->FindSubView(MakeId("inst")))->Text();
        // Stands in for typing: it replaces whatever text the query put into the field.
        dynamic_cast<TEditText*>(Newest()->FindSubView(MakeId("plan")))->SetEditText("Eastmarch", false);
    });
    // Cancel still writes the edited text back, so a caller of AskForText cannot tell a cancelled
    // query from an accepted one by the name alone.
    ClickLater("cncl");
    std::string name = "Old name";
    fVm->AskForText("Rename Province:", name);
    EXPECT_EQ(prompt, "Rename Province:");
    EXPECT_EQ(name, "Eastmarch");
}

TEST(ViewMgrTables, NoticeKindsOfThePhases) {
    struct Case {
        std::int32_t phase;
        std::int16_t kind;
    };
    // A phase and its optional twin share a kind, as the two battle reports do with 1. The deal
    // book, newspaper, diplomacy and trade give 0; the city and the map give 2.
    const Case cases[] = {{kPhDealBook, 0},     {kPhNewspaper, 0},       {kOptPhDiplomacy, 0}, {kOptPhTrade, 0},
                          {kPhStratBatReport, 1}, {kOptPhStratBatReport, 1}, {kOptPhCity, 2},    {kPhMap, 2}};
    TSimMgr* previous = gSimMgr;
    // NoticeKindForPhase reads the running phase from the global simulation manager. This test has
    // no fixture, so it installs one itself and puts the former one back.
    gSimMgr = new TSimMgr();
    TViewMgr vm;
    for (const Case& c : cases) {
        gSimMgr->fPhaseRunning = c.phase;
        EXPECT_EQ(vm.NoticeKindForPhase(), c.kind) << c.phase;
    }
    FreeObject(gSimMgr);
    gSimMgr = previous;
}

// Every kind of notice shows a notice board: a picture of the notice window's size in the
// built picture pack (kind 3, a refused proposal, does not take the warning window's pushed
// button, nor kind 4 a number without a picture).
TEST(ViewMgrTables, EveryNoticeKindShowsANoticeBoard) {
    gfx::Pack pictures;
    // Opens the pack built for the game rather than a test file, so this test needs the game's
    // data to be built first.
    ASSERT_TRUE(pictures.open(std::string(KV_GAME_DIR) + "/pictures.kpk")) << pictures.error();
    for (std::int16_t kind = 0; kind <= 5; ++kind) {
        const std::int16_t number = TViewMgr::NoticePictureOfKind(kind);
        const auto blob = pictures.find(gfx::PackType::Bitmap, static_cast<std::uint32_t>(number));
        // Checked with ASSERT before the header is read: a picture that is absent or cut short
        // would otherwise be read past its end.
        ASSERT_GE(blob.size(), gfx::kBitmapInfoHeaderSize) << "kind " << kind << ": picture " << number;
        const gfx::BitmapInfoHeader info = gfx::ReadBitmapInfoHeader(blob.data());
        EXPECT_EQ(info.width, 390) << "kind " << kind << ": picture " << number;
        // A bitmap stored from the top row down has a negative height, so -282 and 282 both count
        // as 282.
        EXPECT_EQ(info.height < 0 ? -info.height : info.height, 282) << "kind " << kind << ": picture " << number;
    }
    EXPECT_EQ(TViewMgr::NoticePictureOfKind(1), 9423) << "the phases' kinds keep their boards";
}

TEST(ViewMgrTables, NationColours) {
    struct Case {
        std::int16_t id;
        std::int16_t index;
    };
    // Several ids may share one colour: 2 and 64 both give 34, 3 and 78 both give 28, and 37 and
    // 200 both give 32. Ids outside the known ones give 255, among them -1, 23, 54 and 209, just
    // past the last known id 208.
    const Case cases[] = {{0, 22},   {1, 42},   {2, 34},   {64, 34},  {3, 28},  {78, 28},  {11, 222},
                          {22, 207}, {37, 32},  {200, 32}, {55, 189}, {84, 249}, {202, 48}, {208, 20},
                          {23, 255}, {-1, 255}, {54, 255}, {209, 255}};
    for (const Case& c : cases) EXPECT_EQ(TViewMgr::NationColorIndex(c.id), c.index) << c.id;
}

} // namespace

// A multiplayer manager that only keeps its pumping flag and logs what it was set to.
class PumpingFlag : public IMultiplayerMgr {
public:
    bool IsMessagePumping() const override { return pumping; }
    // Every call is logged, even one that changes nothing, so a test can see that the flag was set
    // and restored and not just how it ended up.
    void SetMessagePumping(bool on) override {
        pumping = on;
        set.push_back(on);
    }
    // The rest of the interface does nothing and answers zero or empty; it is here only so that
    // the class can be created.
    void BeginPhase(std::int32_t, std::int32_t) override {}
    std::int32_t ResumePhase() const override { return 0; }
    void FinishPhase() override {}
    void PumpMessages() override {}
    void SendNewGame() override {}
    void SendTradeManager() override {}
    void SendGoAhead() override {}
    void SendDealResults(bool, std::int16_t, std::int16_t, std::int16_t, std::int32_t, std::int16_t, bool) override {}
    void SendChangeMaster(std::int16_t, std::int16_t, std::int16_t) override {}
    void SendGubernatorialCouncil() override {}
    std::int32_t GameId() const override { return 0; }
    std::int32_t SlotHolder(std::int16_t) const override { return 0; }
    std::int32_t LocalPlayerId() const override { return 0; }
    std::string SlotPlayerName(std::int16_t) const override { return {}; }
    void SetSendingSuspended(bool) override {}
    void WriteRecord(TStream&) override {}
    void ReadRecord(TStream&) override {}

    bool pumping = true;
    std::vector<bool> set;
};

TEST_F(ViewMgrWindowTest, ANoticeInANetworkGameHoldsNetworkMessagesBackAndRestoresTheFormerSetting) {
    PumpingFlag network;
    IMultiplayerMgr* previous = Services().multiplayerMgr;
    Services().multiplayerMgr = &network;
    struct Case {
        std::int32_t netMode;
        bool before;
        std::vector<bool> set;
    };
    // A host that was pumping is switched off and then on again: false, true. A client that was
    // already holding messages back gets false twice, because the former setting is restored and
    // not simply turned on. A single game never touches the flag.
    for (const Case& c : {Case{kNetHost, true, {false, true}}, Case{kNetClient, false, {false, false}},
                          Case{kNetSingle, true, {}}}) {
        SCOPED_TRACE(c.netMode);
        gSimMgr->fNetMode = c.netMode;
        network.pumping = c.before;
        network.set.clear();
        bool during = true;
        fHeadless.loop().post([&] { during = network.pumping; });
        ClickLater("okay");
        fVm->ShowMessage("A message");
        // True only for the single game that was pumping before; in both network modes the flag is
        // off while the notice is up.
        EXPECT_EQ(during, c.netMode == kNetSingle && c.before);
        EXPECT_EQ(network.set, c.set);
        EXPECT_EQ(network.pumping, c.before);
    }
    gSimMgr->fNetMode = kNetSingle;
    Services().multiplayerMgr = previous;
}

// --- the developer windows -------------------------------------------------------------------

class ViewMgrDeveloperTest : public ViewMgrWindowTest {
protected:
    ViewMgrDeveloperTest() {
        // The builder makes an empty window, which the cheat views then fill, and counts how often
        // it is asked. It captures the fixture, which is sound because the base destructor clears
        // the templates.
        Window(TViewMgr::kCheatWindow, {200, 200}, [this](TWindow*) { ++fCheatWindowsBuilt; });
        SetGameManager(GameManagerKind::kTech, fTechs);
    }
    // Runs before the base destructor, so the technology manager is taken out of the global table
    // while the rest of the fixture still stands.
    ~ViewMgrDeveloperTest() override { ReplaceGameManager(GameManagerKind::kTech, nullptr); }

    int fCheatWindowsBuilt = 0;
    TTechMgr* fTechs = new TTechMgr();
};

TEST_F(ViewMgrDeveloperTest, TheTechnologyViewTicksAndGreysWhatTheLocalPowerOwnsInItsCentredWindow) {
    gSimMgr->fLocalPower = 2;
    fTechs->ApplyTech(5, 2);
    fTechs->ApplyTech(9, 4); // another power's
    using Box = std::pair<bool, bool>; // ticked, enabled
    std::map<std::int16_t, Box> seen;
    Point location, size;
    fHeadless.loop().post([&] {
        TWindow* window = Newest();
        location = window->GetLocation();
        size = window->GetSize();
        for (const std::int16_t tech : {1, 5, 9, 28}) {
            auto* box = dynamic_cast<TTextCheckBox*>(window->FindSubView(TTechCheater::BoxTag(tech)));
            ASSERT_NE(box, nullptr) << tech;
            seen[tech] = Box{box->IsChecked(), box->IsEnabled()};
        }
        EXPECT_EQ(window->FindSubView(MakeId("tek0")), nullptr) << "technology 0 has no box";
    });
    ClickLater("okay");
    // Counted before the pose, so the equal count afterwards shows that the window opened in
    // between was removed.
    const std::size_t windows = gWindowList.size();
    fVm->ShowCheatWindow(TViewMgr::kTechCheat);
    EXPECT_EQ(seen[1], (Box{true, false})) << "owned from the start";
    EXPECT_EQ(seen[5], (Box{true, false}));
    EXPECT_EQ(seen[9], (Box{false, true}));
    EXPECT_EQ(seen[28], (Box{false, true})) << "the last box is 'tekL'";
    // The template is 200 x 200, so the view has resized its window to 412 x 256. It is centred by
    // that new size: (640 - 412) / 2 = 114 and (480 - 256) / 2 = 112.
    EXPECT_EQ(location, (Point{114, 112}));
    EXPECT_EQ(size, (Point{412, 256}));
    EXPECT_EQ(gWindowList.size(), windows) << "the window is freed after the pose";
    // Looking at the technologies and leaving with OK hands none out: 9 belongs to power 4 and
    // power 2 still lacks it.
    EXPECT_EQ(fTechs->State(9, 2), kTechNotOwned);
}

TEST_F(ViewMgrDeveloperTest, TheGreatPowerViewShowsPowerZerosNumbersUnclampedAndWritesNothingBack) {
    auto* power = new TGreatPower();
    power->SetName("Westria");
    power->SetCash(123456);
    // The global country table now holds the power. FreeCountryObject at the end empties the place
    // again so that later tests do not find it.
    SetCountryObject(0, power);
    gSimMgr->fLocalPower = 3; // the view shows power 0 whoever plays
    std::string name;
    std::int32_t treasury = 0;
    fHeadless.loop().post([&] {
        TWindow* window = Newest();
        dynamic_cast<TStaticText*>(window->FindSubView(MakeId("name")))->GetText(name);
        auto* field = dynamic_cast<TNumberText*>(window->FindSubView(MakeId("trea")));
        treasury = field->GetValue();
        field->SetValue(7, 0); // an edit the view never writes back
    });
    ClickLater("okay");
    fVm->ShowCheatWindow(TViewMgr::kPowerCheat);
    EXPECT_EQ(name, "Westria");
    EXPECT_EQ(treasury, 123456);
    // The field was set to 7 during the pose, yet the power keeps its 123456 after OK.
    EXPECT_EQ(power->Cash(), 123456);
    FreeCountryObject(0);
}

// Each window reads its title and labels from its list as the list counts its items, from 1:
// the title is item 1, each field's label the item that names that field.
TEST_F(ViewMgrDeveloperTest, EachWindowIsTitledAndEachFieldLabelledFromItsOwnItem) {
    // The strings around the wanted ones, 10023/1 and 10024/6, are filled too, so a label read one
    // item too far shows a wrong text rather than a blank.
    TestStrings strings({
        {GameStringId(10023, 0), "Technologies"},
        {GameStringId(10023, 1), "not the title"},
        {GameStringId(10024, 0), "Great Power"},
        {GameStringId(10024, 1), "Treasury"},
        {GameStringId(10024, 2), "Merchant capacity"},
        {GameStringId(10024, 3), "Transport capacity"},
        {GameStringId(10024, 4), "Sales"},
        {GameStringId(10024, 5), "Purchases"},
        {GameStringId(10024, 6), "past the last label"},
    });
    // The power view reads country 0, so a power has to stand there; the technology view does not
    // use it.
    SetCountryObject(0, new TGreatPower());
    // The texts of a view by where they stand.
    const auto textAt = [](TView* in, Point at) {
        // Starts as "none", so a label that is absent is told from one that is empty.
        std::string text = "none";
        for (TView* sub : Subviews(in)) {
            auto* label = dynamic_cast<TStaticText*>(sub);
            // Labels carry no tag, so they are recognised by a blank id and their place. The id
            // test also keeps out a tagged text field that stands at the same point.
            if (label && label->GetId() == kBlankId && label->GetLocation() == at) label->GetText(text);
        }
        return text;
    };
    const struct {
        std::int16_t kind;
        std::map<std::string, std::string> shown; // field tag ("" the title) to its text
    } cases[] = {
        {TViewMgr::kTechCheat, {{"", "Technologies"}}},
        {TViewMgr::kPowerCheat,
         {{"", "Great Power"},
          {"trea", "Treasury"},
          {"merc", "Merchant capacity"},
          {"tcap", "Transport capacity"},
          {"sale", "Sales"},
          {"purc", "Purchases"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::map<std::string, std::string> seen;
        fHeadless.loop().post([&] {
            TWindow* window = Newest();
            TView* cheater = nullptr;
            // Both developer views derive from TCheater, so one search serves both kinds.
            for (TView* sub : Subviews(window))
                if (dynamic_cast<TCheater*>(sub)) cheater = sub;
            ASSERT_NE(cheater, nullptr);
            for (const auto& [tag, text] : c.shown) {
                if (tag.empty()) {
                    seen[tag] = textAt(cheater, Point{0, 0});
                } else if (TView* field = cheater->FindSubView(IdOf(tag))) {
                    // A label starts 32 pixels to the right of its field at the same height: for a
                    // field at (10, 40) it is looked for at (42, 40). A field that is not found
                    // leaves no entry, and the comparison of the maps then fails.
                    seen[tag] = textAt(cheater, Point{field->GetLocation().h + 32, field->GetLocation().v});
                }
            }
        });
        ClickLater("okay");
        fVm->ShowCheatWindow(c.kind);
        EXPECT_EQ(seen, c.shown);
    }
    FreeCountryObject(0);
}

TEST_F(ViewMgrDeveloperTest, AnUnknownCheatKindShowsNothing) {
    // Covers a negative number, one just past the two kinds and a large one. No clicks are posted,
    // so a window posed by mistake would not be dismissed.
    for (const std::int16_t which : {-1, 2, 20000}) fVm->ShowCheatWindow(which);
    EXPECT_EQ(fCheatWindowsBuilt, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ViewMgrDeveloperTest, TheDeveloperWindowOpensWithoutWaitingAndItsButtonsPoseTheViews) {
    Window(TViewMgr::kDeveloperWindow, {250, 175}, [](TWindow* window) {
        auto* panel = Add<TDeveloperPanel>(window, "DLOG", {0, 0}, {250, 175});
        for (const char* tag : {"tech", "gpow"}) {
            auto* button = new TPushButton(tag);
            // The two buttons are told apart by the first letter of their tags: "tech" stands at
            // height 40, "gpow" at 100.
            button->IView(0, panel, Point{20, tag[0] == 't' ? 40 : 100}, Point{100, 24});
            button->SetId(IdOf(tag));
            button->SetEventNumber(kEventTemplateButton);
        }
    });
    IViewMgr* previous = Services().viewMgr;
    Services().viewMgr = fVm; // the panel's buttons reach the game's view manager
    // Called with nothing posted to dismiss the window: it opens and returns at once, unlike the
    // posed windows.
    fVm->OpenDeveloperWindow();
    TWindow* developer = Newest();
    ASSERT_NE(developer, nullptr);
    ASSERT_NE(developer->FindSubView(MakeId("DLOG")), nullptr);
    EXPECT_TRUE(developer->IsOpened());

    bool techView = false;
    fHeadless.loop().post([&] {
        TSubViewIterator views(Newest());
        // Walks the window's direct subviews and keeps the answer once a technology view has been
        // found.
        for (TView* view = views.First(); views.More(); view = views.Next())
            techView = techView || dynamic_cast<TTechCheater*>(view) != nullptr;
    });
    // Posted before the button is pressed, because HandleEvent below poses the technology window
    // and comes back only after it is dismissed.
    ClickLater("okay");
    TView* button = developer->FindSubView(TDeveloperPanel::kTechButton);
    button->HandleEvent(kEventTemplateButton, button, nullptr);
    EXPECT_EQ(fCheatWindowsBuilt, 1);
    EXPECT_TRUE(techView);
    EXPECT_EQ(Newest(), developer) << "the developer window stays open";
    // No pose ends this window, so the test has to close and free it itself.
    developer->CloseAndFree();
    Services().viewMgr = previous;
}

TEST_F(ViewMgrWindowTest, TheNameWindowGivesTheTypedNameBackAndNothingWithoutItsWindow) {
    Window(TViewMgr::kNameWindow, {250, 175}, [](TWindow* window) {
        TView* content = Add(window, "DLOG", {0, 0}, {250, 175});
        auto* edit = new TEditText();
        edit->IView(0, content, Point{40, 95}, Point{174, 23});
        edit->SetId(MakeId("name"));
        Button(window, "okay", {150, 140});
    });
    Point location;
    fHeadless.loop().post([&] {
        location = Newest()->GetLocation();
        // Sets the text as if typed; the name is read back from this field when OK ends the pose.
        dynamic_cast<TEditText*>(Newest()->FindSubView(MakeId("name")))->SetEditText("Ostheim", false);
    });
    ClickLater("okay");
    std::string name = "unchanged";
    fVm->AskName(name);
    EXPECT_EQ(name, "Ostheim");
    // (640 - 250) / 2 = 195, and (480 - 175) / 2 = 152.5 is cut to 152.
    EXPECT_EQ(location, (Point{195, 152})) << "centred in the 640 x 480 frame";

    TestTemplates().erase(TViewMgr::kNameWindow);
    name = "unchanged";
    fVm->AskName(name);
    // With no window nothing can be typed, so the caller's string is left as it was and not
    // emptied.
    EXPECT_EQ(name, "unchanged");
}

} // namespace view_mgr_window_test
