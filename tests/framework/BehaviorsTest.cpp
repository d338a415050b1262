/*
 * Drives dialog windows through a modal pose and checks which keys and clicks end it, whom the
 * result names and what other windows and the game view hear meanwhile; the hotspot, info bar and
 * drop shadow behaviours follow. Input is queued before PoseModally, because that call runs the
 * loop itself and returns only when the pose is over. Buttons and window write to one shared log,
 * so its order shows the path of an event from button to window. Tests that point shared hooks or
 * sinks at their own objects take them out again before those objects go.
 */
#include "framework/Behaviors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/McWindow.h"
#include "ViewTestSupport.h"

namespace behaviors_test {

namespace {

const std::int32_t kOkay = MakeId("okay");
const std::int32_t kCanc = MakeId("canc");
const std::int32_t kDlog = MakeId("DLOG");
// The two tags match no button's id, so a result carrying one proves that the window's own handler
// ended the pose.
const std::int32_t kReturnTag = MakeId("ret!");
const std::int32_t kEscapeTag = MakeId("esc!");

// A dialog window that logs the events reaching it and whether the game view's input was
// off then, and ends its pose with its own tags when a key finds no button (21, 22).
class TKeyWindow : public TWindow {
public:
    explicit TKeyWindow(Log* log) : fLog(log) {}
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) override {
        // The suffix records the input flag at the moment of the event, which tells events inside
        // a pose from those outside one.
        fLog->push_back("window:" + std::to_string(eventNumber) + (IsModalDialogActive() ? " modal" : ""));
        if (eventNumber == kEventDefaultKey) Dismiss(kReturnTag, 0);
        if (eventNumber == kEventCancelKey) Dismiss(kEscapeTag, 0);
        // The base class handles the dismiss event (34), so without this call a button could not
        // end the pose.
        TWindow::DoEvent(eventNumber, source, data);
    }
    // Belongs to the fixture; the window only appends to it.
    Log* fLog;
};

// Records what the game view gets.
struct MainViewSink : plat::HostSink {
    void onHostInput(const plat::InputEvent& e) override { inputs.push_back(e); }
    // Painting is left out because the tests only ask whether input got through.
    void onHostPaint(plat::HostId, const pixel::Region&) override {}
    std::vector<plat::InputEvent> inputs;
};

class DialogTest : public ViewFixture {
protected:
    DialogTest() {
        // Window at 200,150 with a size of 200 by 100. Click positions in the tests are this
        // origin plus a point inside a button.
        fWindow = MakeWindow<TKeyWindow>({200, 150}, {200, 100}, 1, &fLog);
        fWindow->SetId(kDlog);
        fOkay = Button("okay", {10, 60});
        fCancel = Button("canc", {110, 60});
        // The keys find their buttons through these ids, so the names given to Button above must
        // match them.
        fWindow->SetDefaultAndCancel(kOkay, kCanc);
    }
    TProbeView* Button(const std::string& name, Point location) {
        TProbeView* button = Probe(fWindow, &fLog, name, location, {80, 30});
        button->fEventNumber = kEventDismiss;
        // Makes a click send the button's event number, here the dismiss event, as a real push
        // button would.
        button->fClickSends = true;
        return button;
    }

    Log fLog;
    TKeyWindow* fWindow;
    TProbeView* fOkay;
    TProbeView* fCancel;
};

// --- keys --------------------------------------------------------------------------------

struct KeyCase {
    // Becomes the suffix of the test name, so it may hold only letters, digits and underscores.
    const char* name;
    // Pressed in this order, all before the pose begins.
    std::vector<plat::VirtualKey> keys;
    bool okayMissing = false;
    bool cancelMissing = false;
    bool okayDisabled = false;
    bool blankCancel = false;
    std::int32_t expected = 0; // 0: the window's own id
    // The complete expected log, so a key that should do nothing must leave no entry.
    Log log;
};

class DialogKeyTest : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, KeysPressTheDefaultAndCancelButtonsOfAPosedWindow) {
    const KeyCase& c = GetParam();
    // From here on fOkay must not be used; the window should no longer find a view with the
    // default id.
    if (c.okayMissing) fOkay->Free();
    if (c.cancelMissing) fCancel->Free();
    if (c.okayDisabled) fOkay->SetEnabled(false);
    if (c.blankCancel) fWindow->SetDefaultAndCancel(kOkay, kBlankId);
    // The keys wait in the queue until PoseModally runs the loop.
    for (plat::VirtualKey key : c.keys) Key(key);

    const std::int32_t result = fWindow->PoseModally().dismisser;

    EXPECT_EQ(result, c.expected ? c.expected : kDlog);
    EXPECT_EQ(fWindow->IsDismissed(), 1);
    EXPECT_EQ(fLog, c.log);
    EXPECT_FALSE(IsModalDialogActive());
}

// The four flags are positional: default button missing, cancel button missing, default button
// disabled, cancel id blank. For Return, the key finds okay, which logs event 34; the window logs
// 34 and its base class ends the pose, and the expected 0 stands for the window's own id. Cases
// whose first key does nothing need a second one, or the pose would end with a blank id.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogKeyTest,
    ::testing::Values(
        // A button with the dismiss event ends the pose with the window's own id, since
        // the key makes the window the source.
        KeyCase{"Return", {plat::kVkReturn}, false, false, false, false, 0,
                {"event:okay:34", "window:34 modal"}},
        KeyCase{"Escape", {plat::kVkEscape}, false, false, false, false, 0,
                {"event:canc:34", "window:34 modal"}},
        KeyCase{"ReturnWithoutDefaultButton", {plat::kVkReturn}, true, false, false, false, kReturnTag,
                {"window:22 modal"}},
        KeyCase{"EscapeWithoutCancelButton", {plat::kVkEscape}, false, true, false, false, kEscapeTag,
                {"window:21 modal"}},
        // A disabled default button and a blank cancel id do nothing; the next key ends it.
        KeyCase{"DisabledDefaultButton", {plat::kVkReturn, plat::kVkEscape}, false, false, true, false, 0,
                {"event:canc:34", "window:34 modal"}},
        KeyCase{"BlankCancelId", {plat::kVkEscape, plat::kVkReturn}, false, false, false, true, 0,
                {"event:okay:34", "window:34 modal"}},
        // Other keys do nothing.
        KeyCase{"OtherKeys", {plat::kVkSpace, 'A', plat::kVkReturn}, false, false, false, false, 0,
                {"event:okay:34", "window:34 modal"}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, PeriodIsTheCancelKeyOfDoCancelKey) {
    InputEventRecord period;
    period.IKeyEvent('.', 0xBE);
    // Called directly, without a pose, so the window's entry in the log has no modal suffix.
    fWindow->GetDialogBehavior()->DoCancelKey(&period);
    InputEventRecord other;
    other.IKeyEvent(27, plat::kVkEscape);
    fWindow->GetDialogBehavior()->DoCancelKey(&other); // only '.' counts here
    EXPECT_EQ(fLog, (Log{"event:canc:34", "window:34"}));
    // As with a key during a pose, the window counts as the source, so its own id is recorded and
    // not that of the cancel button.
    EXPECT_EQ(fWindow->GetDialogBehavior()->fDismisserId, kDlog);

    // A disabled window answers no key.
    fLog.clear();
    fWindow->SetEnabled(false);
    fWindow->GetDialogBehavior()->DoCancelKey(&period);
    EXPECT_TRUE(fLog.empty());
}

TEST_F(DialogTest, KeyCharactersFollowTheWindowsMapping) {
    EXPECT_EQ(CharacterOfKey(plat::kVkReturn), 13);
    EXPECT_EQ(CharacterOfKey(plat::kVkEscape), 27);
    EXPECT_EQ(CharacterOfKey(0xBE), '.');
    EXPECT_EQ(CharacterOfKey('Q'), 'Q');
    // A key that produces no character gives 0.
    EXPECT_EQ(CharacterOfKey(plat::kVkLeft), 0);
}

// --- the pose ----------------------------------------------------------------------------

int gPosesEnded = 0;

TEST_F(DialogTest, ClickingADismissButtonEndsThePoseWithItsId) {
    gPosesEnded = 0;
    gAfterModalPoseHook = [] { ++gPosesEnded; };
    // The cancel button starts at 110,60 inside the window and measures 80 by 30, so 120,70 lies
    // 10 pixels in from its top left corner.
    Click(200 + 120, 150 + 70); // on 'canc'
    const PoseResult result = fWindow->PoseModally();
    // A click makes the button itself the source, so its id comes back, where a key would give the
    // window's id.
    EXPECT_EQ(result.dismisser, kCanc);
    EXPECT_FALSE(result.windowFreed);
    EXPECT_FALSE(fWindow->IsPosed());
    // Cleared before the remaining checks so that the hook does not run in later tests.
    gAfterModalPoseHook = nullptr;
    EXPECT_EQ(gPosesEnded, 1);
    EXPECT_EQ(fWindow->IsDismissed(), 1);
    EXPECT_EQ(fWindow->IsModal(), 1); // a window starts modal and stays so
}

TEST_F(DialogTest, ThePoseKeepsInputFromTheGameViewAndOtherWindows) {
    MainViewSink game;
    fHosts.manager().setMainSink(&game);
    Log otherLog;
    TWindow* other = MakeWindow({0, 0}, {100, 100});
    Probe(other, &otherLog, "othr", {0, 0}, {100, 100});
    other->Open();
    // Lets the events of opening pass first; the log is then cleared so that anything in it later
    // comes from the pose.
    fHeadless.drain();
    otherLog.clear();

    Click(500, 400);            // the game view
    Click(50, 50);              // the other window
    Key(plat::kVkReturn);       // the posed window, whatever had the focus
    // Focus goes to the other window on purpose: the queued Return must still reach the posed one.
    fHosts.manager().setFocus(other->GetHost()->GetHostId());
    EXPECT_EQ(fWindow->PoseModally().dismisser, kDlog);
    EXPECT_TRUE(game.inputs.empty());
    EXPECT_TRUE(otherLog.empty());

    Click(500, 400);
    fHeadless.drain();
    // The same click outside the pose arrives as two events, press and release. This shows that
    // the sink was working and that the pose gave input back.
    EXPECT_EQ(game.inputs.size(), 2u);
    fHosts.manager().setMainSink(nullptr);
}

// The game may pose a window between the press and the release of a click elsewhere (the
// computer's move ending a battle while the person presses a button of the battle screen).
// The pose takes the clicks all the same, and the pressed control hears nothing more.
TEST_F(DialogTest, APressHeldElsewhereWhenThePoseBeginsDoesNotKeepItsClicks) {
    Log otherLog;
    TWindow* other = MakeWindow({0, 0}, {100, 100});
    TProbeView* pressed = Probe(other, &otherLog, "othr", {0, 0}, {100, 100});
    // Makes the probe track the mouse after a press, so the tracker holds on to it.
    pressed->fTrack = true;
    other->Open();
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseDown, 50, 50));
    fHeadless.drain();
    // The rest of the test means nothing unless the press is really held when the pose starts.
    ASSERT_EQ(gMouseTracker.GetTrackedControl(), pressed);
    otherLog.clear();
    pressed->fTracks.clear();
    Push(plat::InputEvent::Mouse(plat::InputKind::MouseUp, 50, 50)); // comes during the pose
    Click(200 + 120, 150 + 70);                                       // on 'canc'
    EXPECT_EQ(fWindow->PoseModally().dismisser, kCanc);
    EXPECT_TRUE(otherLog.empty()) << "the release reached the pressed control";
    for (const TrackCall& call : pressed->fTracks) EXPECT_NE(call.phase, 2) << "the press ended under the pose";
    // The pose must drop the tracked control as well as keep the release from it.
    EXPECT_EQ(gMouseTracker.GetTrackedControl(), nullptr);

    // The game view, which drops every click while a window is posed, held the press.
    MainViewSink game;
    fHosts.manager().setMainSink(&game);
    // Sets the state a press on the game view would leave behind: the main host holds the capture
    // when the pose begins.
    fHosts.manager().setCapture(plat::kMainHost);
    Click(200 + 20, 150 + 70); // on 'okay'
    // The window is posed a second time, so the earlier dismissal by canc must not carry over into
    // this result.
    EXPECT_EQ(fWindow->PoseModally().dismisser, kOkay);
    EXPECT_TRUE(game.inputs.empty());
    fHosts.manager().setMainSink(nullptr);
}

TEST_F(DialogTest, PosingWhileInputIsAlreadyOffLeavesItOff) {
    // Input is off before the pose begins. The pose has to restore the state it found, not simply
    // switch input on.
    EnableGameInput(false);
    Key(plat::kVkReturn);
    fWindow->PoseModally();
    EXPECT_TRUE(IsModalDialogActive());
}

TEST_F(DialogTest, APoseWithNothingToEndItReturnsWhenTheLoopStarves) {
    // Headless only: with no input and no timer nothing could ever end the pose.
    EXPECT_EQ(fWindow->PoseModally().dismisser, kBlankId);
    EXPECT_EQ(fWindow->IsDismissed(), 0);
    EXPECT_FALSE(IsModalDialogActive());
}

TEST_F(DialogTest, WindowWhoseModalFlagIsOffIsModalOnlyForThePose) {
    // The pose makes the window modal for its own duration and must put this 0 back afterwards.
    fWindow->SetModal(0);
    Key(plat::kVkReturn);
    fWindow->PoseModally();
    EXPECT_EQ(fWindow->IsModal(), 0);
}

TEST_F(DialogTest, WindowFreedFromItsCloseBoxDuringThePoseEndsIt) {
    int frees = 0;
    auto* window = MakeWindow<TCountedWindow>({100, 100}, {120, 80}, 4, &frees);
    window->Open();
    // Copied now because the window is gone after the pose, yet the host's disappearance is
    // checked by this id.
    const plat::HostId host = window->GetHost()->GetHostId();
    const Rect client = fHosts.manager().clientRect(host);
    const Rect box = CloseBoxRect(window->GetHost()->GetDecoration(), fHosts.manager().insets(host), client.width());
    // The box is relative to the client area, so the client origin is added; 2 more pixels put the
    // click inside the box.
    Click(client.left + box.left + 2, client.top + box.top + 2);

    const PoseResult result = window->PoseModally();
    EXPECT_EQ(result.dismisser, kBlankId);
    // Tells the caller that the window pointer must not be used any more.
    EXPECT_TRUE(result.windowFreed);
    EXPECT_EQ(frees, 1);
    EXPECT_FALSE(fHosts.manager().exists(host));
    EXPECT_FALSE(IsModalDialogActive());
}

TEST_F(DialogTest, DismissOutsideAPoseOnlyRecordsTheId) {
    fWindow->Dismiss(kOkay, 1);
    // The id and the dismissed flag are set just as in a pose, though no loop is running that
    // could end.
    EXPECT_EQ(fWindow->IsDismissed(), 1);
    EXPECT_EQ(fWindow->GetDialogBehavior()->fDismisserId, kOkay);

    // Without an owner nothing happens.
    TDialogBehavior loose;
    loose.IDialogBehavior(1, kOkay, kCanc);
    loose.Dismiss(kOkay, 1);
    // With no owner the call returns without recording, so the id is still blank and not okay.
    EXPECT_EQ(loose.fDismisserId, kBlankId);
    EXPECT_EQ(loose.GetId(), MakeId("dlog"));
}

// --- the small behaviours ----------------------------------------------------------------

TEST_F(DialogTest, HotspotEventGoesToADialogOwnerOrElseToTheSuperview) {
    auto* onDialog = new THotspotBehavior();
    fWindow->AddBehavior(onDialog);
    // The owner is a dialog window, so the event goes straight to it.
    onDialog->SendHotspotEvent(0, 0);

    auto* onButton = new THotspotBehavior();
    fOkay->AddBehavior(onButton);
    onButton->SendHotspotEvent(0, 0);
    // The second entry comes from the behaviour on the button. There is no entry for okay, because
    // the event goes to the superview and passes the owner by.
    EXPECT_EQ(fLog, (Log{"window:107", "window:107"}));

    // A view below another view sends to its superview only, one level.
    TProbeView* panel = Probe(fWindow, &fLog, "panl", {0, 0}, {50, 50});
    TProbeView* inner = Probe(panel, &fLog, "innr", {0, 0}, {10, 10});
    auto* onInner = new THotspotBehavior();
    inner->AddBehavior(onInner);
    fLog.clear();
    onInner->SendHotspotEvent(0, 0);
    // The behaviour sends to panl, not to innr or directly to the window; the window's entry
    // follows because panl passes the event on.
    EXPECT_EQ(fLog, (Log{"event:panl:107", "window:107"}));
}

struct RecordingInfoBar : TInfoBar {
    void ShowTextForRect(const std::string& text, const Rect& area) override { shown.push_back({text, area}); }
    std::vector<std::pair<std::string, Rect>> shown;
};

TEST_F(DialogTest, InfoBarBehaviourGivesAQuietViewADummySubviewAndShowsItsText) {
    TProbeView* label = Probe(fWindow, &fLog, "labl", {5, 6}, {40, 20});
    // Leaves the label not wanting the cursor, the starting point for the dummy subview to change.
    label->SetCursorFlags(false, true);
    ASSERT_FALSE(label->WantsCursor());

    auto* help = new TInfoBarBehavior();
    // Attaching adds the behaviour to the label and creates the hidden dummy subview.
    help->AttachTo("Hover text", label);
    EXPECT_EQ(help->GetId(), MakeId("infB"));
    EXPECT_EQ(label->GetBehavior(), help);
    TView* dummy = label->FindSubView(MakeId("dumy"));
    ASSERT_NE(dummy, nullptr);
    // Hidden yet enabled: it draws nothing, but its presence makes the label want the cursor. It
    // covers the label's full size.
    EXPECT_FALSE(dummy->IsShown());
    EXPECT_TRUE(dummy->IsEnabled());
    EXPECT_EQ(dummy->GetSize(), (Point{40, 20}));
    EXPECT_TRUE(label->WantsCursor());

    RecordingInfoBar bar;
    gInfoBar = &bar;
    // The caller creates the region, ShowHelp fills it in, and the caller disposes of it.
    RgnHandle region = NewRgn();
    help->ShowHelp(0, region);
    // The global points at a local object, so it is cleared before the ASSERT below, which leaves
    // the test on failure.
    gInfoBar = nullptr;
    ASSERT_EQ(bar.shown.size(), 1u);
    EXPECT_EQ(bar.shown[0].first, "Hover text");
    // The label at 5,6 with size 40 by 20 gives the rectangle 5, 6, 45, 26 in the window's
    // coordinates.
    EXPECT_EQ(bar.shown[0].second, (Rect{5, 6, 45, 26}));
    EXPECT_EQ((*region)->region, pixel::Region(Rect{0, 0, 640, 480}));
    DisposeRgn(region);
}

// A text view as the drop-shadow behaviour sees it; records what it is asked to draw.
class TShadowProbe : public TView, public TShadowedText {
public:
    std::string GetShadowText() override { return "Title"; }
    void GetShadowTextRect(Rect& out) override { out = Rect{2, 3, 50, 20}; }
    std::int16_t GetShadowJustification() override { return 1; }
    void DrawShadowTextInRect(const std::string& text, const Rect& local, std::int16_t just) override {
        // The colour is not a parameter but a global drawing state, so it is captured at the
        // moment of the call.
        fDrawn.push_back({text, local, just, gForeColor});
    }
    struct Drawn {
        std::string text;
        Rect rect;
        std::int16_t just;
        std::uint32_t colour;
    };
    std::vector<Drawn> fDrawn;
};

TEST_F(DialogTest, DropShadowDrawsTheOwnersTextOnePixelUpAndLeftInTheShadowColour) {
    fWindow->Open();
    // Opening is finished before the text view exists, so the single redraw below accounts for the
    // one recorded drawing.
    fHeadless.drain();
    auto* text = MakeView<TShadowProbe>(fWindow, {10, 10}, {60, 30}, 1);
    auto* shadow = new TDropShadowTextBehavior();
    shadow->SetShadowColor(5);
    EXPECT_EQ(shadow->GetId(), MakeId("drop"));
    text->AddBehavior(shadow);
    text->ForceRedraw();
    fHeadless.drain();
    // The probe does not draw its own text, so this entry can only be the shadow.
    ASSERT_EQ(text->fDrawn.size(), 1u);
    EXPECT_EQ(text->fDrawn[0].text, "Title");
    // Each side of 2, 3, 50, 20 is reduced by 1, which moves the text without changing its size.
    EXPECT_EQ(text->fDrawn[0].rect, (Rect{1, 2, 49, 19}));
    EXPECT_EQ(text->fDrawn[0].just, 1);
    // The 5 given to SetShadowColor sits in the low bits beneath 0x01000000.
    EXPECT_EQ(text->fDrawn[0].colour, 0x01000005u);
}

} // namespace

} // namespace behaviors_test
