// The view manager's windows: the notice, the numbered windows answering the dismissing
// button's tag, the reward window, the text query, screens held during a pose, the notice
// kinds of the phases and the nation colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ViewMgrTestSupport.h"
#include "engine/ScreenNumbers.h"
#include "framework/EditText.h"
#include "framework/ScrollView.h"
#include "framework/StaticText.h"

namespace {

// The content of a window: it logs what it is given.
class TRecordingContent : public TView, public IWindowContent {
public:
    // Keeps a copy, so that a test can compare the counts while the window is up.
    void SetUpWithArmyCounts(const std::array<std::int16_t, 10>& counts) override { armyCounts = counts; }
    void SetUpWith(std::int32_t value) override { values.push_back(value); }
    std::array<std::int16_t, 10> armyCounts{};
    std::vector<std::int32_t> values;
};

// Showing a window here blocks in the event loop until a button dismisses it. A test therefore
// posts its checks first, then the click, and only then makes the call; the tasks run in that
// order while the window is up. What is needed afterwards is copied out, because the window is
// freed before the call returns.
class ViewMgrWindowTest : public ViewMgrFixture {
protected:
    // Each window is registered under its number, and a test can erase one again to see what
    // happens without it.
    ViewMgrWindowTest() {
        // The notice: its picture, coat of arms, heading, text and two buttons.
        Window(TViewMgr::kNoticeWindow, {390, 282}, [](TWindow* window) {
            Add<TPicture>(window, "DLOG", {0, 0}, {390, 282});
            Add<TPicture>(window, "coat", {10, 10}, {84, 125});
            Add<TStaticText>(window, "titl", {100, 10}, {280, 40});
            Add<TTEView>(window, "info", {100, 60}, {280, 150});
            Button(window, "okay", {100, 240});
            // Starts hidden, so it is seen only when the notice offers a cancel.
            Button(window, "cncl", {200, 240})->SetShown(false, false);
        });
        // The army report: a content view and two dismissing buttons.
        Window(TViewMgr::kArmyReportWindow, {300, 200}, [](TWindow* window) {
            auto* content = new TRecordingContent();
            content->IView(0, window, Point{0, 0}, Point{300, 150});
            content->SetId(MakeId("DLOG"));
            Button(window, "okay", {20, 170});
            Button(window, "move", {120, 170});
        });
    }

    // New windows go to the front of the list; null means that none is open.
    TWindow* Newest() { return gWindowList.empty() ? nullptr : gWindowList.front(); }
    // Compares addresses only and never follows the pointer, so it may be asked about a window
    // that has been freed.
    bool Exists(TWindow* window) {
        return std::find(gWindowList.begin(), gWindowList.end(), window) != gWindowList.end();
    }
    // Clicks the view of the newest window when the pose has begun (after what is posted).
    void ClickLater(const std::string& tag) {
        // The tag is captured by value because the task runs after this method has returned. The
        // window is looked up inside the task, since it does not exist yet when the task is
        // posted.
        fHeadless.loop().post([this, tag] {
            TWindow* window = Newest();
            ASSERT_NE(window, nullptr);
            TView* view = window->FindSubView(IdOf(tag));
            ASSERT_NE(view, nullptr);
            const Point at = On(view);
            Click(at.h, at.v);
        });
    }
};

TEST_F(ViewMgrWindowTest, ANoticeShowsItsKindHeadingAndCoatAndAnswersWhetherItWasCancelled) {
    struct Case {
        const char* name;
        bool withCancel;
        const char* click;
        bool answer;
    };
    // The answer is false only when the cancel button is clicked; merely offering it changes
    // nothing.
    const Case cases[] = {
        {"okay", false, "okay", true},
        {"cancel offered and taken", true, "cncl", false},
        {"cancel offered, okay taken", true, "okay", true},
    };
    // The coat of arms follows the local power, so the power is fixed before a notice is shown.
    gSimMgr->fLocalPower = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TWindow* window = nullptr;
        bool cancelShown = false;
        // Has to be posted ahead of the click, which closes the window that these checks look at.
        fHeadless.loop().post([&] {
            window = Newest();
            ASSERT_NE(window, nullptr);
            // In the middle of 640 x 480: (640 - 390) / 2 = 125 and (480 - 282) / 2 = 99.
            EXPECT_EQ(window->GetLocation(), (Point{125, 99})) << "centred";
            EXPECT_EQ(dynamic_cast<TPicture*>(window->FindSubView(MakeId("DLOG")))->GetPictureId(), 9423);
            EXPECT_EQ(dynamic_cast<TPicture*>(window->FindSubView(MakeId("coat")))->GetPictureId(), 9502);
            // The heading is made of the words for the kind, two carriage returns and the title.
            EXPECT_EQ(dynamic_cast<TStaticText*>(window->FindSubView(MakeId("titl")))->Text(),
                      "Battle notice\r\rThe Title");
            EXPECT_EQ(dynamic_cast<TStaticText*>(window->FindSubView(MakeId("info")))->Text(), "The text");
            cancelShown = window->FindSubView(MakeId("cncl"))->IsShown();
        });
        ClickLater(c.click);
        EXPECT_EQ(fVm->ShowNoticeText(3, "The Title", "The text", 1, c.withCancel), c.answer);
        EXPECT_EQ(cancelShown, c.withCancel);
        EXPECT_FALSE(Exists(window)) << "closed and freed";
    }
}

// A text taller than the notice's text view scrolls inside the view's place; a short one
// stays as it is, with no bar.
TEST_F(ViewMgrWindowTest, ALongNoticeScrollsAndAShortOneShowsNoBar) {
    std::string longText;
    // Forty lines are far more than the 150 pixels of the text view can hold.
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
            // A short text still sits directly in the window, which is no TScrollView, so the cast
            // gives null. That null is how the two cases are told apart below.
            scroll = dynamic_cast<TScrollView*>(info->GetSuperView());
            textSize = info->GetSize();
            if (scroll != nullptr) {
                EXPECT_EQ(scroll->GetContent(), info);
                // The scroll view takes over the text's old place and size, and the text moves to
                // (0, 0) inside it.
                EXPECT_EQ(scroll->GetLocation(), (Point{100, 60})) << "in the text's place";
                EXPECT_EQ(scroll->GetSize(), (Point{280, 150}));
                EXPECT_EQ(info->GetLocation(), (Point{0, 0})) << "its top shown";
                barShown = scroll->GetScrollBar() != nullptr && scroll->GetScrollBar()->IsShown();
            }
        });
        ClickLater("okay");
        fVm->ShowNoticeText(3, "The Title", tall ? longText : "A short text.", 1, false);
        if (tall) {
            // The scroll view went with its window, so the pointer is only compared with null
            // here; the size and the bar's state were copied while it was up.
            ASSERT_NE(scroll, nullptr);
            EXPECT_TRUE(barShown);
            // The text is narrowed from 280 to 252 and wraps at that width, so the bar does not
            // cover it.
            EXPECT_EQ(textSize.h, 280 - 28) << "room for the bar";
            EXPECT_GT(textSize.v, 150);
        } else {
            EXPECT_EQ(scroll, nullptr);
            EXPECT_EQ(textSize, (Point{280, 150}));
        }
    }
}

TEST_F(ViewMgrWindowTest, ANoticeWithoutALocalPowerHidesTheCoatOfArms) {
    gSimMgr->fLocalPower = -1;
    // Starts as true, so the test also fails if the task never runs.
    bool coatShown = true;
    fHeadless.loop().post([&] { coatShown = Newest()->FindSubView(MakeId("coat"))->IsShown(); });
    ClickLater("okay");
    fVm->ShowMessage("A message");
    EXPECT_FALSE(coatShown);
}

TEST_F(ViewMgrWindowTest, NoNoticeDuringAutomatedTurnsAndAMessageBoxUntilTheNoticeWindowExists) {
    // No click is posted for these two calls: they must return without showing a window. A notice
    // answers as if okay had been pressed, even with a cancel offered, while a question answers
    // no.
    gAutoTurnCount = 2;
    EXPECT_TRUE(fVm->ShowNoticeText(3, "", "Nobody sees this", 2, true));
    EXPECT_FALSE(fVm->AskQuestion("Q", "Nobody is asked")) << "nobody is asked: no";
    EXPECT_TRUE(Boxes().empty());

    gAutoTurnCount = 0;
    // Without its template the notice cannot be built, and the text goes to a message box, which
    // the fixture records.
    TestTemplates().erase(TViewMgr::kNoticeWindow);
    fVm->ShowMessage("Shown in a box");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Shown in a box");
}

TEST_F(ViewMgrWindowTest, ANumberedWindowAnswersTheTagOfTheButtonThatDismissedIt) {
    std::array<std::int16_t, 10> counts{};
    // A single entry that is not zero, away from both ends, so that counts arriving in the wrong
    // places would be noticed.
    counts[3] = 5;
    TRecordingContent* content = nullptr;
    fHeadless.loop().post([&] { content = dynamic_cast<TRecordingContent*>(Newest()->FindSubView(MakeId("DLOG"))); });
    std::array<std::int16_t, 10> seen{};
    // Runs after the task that finds the content and copies its counts, as the content is gone
    // once the window is dismissed.
    fHeadless.loop().post([&] { seen = content->armyCounts; });
    ClickLater("move");
    EXPECT_EQ(fVm->ShowArmyReport(counts), MakeId("move"));
    EXPECT_EQ(seen, counts) << "the content was set up before the pose";

    // Every showing builds a new window, so it needs a click of its own.
    ClickLater("okay");
    EXPECT_EQ(fVm->ShowArmyReport(counts), TViewMgr::kCivilianReportKept);

    TestTemplates().erase(TViewMgr::kArmyReportWindow);
    // The same answer as for the okay button, so a caller need not tell a missing window from a
    // dismissed one.
    EXPECT_EQ(fVm->ShowArmyReport(counts), TViewMgr::kCivilianReportKept) << "no window: the orders stay";
    EXPECT_EQ(fVm->PoseConstructionOptions(12), 0) << "no window: nothing is built";
}

TEST_F(ViewMgrWindowTest, AScreenAskedForDuringAPoseIsShownWhenThePoseEnds) {
    Screen(kScreenMap);
    Screen(kScreenTrade);
    fVm->ShowScreen(kScreenTrade, 0);
    TScreenIncludeView* before = Include();
    std::int16_t during = 0;
    // Runs while the message is up. The request for the map is only remembered: the current screen
    // is still the trade screen, and its include view is the same object.
    fHeadless.loop().post([&] {
        fVm->ShowScreen(kScreenMap, 1);
        during = fVm->CurrentScreen();
        EXPECT_EQ(Include(), before) << "the screen under the window stays";
    });
    ClickLater("okay");
    fVm->ShowMessage("While this is up");
    EXPECT_EQ(during, kScreenTrade);
    // The held request is carried out with its own country, 1, and not with the 0 of the screen
    // below.
    EXPECT_EQ(fVm->CurrentScreen(), kScreenMap);
    EXPECT_EQ(fVm->CurrentCountry(), 1);
}

TEST_F(ViewMgrWindowTest, TheRewardWindowShowsTheRewardsPictureVariantAndText) {
    // Registered in this test alone, as no other one shows a reward.
    Window(TViewMgr::kRewardWindow, {390, 282}, [](TWindow* window) {
        Add<TPicture>(window, "DLOG", {0, 0}, {390, 282});
        Add<TPicture>(window, "rewa", {10, 10}, {167, 109});
        Add<TStaticText>(window, "info", {10, 130}, {300, 100});
        Button(window, "okay", {150, 250});
    });
    // Filled in by the task while the window is up, and compared after it has been freed.
    std::int16_t frame = 0, picture = 0;
    std::string text;
    fHeadless.loop().post([&] {
        frame = dynamic_cast<TPicture*>(Newest()->FindSubView(MakeId("DLOG")))->GetPictureId();
        picture = dynamic_cast<TPicture*>(Newest()->FindSubView(MakeId("rewa")))->GetPictureId();
        text = dynamic_cast<TStaticText*>(Newest()->FindSubView(MakeId("info")))->Text();
    });
    ClickLater("okay");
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
        // Stands in for typing. It is posted before the click, so the new text is in the field
        // when the query is cancelled.
        dynamic_cast<TEditText*>(Newest()->FindSubView(MakeId("plan")))->SetEditText("Eastmarch", false);
    });
    ClickLater("cncl");
    // The string goes in as the old name and is overwritten with the field's text, although "cncl"
    // dismissed the window. A caller cannot tell a cancel from it.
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
    // A phase and its kOpt counterpart give the same kind, as the two battle reports show with 1.
    const Case cases[] = {{kPhDealBook, 0},     {kPhNewspaper, 0},       {kOptPhDiplomacy, 0}, {kOptPhTrade, 0},
                          {kPhStratBatReport, 1}, {kOptPhStratBatReport, 1}, {kOptPhCity, 2},    {kPhMap, 2}};
    // The kind is read from the running simulation manager's phase. This test has no fixture to
    // provide one, so it puts its own in place and restores the previous one at the end.
    TSimMgr* previous = gSimMgr;
    gSimMgr = new TSimMgr();
    TViewMgr vm;
    for (const Case& c : cases) {
        gSimMgr->fPhaseRunning = c.phase;
        EXPECT_EQ(vm.NoticeKindForPhase(), c.kind) << c.phase;
    }
    FreeObject(gSimMgr);
    gSimMgr = previous;
}

TEST(ViewMgrTables, NationColours) {
    struct Case {
        std::int16_t id;
        std::int16_t index;
    };
    // Several ids may share a colour: 2 and 64 both give 34, 37 and 200 both give 32. The last
    // four give 255: -1, and 23, 54 and 209, each directly beside an id that has another colour
    // (22, 55 and 208).
    const Case cases[] = {{0, 22},   {1, 42},   {2, 34},   {64, 34},  {3, 28},  {78, 28},  {11, 222},
                          {22, 207}, {37, 32},  {200, 32}, {55, 189}, {84, 249}, {202, 48}, {208, 20},
                          {23, 255}, {-1, 255}, {54, 255}, {209, 255}};
    // The lookup is static, so it needs neither a view manager nor a running simulation.
    for (const Case& c : cases) EXPECT_EQ(TViewMgr::NationColorIndex(c.id), c.index) << c.id;
}

} // namespace
