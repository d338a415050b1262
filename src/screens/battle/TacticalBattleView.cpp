/*
 * Draws a tactical battle as rows of half-shifted cells, turns clicks, keys and pointer moves into
 * calls on the battle, and plays its animations and marches. BeginBattle must run first: it takes
 * the battle, sets the geometry and loads the picture sheets that drawing, hit testing and
 * scrolling then share. Changes of state mostly invalidate rectangles, and Draw paints the cells
 * in index order, with the moving figure and the hover outline on top. Animations run message
 * loops or waits inside the view's methods, so a shared alive flag tells them whether Free has run
 * meanwhile.
 */
#include "screens/battle/TacticalBattleView.h"

#include <algorithm>
#include <array>
#include <string>

#include "framework/Animation.h"
#include "framework/Animator.h"
#include "framework/Application.h"
#include "framework/DeluxeText.h"
#include "framework/Picture.h"
#include "framework/TextStyles.h"
#include "framework/Window.h"
#include "framework/WorldMaker.h"
#include "gfx/QuickDraw.h"
#include "map/MapMgr.h"
#include "military/TacticalArmyBattle.h"
#include "military/TacticalBattle.h"
#include "military/TacticalPlayer.h"
#include "port/plat/Failure.h"
#include "port/plat/Platform.h"
#include "screens/MacViewMgr.h"
#include "screens/ViewHelpers.h"
#include "screens/ViewMgr.h"
#include "screens/battle/TacticalToolbar.h"
#include "screens/map/MapUberPicture.h"
#include "screens/toolbar/BarDrawing.h"
#include "services/Preferences.h"
#include "services/Services.h"
#include "services/TurnEngine.h"

KV_IMPLEMENT_CLASS(TTacticalBattleView, TView)
KV_IMPLEMENT_CLASS(TTacArmyView, TTacticalBattleView)

namespace {

// Shared by PlayAnimation, DrawAnimationFrame and Free to find the battle's animation in the
// animator. Because the key says nothing about the view, the last two also compare the animation's
// owner.
constexpr std::int32_t kAnimationKey = MakeId("tbat");
constexpr std::int32_t kScrollLeft = 8;
constexpr std::int32_t kScrollRight = 4;
constexpr int kSpriteRise = 20;   // a unit is drawn this far above its cell
constexpr int kRedrawRise = 24;   // and redrawn this far above it
constexpr int kBarLeft = 9;       // the bars start this far left of the cell's centre
constexpr std::uint8_t kBlack = 255;
constexpr std::uint8_t kWhite = 0;
// Colour codes for UseCode. The strength and morale codes also colour the dots: reachable cells
// get the morale code, or the strength code when under threat, and deployment cells get the morale
// code.
constexpr std::int16_t kStrengthCode = 51;
constexpr std::int16_t kMoraleCode = 52;
constexpr std::int16_t kCurrentCode = 200;
constexpr int kCornerMark = 6;
constexpr int kGateFrame = 3; // of the wall's sheet
// Tied to the division by 3 in BeginMove: steps 0 to 3 cover three thirds of the way. Changing one
// without the other makes the figure stop short or overshoot.
constexpr int kMoveSteps = 4;
constexpr std::int32_t kMovePause = 2;
constexpr std::uint16_t kSpaceKey = 0x20;

// Directions of the neighbours (upper right, right, lower right, lower left, left, upper
// left).
constexpr int kUpperRight = 0;
// The numbers run clockwise from the upper right and are handed to the battle's Neighbour as they
// are, so they must agree with its numbering.
constexpr int kRight = 1;
constexpr int kLowerRight = 2;
constexpr int kLowerLeft = 3;
constexpr int kLeft = 4;
constexpr int kUpperLeft = 5;

// Right and bottom are exclusive, as in QuickDraw rectangles: a span from top to top + 1 is one
// pixel high.
void PaintSpan(int left, int top, int right, int bottom) {
    const Rect r{left, top, right, bottom};
    PaintRect(&r);
}

void UseCode(std::int16_t code) { RGBForeColor(ColorCodeValue(code)); }

// The strength plate: the figures of a small engraved type, three pixels wide and five high,
// one row of bits each (the leftmost pixel the highest bit), on a paper plate in an ink rim.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kPlateDigits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};
constexpr int kPlateHeight = 9;      // rim, paper, five rows of figures, paper, rim
constexpr pixel::Rgb kPlatePaper{234, 222, 186};

} // namespace

// Renders the numbered picture into a new 8-bit offscreen world whose origin is 0,0. The picture
// is disposed of on each path, while the world belongs to the caller. Returns null when the
// picture has no image or the world can't be made, so users of the sheets must test for null.
GWorldPtr TTacticalBattleView::WorldOfPicture(std::int16_t number) {
    PicHandle art = GetPicture(number);
    if (!art || !*art || !(*art)->dib) {
        if (art) DisposePicture(art);
        return nullptr;
    }
    const Rect frame{0, 0, (*art)->picFrame.width(), (*art)->picFrame.height()};
    GWorldPtr world = MakeOffscreenWorld(8, frame);
    if (world) DrawInWorld(world, [&] { DrawPicture(art, &frame); });
    DisposePicture(art);
    return world;
}

namespace {

// Clearing the caller's pointer makes a second call harmless; DisposeWorlds runs both at the start
// of each battle and in Free.
void Dispose(GWorldPtr& world) {
    if (world) DisposeGWorld(world);
    world = nullptr;
}

} // namespace

// --- geometry and tables ---------------------------------------------------------------------

Rect TacticalFieldGeometry::CellRect(int cell) const {
    // The index counts whole rows of `columns` cells, even where fewer are usable. Odd rows sit
    // half a cell to the right: with cells 50 by 30 and no scroll, the first cell of row 1 starts
    // at 25, 30.
    const int column = cell % columns;
    const int row = cell / columns;
    const int left = column * cellWidth - scroll + (row % 2 != 0 ? cellWidth / 2 : 0);
    const int top = row * cellHeight - scrollDown;
    return Rect{left, top, left + cellWidth, top + cellHeight};
}

// Inverse of CellRect on plain rectangles. Points outside the field are clamped to the nearest row
// and usable column, so with positive cell sizes a cell always comes back. With 50 by 30 cells and
// no scroll, point h 60, v 40 gives row 1, then x = 60 - 25 = 35, so column 0 and index `columns`.
int TacticalFieldGeometry::CellAt(Point point) const {
    const int y = point.v + scrollDown;
    const int row = std::clamp(y >= 0 ? y / cellHeight : 0, 0, std::max(rows - 1, 0));
    int x = scroll + point.h;
    if (row % 2 != 0) x -= cellWidth / 2;
    // The clamp uses usableColumns, but the index below is built with columns; the two differ on a
    // narrowed field and must not be swapped.
    const int column = std::clamp(x >= 0 ? x / cellWidth : 0, 0, std::max(usableColumns - 1, 0));
    return row * columns + column;
}

SpriteOffset EarthworksSpriteOffset(int unitType, int piece, int side) {
    // (dx, dy) of piece 0..6 for side 0, then side 1.
    static constexpr std::array<std::array<std::array<SpriteOffset, 2>, 7>, 2> kRows{{
        {{{{{7, 18}, {7, 18}}}, {{{0, 16}, {0, 16}}}, {{{2, 17}, {2, 17}}}, {{{2, 17}, {2, 17}}},
          {{{7, 18}, {7, 18}}}, {{{6, 18}, {6, 18}}}, {{{6, 13}, {6, 13}}}}},
        {{{{{5, 16}, {-4, 18}}}, {{{6, 17}, {-9, 18}}}, {{{5, 13}, {-11, 18}}}, {{{0, 18}, {-12, 18}}},
          {{{7, 16}, {-4, 18}}}, {{{5, 10}, {-3, 15}}}, {{{9, 13}, {-6, 13}}}}},
    }};
    // Only unit types 0 and 1 have rows in the table. Other values get a zero offset, without the
    // foot room taken off, so the figure stays at its usual place.
    if (unitType < 0 || unitType >= 2 || piece < 0 || piece >= 7 || side < 0 || side > 1) return {};
    const SpriteOffset given = kRows[static_cast<std::size_t>(unitType)][static_cast<std::size_t>(piece)]
                                    [static_cast<std::size_t>(side)];
    return SpriteOffset{given.dx, given.dy - kEarthworksFootRoom};
}

// Picks the bank piece from the row's parity and from whether the upper and lower neighbours on
// the bank's side have earthworks too. An odd row with only the lower one gives q = 1 and piece 3;
// an even row with both gives q = 7 and piece 4. A lone cell gives piece 6 in either row.
int EarthworksPiece(bool oddRow, bool upper, bool lower) {
    static constexpr std::array<int, 8> kPieces{6, 3, 5, 1, 6, 0, 2, 4};
    const int q = (oddRow ? 0 : 4) + (upper ? 2 : 0) + (lower ? 1 : 0);
    return kPieces[static_cast<std::size_t>(q)];
}

// Maps the side bits to a frame of the segment sheet, or to -1 when no side is set, which
// DrawWorksFrame skips. Sides between the lowest and the highest don't count: bits 1 and 4 give
// frame 9, and so do bits 1, 3 and 4.
int SegmentFrame(std::uint8_t worksBits) {
    // By the lowest side a and the highest side b of two or more.
    static constexpr std::array<std::array<int, 6>, 6> kPairs{{
        {{-1, 14, 10, 7, 20, 13}},
        {{-1, -1, 19, 17, 9, 21}},
        {{-1, -1, -1, 12, 16, 8}},
        {{-1, -1, -1, -1, 18, 11}},
        {{-1, -1, -1, -1, -1, 15}},
        {{-1, -1, -1, -1, -1, -1}},
    }};
    static constexpr std::array<int, 6> kSingles{25, 26, 27, 22, 23, 24};
    const int sides = worksBits & kWorksSideBits;
    // Must come before the two searches: with no bit set they would never find one to stop at.
    if (sides == 0) return -1;
    int lowest = 0;
    while ((sides & (1 << lowest)) == 0) ++lowest;
    int highest = 5;
    while ((sides & (1 << highest)) == 0) --highest;
    // With the one-segment bit the lowest side alone decides, giving frames 1 to 6. DrawField
    // paints frame 0 beneath it.
    if ((worksBits & kWorksOneSegment) != 0) return lowest + 1;
    if (lowest == highest) return kSingles[static_cast<std::size_t>(lowest)];
    return kPairs[static_cast<std::size_t>(lowest)][static_cast<std::size_t>(highest)];
}

// --- the common view -------------------------------------------------------------------------

TTacticalBattleView::TTacticalBattleView(const TTacticalBattleView& other)
    : TView(other), fGeometry(other.fGeometry), fSpriteWidth(other.fSpriteWidth),
      fSpriteHeight(other.fSpriteHeight) {}

// Climbs the superviews until one of them contains the info bar. A subview of another type casts
// to null and the climb goes on; if none is found, fInfoBar stays null and its users test for
// that.
void TTacticalBattleView::FinishCreate(std::int32_t context) {
    TView::FinishCreate(context);
    for (TView* holder = GetSuperView(); holder && !fInfoBar; holder = holder->GetSuperView())
        fInfoBar = dynamic_cast<TInfoBarText*>(holder->FindSubView(MakeId("curs")));
    // The screen's info bar is where the hover texts of its tool bar's buttons are shown, in
    // the colours of the map screen's.
    if (fInfoBar) {
        gInfoBar = fInfoBar;
        fInfoBar->SetDefaultColors();
    }
}

// Lets go of the battle while the view lives on, so that neither the view nor the tool bar keeps
// pointers to its units. The tool bar still gets fUnitSheet, because the worlds aren't disposed of
// here; compare Free.
void TTacticalBattleView::ReleaseBattle() {
    if (!GetHelpText().empty()) ShowHint("");
    fBattle = nullptr;
    fMoveUnit = nullptr;
    if (fToolbar) {
        fToolbar->SetBattle(nullptr, fUnitSheet);
        fToolbar->SetCurrentUnit(nullptr);
        fToolbar->SetTargetUnit(nullptr);
    }
    ForceRedraw();
}

// Tears down in a fixed order: the alive flag first, so that a PlayAnimation or AnimateMove still
// on the stack stops before touching members, then the links from the battle, animator and tool
// bar, then the worlds, and the base class last.
void TTacticalBattleView::Free() {
    *fAlive = false;
    // The battle may already have been given another view, whose link must stay.
    if (fBattle && fBattle->View() == this) fBattle->SetView(nullptr);
    fBattle = nullptr;
    if (gAnimator) {
        while (TAnimation* animation = gAnimator->FindAnimation(kAnimationKey)) {
            // An animation under the same key but with another owner is left alone. Leaving the
            // loop is needed here, since the lookup would find the same one again.
            if (animation->GetOwner() != this) break;
            gAnimator->RemoveAnimation(kAnimationKey);
        }
    }
    // The tool bar holds the unit sheet as well, so it has to drop it before DisposeWorlds frees
    // it.
    if (fToolbar) fToolbar->SetBattle(nullptr, nullptr);
    DisposeWorlds();
    TView::Free();
}

void TTacticalBattleView::DisposeWorlds() {
    Dispose(fField);
    Dispose(fUnitSheet);
    Dispose(fWorksSheet);
    Dispose(fSegmentSheet);
}

void TTacticalBattleView::DoMouseCommand(Point point, InputEventRecord*, std::int32_t, std::int32_t) {
    // Input is off while PlayAnimation pumps messages; without this test a click could start a new
    // action in the middle of the one being shown.
    if (fInputEnabled == 0 || !fBattle) return;
    fBattle->ClickCell(fGeometry.CellAt(point));
}

void TTacticalBattleView::DoKeyDown(InputEventRecord* event) {
    // The space bar counts either by character or by virtual key. While input is off or no battle
    // is set, it goes on to the base class like other keys.
    if (event && fBattle && fInputEnabled != 0 && (event->fCharacter == ' ' || event->fVirtualKey == kSpaceKey)) {
        fBattle->CycleTarget();
        return;
    }
    TView::DoKeyDown(event);
}

std::int16_t TTacticalBattleView::CursorCodeAt(int cell) const {
    return fBattle && fBattle->IsCell(cell) ? fBattle->CursorForCell(cell) : std::int16_t{0};
}

// Keeps the code so that DoSetCursor can set the same cursor again without a point. The picture
// for a code comes from the nearest enclosing TMapUberUberPicture; with no such holder, or with
// code 0 or kNoCursorCode, the arrow is used.
void TTacticalBattleView::ShowCursorCode(std::int16_t code) {
    fCursorCode = code;
    plat::CursorId cursor = plat::kArrowCursor;
    if (code != 0 && code != kNoCursorCode) {
        for (TView* holder = GetSuperView(); holder; holder = holder->GetSuperView())
            if (auto* frame = dynamic_cast<TMapUberUberPicture*>(holder)) {
                cursor = frame->CursorFor(code);
                break;
            }
    }
    // A cursor that can't be set is replaced by the arrow, so the previous cell's cursor doesn't
    // linger.
    if (!plat::Current().cursors().set(cursor)) plat::Current().cursors().set(plat::kArrowCursor);
}

void TTacticalBattleView::HandleCursor(Point point, RgnHandle) {
    // The field has no help text of its own: the screen's (empty) clears the bar of the
    // text of the button the pointer left.
    ShowHelpInInfoBar();
    if (!fBattle) {
        ShowCursorCode(0);
        return;
    }
    const int cell = fGeometry.CellAt(point);
    // Done before the same-cell test, so that a code that changed while the pointer stayed in the
    // cell is still shown.
    ShowCursorCode(CursorCodeAt(cell));
    if (cell == fHoverCell) return;
    // The old cell loses its outline (it is drawn again without), the new one gets it.
    if (fHoverCell >= 0) RedrawHex(fHoverCell);
    fHoverCell = cell;
    RedrawHex(cell);
    if (fToolbar) fToolbar->SetTargetUnit(fBattle->UnitAt(cell));
}

void TTacticalBattleView::DoSetCursor(Point, RgnHandle) {
    ShowHelpInInfoBar();
    ShowCursorCode(fCursorCode);
}

// Accepts an index that is no cell and does nothing then, so callers needn't check it.
void TTacticalBattleView::RedrawHex(int cell) {
    if (!fBattle || !fBattle->IsCell(cell)) return;
    // The unit standing there reaches above the cell: its figure is drawn again too.
    Rect r = fGeometry.CellRect(cell);
    r.top -= kRedrawRise;
    InvalidateRect(&r);
}

// A unit off the field has an empty rectangle from GetUnitRect, and nothing is invalidated for it.
void TTacticalBattleView::RedrawUnit(const TTacticalUnit& unit) {
    Rect r;
    GetUnitRect(unit, r);
    if (!r.isEmpty()) InvalidateRect(&r);
}

void TTacticalBattleView::GetUnitRect(const TTacticalUnit& unit, Rect& out) const {
    if (!unit.IsOnField()) {
        out = Rect{0, 0, 0, 0};
        return;
    }
    out = fGeometry.CellRect(unit.fCell);
    out.top -= kRedrawRise;
}

// Scrolls by one cell width. To the left it stops at 0. To the right a step is taken only while
// the result stays below the field width less the view width: with field 1050, view 600 and cell
// 50, scroll 350 goes to 400, and 400 is refused. A refused step causes no redraw.
void TTacticalBattleView::ScrollStep(std::int32_t direction) {
    if (fInputEnabled == 0 || fFieldWidth == 0) return;
    const int cell = fGeometry.cellWidth;
    if (direction == kScrollLeft && fGeometry.scroll >= 1) {
        fGeometry.scroll = std::max(fGeometry.scroll - cell, 0);
    } else if (direction == kScrollRight && fGeometry.scroll < fFieldWidth - ViewWidth() - cell) {
        fGeometry.scroll += cell;
    } else {
        return;
    }
    ForceRedraw();
}

// Brings a cell into view, leaving the scroll alone when the cell has at least two cell widths to
// spare on both sides. The half-cell shift of odd rows is ignored.
void TTacticalBattleView::ScrollToHex(int cell) {
    if (fFieldWidth == 0 || cell < 0) return;
    const int w = fGeometry.cellWidth;
    const int x = (cell % fGeometry.columns) * w;
    const int scroll = fGeometry.scroll;
    if (x >= scroll + 2 * w && x + w <= scroll + ViewWidth() - 2 * w) return;
    // Puts the cell near the middle, within the field. With cell 50, view 600 and field 1050,
    // column 14 has x = 700, so 400 is wanted; column 17 would want 550 and is held at 450.
    int wanted = std::clamp(x - ViewWidth() / 2, 0, std::max(fFieldWidth - ViewWidth(), 0));
    // Rounds down to whole cells, keeping the scroll on the same grid that ScrollStep moves along.
    wanted = wanted / w * w;
    // Cells near the field's ends fail the margin test above even when the view can go no further;
    // this spares them a full redraw.
    if (wanted == scroll) return;
    fGeometry.scroll = wanted;
    ForceRedraw();
}

void TTacticalBattleView::ValidateExtent() {
    // The host takes the rectangle as given, in its own coordinates: the view's place on it.
    Rect extent, global;
    GetExtent(extent);
    GetGlobalRect(extent, global);
    ValidateRect(global);
}

void TTacticalBattleView::ShowCoatOfArms(int side) {
    if (!fBattle || !fToolbar) return;
    const TTacticalPlayer* player = fBattle->Side(side);
    if (!player) return;
    const int country = player->Owner();
    // Owners 0 to 8 have pictures 3750 to 3758; a number outside that range falls back on 3758,
    // the same as owner 8.
    const auto picture = static_cast<std::int16_t>(country >= 0 && country < 9 ? 3750 + country : 3758);
    if (auto* coat = dynamic_cast<TPicture*>(fToolbar->FindSubView(MakeId("coat")))) coat->SetPicture(picture, true);
}

void TTacticalBattleView::ShowUnit(const TTacticalUnit* unit) {
    if (fToolbar) fToolbar->SetCurrentUnit(unit);
}

void TTacticalBattleView::HighlightCell(int cell) {
    if (!fBattle) return;
    if (fToolbar) fToolbar->SetTargetUnit(fBattle->UnitAt(cell));
    RedrawHex(cell);
}

void TTacticalBattleView::PlaySound(std::int16_t sound) {
    if (IViewMgr* views = Services().viewMgr) views->PlaySoundEffect(sound);
}

void TTacticalBattleView::ShowMessage(std::string_view text) {
    if (IViewMgr* views = Services().viewMgr) views->ShowMessage(text);
}

// Sets the help text as well as showing it, because ShowHelpInInfoBar runs again with each pointer
// move. ReleaseBattle looks at the stored text to see whether a hint must be cleared.
void TTacticalBattleView::ShowHint(std::string_view text) {
    SetHelpText(std::string(text));
    if (fInfoBar) fInfoBar->ShowText(std::string(text));
}

void TTacticalBattleView::ShowBattleEnd(const TBattleEndTexts& texts) {
    if (auto* views = dynamic_cast<TViewMgr*>(Services().viewMgr)) views->PoseBattleEnd(texts);
}

// --- animations -------------------------------------------------------------------------------

void TTacticalBattleView::AnimateAtHex(int cell, std::int16_t picture, int frames) {
    if (!fBattle || !fBattle->IsCell(cell)) return;
    Rect rect;
    if (const TTacticalUnit* unit = fBattle->UnitAt(cell)) GetUnitRect(*unit, rect);
    else rect = fGeometry.CellRect(cell);
    PlayAnimation(rect, picture, frames, cell);
}

// Plays an animation to its end before returning, while messages are still handled. Without an
// animator or frames it only asks for a redraw. The view can be freed during the loop, so callers
// mustn't assume it still exists afterwards.
void TTacticalBattleView::PlayAnimation(const Rect& rect, std::int16_t picture, int frames, int cell) {
    if (!gAnimator || frames <= 0) {
        InvalidateRect(&rect);
        return;
    }
    auto* animation = new TOneTimeAnimation();
    animation->Init(this, rect, static_cast<std::int16_t>(frames), picture, 1, kAnimationKey);
    gAnimator->AddAnimation(animation);
    // DrawField paints the animation's frame when it reaches this cell, so the frame takes its
    // place among the cell's layers.
    fAnimationCell = cell;
    fInputEnabled = 0;
    // A copy of the shared pointer, not the member: the flag must still be readable after the view
    // itself is gone.
    const std::shared_ptr<bool> alive = fAlive;
    // Ends with the animation's last frame (an idle pass of the animator), when the screen
    // has gone, or when quitting or nothing is left that could happen.
    PumpMessagesUntil([&] {
        if (!*alive) return true;
        // Looked up anew each time rather than kept as a pointer, since Free removes the animation
        // from the animator; one no longer found counts as ended.
        const auto* playing = gAnimator ? dynamic_cast<TOneTimeAnimation*>(gAnimator->FindAnimation(kAnimationKey)) : nullptr;
        return !playing || playing->IsDone();
    });
    // The screen may have gone while the loop ran: nothing of this view is left.
    if (!*alive) return;
    fInputEnabled = 1;
    // Reset before the redraw is asked for, so the cell is next painted without the animation.
    fAnimationCell = -1;
    InvalidateRect(&rect);
    if (gAnimator) gAnimator->RemoveAnimation(kAnimationKey);
}

// Prepares a march for AnimateMove but moves nothing itself. If animated moves are switched off or
// a cell is invalid, fMoveUnit isn't set, and AnimateMove returns at once when none was pending.
// The unit is kept by address and must outlive the march.
void TTacticalBattleView::BeginMove(const TTacticalUnit& unit, int from, int to) {
    const ITurnEngine* engine = TurnEngine();
    if (!engine || engine->Preference(kPrefAnimatedMoves) == 0 || !fBattle) return;
    if (!fBattle->IsCell(from) || !fBattle->IsCell(to)) return;
    const Rect a = fGeometry.CellRect(from);
    const Rect b = fGeometry.CellRect(to);
    fMoveUnit = &unit;
    fMoveFrom = from;
    fMoveRect = Rect{a.left, a.top - kSpriteRise, a.right, a.bottom};
    // Whole-number thirds of the way, truncated: a diagonal step of 25 across and 30 down moves 8
    // and 10 at a time and ends at 24 and 30, one pixel short. The final redraw in AnimateMove,
    // with the moving figure gone, covers that.
    fMoveStep = Point{(b.left - a.left) / 3, (b.top - a.top) / 3};
    // Side 0's figures face right and side 1's left; a step the other way turns the figure.
    fMoveFacesRight = b.left != a.left ? b.left > a.left : (unit.fSide & 1) == 0;
}

// Shows the figure at four places from start to end, repainting the window at once for each. It
// holds up the caller for four pauses of kMovePause ticks.
void TTacticalBattleView::AnimateMove() {
    if (!fMoveUnit) return;
    // The rectangle that covers both cells, three cells high.
    const Rect start = fMoveRect;
    const Rect end = start.offset(3 * fMoveStep.h, 3 * fMoveStep.v);
    const Rect both{std::min(start.left, end.left), std::min(start.top, end.top) - fGeometry.cellHeight,
                    std::max(start.right, end.right), std::max(start.bottom, end.bottom) + fGeometry.cellHeight};
    const std::shared_ptr<bool> alive = fAlive;
    for (int step = 0; step < kMoveSteps; ++step) {
        // Reckoned from the fixed start rather than from the last place, and stored in the member
        // because Draw reads it there.
        fMoveRect = start.offset(step * fMoveStep.h, step * fMoveStep.v);
        InvalidateRect(&both);
        // Invalidating alone wouldn't show each step, as this loop doesn't return to the message
        // loop between them; Update paints it now.
        if (TWindow* window = GetEnclosingWindow()) window->Update();
        WaitTicks(kMovePause);
        if (!*alive) return;
    }
    // Cleared before the last invalidation, so that the next Draw leaves the moving figure out and
    // shows only units in their cells.
    fMoveUnit = nullptr;
    fMoveFrom = -1;
    InvalidateRect(&both);
}

void TTacticalBattleView::AnimateStep(const TTacticalUnit& unit, int from, int to) {
    BeginMove(unit, from, to);
    AnimateMove();
}

// --- drawing ----------------------------------------------------------------------------------

void TTacticalBattleView::DrawField(int, const Rect&) {}

void TTacticalBattleView::DrawContents(const Rect& area, CDC* dc) { DrawContentsInFrame(area, dc); }

void TTacticalBattleView::Draw(const Rect& area) {
    if (!fBattle) return;
    for (int cell = 0; cell < fBattle->CellCount(); ++cell) DrawField(cell, area);
    // Painted after all cells, or the figures of neighbouring cells would cover parts of it.
    if (fHoverCell >= 0) DrawOutline(fHoverCell);
}

// Paints the current frame only if the animation belongs to this view; DrawField calls it for
// fAnimationCell.
void TTacticalBattleView::DrawAnimationFrame() {
    TAnimation* animation = gAnimator ? gAnimator->FindAnimation(kAnimationKey) : nullptr;
    if (!animation || animation->GetOwner() != this) return;
    // The frame is in this view's coordinates: an offscreen port wants them global.
    GWorldPtr port = nullptr;
    GetGWorld(&port, nullptr);
    Point origin{0, 0};
    if (port && port != GetScreenPort()) GetGlobalOrigin(origin);
    animation->Draw(origin);
}

void TTacticalBattleView::DrawUnitSprite(const TTacticalUnit& unit, const Rect& rect) {
    DrawSpriteCell(unit.fKind, SheetRow(unit.fSide), rect);
}

void TTacticalBattleView::DrawMovingSprite(const Rect& rect) {
    // The figures facing right are side 0's.
    if (fMoveUnit) DrawSpriteCell(fMoveUnit->fKind, SheetRow(fMoveFacesRight ? 0 : 1), rect);
}

// The sheet is a grid with unit kinds as columns and sides as rows. With sprites of 50 by 50,
// column 2 in row 1 is taken from 100, 50 to 150, 100.
void TTacticalBattleView::DrawSpriteCell(int column, int row, const Rect& rect) {
    if (!fUnitSheet) return;
    const Rect source{column * fSpriteWidth, row * fSpriteHeight, (column + 1) * fSpriteWidth,
                      (row + 1) * fSpriteHeight};
    CopyWorldPart(*this, fUnitSheet, source, rect, true);
}

void TTacticalBattleView::DrawOutline(int cell) {
    if (!fBattle || !fBattle->IsCell(cell)) return;
    const Rect r = fGeometry.CellRect(cell);
    const int cut = 3;
    PmForeColor(kWhite);
    PaintSpan(r.left + cut, r.top, r.right - cut, r.top + 1);
    PaintSpan(r.left + cut, r.bottom - 1, r.right - cut, r.bottom);
    PaintSpan(r.left, r.top + cut, r.left + 1, r.bottom - cut);
    PaintSpan(r.right - 1, r.top + cut, r.right, r.bottom - cut);
    // Joins the edges with single pixels across each cut corner. At the upper left these are left
    // + 2, top + 1 and left + 1, top + 2, between a top edge starting at left + 3 and a left edge
    // starting at top + 3.
    for (int i = 1; i < cut; ++i) {
        PaintSpan(r.left + cut - i, r.top + i, r.left + cut - i + 1, r.top + i + 1);
        PaintSpan(r.right - cut + i - 1, r.top + i, r.right - cut + i, r.top + i + 1);
        PaintSpan(r.left + cut - i, r.bottom - 1 - i, r.left + cut - i + 1, r.bottom - i);
        PaintSpan(r.right - cut + i - 1, r.bottom - 1 - i, r.right - cut + i, r.bottom - i);
    }
}

// Finds the tool bar by climbing the superviews and only then takes the battle. On failure fBattle
// keeps its old value and BeginBattle gives up; on success fToolbar is never null, which
// BeginBattle relies on.
bool TTacticalBattleView::TakeBattle(TTacticalBattle& battle) {
    fToolbar = nullptr;
    for (TView* holder = GetSuperView(); holder && !fToolbar; holder = holder->GetSuperView())
        fToolbar = dynamic_cast<TTacticalToolbar*>(holder->FindSubView(MakeId("tool")));
    if (!fToolbar) {
        KV_NIL_POINTER();
        return false;
    }
    fBattle = &battle;
    return true;
}

// --- the land field ---------------------------------------------------------------------------

void TTacArmyView::BeginBattle(TTacticalBattle& battle, std::int16_t terrainKind) {
    if (!TakeBattle(battle)) return;
    fGeometry.columns = kLandFieldWidth;
    // At least one column and at most the full width, so the field width and picture offset below
    // can't go negative.
    fGeometry.usableColumns = std::clamp(battle.UsableColumns(), 1, kLandFieldWidth);
    fGeometry.rows = battle.RowWidth() > 0 ? battle.CellCount() / battle.RowWidth() : 0;
    fGeometry.cellWidth = 50;
    fGeometry.cellHeight = 30;
    fGeometry.scroll = 0;
    fSpriteWidth = 50;
    fSpriteHeight = 50;
    fHoverCell = -1;
    // The sheets of an earlier battle must go before the pointers are overwritten, or their worlds
    // would leak.
    DisposeWorlds();
    fField = WorldOfPicture(static_cast<std::int16_t>(kFieldPictureBase + terrainKind));
    fUnitSheet = WorldOfPicture(kUnitSheet);
    const int level = battle.FortificationLevel();
    // Held to 1 to 4, so level 0 uses the sheet of level 1: earthworks can be drawn in a battle
    // without fortification too.
    fWorksSheet = WorldOfPicture(static_cast<std::int16_t>(kWorksSheetBase + std::clamp(level, 1, 4)));
    fSegmentSheet = WorldOfPicture(kSegmentSheet);
    // One cell more than the usable columns, because odd rows reach half a cell further right: 20
    // columns of 50 make 1050, and odd rows end at 1025.
    fFieldWidth = fGeometry.cellWidth * (fGeometry.usableColumns + 1);
    // A narrower field shows the right-hand part of the picture: two columns fewer than the full
    // width skip the first 100 pixels.
    fFieldOffset = (kLandFieldWidth - fGeometry.usableColumns) * fGeometry.cellWidth;
    fToolbar->SetBattle(&battle, fUnitSheet);
    fToolbar->SetCurrentUnit(battle.CurrentUnit());
    ShowCoatOfArms(battle.SideToMove());
    ForceRedraw();
}

// Rejects indexes that are no cell, so the results of Neighbour at the field's edge can be passed
// in unchecked. Only works value 1 counts here; values from 2 up are drawn as wall.
bool TTacArmyView::HasEarthworks(int cell) const { return fBattle && fBattle->IsCell(cell) && fBattle->Cell(cell).works == 1; }

// Copies the scrolled part of the field picture, then paints the cells from the top row down, so
// that lower rows overlap upper ones. The picture is shown even when no battle is set.
void TTacArmyView::Draw(const Rect& area) {
    if (fField) {
        const Rect source{fFieldOffset + fGeometry.scroll, 0, fFieldOffset + fGeometry.scroll + fSize.h, fSize.v};
        CopyWorldPart(*this, fField, source, Rect{0, 0, fSize.h, fSize.v}, false);
    }
    if (!fBattle) return;
    for (int cell = 0; cell < fBattle->CellCount(); ++cell) {
        Rect reach = fGeometry.CellRect(cell);
        reach.top -= kRedrawRise;
        // DrawField also paints the figures of the two cells below, so its reach goes one row
        // further down than the cell itself.
        reach.bottom += fGeometry.cellHeight;
        if (!reach.intersect(area).isEmpty()) DrawField(cell, area);
    }
    if (fMoveUnit) DrawMovingSprite(fMoveRect);
    if (fHoverCell >= 0) DrawOutline(fHoverCell);
}

// Frames lie side by side in one row, each the size of a cell. A missing sheet or a negative
// frame, as SegmentFrame gives for no sides, draws nothing.
void TTacArmyView::DrawWorksFrame(GWorldPtr sheet, int frame, int cell) {
    if (!sheet || frame < 0) return;
    const int w = fGeometry.cellWidth;
    const int h = fGeometry.cellHeight;
    CopyWorldPart(*this, sheet, Rect{frame * w, 0, (frame + 1) * w, h}, fGeometry.CellRect(cell), true);
}

// Paints a spot of three by two pixels over a wider black shape, which remains visible as a shadow
// at both ends of the lower row and beneath it.
void TTacArmyView::DrawDot(int cell, std::int16_t colourCode) {
    const Rect r = fGeometry.CellRect(cell);
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    PmForeColor(kBlack);
    PaintSpan(cx - 2, cy, cx + 3, cy + 1);
    PaintSpan(cx - 1, cy + 1, cx + 2, cy + 2);
    UseCode(colourCode);
    PaintSpan(cx - 1, cy - 1, cx + 2, cy);
    PaintSpan(cx - 1, cy, cx + 2, cy + 1);
}

// Paints only the figure, and nothing for an empty or invalid cell, so DrawField can call it for
// neighbours as well. One figure may be painted several times in a pass, hence its place depends
// only on the cell and its neighbours.
void TTacArmyView::DrawUnitOf(int cell) {
    if (!fBattle || !fBattle->IsCell(cell)) return;
    const TTacticalUnit* unit = fBattle->UnitAt(cell);
    if (!unit) return;
    const TacticalGrid& grid = fBattle->Cell(cell);
    // An engineer at work on a segment is hidden in it.
    if (unit->UnitClass() == kClassEngineer && grid.worksBits != 0 && grid.works != 1) return;
    const Rect r = fGeometry.CellRect(cell);
    Rect sprite{r.left, r.top - kSpriteRise, r.right, r.bottom};
    if (grid.works == 1) {
        // Must choose the same neighbours as step 3 of DrawField, left ones in odd rows and right
        // ones in even rows; otherwise the figure would be placed for another piece than the one
        // painted.
        const bool odd = fBattle->Row(cell) % 2 != 0;
        const int piece = odd ? EarthworksPiece(true, HasEarthworks(fBattle->Neighbour(cell, kUpperLeft)),
                                                HasEarthworks(fBattle->Neighbour(cell, kLowerLeft)))
                              : EarthworksPiece(false, HasEarthworks(fBattle->Neighbour(cell, kUpperRight)),
                                                HasEarthworks(fBattle->Neighbour(cell, kLowerRight)));
        const SpriteOffset offset = EarthworksSpriteOffset(unit->fKind, piece, unit->fSide);
        sprite = sprite.offset(offset.dx, offset.dy);
    }
    DrawUnitSprite(*unit, sprite);
}

void TTacArmyView::DrawBars(int cell, const TTacticalUnit& unit) {
    const Rect r = fGeometry.CellRect(cell);
    const int x = (r.left + r.right) / 2 - kBarLeft;
    // One pixel for each full 25 points plus one, so a bar is never empty: strength 500 gives 21
    // pixels, 300 gives 13, and 0 or less gives 1. Morale uses the same scale.
    const int strength = std::max(unit.fStrength, 0) / 25 + 1;
    const int morale = std::max(unit.Morale(), 0) / 25 + 1;
    // The strength's shadow, then the two lines one pixel up and left: morale on the top
    // row, strength on the two below.
    PmForeColor(kBlack);
    PaintSpan(x, r.bottom - 3, x + strength, r.bottom);
    UseCode(kMoraleCode);
    PaintSpan(x - 1, r.bottom - 4, x - 1 + morale, r.bottom - 3);
    UseCode(kStrengthCode);
    PaintSpan(x - 1, r.bottom - 3, x - 1 + strength, r.bottom - 1);
    // The owner's swatch, left of the bar: white and black frames while it may still fire.
    const Rect swatch{x - 10, r.bottom - 6, x - 3, r.bottom - 1};
    const int base = gMapMgr ? gMapMgr->CountryColorBase(unit.fOwner) : unit.fOwner * 7;
    if (gMacViewMgr && gMacViewMgr->fStrip580) CopyWorldPart(*this, gMacViewMgr->fStrip580, Rect{base, 0, base + 7, 5}, swatch, false);
    const Rect inner{swatch.left - 1, swatch.top - 1, swatch.right + 1, swatch.bottom + 1};
    const Rect outer{inner.left - 1, inner.top - 1, inner.right + 1, inner.bottom + 1};
    if (unit.fReady != 0) {
        PmForeColor(kWhite);
        FrameRect(&inner);
        PmForeColor(kBlack);
        FrameRect(&outer);
    } else {
        PmForeColor(kBlack);
        FrameRect(&inner);
    }
}

void TTacArmyView::DrawStrengthPlate(int cell, const TTacticalUnit& unit) {
    // A full unit (strength 500) reads 100, a unit short of full at most 99; any strength
    // left reads at least 1.
    constexpr int kFull = 500;
    const int strength = std::max(unit.fStrength, 0);
    // 500 gives 100, 499 gives 99, and 3 would round down to 0 but is raised to 1. The upper bound
    // of 999 keeps the plate to three figures.
    const int percent = std::clamp(strength * 100 / kFull, strength > 0 ? 1 : 0, 999);
    const std::string figures = std::to_string(percent);
    const Rect r = fGeometry.CellRect(cell);
    // Above the right end of the bars, its right edge clear of the current unit's corner marks.
    const int right = r.right - kCornerMark / 2;
    // Each figure takes three pixels and a gap; rim and paper on both sides, less the last gap,
    // add three. So "100" needs 15 pixels and "7" needs 7.
    const int width = static_cast<int>(figures.size()) * 4 + 3;
    const int bottom = r.bottom - kCornerMark - 1;
    const Rect plate{right - width, bottom - kPlateHeight, right, bottom};
    PmForeColor(kBlack);
    PaintRect(&plate);
    RGBForeColor(pixel::RgbValue(kPlatePaper));
    PaintSpan(plate.left + 1, plate.top + 1, plate.right - 1, plate.bottom - 1);
    PmForeColor(kBlack);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const auto& rows = kPlateDigits[static_cast<std::size_t>(figures[i] - '0')];
        const int x = plate.left + 2 + static_cast<int>(i) * 4;
        for (int row = 0; row < 5; ++row)
            for (int bit = 0; bit < 3; ++bit)
                if (rows[static_cast<std::size_t>(row)] & (4 >> bit)) PaintSpan(x + bit, plate.top + 2 + row, x + bit + 1, plate.top + 3 + row);
    }
}

// Paints one cell in layers from back to front, and the order decides what hides what. It also
// repaints figures of neighbouring cells where they reach into this one or stand behind its bank.
void TTacArmyView::DrawField(int cell, const Rect&) {
    if (!fBattle || !fBattle->IsCell(cell)) return;
    TTacticalBattle& battle = *fBattle;
    const TacticalGrid& grid = battle.Cell(cell);
    const bool odd = battle.Row(cell) % 2 != 0;
    const TTacticalUnit* unit = grid.unit;
    const Rect r = fGeometry.CellRect(cell);

    // 1. Where the side to move may still deploy.
    if (!battle.Started() && battle.Row(cell) >= 1 && !unit && battle.IsDeployColumn(cell)) DrawDot(cell, kMoraleCode);

    // 2. The engineers' segments.
    if (grid.worksBits != 0) {
        // A single segment is made of two frames, this common one first and the one for its side
        // on top.
        if ((grid.worksBits & kWorksOneSegment) != 0) DrawWorksFrame(fSegmentSheet, 0, cell);
        DrawWorksFrame(fSegmentSheet, SegmentFrame(grid.worksBits), cell);
    }

    // 3. Earthworks: the floor, the figure of the cell above where the bank passes behind it,
    // the bank's upper stretches.
    int piece = -1;
    if (grid.works == 1) {
        const int upper = battle.Neighbour(cell, odd ? kUpperLeft : kUpperRight);
        const int lower = battle.Neighbour(cell, odd ? kLowerLeft : kLowerRight);
        piece = EarthworksPiece(odd, HasEarthworks(upper), HasEarthworks(lower));
        // Each piece has three frames in a row: floor, upper stretches and front. Piece 6 uses 18,
        // 19 and 20, so the seven pieces take 0 to 20 and the joins in step 4 start at 21.
        DrawWorksFrame(fWorksSheet, 3 * piece, cell);
        // These are just the pieces EarthworksPiece gives when the upper neighbour has earthworks
        // too. That cell was painted earlier and the floor has now gone over its figure's feet, so
        // the figure is repeated before the bank covers it.
        if ((odd && (piece == 1 || piece == 5)) || (!odd && (piece == 2 || piece == 4))) DrawUnitOf(upper);
        DrawWorksFrame(fWorksSheet, 3 * piece + 1, cell);
    }

    // 4. Joins of the neighbours' banks.
    if (!odd && HasEarthworks(battle.Neighbour(cell, kLeft))) {
        if (HasEarthworks(battle.Neighbour(cell, kLowerLeft))) DrawWorksFrame(fWorksSheet, 21, cell);
        if (HasEarthworks(battle.Neighbour(cell, kUpperLeft))) DrawWorksFrame(fWorksSheet, 23, cell);
    }
    if (odd && HasEarthworks(battle.Neighbour(cell, kRight))) {
        if (HasEarthworks(battle.Neighbour(cell, kLowerRight))) DrawWorksFrame(fWorksSheet, 22, cell);
        if (HasEarthworks(battle.Neighbour(cell, kUpperRight))) DrawWorksFrame(fWorksSheet, 24, cell);
    }

    // 5. The unit; the current one has its corners marked.
    if (unit && unit == battle.CurrentUnit()) {
        // Painted before the figure, so the sprite may cover the marks but not the other way
        // round.
        UseCode(kCurrentCode);
        const int m = kCornerMark;
        PaintSpan(r.left, r.top, r.left + m, r.top + 1);
        PaintSpan(r.left, r.top, r.left + 1, r.top + m);
        PaintSpan(r.right - m, r.top, r.right, r.top + 1);
        PaintSpan(r.right - 1, r.top, r.right, r.top + m);
        PaintSpan(r.left, r.bottom - 1, r.left + m, r.bottom);
        PaintSpan(r.left, r.bottom - m, r.left + 1, r.bottom);
        PaintSpan(r.right - m, r.bottom - 1, r.right, r.bottom);
        PaintSpan(r.right - 1, r.bottom - m, r.right, r.bottom);
    }
    DrawUnitOf(cell);

    // 6. What stands in front of the figure: the bank, the wall.
    if (piece >= 0) DrawWorksFrame(fWorksSheet, 3 * piece + 2, cell);
    // The gate's cell has a frame of its own, so that a player sees where the wall lets units
    // through.
    if (grid.works >= 2) DrawWorksFrame(fWorksSheet, cell == battle.GateCell() ? kGateFrame : odd ? 2 : 0, cell);
    // An open cell in an even row gets an extra frame when the cell to its left has wall; the test
    // for left >= 0 guards the row's first cell, before the battle's cell is read.
    if (!odd && grid.works == 0) {
        const int left = battle.Neighbour(cell, kLeft);
        if (left >= 0 && battle.Cell(left).works >= 2) DrawWorksFrame(fWorksSheet, 1, cell);
    }

    // 7. Strength, morale and the owner; the strength also in figures.
    if (unit) {
        // After the bank and wall, so that these can't hide the figures and bars of a unit
        // standing behind them.
        DrawBars(cell, *unit);
        DrawStrengthPlate(cell, *unit);
    }

    // 8. The animation playing on this cell.
    if (cell == fAnimationCell) DrawAnimationFrame();

    // 9. The figures of the cells below reach up into this one.
    DrawUnitOf(battle.Neighbour(cell, kLowerLeft));
    // At the field's edge there may be no such neighbour; DrawUnitOf turns an invalid index away.
    DrawUnitOf(battle.Neighbour(cell, kLowerRight));

    // 10. Where the current unit can go, and whether it stands in fire there.
    if (battle.ReachAt(cell) > 0) DrawDot(cell, battle.ThreatAt(cell) != 0 ? kStrengthCode : kMoraleCode);
}
