// The diplomacy phase of a game of real nations, run by the phase machine: the turn's
// actions are resolved, each declaration of war is carried out by its own posted command,
// and the last command moves the game on to the trade phase.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NationsGame.h"

namespace diplomacy_phase_test {

namespace {

class DiplomacyPhase : public NationsGame {};

bool Logged(const CallLog& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST_F(DiplomacyPhase, DeclaredWarsAreCarriedOutOneByOneAndTheTradePhaseFollows) {
    // Power 3 is played here too: a computer power keeps no notices.
    BuildGame({3});
    TDiplomacyMgr& diplomacy = *DiplomacyMgr();
    ASSERT_EQ(Services().diplomacyMgr, static_cast<IDiplomacyMgr*>(&diplomacy));
    // The player declares war on power 3 and on minor 12; a consulate is asked of minor 9.
    TGreatPower& player = *GreatPowerCountry(0);
    player.SetPolicyValue(3, kDeclareWar);
    player.SetPolicyValue(12, kDeclareWar);
    player.SetPolicyValue(9, kProposeConsulate);
    h.services.TakeLog();

    h.Sim().fPhase = kPhEverybodyDoDiplomacy;
    // The step posts the first declaration's command; draining the loop runs it, it posts
    // the next, and the one that finds the list empty posts the one phase step.
    EXPECT_EQ(h.Step(), 1);
    EXPECT_EQ(diplomacy.GetStatus(0, 3), kStatusWar);
    EXPECT_EQ(diplomacy.GetStatus(0, 12), kStatusWar);
    EXPECT_EQ(diplomacy.GetContact(0, 9), kContactConsulate);
    EXPECT_EQ(player.DiplomacyPolicy(3), kNoPolicy); // the turn's actions are spent
    // Both declarations were carried out, the newest first, and the trade phase is next.
    EXPECT_EQ(diplomacy.PendingWarCount(), 0);
    EXPECT_EQ(h.Sim().fPhase, kPhEverybodyDoTrade);

    const CallLog log = h.services.TakeLog();
    const auto at = [&log](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_TRUE(Logged(log, "ShowScreen 8450 0"));
    EXPECT_TRUE(Logged(log, "RecordTreatyEvent 1 12 0 0")); // the victim suffers war
    EXPECT_TRUE(Logged(log, "RecordTreatyEvent 0 0 12 0")); // the aggressor declared it
    EXPECT_LT(at("RecordTreatyEvent 0 0 12 0"), at("RecordTreatyEvent 0 0 3 0"));
    // The victims were told.
    const TGreatPower& victim = *GreatPowerCountry(3);
    ASSERT_GT(victim.Notices().GetCount(), 0);
    EXPECT_EQ(victim.NoticeAt(victim.Notices().GetCount() - 1).code, kDeclareWar);
}

} // namespace

} // namespace diplomacy_phase_test
