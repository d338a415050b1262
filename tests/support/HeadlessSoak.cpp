/*
 * Plays a whole headless game with its checks on and judges how it ended. The environment readers
 * size a run and fall back to the caller's number when a variable is unset or unusable.
 * PlaySoakGame drives the game, with optional save and load round trips, and passes a finished one
 * to SoakEnding.
 */
#include "HeadlessSoak.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "HeadlessChronicle.h"
#include "HeadlessGame.h"
#include "HeadlessReplay.h"
#include "services/ScreenNumbers.h"
#include "engine/SimMgr.h"

namespace {

// The game showed a screen for some power (the recording view manager's log).
bool ShowedScreen(const HeadlessGame& game, int16_t screen) {
    // The trailing space ends the number, so that screen 12 does not match a line for screen 120.
    const std::string call = "ShowScreen " + std::to_string(screen) + ' ';
    const CallLog& log = game.h.services.log;
    return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(call); });
}

} // namespace

int SoakSeedCount(int normal) {
    const char* asked = std::getenv("KV_SOAK_SEEDS");
    if (asked == nullptr) return normal;
    // atoi reads leading digits and gives 0 for text without any, so "12x" asks for 12 and "abc"
    // leaves `normal`.
    const int n = std::atoi(asked);
    return n > 0 ? n : normal;
}

uint32_t SoakFirstSeed(uint32_t normal) {
    const char* asked = std::getenv("KV_SOAK_FIRST_SEED");
    if (asked == nullptr) return normal;
    char* end = nullptr;
    const unsigned long seed = std::strtoul(asked, &end, 10);
    // The whole text must be a number that fits 32 bits: "7x" and an empty value give `normal`,
    // while "0" is a valid seed.
    return end != asked && *end == '\0' && seed <= UINT32_MAX ? static_cast<uint32_t>(seed) : normal;
}

int SoakRoundTripTurns(int normal) {
    const char* asked = std::getenv("KV_SOAK_ROUND_TRIP");
    if (asked == nullptr) return normal;
    char* end = nullptr;
    const long turns = std::strtol(asked, &end, 10);
    return end != asked && *end == '\0' && turns >= 0 && turns <= kLastTurn ? static_cast<int>(turns) : normal;
}

std::string PlaySoakGame(HeadlessGame& game, int roundTripTurns) {
    // Switched on before Start, so that the phases before the first turn are checked too.
    game.CheckEveryPhase(true);
    if (!game.Start()) return "stopped in phase " + std::to_string(game.lastStuck) + " before the first turn " + game.Broken();
    while (!game.Ended()) {
        // The test for more than 0 comes first and keeps the remainder from dividing by zero.
        if (roundTripTurns > 0 && game.Turn() % roundTripTurns == 0) {
            // Every turn up to the next round trip is played again after the load.
            const std::string problem = SaveLoadRoundTrip(game, roundTripTurns);
            if (!problem.empty()) return "turn " + std::to_string(game.Turn()) + ": save and load: " + problem;
        }
        if (!game.PlayTurn() && !game.Ended()) break;
    }
    // A broken invariant is reported even when the game reached an end.
    if (!game.Broken().empty() || !game.Ended()) {
        return game.Broken() + " (stopped in phase " + std::to_string(game.lastStuck) + ")";
    }
    return SoakEnding(game);
}

std::string SoakEnding(const HeadlessGame& game) {
    if (!game.Ended()) return "did not end";
    const ChronicleEnd ending = EndingOf(game.EndPhase());
    // A turn-limit ending counts only in turn kLastTurn; a council ending counts in whichever turn
    // it comes.
    const bool turnLimit = game.EndTurn() == kLastTurn && ending == ChronicleEnd::kTurnLimit;
    const bool council = ending == ChronicleEnd::kCouncil;
    // A person whose country came under another's rule is out of power: the city phase shows
    // the high scores and the game is over.
    const bool ousted = game.EndPhase() == kPhEverybodyDoCity && ShowedScreen(game, kScreenHighScores);
    if (turnLimit || council || ousted) return "";
    return "ended in turn " + std::to_string(game.EndTurn()) + " phase " + std::to_string(game.EndPhase());
}
