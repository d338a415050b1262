/*
 * Drives controls with simulated mouse input and with events handed to them directly, then does
 * the same for clusters of radio members and for control classes created by name. The fixtures
 * open a window and share one log: a logged control adds an entry when an event reaches it, and
 * the window adds one when the event travels that far. One comparison of the log therefore shows
 * both the order of the events and where they stop. Tests that need a starting state set it up
 * first and clear the log before the step they check.
 */
#include "framework/Control.h"

#include <gtest/gtest.h>

#include <memory>

#include "ControlTestSupport.h"
#include "FrameworkTestSupport.h"
#include "framework/Cluster.h"
#include "framework/StaticText.h"

namespace control_test {

namespace {

class ControlTest : public ControlFixture {
protected:
    // The log without the drawing of the views (a pressed control repaints).
    Log Clicks() const {
        Log clicks;
        for (const std::string& line : fLog) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test: "draw:..." is dropped and "window:20" stays.
            if (line.rfind("draw:", 0) != 0) clicks.push_back(line);
        }
        return clicks;
    }
};

// --- the click protocol ------------------------------------------------------------------

TEST_F(ControlTest, ACompletedClickSettlesTheValueThenAnnouncesTheEventNumber) {
    struct Case {
        std::int32_t eventNumber;
        // The value event the control sends itself before it announces eventNumber.
        std::int32_t settle;
        std::int32_t valueAfter;
    };
    // A check box toggles its value (0 -> 1), a radio member turns on, any other control
    // turns its pressed look off.
    const Case cases[] = {{kEventCheckBox, kEventToggle, 1}, {kEventRadio, kEventTurnOn, 1}, {1, kEventTurnOff, 0},
                          {kEventPicture, kEventTurnOff, 0}};
    for (const Case& c : cases) {
        fLog.clear();
        TLoggedControl* control = LoggedControl(fWindow, &fLog, "ctrl", {10, 10}, {40, 30}, c.eventNumber);
        ClickAt({20, 20});
        // For event number 1 the log reads "ctrl:32", "ctrl:1", "window:1": the settling event
        // stops at the control, and only the announcement reaches the window.
        EXPECT_EQ(fLog, (Log{"ctrl:" + std::to_string(c.settle), "ctrl:" + std::to_string(c.eventNumber),
                             "window:" + std::to_string(c.eventNumber)}))
            << c.eventNumber;
        EXPECT_EQ(control->GetValue(), c.valueAfter) << c.eventNumber;
        // Every case uses the same rectangle, so the control is removed before the next one is
        // placed there.
        control->Free();
    }
}

TEST_F(ControlTest, ACheckBoxKeepsItsValueThroughThePressAndOneClickTogglesItOnce) {
    TLoggedControl* box = LoggedControl(fWindow, &fLog, "chek", {10, 10}, {40, 30}, kEventCheckBox);
    Down({20, 20});
    // Drained while the button is still down, so the checks below see the state in the middle of
    // the press.
    fHeadless.drain();
    EXPECT_TRUE(box->IsPressed());
    EXPECT_EQ(box->GetValue(), 0) << "the press shows apart from the value";
    Move({80, 80});
    fHeadless.drain();
    EXPECT_FALSE(box->IsPressed()) << "dragged out";
    // The pointer has to be back inside before the release, since a release outside would leave
    // the value at 0.
    Move({20, 20});
    Up({20, 20});
    fHeadless.drain();
    EXPECT_FALSE(box->IsPressed());
    EXPECT_EQ(box->GetValue(), 1) << "one click checks it";
    ClickAt({20, 20});
    EXPECT_EQ(box->GetValue(), 0) << "a second click clears it";

    // A release outside leaves the value and ends the pressed look.
    Down({20, 20});
    // The value is 0 here, so a toggle sent by mistake on this release would show up as 1.
    Move({80, 80});
    Up({80, 80});
    fHeadless.drain();
    EXPECT_FALSE(box->IsPressed());
    EXPECT_EQ(box->GetValue(), 0);
}

TEST_F(ControlTest, PressShowsPressedAndTheLookFollowsThePointerUntilARelease) {
    TLoggedControl* control = LoggedControl(fWindow, &fLog, "ctrl", {10, 10}, {40, 30}, 1);
    Down({20, 20});
    fHeadless.drain();
    // Unlike the check box, a control with an ordinary event number shows the press in its value:
    // 1 while pressed, 0 otherwise.
    EXPECT_EQ(control->GetValue(), 1);
    fHeadless.advance(40); // timer ticks while held still keep it pressed
    EXPECT_EQ(control->GetValue(), 1);

    Move({80, 80});
    fHeadless.drain();
    EXPECT_EQ(control->GetValue(), 0) << "dragged out";
    // Location (10, 10) and size 40 x 30 cover 10 to 49 across and 10 to 39 down; the edges at 50
    // and 40 are already outside.
    Move({49, 39}); // the last pixel inside
    fHeadless.drain();
    EXPECT_EQ(control->GetValue(), 1) << "dragged back in";
    Move({50, 20}); // the right edge is outside
    Up({50, 20});
    fHeadless.drain();
    EXPECT_EQ(control->GetValue(), 0);
    // The empty log also shows that following the pointer changed the value without sending 31 or
    // 32 through DoEvent.
    EXPECT_TRUE(fLog.empty()) << "a release outside sends nothing";
}

TEST_F(ControlTest, AHiddenEnabledControlStillTakesItsClickButAHiddenPlainViewDoesNot) {
    // Fills the whole window and is made first, so it lies behind the control and logs whatever
    // click the control does not take.
    TProbeView* behind = Probe(fWindow, &fLog, "back", {0, 0}, {300, 200}, 0, 1);
    TLoggedControl* control = LoggedControl(fWindow, &fLog, "ctrl", {10, 10}, {40, 30}, 20);
    control->SetShown(false, false);
    ClickAt({20, 20});
    // Clicks() is used instead of the raw log because views repainting here may add "draw:"
    // entries.
    EXPECT_EQ(Clicks(), (Log{"ctrl:32", "ctrl:20", "window:20"}));

    fLog.clear();
    control->SetEnabled(false); // a disabled control lets the click through
    ClickAt({20, 20});
    EXPECT_EQ(Clicks(), (Log{"down:back@20,20", "up:back@20,20"}));

    fLog.clear();
    control->Free();
    // Takes the freed control's rectangle in front of "back", so that being hidden is what sends
    // the click past it.
    TProbeView* hiddenProbe = Probe(fWindow, &fLog, "hidn", {10, 10}, {40, 30});
    hiddenProbe->SetShown(false, false);
    ClickAt({20, 20});
    EXPECT_EQ(Clicks(), (Log{"down:back@20,20", "up:back@20,20"}));
    (void)behind;
}

TEST_F(ControlTest, AStaticTextInFrontLetsTheClickThroughToTheControlBehind) {
    LoggedControl(fWindow, &fLog, "ctrl", {10, 10}, {40, 30}, 20);
    auto* text = new TStaticText;
    text->IStaticText(fWindow, {0, 0}, {300, 200}, 0, 0, -1, 0);
    // The text covers the whole window, so at the front it lies over the control at the clicked
    // point.
    fWindow->BringToFront(text);
    ClickAt({20, 20});
    EXPECT_EQ(fLog, (Log{"ctrl:32", "ctrl:20", "window:20"}));
}

TEST_F(ControlTest, ValueEventsAreConsumedAndOthersTravelUp) {
    TLoggedControl* control = LoggedControl(fWindow, &fLog, "ctrl", {10, 10}, {40, 30}, 1);
    control->HandleEvent(kEventTurnOn, nullptr, nullptr);
    EXPECT_EQ(control->GetValue(), 1);
    control->HandleEvent(kEventToggle, nullptr, nullptr);
    EXPECT_EQ(control->GetValue(), 0);
    // Brings the value back to 1 so that the turn-off after it has something to clear; the value
    // runs 1, 0, 1, 0 over the four events.
    control->HandleEvent(kEventToggle, nullptr, nullptr);
    control->HandleEvent(kEventTurnOff, nullptr, nullptr);
    EXPECT_EQ(control->GetValue(), 0);
    control->HandleEvent(107, nullptr, nullptr);
    // 31 turns on, 32 turns off and 33 toggles. The control logs all of them, but only 107, which
    // is no value event, goes on to the window.
    EXPECT_EQ(fLog, (Log{"ctrl:31", "ctrl:33", "ctrl:33", "ctrl:32", "ctrl:107", "window:107"}));
}

TEST_F(ControlTest, TextRectIsTheExtentLessTheInset) {
    auto* control = LoggedControl(fWindow, nullptr, "ctrl", {10, 10}, {40, 30}, 1);
    control->SetTextInset(Rect{3, 4, 5, 6});
    Rect rect;
    control->GetTextRect(rect);
    // The rectangle is in the control's own coordinates, so the location (10, 10) plays no part:
    // left 3, top 4, right 40 - 5 = 35, bottom 30 - 6 = 24.
    EXPECT_EQ(rect, (Rect{3, 4, 35, 24}));
    EXPECT_EQ(control->GetTextStyle(), gDefaultTextStyle);
    control->SetTextColor(0x01000028, false);
    EXPECT_EQ(control->GetTextStyle().colour, 0x01000028u);
}

// --- clusters ----------------------------------------------------------------------------

class ClusterTest : public ControlFixture {
protected:
    ClusterTest() {
        fCluster = new TCluster;
        fCluster->IView(0, fWindow, {10, 10}, {200, 50}, 0, 0, 1);
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::string("rad") + static_cast<char>('a' + i);
            // Members are 40 wide and start 50 apart, which leaves gaps of 10; in window
            // coordinates they begin at 10, 60 and 110.
            fMembers.push_back(LoggedControl(fCluster, &fLog, name, {50 * i, 0}, {40, 40}, kEventRadio));
        }
    }
    std::vector<std::int32_t> Values() const {
        std::vector<std::int32_t> values;
        // Values come in the order the members were made: rada, radb, radc.
        for (TLoggedControl* m : fMembers) values.push_back(m->GetValue());
        return values;
    }

    TCluster* fCluster;
    std::vector<TLoggedControl*> fMembers;
};

TEST_F(ClusterTest, ClickingARadioMemberTurnsItOnAndEveryOtherMemberOff) {
    // Starts with another member on, so the click has one to turn off; the events this sends are
    // cleared from the log.
    fCluster->SelectById(IdOf("rada"));
    fLog.clear();
    // Window point (65, 15) is 5 pixels into radb, which spans 60 to 99.
    ClickAt({10 + 50 + 5, 10 + 5});
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_EQ(fCluster->GetSelectedId(), IdOf("radb"));
    // The member turns on, announces 12; the cluster turns the others off; 12 goes on up.
    EXPECT_EQ(fLog, (Log{"radb:31", "radb:12", "rada:32", "radc:32", "window:12"}));
    EXPECT_EQ(fCluster->GetValue(), 0) << "the cluster's own value is not touched by 12";
}

TEST_F(ClusterTest, SelectByIdTurnsTheNamedMemberOnAndAnUnknownIdTurnsEveryMemberOff) {
    fCluster->SelectById(IdOf("radc"));
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{0, 0, 1}));
    EXPECT_EQ(fCluster->GetSelectedId(), IdOf("radc"));

    fLog.clear();
    fCluster->SelectById(IdOf("none"));
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{0, 0, 0}));
    // The cluster remembers the id it was given even though no member has it, so a selected id
    // does not imply that a member is on.
    EXPECT_EQ(fCluster->GetSelectedId(), IdOf("none"));
    EXPECT_EQ(fLog, (Log{"rada:32", "radb:32", "radc:32"})) << "nothing travels up";
}

TEST_F(ClusterTest, TwelveFromOutsideTheClusterChangesNoMemberAndOwnValueEventsStop) {
    TLoggedControl* stranger = LoggedControl(fWindow, &fLog, "strn", {250, 10}, {20, 20}, kEventRadio);
    fCluster->SelectById(IdOf("rada"));
    fLog.clear();
    // The source decides here: stranger lies in the window and not in the cluster, so the cluster
    // leaves its selection alone and passes 12 up.
    fCluster->HandleEvent(kEventRadio, stranger, nullptr);
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{1, 0, 0}));
    EXPECT_EQ(fCluster->GetSelectedId(), IdOf("rada"));
    EXPECT_EQ(fLog, (Log{"window:12"}));

    fLog.clear();
    // For a value event the source does not matter: the cluster applies it to its own value and
    // consumes it.
    fCluster->HandleEvent(kEventTurnOn, stranger, nullptr);
    EXPECT_EQ(fCluster->GetValue(), 1);
    EXPECT_TRUE(fLog.empty());
}

TEST_F(ClusterTest, ACloneCopiesTheClusterWithoutItsMembers) {
    fCluster->SelectById(IdOf("radb"));
    // The smart pointer owns the copy and frees it through FreeObjectDeleter; the cast pointer
    // below only looks at it.
    std::unique_ptr<TObject, FreeObjectDeleter> copy(fCluster->Clone());
    auto* cluster = dynamic_cast<TCluster*>(copy.get());
    ASSERT_NE(cluster, nullptr);
    EXPECT_EQ(cluster->GetSelectedId(), IdOf("radb"));
    EXPECT_EQ(cluster->GetEventNumber(), kEventCluster);
    // The selected id is copied as a plain value, so the copy still names radb while holding no
    // such member.
    EXPECT_EQ(cluster->CountSubViews(), 0);
}

// --- the native control classes ----------------------------------------------------------

TEST(NativeControlTest, MakingOneIsReportedOnceAndItBehavesAsAPlainControl) {
    const std::vector<const char*> names = {"TCtlMgr", "TButton", "TRadio", "TCheckBox", "TPopup",
                                            "TScrollerScrollBar"};
    for (const char* name : names) {
        // A fresh count for each name. It captures standard error, and googletest allows one such
        // capture at a time, so Stop() must end it before the next pass begins.
        AssertionCount reports;
        TObject* object = CreateObjectByName(name);
        EXPECT_EQ(reports.Stop(), 1) << name;
        auto* control = dynamic_cast<TControl*>(object);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->GetEventNumber(), kEventControl) << name;
        control->HandleEvent(kEventTurnOn, nullptr, nullptr);
        EXPECT_EQ(control->GetValue(), 1) << name;
        // The control was created without a superview that would free it, so the test does it.
        control->Free();
    }
}

TEST(NativeControlTest, UnsupportedOperationsReportAndAPlainControlDoesNotClone) {
    AssertionCount reports;
    TControl control;
    EXPECT_EQ(control.Clone(), nullptr);
    EXPECT_EQ(control.UnsupportedQuery(), 0);
    control.UnsupportedControlOp(1, 2);
    control.ReservedHook(1, 2); // empty
    // One report each from Clone, UnsupportedQuery and UnsupportedControlOp; ReservedHook adds
    // none.
    EXPECT_EQ(reports.Stop(), 3);
}

} // namespace

} // namespace control_test
