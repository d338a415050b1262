// The diplomacy manager's turn: the resolution of the powers' actions, the pending wars
// carried out one per 'NeXT' command, the minors' preferences, the scores and the council.

#include "economy/DiplomacyMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>

#include "DiplomacyFixture.h"
#include "economy/City.h"
#include "engine/SimMgr.h"
#include "framework/Application.h"
#include "framework/Failure.h"
#include "framework/Random.h"

namespace diplomacy_test {
namespace {

TEST_F(DiplomacyTest, ResolveTurnCarriesOutEveryActionInOrder) {
    LoggedPower& human = Power(0, true);
    LoggedPower& computer = Power(1);
    Power(2);
    Minor(7);
    NewGame();
    human.SetGrantValue(1, 100);
    human.SetPolicyValue(1, kProposeAlliance);
    human.SetPolicyValue(2, kDeclareWar);
    human.SetGrantValue(7, 50);
    human.SetPolicyValue(7, kProposeConsulate);
    computer.SetPolicyValue(0, kDeclareWar); // a computer power declares its wars itself
    computer.SetPolicyValue(7, kProposeEmbassy);

    manager->ResolveTurn();
    EXPECT_EQ(s.TakeLog(), (CallLog{
                               "DoForeignPolicy 2", "DoForeignPolicy 1",
                               "PlaceInteriorBid 0", "PlaceInteriorBid 1", "PlaceInteriorBid 2",
                               "Notice 1 0 100", "Give 0 1", "ReceiveOffer 1 0 302",
                               "OnGameEvent 300 2 1", "DependentsJoinWar 0 2", "DependentsJoinWar 2 0", "PruneMissions 2",
                               "Give 0 7", "RecordTreatyEvent 18 0 7 0", "ResetTurnPolicies 0",
                               "RecordTreatyEvent 20 1 7 0", "ResetTurnPolicies 1",
                               "ResetTurnPolicies 2",
                           }));
    EXPECT_EQ(manager->PendingWarCount(), 1);
    EXPECT_EQ(manager->GetStatus(2, 0), kStatusWar);
    EXPECT_EQ(manager->GetStatus(1, 0), kStatusNone);
    EXPECT_EQ(manager->GetContact(7, 0), kContactConsulate);
    EXPECT_EQ(manager->GetContact(7, 1), kContactEmbassy);
    EXPECT_EQ(human.DiplomacyPolicy(1), kNoPolicy);
}

TEST_F(DiplomacyTest, ResolveTurnOnAClientOnlyForgetsTheLocalPowersActions) {
    LoggedPower& local = Power(3, true);
    Power(1);
    NewGame();
    SetRole(kNetClient);
    h.Sim().fLocalPower = 3;
    local.SetPolicyValue(1, kProposeEmbassy);
    manager->ResolveTurn();
    EXPECT_EQ(s.TakeLog(), CallLog{"ResetTurnPolicies 3"});
    EXPECT_EQ(local.DiplomacyPolicy(1), kNoPolicy);
}

// Three wars are declared; each 'NeXT' carries out the newest one left, and the one
// after the last posts the next phase step (or, on a host, sends the go-ahead).
class PendingWars : public DiplomacyTest, public ::testing::WithParamInterface<std::tuple<bool, TNetRole>> {};

TEST_P(PendingWars, OnePerCommandNewestFirstThenTheNextPhase) {
    const auto [withApplication, role] = GetParam();
    std::unique_ptr<TApplication> application;
    if (withApplication) application = std::make_unique<TApplication>();
    SetRole(role);
    Power(0, true);
    Power(1, true);
    Power(2, true);
    Minor(7);
    NewGame();
    manager->QueueWarDeclaration(0, 1);
    manager->QueueWarDeclaration(0, 2);
    manager->QueueWarDeclaration(0, 7);
    s.TakeLog();
    manager->PostNextDiplomation();
    EXPECT_TRUE(s.log.empty()); // nothing before the loop delivers the command

    const CallLog expected[] = {
        {"ShowScreen 8450 0", "Notice 7 0 305", "RecordTreatyEvent 1 7 0 0", "RecordTreatyEvent 0 0 7 0"},
        {"ShowScreen 8450 0", "Notice 2 0 305", "RecordTreatyEvent 1 2 0 0", "RecordTreatyEvent 0 0 2 0",
         "Notice 0 2 200"},
        {"ShowScreen 8450 0", "Notice 1 0 305", "RecordTreatyEvent 1 1 0 0", "RecordTreatyEvent 0 0 1 0",
         "Notice 0 1 200"},
    };
    for (const CallLog& war : expected) {
        EXPECT_EQ(h.headless.drain(1), 1u);
        EXPECT_EQ(s.TakeLog(), war);
    }
    EXPECT_EQ(manager->PendingWarCount(), 0);
    h.headless.drain();
    EXPECT_EQ(counter.steps, role == kNetHost ? 0 : 1);
    EXPECT_EQ(s.TakeLog(), role == kNetHost ? CallLog{"SendGoAhead"} : CallLog{});
}

INSTANTIATE_TEST_SUITE_P(Diplomacy, PendingWars,
                         ::testing::Values(std::make_tuple(true, kNetSingle), std::make_tuple(false, kNetSingle),
                                           std::make_tuple(true, kNetHost)));

TEST_F(DiplomacyTest, AlliesOfBothSidesAreAskedAndTheChainGoesOnPastARemoteOne) {
    for (int16_t i = 0; i < 5; ++i) Power(i, true);
    NewGame();
    manager->SetStatus(1, 2, kStatusAlliance, 0); // the victim's ally
    manager->SetStatus(1, 3, kStatusAlliance, 0); // also the victim's, already at war with 0
    manager->SetStatus(3, 0, kStatusWar, 0);
    manager->SetStatus(0, 4, kStatusAlliance, 0); // the aggressor's ally
    manager->QueueWarDeclaration(0, 1);
    s.TakeLog();

    manager->PopPendingWar();
    CallLog log = s.TakeLog();
    const CallLog asked(log.end() - 2, log.end());
    EXPECT_EQ(asked, (CallLog{"ConsiderWarOfAlliance 2 1 0 0", "ConsiderWarOfAlliance 4 1 0 1"}));
    EXPECT_EQ(h.headless.drain(), 2u); // the next 'NeXT', then the phase step
    EXPECT_EQ(counter.steps, 1);

    // A power played at another machine answers here too (no message asks its player):
    // the chain does not wait for an answer that never comes.
    static_cast<LoggedPower*>(GreatPowerCountry(4))->remote = true;
    manager->QueueWarDeclaration(0, 1);
    manager->PopPendingWar();
    EXPECT_EQ(h.headless.drain(), 2u);
    EXPECT_EQ(counter.steps, 2);
}

TEST_F(DiplomacyTest, AttackedMinorAsksTheBestRelatedPowerWithAnEmbassy) {
    for (int16_t i = 0; i < 4; ++i) Power(i);
    Minor(7);
    NewGame();
    manager->SetRelation(7, 1, 200); // best liked, but only a consulate
    manager->SetRelation(7, 2, 150);
    manager->SetContact(kContactConsulate, 1, 7);
    manager->SetContact(kContactEmbassy, 2, 7);
    manager->SetContact(kContactEmbassy, 3, 7);
    manager->QueueWarDeclaration(0, 7);
    s.TakeLog();
    manager->PopPendingWar();
    EXPECT_EQ(s.TakeLog().back(), "ConsiderWarOfIntervention 2 0 7"); // (aggressor, minor)
}

TEST_F(DiplomacyTest, MinorPreferencesFollowTheBestRelationAndTerms) {
    for (int16_t i = 0; i < 3; ++i) Power(i);
    Minor(7);
    NewGame();
    struct Step {
        const char* name;
        int16_t relationWith0, relationWith1;
        int16_t policyOf1;
        int16_t favourite, partner;
        CallLog notices;
    };
    const Step steps[] = {
        {"nobody good enough", 100, 139, 150, -1, -1, {}}, // 139 is no favour, 10000 no trade
        {"the first favourite and partner", 160, 139, 150, 0, 0, {}},
        {"139 keeps the old favourite", 120, 139, 150, 0, 0, {}},
        {"better terms win the trade", 120, 139, 50, 0, 1, {"Notice 0 7 315"}},
        {"a better relation wins the favour", 120, 170, 50, 1, 1, {"Notice 0 7 314"}},
    };
    for (const Step& step : steps) {
        manager->SetRelation(7, 0, step.relationWith0);
        manager->SetRelation(7, 1, step.relationWith1);
        Country(1)->SetTradePolicyOf(7, step.policyOf1);
        s.TakeLog();
        manager->UpdateMinorPreferences();
        CallLog log = s.TakeLog();
        const CallLog cleared(log.begin(), log.begin() + 3);
        EXPECT_EQ(cleared, (CallLog{"ClearReceivedOffers 0", "ClearReceivedOffers 1", "ClearReceivedOffers 2"}));
        EXPECT_EQ(CallLog(log.begin() + 3, log.end()), step.notices) << step.name;
        EXPECT_EQ(manager->Favourite(7), step.favourite) << step.name;
        EXPECT_EQ(manager->TradePartner(7), step.partner) << step.name;
        EXPECT_EQ(manager->IsMinorFavourite(step.favourite, 7), step.favourite != -1) << step.name;
    }
    // On a client the offers are cleared and nothing else changes.
    SetRole(kNetClient);
    manager->SetRelation(7, 0, 250);
    manager->UpdateMinorPreferences();
    EXPECT_EQ(manager->Favourite(7), 1);
}

TEST_F(DiplomacyTest, MinorPreferenceTiesGoToItsMaster) {
    for (int16_t i = 0; i < 3; ++i) Power(i);
    Minor(7, 102);
    Minor(8);
    NewGame();
    for (const int16_t minor : {7, 8}) {
        manager->SetRelation(minor, 1, 170);
        manager->SetRelation(minor, 2, 170);
    }
    manager->UpdateMinorPreferences();
    EXPECT_EQ(manager->Favourite(7), 2);
    EXPECT_EQ(manager->TradePartner(7), 2);
    EXPECT_EQ(manager->Favourite(8), 1);
    EXPECT_TRUE(manager->IsMinorTradePartner(1, 8));
}

TEST_F(DiplomacyTest, TiedScoresDrawTheCandidatesAtRandom) {
    for (int16_t i = 0; i < 4; ++i) Power(i);
    Minor(7);
    NewGame();
    manager->SetStatus(3, 7, kStatusWar, 0);
    manager->SetRelation(3, 7, 0); // power 3's average relation is lower
    std::set<int16_t> firsts;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedGameRandom(seed);
        int16_t first = -1;
        int16_t second = -1;
        manager->UpdateScores(first, second);
        EXPECT_NE(first, second);
        EXPECT_LT(first, 3);
        EXPECT_LT(second, 3);
        firsts.insert(first);
    }
    EXPECT_EQ(firsts.size(), 3u);
    EXPECT_EQ(manager->Score(0, 1), 100);
    EXPECT_EQ(manager->Score(3, 1), 75); // average 75 of the highest 100
    EXPECT_EQ(manager->Score(0, 2), 0);  // nobody owns a province
    EXPECT_EQ(manager->Score(5, 1), 0);  // absent
}

TEST_F(DiplomacyTest, TheSizeScoreWeighsTheCitiesWorkers) {
    // Nobody owns a province and military and relations are even, so the workers' half of
    // the size score decides: each power's workers x 50 / the most workers. Powers whose
    // sums tie may be drawn in either order.
    struct Case {
        const char* name;
        std::array<std::array<int16_t, 3>, 3> workers; // untrained, trained, expert by power
        std::array<int32_t, 3> size;
        std::set<int16_t> firsts;
        std::set<int16_t> seconds;
    };
    const Case cases[] = {
        {"the most workers lead", {{{10, 0, 0}, {20, 5, 5}, {0, 0, 0}}}, {16, 50, 0}, {1}, {0}},
        {"every grade counts one worker", {{{0, 0, 12}, {4, 4, 4}, {1, 1, 1}}}, {50, 50, 12}, {0, 1}, {0, 1}},
        {"a city of one", {{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}}, {0, 0, 50}, {2}, {0, 1}},
        {"no workers anywhere", {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, {0, 0, 0}, {0, 1, 2}, {0, 1, 2}},
    };
    const std::array<LoggedPower*, 3> powers{&Power(0), &Power(1), &Power(2)};
    NewGame();
    for (const Case& c : cases) {
        for (size_t i = 0; i < powers.size(); ++i) {
            const auto& w = c.workers[i];
            powers[i]->City()->Population()->SetWorkers(w[0], w[1], w[2]);
        }
        SeedGameRandom(7);
        int16_t first = -1;
        int16_t second = -1;
        manager->UpdateScores(first, second);
        for (int16_t i = 0; i < 3; ++i) {
            EXPECT_EQ(manager->Score(i, 2), c.size[static_cast<size_t>(i)]) << c.name << ", power " << i;
            EXPECT_EQ(manager->Score(i, 0), 0) << c.name;
        }
        EXPECT_TRUE(c.firsts.contains(first)) << c.name << ": " << first;
        EXPECT_TRUE(c.seconds.contains(second)) << c.name << ": " << second;
        EXPECT_NE(first, second) << c.name;
    }
}

// Provinces 0..2 belong to power 0 from the start, 3 to power 1, 4 and 5 to minor 7 (5 with
// twelve tiles claimed by power 1); `fourToPower0` hands province 4 to power 0.
class Council : public DiplomacyTest {
protected:
    void Build(bool fourToPower0) {
        TMapMgr& map = Map();
        const int owners[] = {0, 0, 0, 1, 7, 7};
        for (int p = 0; p < 6; ++p) {
            map.fProvinces[p].fOwner = map.fProvinces[p].fOriginalOwner = static_cast<uint8_t>(owners[p]);
        }
        if (fourToPower0) map.fProvinces[4].fOwner = 0;
        ProvinceRec& five = map.fProvinces[5];
        five.fTileCount = 12;
        for (int t = 0; t < 12; ++t) {
            five.fTiles[t] = static_cast<int16_t>(200 + t);
            map.fTiles[200 + t].fClaim = 1;
        }
        Power(0);
        Power(1);
        Minor(7);
        NewGame();
    }
};

TEST_F(Council, LeaderWithoutAMajorityWinsNothing) {
    Build(false);
    manager->CountCouncilVotes();
    EXPECT_EQ(manager->Candidate1(), 0); // three provinces against one
    EXPECT_EQ(manager->Candidate2(), 1);
    EXPECT_EQ(manager->Votes1(), 3);
    EXPECT_EQ(manager->Votes2(), 2);
    EXPECT_EQ(manager->Abstentions(), 1);
    EXPECT_EQ(manager->CouncilWinner(), -1); // 3 is not more than half of 6
    EXPECT_EQ(manager->ProvinceVote(4), 255);
    EXPECT_EQ(manager->ProvinceMargin(4), -1);
    // The minor's support is even; the claims give power 1 24 points over a weight of 4..16.
    EXPECT_EQ(manager->ProvinceVote(5), 1);
    EXPECT_EQ(manager->ProvinceMargin(5), 24 - manager->ProvinceWeight(5) + 15);
    EXPECT_EQ(manager->ProvinceVote(6), 255);
    for (int16_t p = 0; p < 4; ++p) {
        EXPECT_EQ(manager->ProvinceVote(p), p < 3 ? 0 : 1);
        EXPECT_GE(manager->ProvinceMargin(p), 1);
        EXPECT_LE(manager->ProvinceMargin(p), 16);
        EXPECT_GE(manager->ProvinceWeight(p), 8); // first owned by a great power
        EXPECT_LE(manager->ProvinceWeight(p), 28);
    }
    EXPECT_GE(manager->ProvinceWeight(4), 4);
    EXPECT_LE(manager->ProvinceWeight(4), 16);
    EXPECT_EQ(manager->ProvinceWeight(6), 0);
    EXPECT_TRUE(s.TakeLog().empty());
}

TEST_F(Council, MajorityWinsAndAHostSendsTheResult) {
    Build(true);
    SetRole(kNetHost);
    manager->CountCouncilVotes();
    EXPECT_EQ(manager->Votes1(), 4);
    EXPECT_EQ(manager->Votes2(), 2);
    EXPECT_EQ(manager->Abstentions(), 0);
    EXPECT_EQ(manager->CouncilWinner(), 0);
    EXPECT_EQ(s.TakeLog(), CallLog{"SendGubernatorialCouncil"});

    SetRole(kNetClient); // a client holds no council
    manager->CountCouncilVotes();
    EXPECT_EQ(manager->CouncilWinner(), 0);
    EXPECT_TRUE(s.TakeLog().empty());
}

TEST_F(Council, ProvinceZeroWithoutAFirstOwnerIsAFailure) {
    Build(false);
    gMapMgr->fProvinces[0].fOriginalOwner = kOwnerNone;
    try {
        manager->RandomProvinceValues();
        FAIL() << "no failure";
    } catch (const TFailure& failure) {
        EXPECT_NE(std::string(failure.Text()).find("UDiplomacyMgr, line 1614"), std::string::npos)
            << failure.Text();
    }
}

} // namespace
} // namespace diplomacy_test
