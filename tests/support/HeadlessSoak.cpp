#include "HeadlessSoak.h"

#include <cstdlib>

#include "HeadlessGame.h"
#include "engine/SimMgr.h"

int SoakSeedCount(int normal) {
    const char* asked = std::getenv("KV_SOAK_SEEDS");
    if (asked == nullptr) return normal;
    const int n = std::atoi(asked);
    return n > 0 ? n : normal;
}

std::string PlaySoakGame(HeadlessGame& game) {
    game.CheckEveryPhase(true);
    if (!game.Start()) return "stopped in phase " + std::to_string(game.lastStuck) + " before the first turn " + game.Broken();
    if (!game.PlayToEnd()) return game.Broken() + " (stopped in phase " + std::to_string(game.lastStuck) + ")";
    if (!game.Ended()) return "did not end";
    const bool turnLimit = game.EndTurn() == kLastTurn && game.EndPhase() == kPhStartTurn;
    const bool council = game.EndPhase() == kPhCouncilVoting || game.EndPhase() == kPhElectionWon ||
                         game.EndPhase() == kPhElectionLost;
    if (turnLimit || council) return "";
    return "ended in turn " + std::to_string(game.EndTurn()) + " phase " + std::to_string(game.EndPhase());
}
