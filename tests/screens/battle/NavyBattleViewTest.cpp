// The sea battle screen on a small fixture: a naval battle shown on the battle screen's frame
// (BattleScreenFixture.h), its tool bar with the wind and the three aim buttons, drawn from
// hand-painted pictures:
//   the sea     pixel (x, y) is kSea + y % 3, so the rows show where the picture repeats;
//   the ships   a block kShip0 (side 0, second row) or kShip1 (side 1, top row) at x 10..69,
//               y 8..35 of each 80 x 45 cell, the key elsewhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../../military/NavyFixture.h"
#include "../PaintedWorlds.h"
#include "BattleScreenFixture.h"
#include "economy/Tables.h"
#include "framework/Random.h"
#include "framework/UpDownPictureButton.h"
#include "military/TacticalNavyBattle.h"
#include "military/TacticalNavyPlayer.h"
#include "screens/battle/NavyBattleView.h"
#include "screens/battle/TacticalToolbar.h"
#include "support/PhaseHarness.h"

namespace navy_test {
namespace {

constexpr std::uint8_t kKey = 16;
constexpr std::uint8_t kSea = 120; // + y % 3
constexpr std::uint8_t kShip0 = 130;
constexpr std::uint8_t kShip1 = 131;
constexpr std::uint8_t kBlack = 255;
constexpr std::uint8_t kWeak = 51;
constexpr std::uint8_t kFair = 66;
constexpr std::uint8_t kStrong = 52;
constexpr std::uint8_t kDeployEdge = 53;
constexpr std::uint8_t kReach = 55;
constexpr int kSeaHeight = 100;
using battle_test::kFieldAt;

class TFixtureNavyView : public TTacNavyView {
public:
    void UseFixtureSheets() {
        DisposeWorlds();
        fField = PaintedWorld(575, kSeaHeight, [](int, int y) { return static_cast<std::uint8_t>(kSea + y % 3); });
        fUnitSheet = PaintedWorld(640, 90, [](int x, int y) {
            const int cx = x % 80, cy = y % 45;
            if (cx < 10 || cx > 69 || cy < 8 || cy > 35) return kKey;
            return y < 45 ? kShip1 : kShip0;
        });
    }
    // As when the sea's picture is missing.
    void DropSea() {
        if (fField) DisposeGWorld(fField);
        fField = nullptr;
    }
};

// The world of a naval battle: an ocean of one zone, the navy manager and the game's random
// numbers seeded; the battle and its task forces are freed after the screen.
class NavyBattleWorld : public ::testing::Test {
protected:
    NavyBattleWorld() {
        world.fOcean->CreateZones(1);
        navy.Activate();
        SeedGameRandom(77);
    }
    ~NavyBattleWorld() override {
        FreeObject(battle);
        for (TTaskForce* force : forces) force->Free();
    }

    PhaseHarness h;
    NavyHooks hooks;
    WorldFixture world;
    TNavyMgr navy;
    std::vector<TTaskForce*> forces;
    TNavyPlayer* side0 = nullptr; // freed with the battle
    TNavyPlayer* side1 = nullptr;
    TNavyBattle* battle = nullptr;
};

class NavyBattleView : public battle_test::BattleScreenTest<NavyBattleWorld, TFixtureNavyView, TTacNavyToolbar> {
protected:
    NavyBattleView() {
        AddToolPicture("coat", Point{4, 63});
        AddToolPicture("wind", Point{2, 140});
        int top = 291;
        for (const char* tag : {"hull", "crew", "sail"}) {
            auto* button = MakeView<TRadioPictureButton>(fToolbar, Point{2, top}, Point{50, 25}, 1);
            button->SetId(IdOf(tag));
            button->SetEventNumber(12);
            top += 27;
        }
        fFrame->FinishCreate(0);
        fToolbar->FinishCreate(0);
        fView->FinishCreate(0);
    }

    TTaskForce* Force(int16_t owner, const std::vector<int16_t>& classes) {
        auto* force = new TTaskForce(world.fOcean->fZones[0], owner);
        for (const int16_t shipClass : classes) {
            const std::string name = "P" + std::to_string(owner) + "-" + std::to_string(++made);
            force->AddShip(*NewShip(shipClass, world.fOcean->fZones[0], owner, name.c_str()));
        }
        forces.push_back(force);
        return force;
    }
    // A battle of side 0 (power kLocal) against side 1 (power kOther), both played here
    // unless the computer plays side 1, shown on the field.
    void Show(const std::vector<int16_t>& first, const std::vector<int16_t>& second, bool humanSecond = true) {
        side0 = new TNavyHumanPlayer();
        side0->Init(Force(kLocal, first), true, true, kLocal);
        side1 = humanSecond ? static_cast<TNavyPlayer*>(new TNavyHumanPlayer()) : new TNavyAutoPlayer();
        side1->Init(Force(kOther, second), false, humanSecond, kOther);
        battle = new TNavyBattle();
        battle->Init(side0, side1);
        battle->SetView(fView);
        fView->BeginBattle(*battle, kSeaTerrainKind);
        fView->UseFixtureSheets();
        fWindow->Open();
        Paint();
    }
    TNavyTacUnit& A(int i) const { return static_cast<TNavyTacUnit&>(*side0->UnitAt(i)); }
    TNavyTacUnit& B(int i) const { return static_cast<TNavyTacUnit&>(*side1->UnitAt(i)); }
    static int C(int row, int column) { return row * kSeaFieldWidth + column; }
    // A click, handled at once.
    void ClickNow(Point p) {
        Click(p);
        h.headless.drain();
    }
    void ClickTool(const char* tag) {
        TView* button = fToolbar->FindSubView(IdOf(tag));
        ASSERT_NE(button, nullptr);
        Rect frame;
        button->GetFrame(frame);
        ClickNow(Point{583 + frame.left + 10, frame.top + 10});
    }
    int AimOf(int side) const { return static_cast<const TNavyPlayer*>(battle->Side(side))->Aim(); }

    int made = 0;
};

TEST_F(NavyBattleView, TheSeaFieldHasSixColumnsOf80By45CellsAndAClickFindsTheCellUnderIt) {
    Show({kFrigate}, {kFrigate});
    const TacticalFieldGeometry& g = fView->Geometry();
    EXPECT_EQ(g.columns, 6);
    EXPECT_EQ(g.rows, kSeaFieldRows);
    EXPECT_EQ(fView->FieldHeight(), kSeaFieldRows * 45);
    struct Case {
        int scrollRows;
        Point at;     // in the field
        int cell;
        Rect rect;    // of the cell
    };
    for (const Case& c : {Case{0, {0, 0}, C(0, 0), {0, 0, 80, 45}},
                          Case{0, {479, 44}, C(0, 5), {400, 0, 480, 45}},
                          Case{0, {20, 50}, C(1, 0), {40, 45, 120, 90}}, // left of an odd row's first cell
                          Case{0, {121, 46}, C(1, 1), {120, 45, 200, 90}},
                          Case{0, {574, 449}, C(9, 5), {440, 405, 520, 450}},
                          Case{2, {0, 0}, C(2, 0), {0, 0, 80, 45}},
                          Case{2, {50, 60}, C(3, 0), {40, 45, 120, 90}},
                          Case{20, {574, 449}, C(29, 5), {440, 405, 520, 450}}}) {
        SCOPED_TRACE(testing::Message() << "scroll " << c.scrollRows << " rows, point " << c.at.h << "," << c.at.v);
        fView->ScrollToCell(0);
        for (int step = 0; step < c.scrollRows; ++step) fFrame->EdgeScroll(2);
        ASSERT_EQ(g.scrollDown, c.scrollRows * 45);
        EXPECT_EQ(g.CellAt(c.at), c.cell);
        EXPECT_EQ(CellRect(c.cell), c.rect);
    }
    // The scroll stops at both ends: up from the top, down past the last row.
    fView->ScrollToCell(0);
    fFrame->EdgeScroll(1);
    EXPECT_EQ(g.scrollDown, 0);
    for (int step = 0; step < 40; ++step) fFrame->EdgeScroll(2);
    EXPECT_EQ(g.scrollDown, kSeaFieldRows * 45 - 450);
    // Sideways the field fits: nothing moves.
    fFrame->EdgeScroll(4);
    fFrame->EdgeScroll(8);
    EXPECT_EQ(g.scroll, 0);
}

TEST_F(NavyBattleView, ScrollingToACellCentresItsRowInWholeRowsUnlessItStandsWellInside) {
    Show({kFrigate}, {kFrigate});
    struct Case {
        int fromRows;
        int row;
        int toRows;
    };
    for (const Case& c : {Case{0, 5, 0}, Case{0, 7, 0}, Case{0, 8, 3}, Case{0, 29, 20}, Case{20, 22, 20},
                          Case{20, 21, 16}, Case{10, 2, 0}}) {
        fView->ScrollToCell(0);
        for (int step = 0; step < c.fromRows; ++step) fView->ScrollStep(2);
        ASSERT_EQ(fView->Geometry().scrollDown, c.fromRows * 45);
        fView->ScrollToCell(C(c.row, 3));
        EXPECT_EQ(fView->Geometry().scrollDown, c.toRows * 45) << "row " << c.row << " from " << c.fromRows;
    }
}

TEST_F(NavyBattleView, TheSeaRepeatsDownTheViewAndMovesWithTheField) {
    Show({kFrigate}, {kFrigate});
    // The sea alone: no ship, edge or mark over the probes.
    battle->SetView(nullptr);
    fView->ReleaseBattle();
    for (const int rows : {0, 1, 3}) {
        while (fView->Geometry().scrollDown > 0) fView->ScrollStep(1);
        for (int step = 0; step < rows; ++step) fView->ScrollStep(2);
        Paint();
        const int shift = rows * 45;
        for (const int y : {0, 1, 2, 99, 100, 101, 250, 449})
            EXPECT_EQ(FieldPixel(2, y), kSea + (y + shift) % kSeaHeight % 3) << "y " << y << ", " << rows << " rows down";
    }
}

TEST_F(NavyBattleView, WithoutTheSeasPictureTheFieldIsClearedRatherThanLeftAsItWas) {
    Show({kFrigate}, {kFrigate});
    fView->DropSea();
    for (const int y : {2, 200, 440}) fCanvas.surface().setPixel(kFieldAt.h + 2, kFieldAt.v + y, 77);
    Paint();
    for (const int y : {2, 200, 440}) EXPECT_EQ(FieldPixel(2, y), kBlack) << "y " << y;
}

TEST_F(NavyBattleView, AShipShowsItsSpriteHullBarFireBoxAndTheCellsItReachesAreMarked) {
    Show({kFrigate, kFrigate}, {kFrigate});
    // Side 0 in its rows, side 1 facing it; the battle under way with A(0) to move.
    battle->Put(A(0), C(8, 2));
    battle->Put(A(1), C(8, 4));
    battle->Put(B(0), C(4, 2));
    const int full = ShipClassMaxHull(kFrigate);
    ASSERT_GT(full, 0);
    A(0).fHull = full;
    A(0).fStrength = 450;
    A(0).fReady = 1;
    A(1).fHull = full / 2;
    A(1).fStrength = 300;
    A(1).fReady = 0;
    B(0).fHull = full / 4;
    B(0).fStrength = 150;
    B(0).fReady = 1;
    A(0).fMovesLeft = 40; // every neighbour, whatever the wind
    battle->ComputeReach(A(0));
    Paint();

    struct Case {
        const TNavyTacUnit* ship;
        std::uint8_t sprite;
        std::uint8_t bar;
        std::uint8_t box;
    };
    for (const Case& c : {Case{&A(0), kShip0, kStrong, kStrong}, Case{&A(1), kShip0, kFair, kWeak},
                          Case{&B(0), kShip1, kWeak, kStrong}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.ship->fCell);
        const Rect r = CellRect(c.ship->fCell);
        EXPECT_EQ(FieldPixel(r.left + 40, r.top + 20), c.sprite);
        // The bar from x = left + 30 on the three rows above the last two, its length
        // hull x 20 / full + 1, its shadow one pixel down and right.
        const int length = c.ship->fHull * 20 / full + 1;
        const int x = r.left + 30, y = r.bottom - 5;
        EXPECT_EQ(FieldPixel(x, y), c.bar);
        EXPECT_EQ(FieldPixel(x + length - 1, y + 2), c.bar);
        EXPECT_EQ(FieldPixel(x + length, y + 3), kBlack);
        EXPECT_NE(FieldPixel(x + length + 1, y + 1), c.bar) << "no longer than its hull";
        EXPECT_EQ(FieldPixel(x - 4, y), c.box);
        EXPECT_EQ(FieldPixel(x - 3, y + 1), c.box);
    }
    // A neighbouring empty cell within reach: the mark, framed black; one out of reach has none.
    const int near = C(8, 3);
    ASSERT_GT(battle->ReachAt(near), 0);
    Rect r = CellRect(near);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    EXPECT_EQ(FieldPixel(cx, cy), kReach);
    EXPECT_EQ(FieldPixel(cx - 4, cy - 2), kBlack);
    EXPECT_EQ(FieldPixel(cx + 3, cy + 2), kBlack);
    const int far = C(20, 0);
    ASSERT_LE(battle->ReachAt(far), 0);
    fView->ScrollToCell(far);
    Paint();
    r = CellRect(far);
    cx = (r.left + r.right) / 2;
    cy = (r.top + r.bottom) / 2;
    EXPECT_NE(FieldPixel(cx, cy), kReach);
}

TEST_F(NavyBattleView, WhileDeployingTheEdgesOfBothSidesRowsAreLinedAndAClickPlacesTheShip) {
    Show({kFrigate}, {kFrigate});
    ASSERT_FALSE(battle->Started());
    side1->StartTurn(); // side 1 deploys first
    Paint();
    const int usable = battle->UsableColumns();
    struct Case {
        int row;
        bool upper;
        bool lower;
    };
    for (const Case& c : {Case{4, false, false}, Case{5, true, false}, Case{6, false, true}, Case{7, false, false},
                          Case{usable - 7, false, false}, Case{usable - 6, true, false}, Case{usable - 5, false, true},
                          Case{usable - 4, false, false}}) {
        fView->ScrollToCell(C(c.row, 0));
        Paint();
        const Rect r = CellRect(C(c.row, 0));
        EXPECT_EQ(FieldPixel(r.left + 5, r.top) == kDeployEdge, c.upper) << "row " << c.row;
        EXPECT_EQ(FieldPixel(r.left + 5, r.bottom - 1) == kDeployEdge, c.lower) << "row " << c.row;
    }
    // A click on a cell of side 1's rows places its ship there.
    fView->ScrollToCell(0);
    Paint();
    ASSERT_EQ(battle->CurrentUnit(), &B(0));
    const Rect target = CellRect(C(5, 2));
    ClickNow(OnCanvas(target.left + 40, target.top + 20));
    EXPECT_EQ(B(0).fCell, C(5, 2));
}

TEST_F(NavyBattleView, TheCoatOfArmsFollowsTheSideDeployingAndThenTheSideToMove) {
    Show({kFrigate}, {kFrigate});
    side1->StartTurn();
    const auto* coat = dynamic_cast<TPicture*>(fToolbar->FindSubView(IdOf("coat")));
    ASSERT_NE(coat, nullptr);
    const auto coatOf = [](int power) { return static_cast<std::int16_t>(3750 + power); };
    EXPECT_EQ(coat->GetPictureId(), coatOf(kOther)) << "side 1 deploys first";

    // Side 1's only ship placed: side 0 deploys, and the coat says so.
    const Rect second = CellRect(C(5, 2));
    ClickNow(OnCanvas(second.left + 40, second.top + 20));
    ASSERT_FALSE(battle->Started());
    ASSERT_EQ(battle->SideToMove(), 0);
    EXPECT_EQ(coat->GetPictureId(), coatOf(kLocal));

    // Side 0's ship placed: the battle starts with whichever ship moves first.
    const int row = battle->UsableColumns() - 6;
    fView->ScrollToCell(C(row, 0));
    Paint();
    const Rect first = CellRect(C(row, 3));
    ClickNow(OnCanvas(first.left + 40, first.top + 20));
    ASSERT_TRUE(battle->Started());
    EXPECT_EQ(coat->GetPictureId(), coatOf(battle->SideToMove() == 0 ? kLocal : kOther));
}

TEST_F(NavyBattleView, TheAimButtonsSetOnlyTheMovingSidesAimAndShowItsOwnWhenTheSideChanges) {
    Show({kFrigate}, {kFrigate});
    EXPECT_EQ(fToolbar->ShownAim(), kAimHull) << "hull is on at the start";
    EXPECT_EQ(fToolbar->GetSelectedId(), IdOf("hull"));
    const int mover = battle->SideToMove();
    const int other = 1 - mover;
    for (const auto& [tag, aim] : {std::pair{"crew", kAimCrew}, std::pair{"sail", kAimSails}, std::pair{"hull", kAimHull},
                                   std::pair{"sail", kAimSails}}) {
        ClickTool(tag);
        EXPECT_EQ(AimOf(mover), aim) << tag;
        EXPECT_EQ(fToolbar->ShownAim(), aim) << tag;
        EXPECT_EQ(AimOf(other), kAimHull) << "the other side keeps its aim";
    }
    // Each side's turn shows its own aim.
    static_cast<TNavyPlayer*>(battle->Side(other))->SetAim(kAimCrew);
    fView->ShowSide(other);
    EXPECT_EQ(fToolbar->ShownAim(), kAimCrew);
    fView->ShowSide(mover);
    EXPECT_EQ(fToolbar->ShownAim(), kAimSails);
}

TEST_F(NavyBattleView, WhileTheComputersSideMovesTheAimButtonsChangeNoAim) {
    Show({kFrigate}, {kFrigate}, false);
    ASSERT_EQ(battle->SideToMove(), 1) << "the computer's side deploys first";
    for (const char* tag : {"crew", "sail"}) {
        ClickTool(tag);
        EXPECT_EQ(AimOf(1), kAimHull) << tag;
        EXPECT_EQ(AimOf(0), kAimHull) << tag;
        EXPECT_EQ(fToolbar->ShownAim(), kAimHull) << tag;
    }
}

TEST_F(NavyBattleView, TheWindShowsItsPictureAndAHitLandsOnTheShipsBowWaistOrStern) {
    Show({kFrigate}, {kFrigate});
    auto* wind = dynamic_cast<TPicture*>(fToolbar->FindSubView(IdOf("wind")));
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->GetPictureId(), 3990 + battle->Wind());
    for (const int direction : {0, 5}) {
        fToolbar->ShowWind(direction);
        EXPECT_EQ(wind->GetPictureId(), 3990 + direction);
    }
    fToolbar->ShowWind(6);
    EXPECT_EQ(wind->GetPictureId(), 3995) << "no picture outside the six directions";
    // Every kind's three places lie inside the cell, bow ahead of the waist ahead of the stern.
    for (int kind = 0; kind < kShipKindCount; ++kind) {
        const Point bow = TTacNavyView::ShipHitOffset(kind, 0);
        const Point waist = TTacNavyView::ShipHitOffset(kind, 1);
        const Point stern = TTacNavyView::ShipHitOffset(kind, 2);
        EXPECT_GT(bow.h, waist.h) << kind;
        EXPECT_GT(waist.h, stern.h) << kind;
        for (const Point p : {bow, waist, stern}) {
            EXPECT_GE(p.h, 0);
            EXPECT_LE(p.h + TTacNavyView::kShipHitWidth, 80) << kind;
            EXPECT_GE(p.v, 0);
            EXPECT_LE(p.v + TTacNavyView::kShipHitHeight, 45) << kind;
        }
    }
    EXPECT_EQ(TTacNavyView::ShipHitOffset(kShipKindCount, 0), (Point{0, 0}));
    EXPECT_EQ(TTacNavyView::ShipHitOffset(0, 3), (Point{0, 0}));
}

} // namespace
} // namespace navy_test
