#pragma once
// The land tactical battle: fought over a province between the stack that attacks it
// (side 0) and the units that defend it (side 1), on a field of 15 rows of 29 cells whose
// terrain comes from a battle map table ("data/001.tab", ...). A town wall, when the
// fortification level asks for one, stands on the wall column with its gate in row 7.
// When the battle ends it hands the result to its owner, the army manager, which resumes
// the land phase.

#include <cstdint>
#include <string>
#include <vector>

#include "military/TacticalBattle.h"

class TArmyPlayer;
class TArmyStack;

inline constexpr int kLandFieldRows = 15;
inline constexpr int kLandFieldWidth = 29;
inline constexpr int kLandFieldCells = kLandFieldRows * kLandFieldWidth; // 435

// The wall's strength by fortification level 0..4.
int16_t WallStrength(int level);

// Who takes a land battle's result.
class ILandBattleOwner {
public:
    virtual ~ILandBattleOwner() = default;
    // May free the battle.
    virtual void EndTacticalBattle(TArmyStack* attacker, TArmyStack* defender, bool attackerWon, int16_t province) = 0;
};

class TArmyBattle : public TTacticalBattle {
    KV_DECLARE_CLASS(TArmyBattle)

public:
    TArmyBattle() = default;

    // The battle of the two sides (the battle frees them) over the province, on battle map
    // `map` (0-based) with fortification level `level`; the result goes to `owner` (none:
    // the battle just ends).
    void Init(TArmyPlayer* side0, TArmyPlayer* side1, int map, int level, int16_t province,
              ILandBattleOwner* owner = nullptr);
    // Reads the map's table and lays out the field; a table that is missing or malformed
    // gives open ground (false, with a debug line saying why); the wall stands either way.
    bool LoadBattleMap(int map, int level);
    // Lays out the field from the table: the rightmost usable columns of each map row fill
    // the field's columns (the rest stay open ground), and with a level the wall column
    // gets the works and the wall. Refused (false, the field untouched, `error` says why)
    // when the table fails CheckBattleMap.
    bool ApplyBattleMap(const std::vector<uint8_t>& table, int level, std::string& error);

    // Only an empty cell of the side's deployment columns, on passable ground below row 0;
    // a unit that held its ground on the map starts dug in when there is no wall.
    bool PlaceUnit(TTacticalUnit& unit, int cell) override;
    void EndBattle(bool side0Won) override;

    bool IsOver() const { return fOver; }

private:
    ILandBattleOwner* fOwner = nullptr; // not owned
    bool fOver = false;
};
