#pragma once
// The tactical battle: a field of hexagonal cells on which two sides fight unit by unit,
// each unit acting in a fixed initiative order. TTacticalBattle holds the field and the
// rules (deployment, turn order, movement and zones of control, lines of fire, opportunity
// fire, attacks and their losses, routing and rallying, earthworks, town walls and their
// demolition, the end of the battle); the land battle (TArmyBattle) derives from it.
//
// A battle advances one unit at a time: every unit's action ends with PostNextMove, which
// posts a TNextMoveCommand (9002) to the application, and that command's NextMove gives the
// turn to the next unit. So the message loop keeps running between moves, and a test plays
// a battle by draining the loop.
//
// Geometry: cell = row x row width + column; odd rows are shifted half a cell to the right.
// Directions 0..5 are upper right, right, lower right, lower left, left, upper left. The
// "doubled x" of a cell is column x 2 + (row parity). Row 0 is never entered.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/Command.h"
#include "framework/Object.h"
#include "military/TacticalMap.h"
#include "military/TacticalUnit.h"

class ITacticalView;
class TTacticalBattle;
class TTacticalPlayer;

// ---- geometry ------------------------------------------------------------------------------

// The neighbour of `cell` in direction `direction` (0..5) on a field of `count` cells in
// rows of `width`; -1 outside the field.
int TacticalNeighbour(int cell, int direction, int width, int count);
int TacticalDoubledX(int cell, int width);
int TacticalHexDistance(int a, int b, int width);

// ---- the rule tables, by land unit class 0..9 and terrain 0..4 ----------------------------

inline constexpr int kImpassableCost = 999;
int TacticalMoveCost(int unitClass, int terrain);
float AttackTerrainFactor(int unitClass, int terrain);
float DefenceTerrainFactor(int unitClass, int terrain);
float MeleeFactor(int unitClass);
// By the defender's class and the works level 0..4.
float WorksFactor(int unitClass, int worksLevel);
// Artillery (classes 6 and 7) fires over obstacles; the rest need a clear line.
bool FiresDirectly(int unitClass);
// The sound of an attack by a land unit of the type.
int16_t AttackSound(int unitType);

// Land unit classes the rules name.
inline constexpr int kClassLightInfantry = 1;
inline constexpr int kClassLightCavalry = 4;
inline constexpr int kClassEngineer = 8;
inline constexpr int kClassGeneral = 9;
inline bool IsArtilleryClass(int unitClass) { return unitClass == 6 || unitClass == 7; }
inline bool IsCavalryClass(int unitClass) { return unitClass == 4 || unitClass == 5; }
inline bool IsGeneralUnitType(int type) { return type >= 27 && type <= 29; }

// ---- the field -----------------------------------------------------------------------------

// Works bits of a cell: bits 0..5 an earthwork on that side of the hex.
inline constexpr uint8_t kWorksSecondSegment = 0x40;
inline constexpr uint8_t kWorksOneSegment = 0x80;
inline constexpr uint8_t kWorksSideBits = 0x3F;

struct TacticalGrid {
    int32_t terrain = 0;          // 0..4; 4 is impassable
    TTacticalUnit* unit = nullptr; // not owned
    int32_t works = 0;            // 0 none, 1 earthworks, 2..4 a wall
    int16_t wallStrength = 0;
    int32_t sapMark = -1;         // -1 none, 2 a sap's start, 0 or 1 a tunnel segment
    uint8_t worksBits = 0;
};

// Results of a battle.
inline constexpr int kBattleRunning = 0;
inline constexpr int kSide0Won = 1;
inline constexpr int kSide1Won = 2;

// A battle that neither side can win (generals alone, sides holding out of each other's
// range) ends after this many rounds of turns, and the defender holds.
inline constexpr int kMostBattleRounds = 200;

// The cursors the field shows over a cell, by what a click there does (CursorForCell).
inline constexpr int16_t kTacCursorNone = 0;
inline constexpr int16_t kTacCursorRally = 1000;
inline constexpr int16_t kTacCursorDeploy = 1004;
inline constexpr int16_t kTacCursorMove = 1005;
inline constexpr int16_t kTacCursorNotYours = 1008;
inline constexpr int16_t kTacCursorFire = 1020;
inline constexpr int16_t kTacCursorMelee = 1021;
inline constexpr int16_t kTacCursorDemolish = 1022;
inline constexpr int16_t kTacCursorEarthworks = 1023;
inline constexpr int16_t kTacCursorEnemy = 1024;

// Click codes (ClassifyCell).
enum TacticalClickCode : int {
    kTacClickNone = 0,
    kTacClickNotYours = 1,
    kTacClickNotDeployable = 2,
    kTacClickDeploy = 3,
    kTacClickMove = 4,
    kTacClickFire = 5,
    kTacClickEarthworks = 7,
    kTacClickRally = 8,
    kTacClickDemolish = 9,
    kTacClickMelee = 10,
};

// The sides' shared pointer to a battle: commands still queued when the battle is freed
// find it cleared.
struct TacticalBattleLink {
    TTacticalBattle* battle = nullptr;
    bool pending = false; // a next-move command is queued
    bool ended = false;   // the result was applied: no move follows
};

class TTacticalBattle : public TObject {
    KV_DECLARE_CLASS(TTacticalBattle)

public:
    TTacticalBattle();
    TTacticalBattle(const TTacticalBattle&) = delete;
    TTacticalBattle& operator=(const TTacticalBattle&) = delete;
    // Frees both sides (and with them every wrapper).
    ~TTacticalBattle() override;

    // --- the operations a kind of battle may change ---
    // Fills the reach map (movement cost from the unit's cell, -1 unreachable), then the
    // threat map.
    virtual void ComputeReach(TTacticalUnit& unit);
    virtual void ComputeThreat(TTacticalUnit& unit);
    // Deployment: places the unit (nothing here; the land battle places).
    virtual bool PlaceUnit(TTacticalUnit& unit, int cell);
    virtual void MoveUnitTo(TTacticalUnit& unit, int cell);
    // A unit of the other side than `side` stands in either cell beside the neighbour in
    // that direction.
    virtual bool IsFlanked(int cell, int direction, int side) const;
    virtual void AttackCell(TTacticalUnit& unit, int cell);
    virtual void ResolveAttack(TTacticalUnit& unit, int cell);
    // A capture: the unit leaves its side for the other.
    virtual void TransferUnit(TTacticalUnit& unit);
    // Sets the result.
    virtual void EndBattle(bool side0Won);
    virtual void BeginSap(TTacticalUnit& engineer, int cell);
    virtual void ContinueSap(TTacticalUnit& engineer);
    virtual void ClearSapMarks(int cell);
    virtual void RallyUnit(TTacticalUnit& general, TTacticalUnit& unit);
    virtual void DemolishWall(TTacticalUnit& engineer, int cell);
    virtual void BuildEarthworks(TTacticalUnit& engineer, int cell);

    // Sets up the field of `count` cells in rows of `width` for the two sides (not owned
    // until then: the battle frees them); side 1 is to deploy first.
    void Init(TTacticalPlayer* side0, TTacticalPlayer* side1, int count, int width);
    void StartBattle();
    void SelectUnit(TTacticalUnit& unit);
    // Run by the next-move command: applies a result and ends the battle, or gives the
    // turn to the next unit. The battle may be freed when it returns.
    void NextMove();
    void NextUnit();
    void PostNextMove();
    void Flee(TTacticalUnit& unit);
    void MoveUnit(TTacticalUnit& unit, int cell);
    bool OpportunityFire(int cell);
    void CheckBattleEnd();

    // --- a person's side: clicks, cursors and toolbar commands ---
    int ClassifyCell(int cell) const;
    void ClickCell(int cell);
    int16_t CursorForCell(int cell) const;
    void DoCommand(int32_t command);
    void CycleTarget();
    // The person whose side is to move leaves the field: the battle ends as lost for that
    // side, its units keeping the strength they have.
    void Retreat();

    // --- the rules' questions ---
    bool LineOfFire(int from, int to, bool direct, int range) const;
    bool CanAttack(const TTacticalUnit& unit, int cell) const;
    // The cell of the wall column that the line from `from` to `target` crosses; -1 none.
    int WallOnLine(int target, int from) const;
    // The same when that cell is a wall (works level above 1); -1 otherwise.
    int WallCellOnLine(int target, int from) const;
    int HexDistance(int a, int b) const { return TacticalHexDistance(a, b, fRowWidth); }
    void GetNeighbours(int cell, std::array<int, 6>& out) const;
    int Neighbour(int cell, int direction) const {
        return IsCell(cell) ? fNeighbours[static_cast<std::size_t>(cell)][static_cast<std::size_t>(direction)] : -1;
    }
    bool IsNeighbour(int a, int b) const;
    // The cell lies where the side to move deploys (on land its two deployment columns).
    virtual bool IsDeployColumn(int cell) const;
    int Row(int cell) const { return cell / fRowWidth; }
    int Column(int cell) const { return cell % fRowWidth; }
    int DoubledX(int cell) const { return TacticalDoubledX(cell, fRowWidth); }
    bool IsCell(int cell) const { return cell >= 0 && cell < fCellCount; }
    // The gate of the wall: row 7 of the wall column.
    int GateCell() const { return 7 * fRowWidth + fUsableColumns - 7; }
    int WallColumn() const { return fUsableColumns - 7; }

    // --- state ---
    TacticalGrid& Cell(int cell) { return fCells[static_cast<std::size_t>(cell)]; }
    const TacticalGrid& Cell(int cell) const { return fCells[static_cast<std::size_t>(cell)]; }
    TTacticalUnit* UnitAt(int cell) const { return IsCell(cell) ? fCells[static_cast<std::size_t>(cell)].unit : nullptr; }
    int16_t ReachAt(int cell) const { return IsCell(cell) ? fReach[static_cast<std::size_t>(cell)] : int16_t{-1}; }
    // How far inside the fire of the nearest enemy of the unit last given its reach the
    // cell lies (0 outside); worked out when first asked for.
    int8_t ThreatAt(int cell);
    int32_t& ScoreAt(int cell) { return fScore[static_cast<std::size_t>(cell)]; }
    TTacticalPlayer* Side(int side) const { return fSides[static_cast<std::size_t>(side & 1)]; }
    TTacticalUnit* CurrentUnit() const { return fCurrent; }
    const std::vector<TTacticalUnit*>& Units() const { return fUnits; }
    int SideToMove() const { return fSideToMove; }
    bool Started() const { return fStarted != 0; }
    int Result() const { return fResult; }
    bool Moving() const { return fMoving != 0; }
    int UsableColumns() const { return fUsableColumns; }
    int CellCount() const { return fCellCount; }
    int RowWidth() const { return fRowWidth; }
    int Rounds() const { return fRounds; }
    int LastClickCode() const { return fLastClick; }
    ITacticalView* View() const { return fView; }
    void SetView(ITacticalView* view) { fView = view; }
    int16_t Province() const { return fProvince; }
    int FortificationLevel() const { return fFortification; }
    // Lifts the unit off its cell (to `where`, off the field) or puts it on one.
    void Lift(TTacticalUnit& unit, int where);
    void Put(TTacticalUnit& unit, int cell);

    // The side to move has finished deploying: the other side deploys, or the battle
    // starts.
    void HandOver();

protected:
    // The side to move has placed a unit: the next to place becomes current, or the other
    // side deploys, or the battle starts.
    void AfterPlacement(TTacticalPlayer& side);
    // The side has no free cell left where it deploys.
    virtual bool DeploymentFull(int side) const;
    // Walks the unit through the cells in order (each a neighbour of the one before): each
    // step is animated when asked and draws opportunity fire, which stops the walk; then
    // its moves left fall by the reach of where it stopped, it may leave the field from its
    // rear column, and its reach is worked out again.
    void StepAlong(TTacticalUnit& unit, const std::vector<int>& steps, bool animate);
    // Whether the unit, at the end of a move, leaves the field: on land in its side's rear
    // column when it is routed, when nobody watches or when its side lets it.
    virtual bool LeavesField(TTacticalUnit& unit);

    std::vector<TacticalGrid> fCells;
    ITacticalView* fView = nullptr; // not owned
    int fSideToMove = 1;
    int fStarted = 0;
    std::array<TTacticalPlayer*, 2> fSides{};
    TTacticalUnit* fCurrent = nullptr;
    std::vector<TTacticalUnit*> fUnits; // both sides' wrappers (owned by the sides)
    std::vector<int16_t> fReach;
    std::vector<int8_t> fThreat;
    TTacticalUnit* fThreatUnit = nullptr; // the threat map still to be worked out for it
    std::vector<std::array<int, 6>> fNeighbours; // of every cell, by direction
    std::vector<int32_t> fScore;
    int fUsableColumns = 0;
    int16_t fProvince = -1;
    int fCellCount = 0;
    int fRowWidth = 1;
    int fResult = kBattleRunning;
    int fMoving = 0;
    int fFortification = 0;
    int fLastClick = 0;
    int fRounds = 0;
    std::shared_ptr<TacticalBattleLink> fLink;

private:
    // The best level among the normal generals of the side on the field; -1 none.
    int BestGeneralLevel(int side) const;
    std::string CasualtyText(int side) const;
    void ShowBattleEnd();
    // A battle still undecided when nobody can act or the rounds run out: the defender
    // (side 1) holds.
    void DefenderHolds();
};

// The posted command that gives a battle its next move.
inline constexpr int32_t kNextMoveCommand = 9002;

class TNextMoveCommand : public TCommand {
    KV_DECLARE_CLASS(TNextMoveCommand)

public:
    TNextMoveCommand() = default;
    // NextMove of the battle, unless the battle is gone.
    void DoIt() override;
    // Makes the command for the battle and posts it to the application.
    static void Post(const std::shared_ptr<TacticalBattleLink>& link);

    std::shared_ptr<TacticalBattleLink> fLink;
};
