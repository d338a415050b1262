#pragma once
// The army manager: the land armies between the player's orders and the next turn.
//
// In army mode the map views hand clicks and cursor questions to the manager, which selects
// a province, gives move and attack orders to the units standing there and charges the
// great power's transport allowance for moves beyond the neighbouring provinces. Once per
// turn, in the land phase, every unit that has a destination joins the stack of its owner
// and destination; the stacks are resolved one after another (a plain move, the capture of
// an empty province, or an automatic battle with its report), destroyed units leave the
// map and captured provinces pass to their new owners.
//
// The manager keeps its own table of province owners for the phase: a province taken by a
// stack belongs to the taker for the rest of the phase, and the map follows only when the
// phase ends; TMapMgr::TransferProvince reports every change through SetProvinceOwner.
// Outside the phase the owners are the map's.

#include <array>
#include <cstdint>

#include "services/Services.h"
#include "framework/Object.h"
#include "map/MapRecords.h"
#include "military/ArmyStack.h"
#include "military/BattleReportStore.h"
#include "military/TacticalArmyBattle.h"

class IBattleReportWorld;
class TStream;

// The codes of a click in army mode; each has its action and its cursor.
enum ArmyClickCode : int16_t {
    kArmyClickNothing = 0,
    kArmyClickNotAllowed = 1,
    kArmyClickOwnCity = 2,
    kArmyClickFriendlyNeighbour = 3,
    kArmyClickFriendlyFar = 4,
    kArmyClickEnemyInReach = 5,
    kArmyClickMarker = 6,
    kArmyClickSelectedCity = 7,
    kArmyClickForeignCity = 8,
};

// The map cursor of a click code, with or without a selected province (0 the plain arrow).
int16_t ArmyClickCursor(int16_t code, bool selected);

// The marker bytes of an army marker tile.
inline constexpr TTileMarker kMarkerArmyMove = 0;
inline constexpr TTileMarker kMarkerArmyAttack = 1;

// String list of the army's refusals.
inline constexpr int16_t kArmyMessageList = 10053;

// The screen of a tactical battle with a side played at this machine.
inline constexpr int16_t kTacticalBattleScreen = 3800;

class TArmyMgr : public TObject, public IArmyMgr, public ILandPhase, public ILandBattleOwner {
    KV_DECLARE_CLASS(TArmyMgr)

public:
    // Reports are titled and flagged from the running game.
    TArmyMgr();
    // Reports are titled and flagged from `world` (not owned; it outlives the manager).
    explicit TArmyMgr(const IBattleReportWorld& world);
    TArmyMgr(const TArmyMgr&) = delete;
    TArmyMgr& operator=(const TArmyMgr&) = delete;
    ~TArmyMgr() override;

    // The phase owners follow the map; no province is selected.
    void Init();

    // --- IArmyMgr ---
    void DoLandBattlePhase() override { DoPhase(); }
    bool HasNewBattleReport() const override { return fReports.HasNewReport(); }
    void DeleteBattleReports() override { fReports.DeleteBattleReports(); }
    int32_t ProvinceArmyValue(int16_t province) const override;
    void SetProvinceOwner(int16_t province, int16_t owner) override;
    bool HasIdleMobileUnit(int16_t province) const override;
    int32_t BattleReportCount() const override { return fReports.Count(); }
    bool BattleReportAt(int32_t position, TBattleReportNews& report) const override;

    // --- ILandPhase ---
    int16_t PhaseOwner(int16_t province) const override;

    // --- the land phase ---
    // On a network client only the next phase step is asked for (the host resolves the
    // moves); otherwise the stacks are built and resolved, and the phase finishes.
    void DoPhase();
    void BuildStacks();
    void ResolveStacks();
    // Resolves one stack against the province; 0 when the phase goes on, 1 when a tactical
    // battle started and the phase waits for it (single-player games with tactical land
    // battles on, when a side is played at this machine).
    int ResolveMove(TArmyStack& stack, int16_t province);
    // The land battle of the two stacks (the manager keeps them) on the tactical field;
    // the battle screen only when a side is played at this machine.
    void StartTacticalBattle(TArmyStack* attacker, TArmyStack* defender, int16_t province);
    // The report, the result on the map and the experience, then the phase goes on (and
    // frees the battle).
    void EndTacticalBattle(TArmyStack* attacker, TArmyStack* defender, bool attackerWon, int16_t province) override;
    // The tactical battle in progress; null when none.
    TArmyBattle* TacticalBattle() const { return fBattle; }
    void FinishPhase();
    void EndPhase();
    void UpdateProvinceOwners();
    int32_t StackCount() const { return fStacks.GetCount(); }
    TArmyStack* StackAt(int32_t position) const { return fStacks.StackAt(position); }

    // --- the reports ---
    void StoreBattleReport(BattleReportRec& record) { fReports.StoreBattleReport(record); }
    const TBattleReportStore& Reports() const { return fReports; }

    // --- orders in army mode ---
    void SelectProvince(int16_t province);
    int16_t SelectedProvince() const { return fSelectedProvince; }
    bool MoveSelectedTo(int16_t province);
    int PayTransportCost(int16_t province);
    void OrderMove(int16_t province, int16_t code);
    int OrderAttack(int16_t province);
    void CancelMovesInto(int16_t tile);
    void SetIdleUnitsOrder(int32_t order);
    int HoldBackUnitOfClass(int16_t unitClass, int16_t province);
    int ReleaseUnitOfClass(int16_t unitClass, int16_t province);
    void WakeLaterUnits(int16_t country);
    int16_t NextProvinceWithIdleUnits(int16_t country) const;
    // The arms the idle movable units of the province need to be carried.
    int32_t TransportNeed(int16_t province) const;

    // --- clicks and cursors (mode: the tile quadrant 1..4, or the overview's click kind) ---
    int16_t ClassifyArmyClick(int16_t tile, int16_t mode) const;
    int16_t SelectionClickCode(int16_t tile, int16_t mode) const;
    int16_t ArmyCursor(int16_t tile, int16_t mode) const;
    // A click with no province selected / with one selected; true when the click carried an
    // action (codes 2..8), false when it fell on nothing or on a move that is not allowed.
    bool HandleClick(int16_t tile, int16_t mode);
    bool HandleSelectionClick(int16_t tile, int16_t mode);

    // A 16-bit count of reports, then each report.
    void WriteTo(TStream& stream) override;
    // Replaces the reports by those of the stream; a bad record is refused (a stream
    // failure) and the manager keeps what it had.
    void ReadFrom(TStream& stream) override;

private:
    // The strategic map screen holds a selection in its current mode (a civilian, a
    // province or a task force), as the map screen service answers. No screen: none.
    static bool ScreenHasSelection();
    // The country that controls `country`: its overlord for a colony or an empire member.
    static int16_t Controller(int16_t country);
    // `member`'s country is a member of `power`'s empire.
    static bool IsEmpireMemberOf(int16_t member, int16_t power);
    TArmyStack* FindStack(int16_t owner, int16_t destination) const;
    bool ExecuteClick(int16_t code, int16_t tile, bool selected);
    void MarkTile(int16_t tile, TTileMarker marker);
    void ShowArmyMessage(int16_t entry, int32_t first, int32_t second, int32_t third = 0) const;
    void ReportBattle(TArmyStack& attacker, TArmyStack& defender, bool attackerWon, int16_t province);
    // Land battles of the country are fought on the tactical field with this machine's player.
    static bool PlayedHere(int16_t country);
    bool WantsTacticalBattle(int16_t attacker, int16_t defender) const;
    // Frees the stacks and the battle of a finished tactical battle.
    void FreeTacticalBattle();

    const IBattleReportWorld& fWorld;
    TBattleReportStore fReports;
    TArmyStackList fStacks;
    int32_t fNextStack = 1;
    std::array<int16_t, kProvinceCount> fPhaseOwner{};
    bool fOwnersChanged = false;
    bool fInPhase = false; // from the building of the stacks to the owners' update
    // The tactical battle in progress (owned; null otherwise).
    TArmyStack* fBattleAttacker = nullptr;
    TArmyStack* fBattleDefender = nullptr;
    TArmyBattle* fBattle = nullptr;
    int16_t fSelectedProvince = -1;
};
