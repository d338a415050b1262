// The battle report screen (1351): its template, the markers' places on the political map,
// which reports the player may see and step through, the texts of the report shown, the
// blink of the current marker, and the casualty book it opens (1352).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../engine/EngineTestSupport.h"
#include "../../framework/ViewTestSupport.h"
#include "../BuiltTemplates.h"
#include "../PaintedWorlds.h"
#include "framework/Animator.h"
#include "framework/Picture.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "map/HexGeometry.h"
#include "port/plat/EventLoop.h"
#include "screens/MacViewMgr.h"
#include "screens/battle/BattleDetailBook.h"
#include "screens/battle/BattleReport.h"
#include "screens/developer/PaddleGame.h"
#include "services/StringSource.h"

namespace battle_report_screen_test {

namespace {

constexpr std::int16_t kPlayer = 2;

BattleReportRec Land(std::int8_t a, std::int8_t b, std::int8_t winner) {
    BattleReportRec report;
    report.fSideA = a;
    report.fSideB = b;
    report.fWinner = winner;
    report.fKind = kLandBattle;
    report.fTitleA = "Attackers";
    report.fTitleB = "Defenders";
    report.fCasualtiesA = "few lost";
    report.fCasualtiesB = "many lost";
    return report;
}

// The tiles of rings 1 and 2 around a tile.
std::set<std::int32_t> TwoRingsAround(std::int32_t tile) {
    std::set<std::int32_t> tiles;
    HexSpiral walk(tile);
    for (walk.Next(); walk.fRadius <= 2; walk.Next()) tiles.insert(walk.Tile());
    return tiles;
}

std::string TextOf(const Tree& tree, const char* tag) {
    std::string text;
    if (auto* view = dynamic_cast<TStaticText*>(tree.Find(tag))) view->GetText(text);
    return text;
}

// --- places --------------------------------------------------------------------------------

TEST(BattleMarkerPlaces, BattlesInOneProvinceSpiralOutNeverWithinTwoRingsOfEachOther) {
    const std::int32_t province = 20 * kMarkerGridColumns + 40;
    const std::vector<BattleMarkerPlace> places = PlaceBattleMarkers(std::vector<std::int32_t>(5, province));
    ASSERT_EQ(places.size(), 5u);
    // The last report is placed first: it stands on the province's own tile.
    EXPECT_EQ(places.back().tile, province);
    for (std::size_t i = 0; i < places.size(); ++i) {
        ASSERT_TRUE(places[i].visible);
        const std::set<std::int32_t> near = TwoRingsAround(places[i].tile);
        for (std::size_t j = 0; j < places.size(); ++j) {
            if (i == j) continue;
            EXPECT_NE(places[i].tile, places[j].tile);
            EXPECT_EQ(near.count(places[j].tile), 0u) << i << " and " << j;
        }
    }
}

TEST(BattleMarkerPlaces, AHiddenReportHasNoPlaceAndClaimsNoTile) {
    const std::int32_t tile = 10 * kMarkerGridColumns + 10;
    const std::vector<BattleMarkerPlace> places = PlaceBattleMarkers({tile, -1, tile});
    EXPECT_FALSE(places[1].visible);
    EXPECT_EQ(places[1].tile, -1);
    EXPECT_EQ(places[2].tile, tile) << "the hidden one took nothing";
    EXPECT_NE(places[0].tile, tile);
}

TEST(BattleMarkerPlaces, TheMarkerRectIsCentredOnTheTileInDoubledColumns) {
    const struct {
        std::int32_t row, column;
        Rect rect;
    } cases[] = {
        {0, 0, {40, 36, 58, 54}},
        {1, 0, {42, 41, 60, 59}},   // odd rows stand half a tile right
        {3, 10, {92, 51, 110, 69}}, // doubled x 21: 21 x 5 / 2 = 52
    };
    for (const auto& c : cases) {
        const Rect r = BattleMarkerRect(c.row * kMarkerGridColumns + c.column);
        EXPECT_EQ(r, c.rect) << c.row << "," << c.column;
    }
}

// --- the screen ----------------------------------------------------------------------------

// The animator the screen's blink runs on, installed for as long as it stands.
struct ScopedAnimator {
    ScopedAnimator() : previous(gAnimator) { gAnimator = &animator; }
    ~ScopedAnimator() { gAnimator = previous; }
    TAnimator animator;
    TAnimator* previous;
};

class BattleReportScreen : public ViewFixture {
protected:
    BattleReportScreen() : fTree(fTemplates.Build(1351)) {
        fView = dynamic_cast<TBattleReportView*>(fTree.Find("main"));
    }

    // Reports at distinct tiles, one per report.
    void Use(std::vector<BattleReportRec> reports) {
        std::vector<std::int32_t> tiles;
        for (std::size_t k = 0; k < reports.size(); ++k)
            tiles.push_back(static_cast<std::int32_t>((10 + 8 * k) * kMarkerGridColumns + 20));
        fView->SetReports(std::move(reports), kPlayer, tiles);
    }
    void Press(const char* tag) { fView->DoEvent(10, fTree.Find(tag), nullptr); }
    bool Shown(const char* tag) const { return fTree.Find(tag)->IsShown(); }
    Point Centre(std::int32_t number) const {
        const Rect& r = fView->Place(number).rect;
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Each result line its own text.
    static std::map<std::int32_t, std::string> ResultLines() {
        std::map<std::int32_t, std::string> lines;
        for (std::int16_t k = 1; k <= 6; ++k) lines[GameStringId(10045, k)] = "land " + std::to_string(k);
        for (std::int16_t k = 4; k <= 9; ++k) lines[GameStringId(10044, k)] = "sea " + std::to_string(k);
        return lines;
    }

    TestStrings fStrings{ResultLines()};
    ScopedAnimator fAnimator;
    InstalledTemplates fTemplates;
    Tree fTree;
    TBattleReportView* fView = nullptr;
};

TEST_F(BattleReportScreen, TheTemplatesBuildTheirViews) {
    ASSERT_NE(fView, nullptr);
    EXPECT_EQ(CountTemplateViews(fTree.root), 17);
    for (const char* tag : {"curs", "prev", "next", "okay", "info", "resu", "fflg", "fadm", "eflg", "eadm", "loca",
                            "fshp", "eshp", "tbr2", "quer"})
        EXPECT_NE(fTree.Find(tag), nullptr) << tag;
    Tree book(fTemplates.Build(1352));
    ASSERT_NE(dynamic_cast<TWindow*>(book.root), nullptr);
    EXPECT_EQ(CountTemplateViews(book.root), 11);
    EXPECT_NE(dynamic_cast<TBattleDetailBook*>(book.Find("DLOG")), nullptr);
    EXPECT_NE(dynamic_cast<TBattleUnitsView*>(book.Find("page")), nullptr);
    EXPECT_NE(dynamic_cast<TBattleUnitsView*>(book.Find("pagf")), nullptr);
}

// Reports 1 and 3 are between other countries: the player never sees them.
TEST_F(BattleReportScreen, AHiddenReportHasNoMarkerAndCannotBeShownClickedOrSteppedTo) {
    ASSERT_NE(fView, nullptr);
    Use({Land(5, 6, 0), Land(kPlayer, 4, 0), Land(3, 4, 1), Land(4, kPlayer, 0)});
    EXPECT_FALSE(fView->Place(1).visible);
    EXPECT_FALSE(fView->Place(3).visible);
    EXPECT_EQ(fView->ShownReport(), 2) << "the first report the player may see";
    EXPECT_FALSE(Shown("prev")) << "nothing visible before it";
    EXPECT_TRUE(Shown("next"));
    Press("next");
    EXPECT_EQ(fView->ShownReport(), 4) << "report 3 is stepped over";
    EXPECT_FALSE(Shown("next"));
    Press("next");
    EXPECT_EQ(fView->ShownReport(), 4);
    Press("prev");
    EXPECT_EQ(fView->ShownReport(), 2);
    fView->ShowReport(3);
    EXPECT_EQ(fView->ShownReport(), 2) << "a hidden report is never shown";
    // A click where the hidden report's battle stands finds nothing; one on a marker shows it.
    const Rect hidden = BattleMarkerRect(26 * kMarkerGridColumns + 20);
    EXPECT_EQ(fView->ReportAt(Point{hidden.left + 9, hidden.top + 9}), 0);
    fView->DoMouseCommand(Centre(4), nullptr, 0, 0);
    EXPECT_EQ(fView->ShownReport(), 4);
}

TEST_F(BattleReportScreen, WithOneReportPrevAndNextAreHidden) {
    ASSERT_NE(fView, nullptr);
    Use({Land(kPlayer, 4, 0)});
    EXPECT_EQ(fView->ShownReport(), 1);
    EXPECT_FALSE(Shown("prev"));
    EXPECT_FALSE(Shown("next"));
    Use({Land(kPlayer, 4, 0), Land(4, kPlayer, 1)});
    EXPECT_FALSE(Shown("prev"));
    EXPECT_TRUE(Shown("next"));
}

TEST_F(BattleReportScreen, TheResultDecidesTheMarkerAndTheTextsFollowTheSideShownFirst) {
    ASSERT_NE(fView, nullptr);
    BattleReportRec raid = Land(kPlayer, 5, 0);
    raid.fKind = kMerchantRaid;
    raid.fLocation = -1;
    BattleReportRec naval = Land(4, kPlayer, 0);
    naval.fKind = kNavalBattle;
    BattleReportRec swapped = Land(kPlayer, 4, 1);
    swapped.fFirstShown = 1;
    const struct {
        BattleReportRec report;
        std::int16_t result;
        std::int16_t cell;
        std::int16_t list, entry;
        const char* firstTitle;
    } cases[] = {
        {Land(kPlayer, 4, 0), 1, 0, 10045, 3, "Attackers"},  // we attacked and won
        {Land(kPlayer, 4, 1), -1, 4, 10045, 1, "Attackers"}, // we attacked and lost
        {Land(4, kPlayer, 0), -1, 4, 10045, 4, "Attackers"}, // we defended and lost
        {swapped, -1, 4, 10045, 4, "Defenders"},             // side B shown first
        {raid, 1, 2, 10044, 6, "Attackers"},
        {naval, -1, 4, 10044, 7, "Attackers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Use({c.report});
        EXPECT_EQ(fView->ResultFor(1), c.result);
        EXPECT_EQ(fView->FirstMarkerCell(1), c.cell);
        EXPECT_FALSE(TextOf(fTree, "resu").empty());
        EXPECT_EQ(TextOf(fTree, "resu"), GetGameString(c.list, c.entry));
        EXPECT_EQ(TextOf(fTree, "fadm"), c.firstTitle);
    }
    // The flags: great powers by their own picture, every minor by one.
    Use({Land(kPlayer, 9, 0)});
    EXPECT_EQ(dynamic_cast<TPicture*>(fTree.Find("fflg"))->GetPictureId(), 4108 + kPlayer);
    EXPECT_EQ(dynamic_cast<TPicture*>(fTree.Find("eflg"))->GetPictureId(), 4400);
}

// The casualty book hangs each side's banner on its page: side A's on the left-hand page
// (4072 + country), side B's on the right-hand page, a great power's 4086 + power and a
// minor's 4041 + minor, the right-hand page's own banners.
TEST_F(BattleReportScreen, TheCasualtyBookHangsEachSidesBannerOnItsPage) {
    ASSERT_NE(fView, nullptr);
    const struct {
        std::int8_t sideA, sideB;
        std::int16_t left, right;
    } cases[] = {
        {kPlayer, 4, 4072 + kPlayer, 4086 + 4},
        {kPlayer, 0, 4072 + kPlayer, 4086},
        {4, kPlayer, 4076, 4086 + kPlayer},
        {kPlayer, 9, 4072 + kPlayer, 4041 + 9},
        {kPlayer, 22, 4072 + kPlayer, 4063},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sideA) + " against " + std::to_string(c.sideB));
        Use({Land(c.sideA, c.sideB, 0)});
        std::int16_t left = -1, right = -1;
        fHeadless.loop().post([&] {
            TWindow* window = gWindowList.front();
            if (auto* picture = dynamic_cast<TPicture*>(window->FindSubView(IdOf("flgL")))) left = picture->GetPictureId();
            if (auto* picture = dynamic_cast<TPicture*>(window->FindSubView(IdOf("flgR")))) right = picture->GetPictureId();
            window->Dismiss(IdOf("okay"), 0);
        });
        Press("info");
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

TEST_F(BattleReportScreen, TheCurrentMarkerAlternatesEveryFifteenIdleCalls) {
    ASSERT_NE(fView, nullptr);
    Use({Land(4, kPlayer, 1)}); // won: cells 0 and 1
    // The blink runs on the animator, which calls the view's idle with phase 1 each tick.
    ASSERT_NE(fView->Blinker(), nullptr);
    const std::int32_t key = fView->Blinker()->GetKey();
    EXPECT_EQ(fAnimator.animator.FindAnimation(key), fView->Blinker());
    std::vector<std::int16_t> cells;
    for (int call = 1; call <= 45; ++call) {
        fView->DoIdle(0); // phase 0 does not count
        fAnimator.animator.DoIdle(1);
        cells.push_back(fView->CurrentMarkerCell());
    }
    // The fifteenth call draws the cell of the blink state (off: the second cell, as shown)
    // and turns it on; the thirtieth draws the first cell; the forty-fifth the second again.
    const struct {
        int call;
        std::int16_t cell;
    } checks[] = {{1, 1}, {14, 1}, {15, 1}, {29, 1}, {30, 0}, {44, 0}, {45, 1}};
    for (const auto& check : checks) EXPECT_EQ(cells[static_cast<std::size_t>(check.call - 1)], check.cell) << check.call;
    EXPECT_TRUE(fView->BlinkOn()) << "three flips";
    // The screen going takes its blink off the animator.
    fTree.root->Free();
    fTree.root = nullptr;
    EXPECT_EQ(fAnimator.animator.FindAnimation(key), nullptr);
}

// --- the markers on the canvas --------------------------------------------------------------

// Each cell of the marker strip in its own colour (120 + cell).
class BattleReportMarkers : public ViewFixture {
protected:
    BattleReportMarkers() {
        fPrevious = gMacViewMgr;
        gMacViewMgr = &fSprites;
        fSprites.fPictureWorlds[0] =
            PaintedWorld(8 * kBattleMarkerSize, kBattleMarkerSize, [](int x, int) -> std::uint8_t { return 120 + x / 18; });
        fWindow = MakeWindow({0, 0}, {640, 480});
        fView = MakeView<TBattleReportView>(fWindow, {0, 0}, {640, 480}, 1);
        fWindow->Open();
    }
    ~BattleReportMarkers() override { gMacViewMgr = fPrevious; }
    std::uint8_t At(std::int32_t tile) {
        const Rect r = BattleMarkerRect(tile);
        return Pixel(r.left + 9, r.top + 9);
    }

    TMacViewMgr fSprites;
    TMacViewMgr* fPrevious = nullptr;
    TWindow* fWindow = nullptr;
    TBattleReportView* fView = nullptr;
};

TEST_F(BattleReportMarkers, TheCurrentMarkerShowsItsSecondCellAndBlinksDrawnAtOnce) {
    const std::int32_t won = 10 * kMarkerGridColumns + 20;
    const std::int32_t hidden = 20 * kMarkerGridColumns + 20;
    const std::int32_t lost = 30 * kMarkerGridColumns + 20;
    fView->SetReports({Land(kPlayer, 4, 0), Land(5, 6, 0), Land(4, kPlayer, 0)}, kPlayer, {won, hidden, lost});
    fHeadless.drain();
    EXPECT_EQ(At(won), 121) << "the current report: its second cell";
    EXPECT_EQ(At(lost), 124) << "a lost battle: cell 4";
    EXPECT_TRUE(At(hidden) < 120 || At(hidden) > 127) << "no marker for a hidden report";
    for (int call = 0; call < 15; ++call) fView->DoIdle(1);
    fHeadless.drain();
    EXPECT_EQ(At(won), 121);
    for (int call = 0; call < 15; ++call) fView->DoIdle(1);
    fHeadless.drain();
    EXPECT_EQ(At(won), 120) << "the blink drew the first cell";
    EXPECT_EQ(At(lost), 124);
}

// A minor nation's side shows the minor's own flag from the flag strip, as the other screens
// draw a country's flag; a great power's side keeps its own flag picture. Every minor showed
// the one picture (a star) for all of them.
TEST_F(BattleReportMarkers, AMinorsSideShowsItsOwnFlag) {
    constexpr int kFlagWidth = 32, kFlagHeight = 24;
    fSprites.fFlagStrip2 = PaintedWorld(23 * kFlagWidth, kFlagHeight, [](int x, int) -> std::uint8_t { return 40 + x / kFlagWidth; });
    const struct {
        const char* tag;
        Point at;
    } flags[] = {{"fflg", {28, 382}}, {"eflg", {358, 382}}};
    for (const auto& f : flags) MakeView<TPicture>(fView, f.at, Point{26, 20}, 1)->SetId(IdOf(f.tag));
    const std::int16_t minor = 9, otherMinor = 15;
    const struct {
        BattleReportRec report;
        std::int16_t first, second; // the flag cell expected under each view, -1 none
    } cases[] = {
        {Land(kPlayer, minor, 0), -1, minor},
        {Land(otherMinor, kPlayer, 1), otherMinor, -1},
    };
    for (const auto& c : cases) {
        fView->SetReports({c.report}, kPlayer, {10 * kMarkerGridColumns + 20});
        fHeadless.drain();
        for (const auto& [f, expected] : {std::pair{flags[0], c.first}, std::pair{flags[1], c.second}}) {
            TView* view = fView->FindSubView(IdOf(f.tag));
            ASSERT_NE(view, nullptr);
            if (expected < 0) {
                EXPECT_TRUE(view->IsShown()) << f.tag << ": a great power's flag picture";
                continue;
            }
            EXPECT_FALSE(view->IsShown()) << f.tag;
            int flagPixels = 0;
            for (int y = f.at.v; y < f.at.v + 20; ++y)
                for (int x = f.at.h; x < f.at.h + 26; ++x) flagPixels += Pixel(x, y) == 40 + expected;
            EXPECT_EQ(flagPixels, 26 * 20) << f.tag << ": the flag of minor " << expected;
        }
    }
}

// --- the swapper ---------------------------------------------------------------------------

TEST_F(BattleReportScreen, TheSwapperShowsOneChildAndPutsTheOthersOutOfSight) {
    TWindow* window = MakeWindow({0, 0}, {200, 200});
    auto* swapper = MakeView<TSwapperDaddyView>(window, {0, 0}, {200, 200}, 1);
    std::vector<TView*> children;
    for (const char* tag : {"aaaa", "bbbb", "cccc"}) {
        children.push_back(MakeView<TView>(swapper, {10, 10}, {50, 50}, 1));
        children.back()->SetId(IdOf(tag));
    }
    EXPECT_EQ(swapper->ShowChild(IdOf("bbbb")), children[1]);
    EXPECT_EQ(swapper->ShownChild(), IdOf("bbbb"));
    EXPECT_EQ(children[1]->GetLocation(), (Point{0, 0}));
    EXPECT_EQ(children[0]->GetLocation(), TSwapperDaddyView::kAway);
    EXPECT_EQ(children[2]->GetLocation(), TSwapperDaddyView::kAway);
    // Asking for the child shown only looks it up.
    children[0]->SetLocation(Point{5, 5}, false);
    EXPECT_EQ(swapper->ShowChild(IdOf("bbbb")), children[1]);
    EXPECT_EQ(children[0]->GetLocation(), (Point{5, 5}));
    EXPECT_EQ(swapper->ShowChild(IdOf("zzzz")), nullptr);
    EXPECT_EQ(children[1]->GetLocation(), TSwapperDaddyView::kAway);
}

} // namespace

} // namespace battle_report_screen_test
