// The tool bars of the screens: what each button's click does, the new-technology screen's
// end button, the help button by phase, the hover help and text styles, the date and
// treasury, the cursor hint of the civilian panel; the unit tool bars' selection and the
// events they hand to the map picture; the two close buttons.

#include "screens/toolbar/ToolBarCluster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "BuiltTemplates.h"
#include "ViewMgrTestSupport.h"
#include "economy/GreatPower.h"
#include "engine/SimMgr.h"
#include "framework/StyledText.h"
#include "framework/TextStyles.h"
#include "screens/MacViewMgr.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "support/PhaseHarness.h"

namespace tool_bar_cluster_test {

namespace {

// The id's highest byte becomes the first character, so an id made from "DONE" reads back as
// "DONE". A null source counts as id 0 and gives four zero characters, not an empty string.
std::string TagName(TEventHandler* source) {
    const std::int32_t id = source ? source->GetId() : 0;
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((id >> shift) & 0xFF);
    return text;
}

// A view that logs each event it handles as "<name> <event> <source tag>".
class TEventRecorder : public TView {
public:
    // The log is held by reference, so it must outlive the view. The fixtures free their views in
    // the destructor body, before their members, the log among them, are destroyed.
    TEventRecorder(CallLog& log, std::string name) : fLog(log), fName(std::move(name)) {}
    // The event is not passed to the base class, so it stops at this view. That is why a button
    // handed to "DLOG" adds one line for "DLOG" and no second one for "main", although "main"
    // holds "DLOG".
    void DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent*) override {
        fLog.push_back(fName + " " + std::to_string(eventNumber) + " " + TagName(source));
    }

private:
    CallLog& fLog;
    std::string fName;
};

// The tag parameter takes only a five-character array, a literal of four characters and its
// terminator. Callers whose tag is a run-time pointer pass four blanks and set the id afterwards
// with IdOf. The view is made with new and belongs to its superview's tree, so freeing the root is
// enough.
template <class V = TView, class... Args>
V* AddView(TView* superview, const char (&tag)[5], Point location, Point size, Args&&... args) {
    auto* view = new V(std::forward<Args>(args)...);
    view->IView(0, superview, location, size);
    view->SetId(MakeId(tag));
    return view;
}

// A sprite-strip manager that records the windows it is asked to open.
class TRecordingMacViewMgr : public TMacViewMgr {
public:
    // No window is made, so the caller gets null. The cases for "deaB" and "priB" still expect the
    // sound and the asset group after that.
    TWindow* OpenTemplateWindow(std::int16_t number) override {
        opened.push_back(number);
        return nullptr;
    }
    std::vector<std::int16_t> opened;
};

// A map-screen-like tree: "main" (logging what reaches it) holding the close-up map "DLOG"
// (logging too) and the tool bar "tool" with one button per tag the tool bars know.
class ToolBarClicks : public ::testing::Test {
protected:
    // "main" has no superview and is the root that the destructor frees. The 21 buttons are
    // stacked 20 apart, the last at y 400, so they fit the bar's 480. Their places play no part in
    // the clicks, which are sent as events and not through the pointer.
    ToolBarClicks() {
        fMain = new TEventRecorder(fHarness.services.log, "main");
        fMain->IView(0, nullptr, Point{0, 0}, Point{640, 480});
        fMain->SetId(MakeId("main"));
        AddView<TEventRecorder>(fMain, "DLOG", {5, 27}, {512, 448}, fHarness.services.log, std::string("DLOG"));
        fTool = AddView<TToolBarCluster>(fMain, "tool", {517, 0}, {123, 480});
        int y = 0;
        for (const char* tag : {"DONE", "end ", "ForM", "IntM", "DefM", "Flag", "quer", "trad", "dipl", "tran",
                                "city", "mmap", "deaB", "priB", "newB", "defe", "move", "opt1", "opt2", "seas",
                                "zzzz"}) {
            auto* button = new TControl();
            button->IView(0, fTool, Point{0, y}, Point{20, 20});
            button->SetId(IdOf(tag));
            y += 20;
        }
        // The global is swapped for the recorder and the old pointer kept, because the tool bar
        // reaches the manager through the global and other tests in the same process use it too.
        fPreviousMacViewMgr = gMacViewMgr;
        gMacViewMgr = &fMacViewMgr;
        fHarness.Sim().fPhaseRunning = kPhMap;
        // The power number comes back in the expected calls: "ApplyNextPurchasedTech 2" and the
        // bought technologies stored under index 2 both depend on it.
        fHarness.Sim().fLocalPower = 2;
    }
    // The global must stop pointing at fMacViewMgr before that member is destroyed. Game input is
    // a global switch as well, and one of the tests leaves it off, so it is turned on again
    // whatever the test did.
    ~ToolBarClicks() override {
        gMacViewMgr = fPreviousMacViewMgr;
        fMain->Free();
        EnableGameInput(true);
    }

    // What one click caused: the calls logged, in order, and the number of steps posted during it.
    struct Outcome {
        CallLog log;
        int steps = 0;
    };
    // The button's click as it reaches its tool bar.
    Outcome Click(const std::string& tag, std::int32_t eventNumber = 10) {
        // The click is handed straight to the tool bar with the button as its source, so the
        // button's own mouse handling is not involved.
        TView* button = fTool->FindSubView(IdOf(tag));
        // An ASSERT cannot be used here because the function returns a value. A missing tag is
        // therefore reported, and the click still goes on with a null source.
        EXPECT_NE(button, nullptr) << tag;
        fHarness.services.log.clear();
        // Steps are counted as a difference, since the harness keeps one running total over all
        // clicks of a test.
        const int before = fHarness.StepsPosted();
        fTool->HandleEvent(eventNumber, button, nullptr);
        fHarness.headless.drain(); // the steps posted are counted, not run
        return {fHarness.services.TakeLog(), fHarness.StepsPosted() - before};
    }

    PhaseHarness fHarness;
    TRecordingMacViewMgr fMacViewMgr;
    TMacViewMgr* fPreviousMacViewMgr = nullptr;
    TView* fMain = nullptr;
    TToolBarCluster* fTool = nullptr;
};

TEST_F(ToolBarClicks, EachButtonActsOnItsTagAfterTheClickWentUpTheChain) {
    // What is expected of one button. Fields left out of a row mean no call, no step, no change of
    // phase and no window opened.
    struct Case {
        const char* tag;
        CallLog log; // after "main 10 <tag>"
        int steps = 0;
        std::int32_t phase = 0; // the phase asked for (0: none)
        std::vector<std::int16_t> books{};
    };
    // Read "trad" as: nothing logged beyond the line from "main", one step posted, and phase 103
    // asked for. Read "deaB" as: two logged calls, no step, no phase, and window 8950 opened.
    // "seas" and the unknown "zzzz" do nothing beyond the trip up the chain.
    const Case cases[] = {
        {"DONE", {}, 1},
        {"end ", {}, 1},
        {"ForM", {"OpenWindowCentred 8900", "PlaySoundEffect 10000"}},
        {"IntM", {"OpenWindowCentred 9700", "PlaySoundEffect 10001"}},
        {"DefM", {"OpenWindowCentred 9600", "PlaySoundEffect 10002"}},
        {"Flag", {"ShowFlagOptions"}},
        {"quer", {"ShowQueryFloater"}},
        {"trad", {}, 1, 103},
        {"dipl", {}, 1, 104},
        {"tran", {}, 1, 105},
        {"city", {}, 1, 106},
        {"mmap", {}, 1, 109}, // the technology screen
        {"deaB", {"PlaySoundEffect 1103", "SelectAssetGroup 11"}, 0, 0, {8950}},
        {"priB", {"PlaySoundEffect 1103", "SelectAssetGroup 11"}, 0, 0, {8990}},
        {"newB", {"PlaySoundEffect 5300"}},
        {"defe", {"DLOG 10 defe"}},
        {"move", {"DLOG 10 move"}},
        {"opt1", {"DLOG 10 opt1"}},
        {"opt2", {"DLOG 10 opt2"}},
        {"seas", {}},
        {"zzzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A case such as "trad" leaves fPhase at 103, so it is put back before each click.
        // Otherwise the check that a button leaves the phase alone would fail on the rows after
        // it.
        fHarness.Sim().fPhase = kPhMap;
        fMacViewMgr.opened.clear();
        const Outcome outcome = Click(c.tag);
        // The line from "main" comes first because the click travels up the chain before the tool
        // bar acts. For "ForM" the full list is "main 10 ForM", "OpenWindowCentred 8900",
        // "PlaySoundEffect 10000". The comparison is exact, so an extra call or another order
        // fails.
        CallLog expected{"main 10 " + std::string(c.tag)};
        expected.insert(expected.end(), c.log.begin(), c.log.end());
        EXPECT_EQ(outcome.log, expected);
        EXPECT_EQ(outcome.steps, c.steps);
        // A phase of 0 in the table stands for no request, and then fPhase must still be the
        // kPhMap set above.
        EXPECT_EQ(fHarness.Sim().fPhase, c.phase != 0 ? c.phase : kPhMap);
        EXPECT_EQ(fMacViewMgr.opened, c.books);
    }
}

TEST_F(ToolBarClicks, OtherEventsAndClicksDuringAModalWindowOnlyGoUpTheChain) {
    // "DONE" would post a step on event 10. With event 12 it must only be seen by "main".
    Outcome selected = Click("DONE", 12);
    EXPECT_EQ(selected.log, CallLog{"main 12 DONE"});
    EXPECT_EQ(selected.steps, 0);

    EnableGameInput(false); // a modal window is posed
    // One button of each kind: a plain step, a call to a service, a change of phase, and a click
    // handed to the close-up map. With input off, all four stop after the line from "main".
    for (const char* tag : {"DONE", "Flag", "trad", "defe"}) {
        SCOPED_TRACE(tag);
        const Outcome outcome = Click(tag);
        EXPECT_EQ(outcome.log, CallLog{"main 10 " + std::string(tag)});
        EXPECT_EQ(outcome.steps, 0);
    }
}

TEST_F(ToolBarClicks, EndShowsEachTechnologyBoughtThisTurnThenMovesOn) {
    fHarness.Sim().fPhaseRunning = kPhTechnology;
    // The list is used up from the front, one entry for each click: 5, then 9, then nothing. While
    // a technology is shown no step is posted, so the player stays on the screen.
    fHarness.services.boughtTechs[2] = {5, 9};
    const Outcome first = Click("end ");
    EXPECT_EQ(first.log, (CallLog{"main 10 end ", "ApplyNextPurchasedTech 2", "ShowNewTechnology 5"}));
    EXPECT_EQ(first.steps, 0);
    const Outcome second = Click("end ");
    EXPECT_EQ(second.log, (CallLog{"main 10 end ", "ApplyNextPurchasedTech 2", "ShowNewTechnology 9"}));
    EXPECT_EQ(second.steps, 0);
    const Outcome third = Click("end ");
    // The third click still asks for a purchase. Finding the list empty is what lets the step be
    // posted.
    EXPECT_EQ(third.log, (CallLog{"main 10 end ", "ApplyNextPurchasedTech 2"}));
    EXPECT_EQ(third.steps, 1);

    // On any other screen it moves on at once, whatever was bought.
    fHarness.services.boughtTechs[2] = {7};
    // The running phase decides. Technology 7 is waiting, yet outside kPhTechnology the button
    // does not even ask for it, so ApplyNextPurchasedTech is missing from the log.
    fHarness.Sim().fPhaseRunning = kPhDealBook;
    const Outcome elsewhere = Click("end ");
    EXPECT_EQ(elsewhere.log, CallLog{"main 10 end "});
    EXPECT_EQ(elsewhere.steps, 1);
}

TEST_F(ToolBarClicks, TheHelpButtonOpensTheQueryWindowOnlyInTheMapAndItsScreens) {
    // The map, the start map and four of the optional screens open the query window, and the other
    // phases listed open the briefing. Both kOptPhTechnology and kPhTechnology are listed because
    // the two are separate phases with the same result.
    const struct {
        std::int32_t phase;
        const char* call;
    } cases[] = {
        {kPhMap, "ShowQueryFloater"},          {kPhStartMap, "ShowQueryFloater"},
        {kOptPhTrade, "ShowQueryFloater"},     {kOptPhDiplomacy, "ShowQueryFloater"},
        {kOptPhTransport, "ShowQueryFloater"}, {kOptPhCity, "ShowQueryFloater"},
        {kOptPhDealBook, "ShowBriefingForScreen"}, {kOptPhNewspaper, "ShowBriefingForScreen"},
        {kPhTechnology, "ShowBriefingForScreen"},  {kPhWaitingToEndTurn, "ShowBriefingForScreen"},
        {kOptPhTechnology, "ShowBriefingForScreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        // The button looks at fPhaseRunning, not at fPhase, so this is the field to change between
        // cases.
        fHarness.Sim().fPhaseRunning = c.phase;
        EXPECT_EQ(Click("quer").log, (CallLog{"main 10 quer", c.call}));
    }
}

// The newspaper's two tool bars are tool bars: the left one ends the page once, the right
// one opens the paper's briefing.
TEST(NewspaperToolBars, EndThePageOnceAndOpenTheBriefing) {
    // The harness is declared first so that it is there while the screen is built and is destroyed
    // after the tree.
    PhaseHarness harness;
    BuiltTemplates templates;
    Tree screen(templates.Build(kScreenNewspaper));
    ASSERT_NE(screen.root, nullptr);
    harness.Sim().fPhaseRunning = kPhNewspaper;
    for (const char* tag : {"end ", "quer"}) {
        TView* button = screen.Find(tag);
        ASSERT_NE(button, nullptr) << tag;
        // Both bars carry the id "tool", so looking one up by tag could not tell them apart. Each
        // is reached from the button it holds instead.
        auto* bar = dynamic_cast<TToolBarCluster*>(button->GetSuperView());
        ASSERT_NE(bar, nullptr) << tag;
        EXPECT_EQ(bar->GetId(), MakeId("tool"));
        harness.services.log.clear();
        const int before = harness.StepsPosted();
        bar->HandleEvent(10, button, nullptr);
        harness.headless.drain();
        // Only "end " posts a step, and exactly one. There is no recorder in this tree, so the log
        // holds the service calls alone, without a "main 10" line.
        EXPECT_EQ(harness.StepsPosted() - before, std::string(tag) == "end " ? 1 : 0) << tag;
        EXPECT_EQ(harness.services.TakeLog(),
                  std::string(tag) == "quer" ? CallLog{"ShowBriefingForScreen"} : CallLog{}) << tag;
    }
}

// --- texts ----------------------------------------------------------------------------------

class ToolBarTexts : public ::testing::Test {
protected:
    // The tool bar gets a help text of its own beforehand, so that the first test can see
    // SetUpTexts clear it.
    ToolBarTexts() {
        fTool = new TToolBarCluster();
        fTool->IView(0, nullptr, Point{0, 0}, Point{240, 40});
        fTool->SetId(MakeId("tool"));
        fTool->SetHelpText("left over");
    }
    ~ToolBarTexts() override { fTool->Free(); }

    TView* Add(const char (&tag)[5]) { return AddView<TControl>(fTool, tag, {0, 0}, {20, 20}); }
    // The text starts with a style and a justification that differ from what SetUpTexts gives, so
    // a text that was skipped can be told from one that was styled.
    template <class T> T* AddText(const char (&tag)[5]) {
        auto* text = AddView<T>(fTool, tag, {0, 0}, {90, 17});
        text->SetTextStyle(kTemplateStyle, false);
        text->SetJustification(0, false);
        return text;
    }
    static std::string Help(std::int16_t entry) { return "help " + std::to_string(entry); }

    static constexpr TextStyle kTemplateStyle{kLightweFont, 0, 9, 0};
    PhaseHarness fHarness;
    // Each string names its own entry: entry 17 of list 10032 reads "help 17". A wrong entry
    // number in the tool bar therefore shows up directly in the failure message. The map is filled
    // by a lambda called on the spot, as it is built with loops inside a member's initializer.
    TestStrings fStrings{[] {
        std::map<std::int32_t, std::string> strings;
        for (std::int16_t entry = 0; entry <= 22; ++entry) strings[GameStringId(10032, entry)] = Help(entry);
        for (std::int16_t season = 0; season < 4; ++season)
            strings[GameStringId(kSeasonNameList, season)] = "season " + std::to_string(season);
        return strings;
    }()};
    TToolBarCluster* fTool = nullptr;
};

TEST_F(ToolBarTexts, ButtonsGetTheirHelpAndTheTextsTheirStyles) {
    for (const char* tag : {"Flag", "quer", "trad", "city", "tran", "dipl", "end ", "tree", "DONE"}) {
        // The tag here is a run-time pointer, which AddView does not take, so the view is made
        // with blanks and given its real id at once.
        AddView<TControl>(fTool, "    ", {0, 0}, {20, 20})->SetId(IdOf(tag));
    }
    auto* season = AddText<TDropShadowText>("seas");
    auto* year = AddText<TDropShadowNumberText>("year");
    auto* treasury = AddText<TDropShadowText>("trea");
    auto* word = AddText<TDropShadowText>("word");
    // The screen number picks the help of "end " (2013 gives entry 17), and the season set next
    // gives "tree" its help, "season 2". Both must be set before SetUpTexts, which reads them.
    fHarness.services.currentScreen = 2013;
    fHarness.Sim().fSeason = 2;
    fTool->SetUpTexts();

    EXPECT_EQ(fTool->GetHelpText(), "");
    // "seas" joins two entries into "help 18, help 8". "DONE", "word" and "year" are present but
    // must stay without help, "year" because "seas" stands beside it.
    const std::pair<const char*, std::string> helps[] = {
        {"Flag", Help(0)},  {"quer", Help(2)},  {"trad", Help(19)}, {"city", Help(21)},
        {"tran", Help(22)}, {"dipl", Help(20)}, {"end ", Help(17)}, {"tree", "season 2"},
        {"DONE", ""},       {"seas", Help(18) + ", " + Help(8)},    {"trea", Help(9)},
        {"year", ""},       {"word", ""},
    };
    for (const auto& [tag, help] : helps) {
        EXPECT_EQ(fTool->FindSubView(IdOf(tag))->GetHelpText(), help) << tag;
    }
    const TextStyle shadowed12 = MakeTextStyle(0, 12, 0);
    EXPECT_EQ(season->GetTextStyle(), shadowed12);
    EXPECT_EQ(season->GetJustification(), -2);
    EXPECT_EQ(treasury->GetTextStyle(), shadowed12);
    EXPECT_EQ(treasury->GetJustification(), kJustCenter);
    EXPECT_EQ(word->GetTextStyle(), shadowed12);
    EXPECT_EQ(word->GetJustification(), kJustCenter);
    std::string text;
    word->GetText(text);
    // "word" shows as its text the same string, entry 9, that "trea" gets as its hover help.
    EXPECT_EQ(text, Help(9));
    // With "seas" there, "year" keeps its template style and gets no help.
    EXPECT_EQ(year->GetTextStyle(), kTemplateStyle);
    EXPECT_EQ(year->GetJustification(), 0);
}

TEST_F(ToolBarTexts, AYearWithoutASeasonTextIsStyledAndHelped) {
    // With no "seas" in the bar, "year" takes over entry 8 as its help. Its style is then made
    // with 14, where the season text's is made with 12.
    auto* year = AddText<TDropShadowNumberText>("year");
    fTool->SetUpTexts();
    EXPECT_EQ(year->GetHelpText(), Help(8));
    EXPECT_EQ(year->GetTextStyle(), MakeTextStyle(0, 14, 0));
    EXPECT_EQ(year->GetJustification(), kJustCenter);
}

TEST_F(ToolBarTexts, TheEndButtonsHelpFollowsTheScreen) {
    TView* end = Add("end ");
    // Screens 2009 and 2010 share entry 16. The last three, 8451, 2200 and 0, have no entry of
    // their own and fall back to 7.
    const std::pair<std::int16_t, std::int16_t> cases[] = {
        {2008, 15}, {2009, 16}, {2010, 16}, {2011, 14}, {2013, 17},
        {2014, 12}, {8800, 13}, {8451, 7},  {2200, 7},  {0, 7},
    };
    for (const auto& [screen, entry] : cases) {
        fHarness.services.currentScreen = screen;
        // SetUpTexts is run again on the same bar for each screen, so the help must be replaced
        // each time and not kept from the first call.
        fTool->SetUpTexts();
        EXPECT_EQ(end->GetHelpText(), Help(entry)) << screen;
    }
}

TEST_F(ToolBarTexts, TheDateAndTheTreasuryOfThePower) {
    auto* season = AddText<TDropShadowText>("seas");
    auto* treasury = AddText<TDropShadowText>("trea");
    treasury->SetText("before", false);
    // The power lives on the stack while the country table holds a pointer to it, so slot 3 must
    // be emptied before the test returns. The checks between are EXPECTs, which do not leave the
    // function, so the clean-up at the end is reached even when one fails.
    TGreatPower power;
    power.SetCash(123456);
    SetCountryObject(3, &power);
    fHarness.Sim().fSeason = 1;
    fHarness.Sim().fYear = 5;

    // The stored year is an offset: 5 is shown as 1819, which is 1814 more. The season number
    // picks the name, so season 1 and year 5 read "season 1, 1819".
    fTool->ShowDateAndTreasury(3);
    std::string text;
    season->GetText(text);
    EXPECT_EQ(text, "season 1, 1819");
    treasury->GetText(text);
    EXPECT_EQ(text, FormatMoney(123456));

    // A power without a country object leaves the treasury as it was.
    treasury->SetText("before", false);
    // No object was set for power 4, so there is no cash to show. The text must stay as it is and
    // not become empty or zero.
    fTool->ShowDateAndTreasury(4);
    treasury->GetText(text);
    EXPECT_EQ(text, "before");
    SetCountryObject(3, nullptr);
}

// --- the cursor hint ----------------------------------------------------------------------------

class ToolBarHint : public ViewMgrFixture {
protected:
    // The tool bar is made without its "civi" mark. Each test adds the mark if it needs it, which
    // lets one test check the bar without it.
    ToolBarHint() {
        fMainView = Add(Main(), "main", {0, 0}, {640, 480});
        Add(fMainView, "DLOG", {5, 27}, {512, 448});
        fBar = Add<TStaticText>(fMainView, "curs", {273, 5}, {242, 21});
        fTool = Add<TToolBarCluster>(fMainView, "uciv", {517, 0}, {123, 480});
    }
    // The info bar's text after the cursor stood at the point of the tool bar.
    std::string HintAt(Point point) {
        // The text put in first makes three outcomes distinct: "hint" means a cell was hit, an
        // empty text means the bar was cleared, and "before" means it was not touched.
        fBar->SetText("before", false);
        // The point is in the tool bar's own coordinates and is passed on directly. It may
        // therefore lie outside the view, as x 125 and 126 do on a bar 123 wide.
        fTool->HandleCursor(point, nullptr);
        std::string text;
        fBar->GetText(text);
        return text;
    }

    TestStrings fHints{{{GameStringId(TToolBarCluster::kHintList, TToolBarCluster::kHintEntry), "hint"}}};
    TView* fMainView = nullptr;
    TStaticText* fBar = nullptr;
    TToolBarCluster* fTool = nullptr;
};

TEST_F(ToolBarHint, TheSixCellsShowTheHintAndEverywhereElseClearsIt) {
    // Only the presence of the mark counts, so it is placed far away from the cells, where it
    // cannot cover one of them.
    Add(fTool, "civi", {900, 900}, {10, 10});
    // The points sit on both sides of each border. In y, 191 and 386 hit while 190 and 387 miss,
    // and 256 and 321 fall on the lines between the rows. In x, 1 and 125 hit while 0 and 126
    // miss, and 62 and 63 both hit, so no gap shows there between the columns.
    const struct {
        Point point;
        bool hint;
    } cases[] = {
        {{63, 200}, true},  {{62, 200}, true},   {{1, 191}, true},    {{125, 386}, true},
        {{10, 255}, true},  {{10, 257}, true},   {{10, 320}, true},   {{10, 322}, true},
        {{0, 200}, false},  {{126, 200}, false}, {{10, 190}, false},  {{10, 387}, false},
        {{10, 256}, false}, {{70, 321}, false},  {{60, 100}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(At(c.point));
        EXPECT_EQ(HintAt(c.point), c.hint ? "hint" : "");
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ToolBarHint, OnlyAToolBarWithTheCivilianMarkTouchesTheInfoBar) {
    // One point is inside a cell and the other outside, so neither showing the hint nor clearing
    // it may happen without the mark.
    EXPECT_EQ(HintAt({10, 200}), "before");
    EXPECT_EQ(HintAt({0, 0}), "before");
}

TEST_F(ToolBarHint, AMissingCloseUpMapIsReportedAndTheInfoBarKept) {
    Add(fTool, "civi", {900, 900}, {10, 10});
    // The point would show the hint if the map were there. Without it the cursor call gives up
    // before the info bar is written, neither setting nor clearing the text.
    fMainView->FindSubView(MakeId("DLOG"))->Free();
    EXPECT_EQ(HintAt({10, 200}), "before");
    // The ASSERT keeps the next line from indexing an empty list. It also fixes the number of
    // reports for one cursor call at one.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Nil Pointer");
}

// --- the unit tool bars -------------------------------------------------------------------------

class UnitToolbar : public ::testing::Test {
protected:
    // "main" and "DLOG" are siblings under the window, and the bar sits two levels below "main".
    // All four members start at 1 so that switching one off can be seen, and two of them share the
    // tag "done". The views log to fLog, which is separate from the log of the services.
    UnitToolbar() {
        fWindow = new TWindow();
        fWindow->IView(0, nullptr, Point{0, 0}, Point{640, 480});
        fMain = AddView<TEventRecorder>(fWindow, "main", {0, 0}, {640, 480}, fLog, std::string("main"));
        AddView<TEventRecorder>(fWindow, "DLOG", {5, 27}, {512, 448}, fLog, std::string("DLOG"));
        TView* tool = AddView<TView>(fMain, "tool", {517, 0}, {123, 480});
        fBar = AddView<TUnitToolbarCluster>(tool, "uarm", {0, 146}, {120, 307});
        for (const char* tag : {"dfnd", "done", "latr", "done"}) {
            auto* member = AddView<TControl>(fBar, "    ", {0, 0}, {25, 25});
            member->SetId(IdOf(tag));
            member->SetValue(1, false);
            fMembers.push_back(member);
        }
    }
    // Freeing the window frees the bar too, even after a test has moved it from "tool" to the
    // window itself.
    ~UnitToolbar() override { fWindow->Free(); }
    // The values come in the order the members were added: "dfnd", "done", "latr", "done".
    std::vector<std::int32_t> Values() const {
        std::vector<std::int32_t> values;
        for (const TControl* member : fMembers) values.push_back(member->GetValue());
        return values;
    }

    PhaseHarness fHarness;
    CallLog fLog;
    TWindow* fWindow = nullptr;
    TView* fMain = nullptr;
    TUnitToolbarCluster* fBar = nullptr;
    std::vector<TControl*> fMembers;
};

TEST_F(UnitToolbar, SelectingATagTurnsItsMembersOnAndTellsTheMapAsAClickWould) {
    // Both members tagged "done" go on and the other two go off. The map still hears a single
    // event, not one for each matching member.
    fBar->SelectById(MakeId("done"));
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{0, 1, 0, 1}));
    EXPECT_EQ(fBar->GetSelectedId(), MakeId("done"));
    EXPECT_EQ(fLog, CallLog{"DLOG 12 done"});
}

TEST_F(UnitToolbar, SelectingAnUnknownTagTurnsEveryMemberOffAndTellsNobody) {
    fBar->SelectById(MakeId("zzzz"));
    EXPECT_EQ(Values(), (std::vector<std::int32_t>{0, 0, 0, 0}));
    // The tag is kept as the selected id although no member carries it.
    EXPECT_EQ(fBar->GetSelectedId(), MakeId("zzzz"));
    EXPECT_TRUE(fLog.empty());
}

TEST_F(UnitToolbar, TheMapPictureHearsEachClickOnce) {
    // Held by "main": the events reach it up the chain, once.
    for (const std::int32_t event : {10, 12, 103, 13}) {
        // While "main" is above the bar, the chain alone brings the event there. If the bar handed
        // it over as well, the log would hold the line twice and the comparison would fail.
        fLog.clear();
        fBar->HandleEvent(event, fMembers[2], nullptr);
        EXPECT_EQ(fLog, CallLog{"main " + std::to_string(event) + " latr"}) << event;
    }
    // Beside "main": the tool bar hands 10, 12 and 103 to it, and nothing else.
    fBar->GetSuperView()->RemoveSubView(fBar);
    // From here the chain leads from the bar to the window and no longer passes "main". What
    // "main" logs now can only come from the bar handing it over, and event 13 is not among those
    // handed over.
    fWindow->AddSubView(fBar, 1);
    for (const std::int32_t event : {10, 12, 103, 13}) {
        fLog.clear();
        fBar->HandleEvent(event, fMembers[2], nullptr);
        EXPECT_EQ(fLog, event == 13 ? CallLog{} : CallLog{"main " + std::to_string(event) + " latr"}) << event;
    }
}

// --- the close buttons --------------------------------------------------------------------------

TEST_F(UnitToolbar, TheCloseButtonClosesTheCurrentScreen) {
    auto* button = AddView<TCloseButton>(fMain, "clos", {0, 0}, {20, 20});
    fHarness.services.log.clear();
    // The press lies inside the 20 by 20 button and is sent to it directly. The request to the
    // services must already be logged when the call returns.
    EXPECT_TRUE(button->HandleMouseDown(Point{5, 5}, nullptr, 0, 0));
    EXPECT_EQ(fHarness.services.TakeLog(), CallLog{"ShowScreen 0 0"});
}

TEST_F(UnitToolbar, TheCloseParentButtonClosesItsWindowOnItsOwnEventOnly) {
    auto* button = AddView<TCloseParentButton>(fMain, "clos", {0, 0}, {20, 20});
    // The event number is set on the button, so what closes the window is a match with 20 and not
    // a fixed event. The window is shown first because the checks read its shown state.
    button->SetEventNumber(20);
    fWindow->SetShown(true, false);
    for (const std::int32_t event : {10, 12, 34}) {
        button->DoEvent(event, button, nullptr);
        EXPECT_TRUE(fWindow->IsShown()) << event;
    }
    EXPECT_TRUE(fLog.empty()) << "nothing goes up the chain";
    // Its own event is ignored while the button is disabled. Sending the same event again after
    // enabling it shows that the disabled state was what held it back.
    button->SetEnable(false, false);
    button->DoEvent(20, button, nullptr);
    EXPECT_TRUE(fWindow->IsShown()) << "disabled";
    button->SetEnable(true, false);
    button->DoEvent(20, button, nullptr);
    EXPECT_FALSE(fWindow->IsShown());
    EXPECT_TRUE(fLog.empty());
}

} // namespace

} // namespace tool_bar_cluster_test
