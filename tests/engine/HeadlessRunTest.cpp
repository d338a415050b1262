// Whole games run headless with every great power played by the computer: twenty turns
// from fixed seeds keep their invariants after every turn, and a game saved on the map,
// loaded and played on is the game that was never saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"
#include "ai/Minister.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "screens/ViewMgr.h"

namespace headless_run_test {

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

// The game's own view manager with no display: the first turn is played as automated
// turns, the second as a person would, each screen passed on as a click on its panel would.
TEST_P(HeadlessRun, TheFirstTurnsWalkWithTheGamesOwnViewManager) {
    HeadlessGame game(GetParam().seed, GetParam().world, HeadlessScreens::kViewMgr);
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    auto* view = dynamic_cast<TViewMgr*>(Services().viewMgr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CurrentScreen(), kScreenTitle) << "nothing changes during automated turns";
    ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
    ASSERT_EQ(game.Turn(), 2);

    gAutoTurnCount = 0;
    std::vector<int16_t> screens;
    gSimMgr->PostNextPhase(); // the map's end of turn
    for (int i = 0; i < 20000 && !(game.Turn() == 3 && gSimMgr->fPhase == kPhWaitingToEndTurn); ++i) {
        if (game.h.Pump(1) > 0) continue;
        ASSERT_FALSE(game.Ended());
        ASSERT_NE(view->CurrentScreen(), 0) << "waiting with no screen in phase " << gSimMgr->fPhase;
        screens.push_back(view->CurrentScreen());
        gSimMgr->PostNextPhase(); // the click that passes the screen on
    }
    EXPECT_EQ(game.Turn(), 3);
    EXPECT_EQ(view->CurrentScreen(), kScreenMap);
    EXPECT_NE(std::find(screens.begin(), screens.end(), kScreenNewspaper), screens.end());
    EXPECT_EQ(HeadlessGame::UnitOwnershipProblems(), std::vector<std::string>{});
}

// A game with a person's power, saved on the map and loaded: the person's advisers come back
// from its record, the market's export figures from the great powers' trade notices, and
// the game plays on as the one never saved.
TEST(HeadlessPersonRun, ALoadedGameKeepsTheAdvisersAndExportsAndPlaysOnAsTheUnbrokenOne) {
    constexpr int16_t kPerson = 2;
    constexpr int kSavedAt = 3;
    constexpr int kPlayedOn = 2;
    const auto start = [](HeadlessGame& game) {
        game.PlayedByPerson(kPerson, 1);
        return game.Start();
    };
    std::vector<uint8_t> unbroken;
    {
        HeadlessGame game(1234u, "Terra");
        ASSERT_TRUE(start(game));
        for (int t = 1; t < kSavedAt + kPlayedOn; ++t) ASSERT_TRUE(game.PlayTurn());
        unbroken = game.Save("unbroken.kvn");
    }
    HeadlessGame game(1234u, "Terra");
    ASSERT_TRUE(start(game));
    for (int t = 1; t < kSavedAt; ++t) ASSERT_TRUE(game.PlayTurn());
    const auto exports = [] {
        std::vector<int16_t> figures;
        for (int16_t c = 0; c < kTradedCommodityCount; ++c)
            for (int16_t id = 0; id < kCountryCount; ++id) figures.push_back(TradeMgr()->ExportFigure(c, id));
        return figures;
    };
    ASSERT_NE(TradeMgr(), nullptr);
    const std::vector<int16_t> sold = exports();
    EXPECT_GT(std::count_if(sold.begin(), sold.end(), [](int16_t units) { return units > 0; }), 0);

    ASSERT_TRUE(game.Load(game.Save("saved.kvn")));
    EXPECT_EQ(exports(), sold);
    const TGreatPower* person = GreatPowerCountry(kPerson);
    ASSERT_NE(person, nullptr);
    ASSERT_TRUE(person->IsHuman());
    for (int16_t kind = 0; kind < kMinisterKinds; ++kind) {
        const TMinister* adviser = MinisterOf(person, kind);
        ASSERT_NE(adviser, nullptr) << kind;
        EXPECT_EQ(adviser->Owner(), person);
    }
    for (int t = 0; t < kPlayedOn; ++t) ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
    EXPECT_EQ(FirstDifference(unbroken, game.Save("resumed.kvn")), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, HeadlessRun,
                         ::testing::Values(RunCase{1234u, "Terra"}, RunCase{777u, "Avalon"},
                                           RunCase{90210u, "Meridian"}));

} // namespace

} // namespace headless_run_test
