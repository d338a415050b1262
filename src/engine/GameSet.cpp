/*
 * Moves a whole game between the globals and a TGameSet, which holds plain pointers and frees
 * nothing itself. Taking clears each global as it is read, so one side holds the game at a time.
 * FreeGame relies on this to swap a parked set in, free it and swap the running game back.
 */
#include "engine/GameSet.h"

#include "engine/SimMgr.h"
#include "framework/Failure.h"
#include "framework/Object.h"

// Looks at the object pointers alone; FreeGame therefore tests moduleState separately.
bool TGameSet::Empty() const {
    if (simMgr != nullptr) {
        return false;
    }
    for (const TObject* m : managers) {
        if (m != nullptr) {
            return false;
        }
    }
    for (const TObject* c : countries) {
        if (c != nullptr) {
            return false;
        }
    }
    return true;
}

TGameSet TakeRunningGame() {
    TGameSet game;
    game.simMgr = gSimMgr;
    gSimMgr = nullptr;
    for (int k = 0; k < kGameManagerKinds; ++k) {
        game.managers[k] = GameManager(static_cast<GameManagerKind>(k));
        SetGameManager(static_cast<GameManagerKind>(k), nullptr);
    }
    for (int id = 0; id < kCountryCount; ++id) {
        game.countries[id] = CountryObject(id);
        SetCountryObject(id, nullptr);
    }
    game.moduleState = TakeGameStates();
    return game;
}

void InstallGame(TGameSet&& game) {
    if (gSimMgr != nullptr) {
        KV_FAIL_ASSERTION(); // a running game would be lost
    }
    gSimMgr = game.simMgr;
    for (int k = 0; k < kGameManagerKinds; ++k) {
        SetGameManager(static_cast<GameManagerKind>(k), game.managers[k]);
    }
    for (int id = 0; id < kCountryCount; ++id) {
        SetCountryObject(id, game.countries[id]);
    }
    PutGameStates(std::move(game.moduleState));
    // Clears the caller's pointers, so the same objects cannot be installed or freed again through
    // this set.
    game = TGameSet{};
}

void FreeGame(TGameSet&& game) {
    if (game.Empty() && game.moduleState.empty()) {
        return;
    }
    TGameSet running = TakeRunningGame();
    InstallGame(std::move(game));
    if (gSimMgr != nullptr) {
        gSimMgr->Free(); // frees the game's objects with it
    } else {
        FreeGameObjects();
    }
    // InstallGame insists on a null gSimMgr, which this take guarantees.
    TakeRunningGame(); // what the modules hold now is the freed game's leftover
    InstallGame(std::move(running));
}
