/*
 * Sets up a land battle on top of the general tactical battle and reports how it ended. Init lets
 * the base build the cells and sides first, because the number of usable columns comes from the
 * longest range among the units and the map is laid out by it. PlaceUnit then fills the deployment
 * columns until the base starts the fight, and EndBattle passes both stacks and the result to the
 * owner.
 */
#include "military/TacticalArmyBattle.h"

#include <array>
#include <cstddef>

#include "services/AssetService.h"
#include "services/Services.h"
#include "framework/Random.h"
#include "military/TacticalMap.h"
#include "military/TacticalPlayer.h"
#include "military/TacticalView.h"
#include "port/plat/DebugLog.h"

KV_IMPLEMENT_CLASS(TArmyBattle, TTacticalBattle)

int16_t WallStrength(int level) {
    static constexpr std::array<int16_t, 5> kStrength = {0, 0, 500, 750, 1000};
    return level >= 0 && level <= 4 ? kStrength[static_cast<std::size_t>(level)] : int16_t{0};
}

void TArmyBattle::Init(TArmyPlayer* side0, TArmyPlayer* side1, int map, int level, int16_t province,
                       ILandBattleOwner* owner) {
    TTacticalBattle::Init(side0, side1, kLandFieldCells, kLandFieldWidth);
    fProvince = province;
    fOwner = owner;
    LoadBattleMap(map, level);
    fFortification = level;
}

bool TArmyBattle::LoadBattleMap(int map, int level) {
    const std::string name = BattleMapTableName(map);
    std::vector<uint8_t> table;
    std::string error;
    bool loaded = false;
    if (!ReadDataTable(name, table)) {
        plat::DebugLog("Battle: the table %s cannot be read; the field is open ground.\n", name.c_str());
    } else if (!ApplyBattleMap(table, level, error)) {
        plat::DebugLog("Battle: %s is refused: %s The field is open ground.\n", name.c_str(), error.c_str());
    } else {
        loaded = true;
    }
    // Without its map the battle is fought on open ground, behind the same wall.
    if (!loaded) ApplyBattleMap(OpenBattleMap(), level, error);
    // Music starts whether or not the map was loaded.
    if (ISoundPlayer* sound = Services().soundPlayer) sound->PlayMusic(static_cast<int16_t>(GameRandom() % 3 + 3));
    return loaded;
}

bool TArmyBattle::ApplyBattleMap(const std::vector<uint8_t>& table, int level, std::string& error) {
    error = CheckBattleMap(table);
    if (!error.empty()) return false;
    const int usable = fUsableColumns;
    for (int row = 0; row < kLandFieldRows; ++row) {
        for (int column = 0; column < kLandFieldWidth; ++column) {
            // With 25 usable columns, field column 0 takes the map's column kBattleMapColumns - 25
            // and field column 24 its last one; columns 25 to 28 become open ground.
            Cell(row * fRowWidth + column).terrain =
                column < usable ? BattleMapTerrain(table, row, kBattleMapColumns - usable + column) : std::uint8_t{kFieldOpen};
        }
    }
    // The wall runs through every row, the gate's included: movement lets units through there by
    // the gate's cell number, not by a gap in the works.
    if (level != 0) {
        for (int row = 0; row < kLandFieldRows; ++row) {
            TacticalGrid& g = Cell(row * fRowWidth + WallColumn());
            g.works = level;
            g.wallStrength = WallStrength(level);
        }
    }
    return true;
}

bool TArmyBattle::PlaceUnit(TTacticalUnit& unit, int cell) {
    if (fStarted != 0 || unit.fSide != fSideToMove || unit.IsOnField()) return false;
    if (!IsDeployColumn(cell) || Row(cell) == 0 || UnitAt(cell) != nullptr || Cell(cell).terrain >= kFieldWater) {
        return false;
    }
    Put(unit, cell);
    const auto* army = dynamic_cast<const TArmyTacUnit*>(&unit);
    // Works of level 1 shelter the unit without closing the cell, since movement and line of fire
    // treat only works of 2 or more as a wall.
    if (army != nullptr && army->fHolding != 0 && fFortification == 0) {
        Cell(cell).works = 1;
        if (fView != nullptr) {
            std::array<int, 6> around{};
            GetNeighbours(cell, around);
            for (const int n : around) {
                if (n >= 0) fView->RedrawCell(n);
            }
        }
    }
    if (fView != nullptr) fView->RedrawCell(cell);
    // Comes last, because it may hand over to the other side or start the battle.
    AfterPlacement(*Side(fSideToMove));
    return true;
}

void TArmyBattle::EndBattle(bool side0Won) {
    // The base records the result before the owner hears of it.
    TTacticalBattle::EndBattle(side0Won);
    fOver = true;
    if (ISoundPlayer* sound = Services().soundPlayer) sound->StopMusic();
    if (fOwner == nullptr) return;
    auto* attacker = static_cast<TArmyPlayer*>(Side(0));
    auto* defender = static_cast<TArmyPlayer*>(Side(1));
    // The owner may free this battle: nothing follows.
    fOwner->EndTacticalBattle(attacker->Stack(), defender->Stack(), side0Won, fProvince);
}
