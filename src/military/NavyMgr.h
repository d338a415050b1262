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
// The naval phase itself (encounters, battles, merchant interception) is not fought yet:
// StartNavalPhase only clears the handled flags and ResolveEncounters does nothing.

#include <array>
#include <cstdint>
#include <functional>

#include "engine/Services.h"
#include "framework/Object.h"

class TAdmiral;
class TNavyBattle;
class TShip;
class TStream;
class TTaskForce;
class TZone;

// The map cursor of each naval action code (0 the plain arrow).
extern const std::array<int16_t, 17> kNavalCursorIds;
// The cursor of an action code; 0 outside the table.
int16_t NavalActionCursor(int16_t action);

class TNavyMgr : public TObject, public INavyMgr {
    KV_DECLARE_CLASS(TNavyMgr)

public:
    TTaskForce* fTaskForces = nullptr; // head of the list of ordered task forces
    int32_t fPhaseMarker = -1;
    TNavyBattle* fBattle = nullptr;    // the tactical naval battle being fought, or null

    TNavyMgr() = default;
    TNavyMgr(const TNavyMgr&) = delete;
    TNavyMgr& operator=(const TNavyMgr&) = delete;
    // Frees every task force, admiral and ship of its game.
    ~TNavyMgr() override;

    // Becomes the running navy (its lists become the globals) / stops being it.
    void Activate();
    void Deactivate();
    bool IsRunning() const;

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

    // --- the tactical naval battle ---
    // The battle of the two task forces on the tactical field (the first is side 0): a side
    // is the person's when its great power is played at this machine, the computer's
    // otherwise; with a person's side the battle screen shows it (and when no battle view
    // can be shown the computer fights both sides). The battle becomes the running one and
    // the second side starts deploying when the computer plays it. Answers the second
    // side's human flag. The battle goes on through the command queue; its end resumes the
    // naval phase (EndTacticalBattle).
    int StartTacticalBattle(TTaskForce* first, TTaskForce* second);
    // The sides have written the ships back: the naval phase resumes.
    void EndTacticalBattle();
    // Frees the running tactical battle, if any (its sides and their ship wrappers).
    void FreeTacticalBattle();

    // --- INavyMgr ---
    void StartNavalPhase(int16_t mode) override;
    void ResolveEncounters() override {}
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
    TShip* fShips = nullptr;       // the lists while the game is not running
    TAdmiral* fAdmirals = nullptr;
};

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
