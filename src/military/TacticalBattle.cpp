/*
 * Runs a tactical battle on a field of hexes, from deployment to result. Side 1 places its units
 * first, then side 0, and StartBattle sorts all units into one turn order. Each turn selects a
 * unit, works out its reach and lets its player act; whatever ends the turn calls PostNextMove,
 * which queues NextMove instead of calling it from inside the action. A decided battle is first
 * just noted in fResult, and the next NextMove applies it and calls EndBattle. Queued moves hold a
 * shared link that tells them whether the battle still exists.
 */
#include "military/TacticalBattle.h"

#include <algorithm>
#include <cstddef>
#include <deque>

#include "economy/Tables.h"
#include "services/TurnEngine.h"
#include "services/StringSource.h"
#include "services/Text.h"
#include "framework/Application.h"
#include "framework/Ids.h"
#include "framework/Random.h"
#include "military/BattleReportWorld.h"
#include "military/MilitaryTexts.h"
#include "military/TacticalPlayer.h"
#include "military/TacticalView.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TTacticalBattle, TObject)
KV_IMPLEMENT_CLASS(TNextMoveCommand, TCommand)

namespace {

constexpr int kDirections = 6;

// Pictures, frames and sounds of the battle's animations.
constexpr int16_t kHitPicture = 3960;
constexpr int kHitFrames = 3;
constexpr int16_t kRoutPicture = 3980;
constexpr int kRoutFrames = 10;
constexpr int16_t kExplosionPicture = 3950;
constexpr int kExplosionFrames = 6;
constexpr int16_t kNoTargetSound = 7002;

// The end-of-battle window's pictures (plus the local power) and list 10045's entries.
constexpr int16_t kWonPicture = 3821;
constexpr int16_t kLostPicture = 3835;
constexpr int16_t kEndTitleEntry = 1;
constexpr int16_t kPlaceEntry = 7;

constexpr const char* kDeployingRefusal = "You cannot use these controls while deploying.";

// A routed unit prefers these directions when the distance ties (side 0 flees west).
constexpr std::array<std::array<int, kDirections>, 2> kFleePreference = {{{0, 1, 3, 3, 1, 0}, {3, 1, 0, 0, 1, 3}}};

// Null for a unit that is no army unit; callers test for that before they touch morale or the sap
// target.
TArmyTacUnit* AsArmy(TTacticalUnit& unit) { return dynamic_cast<TArmyTacUnit*>(&unit); }

} // namespace

// ---- geometry -------------------------------------------------------------------------------

int TacticalNeighbour(int cell, int direction, int width, int count) {
    // Odd rows lie half a cell to the right of even ones, so the diagonal steps depend on the
    // row's parity. The directions run clockwise: 0 up right, 1 right, 2 down right, 3 down left,
    // 4 left, 5 up left. In rows of 29, cell 30 (row 1, column 1) has cell 2 up right and cell 1
    // up left, while cell 59 (row 2, column 1) has cells 30 and 29 there.
    if (width <= 0 || cell < 0 || cell >= count) return -1;
    const int rows = count / width;
    const int row = cell / width;
    const int column = cell % width;
    const bool odd = (row & 1) != 0;
    const bool firstColumn = column == 0;
    const bool lastColumn = column == width - 1;
    const bool firstRow = row == 0;
    const bool lastRow = row == rows - 1;
    switch (direction) {
    case 0: return firstRow || (odd && lastColumn) ? -1 : (odd ? cell - width + 1 : cell - width);
    case 1: return lastColumn ? -1 : cell + 1;
    case 2: return lastRow || (odd && lastColumn) ? -1 : (odd ? cell + width + 1 : cell + width);
    case 3: return lastRow || (!odd && firstColumn) ? -1 : (odd ? cell + width : cell + width - 1);
    case 4: return firstColumn ? -1 : cell - 1;
    case 5: return firstRow || (!odd && firstColumn) ? -1 : (odd ? cell - width : cell - width - 1);
    default: return -1;
    }
}

// Counts in half cells, so that the shift of the odd rows stays a whole number: in rows of 29,
// cell 30 gives 1 x 2 + 1 = 3.
int TacticalDoubledX(int cell, int width) { return (cell % width) * 2 + ((cell / width) & 1); }

// Every diagonal step crosses a row and also shifts one half cell sideways, so dy rows cover dy of
// the dx for nothing, and what remains costs one step per two half cells. In rows of 29, from cell
// 0 to cell 61 (row 2, column 3) dy is 2 and dx is 6, which gives 2 + 4 / 2 = 4.
int TacticalHexDistance(int a, int b, int width) {
    const int dy = std::abs(a / width - b / width);
    const int dx = std::abs(TacticalDoubledX(a, width) - TacticalDoubledX(b, width));
    return dx <= dy ? dy : dy + (dx - dy) / 2;
}

// ---- tables ---------------------------------------------------------------------------------

int TacticalMoveCost(int unitClass, int terrain) {
    // The light classes pay 10 on each of the four passable terrains. No entry is below 10, and
    // ComputeReach relies on that for the width of its passes.
    static constexpr std::array<int, 4> kHeavy = {10, 20, 30, 15};
    if (terrain < 0 || terrain > 3) return kImpassableCost;
    if (unitClass == kClassLightInfantry || unitClass == kClassLightCavalry) return 10;
    return kHeavy[static_cast<std::size_t>(terrain)];
}

float AttackTerrainFactor(int unitClass, int terrain) {
    static constexpr std::array<float, 4> kHeavy = {1.0f, 0.75f, 0.75f, 1.0f};
    // Terrain outside 0..3 gives 0, which wipes out the whole attack in ResolveAttack, as the
    // factor is multiplied in.
    if (terrain < 0 || terrain > 3) return 0.0f;
    if (unitClass == kClassLightInfantry || unitClass == kClassLightCavalry) return 1.0f;
    return kHeavy[static_cast<std::size_t>(terrain)];
}

float DefenceTerrainFactor(int unitClass, int terrain) {
    // The factor scales the damage taken, so less than 1 favours the defender. Light infantry
    // alone gains from terrain 1 and 2; for the other classes the ground makes no difference.
    static constexpr std::array<float, 4> kLight = {1.0f, 0.8f, 0.8f, 1.0f};
    if (terrain < 0 || terrain > 3) return 0.0f;
    return unitClass == kClassLightInfantry ? kLight[static_cast<std::size_t>(terrain)] : 1.0f;
}

float MeleeFactor(int unitClass) {
    if (unitClass >= 0 && unitClass <= 3) return 1.0f;
    if (IsCavalryClass(unitClass)) return 1.3f;
    if (IsArtilleryClass(unitClass)) return 0.2f;
    return 0.1f; // engineers and generals hardly fight hand to hand
}

float WorksFactor(int unitClass, int worksLevel) {
    static constexpr std::array<float, 5> kCavalry = {1.0f, 1.0f, 0.7f, 0.6f, 0.5f};
    static constexpr std::array<float, 5> kOthers = {1.0f, 0.8f, 0.7f, 0.6f, 0.5f};
    // Clamped, so a level outside 0..4 takes the nearest entry. At level 1 cavalry gets no shelter
    // (1.0), while the other classes take 0.8 of the damage.
    const auto level = static_cast<std::size_t>(std::clamp(worksLevel, 0, 4));
    return IsCavalryClass(unitClass) ? kCavalry[level] : kOthers[level];
}

// Indirect fire needs no clear line in LineOfFire, and it is the only fire that wears a wall down
// in ResolveAttack.
bool FiresDirectly(int unitClass) { return !IsArtilleryClass(unitClass); }

int16_t AttackSound(int unitType) {
    static constexpr std::array<int16_t, kUnitTypeCount> kSounds = {
        15000, 15000, 15000, 15000, 15001, 15001, 15003, 15003, // 0..7
        15000, 15000, 15000, 15000, 15001, 15001, 15003, 15003, // 8..15
        15014, 15014, 15014, 15004, 15014, 15002, 15003, 15003, // 16..23
        15005, 15005, 15005, 15000, 15000, 15014,               // 24..29
    };
    return IsUnitType(unitType) ? kSounds[static_cast<std::size_t>(unitType)] : int16_t{15000};
}

// ---- set-up ---------------------------------------------------------------------------------

TTacticalBattle::TTacticalBattle() : fLink(std::make_shared<TacticalBattleLink>()) { fLink->battle = this; }

TTacticalBattle::~TTacticalBattle() {
    // A queued next move may outlive the battle through its share of the link. Clearing the
    // pointer turns that move into nothing.
    fLink->battle = nullptr;
    // The view lets go while the sides still exist, before they are freed below.
    if (fView != nullptr) fView->ReleaseBattle();
    for (TTacticalPlayer*& side : fSides) {
        FreeObject(side);
        side = nullptr;
    }
}

// Builds the empty field and gathers both sides' units. The neighbours are worked out once because
// the searches for reach, threat and flight ask for them over and over. fUnits only points at the
// units of the sides, and its order later decides who acts, who fires first and which target comes
// next.
void TTacticalBattle::Init(TTacticalPlayer* side0, TTacticalPlayer* side1, int count, int width) {
    fCellCount = count;
    fRowWidth = width;
    fCells.assign(static_cast<std::size_t>(count), TacticalGrid{});
    fReach.assign(static_cast<std::size_t>(count), -1);
    fThreat.assign(static_cast<std::size_t>(count), 0);
    fScore.assign(static_cast<std::size_t>(count), 0);
    fNeighbours.assign(static_cast<std::size_t>(count), {});
    for (int cell = 0; cell < count; ++cell) {
        for (int d = 0; d < kDirections; ++d) {
            fNeighbours[static_cast<std::size_t>(cell)][static_cast<std::size_t>(d)] = TacticalNeighbour(cell, d, width, count);
        }
    }
    fSides = {side0, side1};
    fUnits.clear();
    int largestRange = 0;
    for (int s = 0; s < 2; ++s) {
        TTacticalPlayer* side = fSides[static_cast<std::size_t>(s)];
        side->SetBattle(this);
        for (int i = 0; i < side->UnitCount(); ++i) {
            TTacticalUnit* unit = side->UnitAt(i);
            unit->fSide = s;
            // Drawn once per unit, so that the sort in StartBattle compares fixed keys when speed
            // and level are equal.
            unit->fInitiative = GameRandom();
            fUnits.push_back(unit);
            largestRange = std::max(largestRange, unit->Range());
        }
    }
    // Side 1 deploys first. Init only picks its first unit; the caller sets things going with side
    // 1's StartTurn.
    fSideToMove = 1;
    fStarted = 0;
    fResult = kBattleRunning;
    fRounds = 0;
    // The field has no more columns than a row: the longest range (17) would ask for 30.
    fUsableColumns = std::min(13 + largestRange, width);
    fCurrent = side1->NextUnitToPlace();
}

// The base battle takes no placement at all; a battle with a deployment overrides this with its
// own conditions.
bool TTacticalBattle::PlaceUnit(TTacticalUnit& /*unit*/, int /*cell*/) { return false; }

bool TTacticalBattle::IsDeployColumn(int cell) const {
    if (!IsCell(cell)) return false;
    const int column = Column(cell);
    // With a longest range of 5 there are 18 usable columns, and side 1 deploys in columns 12 and
    // 13. The front columns 6 and 12 are then 6 steps apart, one more than that range, unless the
    // row's width has cut the usable columns short.
    if (fSideToMove == 0) return column == 5 || column == 6;
    return column == fUsableColumns - 6 || column == fUsableColumns - 5;
}

bool TTacticalBattle::DeploymentFull(int side) const {
    // These columns must agree with IsDeployColumn. Row 0 is left out because nothing is placed
    // there, and cells of water or beyond do not count as free, since no unit could ever fill
    // them.
    const int first = side == 0 ? 5 : fUsableColumns - 6;
    for (int row = 1; row < fCellCount / fRowWidth; ++row) {
        for (const int column : {first, first + 1}) {
            const TacticalGrid& g = Cell(row * fRowWidth + column);
            if (g.unit == nullptr && g.terrain < kFieldWater) return false;
        }
    }
    return true;
}

void TTacticalBattle::AfterPlacement(TTacticalPlayer& side) {
    fCurrent = side.NextUnitToPlace();
    // Units that no cell of the deployment columns takes wait in reserve.
    if (!side.FinishedDeploying() && DeploymentFull(fSideToMove)) side.FinishDeploying();
    if (!side.FinishedDeploying()) {
        if (fView != nullptr) fView->ShowUnit(fCurrent);
        return;
    }
    HandOver();
}

// Ends the deployment of the side to move. After side 1 the turn passes to side 0; after side 0
// the other side has already finished, so the battle starts.
void TTacticalBattle::HandOver() {
    Side(fSideToMove)->FinishDeploying();
    fSideToMove = 1 - fSideToMove;
    TTacticalPlayer& other = *Side(fSideToMove);
    fCurrent = other.NextUnitToPlace();
    if (other.FinishedDeploying()) {
        StartBattle();
    } else {
        // The screen shows the side that now deploys.
        if (fView != nullptr) fView->ShowSide(fSideToMove);
        other.StartTurn();
    }
}

void TTacticalBattle::StartBattle() {
    // Initiative: the faster first, then the more experienced, then the initiative key;
    // units still equal keep their order in the list.
    std::stable_sort(fUnits.begin(), fUnits.end(), [](const TTacticalUnit* a, const TTacticalUnit* b) {
        if (a->MoveAllowance() != b->MoveAllowance()) return a->MoveAllowance() > b->MoveAllowance();
        if (a->fLevel != b->fLevel) return a->fLevel > b->fLevel;
        return a->fInitiative > b->fInitiative;
    });
    fStarted = 1;
    fRounds = 0;
    TTacticalUnit* first = nullptr;
    for (TTacticalUnit* unit : fUnits) {
        if (unit->IsOnField() && unit->TakesTurns()) {
            first = unit;
            break;
        }
    }
    // A side without a normal unit on the field has lost before the first turn. When both stand
    // but no unit takes turns, the battle goes to the defender below.
    CheckBattleEnd();
    if (first == nullptr || fResult != kBattleRunning) {
        fMoving = 1;
        DefenderHolds();
        PostNextMove();
        return;
    }
    fSideToMove = first->fSide;
    if (fView != nullptr) fView->ShowSide(fSideToMove);
    first->fReady = 1;
    first->fMovesLeft = first->MoveAllowance();
    SelectUnit(*first);
    if (fView != nullptr) fView->Redraw();
    // Must be set before PlayUnit: a side that acts at once posts the next move, which clears it
    // again, and while it is 0 ClickCell takes no clicks.
    fMoving = 1;
    Side(fSideToMove)->PlayUnit();
}

// The unit's fMovesLeft must be set beforehand, because the reach is worked out from it.
void TTacticalBattle::SelectUnit(TTacticalUnit& unit) {
    fCurrent = &unit;
    ComputeReach(unit);
    if (fView != nullptr) {
        fView->ShowUnit(&unit);
        if (unit.IsOnField() && Column(unit.fCell) < fUsableColumns) fView->ScrollToCell(unit.fCell);
        fView->Redraw();
    }
}

// ---- turns ------------------------------------------------------------------------------------

void TTacticalBattle::NextMove() {
    // Cleared first, so that the turn started below can post the move that follows it.
    fLink->pending = false;
    if (fLink->ended) return;
    if (fResult != kBattleRunning) {
        // Set before the results go out, so a move posted from then on is dropped. Both sides
        // apply the result before EndBattle tells the owner.
        fLink->ended = true;
        const bool side0Won = fResult == kSide0Won;
        Side(0)->ApplyResults(side0Won);
        Side(1)->ApplyResults(!side0Won);
        EndBattle(side0Won); // the battle's owner may free it: nothing follows
        return;
    }
    fMoving = 1;
    NextUnit();
}

void TTacticalBattle::NextUnit() {
    const int count = static_cast<int>(fUnits.size());
    const auto at = std::find(fUnits.begin(), fUnits.end(), fCurrent);
    // A current unit that is not in the list counts as the last one, so the search begins at index
    // 0.
    const int from = at != fUnits.end() ? static_cast<int>(at - fUnits.begin()) : count - 1;
    TTacticalUnit* next = nullptr;
    // Goes round the list once and ends with the current unit itself, so a lone unit able to act
    // gets another turn. With 4 units and the current one at index 2, the order is 3, 0, 1, 2.
    for (int step = 1; step <= count && next == nullptr; ++step) {
        const int i = (from + step) % count;
        // A round is counted each time the search passes index 0. At the limit it stops with no
        // unit chosen, and the battle is closed below.
        if (i == 0 && ++fRounds >= kMostBattleRounds) break;
        TTacticalUnit* unit = fUnits[static_cast<std::size_t>(i)];
        if (unit->IsOnField() && unit->TakesTurns()) next = unit;
    }
    if (next == nullptr) {
        // Nobody can act, or nobody has won in time: the defender holds.
        CheckBattleEnd();
        DefenderHolds();
        PostNextMove();
        return;
    }
    TTacticalUnit* previous = fCurrent;
    fSideToMove = next->fSide;
    if (fView != nullptr) {
        fView->ShowSide(fSideToMove);
        if (previous != nullptr && previous->IsOnField()) fView->RedrawCell(previous->fCell);
        fView->RedrawCell(next->fCell);
    }
    next->fMovesLeft = next->MoveAllowance();
    // Stays set until the unit attacks, or moves as artillery, so a unit that held its fire can
    // still shoot at enemies moving in their own turns.
    next->fReady = 1;
    SelectUnit(*next);
    const TArmyTacUnit* army = AsArmy(*next);
    // Routed units and engineers at work on a tunnel act by themselves; their player is not asked.
    if (next->fState == kTacRouted) {
        Flee(*next);
    } else if (army != nullptr && next->UnitClass() == kClassEngineer && army->fSapTarget >= 0) {
        ContinueSap(*next);
    } else {
        Side(fSideToMove)->PlayUnit();
    }
}

// Queues the next move, at most one at a time, so several steps of one action may call it. Posting
// rather than calling keeps turn from nesting inside turn when computers play both sides, and
// fMoving at 0 shuts out clicks until the move runs.
void TTacticalBattle::PostNextMove() {
    fMoving = 0;
    if (fLink->pending || fLink->ended) return;
    fLink->pending = true;
    TNextMoveCommand::Post(fLink);
}

// Records the result and no more; the land battle adds the report to its owner.
void TTacticalBattle::EndBattle(bool side0Won) { fResult = side0Won ? kSide0Won : kSide1Won; }

// ---- movement ---------------------------------------------------------------------------------

bool TTacticalBattle::IsFlanked(int cell, int direction, int side) const {
    // These two cells touch both ends of the step: for direction 1 they are the neighbours in
    // directions 0 and 2. An enemy on either one bars the way, routed or not.
    for (const int beside : {(direction + 5) % kDirections, (direction + 1) % kDirections}) {
        const TTacticalUnit* unit = UnitAt(Neighbour(cell, beside));
        if (unit != nullptr && unit->fSide != side) return true;
    }
    return false;
}

// Fills fReach with the lowest cost at which the unit gets to each cell, and -1 where it cannot
// go. Pass k spreads from the cells that cost k or more. As no step costs less than 10, every cell
// from k to k + 9 has its final cost by then, so cheaper cells need no second look. With 40 moves,
// a heavy unit can enter terrain 2 for 30 and take one more step on terrain 0.
void TTacticalBattle::ComputeReach(TTacticalUnit& unit) {
    std::fill(fReach.begin(), fReach.end(), int16_t{-1});
    if (unit.IsOnField()) {
        const int allowance = unit.fMovesLeft;
        const int unitClass = unit.UnitClass();
        const int gate = GateCell();
        // The unit's own cell costs 0, which is why callers ask for a reach above 0 when they mean
        // a real move.
        fReach[static_cast<std::size_t>(unit.fCell)] = 0;
        for (int k = 0; k <= allowance; k += 10) {
            for (int i = fRowWidth; i < fCellCount; ++i) {
                const int here = fReach[static_cast<std::size_t>(i)];
                if (here < k) continue;
                for (int d = 0; d < kDirections; ++d) {
                    const int n = Neighbour(i, d);
                    if (n < fRowWidth) continue; // off the field, or row 0
                    const TacticalGrid& g = Cell(n);
                    // Occupied cells are closed to both sides. Works of 2 or more close a cell
                    // too, except at the gate; a breached wall cell has works 0 and is open.
                    if (g.unit != nullptr || (g.works >= 2 && n != gate)) continue;
                    if (IsFlanked(i, d, unit.fSide)) continue;
                    const int cost = here + TacticalMoveCost(unitClass, g.terrain);
                    int16_t& reach = fReach[static_cast<std::size_t>(n)];
                    if (cost <= allowance && (reach == -1 || cost < reach)) reach = static_cast<int16_t>(cost);
                }
            }
        }
    }
    // Only the screen reads the threat map: it is worked out when asked for.
    fThreatUnit = &unit;
    if (fView != nullptr) ComputeThreat(unit);
}

int8_t TTacticalBattle::ThreatAt(int cell) {
    // A unit in fThreatUnit means that the map is out of date; ComputeThreat clears it, so the
    // work is done once per selection.
    if (fThreatUnit != nullptr) ComputeThreat(*fThreatUnit);
    return IsCell(cell) ? fThreat[static_cast<std::size_t>(cell)] : int8_t{0};
}

void TTacticalBattle::ComputeThreat(TTacticalUnit& unit) {
    fThreatUnit = nullptr;
    // Each enemy seeds its cell with its range plus 1, and the value falls by 1 per step. An enemy
    // of range 3 gives 4 on its own cell and 1 three steps away, so a value above 0 lies within
    // some enemy's range. Walls and lines of fire are not considered. The cap of 127 keeps the
    // seed within int8_t.
    for (int c = 0; c < fCellCount; ++c) {
        const TTacticalUnit* there = Cell(c).unit;
        const int value = there != nullptr && there->fSide != unit.fSide ? std::min(there->Range() + 1, 127) : 0;
        fThreat[static_cast<std::size_t>(c)] = static_cast<int8_t>(value);
    }
    std::array<int, kDirections> around{};
    for (int p = 0; p <= 16; ++p) {
        for (int c = 0; c < fCellCount; ++c) {
            int8_t& value = fThreat[static_cast<std::size_t>(c)];
            if (value >= p) continue;
            GetNeighbours(c, around);
            int best = value;
            for (const int n : around) {
                if (n >= 0) best = std::max(best, fThreat[static_cast<std::size_t>(n)] - 1);
            }
            value = static_cast<int8_t>(best);
        }
    }
}

void TTacticalBattle::GetNeighbours(int cell, std::array<int, 6>& out) const {
    for (int d = 0; d < kDirections; ++d) out[static_cast<std::size_t>(d)] = Neighbour(cell, d);
}

bool TTacticalBattle::IsNeighbour(int a, int b) const {
    for (int d = 0; d < kDirections; ++d) {
        // A missing neighbour is -1 as well, so without the test on b an invalid cell of -1 would
        // count as adjacent at the field's edge.
        if (Neighbour(a, d) == b && b >= 0) return true;
    }
    return false;
}

void TTacticalBattle::Lift(TTacticalUnit& unit, int where) {
    // The cell is emptied only while it still holds this very unit, so lifting a unit twice cannot
    // remove another one that has taken its place.
    if (IsCell(unit.fCell) && Cell(unit.fCell).unit == &unit) Cell(unit.fCell).unit = nullptr;
    unit.fCell = where;
}

void TTacticalBattle::Put(TTacticalUnit& unit, int cell) {
    // Leaves the old cell first, so a unit stands on one cell at most. The new cell must be on the
    // field and empty; the callers see to that.
    Lift(unit, kCellOffField);
    Cell(cell).unit = &unit;
    unit.fCell = cell;
}

void TTacticalBattle::MoveUnit(TTacticalUnit& unit, int cell) {
    // Only an empty cell that the unit reaches: anything else is refused.
    if (!unit.IsOnField() || !IsCell(cell) || cell == unit.fCell) return;
    // fReach must have been worked out for this unit, as SelectUnit and StepAlong do.
    if (ReachAt(cell) < 0 || UnitAt(cell) != nullptr) return;

    // The path, traced back from the cell: each step to the neighbour nearest the unit
    // whose step is not flanked. The reach falls at every step, so the trace ends.
    std::vector<int> path{cell};
    int at = cell;
    while (at != unit.fCell && static_cast<int>(path.size()) <= fCellCount) {
        // The trace takes the neighbour with the lowest reach, and the first one found wins a tie.
        // Starting at a random direction therefore varies the route among equally good ones.
        const int start = GameRandom() % kDirections;
        int best = -1;
        int bestReach = ReachAt(at);
        for (int k = 0; k < kDirections; ++k) {
            const int d = (start + k) % kDirections;
            const int n = Neighbour(at, d);
            const int reach = ReachAt(n);
            // Tested backwards, from the later cell to the earlier one. The two cells beside a
            // step are the same both ways, so this agrees with the test made in ComputeReach.
            if (reach < 0 || reach >= bestReach || IsFlanked(at, d, unit.fSide)) continue;
            best = n;
            bestReach = reach;
        }
        if (best < 0) return;
        at = best;
        path.push_back(at);
    }
    if (at != unit.fCell) return;
    path.pop_back(); // the unit's own cell
    std::reverse(path.begin(), path.end());
    StepAlong(unit, path, true);
}

// Puts the unit on each cell in turn, because every step may draw fire. The first step that is
// fired on ends the walk, whatever the shots did.
void TTacticalBattle::StepAlong(TTacticalUnit& unit, const std::vector<int>& steps, bool animate) {
    for (const int step : steps) {
        const int from = unit.fCell;
        Lift(unit, kCellOffField);
        if (fView != nullptr && animate) fView->AnimateStep(unit, from, step);
        Put(unit, step);
        if (OpportunityFire(step)) break;
    }
    if (unit.IsOnField()) {
        // A step the reach map does not cover (an engineer's into its works) costs nothing here.
        unit.fMovesLeft -= std::max<int>(ReachAt(unit.fCell), 0);
        // Checked where the walk ended, and only for a unit that the fire has left on the field.
        if (LeavesField(unit)) {
            unit.fState = kTacLeftField;
            Lift(unit, kCellOffField);
            CheckBattleEnd();
        }
    }
    // Must follow the deduction, which still reads the old map. A unit with 40 moves that was
    // stopped on a cell of reach 20 now gets a map for the remaining 20.
    ComputeReach(unit);
    if (fView != nullptr) fView->Redraw();
}

bool TTacticalBattle::LeavesField(TTacticalUnit& unit) {
    const int column = Column(unit.fCell);
    // Each side leaves over its own rear edge: column 0 for side 0, the last usable column or any
    // beyond it for side 1. Routed units go at once, and without a view the others do too; with
    // one, the side's MayLeave decides.
    const bool rear = unit.fSide == 0 ? column == 0 : column >= fUsableColumns - 1;
    return rear && (unit.fState == kTacRouted || fView == nullptr || Side(unit.fSide)->MayLeave(unit));
}

// Enemy units that are normal, ready and have the cell in their line of fire shoot in list order,
// once each, because an attack spends their readiness. Returns whether anyone fired.
bool TTacticalBattle::OpportunityFire(int cell) {
    TTacticalUnit* mover = UnitAt(cell);
    if (mover == nullptr) return false;
    const int side = mover->fSide;
    bool fired = false;
    for (TTacticalUnit* shooter : fUnits) {
        // Checked again before every shot: the one before may have destroyed the mover or made it
        // change sides.
        if (mover->fStrength <= 0 || mover->fCell != cell || mover->fSide != side) break;
        if (shooter->fSide == side || !shooter->IsNormal() || shooter->fReady == 0 || !shooter->IsOnField()) continue;
        if (!LineOfFire(shooter->fCell, cell, FiresDirectly(shooter->UnitClass()), shooter->Range())) continue;
        ResolveAttack(*shooter, cell);
        fired = true;
    }
    return fired;
}

void TTacticalBattle::MoveUnitTo(TTacticalUnit& unit, int cell) {
    MoveUnit(unit, cell);
    // Artillery gives up its shot by moving. Another unit that is still ready keeps its turn and
    // may attack next, while cavalry that attacked before it moved is finished here.
    if (IsArtilleryClass(unit.UnitClass())) unit.fReady = 0;
    if (unit.fReady != 0 && unit.IsNormal() && unit.IsOnField() && fResult == kBattleRunning) return;
    PostNextMove();
}

// ---- fire -------------------------------------------------------------------------------------

int TTacticalBattle::WallOnLine(int target, int from) const {
    if (!IsCell(target) || !IsCell(from)) return -1;
    const int wall = WallColumn() * 2;
    const int x1 = DoubledX(from);
    const int x2 = DoubledX(target);
    // Only a shot towards higher columns that starts at or before the wall and ends at or behind
    // it meets the wall, so the defender's fire outwards is never stopped by it.
    if (x1 > wall || x2 < x1 || x2 < wall) return -1;
    const int rowFrom = Row(from);
    const int rowTarget = Row(target);
    int row = rowTarget;
    // Both on the wall column (x1 = x2): the target's own cell.
    if (rowFrom != rowTarget && x2 != x1) {
        // The row where the straight line crosses the wall column. If that column were 10 (doubled
        // 20), a shot from row 4 at x 10 to row 8 at x 30 would give (8 + 8 x 10 / 20) / 2 = 6.
        row = (2 * rowFrom + (2 * rowTarget - 2 * rowFrom) * (wall - x1) / (x2 - x1)) / 2;
    }
    return row * fRowWidth + WallColumn();
}

int TTacticalBattle::WallCellOnLine(int target, int from) const {
    const int cell = WallOnLine(target, from);
    // Earthworks of level 1 and breached cells with works 0 do not count as a wall here.
    return IsCell(cell) && Cell(cell).works > 1 ? cell : -1;
}

bool TTacticalBattle::LineOfFire(int from, int to, bool direct, int range) const {
    if (!IsCell(from) || !IsCell(to) || HexDistance(from, to) > range) return false;
    if (!direct) return true;
    const TTacticalUnit* target = UnitAt(to);
    // An engineer in works can be shot at directly only from an adjacent cell that has no wall of
    // its own.
    if (target != nullptr && target->UnitClass() == kClassEngineer && Cell(to).works > 0 &&
        !(IsNeighbour(from, to) && Cell(from).works < 2)) {
        return false;
    }
    const int wall = WallCellOnLine(to, from);
    // A wall stops direct fire except at a target on the wall cell itself or in the column just
    // behind it.
    return wall < 0 || wall == to || Column(to) == WallColumn() + 1;
}

bool TTacticalBattle::CanAttack(const TTacticalUnit& unit, int cell) const {
    // Does not ask whose unit stands on the cell; ClassifyCell and CycleTarget make sure of an
    // enemy first.
    return unit.fReady != 0 && unit.IsOnField() &&
           LineOfFire(unit.fCell, cell, FiresDirectly(unit.UnitClass()), unit.Range());
}

int TTacticalBattle::BestGeneralLevel(int side) const {
    // Stays -1 when the side has no normal general on the field, which ResolveAttack tells apart
    // from a general of level 0.
    int best = -1;
    for (const TTacticalUnit* unit : fUnits) {
        if (unit->fSide == side && unit->IsNormal() && unit->IsOnField() && IsGeneralUnitType(unit->fKind)) {
            best = std::max(best, unit->fLevel);
        }
    }
    return best;
}

// Resolves one attack on whatever stands on the cell. The attack's force e grows with level,
// attack value and strength; f is the strength the defender loses after terrain and works, and h
// the morale it loses. The line of fire is not checked here, so callers must have done it.
void TTacticalBattle::ResolveAttack(TTacticalUnit& attacker, int cell) {
    TTacticalUnit* defender = UnitAt(cell);
    if (defender == nullptr || !attacker.IsOnField()) return;
    const int attackClass = attacker.UnitClass();
    const int defendClass = defender->UnitClass();
    const int wall = WallCellOnLine(cell, attacker.fCell);
    // A wall between two neighbours makes the attack fire rather than hand-to-hand fighting.
    const bool melee = IsNeighbour(cell, attacker.fCell) && wall < 0;

    float e = (1.0f + 0.1f * static_cast<float>(attacker.fLevel)) * attacker.AttackValue();
    if (melee) e *= MeleeFactor(attackClass);
    e = e * static_cast<float>(attacker.fStrength) * AttackTerrainFactor(attackClass, Cell(attacker.fCell).terrain);
    float f = DefenceTerrainFactor(defendClass, Cell(cell).terrain) * defender->DefenceScale() * e;
    if (wall >= 0) {
        // A shot that crosses the wall to a cell behind it does no damage; across the wall only a
        // unit on the wall cell can be hurt.
        if (wall != cell) {
            f = 0.0f;
        } else {
            TacticalGrid& w = Cell(wall);
            if (!FiresDirectly(attackClass)) {
                // Artillery wears down the wall its target stands on: a force of 50000 takes off
                // about 100. The shelter is read after this, so the shot that breaks the wall
                // already finds the defender without it.
                const int left = static_cast<int>(static_cast<float>(w.wallStrength) - 0.002f * e);
                w.wallStrength = static_cast<int16_t>(std::max(left, 0));
                if (left < 0) w.works = 0;
            }
            f *= WorksFactor(defendClass, w.works);
        }
    }
    // Earthworks help against fire from a distance but not against a neighbour. A wall cell has
    // works above 1, so its factor is not applied twice.
    if (Cell(cell).works == 1 && HexDistance(cell, attacker.fCell) > 1) f *= WorksFactor(defendClass, 1);
    float g = 2.0f;
    // Morale loss is twice the strength loss without a general, 1.8 times with one of level 0 and
    // equal to it at level 4. For f = 30 that means 60, 54 and 30.
    const int general = BestGeneralLevel(defender->fSide);
    // (1.8 - 0.2 x level, worked in tenths so a level-4 general gives exactly 1)
    if (general >= 0) g = std::min(g, static_cast<float>(18 - 2 * general) / 10.0f);
    const float h = f * g;

    // Artillery reached by classes 0 to 3 in hand-to-hand fighting changes sides, undamaged, once
    // the morale loss would exceed its morale.
    if (melee && IsArtilleryClass(defendClass) && attackClass >= 0 && attackClass <= 3 &&
        h > static_cast<float>(defender->Morale())) {
        TransferUnit(*defender);
    } else {
        defender->TakeDamage(static_cast<int>(f), static_cast<int>(h));
    }
    if (fView != nullptr) {
        fView->RedrawCell(cell);
        fView->PlaySound(AttackSound(attacker.fKind));
        fView->PlayAnimation(kHitPicture, kHitFrames, cell);
    }
    // Taken off the field before CheckBattleEnd looks, and before OpportunityFire tests whether
    // its target is still there.
    if (defender->fState == kTacDestroyed) Lift(*defender, kCellRemoved);
    attacker.fReady = 0;
    CheckBattleEnd();
}

void TTacticalBattle::AttackCell(TTacticalUnit& unit, int cell) {
    ResolveAttack(unit, cell);
    // Cavalry may ride on after an attack. The reach is worked out anew because the attack may
    // have emptied a cell or freed a flank; if any neighbouring cell can be reached the turn stays
    // open, otherwise it ends as for other units.
    if (IsCavalryClass(unit.UnitClass()) && fResult == kBattleRunning && unit.IsOnField() && unit.IsNormal()) {
        ComputeReach(unit);
        for (int d = 0; d < kDirections; ++d) {
            if (ReachAt(Neighbour(unit.fCell, d)) > 0) return; // it may still move
        }
    }
    PostNextMove();
}

void TTacticalBattle::TransferUnit(TTacticalUnit& unit) {
    TTacticalPlayer* from = Side(unit.fSide);
    TTacticalPlayer* to = Side(1 - unit.fSide);
    // Ownership passes through this pointer. When the old side yields nothing, the other side
    // takes nothing.
    TacticalUnitPtr owned = from->RemoveUnit(unit);
    if (owned) to->TakeUnit(std::move(owned));
}

// ---- routing, rallying and works ------------------------------------------------------------

void TTacticalBattle::Flee(TTacticalUnit& unit) {
    // The distance of every cell to the nearest unit of the other side.
    std::vector<int> distance(static_cast<std::size_t>(fCellCount), 99);
    // Searches outwards from all enemy units at once, so each cell gets its steps to the nearest
    // one. Terrain, walls and units are ignored, and 99 remains when the enemy has no unit on the
    // field.
    std::deque<int> open;
    for (const TTacticalUnit* other : fUnits) {
        if (other->fSide != unit.fSide && other->IsOnField()) {
            distance[static_cast<std::size_t>(other->fCell)] = 0;
            open.push_back(other->fCell);
        }
    }
    std::array<int, kDirections> around{};
    while (!open.empty()) {
        const int c = open.front();
        open.pop_front();
        GetNeighbours(c, around);
        for (const int n : around) {
            if (n >= 0 && distance[static_cast<std::size_t>(n)] > distance[static_cast<std::size_t>(c)] + 1) {
                distance[static_cast<std::size_t>(n)] = distance[static_cast<std::size_t>(c)] + 1;
                open.push_back(n);
            }
        }
    }
    const auto& preference = kFleePreference[static_cast<std::size_t>(unit.fSide & 1)];
    while (unit.IsOnField()) {
        const int own = unit.fCell;
        // The unit's own cell is the first candidate, with preference 0. A neighbour must lie
        // farther from the enemy, or equally far in a direction with a preference above 0, to draw
        // the unit away.
        int choice = own;
        int choiceDistance = distance[static_cast<std::size_t>(own)];
        int choicePreference = 0;
        for (int d = 0; d < kDirections; ++d) {
            const int n = Neighbour(own, d);
            if (n < 0 || UnitAt(n) != nullptr) continue;
            const int dist = distance[static_cast<std::size_t>(n)];
            const int pref = preference[static_cast<std::size_t>(d)];
            if (dist > choiceDistance || (dist == choiceDistance && pref > choicePreference)) {
                choice = n;
                choiceDistance = dist;
                choicePreference = pref;
            }
        }
        if (choice == own) {
            // With no better cell and an enemy within 3 steps the unit is lost. Farther away it
            // just stays where it is. The distances are those from the start of the flight.
            if (distance[static_cast<std::size_t>(own)] <= 3) {
                // Cornered: the unit is cut down.
                if (fView != nullptr) fView->PlayAnimation(kRoutPicture, kRoutFrames, own);
                unit.TakeDamage(unit.fStrength, 0);
                unit.fState = kTacDestroyed;
                Lift(unit, kCellRemoved);
                CheckBattleEnd();
            }
            break;
        }
        // Out of moves or barred. MoveUnit renews the reach from what is left after each step, so
        // the flight ends here when the moves run out.
        if (ReachAt(choice) <= 0) break;
        MoveUnit(unit, choice);
        // The unit is not where it was sent: fire has destroyed it, or it has left over its rear
        // edge.
        if (unit.fCell != choice) break;
    }
    PostNextMove();
}

void TTacticalBattle::RallyUnit(TTacticalUnit& general, TTacticalUnit& unit) {
    if (TArmyTacUnit* army = AsArmy(unit)) {
        const int level = general.fLevel;
        if (unit.fState == kTacRouted) {
            // The chance is 50 percent plus 10 per level, so 70 for a general of level 2. A unit
            // of strength 100 comes back with morale 30, one of strength 15 with 15, because
            // morale may not exceed strength. The general's turn is spent even on a failure.
            if (GameRandom() % 100 < level * 10 + 50) {
                unit.fState = kTacNormal;
                army->fMorale = std::min(unit.fStrength / 10 + 20, unit.fStrength);
            }
        } else if (unit.IsNormal()) {
            // A level-2 general gives a unit of strength 100 another 5 x 10 = 50 morale, up to its
            // strength.
            army->fMorale = std::min(army->fMorale + (level + 3) * (unit.fStrength / 10), unit.fStrength);
        }
    }
    PostNextMove();
    if (fView != nullptr && unit.IsOnField()) fView->RedrawCell(unit.fCell);
}

void TTacticalBattle::BuildEarthworks(TTacticalUnit& engineer, int cell) {
    if (!engineer.IsOnField() || !IsCell(cell) || UnitAt(cell) != nullptr) return;
    int direction = -1;
    for (int d = 0; d < kDirections && direction < 0; ++d) {
        // The direction both proves that the cell is adjacent and names the side on which the
        // segment goes.
        if (Neighbour(engineer.fCell, d) == cell) direction = d;
    }
    if (direction < 0) return;
    // Each of the two cells gets the segment on their common side. The segments are the
    // cells' works bits alone: the works level, which shelters from fire at a distance, is
    // the earthworks a holding unit starts on.
    auto mark = [](TacticalGrid& g, int bit) {
        // Looked up before the new bit is set. The first segment sets the mark for one; a further
        // one replaces that mark with the one for two, which ClassifyCell reads to refuse more
        // digging.
        const bool had = (g.worksBits & kWorksSideBits) != 0;
        g.worksBits = static_cast<uint8_t>(g.worksBits | (1u << bit));
        if (had) {
            g.worksBits = static_cast<uint8_t>((g.worksBits & ~kWorksOneSegment) | kWorksSecondSegment);
        } else {
            g.worksBits = static_cast<uint8_t>(g.worksBits | kWorksOneSegment);
        }
    };
    mark(Cell(engineer.fCell), direction);
    // The common side seen from the other cell is the opposite direction: a segment on side 1 here
    // is on side 4 there.
    mark(Cell(cell), (direction + 3) % kDirections);
    // The engineer steps in as any unit moves (the enemy may fire on it), unanimated, and
    // whatever its moves left: digging ends its turn.
    StepAlong(engineer, {cell}, false);
    engineer.fMovesLeft = 0;
    // Copes with an engineer that the enemy's fire has just taken off the field: the reach is then
    // -1 everywhere.
    ComputeReach(engineer);
    PostNextMove();
}

void TTacticalBattle::DemolishWall(TTacticalUnit& engineer, int cell) {
    if (IsCell(cell) && Cell(cell).works > 1) {
        TacticalGrid& g = Cell(cell);
        // The charge grows by 250 with each unit type number and has a random part of up to 399.
        // For type 24 it is 400 to 799, so a fresh wall of 500 may survive it.
        const int left = g.wallStrength - (250 * engineer.fKind - 5600 + GameRandom() % 400);
        g.wallStrength = static_cast<int16_t>(std::max(left, 0));
        // At works 0 the cell stops blocking both movement and direct fire.
        if (left <= 0) g.works = 0;
        if (fView != nullptr) fView->PlayAnimation(kExplosionPicture, kExplosionFrames, cell);
    }
    PostNextMove();
}

void TTacticalBattle::BeginSap(TTacticalUnit& engineer, int cell) {
    if (TArmyTacUnit* army = AsArmy(engineer); army != nullptr && engineer.IsOnField()) {
        // Marks the tunnel's start. From the next turn on, NextUnit sends the engineer to
        // ContinueSap for as long as fSapTarget is set.
        Cell(engineer.fCell).sapMark = 2;
        army->fSapTarget = cell;
    }
    PostNextMove();
}

void TTacticalBattle::ContinueSap(TTacticalUnit& engineer) {
    TArmyTacUnit* army = AsArmy(engineer);
    if (army == nullptr) {
        PostNextMove();
        return;
    }
    const int target = army->fSapTarget;
    // The tunnel is given up when its wall has already fallen to something else, and the engineer
    // takes orders again from its next turn.
    if (!IsCell(target) || Cell(target).works <= 1 || !engineer.IsOnField()) {
        army->fSapTarget = -1;
        PostNextMove();
        return;
    }
    // Up the column over the tunnel dug so far; the walk ends at row 0.
    for (int at = engineer.fCell;; at -= fRowWidth) {
        // There is no row above this one, so the target was not in the column and the tunnel is
        // dropped.
        if (Row(at) == 0) {
            army->fSapTarget = -1;
            break;
        }
        const int up = at - fRowWidth;
        // One cell is dug per turn, and the wall goes up on the turn after the last one. From row
        // 9 towards a wall in row 6 of the same column, the first turn marks row 8, the second row
        // 7, and the third finds the target next and sets its works to 0.
        if (up == target) {
            if (fView != nullptr) fView->PlayAnimation(kExplosionPicture, kExplosionFrames, target);
            Cell(target).works = 0;
            army->fSapTarget = -1;
            break;
        }
        if (Cell(up).sapMark == -1) {
            // Either value counts as dug, as only -1 means untouched.
            Cell(up).sapMark = Row(up) % 2 == 0 ? 1 : 0;
            break;
        }
    }
    PostNextMove();
}

void TTacticalBattle::ClearSapMarks(int cell) {
    // Follows the tunnel upwards from the given cell and stops at the first cell without a mark.
    for (int at = cell; IsCell(at) && Cell(at).sapMark != -1; at -= fRowWidth) {
        Cell(at).sapMark = -1;
        if (Row(at) == 0) break;
    }
}

// ---- the end ------------------------------------------------------------------------------------

void TTacticalBattle::CheckBattleEnd() {
    // The first result stands. This only notes it and informs the view; the next move posted by
    // the caller carries it out.
    if (fResult != kBattleRunning) return;
    std::array<bool, 2> standing{};
    for (const TTacticalUnit* unit : fUnits) {
        // Routed units do not hold the field: a side with nothing else left is beaten even while
        // they are still on it.
        if (unit->IsNormal() && unit->IsOnField()) standing[static_cast<std::size_t>(unit->fSide & 1)] = true;
    }
    if (standing[0] && standing[1]) return;
    // When neither side stands, side 1 wins.
    fResult = standing[0] ? kSide0Won : kSide1Won;
    if (fView != nullptr) ShowBattleEnd();
}

void TTacticalBattle::DefenderHolds() {
    // Leaves a result alone that CheckBattleEnd has just found.
    if (fResult != kBattleRunning) return;
    fResult = kSide1Won;
    // Whoever watches learns how it ended, as when one side is beaten.
    if (fView != nullptr) ShowBattleEnd();
}

std::string TTacticalBattle::CasualtyText(int side) const {
    const IBattleReportWorld& world = GameReportWorld();
    const TTacticalPlayer* player = Side(side);
    int lost = 0;
    for (int i = 0; i < player->UnitCount(); ++i) {
        if (player->UnitAt(i)->fState == kTacDestroyed) ++lost;
    }
    std::string text = ExpandTextTemplate("[1]'s Casualties:\n", {world.CountryName(player->Owner())});
    // Only destroyed units are counted: a side whose units all stand, however worn, has
    // lost no unit, though it has had casualties.
    if (lost == 0) return text + "no units lost";
    return text + std::to_string(lost) + (lost == 1 ? " unit lost" : " units lost");
}

void TTacticalBattle::ShowBattleEnd() {
    // Needs a view; the callers test for one.
    const IBattleReportWorld& world = GameReportWorld();
    const bool humanWon = (fResult == kSide0Won && Side(0)->IsHuman()) || (fResult == kSide1Won && Side(1)->IsHuman());
    // An unknown local power, below 0, takes the first picture of the row.
    const int16_t local = std::max<int16_t>(world.LocalPower(), 0);
    TBattleEndTexts texts;
    texts.picture = static_cast<int16_t>((humanWon ? kWonPicture : kLostPicture) + local);
    // Adds 2 when a person won and 3 when side 0 is played by the computer. A person attacking
    // gets entry 3 for a victory and 1 for a defeat; a person defending gets 6 and 4.
    const int entry = kEndTitleEntry + (humanWon ? 2 : 0) + (Side(0)->IsHuman() ? 0 : 3);
    texts.title = GetGameString(kBattleTextList, static_cast<int16_t>(entry));
    const std::string place = world.ProvinceName(fProvince);
    const std::string owner = world.CountryName(world.ProvinceOwner(fProvince));
    texts.location = ExpandTextTemplate(GetGameString(kBattleTextList, kPlaceEntry), {place, owner});
    texts.info = CasualtyText(0) + "\n\n" + CasualtyText(1);
    fView->ShowBattleEnd(texts);
    fView->Redraw();
}

// ---- a person's side ----------------------------------------------------------------------------

int TTacticalBattle::ClassifyCell(int cell) const {
    // Decides what a click would do, without doing it. The special actions of engineers and
    // generals on neighbouring cells are tested before movement, because an empty neighbour could
    // otherwise only be moved to.
    const TTacticalPlayer* side = Side(fSideToMove);
    if (side == nullptr || !side->IsHuman() || !IsCell(cell)) return kTacClickNotYours;
    if (fStarted == 0) return IsDeployColumn(cell) ? kTacClickDeploy : kTacClickNotDeployable;
    const TTacticalUnit* current = fCurrent;
    if (current == nullptr || !current->IsOnField()) return kTacClickNone;
    const int unitClass = current->UnitClass();
    const TTacticalUnit* there = UnitAt(cell);
    const bool neighbour = IsNeighbour(current->fCell, cell);
    if (unitClass == kClassEngineer && neighbour) {
        const TacticalGrid& g = Cell(cell);
        if (g.works >= 2) return kTacClickDemolish;
        // Digging needs an empty cell that has no segment yet, and neither of the two cells may
        // already have its second.
        const bool second = ((Cell(current->fCell).worksBits | g.worksBits) & kWorksSecondSegment) != 0;
        if (!second && there == nullptr && (g.worksBits & kWorksOneSegment) == 0) return kTacClickEarthworks;
    }
    if (unitClass == kClassGeneral && neighbour && there != nullptr && there->fSide == current->fSide) return kTacClickRally;
    if (there == nullptr && ReachAt(cell) > 0) return kTacClickMove;
    // Engineers get no attack on enemy units; their work on walls was settled above.
    if (there != nullptr && there->fSide != current->fSide && unitClass != kClassEngineer) {
        if (!CanAttack(*current, cell)) return kTacClickNone;
        return neighbour ? kTacClickMelee : kTacClickFire;
    }
    return kTacClickNone;
}

void TTacticalBattle::ClickCell(int cell) {
    // Between a unit's action and the next move nothing is taken.
    if (fResult != kBattleRunning || (fStarted != 0 && fMoving == 0) || fCurrent == nullptr) return;
    fLastClick = ClassifyCell(cell);
    TTacticalUnit& current = *fCurrent;
    switch (fLastClick) {
    case kTacClickDeploy: PlaceUnit(current, cell); break;
    case kTacClickMove: MoveUnitTo(current, cell); break;
    case kTacClickFire:
    case kTacClickMelee: AttackCell(current, cell); break;
    case kTacClickEarthworks: BuildEarthworks(current, cell); break;
    // ClassifyCell answers with a rally only when a unit stands on the cell, so UnitAt is not null
    // here.
    case kTacClickRally: RallyUnit(current, *UnitAt(cell)); break;
    case kTacClickDemolish: DemolishWall(current, cell); break;
    default: break;
    }
}

int16_t TTacticalBattle::CursorForCell(int cell) const {
    // Asks the same question as ClickCell, so the cursor shows what a click would do. An enemy
    // that the current unit cannot attack gets a cursor of its own.
    switch (ClassifyCell(cell)) {
    case kTacClickNone: {
        const TTacticalUnit* there = UnitAt(cell);
        return there != nullptr && there->fSide != fSideToMove ? kTacCursorEnemy : kTacCursorNone;
    }
    case kTacClickNotYours:
    case kTacClickNotDeployable: return kTacCursorNotYours;
    case kTacClickDeploy: return kTacCursorDeploy;
    case kTacClickMove: return kTacCursorMove;
    case kTacClickFire: return kTacCursorFire;
    case kTacClickEarthworks: return kTacCursorEarthworks;
    case kTacClickRally: return kTacCursorRally;
    case kTacClickDemolish: return kTacCursorDemolish;
    case kTacClickMelee: return kTacCursorMelee;
    default: return kTacCursorNone;
    }
}

void TTacticalBattle::DoCommand(int32_t command) {
    // Automatic play and retreat are taken during deployment as well; the two commands further
    // down are refused until the battle has started.
    if (command == MakeId("auto")) {
        if (TTacticalPlayer* side = Side(fSideToMove)) side->PlayAutomatically();
        return;
    }
    if (command == MakeId("retr")) {
        Retreat();
        return;
    }
    if (command != MakeId("done") && command != MakeId("targ")) return;
    if (fStarted == 0) {
        if (fView != nullptr) fView->ShowMessage(kDeployingRefusal);
        return;
    }
    if (command == MakeId("done")) {
        // Ignored between a unit's action and the next move, as clicks are.
        if (fMoving != 0) PostNextMove();
    } else {
        CycleTarget();
    }
}

void TTacticalBattle::Retreat() {
    const TTacticalPlayer* side = Side(fSideToMove);
    if (fResult != kBattleRunning || side == nullptr || !side->IsHuman()) return;
    // The side that gives up loses at once, whatever is left of it. The posted move then applies
    // the result.
    fResult = fSideToMove == 0 ? kSide1Won : kSide0Won;
    if (fView != nullptr) ShowBattleEnd();
    PostNextMove();
}

void TTacticalBattle::CycleTarget() {
    if (fView == nullptr || fCurrent == nullptr) return;
    TTacticalUnit& current = *fCurrent;
    const int count = static_cast<int>(fUnits.size());
    const auto at = std::find(fUnits.begin(), fUnits.end(), current.fTarget);
    // The search goes on behind the last target and comes back to it at the end, so repeated
    // commands visit every enemy in reach, and a single one is found again each time. Without a
    // last target it begins at index 0.
    const int from = at != fUnits.end() ? static_cast<int>(at - fUnits.begin()) : count - 1;
    for (int step = 1; step <= count; ++step) {
        TTacticalUnit* unit = fUnits[static_cast<std::size_t>((from + step) % count)];
        if (unit->fSide != current.fSide && unit->IsNormal() && unit->IsOnField() && CanAttack(current, unit->fCell)) {
            current.fTarget = unit;
            fView->HighlightCell(unit->fCell);
            return;
        }
    }
    current.fTarget = nullptr;
    fView->PlaySound(kNoTargetSound);
}

// ---- the next-move command ----------------------------------------------------------------------

namespace {

void RunNextMove(const std::shared_ptr<TacticalBattleLink>& link) {
    // The battle may have been freed while the move was waiting; its destructor has then cleared
    // the pointer.
    if (link && link->battle != nullptr) link->battle->NextMove();
}

} // namespace

void TNextMoveCommand::DoIt() { RunNextMove(fLink); }

void TNextMoveCommand::Post(const std::shared_ptr<TacticalBattleLink>& link) {
    if (gApplication != nullptr) {
        auto* command = new TNextMoveCommand();
        command->ICommand(kNextMoveCommand, gApplication);
        // The command keeps its own share of the link, so the link is still there to be asked when
        // the battle is not.
        command->fLink = link;
        command->fPostGroup = RunningGameGroup(); // it ends with the game
        gApplication->DispatchCommand(command);
        return;
    }
    // Without an application the loop still takes one move per pass.
    plat::Loop().postInGroup(RunningGameGroup(), [link] { RunNextMove(link); });
}
