// The automated person's routes through diplomacy, trade, the newspaper and the deal book
// (support/routes/DiplomacyRoutes.h), on the program's own loop with the headless backend: a
// new game, then a few turns on which the person visits the diplomacy screen's panels, gives
// orders on the Board of Trade, reads the newspaper's briefing and the deal book, and answers
// the desks the turns bring.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "economy/GreatPower.h"
#include "framework/Ids.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "services/ScreenNumbers.h"
#include "services/TurnEngine.h"
#include "support/Playthrough.h"
#include "support/routes/DiplomacyRoutes.h"
#include "support/routes/Labels.h"
#include "RoutesProgram.h"

namespace diplomacy_routes_test {

namespace {

// A run: the person's seed, the clock that seeds the world and the game, and how the person
// answers the offer the diplomacy desk brings in the run's three turns (the first answer is
// seeded, so the two runs see both).
struct RouteRun {
    std::uint32_t seed;
    std::uint32_t clock;
    bool deskAccepts;
};

std::ostream& operator<<(std::ostream& out, const RouteRun& run) {
    return out << "seed " << run.seed << ", clock " << run.clock;
}

class DiplomacyRoutes : public RoutesProgramOf<::testing::TestWithParam<RouteRun>> {
protected:
    DiplomacyRoutes() { FixTheClock(GetParam().clock); }
};

// What the proposals left behind: nothing (every one was taken back).
std::string LeftOnTheMap(const TGreatPower& power) {
    std::string left;
    for (std::int16_t c = 0; c < kCountryCount; ++c) {
        if (c == power.Id()) continue;
        if (power.DiplomacyPolicy(c) != kNoPolicy) left += " policy to " + std::to_string(c);
        if (power.GrantTo(c) > 0) left += " grant to " + std::to_string(c);
    }
    return left;
}

TEST_P(DiplomacyRoutes, APlayerVisitsEveryPanelGivesTradeOrdersReadsTheBooksAndAnswersTheDesks) {
    const RouteRun& run = GetParam();
    constexpr int kTurns = 3;
    PlaythroughLog played;
    DiplomacyRouteLog log;
    std::string leftAfterPanels = "(not checked)";
    std::vector<int> ordersAfterBoard;
    std::vector<int> closedAfterBoard;
    const std::string failure = Play([&](ScreenPlayer& person) {
        PlayChoices choices(run.seed);
        StartNewGame(person, choices, played);
        for (int turn = 0; turn < kTurns; ++turn) {
            if (!PlayOnToTheMap(person, choices, played)) return;
            VisitDiplomacyPanels(person, choices, log);
            auto* power = dynamic_cast<TGreatPower*>(Country(gSimMgr->fLocalPower));
            if (power && turn == 0) leftAfterPanels = LeftOnTheMap(*power);
            VisitBoardOfTradeOrders(person, choices, log);
            if (power && turn == 0)
                for (const int bid : log.bids) ordersAfterBoard.push_back(power->GetTradeOrder(static_cast<std::int16_t>(bid)));
            if (power && turn == 0)
                for (const int bid : log.bidsClosed) closedAfterBoard.push_back(power->GetTradeOrder(static_cast<std::int16_t>(bid)));
            if (turn == 0) VisitNewspaperAndBriefing(person, log);
            VisitDealBookPages(person, choices, log);
            while (!EndTurn(person))
                if (!PlayOnToTheMap(person, choices, played)) return;
            ++played.turnsPlayed;
            if (!PlayOnThroughTheDesks(person, choices, played, log)) return;
        }
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(played.turnsPlayed, kTurns);

    // The diplomacy screen and every panel, a proposal made and taken back on each of
    // the three panels that make them.
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenDiplomacy));
    for (int panel = 0; panel < 5; ++panel)
        EXPECT_NE(std::find(log.panelsShown.begin(), log.panelsShown.end(), panel), log.panelsShown.end()) << panel;
    EXPECT_EQ(log.proposals.size(), 3u * static_cast<std::size_t>(kTurns));
    for (const std::string& proposal : log.proposals)
        EXPECT_EQ(proposal.find("still marked"), std::string::npos) << proposal << ": the second click left the marker";
    EXPECT_EQ(leftAfterPanels, "") << "every proposal was taken back";

    // The Board of Trade's orders are the power's once the screen is left.
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenTrade) || fPlayer->ScreensSeen().count(kScreenTradeWithOil));
    EXPECT_FALSE(log.bids.empty());
    for (const int order : ordersAfterBoard) EXPECT_EQ(order, kBuyBid) << "a bid made on the board";
    for (const int closed : closedAfterBoard) EXPECT_NE(closed, kBuyBid) << "a bid closed on the board";
    EXPECT_GT(log.offerAmount, 0) << "an offer with its amount set by the arrows";

    // The newspaper's briefing, the deal book turned with a tab.
    EXPECT_TRUE(log.briefingShown);
    EXPECT_TRUE(fPlayer->WindowsSeen().count(3000)) << "the briefing window";
    EXPECT_TRUE(fPlayer->WindowsSeen().count(4122)) << "the query window";
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenNewspaper));
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenDealBook));
    EXPECT_GT(log.tabsOpened, 0);

    // The desks the turns brought, answered both ways.
    std::printf("[diplomacy routes] seed %u: desk %d accepted %d rejected; offers %d accepted %d rejected; %d pages, "
                "%d tabs; %d refusals; proposals:",
                run.seed, log.deskAccepted, log.deskRejected, log.offersAccepted, log.offersRejected, log.pagesTurned,
                log.tabsOpened, log.refusals);
    for (const std::string& proposal : log.proposals) std::printf(" [%s]", proposal.c_str());
    std::printf("\n");
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenTradeResolution)) << "the offer desk";
    EXPECT_GT(log.offersAccepted, 0);
    EXPECT_GT(log.offersRejected, 0);
    EXPECT_GT(log.labelsRead, 0) << "no offer desk named its commodity on its switch to buy no more";
    EXPECT_TRUE(fPlayer->ScreensSeen().count(kScreenDiplomacyResolution)) << "the diplomacy desk";
    EXPECT_EQ(log.deskAccepted, run.deskAccepts ? 1 : 0);
    EXPECT_EQ(log.deskRejected, run.deskAccepts ? 0 : 1);
}

// Worlds whose computer players make the person an offer within the three turns.
INSTANTIATE_TEST_SUITE_P(Worlds, DiplomacyRoutes,
                         ::testing::Values(RouteRun{15, 5000000, true}, RouteRun{15, 1000000, false}));

// The person clicks a button only when its label, as the screen draws it, says what the
// template's label says: each treaty reads its own word, and a click asked for by another
// button's label (as a label shuffled onto the wrong button would be) fails naming both.
class TreatyLabels : public RoutesProgram {
protected:
    TreatyLabels() { FixTheClock(1000000); }
};

TEST_F(TreatyLabels, EachTreatyButtonReadsItsOwnWordAndAClickByAnotherWordFails) {
    std::vector<std::pair<std::string, std::vector<std::string>>> read;
    std::string refused;
    const std::string failure = Play([&](ScreenPlayer& player) {
        PlayChoices choices(1);
        PlaythroughLog log;
        StartAGameToItsFirstMap(player, choices, log);
        OpenFromMap(player, MakeId("dipl"), kScreenDiplomacy);
        player.ClickView(MakeId("trtt"));
        player.Pass(5);
        for (int k = 0; k < 7; ++k) {
            const std::int32_t id = MakeId("scr0") + k;
            const std::string tag = "scr" + std::to_string(k);
            TView* button = ScreenPlayer::Find(id, true);
            if (!button) player.Fail("the treaties show no " + tag);
            read.emplace_back(tag, LabelsOn(player, button));
        }
        // "Peace" clicked where the template wants "War".
        try {
            ClickLabelled(player, ScreenPlayer::Find(MakeId("scr3"), true), kScreenDiplomacy, "scr4");
        } catch (const PlayFailure& error) {
            refused = error.what();
        }
        LeaveToMap(player);
    });
    ASSERT_EQ(failure, "");
    ASSERT_EQ(read.size(), 7u);
    for (const auto& [tag, labels] : read) {
        const std::string wanted = TemplateLabel(kScreenDiplomacy, tag.c_str());
        EXPECT_NE(std::find(labels.begin(), labels.end(), wanted), labels.end()) << tag << " does not read " << wanted;
    }
    EXPECT_NE(refused.find("is to say \"War\" and says \"Peace\""), std::string::npos) << refused;
}

} // namespace

} // namespace diplomacy_routes_test
