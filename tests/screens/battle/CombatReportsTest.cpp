// The combat report (1350) and the strategic battle report (3850): the summary's choice of
// words, the paging, the unit pages drawn from a small report strip, and both windows
// posed through the view manager.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../BuiltTemplates.h"
#include "../PaintedWorlds.h"
#include "../ViewMgrTestSupport.h"
#include "economy/Country.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "port/plat/EventLoop.h"
#include "screens/MacViewMgr.h"
#include "screens/battle/CombatReports.h"
#include "screens/ViewHelpers.h"
#include "screens/map/WorldView.h"
#include "services/GameObjects.h"
#include "support/plat/PoseSteps.h"

namespace combat_reports_test {

namespace {

// --- the summary's words ----------------------------------------------------------------------

TEST(CombatReportWords, TheTitleGrowsWithTheWeakerSide) {
    // The rows fit one step for each full 2000 of the weaker side, held at 4: 1999 gives 0, 4000
    // gives 2, 8001 gives 4 and 40000 still 4. Swapping the sides changes nothing, and a negative
    // strength gives 0.
    struct Case {
        std::int64_t a, b;
        std::int16_t size;
    };
    for (const Case& c : {Case{1999, 5000, 0}, Case{5000, 1999, 0}, Case{4000, 4100, 2}, Case{8001, 9000, 4},
                          Case{40000, 90000, 4}, Case{0, 0, 0}, Case{-500, 3000, 0}})
        EXPECT_EQ(CombatTitleSize(c.a, c.b), c.size) << c.a << " " << c.b;
}

// The first step comes early: B must lose one and a half times A's losses for 1 and twice for 2,
// with no rounding up (149 to 100 is still 0), and the result is held at 6. With no losses on side
// A the rows fit a divisor of 1: 1 against 0 gives 0 and 3 against 0 gives 3.
TEST(CombatReportWords, TheOutcomeIsTheRatioOfBsLossesToAs) {
    struct Case {
        std::int64_t lossesA, lossesB;
        std::int16_t outcome;
    };
    for (const Case& c : {Case{100, 100, 0}, Case{100, 149, 0}, Case{100, 150, 1}, Case{100, 199, 1}, Case{100, 200, 2},
                          Case{100, 1000, 6}, Case{100, 5000, 6}, Case{0, 0, 0}, Case{0, 1, 0}, Case{0, 3, 3},
                          Case{200, 100, 0}})
        EXPECT_EQ(CombatOutcome(c.lossesA, c.lossesB), c.outcome) << c.lossesA << " " << c.lossesB;
}

// Each of the lower bands includes its upper limit: 5 % is still 0, 15 % is 1, 30 % is 2 and 50 %
// is 3. Band 5 is for a side wholly lost; 999 of 1000 is still 4, so the percentage must not be
// rounded up to 100.
TEST(CombatReportWords, TheLossBandsAndASideOfNoStrength) {
    struct Case {
        std::int64_t losses, strength;
        std::int16_t band;
    };
    for (const Case& c : {Case{0, 1000, 0}, Case{50, 1000, 0}, Case{60, 1000, 1}, Case{150, 1000, 1}, Case{160, 1000, 2},
                          Case{300, 1000, 2}, Case{310, 1000, 3}, Case{500, 1000, 3}, Case{510, 1000, 4},
                          Case{999, 1000, 4}, Case{1000, 1000, 5},
                          // No strength: no percentage, band 0.
                          Case{0, 0, 0}, Case{40, 0, 0}})
        EXPECT_EQ(CombatLossBand(c.losses, c.strength), c.band) << c.losses << " of " << c.strength;
}

// --- a report on a small window --------------------------------------------------------------

constexpr std::uint8_t kKey = 16;
// The hand-made report strip: bar ground rows 0..5, scale rows 6..15, level cells 18..23.
constexpr std::uint8_t kGround = 60;
constexpr std::uint8_t kScaleInk = 61;
constexpr std::uint8_t kCells = 62;
constexpr std::uint8_t kPage = 63;

// A list ends with an entry of its own and not by a count: the vector is one longer than the
// units, so Units(4) has five entries and Units(0) gives a side with the end entry alone. Type 2
// matches the one unit name the page fixture supplies, "Regulars".
std::vector<TCombatUnitEntry> Units(int count, std::int32_t strength = 500, std::int32_t losses = 0,
                                    std::uint8_t level = 0, std::uint8_t marker = 0) {
    std::vector<TCombatUnitEntry> units(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        TCombatUnitEntry& unit = units[static_cast<std::size_t>(i)];
        unit.type = 2;
        unit.strength = strength;
        unit.losses = losses;
        unit.level = level;
        unit.marker = marker;
        const std::string name = "Unit " + std::to_string(i + 1);
        name.copy(unit.name, sizeof unit.name - 1);
    }
    return units; // the last entry keeps the end type
}

// Builds the report view by hand, without the templates. The sprites, countries and strings are
// made for the test, so the expected pixels and words follow from values set here, and pages are
// turned by events sent straight to the view.
class CombatReportPage : public ViewFixture {
protected:
    CombatReportPage() {
        fPreviousSprites = gMacViewMgr;
        // The global points into this fixture while it stands. The old pointer is put back in the
        // destructor's body, which runs before fSprites is destroyed, so the global does not
        // outlive what it points to.
        gMacViewMgr = &fSprites;
        fSprites.fPictureWorlds[2] = PaintedWorld(217, 24, [](int x, int y) -> std::uint8_t {
            if (y < 6) return kGround;
            if (y < 16) return x < 172 ? kScaleInk : kKey;
            if (y >= 18) return kCells;
            return kKey;
        });
        for (const auto& [id, name] : {std::pair{0, "Westria"}, std::pair{3, "Ostland"}}) {
            auto* country = new TCountry();
            country->SetName(name);
            SetCountryObject(id, country);
        }
        fWindow = MakeWindow({0, 0}, {230, 360});
        // A plain page behind the report, so that each page is drawn on a clean ground.
        Probe(fWindow, nullptr, "back", {0, 0}, {230, 360}, kPage);
        fView = MakeView<TCombatReportView>(fWindow, {0, 0}, {230, 360}, 1);
        fView->SetId(MakeId("DLOG"));
        for (const char* tag : {"titl", "repo", "loss", "orde", "page"}) Text(tag);
        for (const char* tag : {"pgup", "pgdn"}) {
            auto* button = MakeView<TPicture>(fView, {4, 310}, {24, 20}, 1);
            button->SetId(IdOf(tag));
        }
        fWindow->Open();
        fHeadless.drain();
    }
    ~CombatReportPage() override {
        for (int id : {0, 3}) FreeCountryObject(id);
        gMacViewMgr = fPreviousSprites;
    }

    void Text(const char* tag) {
        auto* text = MakeView<TStaticText>(fView, {6, 2}, {100, 10}, 1);
        text->SetId(IdOf(tag));
    }
    std::string Shown(const char* tag) {
        std::string text;
        if (auto* view = dynamic_cast<TStaticText*>(fView->FindSubView(IdOf(tag)))) view->GetText(text);
        return text;
    }
    // The event goes to the view directly with the button as its sender, so it arrives even when
    // the button is hidden. The paging test relies on this when it presses "pgdn" once more on the
    // last page.
    void Press(const char* tag) { fView->DoEvent(10, fView->FindSubView(IdOf(tag)), nullptr); }
    // Pages only turn forward here, and the loop ends only when the view reaches the page, so the
    // page asked for must not lie past LastPage(). The redraw and the drain put the page on the
    // canvas before pixels are read.
    void ShowPage(std::int16_t page) {
        while (fView->Page() < page) Press("pgdn");
        fWindow->ForceRedraw();
        fHeadless.drain();
    }

    TMacViewMgr fSprites;
    TMacViewMgr* fPreviousSprites = nullptr;
    TWindow* fWindow = nullptr;
    TCombatReportView* fView = nullptr;
    TestStrings fStrings{{
        {GameStringId(10013, 0), "Skirmish"},
        {GameStringId(10013, 2), "Battle"},
        {GameStringId(10014, 0), "a draw"},
        {GameStringId(10014, 6), "a rout"},
        {GameStringId(10015, 0), "light losses"},
        {GameStringId(10015, 5), "total destruction"},
        {GameStringId(10007, 2), "Regulars"},
    }};
};

// Page 0 is the summary, A's four units fill page 1 and B starts on page 2. B's four fill that
// page too, yet the last page is 3, so a full page of B is followed by one without units. The page
// text counts from 1: page 0 of the pages 0 to 3 reads "Page 1 of 4".
TEST_F(CombatReportPage, FourUnitsASideGiveTwoUnitPagesAndANameOnlyPage) {
    const auto a = Units(4, 1000, 50);
    const auto b = Units(4, 1000, 1000);
    // The record holds pointers into the two vectors, so they have to stand for as long as the
    // view uses the report.
    const TCombatReportRecord report{0, 3, 100, a.data(), b.data()};
    fView->SetReport(&report);
    EXPECT_EQ(fView->CountA(), 4);
    EXPECT_EQ(fView->CountB(), 4);
    EXPECT_EQ(fView->FirstPageOfB(), 2);
    EXPECT_EQ(fView->LastPage(), 3);
    EXPECT_EQ(Shown("page"), "Page 1 of 4");
    // 4000 a side; B lost twenty times what A lost; A lost 5 %, B everything.
    EXPECT_EQ(Shown("titl"), "Battle Report");
    // B's 4000 lost against A's 200 is a ratio of 20, held at outcome 6, "a rout". A's 200 of 4000
    // is just 5 %, which is still loss band 0.
    const std::string summary = Shown("repo");
    EXPECT_EQ(summary.rfind("Westria's ", 0), 0u) << summary;
    EXPECT_NE(summary.find("\na rout\nOstland's "), std::string::npos) << summary;
    EXPECT_EQ(Shown("loss"), "Losses\nWestria: light losses\nOstland: total destruction\n");
}

TEST_F(CombatReportPage, FiveUnitsOnSideAPushSideBToPageThree) {
    const auto a = Units(5);
    const auto b = Units(1);
    const TCombatReportRecord report{0, 3, 100, a.data(), b.data()};
    fView->SetReport(&report);
    EXPECT_EQ(fView->FirstPageOfB(), 3);
    EXPECT_EQ(fView->LastPage(), 3);
    // Page 1 lists four of A's units, page 2 the fifth: its second row stays empty.
    const int secondRow = 224 + 4;
    // The bars of the first two units start at rows 192 and 224. Column 20, four rows down, lies
    // inside a bar of strength 500, which starts at column 7. Page 1 shows that the second row is
    // coloured when it has a unit, which gives the check on page 2 its meaning.
    ShowPage(1);
    EXPECT_EQ(Pixel(20, secondRow), TViewMgr::NationColorIndex(52));
    ShowPage(2);
    EXPECT_EQ(Pixel(20, 192 + 4), TViewMgr::NationColorIndex(52));
    EXPECT_NE(Pixel(20, secondRow), TViewMgr::NationColorIndex(52));
}

TEST_F(CombatReportPage, PagingHidesTheSummaryAndStopsAtEitherEnd) {
    const auto a = Units(4);
    const auto b = Units(4);
    const TCombatReportRecord report{0, 3, 100, a.data(), b.data()};
    fView->SetReport(&report);
    TView* up = fView->FindSubView(IdOf("pgup"));
    TView* down = fView->FindSubView(IdOf("pgdn"));
    // The hand-made button starts shown, while the template starts it hidden; without this line
    // the check after the first page turn would pass even if the view never showed it.
    up->SetShown(false, false);
    Press("pgdn");
    EXPECT_EQ(fView->Page(), 1);
    EXPECT_TRUE(up->IsShown());
    for (const char* tag : {"titl", "repo", "loss", "orde"}) EXPECT_FALSE(fView->FindSubView(IdOf(tag))->IsShown()) << tag;
    EXPECT_EQ(Shown("page"), "Page 2 of 4");
    Press("pgdn");
    Press("pgdn");
    EXPECT_EQ(fView->Page(), 3);
    EXPECT_FALSE(down->IsShown());
    Press("pgdn");
    EXPECT_EQ(fView->Page(), 3) << "no page after the last";
    Press("pgup");
    EXPECT_EQ(fView->Page(), 2);
    EXPECT_TRUE(down->IsShown());
    Press("pgup");
    Press("pgup");
    EXPECT_EQ(fView->Page(), 0);
    EXPECT_FALSE(up->IsShown());
    for (const char* tag : {"titl", "repo", "loss", "orde"}) EXPECT_TRUE(fView->FindSubView(IdOf(tag))->IsShown()) << tag;
    EXPECT_EQ(Shown("page"), "Page 1 of 4");
}

TEST_F(CombatReportPage, AUnitsBarShowsItsStrengthItsLossesItsLevelAndItsMarker) {
    // The divisions are in whole numbers, and the loss colour starts at the same sum taken over
    // the strength left. For 500 with 70 lost, 1500 / 7 is 214 and the bar ends at 221; 1290 / 7
    // is 184 and the losses start at 191. Without losses both columns are the same (350 gives
    // 157), so one column still has the loss colour.
    struct Case {
        std::int32_t strength, losses;
        std::uint8_t level, marker;
        int strengthEnd;  // the last column of the bar: 7 + 3 x strength / 7
        int lossStart;    // the first column in the loss colour
        // The rows fit two columns for each level above 12, counted from column 31: level 13 ends
        // at 33 and level 20 at 47.
        int levelEnd;     // the level cell's right edge, 31 when none
    };
    const Case cases[] = {
        {500, 70, 20, 1, 221, 191, 47},
        {350, 0, 13, 0, 157, 157, 33},
        // A level below 13 has no cell to show.
        {140, 35, 12, 0, 67, 52, 31},
        {140, 35, 5, 1, 67, 52, 31},
    };
    const int y = 192;
    const std::uint8_t strong = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(52));
    const std::uint8_t lost = static_cast<std::uint8_t>(TViewMgr::NationColorIndex(51));
    for (const Case& c : cases) {
        const auto a = Units(1, c.strength, c.losses, c.level, c.marker);
        const auto b = Units(0);
        const TCombatReportRecord report{0, 3, 100, a.data(), b.data()};
        fView->SetReport(&report);
        ShowPage(1);
        const std::string which = std::to_string(c.strength) + "/" + std::to_string(c.losses);
        EXPECT_EQ(Pixel(7, y + 4), c.lossStart == 7 ? lost : strong) << which;
        EXPECT_EQ(Pixel(c.lossStart - 1, y + 4), strong) << which;
        EXPECT_EQ(Pixel(c.lossStart, y + 4), lost) << which;
        EXPECT_EQ(Pixel(c.strengthEnd, y + 4), lost) << which;
        EXPECT_EQ(Pixel(c.strengthEnd + 1, y + 4), kGround) << which;
        EXPECT_EQ(Pixel(100, y + 9), kScaleInk) << which;
        for (int x = 31; x < 60; ++x)
            EXPECT_EQ(Pixel(x, y + 15) == kCells, x < c.levelEnd) << which << " level column " << x;
        EXPECT_EQ(Pixel(126, y + 15) == kCells, c.marker != 0) << which;
        Press("pgup");
    }
}

// A's strength of 0 gives it loss band 0, and as the weaker side it also sets the title size to 0,
// "Skirmish". B's 2000 lost of 1000 count as 1000 of 1000, which is band 5.
TEST_F(CombatReportPage, ASideOfNoStrengthTakesTheLightestLossPhrase) {
    const auto a = Units(2, 0, 0);
    const auto b = Units(2, 500, 1000);
    const TCombatReportRecord report{0, 3, 100, a.data(), b.data()};
    fView->SetReport(&report);
    // B's losses are limited to its strength.
    EXPECT_EQ(Shown("loss"), "Losses\nWestria: light losses\nOstland: total destruction\n");
    EXPECT_EQ(Shown("titl"), "Skirmish Report");
}

// --- through the view manager ------------------------------------------------------------------

// The map view of a screen, remembering where it was asked to centre.
class TCentringMap : public TWorldView {
public:
    void CenterOnTile(std::int16_t tile) override { centredOn = tile; }
    std::int16_t centredOn = -1;
};

// Here the windows come from the real templates and are posed through the view manager, so clicks
// pass through the window and its buttons, unlike the direct events of CombatReportPage.
class CombatReportWindows : public ViewMgrFixture {
protected:
    CombatReportWindows() {
        TestTemplates()[TViewMgr::kCombatReportWindow] = [this] { return fTemplates.Build(1350); };
        TestTemplates()[TViewMgr::kStrategicReportWindow] = [this] { return fTemplates.Build(3850); };
    }
    // Gives the first view with this tag and class in the open windows, and null when there is
    // none. After a pose the tests take that null as the sign that the window is gone.
    template <class V> V* Shown(const char* tag = "DLOG") {
        for (TWindow* window : gWindowList)
            if (auto* view = dynamic_cast<V*>(window->FindSubView(IdOf(tag)))) return view;
        return nullptr;
    }
    std::string TextOf(const char* tag) {
        std::string text;
        if (auto* view = Shown<TStaticText>(tag)) view->GetText(text);
        return text;
    }

    BuiltTemplates fTemplates;
    // The window stands centred.
    const Point fOrigin{(640 - 230) / 2, (480 - 360) / 2};
};

TEST_F(CombatReportWindows, TheCombatReportCentresTheMapOpensOnItsSummaryTurnsPagesByClicksAndClosesWithEnd) {
    const auto a = Units(4);
    const auto b = Units(4);
    const TCombatReportRecord report{0, 3, 1234, a.data(), b.data()};
    Screen(2013, [](TView* root) { Add<TCentringMap>(root, "DLOG"); });
    fVm->ShowScreen(2013, 0);
    auto* map = dynamic_cast<TCentringMap*>(FindMainSubview(IdOf("DLOG")));
    ASSERT_NE(map, nullptr);
    std::vector<std::string> pages;
    std::int16_t pageAfterClicks = -1;
    bool summaryHidden = false;
    // ShowBattleReport holds until its window is closed, so the steps are set up before it and run
    // one after the other while it is posed. Each reads first and clicks last, so the second step
    // sees what the first one's click did.
    plat::PoseSteps steps(plat::Loop(), {
        [&] {
            pages.push_back(TextOf("page"));
            // "pgdn" at (202, 310), 23 x 20.
            Click(fOrigin.h + 212, fOrigin.v + 320);
        },
        [&] {
            pages.push_back(TextOf("page"));
            auto* view = Shown<TCombatReportView>();
            pageAfterClicks = view ? view->Page() : -1;
            summaryHidden = !Shown<TView>("repo")->IsShown();
            // "end " at (3, 336), 69 x 19.
            Click(fOrigin.h + 30, fOrigin.v + 345);
        },
    });
    fVm->ShowBattleReport(report);
    EXPECT_EQ(map->centredOn, 1234) << "the map centres on the battle first";
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], "Page 1 of 4");
    EXPECT_EQ(pages[1], "Page 2 of 4");
    EXPECT_EQ(pageAfterClicks, 1);
    EXPECT_TRUE(summaryHidden);
    EXPECT_EQ(Shown<TCombatReportView>(), nullptr) << "the window is closed and freed";
}

TEST_F(CombatReportWindows, TheStrategicReportWithoutLossesShowsItsThreeHeadingsOnly) {
    auto* winner = new TCountry();
    winner->SetName("Westria");
    SetCountryObject(0, winner);
    const Point button{fOrigin.h + 150 + 30, fOrigin.v + 323 + 14};
    // Counts lines of text as runs of pixel rows that hold ink, colour 255, each ended by a row
    // without any. Ink on rows 60 to 67 and again on 70 to 77 makes two lines. The search of a row
    // stops at its first ink.
    const auto linesOfText = [this](int top, int bottom) {
        int lines = 0;
        bool inLine = false;
        for (int y = top; y < bottom; ++y) {
            bool ink = false;
            for (int x = fOrigin.h + 12; x < fOrigin.h + 200 && !ink; ++x) ink = Pixel(x, y) == 255;
            if (ink && !inLine) ++lines;
            inLine = ink;
        }
        return lines;
    };
    struct Case {
        std::int16_t winnerLoss;
        int lines;
    };
    for (const Case& c : {Case{0, 3}, Case{2, 4}}) {
        TStratReportRecord record;
        record.winner = 0;
        record.loser = 3;
        record.winnerLosses[4] = c.winnerLoss;
        int lines = -1;
        const TStratReportRecord* given = nullptr;
        plat::PoseSteps steps(plat::Loop(), {[&] {
            if (auto* view = Shown<TStratReportView>()) given = view->Record();
            lines = linesOfText(fOrigin.v + 50, fOrigin.v + 200);
            Click(button.h, button.v);
        }});
        fVm->ShowStrategicReport(record);
        EXPECT_EQ(given, &record);
        EXPECT_EQ(lines, c.lines) << c.winnerLoss;
        EXPECT_EQ(Shown<TStratReportView>(), nullptr) << "the window is closed and freed";
    }
    FreeCountryObject(0);
}

// The report's title reads whole across the top of the page (written inside the closing
// button it was cut to its first word and a half), in its two lines, "Extremely Not Final"
// over "Combat Report", and the button shows as a framed plate with its word.
TEST_F(CombatReportWindows, TheStrategicReportsTitleReadsWholeAndItsButtonShowsItsWord) {
    // Counts the ink in a box whose right and bottom edges are not included, and gives its first
    // and last column. A box without ink leaves first at right and last at left - 1, so its width
    // comes out negative and fails a check for a least width.
    const auto inkIn = [this](int left, int top, int right, int bottom, int& first, int& last) {
        int ink = 0;
        first = right;
        last = left - 1;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (Pixel(x, y) == 255) {
                    ++ink;
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return ink;
    };
    const TestStrings strings{{{GameStringId(10071, 7), "Close"}}};
    int titleInk = 0, titleFirst = 0, titleLast = 0, wordInk = 0, wordFirst = 0, wordLast = 0;
    // The title's lines: the ink's width of each run of rows with ink.
    std::vector<int> lineWidths;
    bool framed = false;
    TStratReportRecord record;
    plat::PoseSteps steps(plat::Loop(), {[&] {
        titleInk = inkIn(fOrigin.h + 7, fOrigin.v + 5, fOrigin.h + 224, fOrigin.v + 53, titleFirst, titleLast);
        int lineFirst = 0, lineLast = 0, lineTop = -1;
        // The loop runs one row past the box, where ink is forced to be false: a line that touches
        // the bottom edge is closed there and its width is kept.
        for (int y = fOrigin.v + 5; y <= fOrigin.v + 53; ++y) {
            const bool ink = y < fOrigin.v + 53 && inkIn(fOrigin.h + 7, y, fOrigin.h + 224, y + 1, lineFirst, lineLast) > 0;
            if (ink && lineTop < 0) lineTop = y;
            if (!ink && lineTop >= 0) {
                int first = 0, last = 0;
                inkIn(fOrigin.h + 7, lineTop, fOrigin.h + 224, y, first, last);
                lineWidths.push_back(last - first);
                lineTop = -1;
            }
        }
        // Inside the button's frame (150, 323, 72 x 28), within its rim.
        const int left = fOrigin.h + 150, top = fOrigin.v + 323;
        // The box stays two pixels inside the frame, because the rim is drawn in the same colour
        // 255 and would be counted as part of the word.
        wordInk = inkIn(left + 2, top + 2, left + 70, top + 26, wordFirst, wordLast);
        framed = Pixel(left, top + 14) == 255 && Pixel(left + 71, top + 14) == 255 && Pixel(left + 36, top + 27) == 255;
        Click(left + 36, top + 14);
    }});
    fVm->ShowStrategicReport(record);
    EXPECT_GT(titleInk, 100);
    EXPECT_GT(titleLast - titleFirst, 100) << "the title spans the page";
    ASSERT_EQ(lineWidths.size(), 2u) << "two lines";
    EXPECT_GT(lineWidths[1], lineWidths[0] / 2) << "\"Combat Report\" on the second line, not a word alone";
    EXPECT_GT(wordInk, 20) << "the button's word";
    EXPECT_LT(wordLast - wordFirst, 60) << "the word fits inside the button";
    EXPECT_TRUE(framed);
    EXPECT_EQ(Shown<TStratReportView>(), nullptr) << "a click on the button closes the report";
}

// The view is lacking in two ways: the first window has a "DLOG" that is no report view, and the
// second has no template at all. No step is queued to close anything, so both calls have to return
// by themselves, and two boxes are expected for the two calls.
TEST_F(CombatReportWindows, AWindowWithoutItsReportViewIsReported) {
    Window(TViewMgr::kCombatReportWindow, {230, 360}, [](TWindow* window) { Add(window, "DLOG"); });
    TestTemplates().erase(TViewMgr::kStrategicReportWindow);
    const TCombatReportRecord report{};
    fVm->ShowBattleReport(report);
    fVm->ShowStrategicReport(TStratReportRecord{});
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(gWindowList.empty() || Shown<TView>() == nullptr);
}

} // namespace

} // namespace combat_reports_test
