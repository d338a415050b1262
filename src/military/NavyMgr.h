#pragma once
// The navy manager: one per game (gNavyMgr while its game runs). It owns its game's ships
// and admirals and the list of task forces that carry orders; it writes and reads the
// navy as a roster (the whole navy in the saved game, one country's in a network message)
// and answers the strategic map in navy mode.
//
// While the manager's game runs, its ship and admiral lists are the globals gShipList and
// gAdmiralList; when the game is taken out of the globals (a saved game read aside, a game
// being freed) the lists go back into the manager. A TNavyScope makes a manager the
// running one for a while, so a manager that is not running can still read, write and
// free its own ships.
//
// The naval step of the military phase (NavyPhase.cpp): StartNavalPhase gathers the loose
// ships into one-turn task forces, and ResolveEncounters runs the passes over the list:
// encounters of task forces at war and their battles, the orders carried out, merchant
// shipping intercepted, the one-turn task forces dissolved. A battle is fought at once by
// AutoResolveBattle (NavalAutoBattle.cpp) or on the tactical field (StartTacticalBattle);
// a tactical battle pauses the phase, and the end of the battle calls ResolveEncounters
// again, which goes on from the pair it had reached.

#include <array>
#include <cstdint>
#include <functional>

#include "services/GameObjects.h"
#include "services/Services.h"
#include "framework/Object.h"

class TAdmiral;
class TGreatPower;
class TNavyBattle;
class TShip;
class TStream;
class TTaskForce;
class TZone;

// The map cursor of each naval action code (0 the plain arrow).
extern const std::array<int16_t, 17> kNavalCursorIds;
// The cursor of an action code; 0 outside the table.
int16_t NavalActionCursor(int16_t action);

// What a raider did to a merchant shipment: its owner, the raider and the loss flags.
inline constexpr int32_t kRaidSunk = 1;
inline constexpr int32_t kRaidCaptured = 2;
struct RaidResult {
    int16_t raiderOwner = -1;
    TTaskForce* raider = nullptr;
    int32_t flags = 0;
};

// The string list of the merchant raid reports: 0 the shipment, 1 ships captured, 2 ships
// sunk, 3 the cargo seized.
inline constexpr int16_t kRaidTextList = 10044;
// An automatic sea battle ends without a winner after this many rounds.
inline constexpr int kMaxNavalBattleRounds = 500;

class TNavyMgr : public TObject, public INavyMgr, public IManagerSlot {
    KV_DECLARE_CLASS(TNavyMgr)

public:
    TTaskForce* fTaskForces = nullptr; // head of the list of ordered task forces
    int32_t fPhaseMarker = -1;
    TNavyBattle* fBattle = nullptr;    // the tactical naval battle being fought, or null
    // Tests stand in for the tactical battle with this: when set, a battle that would be
    // fought on the tactical field calls it instead of StartTacticalBattle (1: paused).
    std::function<int(TTaskForce* first, TTaskForce* second)> fTacticalStarter;

    TNavyMgr() = default;
    TNavyMgr(const TNavyMgr&) = delete;
    TNavyMgr& operator=(const TNavyMgr&) = delete;
    // Frees every task force, admiral and ship of its game.
    ~TNavyMgr() override;

    // Becomes the running navy (its lists become the globals) / stops being it.
    void Activate();
    void Deactivate();
    bool IsRunning() const;
    // The running game's navy is the active one (IManagerSlot).
    void TakeSlot() override { Activate(); }
    void LeaveSlot() override { Deactivate(); }

    // The whole navy's roster.
    void WriteTo(TStream& stream) override { WriteRoster(stream, -1); }
    void ReadFrom(TStream& stream) override { ReadRoster(stream, -1); }
    // Country -1: every ship, admiral and task force; else that great power's alone, with
    // ship positions counted among the roster's own ships.
    void WriteRoster(TStream& stream, int16_t country);
    // Reads the roster aside; only when every record is good does it replace the whole navy
    // (country -1) or that country's ships, admirals and task forces (placed at the head of
    // the lists). A bad record is a stream failure and changes nothing.
    void ReadRoster(TStream& stream, int16_t country);

    // 1 when the task force is (now) on the list; one with no ships is freed instead (0).
    int AddTaskForce(TTaskForce* force);
    // Takes the task force off the list (it stays alive).
    void UnlinkTaskForce(TTaskForce& force);
    void DeleteAllTaskForces();
    void DeleteNavyOf(int16_t country) override;
    // The arms the country's invading task forces aimed at the province carry (those lying
    // in `zone` when one is given).
    int32_t InvasionStrength(int16_t country, int16_t province, const TZone* zone) const;
    int32_t TaskForceCount() const;
    // The task force's place on the list (0 the head); -1 for one that is not on it.
    int32_t TaskForceIndex(const TTaskForce* force) const;
    // The task force at that place on the list; null outside it.
    TTaskForce* TaskForceAt(int32_t index) const;

    // --- the tactical naval battle ---
    // The battle of the two task forces on the tactical field (the first is side 0): a side
    // is the person's when its great power is played at this machine, the computer's
    // otherwise; with a person's side the battle screen shows it (and when no battle view
    // can be shown the computer fights both sides). The battle becomes the running one and
    // the second side starts deploying when the computer plays it. The battle goes on
    // through the command queue and its end resumes the naval phase (EndTacticalBattle), so
    // this answers 1 (the phase waits) unless the battle ended before the start returned.
    int StartTacticalBattle(TTaskForce* first, TTaskForce* second);
    // The sides have written the ships back: the naval phase resumes.
    void EndTacticalBattle();
    // Frees the running tactical battle, if any (its sides and their ship wrappers).
    void FreeTacticalBattle();
    // --- the naval phase (NavyPhase.cpp) ---
    // Stores the marker, gathers the loose ships and clears every handled flag.
    void StartNavalPhase(int16_t mode) override;
    // The passes of the phase; 1 when a tactical battle started and the phase waits for it
    // (the battle's end calls this again, which frees the battle and goes on at the pair
    // reached), 0 when the phase is done. A call that finishes a paused phase posts the
    // turn engine's next step itself.
    int ResolveEncounters() override;
    // Every loose ship joins a task force of its power and zone: damaged ships in a port
    // repair, the others escort in port or patrol for this turn at sea.
    void GatherLooseShips();
    // Merchant shipping of the trade notices met at the shipper's (pass 1) or the partner's
    // (pass 2) home port.
    void InterceptMerchants(int pass);
    // 1 when a raider found the shipment of `units` leaving `zone` (result filled).
    int TryInterceptShipment(RaidResult& result, TZone* zone, int16_t shipper, int16_t units);
    // The tactical battle, or the tests' stand-in for it.
    int BeginTacticalBattle(TTaskForce* first, TTaskForce* second);
    // The whole sea battle in one call, its report stored with the army's (NavalAutoBattle.cpp).
    // After `maxRounds` rounds the battle ends without a winner.
    void AutoResolveBattle(TTaskForce* first, TTaskForce* second, int maxRounds = kMaxNavalBattleRounds);
    // True while the phase waits for a tactical battle.
    bool PhasePaused() const { return fPaused; }

    // --- INavyMgr ---
    int32_t ShipCount() const override;
    ShipFacts ShipAt(int32_t index) const override;
    OffshoreFlagship FlagshipNear(int16_t power, int16_t province) const override;
    int32_t LandingCapacity(int16_t power, int16_t province) const override;

    // --- navy mode on the map ---
    // From the tile's marker alone.
    static int16_t SeaOverlayAction(int tile);
    static int16_t SeaTileCursor(int tile) { return NavalActionCursor(SeaOverlayAction(tile)); }
    // What a click would order the selected task force (0 with none selected).
    static int16_t NavyTileAction(int tile);
    static int16_t NavyCursorForTile(int tile);
    // A click on what the tile's marker shows, without an order: a foreign fleet icon opens
    // the report of that fleet, another zone's label selects that zone's fleet, the selected
    // zone's label opens the navy roster, an order marker the report of its task force.
    // 1 when one of these applied.
    int HandleClick(int tile);
    // A click with a task force selected: 0 when HandleClick took it; else the order the
    // tile stands for (patrol, sail, blockade, invade) is given and 1 answered, or 0 when
    // the tile stands for none.
    int HandleSelectionClick(int tile);

private:
    void FreeEverything();
    // One encounter pass (1, 2, 4 or 5) from the position reached; 1 when it paused.
    int RunEncounterPass(int pass);
    void CarryOutOrders(int pass);
    void DissolveOneTurnTaskForces();
    void InterceptShipment(int pass, TGreatPower& shipper, int16_t commodity, int16_t kind, int16_t units,
                           int16_t partner, int16_t price);

    // Where the passes are: the step (1..10) and, in an encounter pass, the positions in
    // the list of the outer task force and of the next inner one.
    int fStep = 0;
    int32_t fOuter = 0;
    int32_t fInner = 0;
    bool fPaused = false;
    // A tactical battle is being started; one that ends before its start returns does not
    // resume the phase (the phase has not paused for it yet).
    bool fStartingBattle = false;
    bool fBattleEndedAtStart = false;
    TShip* fShips = nullptr;       // the lists while the game is not running
    TAdmiral* fAdmirals = nullptr;
};

// A victory's experience `x`: the flagship's admiral gains x, each ship 3 x / ships (each
// capped at 499).
void AwardNavalExperience(TTaskForce& force, int32_t x);

// The navy of the running game; null when none.
extern TNavyMgr* gNavyMgr;

// Makes a navy manager the running one for the scope's lifetime.
class TNavyScope {
public:
    explicit TNavyScope(TNavyMgr& navy);
    ~TNavyScope();
    TNavyScope(const TNavyScope&) = delete;
    TNavyScope& operator=(const TNavyScope&) = delete;

private:
    TNavyMgr& fNavy;
    TNavyMgr* fPrevious;
};
