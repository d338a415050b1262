// A battle map table ("data/001.tab" of the data pack) laid out on a land battlefield as
// the battle does when it starts. A refused table leaves the field as it was; an accepted
// one gives every cell a terrain of 0..4.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "military/TacticalArmyBattle.h"
#include "military/TacticalPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> table(data, data + size);
    auto* battle = new TArmyBattle();
    battle->Init(new TArmyPlayer(), new TArmyPlayer(), 0, 0, -1);
    for (int cell = 0; cell < kLandFieldCells; ++cell) battle->Cell(cell).terrain = 1;
    std::string error;
    const bool accepted = battle->ApplyBattleMap(table, 2, error);
    for (int cell = 0; cell < kLandFieldCells; ++cell) {
        const int terrain = battle->Cell(cell).terrain;
        if (!accepted && terrain != 1) std::abort();
        if (terrain < 0 || terrain > 4) std::abort();
    }
    if (accepted != error.empty()) std::abort();
    battle->Free();
    return 0;
}
