// Whole games run headless with every great power played by the computer: twenty turns
// from fixed seeds keep their invariants after every turn, and a game saved on the map,
// loaded and played on is the game that was never saved.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"

namespace {

constexpr int kTurns = 20;

// Where two saved games first differ, as text for a failure message ("" when equal).
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) return "byte " + std::to_string(i) + " of " + std::to_string(a.size());
    }
    if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    return "";
}

struct RunCase {
    uint32_t seed;
    const char* world;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.world << " from seed " << c.seed; }

class HeadlessRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(HeadlessRun, TwentyTurnsKeepMoneyGoodsUnitsAndProvincesInOrder) {
    HeadlessGame game(GetParam().seed, GetParam().world);
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    ASSERT_EQ(game.Turn(), 1);
    for (int turn = 1; turn <= kTurns; ++turn) {
        SCOPED_TRACE("turn " + std::to_string(game.Turn()));
        EXPECT_EQ(HeadlessGame::UnitOwnershipProblems(), std::vector<std::string>{});
        EXPECT_EQ(HeadlessGame::ProvinceProblems(), std::vector<std::string>{});
        EXPECT_EQ(game.LedgerProblems(), std::vector<std::string>{});
        if (HasFailure()) return;
        ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
        ASSERT_EQ(game.Turn(), turn + 1);
    }
}

TEST_P(HeadlessRun, ALoadedGamePlaysOnAsTheUnbrokenOne) {
    constexpr int kSavedAt = 4;
    constexpr int kPlayedOn = 3;
    std::vector<uint8_t> unbroken;
    {
        HeadlessGame game(GetParam().seed, GetParam().world);
        ASSERT_TRUE(game.Start());
        for (int t = 1; t < kSavedAt + kPlayedOn; ++t) ASSERT_TRUE(game.PlayTurn());
        unbroken = game.Save("unbroken.kvn");
    }
    HeadlessGame game(GetParam().seed, GetParam().world);
    ASSERT_TRUE(game.Start());
    for (int t = 1; t < kSavedAt; ++t) ASSERT_TRUE(game.PlayTurn());
    ASSERT_TRUE(game.Load(game.Save("saved.kvn")));
    EXPECT_EQ(game.Turn(), kSavedAt);
    for (int t = 0; t < kPlayedOn; ++t) ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
    EXPECT_EQ(FirstDifference(unbroken, game.Save("resumed.kvn")), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, HeadlessRun,
                         ::testing::Values(RunCase{1234u, "Terra"}, RunCase{777u, "Avalon"},
                                           RunCase{90210u, "Meridian"}));

} // namespace
