// The whole saved game, loaded into a headless game (ReadSavedGame from memory, as a
// load from a file reads it through its stream). The running game is a new game on a
// generated world, made with the program's own factory and country classes (the map, the
// ocean, the diplomacy manager and the countries are real, the managers that do not exist
// yet are stand-ins). A load that is refused must leave the
// running game exactly as it was: its serial number and its saved form do not change. A
// load that succeeds is followed by a load of the first game's save, so every input meets
// the same game.
//
// With KV_FUZZ_WRITE_GAME set to a path, the running game is also saved there: that is
// how this target's seed was made.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../framework/MemoryInput.h"
#include "ai/AutoGreatPower.h"
#include "economy/GreatPower.h"
#include "services/Preferences.h"
#include "engine/SavedGame.h"
#include "engine/PhaseStep.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "support/plat/ScopedHeadless.h"
#include "port/plat/ByteBuffer.h"
#include "FuzzGame.h"
#include "FuzzSupport.h"

namespace {

using kvfuzz::HeldSteps;

std::vector<std::uint8_t> SaveRunningGame() {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 16);
    WriteSavedGame(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

bool Load(const std::vector<std::uint8_t>& bytes) {
    kvfuzz::MemoryInput memory(bytes.data(), bytes.size());
    return ReadSavedGame(memory.Stream());
}

struct Game {
    Game() {
        gPlayerNationName = "Ruritania";
        kvfuzz::MakeGame(steps);
        gSaveGameName = "Fuzz";
        saved = SaveRunningGame();
        running = saved;
        kvfuzz::FinishInput();
    }

    HeldSteps steps;
    // The first game's save, and the saved form of the game running now.
    std::vector<std::uint8_t> saved;
    std::vector<std::uint8_t> running;
};

Game& TheGame() {
    static Game game;
    return game;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_GAME", TheGame().saved);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = TheGame();
    const std::uint32_t serial = gSimMgr->GameSerial();
    if (Load(std::vector<std::uint8_t>(data, data + size))) {
        if (!Load(game.saved)) std::abort(); // the first game's save no longer loads
        game.running = SaveRunningGame();
    } else if (gSimMgr->GameSerial() != serial || SaveRunningGame() != game.running) {
        std::abort(); // a refused load changed the running game
    }
    kvfuzz::FinishInput();
    return 0;
}
