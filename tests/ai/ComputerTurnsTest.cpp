// Seven computer powers with missions (the tests' kind) play whole turns headless: none
// stalls the turn, every mission is assessed and runs its orders each turn, and a game
// saved with the missions and loaded plays on as the one never saved.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../support/HeadlessGame.h"
#include "TestMission.h"
#include "ai/AutoGreatPower.h"
#include "economy/GreatPower.h"

namespace {

constexpr int kTurns = 3;

std::vector<TAutoGreatPower*> ComputerPowers() {
    std::vector<TAutoGreatPower*> powers;
    for (int g = 0; g < kFirstMinorId; ++g) {
        if (auto* power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(g))) powers.push_back(power);
    }
    return powers;
}

TEST(ComputerTurns, SevenComputerPowersWithMissionsPlayThreeTurns) {
    MissionKindsForTest kinds;
    HeadlessGame game(4711u, "Terra");
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    ASSERT_EQ(ComputerPowers().size(), 7U);
    int32_t missions = 0;
    for (const TAutoGreatPower* power : ComputerPowers()) missions += power->Missions().GetCount();
    EXPECT_GT(missions, 7) << "every power defends its land from the start";

    for (int turn = 1; turn <= kTurns; ++turn) {
        ASSERT_TRUE(game.PlayTurn()) << "turn " << turn << " stopped in phase " << game.lastStuck;
        ASSERT_EQ(game.Turn(), turn + 1);
        EXPECT_EQ(HeadlessGame::UnitOwnershipProblems(), std::vector<std::string>{});
    }
    for (const TAutoGreatPower* power : ComputerPowers()) {
        for (int32_t i = 1; i <= power->Missions().GetCount(); ++i) {
            const auto* mission = dynamic_cast<const TTestMission*>(power->Missions().At(i));
            ASSERT_NE(mission, nullptr);
            if (IsDecapitated(*power)) continue;
            EXPECT_GE(mission->fExecuted, 1) << power->Id();
            EXPECT_GE(mission->fAssessed, 1) << power->Id();
        }
    }

    ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
}

// A game saved with its missions and loaded plays on as the game that was never saved.
TEST(ComputerTurns, MissionsSavedAndLoadedPlayOnAsTheUnbrokenGame) {
    MissionKindsForTest kinds;
    std::vector<uint8_t> unbroken;
    {
        HeadlessGame game(4711u, "Terra");
        ASSERT_TRUE(game.Start());
        for (int t = 0; t <= kTurns; ++t) ASSERT_TRUE(game.PlayTurn());
        unbroken = game.Save("unbroken.kvn");
    }
    HeadlessGame game(4711u, "Terra");
    ASSERT_TRUE(game.Start());
    for (int t = 0; t < kTurns; ++t) ASSERT_TRUE(game.PlayTurn());
    int32_t missions = 0;
    for (const TAutoGreatPower* power : ComputerPowers()) missions += power->Missions().GetCount();
    ASSERT_TRUE(game.Load(game.Save("saved.kvn")));
    int32_t loaded = 0;
    for (const TAutoGreatPower* power : ComputerPowers()) loaded += power->Missions().GetCount();
    EXPECT_EQ(loaded, missions);
    ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
    EXPECT_EQ(game.Save("resumed.kvn"), unbroken);
}

} // namespace
