// The status report screen's ranking and the world report buttons on a small window.

#include "screens/menus/StatusReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "../../engine/EngineTestSupport.h"
#include "../../support/PhaseHarness.h"
#include "../BuiltTemplates.h"
#include "ReportButtons.h"
#include "ai/Minister.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "framework/SoundHook.h"
#include "framework/StaticText.h"
#include "framework/ViewFactory.h"
#include "framework/Window.h"
#include "services/GameObjects.h"
#include "services/Text.h"

namespace status_reports_test {

namespace {

// Records the sounds played during its lifetime. The hook keeps the object's address, so the
// destructor takes it out again, and copying is forbidden because a copy's destructor would unhook
// the original.
struct SoundLog : ISoundHook {
    SoundLog() { SetSoundHook(this); }
    ~SoundLog() override { SetSoundHook(nullptr); }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;
    void PlaySound(std::int16_t sound, std::int32_t, std::int32_t) override { sounds.push_back(sound); }
    std::vector<std::int16_t> sounds;
};

// The great powers 0..6 but `missing`, named "P0".."P6", power p with p x 1000 in cash.
class Powers {
public:
    // The missing power's slot gets no object. With -1 no p matches, so all seven powers are
    // created.
    explicit Powers(int missing) {
        for (int p = 0; p < 7; ++p) {
            if (p == missing) continue;
            auto* power = new TGreatPower();
            power->SetName(std::string("P").append(std::to_string(p)));
            power->SetCash(p * 1000);
            SetCountryObject(p, power);
        }
    }
    ~Powers() {
        // Runs over all seven numbers, including the one left out, and frees whatever the slots
        // hold by then. A test may therefore replace the powers, as the competence ranking does,
        // without freeing its own.
        for (int p = 0; p < 7; ++p) FreeCountryObject(p);
    }
    Powers(const Powers&) = delete;
    Powers& operator=(const Powers&) = delete;
};

class StatusReports : public ::testing::Test {
protected:
    // The report window and kind are globals, so they are cleared here to keep one test's open
    // report from changing what the first press in the next test does.
    ~StatusReports() override {
        gStatusReportWindow = nullptr;
        gStatusReportKind = 0;
    }
    PhaseHarness h;
    // Entry 8 is the title of tab 0, as titles sit at tab + 8.
    TestStrings strings{{{GameStringId(10071, 8), "Overview"}}};
};

// --- the status report screen --------------------------------------------------------------

TEST_F(StatusReports, AnEliminatedPowerLeavesSixFlagsRankedWithoutAGap) {
    const Powers powers(2);
    BuiltTemplates templates;
    Tree tree(templates.Build(4300));
    auto* screen = dynamic_cast<TStatusPicture*>(tree.Find("main"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->fTab, 0);
    // Six powers give pic0 to pic5 without a hole, although the missing power is number 2; only
    // pic6 is absent.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(screen->FindSubView(MakeId("pic0") + k) != nullptr, k < 6) << k;

    screen->fTab = 4;
    // The index is the power and -1 marks the missing one. Sorted downwards, 50 belongs to power
    // 3, 40 to 6, 30 to 0, 20 to 5, 10 to 1 and 0 to 4. A power with 0 still ranks ahead of the
    // missing one, whose place is filled with -1 and whose bar is 0.
    screen->Rank({30, 10, -1, 50, 0, 20, 40});
    EXPECT_EQ(screen->fRankedPowers, (std::array<std::int16_t, 7>{3, 6, 0, 5, 1, 4, -1}));
    EXPECT_EQ(screen->fBarValues, (std::array<std::int32_t, 7>{50, 40, 30, 20, 10, 0, 0}));
    auto* first = dynamic_cast<TPicture*>(screen->FindSubView(MakeId("pic0")));
    ASSERT_NE(first, nullptr);
    // The flag follows the power in that place and not the place itself: power 3 leads, so the
    // first picture is the base number plus 3.
    EXPECT_EQ(first->GetPictureId(), TStatusPicture::kFirstFlagPicture + 3);
}

TEST_F(StatusReports, BarsAreScaledToFourHundredExceptOnTheFirstTab) {
    struct Case {
        std::int32_t tab;
        std::array<std::int32_t, 7> values;
        std::array<std::int32_t, 7> bars;
    };
    // With a top value of 800, tab 6 turns 800 into 400 and 200 into 200 x 400 / 800 = 100. Tab 0
    // keeps 800 and 200. A top of exactly 400 is left alone, while 401 is already brought down to
    // 400. The bars come out in ranked order, so the larger second value moves to the front.
    const Case cases[] = {
        {6, {200, 800, -1, -1, -1, -1, -1}, {400, 100, 0, 0, 0, 0, 0}},
        {0, {200, 800, -1, -1, -1, -1, -1}, {800, 200, 0, 0, 0, 0, 0}},
        {3, {400, 300, -1, -1, -1, -1, -1}, {400, 300, 0, 0, 0, 0, 0}},
        {9, {401, 0, -1, -1, -1, -1, -1}, {400, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // The screen is made directly and not from its template, so it has no flag views; Rank has
        // to work out the bars without them.
        TStatusPicture screen;
        screen.fTab = c.tab;
        screen.Rank(c.values);
        EXPECT_EQ(screen.fBarValues, c.bars);
    }
}

TEST_F(StatusReports, ProductionAndMinorIncomeTabsReadTheCityAndTheLedger) {
    // Powers with their cities; power 3 is gone, power 5 never sold to a minor.
    for (int p = 0; p < 7; ++p) {
        if (p == 3) continue;
        auto* power = new TGreatPower();
        // The Powers helper sets only name and cash. Here the powers go through Init, because the
        // test writes into their cities.
        power->Init(static_cast<std::int16_t>(p), 0);
        SetCountryObject(p, power);
    }
    struct Figures {
        int power;
        std::int32_t production;
        std::int32_t ledger;
    };
    // Powers 4 and 6 are not listed and keep what Init gave them, which must read as 0 and not as
    // the -1 of the missing power 3.
    for (const Figures f : {Figures{0, 800, 2000}, Figures{1, 200, 45}, Figures{2, 0, 9}, Figures{5, 35, 0}}) {
        auto* power = dynamic_cast<TGreatPower*>(GreatPowerObject(f.power));
        ASSERT_NE(power, nullptr);
        ASSERT_NE(power->City(), nullptr);
        power->City()->fProductionIndex = f.production;
        // Money from a minor's trade and from its mines both pass through the ledger.
        if (f.ledger > 0) {
            // The amount is split in two without loss: 2000 becomes 1334 for cotton and 666 for
            // gold, 45 becomes 30 and 15. Only the sum matters to the tab.
            power->AddToLedger(f.ledger - f.ledger / 3, kCotton, 7);
            power->AddToLedger(f.ledger / 3, kGold, 12);
        }
    }
    EXPECT_EQ(TStatusPicture::Values(6), (std::array<std::int32_t, 7>{800, 200, 0, -1, 0, 35, 0}));
    // Tab 8 shows a tenth of the ledger with the remainder dropped: 2000 gives 200, 45 gives 4 and
    // 9 gives 0.
    EXPECT_EQ(TStatusPicture::Values(8), (std::array<std::int32_t, 7>{200, 4, 0, -1, 0, 0, 0}));
    // No Powers object looks after the slots in this test, so they are emptied by hand.
    for (int p = 0; p < 7; ++p) FreeCountryObject(p);
}

TEST_F(StatusReports, ATabClickChoosesItOnceAndTheCurrentTabStaysSilent) {
    const Powers powers(-1);
    SoundLog sounds;
    BuiltTemplates templates;
    Tree tree(templates.Build(4300));
    auto* screen = dynamic_cast<TStatusPicture*>(tree.Find("main"));
    ASSERT_NE(screen, nullptr);
    // The screen opens on tab 0, so this click chooses what is already chosen and must play
    // nothing.
    screen->DoEvent(10, tree.Find("tab0"), nullptr);
    EXPECT_TRUE(sounds.sounds.empty()) << "the current tab";
    screen->DoEvent(10, tree.Find("tab6"), nullptr);
    // The whole list is compared, so a second sound for the same click would fail as well.
    EXPECT_EQ(sounds.sounds, std::vector<std::int16_t>{TStatusPicture::kTabSound});
    EXPECT_EQ(screen->fTab, 6);
    EXPECT_TRUE(tree.Find("tab6")->IsShown());
    EXPECT_FALSE(tree.Find("tab0")->IsShown());
}

// Each tab's hover help names the statistic it shows: the title the screen draws once that
// tab is chosen, not the next tab's (the list holds the ten titles in a row, entry tab + 8).
TEST_F(StatusReports, EachTabsHoverHelpNamesItsOwnStatistic) {
    const Powers powers(-1);
    std::map<std::int32_t, std::string> titles;
    for (std::int16_t tab = 0; tab < 10; ++tab) titles[GameStringId(10071, static_cast<std::int16_t>(tab + 8))] = "title " + std::to_string(tab);
    // A guard behind the last title: if help were taken one entry too far, tab 9 would read entry
    // 18 and show this text.
    titles[GameStringId(10071, 18)] = "after the titles";
    // Set up before the template is built and used in place of the fixture's strings, so tab 0
    // reads "title 0" and not "Overview".
    const TestStrings named(titles);
    BuiltTemplates templates;
    Tree tree(templates.Build(4300));
    auto* screen = dynamic_cast<TStatusPicture*>(tree.Find("main"));
    ASSERT_NE(screen, nullptr);
    for (int tab = 0; tab < 10; ++tab) {
        TView* button = screen->FindSubView(MakeId("tab0") + tab);
        ASSERT_NE(button, nullptr) << tab;
        EXPECT_EQ(button->GetHelpText(), "title " + std::to_string(tab)) << tab;
    }
}

// --- the status buttons --------------------------------------------------------------------

class StatusButtons : public StatusReports {
protected:
    // This body runs before the members and the base class are destroyed, so the window goes while
    // the powers still exist, and the globals are cleared last.
    ~StatusButtons() override { fWindow->Free(); }
    void Press(const char* tag) { PressReportButton(fWindow, tag); }
    // The panel's lines: "h,v text".
    std::vector<std::string> Panel() {
        std::vector<std::string> lines;
        // Without a panel the list is empty, which is how the tests recognise that a report has
        // been closed.
        TView* panel = fWindow->FindSubView(MakeId("back"));
        if (!panel) return lines;
        TSubViewIterator it(panel);
        for (TView* sub = it.First(); it.More(); sub = it.Next()) {
            std::string text;
            // A child that is not static text still gets a line, with its position and no text, so
            // it counts in the size of the result.
            if (auto* line = dynamic_cast<TStaticText*>(sub)) line->GetText(text);
            lines.push_back(std::to_string(sub->GetLocation().h) + "," + std::to_string(sub->GetLocation().v) + " " + text);
        }
        // Top to bottom (each text is placed behind the ones before).
        std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            // Compares the number after the comma; stoi stops at the space that follows. As
            // numbers 80 comes before 105, which a comparison of the text would turn round.
            return std::stoi(a.substr(a.find(',') + 1)) < std::stoi(b.substr(b.find(',') + 1));
        });
        return lines;
    }

    // Declared before the window, so the powers are in their slots when the buttons are made.
    Powers fPowers{2};
    TWindow* fWindow =
        NewReportWindow(Point{20, 30}, {"Arms", "Int$", "relG", "Clos", "Tran", "WinD", "WinI", "xxxx"});
};

TEST_F(StatusButtons, APanelReportTogglesAndAMissingPowerLeavesNoGap) {
    Press("Arms");
    std::vector<std::string> panel = Panel();
    // One title and six powers.
    ASSERT_EQ(panel.size(), 7u);
    EXPECT_EQ(panel[0], "100,30 World Armaments");
    EXPECT_EQ(panel[2], "20,80 P1: Armaments stockpiled = 0");
    // The rows are 25 apart from 55 on: P0 at 55, P1 at 80, and P3 at 105, the row P2 would have
    // had.
    EXPECT_EQ(panel[3], "20,105 P3: Armaments stockpiled = 0") << "P2 is missing";
    EXPECT_EQ(fWindow->FindSubView(MakeId("back"))->GetSize(), (Point{400, 218}));
    EXPECT_EQ(gStatusReportKind, 3);
    // Pressing the report that is already showing removes the panel and sets the kind back to 0,
    // so the third press opens it afresh.
    Press("Arms");
    EXPECT_TRUE(Panel().empty());
    EXPECT_EQ(gStatusReportKind, 0);
    Press("Arms");
    EXPECT_EQ(Panel().size(), 7u);

    // Another report's button replaces the open panel. Seven lines, not fourteen, show that the
    // old one has gone.
    Press("Int$");
    panel = Panel();
    ASSERT_EQ(panel.size(), 7u);
    EXPECT_EQ(panel[0], "100,30 World Treasuries");
    // P6 has 6 x 1000 in cash and stands in the sixth row, 55 + 5 x 25 = 180.
    EXPECT_EQ(panel[6], "20,180 P6: " + FormatMoney(6000));
    EXPECT_EQ(gStatusReportKind, 1);
}

TEST_F(StatusButtons, TheCompetenceRankingSharesRanksAndCongratulatesAnyFirstPlace) {
    // Powers played here with their cities and advisers (power 2 missing), ranked by the
    // player's interior adviser on rail capacity and factory levels: P1 and P3 share the
    // first place.
    h.services.advisers = true;
    const std::array<std::int16_t, 7> capacity{40, 70, 0, 70, 10, 55, 20};
    for (int p = 0; p < 7; ++p) {
        // Frees the fixture's power before its slot is filled again. Slot 2 is passed over
        // afterwards and stays empty.
        FreeCountryObject(p);
        if (p == 2) continue;
        auto* power = new TGreatPower();
        power->Init(static_cast<std::int16_t>(p), 1);
        power->SetName(std::string("P").append(std::to_string(p)));
        // With every building level at 0 the factories add no difference, and the order depends on
        // transport capacity alone.
        for (std::int16_t building = 0; building <= 6; ++building) power->City()->SetBuildingLevel(building, 0);
        power->SetTransportCapacity(capacity[static_cast<std::size_t>(p)]);
        SetCountryObject(p, power);
    }
    const std::string first = "30,30 Congratulations my lord! You are clearly the world's most competent King!";
    const std::string other = "30,30 My lord, I regret to report that you are not yet deemed the most competent king.";
    // Capacities of 70, 70, 55, 40, 20 and 10 give the ranks 1, 1, 2, 3, 4 and 5: a tie shares its
    // rank and the next power takes the following number, with none skipped. Within the tie P1
    // stands before P3.
    const std::vector<std::string> ranks = {"32,130 1          P1", "32,155 1          P3", "32,180 2          P5",
                                            "32,205 3          P0", "32,230 4          P6", "32,255 5          P4"};
    struct Case {
        std::int16_t local;
        std::int32_t independent; // great powers still independent
        const std::string& verdict;
        std::size_t lines;
    };
    // Both powers with 70 are congratulated, also P3, which is listed second. The last two cases
    // show that the number of independent powers limits the rows: 4 leaves out P6 and P4, so the
    // local power 4 does not see itself, and 0 leaves only the verdict and the heading.
    for (const Case c : {Case{3, 6, first, 6}, Case{1, 6, first, 6}, Case{0, 6, other, 6}, Case{4, 4, other, 4},
                         Case{5, 0, other, 0}}) {
        SCOPED_TRACE("local " + std::to_string(c.local) + ", " + std::to_string(c.independent) + " independent");
        h.Sim().fLocalPower = c.local;
        h.Sim().fNumPowers = c.independent;
        // The case before left the kind at 14, and pressing the button then would close the panel.
        // With 0 the press opens a new one.
        gStatusReportKind = 0;
        Press("WinI");
        std::vector<std::string> expected = {c.verdict, "20,105 Rank      Country"};
        expected.insert(expected.end(), ranks.begin(), ranks.begin() + static_cast<std::ptrdiff_t>(c.lines));
        EXPECT_EQ(Panel(), expected);
        EXPECT_EQ(gStatusReportKind, 14);
        // The ranking is kept by the player's own adviser (the six powers that exist).
        const TMinister* adviser = MinisterOf(GreatPowerCountry(c.local), kInteriorMinisterKind);
        ASSERT_NE(adviser, nullptr);
        // The adviser ranks all six powers even when fewer rows are drawn, so the limit applies to
        // the display and not to the ranking.
        EXPECT_EQ(adviser->RankedCount(), 6);
    }
    Press("WinD"); // the same kind: the panel goes, as a second press of its own tab
    EXPECT_TRUE(Panel().empty());
    EXPECT_EQ(gStatusReportKind, 0);
    // Every power's army is empty: to the defense minister they are all first.
    h.Sim().fNumPowers = 6;
    Press("WinD");
    const std::vector<std::string> panel = Panel();
    ASSERT_EQ(panel.size(), 2u + 6u);
    EXPECT_EQ(panel[0], first);
    EXPECT_EQ(panel[7], "32,255 1          P6");
}

TEST_F(StatusButtons, AWindowReportIsNotPosedTwiceUntilAnotherReportCame) {
    // Empties the log of whatever the setup called, so that the next reading holds only what the
    // press did.
    h.services.TakeLog();
    Press("relG");
    EXPECT_EQ(h.services.TakeLog(), CallLog{"PoseReportWindow 1009"});
    EXPECT_EQ(gStatusReportKind, 6);
    // A window report does not toggle as a panel does: the second press poses nothing and leaves
    // the kind at 6.
    Press("relG");
    EXPECT_TRUE(h.services.TakeLog().empty()) << "the kind is still 6";
    // The panel report changes the kind from 6 to 3, so relG counts as a new report and is posed
    // again.
    Press("Arms");
    Press("relG");
    EXPECT_EQ(h.services.TakeLog(), CallLog{"PoseReportWindow 1009"});
}

TEST_F(StatusButtons, TheReportWindowIsForgottenWhenItGoes) {
    auto* report = new TWindow();
    report->IView(0, nullptr, Point{0, 0}, Point{100, 100});
    // Registers the window as the current report; the kind is set by hand, as no button posed it.
    SetStatusReportWindow(report);
    gStatusReportKind = 5;
    // Freeing the window must clear both globals. A pointer left behind would lead the next press
    // to a destroyed object.
    report->Free(); // the player closed it
    EXPECT_EQ(gStatusReportWindow, nullptr);
    EXPECT_EQ(gStatusReportKind, 0);
    Press("Arms"); // a press must not touch the window that went
    EXPECT_EQ(gStatusReportKind, 3);
}

TEST_F(StatusButtons, ClosCloseBothTheReportWindowAndItsOwn) {
    auto* report = new TWindow();
    report->IView(0, nullptr, Point{0, 0}, Point{100, 100});
    report->Open();
    fWindow->Open();
    SetStatusReportWindow(report);
    gStatusReportKind = 10;
    Press("Clos");
    // Only the pointer's value is looked up in the list. The report has been freed by now and must
    // not be read through.
    EXPECT_EQ(std::find(gWindowList.begin(), gWindowList.end(), report), gWindowList.end())
        << "the report window is closed and freed, not left behind";
    // The buttons' own window is closed but not freed: it is still asked for its state here, and
    // the fixture frees it at the end.
    EXPECT_FALSE(fWindow->IsOpened());
    EXPECT_EQ(gStatusReportKind, 0);
    EXPECT_EQ(gStatusReportWindow, nullptr);

    Press("Tran");
    // Checked after Tran has been pressed too, so that press must leave Clos as the dismisser and
    // not put its own tag there.
    EXPECT_EQ(fWindow->GetDialogBehavior()->fDismisserId, MakeId("Clos"));
}

} // namespace

} // namespace status_reports_test
