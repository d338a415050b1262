/*
 * Shows a sea battle: a field of ship cells that scrolls vertically over a tiled sea picture, and
 * a tool bar with the wind and the aim of the guns. BeginBattle has to run first, since it sets
 * the geometry, the pictures and the field height that drawing, scrolling and hit animations work
 * from. Scrolling changes only the vertical offset in the geometry and asks for a redraw; Draw
 * then tiles the sea by that offset and paints the cells over it. The aim itself is kept by the
 * battle's players: a click on the tool bar sends it there, and ShowSide brings it back to the
 * buttons.
 */
#include "screens/battle/NavyBattleView.h"

#include <algorithm>
#include <array>

#include "economy/Tables.h"
#include "framework/Ids.h"
#include "framework/Picture.h"
#include "framework/UpDownPictureButton.h"
#include "gfx/QuickDraw.h"
#include "military/Ship.h"
#include "military/TacticalBattle.h"
#include "military/TacticalNavyBattle.h"
#include "military/TacticalNavyPlayer.h"
#include "military/TacticalPlayer.h"
#include "port/plat/Failure.h"
#include "screens/ViewHelpers.h"
#include "screens/toolbar/BarDrawing.h"

KV_IMPLEMENT_CLASS(TTacNavyView, TTacticalBattleView)
KV_IMPLEMENT_CLASS(TTacNavyToolbar, TTacticalToolbar)

namespace {

constexpr std::int32_t kScrollUp = 1;
constexpr std::int32_t kScrollDown = 2;
constexpr int kCellWidth = 80;
constexpr int kCellHeight = 45;
// Both are passed straight to PmForeColor, while the codes below go through ColorCodeValue first;
// the two kinds of number are not interchangeable.
constexpr std::uint8_t kBlack = 255;
constexpr std::uint8_t kWhite = 0;
constexpr std::int16_t kWeakCode = 51;   // strength 200 or less; a ship that has fired
constexpr std::int16_t kFairCode = 66;   // strength 201 to 400
constexpr std::int16_t kStrongCode = 52; // stronger; a ship that may still fire
constexpr std::int16_t kDeployEdgeCode = 53;
constexpr std::int16_t kReachCode = 55;
constexpr int kHullBarSteps = 20;
constexpr int kHullBarLeft = 30; // from the cell's left edge
constexpr int kAimEvent = 12;
constexpr int kAnimationRise = 24;
constexpr int kSecondSidesLastRow = 6; // side 1 deploys in rows 5 and 6
constexpr std::int32_t kOn = 31;
constexpr std::int32_t kOff = 32;

// The position in this list is the aim number given to SetAimPoint and compared in ShowAim, so the
// order must stay hull 0, crew 1, sail 2.
constexpr std::array<std::int32_t, 3> kAimTags{MakeId("hull"), MakeId("crew"), MakeId("sail")};

void PaintSpan(int left, int top, int right, int bottom) {
    const Rect r{left, top, right, bottom};
    PaintRect(&r);
}

void UseCode(std::int16_t code) { RGBForeColor(ColorCodeValue(code)); }

} // namespace

// --- the sea field ----------------------------------------------------------------------------

Point TTacNavyView::ShipHitOffset(int kind, int place) {
    // Bow, waist and stern of each kind facing right, where a 44 x 25 hit covers the hull:
    // the longer the ship, the farther apart.
    static constexpr std::array<std::array<Point, 3>, 8> kPlaces{{
        {{{30, 10}, {18, 11}, {6, 10}}},
        {{{32, 8}, {18, 9}, {4, 8}}},
        {{{31, 12}, {18, 12}, {5, 11}}},
        {{{30, 12}, {18, 13}, {6, 12}}},
        {{{33, 12}, {18, 12}, {3, 12}}},
        {{{33, 11}, {18, 11}, {3, 11}}},
        {{{34, 11}, {18, 10}, {2, 11}}},
        {{{34, 12}, {18, 11}, {2, 12}}},
    }};
    if (kind < 0 || kind >= static_cast<int>(kPlaces.size()) || place < 0 || place > 2) return Point{0, 0};
    return kPlaces[static_cast<std::size_t>(kind)][static_cast<std::size_t>(place)];
}

void TTacNavyView::BeginBattle(TTacticalBattle& battle, std::int16_t) {
    if (!TakeBattle(battle)) return;
    fGeometry.columns = kSeaFieldWidth;
    fGeometry.usableColumns = kSeaFieldWidth;
    // A battle with no row width gets no rows instead of a division by zero; the field height is
    // then 0 and both ways of scrolling return at once.
    fGeometry.rows = battle.RowWidth() > 0 ? battle.CellCount() / battle.RowWidth() : 0;
    fGeometry.cellWidth = kCellWidth;
    fGeometry.cellHeight = kCellHeight;
    fGeometry.scroll = 0;
    fGeometry.scrollDown = 0;
    fSpriteWidth = kCellWidth;
    fSpriteHeight = kCellHeight;
    fHoverCell = -1;
    DisposeWorlds();
    fField = WorldOfPicture(kSeaPicture);
    fUnitSheet = WorldOfPicture(kShipSheet);
    // Ships may sail anywhere on the field: it reaches over every row.
    fFieldWidth = fGeometry.columns * kCellWidth + kCellWidth / 2;
    // Must be set before the deployment scroll below, because ScrollToRow does nothing while the
    // height is 0.
    fFieldHeight = fGeometry.rows * kCellHeight;
    fToolbar->SetBattle(&battle, fUnitSheet);
    if (auto* tools = dynamic_cast<TTacNavyToolbar*>(fToolbar)) {
        if (const auto* sea = dynamic_cast<const TNavyBattle*>(&battle)) tools->ShowWind(sea->Wind());
    }
    ShowSide(battle.SideToMove());
    // A person deploys in rows the field may hold below the view: they are shown. The
    // second side deploys first.
    if (!battle.Started()) {
        // Only the first human side found is scrolled to, so when people play both sides the view
        // opens on side 1's rows.
        for (const int side : {1, 0}) {
            const TTacticalPlayer* player = battle.Side(side);
            if (!player || !player->IsHuman()) continue;
            ScrollToRow(side == 1 ? kSecondSidesLastRow : battle.UsableColumns() - 5);
            break;
        }
    }
    ForceRedraw();
}

void TTacNavyView::ShowSide(int side) {
    ShowCoatOfArms(side);
    auto* tools = dynamic_cast<TTacNavyToolbar*>(fToolbar);
    const auto* player = fBattle ? dynamic_cast<const TNavyPlayer*>(fBattle->Side(side)) : nullptr;
    if (tools && player) tools->ShowAim(player->Aim());
}

void TTacNavyView::Draw(const Rect& area) {
    // The sea, repeated down the view and moving with the field.
    if (fField) {
        const int height = fField->portBits.bounds.height();
        const int width = fField->portBits.bounds.width();
        if (height > 0) {
            // Starts at or above the view's top edge so that the tiles move with the field: with a
            // picture 360 high and a scroll of 400 the first tile stands at -40. The height test
            // above also keeps the remainder from dividing by zero and the loop from running
            // forever.
            for (int top = -(fGeometry.scrollDown % height); top < fSize.v; top += height) {
                const Rect to{0, top, width, top + height};
                if (!to.intersect(area).isEmpty())
                    CopyWorldPart(*this, fField, Rect{0, 0, width, height}, to, false);
            }
        }
    } else {
        // Without the sea's picture the field is cleared, so nothing drawn before stays.
        PmForeColor(kBlack);
        PaintRect(&area);
    }
    if (!fBattle) return;
    for (int cell = 0; cell < fBattle->CellCount(); ++cell) {
        Rect reach = fGeometry.CellRect(cell);
        reach.top -= kAnimationRise; // a ship's animation reaches above its cell
        if (!reach.intersect(area).isEmpty()) DrawField(cell, area);
    }
    if (fMoveUnit)
        DrawMovingSprite(Rect{fMoveRect.left, fMoveRect.top + (fMoveRect.height() - kCellHeight), fMoveRect.right,
                              fMoveRect.bottom});
    // Drawn last so that neither ships nor the moving sprite cover the outline.
    if (fHoverCell >= 0) DrawOutline(fHoverCell);
}

void TTacNavyView::DrawEdge(const Rect& cell, bool lower) {
    UseCode(kDeployEdgeCode);
    const int y = lower ? cell.bottom - 1 : cell.top;
    PaintSpan(cell.left, y, cell.right, y + 1);
}

// The bar's length tells the hull and its colour the crew, two separate values. A unit that is not
// a naval one has no hull, so its strength stands in; the class comes from the ship itself when
// there is one, else from the unit's kind.
void TTacNavyView::DrawHull(const Rect& cell, const TTacticalUnit& unit) {
    const auto* ship = dynamic_cast<const TNavyTacUnit*>(&unit);
    const int hull = ship ? ship->fHull : unit.fStrength;
    int shipClass = ShipClassOfKind(unit.fKind);
    if (ship && ship->Ship()) shipClass = ship->Ship()->fClass;
    const int full = ShipClassMaxHull(shipClass);
    // Runs from 1 to 21 pixels, so even a hull of 0 leaves a visible stub: 50 of 100 gives 50 * 20
    // / 100 + 1 = 11. A hull above the class's maximum is cut to 21, and a class without a maximum
    // gives 1.
    const int length = std::clamp(full > 0 ? std::max(hull, 0) * kHullBarSteps / full + 1 : 1, 1, kHullBarSteps + 1);
    const int x = cell.left + kHullBarLeft;
    const int y = cell.bottom - 5;
    // The shadow one pixel down and right, then the bar in the colour of the crew's strength.
    PmForeColor(kBlack);
    PaintSpan(x + 1, y + 1, x + 1 + length, y + 4);
    UseCode(unit.fStrength <= 200 ? kWeakCode : unit.fStrength <= 400 ? kFairCode : kStrongCode);
    PaintSpan(x, y, x + length, y + 3);
    // Left of it the box: whether the ship may still fire.
    UseCode(unit.fReady != 0 ? kStrongCode : kWeakCode);
    PaintSpan(x - 4, y, x - 2, y + 2);
}

void TTacNavyView::DrawReachMark(const Rect& cell) {
    const int cx = (cell.left + cell.right) / 2;
    const int cy = (cell.top + cell.bottom) / 2;
    // Eight by five pixels about the centre: a cell at 0, 0 of 80 x 45 has its centre at 40, 22
    // and its mark from 36, 20 to 44, 25.
    const Rect mark{cx - 4, cy - 2, cx + 4, cy + 3};
    UseCode(kReachCode);
    PaintRect(&mark);
    PmForeColor(kBlack);
    FrameRect(&mark);
}

// The order is back to front: deployment lines, the current ship's frame, the ship, its bars, the
// reach mark, and the animation over them all.
void TTacNavyView::DrawField(int cell, const Rect&) {
    if (!fBattle || !fBattle->IsCell(cell)) return;
    const TTacticalBattle& battle = *fBattle;
    const Rect r = fGeometry.CellRect(cell);
    const int row = battle.Row(cell);
    const int usable = battle.UsableColumns();

    // The bounds of both sides' deployment rows while they deploy.
    if (!battle.Started()) {
        // These two tests line the bottom of each side's band and the next two the top, so each
        // band is two rows deep. The usable columns count rows here: with 20 of them the bands are
        // rows 5 to 6 and 14 to 15.
        if (row == 6 || row == usable - 5) DrawEdge(r, true);
        if (row == 5 || row == usable - 6) DrawEdge(r, false);
    }
    const TTacticalUnit* unit = battle.UnitAt(cell);
    if (unit) {
        if (unit == battle.CurrentUnit()) {
            PmForeColor(kWhite);
            FrameRect(&r);
        }
        DrawUnitSprite(*unit, r);
        DrawHull(r, *unit);
    }
    if (battle.ReachAt(cell) > 0) DrawReachMark(r);
    if (cell == fAnimationCell) DrawAnimationFrame();
}

void TTacNavyView::ScrollStep(std::int32_t direction) {
    if (fInputEnabled == 0 || fFieldHeight == 0) return;
    const int row = fGeometry.cellHeight;
    // The last step may be shorter than a row: a field of 900 in a view of 400 can scroll 500, so
    // a step down from 495 stops at 500, and the next step up goes to 455. At either end the
    // method returns without a redraw.
    const int lowest = std::max(fFieldHeight - fSize.v, 0);
    if (direction == kScrollUp && fGeometry.scrollDown >= 1) {
        fGeometry.scrollDown = std::max(fGeometry.scrollDown - row, 0);
    } else if (direction == kScrollDown && fGeometry.scrollDown < lowest) {
        fGeometry.scrollDown = std::min(fGeometry.scrollDown + row, lowest);
    } else {
        return;
    }
    ForceRedraw();
}

void TTacNavyView::ScrollToRow(int row) {
    if (fFieldHeight == 0 || row < 0 || row >= fGeometry.rows) return;
    const int h = fGeometry.cellHeight;
    const int y = row * h;
    const int scroll = fGeometry.scrollDown;
    // A row with two full rows of the view above and below it needs no scrolling. With rows of 45,
    // a view of 400 and no scroll, row 5 (225 to 270) stays, while row 6 ends at 315, past the
    // limit of 310.
    if (y >= scroll + 2 * h && y + h <= scroll + fSize.v - 2 * h) return;
    const int lowest = std::max(fFieldHeight - fSize.v, 0);
    // Puts the row near the middle, then rounds down to whole rows: row 6 gives 270 - 200 = 70,
    // which becomes 45. The rounding can stop short of the lowest scroll, 495 instead of 500.
    const int wanted = std::clamp(y - fSize.v / 2, 0, lowest) / h * h;
    if (wanted == scroll) return;
    fGeometry.scrollDown = wanted;
    ForceRedraw();
}

void TTacNavyView::ScrollToCell(int cell) {
    if (fBattle && fBattle->IsCell(cell)) ScrollToRow(fBattle->Row(cell));
}

void TTacNavyView::ScrollToColumn(int row) { ScrollToRow(row); }

void TTacNavyView::AnimateAtHex(int cell, std::int16_t picture, int frames) {
    // The hit needs a ship on the cell to be placed on; an empty cell gets the general animation.
    // For a ship hit the caller's frame count is not used.
    if (picture == kShipHitPicture && fBattle && fBattle->UnitAt(cell)) {
        ShowShipHit(cell);
        return;
    }
    TTacticalBattleView::AnimateAtHex(cell, picture, frames);
}

void TTacNavyView::ShowShipHit(int cell) {
    if (!fBattle || !fBattle->IsCell(cell)) return;
    const TTacticalUnit* ship = fBattle->UnitAt(cell);
    const Rect r = fGeometry.CellRect(cell);
    // A draw of the view's own: the game's random numbers stay the same whether a battle is
    // watched or not.
    fHitDraw = fHitDraw * 1103515245u + 12345u;
    // The high bits are taken because the low bits of such a generator repeat in short cycles. The
    // unsigned product wraps by design; from the start value 1 the first draw gives place 2, the
    // stern.
    const int place = static_cast<int>((fHitDraw >> 16) % 3);
    Point at = ShipHitOffset(ship ? ship->fKind : 0, place);
    // Side 1 sails to the left: its bow is at the left.
    if (ship && SheetRow(ship->fSide) == 0) at.h = kCellWidth - kShipHitWidth - at.h;
    // The places are stored for a ship facing right, and a ship facing left has its offset
    // mirrored within the cell: the bow of kind 0 is at 30, or at 80 - 44 - 30 = 6 when mirrored.
    const Rect hit{r.left + at.h, r.top + at.v, r.left + at.h + kShipHitWidth, r.top + at.v + kShipHitHeight};
    PlayAnimation(hit, kShipHitPicture, kShipHitFrames, cell);
}

// --- the sea tool bar -------------------------------------------------------------------------

void TTacNavyToolbar::FinishCreate(std::int32_t context) {
    TTacticalToolbar::FinishCreate(context);
    // Only a starting state: ShowSide replaces it with the player's own aim once a battle begins.
    ShowAim(kAimHull);
}

void TTacNavyToolbar::DoEvent(std::int32_t eventNumber, TEventHandler* source, TEvent* data) {
    auto* sea = dynamic_cast<TNavyBattle*>(Battle());
    // Stays -1 unless a click has to be undone on the buttons.
    int kept = -1;
    if (eventNumber == kAimEvent && source && sea) {
        const std::int32_t tag = source->GetId();
        const auto* mover = dynamic_cast<const TNavyPlayer*>(sea->Side(sea->SideToMove()));
        for (std::size_t aim = 0; aim < kAimTags.size() && mover; ++aim) {
            if (tag != kAimTags[aim]) continue;
            // A person aims only the guns of a side played here: while the computer's side
            // moves the buttons go back to its aim.
            if (mover->IsHuman()) sea->SetAimPoint(static_cast<int>(aim));
            else kept = mover->Aim();
        }
    }
    TTacticalToolbar::DoEvent(eventNumber, source, data);
    // Must follow the base handler, so that the computer's aim is what the buttons show in the
    // end.
    if (kept >= 0) ShowAim(kept);
}

void TTacNavyToolbar::SetCurrentUnit(const TTacticalUnit*) {}

void TTacNavyToolbar::SetTargetUnit(const TTacticalUnit*) {}

void TTacNavyToolbar::ShowWind(int direction) {
    // Six directions, pictures 3990 to 3995; another value leaves the present picture.
    if (direction < 0 || direction > 5) return;
    if (auto* wind = dynamic_cast<TPicture*>(FindSubView(MakeId("wind"))))
        wind->SetPicture(static_cast<std::int16_t>(kWindPictureBase + direction), true);
}

void TTacNavyToolbar::ShowAim(int aim) {
    if (!IsNavalAim(aim)) return;
    for (std::size_t i = 0; i < kAimTags.size(); ++i) {
        TView* member = FindSubView(kAimTags[i]);
        if (!member) continue;
        const bool on = static_cast<int>(i) == aim;
        // Sent straight to each member, not through this tool bar's own DoEvent, so showing an aim
        // never sets one.
        member->DoEvent(on ? kOn : kOff, this, nullptr);
        if (on) fSelectedId = kAimTags[i];
    }
}

int TTacNavyToolbar::ShownAim() const {
    for (std::size_t i = 0; i < kAimTags.size(); ++i) {
        // The cast away from const is there for FindSubView alone; nothing is changed. If several
        // members were on, the first in the list would count.
        auto* member = dynamic_cast<TControl*>(const_cast<TTacNavyToolbar*>(this)->FindSubView(kAimTags[i]));
        if (member && member->GetValue() != 0) return static_cast<int>(i);
    }
    return -1;
}
