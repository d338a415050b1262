// The battle field: which cell a point of the field is, scrolling, clicks through the loop
// while animations play or not, the cursor's outline, and what DrawField draws, probed on
// the fixture's hand-painted sheets.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "BattleFieldFixture.h"
#include "port/plat/EventLoop.h"

namespace battle_test {
namespace {

using army_test::kArtillery;
using army_test::kMinuteMen;
using army_test::kRegulars;
using army_test::kSkirmishers;

constexpr std::uint8_t kBlack = 255;
constexpr std::uint8_t kWhite = 0;
constexpr std::uint8_t kStrengthColour = 51;
constexpr std::uint8_t kMoraleColour = 52;
constexpr std::uint8_t kCurrentColour = 200;

int Cell(int row, int column) { return row * kLandFieldWidth + column; }

TEST(TacticalFieldGeometry, APointBecomesTheCellUnderItClampedToTheField) {
    struct Case {
        int scroll;
        int usable;
        Point point;
        int cell;
    };
    for (const Case& c : {
             Case{0, 29, {0, 0}, 0},
             Case{0, 29, {49, 29}, 0},
             Case{0, 29, {50, 0}, 1},
             Case{0, 29, {10, 35}, Cell(1, 0)},   // the left half of an odd row's first cell
             Case{0, 29, {74, 35}, Cell(1, 0)},
             Case{0, 29, {75, 35}, Cell(1, 1)},
             Case{0, 29, {-30, -5}, 0},           // above and left of the field
             Case{0, 29, {5000, 1000}, Cell(14, 28)},
             Case{0, 25, {5000, 40}, Cell(1, 24)}, // only the usable columns
             Case{100, 29, {0, 0}, 2},
             Case{100, 29, {10, 65}, Cell(2, 2)},
         }) {
        TacticalFieldGeometry g;
        g.scroll = c.scroll;
        g.usableColumns = c.usable;
        EXPECT_EQ(g.CellAt(c.point), c.cell) << c.point.h << "," << c.point.v << " scroll " << c.scroll;
    }
}

TEST(TacticalFieldGeometry, OddRowsStandHalfACellRightAndTheScrollMovesEveryCell) {
    TacticalFieldGeometry g;
    EXPECT_EQ(g.CellRect(0), (Rect{0, 0, 50, 30}));
    EXPECT_EQ(g.CellRect(Cell(1, 0)), (Rect{25, 30, 75, 60}));
    EXPECT_EQ(g.CellRect(Cell(2, 3)), (Rect{150, 60, 200, 90}));
    g.scroll = 50;
    EXPECT_EQ(g.CellRect(1), (Rect{0, 0, 50, 30}));
    // Every cell's rectangle holds the points that map back to it.
    for (const int cell : {0, Cell(1, 1), Cell(7, 12), Cell(14, 27)}) {
        const Rect r = g.CellRect(cell);
        EXPECT_EQ(g.CellAt(Point{r.left + 1, r.top + 1}), cell);
        EXPECT_EQ(g.CellAt(Point{r.right - 1, r.bottom - 1}), cell);
    }
}

TEST(EarthworksOffsets, OnlyTheFirstTwoTypesMoveAndTheirFeetStayInTheirCell) {
    // Our figures stand with their feet on row 46 of their 50-pixel frame, which is drawn
    // from 20 pixels above the cell: row 26 of the 30-pixel cell.
    constexpr int kFeet = 46 - 20;
    for (int type = 0; type < 30; ++type)
        for (int piece = 0; piece < 7; ++piece)
            for (int side = 0; side < 2; ++side) {
                const SpriteOffset o = EarthworksSpriteOffset(type, piece, side);
                if (type >= 2) {
                    EXPECT_EQ(o.dx, 0);
                    EXPECT_EQ(o.dy, 0);
                    continue;
                }
                EXPECT_LT(kFeet + o.dy, 30) << type << " " << piece << " " << side;
                EXPECT_GT(kFeet + o.dy, 15) << type << " " << piece << " " << side;
            }
    // The horizontal offsets are the table's; the second side's riflemen lean the other way.
    EXPECT_EQ(EarthworksSpriteOffset(0, 0, 0).dx, 7);
    EXPECT_EQ(EarthworksSpriteOffset(1, 3, 1).dx, -12);
    // The table's differences between pieces are kept.
    EXPECT_EQ(EarthworksSpriteOffset(1, 0, 0).dy - EarthworksSpriteOffset(1, 5, 0).dy, 6);
    EXPECT_EQ(EarthworksSpriteOffset(0, 9, 0).dy, 0) << "a piece out of range has no offset";
}

TEST(EarthworksPieces, TheNeighboursEarthworksChooseThePiece) {
    struct Case {
        bool odd, upper, lower;
        int piece;
    };
    for (const Case& c : {Case{true, false, false, 6}, Case{true, false, true, 3}, Case{true, true, false, 5},
                          Case{true, true, true, 1}, Case{false, false, false, 6}, Case{false, false, true, 0},
                          Case{false, true, false, 2}, Case{false, true, true, 4}})
        EXPECT_EQ(EarthworksPiece(c.odd, c.upper, c.lower), c.piece) << c.odd << c.upper << c.lower;
}

// --- on the fixture -----------------------------------------------------------------------------

class TacticalBattleView : public BattleFieldTest {};

TEST_F(TacticalBattleView, ScrollToHexCentresInWholeCellsAndLeavesACellWellInside) {
    Show({kRegulars}, {kRegulars});
    // The open field of the fixture has 18 usable columns: 19 cells wide, 375 pixels more
    // than the view shows.
    ASSERT_EQ(battle->UsableColumns(), 18);
    ASSERT_EQ(fView->FieldWidth(), 950);
    struct Case {
        int from;
        int column;
        int scroll;
    };
    for (const Case& c : {Case{0, 12, 300}, Case{300, 0, 0}, Case{0, 5, 0}, Case{0, 17, 350}, Case{0, 9, 150},
                          Case{300, 9, 300}, Case{300, 8, 300}, Case{300, 7, 50}}) {
        fView->ScrollToHex(0);
        for (int step = 0; step < c.from / 50; ++step) fView->ScrollStep(4);
        ASSERT_EQ(fView->Geometry().scroll, c.from);
        fView->ScrollToHex(Cell(4, c.column));
        EXPECT_EQ(fView->Geometry().scroll, c.scroll) << "column " << c.column << " from " << c.from;
    }
}

TEST_F(TacticalBattleView, EdgeScrollingStepsOnlyForExactlyLeftOrRight) {
    Show({kRegulars}, {kRegulars});
    struct Case {
        int from;
        std::int32_t flags;
        int scroll;
    };
    for (const Case& c : {Case{0, 4, 50}, Case{100, 8, 50}, Case{0, 8, 0}, Case{300, 4, 350}, Case{350, 4, 350},
                          Case{100, 1, 100}, Case{100, 2, 100}, Case{100, 8 | 1, 100}, Case{100, 4 | 2, 100}}) {
        fView->ScrollToHex(0);
        for (int step = 0; step < c.from / 50; ++step) fView->ScrollStep(4);
        ASSERT_EQ(fView->Geometry().scroll, c.from);
        fFrame->EdgeScroll(c.flags);
        EXPECT_EQ(fView->Geometry().scroll, c.scroll) << "flags " << c.flags << " from " << c.from;
    }
    // A frame without a field ignores every flag.
    auto* bare = MakeView<TTacMapUberPicture>(fWindow, Point{0, 0}, Point{10, 10}, 0);
    bare->FinishCreate(0);
    EXPECT_EQ(bare->BattleView(), nullptr);
    for (const std::int32_t flags : {1, 2, 4, 8}) bare->EdgeScroll(flags);
    EXPECT_EQ(fFrame->BattleView(), fView);
}

TEST_F(TacticalBattleView, AClickDeploysOnTheCellUnderItAndAClickElsewhereDoesNothing) {
    Show({kRegulars}, {kRegulars, kRegulars}, false, true);
    side1->StartTurn(); // the person defends: the field shows the deployment columns
    h.headless.drain();
    const int usable = battle->UsableColumns();
    const int target = Cell(3, usable - 6);
    ASSERT_EQ(battle->CurrentUnit(), &D(0));
    // A cell outside the columns: nothing.
    Rect r = CellRect(Cell(3, usable - 9));
    Click(OnCanvas(r.left + 25, r.top + 15));
    h.headless.drain();
    EXPECT_FALSE(D(0).IsOnField());
    r = CellRect(target);
    // The lower right corner of the cell is still the cell.
    Click(OnCanvas(r.right - 1, r.bottom - 1));
    h.headless.drain();
    EXPECT_EQ(D(0).fCell, target);
    EXPECT_EQ(battle->CurrentUnit(), &D(1));
}

// Counts the battles that ended.
struct EndLog : ILandBattleOwner {
    void EndTacticalBattle(TArmyStack*, TArmyStack*, bool, int16_t) override { ++ended; }
    int ended = 0;
};

TEST_F(TacticalBattleView, APersonDeploysByClicksAndTheToolBarsAutoFightsTheBattleToItsEnd) {
    EndLog log;
    owner = &log;
    SeedGameRandom(77);
    Show({kRegulars, kRegulars}, {kRegulars, kRegulars}, false, true);
    side1->StartTurn();
    h.headless.drain();
    const int column = battle->UsableColumns() - 6;
    for (const int row : {4, 6}) {
        const Rect r = CellRect(Cell(row, column));
        Click(OnCanvas(r.left + 25, r.top + 15));
        h.headless.drain();
    }
    EXPECT_EQ(D(0).fCell, Cell(4, column));
    EXPECT_EQ(D(1).fCell, Cell(6, column));
    ASSERT_TRUE(battle->Started()) << "the computer deployed next and the battle began";
    // "targ" before anything else is harmless; "auto" lets the person's side play itself.
    auto* autoButton = MakeView<TView>(fToolbar, Point{2, 412}, Point{46, 60}, 1);
    autoButton->SetId(IdOf("auto"));
    fToolbar->DoEvent(10, autoButton, nullptr);
    h.headless.drain();
    EXPECT_EQ(log.ended, 1);
    EXPECT_NE(battle->Result(), kBattleRunning);
}

TEST_F(TacticalBattleView, ClicksWaitWhileAnAnimationPlaysAndTheWaitEndsWithTheProgramOrTheScreen) {
    ScopedAnimator animator;
    Show({kRegulars}, {kRegulars, kRegulars}, false, true);
    side1->StartTurn();
    h.headless.drain();
    const int target = Cell(3, battle->UsableColumns() - 6);
    const Rect r = CellRect(target);

    // The click arrives while the hit plays: it is not taken, and input is back afterwards.
    Click(OnCanvas(r.left + 25, r.top + 15));
    fView->PlayAnimation(std::int16_t{3960}, 3, Cell(5, 3));
    EXPECT_TRUE(fView->InputEnabled());
    EXPECT_FALSE(D(0).IsOnField());
    EXPECT_EQ(gAnimator->CountAnimations(), 0);
    Click(OnCanvas(r.left + 25, r.top + 15));
    h.headless.drain();
    EXPECT_EQ(D(0).fCell, target);

    // The screen goes while an animation plays: the wait ends without touching the view.
    plat::Loop().post([this] { fWindow->Free(); });
    fView->PlayAnimation(std::int16_t{3960}, 50, Cell(5, 3));
    EXPECT_TRUE(gWindowList.empty());
    EXPECT_EQ(battle->View(), nullptr) << "the battle forgot the view";
    EXPECT_EQ(gAnimator->CountAnimations(), 0);
}

TEST_F(TacticalBattleView, AQuitEndsTheWaitForAnAnimation) {
    ScopedAnimator animator;
    Show({kRegulars}, {kRegulars});
    plat::Loop().post([] { plat::Loop().quit(0); });
    fView->PlayAnimation(std::int16_t{3960}, 1000, Cell(5, 3));
    EXPECT_TRUE(fView->InputEnabled());
    EXPECT_EQ(gAnimator->CountAnimations(), 0);
}

TEST_F(TacticalBattleView, ABattleFreedWhileShownLeavesTheFieldAndToolBarEmpty) {
    Show({kRegulars}, {kRegulars});
    Put(A(0), Cell(5, 6));
    battle->SelectUnit(A(0));
    ASSERT_EQ(fToolbar->CurrentUnit(), &A(0));
    FreeObject(battle);
    battle = nullptr;
    EXPECT_EQ(fView->Battle(), nullptr);
    EXPECT_EQ(fToolbar->CurrentUnit(), nullptr);
    EXPECT_FALSE(fToolbar->FindSubView(IdOf("curr"))->IsShown());
    // The field still draws (its ground), and takes clicks and cursors without a battle.
    Paint();
    EXPECT_EQ(FieldPixel(100, 100), kGround);
    Click(OnCanvas(100, 100));
    fView->HandleCursor(Point{100, 100}, nullptr);
    h.headless.drain();
    EXPECT_EQ(fView->CursorCode(), 0);
}

TEST_F(TacticalBattleView, WithAnimatedMovesOffAUnitJumps) {
    Show({kRegulars}, {kRegulars});
    Put(A(0), Cell(4, 6));
    fView->AnimateStep(A(0), Cell(4, 6), Cell(4, 7));
    EXPECT_FALSE(fView->MoveShown());
    h.Sim().fPrefs[kPrefAnimatedMoves] = 1;
    fView->BeginMove(A(0), Cell(4, 6), Cell(4, 7));
    EXPECT_TRUE(fView->MoveShown());
    fView->AnimateMove();
    EXPECT_FALSE(fView->MoveShown()) << "the move is over after its four steps";
}

// A step shows the figure facing the way it goes: side 0's figures (the sheet's first row)
// face right and side 1's left, so a unit stepping against its side's facing turns.
TEST_F(TacticalBattleView, AMovingFigureFacesTheWayItSteps) {
    Show({kRegulars}, {kRegulars});
    h.Sim().fPrefs[kPrefAnimatedMoves] = 1;
    // Each case on rows of its own.
    const struct {
        const char* what;
        bool defender;
        int from, to;
        std::uint8_t figure;
    } cases[] = {
        {"side 0 stepping right", false, Cell(2, 6), Cell(2, 7), kFigure0},
        {"side 0 stepping left", false, Cell(4, 7), Cell(4, 6), kFigure1},
        {"side 1 stepping left", true, Cell(6, 7), Cell(6, 6), kFigure1},
        {"side 1 stepping right", true, Cell(8, 6), Cell(8, 7), kFigure0},
        {"side 0 stepping down and right", false, Cell(10, 6), Cell(11, 6), kFigure0},
        {"side 1 stepping down and left", true, Cell(12, 6), Cell(13, 5), kFigure1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTacticalUnit& unit = c.defender ? D(0) : A(0);
        Put(unit, c.from);
        fView->BeginMove(unit, c.from, c.to);
        ASSERT_TRUE(fView->MoveShown());
        Paint();
        const Rect r = CellRect(c.from);
        EXPECT_EQ(FieldPixel(r.left + 20, r.top - 15), c.figure);
        fView->AnimateMove();
    }
}

TEST_F(TacticalBattleView, TheCursorFollowsTheBattlesCodeAndOutlinesTheCellUnderIt) {
    Show({kRegulars}, {kRegulars, kRegulars}, false, true);
    side1->StartTurn();
    h.headless.drain();
    const int usable = battle->UsableColumns();
    Put(A(0), Cell(6, usable - 9));
    const int deploy = Cell(3, usable - 6);
    Rect r = CellRect(deploy);
    fView->HandleCursor(Point{r.left + 25, r.top + 15}, nullptr);
    EXPECT_EQ(fView->CursorCode(), battle->CursorForCell(deploy));
    EXPECT_EQ(fView->CursorCode(), 1004);
    EXPECT_EQ(fView->HoverCell(), deploy);
    h.headless.drain();
    // A white outline with cut corners.
    EXPECT_EQ(FieldPixel(r.left + 25, r.top), kWhite);
    EXPECT_EQ(FieldPixel(r.left, r.top + 15), kWhite);
    EXPECT_EQ(FieldPixel(r.left, r.top), kGround) << "the corner is cut";
    EXPECT_FALSE(fToolbar->FindSubView(IdOf("tpic"))->IsShown());

    // Over an enemy unit: the tool bar shows it; the old cell loses its outline.
    const Rect enemy = CellRect(A(0).fCell);
    fView->HandleCursor(Point{enemy.left + 25, enemy.top + 15}, nullptr);
    h.headless.drain();
    EXPECT_EQ(FieldPixel(r.left + 25, r.top), kGround);
    EXPECT_EQ(fToolbar->TargetUnit(), &A(0));
    EXPECT_TRUE(fToolbar->FindSubView(IdOf("tpic"))->IsShown());
    EXPECT_EQ(Pixel(583 + 2 + 20, 356 + 20), kFigure0);
}

TEST_F(TacticalBattleView, TheToolBarsUnitFollowsEachTurnAndHidesWithNoUnit) {
    Show({kRegulars}, {kRegulars});
    Put(A(0), Cell(5, 6));
    Put(D(0), Cell(5, 20));
    TView* current = fToolbar->FindSubView(IdOf("curr"));
    battle->SelectUnit(A(0));
    h.headless.drain();
    EXPECT_TRUE(current->IsShown());
    EXPECT_EQ(Pixel(583 + 2 + 20, 291 + 20), kFigure0);
    battle->SelectUnit(D(0));
    h.headless.drain();
    EXPECT_EQ(Pixel(583 + 2 + 20, 291 + 20), kFigure1);
    fView->ShowUnit(nullptr);
    EXPECT_FALSE(current->IsShown());
}

TEST_F(TacticalBattleView, TheDeploymentDotMarksTheFreeCellsOfTheSideToDeploy) {
    Show({kRegulars}, {kRegulars, kRegulars}, false, true);
    const int usable = battle->UsableColumns();
    Put(D(0), Cell(4, usable - 6));
    fView->ScrollToHex(Cell(0, usable - 6));
    Paint();
    struct Case {
        int cell;
        bool dot;
    };
    for (const Case& c : {Case{Cell(3, usable - 6), true}, Case{Cell(2, usable - 5), true}, Case{Cell(0, usable - 6), false},
                          Case{Cell(3, 6), false}, Case{Cell(3, usable - 7), false}}) {
        const Rect r = CellRect(c.cell);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        EXPECT_EQ(FieldPixel(cx, cy - 1) == kMoraleColour, c.dot) << c.cell;
        EXPECT_EQ(FieldPixel(cx - 2, cy) == kBlack, c.dot) << c.cell;
        EXPECT_EQ(FieldPixel(cx, cy + 1) == kBlack, c.dot) << c.cell;
    }
    // The occupied cell has none.
    const Rect taken = CellRect(Cell(4, usable - 6));
    EXPECT_NE(FieldPixel((taken.left + taken.right) / 2 - 2, (taken.top + taken.bottom) / 2), kBlack);
}

TEST_F(TacticalBattleView, SegmentFramesFollowTheSidesDug) {
    Show({kRegulars}, {kRegulars});
    struct Case {
        std::uint8_t bits;
        int frame;
    };
    const std::vector<Case> cases{{0x03, 14}, {0x21, 13}, {0x30, 15}, {0x06, 19}, {0x0C, 12}, {0x09, 7},
                                  {0x01, 25}, {0x08, 22}, {0x20, 24}, {0x84, 3},  {0x80, 0}, {0x29, 13}};
    for (std::size_t i = 0; i < cases.size(); ++i)
        battle->Cell(Cell(2 + 2 * static_cast<int>(i % 6), 3 + 4 * static_cast<int>(i / 6))).worksBits = cases[i].bits;
    Paint();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Rect r = CellRect(Cell(2 + 2 * static_cast<int>(i % 6), 3 + 4 * static_cast<int>(i / 6)));
        EXPECT_EQ(FieldPixel(r.left + 25, r.top + 12), kSegment + cases[i].frame) << "bits " << int{cases[i].bits};
    }
}

TEST_F(TacticalBattleView, TheCurrentUnitHasItsCornersMarkedAndEveryUnitItsBars) {
    Show({kRegulars, kRegulars}, {kRegulars});
    Put(A(0), Cell(4, 6));
    Put(A(1), Cell(8, 6));
    A(1).fReady = 0;
    battle->SelectUnit(A(0));
    struct Case {
        int strength;
        int morale;
    };
    for (const Case& c : {Case{100, 50}, Case{500, 500}, Case{0, 24}, Case{25, 0}, Case{50, 300}}) {
        A(0).fStrength = c.strength;
        ArmyA(0).fMorale = c.morale;
        Paint();
        const Rect r = CellRect(Cell(4, 6));
        const int x = (r.left + r.right) / 2 - 9;
        const int strength = c.strength / 25 + 1;
        const int morale = c.morale / 25 + 1;
        SCOPED_TRACE(std::to_string(c.strength) + "/" + std::to_string(c.morale));
        // Morale on the top row, strength on the two below, one pixel up and left of the shadow.
        EXPECT_EQ(FieldPixel(x - 1, r.bottom - 4), kMoraleColour);
        EXPECT_EQ(FieldPixel(x - 2 + morale, r.bottom - 4), kMoraleColour);
        EXPECT_EQ(FieldPixel(x - 1 + strength - 1, r.bottom - 3), kStrengthColour);
        EXPECT_EQ(FieldPixel(x - 1 + strength - 1, r.bottom - 2), kStrengthColour);
        EXPECT_EQ(FieldPixel(x - 1 + strength, r.bottom - 2), kBlack) << "the shadow shows right of the line";
        EXPECT_EQ(FieldPixel(x + std::max(strength, morale), r.bottom - 2), kGround);
        // The shadow is the strength's: as long as the strength line, whatever the morale.
        EXPECT_EQ(FieldPixel(x - 1 + strength, r.bottom - 1), kBlack);
        EXPECT_EQ(FieldPixel(x + strength, r.bottom - 1), kGround);
        // The four corners of the current unit's cell.
        for (const Point p : {Point{r.left, r.top}, Point{r.left + 5, r.top}, Point{r.left, r.top + 5},
                              Point{r.right - 1, r.top}, Point{r.right - 1, r.bottom - 6}, Point{r.left, r.bottom - 1}})
            EXPECT_EQ(FieldPixel(p.h, p.v), kCurrentColour) << p.h << "," << p.v;
        // Its figure, 20 pixels above the cell.
        EXPECT_EQ(FieldPixel(r.left + 20, r.top - 15), kFigure0);
    }
    // A unit that may still fire has its swatch framed white within black; one that may not,
    // black only. The other unit's cell has no corner marks.
    const Rect ready = CellRect(Cell(4, 6));
    const Rect spent = CellRect(Cell(8, 6));
    const int readyX = (ready.left + ready.right) / 2 - 9 - 11;
    const int spentX = (spent.left + spent.right) / 2 - 9 - 11;
    EXPECT_EQ(FieldPixel(readyX, ready.bottom - 5), kWhite);
    EXPECT_EQ(FieldPixel(readyX - 1, ready.bottom - 5), kBlack);
    EXPECT_EQ(FieldPixel(spentX, spent.bottom - 5), kBlack);
    EXPECT_EQ(FieldPixel(spentX - 1, spent.bottom - 5), kGround);
    EXPECT_EQ(FieldPixel(spent.left, spent.top), kGround);
}

// Over the right end of its bars every unit shows its strength in figures, in percent of a
// full unit, on a paper plate right-aligned clear of the corner marks: the plate's figures
// read back as the number.
TEST_F(TacticalBattleView, EveryUnitShowsItsStrengthInFiguresOnAPlateOverItsBars) {
    Show({kRegulars}, {kRegulars});
    Put(A(0), Cell(4, 6));
    // The figures as a person reads them off the plate: three pixels wide, five high.
    static const std::map<std::string, char> kShapes = {
        {"111101101101111", '0'}, {"010110010010111", '1'}, {"111001111100111", '2'}, {"111001111001111", '3'},
        {"101101111001001", '4'}, {"111100111001111", '5'}, {"111100111101111", '6'}, {"111001010010010", '7'},
        {"111101111101111", '8'}, {"111101111001111", '9'}};
    struct Case {
        int strength;
        const char* reads;
    };
    for (const Case& c : {Case{500, "100"}, Case{499, "99"}, Case{250, "50"}, Case{37, "7"}, Case{1, "1"}, Case{0, "0"}}) {
        SCOPED_TRACE(c.strength);
        A(0).fStrength = c.strength;
        ArmyA(0).fMorale = c.strength;
        Paint();
        const Rect r = CellRect(Cell(4, 6));
        // The plate ends three pixels inside the cell's right edge, seven above its foot.
        const int right = r.right - 3, bottom = r.bottom - 7, top = bottom - 9;
        int left = right - 1;
        while (FieldPixel(left - 1, top) == kBlack) --left;
        EXPECT_EQ(FieldPixel(right - 1, bottom - 1), kBlack) << "the rim";
        EXPECT_NE(FieldPixel(right, bottom - 1), kBlack);
        EXPECT_NE(FieldPixel(right - 1, bottom), kBlack);
        const std::uint8_t paper = FieldPixel(left + 1, top + 1);
        EXPECT_NE(paper, kBlack);
        EXPECT_NE(paper, kGround);
        std::string read;
        for (int x = left + 2;; x += 4) {
            std::string shape;
            for (int row = 0; row < 5; ++row)
                for (int bit = 0; bit < 3; ++bit) shape += FieldPixel(x + bit, top + 2 + row) == kBlack ? '1' : '0';
            const auto found = kShapes.find(shape);
            if (found == kShapes.end()) break;
            read += found->second;
        }
        EXPECT_EQ(read, c.reads);
    }
}

// The wall's front is drawn on its cells (frame 0 on even rows, 2 on odd ones), overhangs the
// even-row cell right of it (frame 1), and the gate's cell, row 7, has its own frame 3.
TEST_F(TacticalBattleView, TheWallsFrontStandsOnItsCellsAndOverhangsTheCellRightOfIt) {
    level = 2;
    Show({kRegulars}, {kRegulars});
    const int wall = battle->WallColumn();
    fView->ScrollStep(4);
    fView->ScrollStep(4);
    Paint();
    struct Case {
        int cell;
        std::uint8_t colour;
    };
    for (const Case& c : {Case{Cell(2, wall), kWorks + 0}, Case{Cell(3, wall), kWorks + 2},
                          Case{Cell(2, wall + 1), kWorks + 1}, Case{Cell(3, wall + 1), kGround},
                          Case{Cell(2, wall - 1), kGround}, Case{Cell(7, wall), kWorks + 3},
                          Case{Cell(9, wall), kWorks + 2}}) {
        const Rect r = CellRect(c.cell);
        EXPECT_EQ(FieldPixel(r.left + 25, r.top + 2), c.colour) << c.cell;
    }
}

TEST_F(TacticalBattleView, AFigureInEarthworksMovesByItsOffsetWithItsFeetInItsCell) {
    Show({kMinuteMen, kMinuteMen}, {kRegulars});
    const int dug = Cell(4, 6);
    const int open = Cell(8, 6);
    battle->Cell(dug).works = 1;
    Put(A(0), dug);
    Put(A(1), open);
    Paint();
    // In the open the figure's feet are on row 26 of the cell, from x 10.
    const Rect o = CellRect(open);
    EXPECT_EQ(FieldPixel(o.left + 10, o.top + 26), kFigure0);
    EXPECT_NE(FieldPixel(o.left + 9, o.top + 20), kFigure0);
    // A lone earthwork is piece 6: type 0 of side 0 moves by (6, 13 - 15).
    const Rect r = CellRect(dug);
    EXPECT_EQ(FieldPixel(r.left + 16, r.top + 24), kFigure0);
    EXPECT_NE(FieldPixel(r.left + 16, r.top + 25), kFigure0);
    EXPECT_NE(FieldPixel(r.left + 15, r.top + 20), kFigure0);
    // The bank is drawn in front of the figure.
    EXPECT_EQ(FieldPixel(r.left + 25, r.top + 2), kWorks + 3 * 6 + 2);
}

TEST_F(TacticalBattleView, TheReachDotShowsWhereTheUnitMayGoAndWhetherItIsUnderFire) {
    Show({kRegulars}, {kArtillery});
    Put(A(0), Cell(6, 6));
    Put(D(0), Cell(6, 20));
    battle->SelectUnit(A(0));
    Paint();
    int reached = 0;
    for (int cell = 0; cell < battle->CellCount(); ++cell) {
        if (battle->ReachAt(cell) <= 0 || battle->UnitAt(cell) || battle->UnitAt(battle->Neighbour(cell, 2)) ||
            battle->UnitAt(battle->Neighbour(cell, 3)))
            continue;
        const Rect r = CellRect(cell);
        if (r.left < 0 || r.right > 575) continue;
        ++reached;
        const std::uint8_t colour = battle->ThreatAt(cell) != 0 ? kStrengthColour : kMoraleColour;
        EXPECT_EQ(FieldPixel((r.left + r.right) / 2, (r.top + r.bottom) / 2 - 1), colour) << cell;
    }
    EXPECT_GT(reached, 0);
}


// The field draws only inside its own frame: units on a cell that straddles the field's
// right edge and on one wholly right of it, drawn with the field, redrawn, stepping further
// right and hit, put none of their figures on the frame and the tool bar beside the field;
// the part inside the field shows.
TEST_F(TacticalBattleView, UnitsPastTheFieldsRightEdgeAreNotDrawnOverTheToolBar) {
    Show({kRegulars}, {kRegulars, kRegulars});
    // Column 11 of an even row (x 550..600) and column 12 of an odd one (625..675); the field
    // is 575 wide.
    const int straddling = Cell(4, 11), beyond = Cell(9, 12);
    Put(D(0), straddling);
    Put(D(1), beyond);
    h.Sim().fPrefs[kPrefAnimatedMoves] = 1;
    const struct {
        const char* what;
        std::function<void()> act;
    } kWays[] = {
        {"the field drawn", [&] { Paint(); }},
        {"the units redrawn", [&] { for (const int i : {0, 1}) fView->RedrawUnit(D(i)); }},
        {"a unit's step shown", [&] { fView->AnimateStep(D(0), straddling, Cell(4, 12)); }},
        {"an animation on a unit", [&] { fView->AnimateAtHex(beyond, 3960, 3); }},
    };
    for (const auto& way : kWays) {
        way.act();
        h.headless.drain();
        // The tool bar's own pictures of the current and the target unit aside.
        const Rect current = Rect::FromSize(583 + 2, 291, 50, 50), target = Rect::FromSize(583 + 2, 356, 50, 50);
        int spilt = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = kFieldAt.h + 575; x < 640; ++x)
                if (!current.contains({x, y}) && !target.contains({x, y})) spilt += Pixel(x, y) == kFigure1;
        EXPECT_EQ(spilt, 0) << "figure pixels right of the field after " << way.what;
    }
    const Rect r = CellRect(straddling);
    EXPECT_EQ(FieldPixel(r.left + 20, r.top - 15), kFigure1) << "the part inside the field shows";
}

} // namespace
} // namespace battle_test
