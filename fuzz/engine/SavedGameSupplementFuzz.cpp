// The saved game's supplement (engine/SavedGameSupplement.h), the block after the last
// record: the input is the supplement, loaded behind the good records of a headless game's
// save (ReadSavedGame from memory), so every input reaches the supplement's reader. The
// running game is a new game on a generated world with computer powers (their history and
// planning figures), the real map (the units' lists) and diplomacy (wars declared). A load
// that is refused must leave the running game exactly as it was: its serial number and its
// saved form do not change. A load that succeeds must save again to a game that loads, and
// is followed by a load of the first game's save, so every input meets the same game.
//
// With KV_FUZZ_WRITE_SUPPLEMENT set to a path, the running game's supplement is written
// there: that is how this target's seeds were made (the first before a computer power's part
// carried its missions' links to the navy).

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../framework/MemoryInput.h"
#include "ai/AutoGreatPower.h"
#include "engine/PhaseStep.h"
#include "engine/SavedGame.h"
#include "engine/SavedGameSupplement.h"
#include "engine/SimMgr.h"
#include "port/plat/ByteBuffer.h"
#include "services/Preferences.h"
#include "support/plat/ScopedHeadless.h"
#include "FuzzGame.h"
#include "FuzzSupport.h"

namespace {

using kvfuzz::HeldSteps;

template <typename Write> std::vector<std::uint8_t> Written(Write&& write) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 16);
    write(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

std::vector<std::uint8_t> SaveRunningGame() { return Written([](TStream& stream) { WriteSavedGame(stream); }); }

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
        supplement = Written([](TStream& stream) { WriteSupplement(stream); });
        if (supplement.size() > saved.size()) std::abort();
        records.assign(saved.begin(), saved.end() - static_cast<std::ptrdiff_t>(supplement.size()));
        running = saved;
        kvfuzz::FinishInput();
    }

    HeldSteps steps;
    // The first game's save, its records (with the header) and its supplement, and the
    // saved form of the game running now.
    std::vector<std::uint8_t> saved;
    std::vector<std::uint8_t> records;
    std::vector<std::uint8_t> supplement;
    std::vector<std::uint8_t> running;
};

Game& TheGame() {
    static Game game;
    return game;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_SUPPLEMENT", TheGame().supplement);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Game& game = TheGame();
    const std::uint32_t serial = gSimMgr->GameSerial();
    std::vector<std::uint8_t> file = game.records;
    file.insert(file.end(), data, data + size);
    if (Load(file)) {
        // What was taken saves to a game that loads again.
        if (!Load(SaveRunningGame())) std::abort();
        if (!Load(game.saved)) std::abort(); // the first game's save no longer loads
        game.running = SaveRunningGame();
    } else if (gSimMgr->GameSerial() != serial || SaveRunningGame() != game.running) {
        std::abort(); // a refused load changed the running game
    }
    kvfuzz::FinishInput();
    return 0;
}
