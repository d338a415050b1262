// A new game owes nothing to the game before it in the same process: a fixed-map game played
// after the same fixed-map game, after a game on a generated world, or after a loaded game
// is, turn by turn, the game a fresh process of this program gives for its seed. What the
// fixed map draws (its capitals, its art, the names of its provinces and seas) shows in the
// world itself, so the first few turns' saved games tell.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/FreshProcess.h"
#include "../support/HeadlessGame.h"
#include "../support/HeadlessReplay.h"

namespace new_game_test {

namespace {

constexpr HeadlessWorld kFixedMap{101u, true};
// The generated world (Nordaal) of the games before.
constexpr HeadlessWorld kGeneratedWorld{60u, false};
constexpr int16_t kTurns = 3;

// The saved game's fingerprint (past its header) on the map of each of the first `turns`
// turns of the world's game; fewer when it stopped.
std::vector<uint64_t> FirstTurns(const HeadlessWorld& world, int16_t turns) {
    std::vector<uint64_t> fingerprints;
    HeadlessGame game(world);
    if (!game.Start()) return fingerprints;
    while (true) {
        fingerprints.push_back(game.SaveHash("turn.kvn"));
        if (game.Turn() >= turns || !game.PlayTurn()) return fingerprints;
    }
}

// A game on the generated world saved on turn 2, loaded into a game of its own and played
// a turn on.
std::vector<uint64_t> PlayALoadedGame() {
    std::vector<uint8_t> saved;
    {
        HeadlessGame game(kGeneratedWorld);
        if (!game.Start() || !game.PlayTurn()) {
            ADD_FAILURE() << "the game to save stopped in phase " << game.lastStuck;
            return {};
        }
        saved = game.Save("saved.kvn");
    }
    HeadlessGame game(kGeneratedWorld);
    ScrambleProgramRandom();
    if (!game.StartFromSave(saved)) {
        ADD_FAILURE() << "the save was not loaded";
        return {};
    }
    EXPECT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
    return {};
}

constexpr const char* kLinePrefix = "fixed-map turns: ";

std::string Line(const std::vector<uint64_t>& fingerprints) {
    std::ostringstream line;
    line << kLinePrefix << std::hex;
    for (const uint64_t f : fingerprints) line << f << ' ';
    return line.str();
}

// The fingerprints on the line a fresh process wrote; empty when there is none.
std::vector<uint64_t> Parse(const std::string& output) {
    std::vector<uint64_t> fingerprints;
    const std::size_t at = output.find(kLinePrefix);
    if (at == std::string::npos) return fingerprints;
    const std::size_t from = at + std::string(kLinePrefix).size();
    std::istringstream line(output.substr(from, output.find('\n', from) - from));
    for (uint64_t f = 0; line >> std::hex >> f;) fingerprints.push_back(f);
    return fingerprints;
}

// The fixed-map game as a fresh process of this program plays it (this test again, alone,
// in a child process): asked once per process.
const std::vector<uint64_t>& FreshProcessTurns(std::string& output) {
    static const FreshProcessRun fresh = RunCurrentTestInFreshProcess();
    static const std::vector<uint64_t> fingerprints = fresh.exitedCleanly ? Parse(fresh.output) : std::vector<uint64_t>{};
    output = fresh.output;
    return fingerprints;
}

// "" when the two games agree on every turn, else the first turn where they do not.
std::string FirstTurnDiffering(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) return "turn " + std::to_string(i + 1) + " differs";
    }
    if (a.size() != b.size()) return "one played " + std::to_string(a.size()) + " turns, the other " + std::to_string(b.size());
    return "";
}

struct GameBefore {
    const char* name;
    // Plays the game before; answers its fingerprints when it was the same fixed-map game.
    std::vector<uint64_t> (*play)();
};

void PrintTo(const GameBefore& before, std::ostream* os) { *os << before.name; }

const GameBefore kGamesBefore[] = {
    {"the same fixed-map game", [] { return FirstTurns(kFixedMap, kTurns); }},
    {"a game on a generated world",
     [] {
         EXPECT_EQ(FirstTurns(kGeneratedWorld, 2).size(), 2U);
         return std::vector<uint64_t>{};
     }},
    {"a loaded game", PlayALoadedGame},
};

class AFixedMapGameAfter : public ::testing::TestWithParam<GameBefore> {};

TEST_P(AFixedMapGameAfter, IsTheGameAFreshProcessGives) {
    if (InFreshProcess()) {
        std::printf("%s\n", Line(FirstTurns(kFixedMap, kTurns)).c_str());
        return;
    }
    const std::vector<uint64_t> before = GetParam().play();
    ASSERT_FALSE(HasFailure());
    const std::vector<uint64_t> here = FirstTurns(kFixedMap, kTurns);
    ASSERT_EQ(here.size(), static_cast<std::size_t>(kTurns));
    if (!before.empty()) {
        EXPECT_EQ(FirstTurnDiffering(here, before), "") << "the same seed twice in one process";
    }
    std::string output;
    const std::vector<uint64_t>& fresh = FreshProcessTurns(output);
    ASSERT_EQ(fresh.size(), static_cast<std::size_t>(kTurns)) << "the fresh process:\n" << output;
    EXPECT_EQ(FirstTurnDiffering(here, fresh), "") << "after " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Games, AFixedMapGameAfter, ::testing::ValuesIn(kGamesBefore));

} // namespace

} // namespace new_game_test
