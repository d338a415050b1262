/*
 * Tests saved games by comparing play after a load with the same play without one, through the
 * bytes and fingerprints of what each saves. PlayUnbroken records the reference run; the two
 * replay functions load one of its saves, into a new game or over a running one, and share one
 * loop that stops at the first mismatch. SaveLoadRoundTrip compares within a single game. The
 * generators are scrambled just before each load, so random state the load fails to restore can
 * show as a difference.
 */
#include "HeadlessReplay.h"

#include <algorithm>
#include <cstddef>

#include "engine/SavedGame.h"
#include "framework/Random.h"
#include "services/Names.h"

std::string DescribeWorld(const HeadlessWorld& world) {
    return "seed " + std::to_string(world.seed) + " (" + (world.fixedMap ? "the fixed map" : WorldNameOf(world.seed)) + ")";
}

std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a == b) return {};
    // When one save is a prefix of the other the scan stops at the shorter size: sizes 3 and 5
    // with equal first bytes give "from byte 3 (sizes 3 and 5)".
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return "from byte " + std::to_string(at) + " (sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ")";
}

namespace {

// Where a game that was to play a turn stopped.
std::string Stopped(const HeadlessGame& game) {
    const std::string stopped = "the game stopped in turn " + std::to_string(game.Turn()) + " phase " + std::to_string(game.lastStuck);
    return game.Broken().empty() ? stopped : stopped + ": " + game.Broken();
}

// Why a load did not bring the game back to its map.
std::string LoadFailure(const HeadlessGame& game) {
    if (game.loadRefused) return "the game refused its own save";
    const std::string stopped = "the loaded game stopped in phase " + std::to_string(game.lastStuck);
    return game.Broken().empty() ? stopped : stopped + ": " + game.Broken();
}

} // namespace

std::string SaveLoadRoundTrip(HeadlessGame& game, int followingTurns) {
    const int16_t turn = game.Turn();
    const std::vector<uint8_t> saved = game.Save("round-trip.kvn");
    // The turns that follow the save as the game plays them unbroken, and how it ended if
    // it ended meanwhile.
    std::vector<uint64_t> following;
    for (int i = 0; i < followingTurns && !game.Ended(); ++i) {
        // A false from PlayTurn is excused when the game has ended. The turn that ends it leaves
        // no fingerprint: if the third of five turns does, `following` holds two.
        if (!game.PlayTurn() && !game.Ended()) return "before the load, " + Stopped(game);
        if (!game.Ended()) following.push_back(game.SaveHash("round-trip.kvn"));
    }
    // Read before the load, which puts this same object back into the saved turn.
    const bool ended = game.Ended();
    const int16_t endTurn = game.EndTurn();
    const int32_t endPhase = game.EndPhase();
    ScrambleProgramRandom();
    if (!game.LoadAndResume(saved)) return LoadFailure(game);
    if (game.Turn() != turn) return "loaded in turn " + std::to_string(game.Turn());
    const std::string difference = FirstDifference(saved, game.Save("round-trip.kvn"));
    if (!difference.empty()) return "the save after the load differs " + difference;
    // Before the load the game came through each of these turns without ending, so here a false
    // from PlayTurn is a failure even at an end.
    for (const uint64_t fingerprint : following) {
        if (!game.PlayTurn()) return "after the load, " + Stopped(game);
        if (game.SaveHash("round-trip.kvn") != fingerprint) {
            return "turn " + std::to_string(game.Turn()) + " after the load differs from the turn played before it";
        }
    }
    // The ending turn has no fingerprint in `following`, so it is played here. PlayTurn must stand
    // first: the checks after it read the state that turn leaves.
    if (ended && (game.PlayTurn() || !game.Ended() || game.EndTurn() != endTurn || game.EndPhase() != endPhase)) {
        return "after the load the game did not end as it had, in turn " + std::to_string(endTurn) + " phase " +
               std::to_string(endPhase);
    }
    return {};
}

void ScrambleProgramRandom() {
    // XOR with a nonzero constant gives a value other than the current one, whatever that is. A
    // second call with the name seed unchanged in between would put that seed back.
    GameRandomGenerator().Seed(GameRandomGenerator().State() ^ 0x9E3779B9u);
    gNameRandomSeed ^= 0x7F4A7C15u;
}

UnbrokenGame PlayUnbroken(const HeadlessWorld& world, const std::vector<int16_t>& saveTurns) {
    UnbrokenGame unbroken;
    unbroken.world = world;
    HeadlessGame game(world);
    if (!game.Start()) {
        // On this return and the one in the loop the end fields keep their defaults, so read them
        // only when `problem` is empty.
        unbroken.problem = "did not start (phase " + std::to_string(game.lastStuck) + ")";
        return unbroken;
    }
    while (true) {
        const int16_t turn = game.Turn();
        // Recorded before the turn is played, so entry 20 is the state turn 20 starts from. Order
        // and duplicates in `saveTurns` make no difference.
        if (std::find(saveTurns.begin(), saveTurns.end(), turn) != saveTurns.end()) {
            std::vector<uint8_t> bytes = game.Save("unbroken.kvn");
            // The clamp turns a save shorter than the header into an empty range instead of a
            // start past its end. The header is left out because replays from earlier saves
            // compare this entry with SaveHash, so both must cover the same bytes.
            std::vector<uint8_t> records(bytes.begin() + std::min<std::ptrdiff_t>(kSaveHeaderSize, std::ssize(bytes)), bytes.end());
            unbroken.fingerprints[turn] = Fingerprint(records);
            unbroken.saves[turn] = std::move(bytes);
        } else {
            unbroken.fingerprints[turn] = game.SaveHash("unbroken.kvn");
        }
        if (!game.PlayTurn() && !game.Ended()) {
            unbroken.problem = "stopped in turn " + std::to_string(game.Turn()) + " phase " + std::to_string(game.lastStuck);
            return unbroken;
        }
        if (game.Ended()) break;
    }
    unbroken.endTurn = game.EndTurn();
    unbroken.endPhase = game.EndPhase();
    unbroken.endFingerprint = game.SaveHash("unbroken.kvn");
    unbroken.chronicle = game.Chronicle();
    return unbroken;
}

namespace {

// Plays a game just loaded from the unbroken game's save of `turn` on to its end: the save it
// writes on its map must be the one it was loaded from, every later turn's fingerprint the
// unbroken game's, and it must end as that game ended. Empty when it did, else the first
// difference after `where`.
std::string PlayOnAsTheUnbrokenGame(HeadlessGame& game, const UnbrokenGame& unbroken, int16_t turn,
                                    const std::vector<uint8_t>& saved, const std::string& where) {
    if (game.Turn() != turn) return where + "loaded in turn " + std::to_string(game.Turn());
    const std::string difference = FirstDifference(saved, game.Save("again.kvn"));
    if (!difference.empty()) return where + "the save after the load differs " + difference;
    while (true) {
        if (!game.PlayTurn() && !game.Ended()) {
            return where + "stopped in turn " + std::to_string(game.Turn()) + " phase " + std::to_string(game.lastStuck);
        }
        if (game.Ended()) break;
        // The loaded turn was compared byte for byte above, so lookups start with the next one. No
        // entry means this game outlasted the unbroken one: with 40 the last recorded turn,
        // reaching 41 fails here.
        const auto expected = unbroken.fingerprints.find(game.Turn());
        if (expected == unbroken.fingerprints.end()) return where + "played on to turn " + std::to_string(game.Turn());
        if (game.SaveHash("replay.kvn") != expected->second) return where + "turn " + std::to_string(game.Turn()) + " differs";
    }
    if (game.EndTurn() != unbroken.endTurn || game.EndPhase() != unbroken.endPhase) {
        return where + "ended in turn " + std::to_string(game.EndTurn()) + " phase " + std::to_string(game.EndPhase()) +
               ", the unbroken game in turn " + std::to_string(unbroken.endTurn) + " phase " + std::to_string(unbroken.endPhase);
    }
    if (game.SaveHash("replay.kvn") != unbroken.endFingerprint) return where + "the end differs";
    return {};
}

} // namespace

std::string ReplayFromSave(const UnbrokenGame& unbroken, int16_t turn) {
    const std::string where = DescribeWorld(unbroken.world) + " saved at turn " + std::to_string(turn) + ": ";
    const auto saved = unbroken.saves.find(turn);
    if (saved == unbroken.saves.end()) return where + "no save";
    HeadlessGame game(unbroken.world);
    // The generators belong to the program, not to the game object, so a new HeadlessGame alone
    // would not clear what earlier games left in them.
    ScrambleProgramRandom();
    if (!game.StartFromSave(saved->second)) return where + LoadFailure(game);
    return PlayOnAsTheUnbrokenGame(game, unbroken, turn, saved->second, where);
}

std::string ReplayOverRunningGame(const UnbrokenGame& unbroken, int16_t turn) {
    const std::string where =
        DescribeWorld(unbroken.world) + " saved at turn " + std::to_string(turn) + ", loaded over a running game: ";
    const auto saved = unbroken.saves.find(turn);
    if (saved == unbroken.saves.end()) return where + "no save";
    HeadlessGame game(unbroken.world);
    if (!game.Start() || !game.PlayTurn()) return where + "the running game stopped in phase " + std::to_string(game.lastStuck);
    // Done after the running game has played, so that the load meets the scrambled states and not
    // the ones that game left.
    ScrambleProgramRandom();
    if (!game.LoadAndResume(saved->second)) return where + LoadFailure(game);
    return PlayOnAsTheUnbrokenGame(game, unbroken, turn, saved->second, where);
}
