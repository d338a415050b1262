// A great power's diplomacy: the actions of the turn and their fees, grants and how they
// are handed over, trade policies, the offers it answers, its notices, and its rewards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

#include "DiplomacyFixture.h"
#include "economy/TechMgr.h"
#include "engine/SimMgr.h"
#include "framework/Failure.h"

namespace diplomacy_test {
namespace {

// A great power with its money fields open and the wars an accepted invitation makes it
// take over written down.
class OpenPower : public TGreatPower {
public:
    using TGreatPower::fCommittedGrants;
    using TGreatPower::fCredit;
    std::vector<std::tuple<int16_t, int16_t, int16_t>> declaredWars; // {enemy, cause, other}
    void DeclareWarOn(int16_t enemy, int16_t cause, int16_t other) override {
        declaredWars.emplace_back(enemy, cause, other);
    }
};

class GreatPowerDiplomacy : public DiplomacyTest {
protected:
    ~GreatPowerDiplomacy() override {
        gAILogEnabled = false;
        gAutoTurnCount = 0;
    }
    // A great power with `cash` and no credit line to count on (replacing any country of
    // that id).
    OpenPower& Great(int16_t id, bool human = true, int32_t cash = 10000) {
        FreeCountryObject(id);
        auto* power = new OpenPower();
        power->Init(id, human ? 1 : 0);
        power->SetCash(cash);
        power->fCredit = 0;
        SetCountryObject(id, power);
        return *power;
    }
    // A minor nation, replacing any country of that id.
    TMinor& NewMinor(int16_t id, int16_t overlord = kIndependent) {
        FreeCountryObject(id);
        return Minor(id, overlord);
    }
    void Embassy(int16_t a, int16_t b) { manager->SetContact(kContactEmbassy, a, b); }
    // The lines of the log so far made by the calls named, which is then emptied.
    CallLog Only(std::initializer_list<std::string> calls) {
        CallLog kept;
        for (const std::string& line : s.TakeLog()) {
            for (const std::string& call : calls) {
                if (line.rfind(call + " ", 0) == 0) kept.push_back(line);
            }
        }
        return kept;
    }
};

// --- the actions of the turn ---------------------------------------------------------------------

TEST_F(GreatPowerDiplomacy, InvitationsAlliancesAndPactsNeedAnEmbassyPeaceAndWarDoNot) {
    OpenPower& power = Great(0);
    Great(1);
    NewMinor(7);
    NewGame();
    manager->SetContact(kContactConsulate, 0, 1);
    for (const int16_t code : {kInvite, kProposeAlliance, kProposeNonAggression}) {
        EXPECT_FALSE(power.SetDiplomacyPolicy(1, code)) << code;
        EXPECT_EQ(power.DiplomacyPolicy(1), kNoPolicy) << code;
    }
    for (const int16_t code : {kProposePeace, kDeclareWar, kPerilousInvite, kNoPolicy}) {
        EXPECT_TRUE(power.SetDiplomacyPolicy(7, code)) << code;
        EXPECT_EQ(power.DiplomacyPolicy(7), code);
    }
    Embassy(0, 1);
    EXPECT_TRUE(power.SetDiplomacyPolicy(1, kProposeAlliance));
    EXPECT_EQ(power.DiplomacyPolicy(1), kProposeAlliance);
    // A code no action has would make the saved game unreadable: refused.
    for (const int16_t code : {int16_t{0}, int16_t{300}, int16_t{309}, int16_t{-2}}) {
        EXPECT_FALSE(power.SetDiplomacyPolicy(1, code)) << code;
    }
    EXPECT_FALSE(power.SetDiplomacyPolicy(23, kProposePeace));
    EXPECT_EQ(power.DiplomacyPolicy(1), kProposeAlliance);
    EXPECT_EQ(power.Cash(), 10000);
}

// A consulate or an embassy is paid when chosen, once, and refunded when the choice
// changes again (also from one to the other) before the turn is resolved.
TEST_F(GreatPowerDiplomacy, ConsulateAndEmbassyFeesArePaidOnceAndRefundedOnAChange) {
    OpenPower& power = Great(0);
    NewMinor(7);
    NewGame();
    struct Step {
        int16_t code;
        int32_t cash;
    };
    const Step steps[] = {
        {kProposeEmbassy, 5000},   {kProposeEmbassy, 5000},   // chosen again: no second fee
        {kProposeConsulate, 9500}, {kProposeConsulate, 9500}, // the embassy's fee back
        {kProposeEmbassy, 5000},   {kNoPolicy, 10000},
        {kProposeConsulate, 9500}, {kProposePeace, 10000}, // any change refunds
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(power.SetDiplomacyPolicy(7, step.code)) << step.code;
        EXPECT_EQ(power.Cash(), step.cash) << step.code;
        EXPECT_EQ(power.DiplomacyPolicy(7), step.code);
    }
}

// The computer's free consulates set the action without its fee: whatever replaces it, or
// the country joining an empire, refunds nothing (else each would make 500 out of nothing).
TEST_F(GreatPowerDiplomacy, AnActionSetWithoutItsFeeRefundsNothing) {
    struct Case {
        const char* change;
        void (*apply)(OpenPower& power);
        int32_t cash;
    };
    const Case cases[] = {
        {"dropped", [](OpenPower& p) { EXPECT_TRUE(p.SetDiplomacyPolicy(7, kNoPolicy)); }, 10000},
        {"replaced by peace", [](OpenPower& p) { EXPECT_TRUE(p.SetDiplomacyPolicy(7, kProposePeace)); }, 10000},
        {"replaced by an embassy", [](OpenPower& p) { EXPECT_TRUE(p.SetDiplomacyPolicy(7, kProposeEmbassy)); }, 5000},
        {"the minor joins an empire", [](OpenPower& p) { p.AdjustTradePolicyFor(7, kJoinedEmpireCode); }, 10000},
    };
    for (const Case& c : cases) {
        OpenPower& power = Great(0, false, 10000);
        Great(1, false);
        NewMinor(7, kEmpireBase + 1);
        NewGame();
        power.SetPolicyValue(7, kProposeConsulate);
        c.apply(power);
        EXPECT_EQ(power.Cash(), c.cash) << c.change;
    }
    // A fee paid after the free action was replaced comes back as usual.
    OpenPower& power = Great(0, false, 10000);
    NewMinor(7);
    NewGame();
    power.SetPolicyValue(7, kProposeConsulate);
    ASSERT_TRUE(power.SetDiplomacyPolicy(7, kProposeEmbassy));
    ASSERT_TRUE(power.SetDiplomacyPolicy(7, kProposeConsulate));
    EXPECT_EQ(power.Cash(), 9500);
}

// What a power can afford: cash and a hundredth of the credit line, less the grants
// committed; the fee of the action replaced counts as refunded.
TEST_F(GreatPowerDiplomacy, AnActionThePowerCannotAffordIsRefused) {
    OpenPower& power = Great(0, true, 4000);
    NewMinor(7);
    NewGame();
    EXPECT_FALSE(power.SetDiplomacyPolicy(7, kProposeEmbassy));
    EXPECT_EQ(power.DiplomacyPolicy(7), kNoPolicy);
    EXPECT_EQ(power.Cash(), 4000);

    power.fCredit = 100000; // counts 1000
    EXPECT_TRUE(power.CanAfford(5000));
    power.fCommittedGrants = 1;
    EXPECT_FALSE(power.CanAfford(5000));
    EXPECT_FALSE(power.SetDiplomacyPolicy(7, kProposeEmbassy));
    power.fCommittedGrants = 0;

    ASSERT_TRUE(power.SetDiplomacyPolicy(7, kProposeConsulate));
    EXPECT_EQ(power.Cash(), 3500);
    ASSERT_TRUE(power.SetDiplomacyPolicy(7, kProposeEmbassy)); // 3500 + 500 + 1000 is enough
    EXPECT_EQ(power.Cash(), -1000);
}

TEST_F(GreatPowerDiplomacy, TheAdvisorHearsAHumanPowersChoicesAndTheDebugLogItsChanges) {
    OpenPower& human = Great(0);
    OpenPower& computer = Great(1, false);
    NewMinor(7);
    NewGame();
    manager->SetContact(kContactNone, 0, 7);
    human.SetName("Ruritania");
    s.TakeLog();
    testing::internal::CaptureStderr();
    gAILogEnabled = true;
    human.SetDiplomacyPolicy(7, kProposeEmbassy);
    human.SetDiplomacyPolicy(7, kProposeAlliance); // no embassy yet: refused, not logged
    human.SetDiplomacyPolicy(7, kProposePeace);
    human.Grant(7, 1000);
    human.SetTradePolicyOf(7, 95);
    human.SetTradePolicyOf(7, 95); // unchanged: the advisor hears it all the same
    computer.SetDiplomacyPolicy(7, kProposeEmbassy);
    computer.SetTradePolicyOf(7, 95);
    gAILogEnabled = false;
    const std::string minor = CountryDisplayName(7);
    const std::string other = computer.GetName();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Ruritania sets new diplomacy policy of " + minor + " to kProposeEmbassy \n" +
                  "Ruritania sets new diplomacy policy of " + minor + " to 304 \n" +
                  "Ruritania is granting 1000 to " + minor + " \n" +
                  "Ruritania sets new trade policy of " + minor + " to 95 \n" +
                  other + " sets new diplomacy policy of " + minor + " to kProposeEmbassy \n" +
                  other + " sets new trade policy of " + minor + " to 95 \n");
    EXPECT_EQ(s.TakeLog(), (CallLog{"OnGameEvent 308 7 1", "OnGameEvent 302 7 0", "OnGameEvent 304 7 1",
                                    "OnGameEvent 1000 7 1", "OnGameEvent 95 7 1", "OnGameEvent 95 7 1"}));
}

// --- grants --------------------------------------------------------------------------------------

TEST_F(GreatPowerDiplomacy, AGrantIsPaidAtOnceAndTheGrantItReplacesRefunded) {
    struct Case {
        const char* what;
        int16_t before; // the grant already made (and paid)
        int32_t cash;   // after paying it
        int16_t value;
        bool accepted;
        int32_t cashAfter;
        int32_t committedAfter;
    };
    constexpr int16_t kRecurring1000 = kGrantRecurring + 1000;
    const Case cases[] = {
        {"new", -1, 5000, 1000, true, 4000, 1000},
        {"changed", 1000, 4000, 3000, true, 2000, 3000},
        {"made recurring", 1000, 4000, kRecurring1000, true, 4000, 1000},
        {"dropped", 1000, 4000, -1, true, 5000, 0},
        {"the same again", 1000, 4000, 1000, true, 4000, 1000},
        {"unaffordable", -1, 999, 1000, false, 999, 0},
        {"beyond the means even with the old grant's refund", 1000, 0, 2000, false, 0, 1000},
        {"the old grant's refund makes it affordable", 1000, 0, 1000 + kGrantRecurring, true, 0, 1000},
        {"the largest amount", -1, 20000, 0x7FFF, true, 20000 - 0x3FFF, 0x3FFF},
        {"not a grant value", -1, 5000, -2, false, 5000, 0},
    };
    for (const Case& c : cases) {
        OpenPower& power = Great(0, false, c.cash);
        power.SetGrantValue(7, c.before);
        power.fCommittedGrants = c.before >= 0 ? c.before & kGrantAmountMask : 0;
        EXPECT_EQ(power.Grant(7, c.value), c.accepted) << c.what;
        EXPECT_EQ(power.Cash(), c.cashAfter) << c.what;
        EXPECT_EQ(power.fCommittedGrants, c.committedAfter) << c.what;
        EXPECT_EQ(power.GrantTo(7), c.accepted ? c.value : c.before) << c.what;
    }
}

// After the turn's diplomacy every grant was handed over: a recurring one is made (and
// paid) again while the power can afford it, the others end.
TEST_F(GreatPowerDiplomacy, RecurringGrantsArePaidAgainEveryTurnWhileAffordable) {
    OpenPower& power = Great(0, false, 2500);
    TMinor& minor = NewMinor(7);
    NewMinor(8);
    NewGame();
    const int32_t minorCash = minor.Cash();
    ASSERT_TRUE(power.Grant(7, kGrantRecurring + 1000));
    ASSERT_TRUE(power.Grant(8, 500));
    power.SetDiplomacyPolicy(8, kProposePeace);
    EXPECT_EQ(power.Cash(), 1000);

    manager->ResolveTurn();
    EXPECT_EQ(minor.Cash(), minorCash + 1000);
    EXPECT_EQ(power.GrantTo(7), kGrantRecurring + 1000);
    EXPECT_EQ(power.GrantTo(8), -1);
    EXPECT_EQ(power.DiplomacyPolicy(8), kNoPolicy);
    EXPECT_EQ(power.Cash(), 0);
    EXPECT_EQ(power.fCommittedGrants, 1000);

    manager->ResolveTurn(); // paid again, but the next one is beyond the power's means
    EXPECT_EQ(minor.Cash(), minorCash + 2000);
    EXPECT_EQ(power.GrantTo(7), -1);
    EXPECT_EQ(power.Cash(), 0);
    EXPECT_EQ(power.fCommittedGrants, 0);
}

// A grant that the turn cannot hand over (to the power itself, or to a country not in the
// game) comes back to the power instead of staying committed for ever, recurring or not.
TEST_F(GreatPowerDiplomacy, AGrantNobodyCanReceiveComesBack) {
    OpenPower& power = Great(0, false, 5000);
    NewMinor(8);
    NewGame();
    ASSERT_TRUE(power.Grant(0, kGrantRecurring + 1000));
    ASSERT_TRUE(power.Grant(9, 700)); // no country 9 in this game
    ASSERT_TRUE(power.Grant(8, 300));
    EXPECT_EQ(power.Cash(), 3000);
    for (int turn = 1; turn <= 2; ++turn) {
        manager->ResolveTurn();
        EXPECT_EQ(power.Cash(), 4700) << turn; // only the grant to minor 8 was handed over
        EXPECT_EQ(power.fCommittedGrants, 0) << turn;
        EXPECT_EQ(power.GrantTo(0), -1) << turn;
        EXPECT_EQ(power.GrantTo(9), -1) << turn;
    }
}

// The relation rises only for the round amounts, and only through an embassy.
TEST_F(GreatPowerDiplomacy, AGrantHandedOverThroughAnEmbassyRaisesTheRelation) {
    struct Case {
        int16_t amount;
        bool embassy;
        int16_t rise;
    };
    const Case cases[] = {{1000, true, 2},  {3000, true, 4},   {5000, true, 6}, {10000, true, 10},
                          {1001, true, 0},  {999, true, 0},    {1000, false, 0},
                          {static_cast<int16_t>(kGrantRecurring + 3000), true, 4}};
    for (const Case& c : cases) {
        OpenPower& power = Great(0, false, 20000);
        TMinor& minor = NewMinor(7);
        NewGame();
        manager->SetContact(c.embassy ? kContactEmbassy : kContactConsulate, 0, 7);
        ASSERT_TRUE(power.Grant(7, c.amount));
        const int16_t relation = manager->Relation(0, 7);
        const int32_t minorCash = minor.Cash();
        power.Give(7);
        const int32_t amount = c.amount & kGrantAmountMask;
        EXPECT_EQ(manager->Relation(0, 7), relation + c.rise) << c.amount << " embassy " << c.embassy;
        EXPECT_EQ(minor.Cash(), minorCash + amount) << c.amount;
        EXPECT_EQ(power.fCommittedGrants, 0) << c.amount;
        EXPECT_EQ(power.Cash(), 20000 - amount) << c.amount;
    }
}

// --- trade policies ------------------------------------------------------------------------------

TEST_F(GreatPowerDiplomacy, ABoycottIsImposedByThePowersColoniesToo) {
    OpenPower& power = Great(0, false);
    Great(1, false);
    TMinor& colony = NewMinor(7, kColonyBase + 0);
    TMinor& member = NewMinor(8, kEmpireBase + 0);
    TMinor& otherColony = NewMinor(9, kColonyBase + 1);
    NewGame();
    power.SetTradePolicyOf(1, 95);
    EXPECT_EQ(colony.TradePolicyTo(1), kNormalTrade);
    power.SetTradePolicyOf(1, kBoycott);
    EXPECT_EQ(power.TradePolicyTo(1), kBoycott);
    EXPECT_EQ(colony.TradePolicyTo(1), kBoycott);
    EXPECT_EQ(member.TradePolicyTo(1), kNormalTrade);
    EXPECT_EQ(otherColony.TradePolicyTo(1), kNormalTrade);
    power.SetTradePolicyOf(0, 50); // itself: nothing
    EXPECT_EQ(power.TradePolicyTo(0), kNormalTrade);
}

TEST_F(GreatPowerDiplomacy, ImprovingATradePolicyStepsDownToFifty) {
    OpenPower& power = Great(0, false);
    const std::vector<std::pair<int16_t, int16_t>> steps = {{100, 95}, {95, 90}, {90, 75}, {75, 50},
                                                            {50, 50},  {25, 25}, {0, 0},   {60, 60}};
    for (const auto& [before, after] : steps) {
        power.SetTradePolicyOf(7, before);
        power.ImproveTradePolicyTo(7);
        EXPECT_EQ(power.TradePolicyTo(7), after) << before;
    }
}

// A country that became a colony or joined an empire gets no grant any more: the grant
// already paid comes back and no longer counts as committed.
TEST_F(GreatPowerDiplomacy, AdjustingToANewOverlordRefundsTheGrantAndTheAction) {
    struct Case {
        int16_t code;
        int16_t policyAfter;
        bool targetAfter;
    };
    const Case cases[] = {{kLandlessColonyCode, kNoPolicy, false},
                          {kJoinedEmpireCode, kProposePeace, false},
                          {kNormalTrade, kProposeConsulate, true}};
    for (const Case& c : cases) {
        OpenPower& power = Great(0, false, 10000);
        Great(1, false);
        NewMinor(7, kEmpireBase + 1);
        NewGame();
        power.SetTradePolicyOf(1, 90);
        power.SetTradePolicyOf(7, 50);
        power.SetDiplomacyPolicy(1, kProposePeace);
        ASSERT_TRUE(power.SetDiplomacyPolicy(7, kProposeConsulate));
        ASSERT_TRUE(power.Grant(7, 2000));
        power.SetWarTarget(7);
        ASSERT_EQ(power.Cash(), 7500);

        power.AdjustTradePolicyFor(7, c.code);
        EXPECT_EQ(power.GrantTo(7), -1) << c.code;
        EXPECT_EQ(power.fCommittedGrants, 0) << c.code;
        EXPECT_EQ(power.DiplomacyPolicy(7), c.policyAfter) << c.code;
        EXPECT_EQ(power.Cash(), c.policyAfter == kProposeConsulate ? 9500 : 10000) << c.code;
        EXPECT_EQ(power.HasWarTarget(7), c.targetAfter) << c.code;
        EXPECT_EQ(power.TradePolicyTo(7), c.code == kJoinedEmpireCode ? 90 : kNormalTrade) << c.code;
    }

    // The master's consulate or embassy is not taken over: it was paid toward the master.
    OpenPower& power = Great(0, false, 10000);
    Great(1, false);
    NewMinor(7, kEmpireBase + 1);
    NewGame();
    ASSERT_TRUE(power.SetDiplomacyPolicy(1, kProposeEmbassy));
    power.AdjustTradePolicyFor(7, kJoinedEmpireCode);
    EXPECT_EQ(power.DiplomacyPolicy(7), kNoPolicy);
    EXPECT_EQ(power.Cash(), 5000);
}

// --- offers --------------------------------------------------------------------------------------

TEST_F(GreatPowerDiplomacy, DuringAutomatedTurnsEveryOfferIsRefusedUnasked) {
    OpenPower& power = Great(0);
    OpenPower& sender = Great(1, false);
    NewMinor(8);
    NewGame();
    s.offerAnswer = true;
    for (const int16_t code : {kInvite, kProposeAlliance, kProposeNonAggression, kProposePeace}) {
        power.ReceiveOffer(1, code);
    }
    power.ReceiveOffer(8, kPerilousInvite);
    gAutoTurnCount = 2;
    s.TakeLog();
    power.AnswerOffers();
    EXPECT_EQ(Only({"ShowNextProposal", "RecordTreatyEvent"}),
              (CallLog{"RecordTreatyEvent 7 1 0 0", "RecordTreatyEvent 13 1 0 0", "RecordTreatyEvent 11 1 0 0",
                       "RecordTreatyEvent 9 1 0 0"}));
    ASSERT_EQ(sender.Notices().GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sender.NoticeAt(i).code, -(kProposePeace - i));
        EXPECT_EQ(sender.NoticeAt(i).country, 0);
    }
    EXPECT_EQ(manager->GetStatus(0, 1), kStatusNone);
    EXPECT_TRUE(power.declaredWars.empty());
}

// The player is asked for each offer, newest first; a refusal is told to the sender.
TEST_F(GreatPowerDiplomacy, ThePlayerIsAskedForEachOffer) {
    OpenPower& power = Great(0);
    OpenPower& sender = Great(1, false);
    Great(2, false);
    NewGame();
    power.ReceiveOffer(1, kProposePeace);
    power.ReceiveOffer(2, kProposeAlliance);
    s.TakeLog();
    power.AnswerOffers();
    EXPECT_EQ(Only({"ShowNextProposal", "RecordTreatyEvent"}), (CallLog{"ShowNextProposal 0 2 302", "RecordTreatyEvent 11 2 0 0",
                                    "ShowNextProposal 0 1 304", "RecordTreatyEvent 7 1 0 0"}));
    ASSERT_EQ(sender.Notices().GetCount(), 1);
    EXPECT_EQ(sender.NoticeAt(0).code, -kProposePeace);

    s.offerAnswer = true;
    power.AnswerOffers();
    EXPECT_EQ(manager->GetStatus(0, 2), kStatusAlliance);
    EXPECT_EQ(sender.NoticeAt(1).code, kProposePeace);
}

// Accepting or refusing each offer: the treaty or empire, the newspaper, and the notice
// a great-power sender gets. (The newspaper's notices are kept apart in this test.)
TEST_F(GreatPowerDiplomacy, EachOfferAcceptedOrRefused) {
    struct Case {
        int16_t code;
        int16_t from;
        const char* acceptedNews;
        const char* refusedNews; // "" for none
    };
    const Case cases[] = {
        {kInvite, 1, "RecordTreatyEvent 3 0 1 0", "RecordTreatyEvent 9 1 0 0"},
        {kProposeAlliance, 1, "RecordTreatyEvent 4 0 1 0", "RecordTreatyEvent 11 1 0 0"},
        {kProposeNonAggression, 1, "RecordTreatyEvent 5 0 1 0", "RecordTreatyEvent 13 1 0 0"},
        {kProposePeace, 1, "RecordTreatyEvent 2 0 1 0", "RecordTreatyEvent 7 1 0 0"},
        {kPerilousInvite, 8, "RecordTreatyEvent 3 8 0 0", ""},
    };
    for (const Case& c : cases) {
        for (const bool accept : {true, false}) {
            OpenPower& power = Great(0);
            OpenPower& sender = Great(1, false);
            TMinor& minor = NewMinor(8);
            NewGame();
            if (c.code == kProposePeace) manager->SetStatus(0, 1, kStatusWar, 0);
            power.ReceiveOffer(c.from, c.code);
            s.TakeLog();
            if (accept) {
                power.AcceptOffer(1);
            } else {
                power.RejectOffer(1);
            }
            const std::string what = std::to_string(c.code) + (accept ? " accepted" : " refused");
            const std::string refused = c.refusedNews;
            EXPECT_EQ(Only({"RecordTreatyEvent"}), accept ? CallLog{c.acceptedNews} : refused.empty() ? CallLog{} : CallLog{refused})
                << what;
            const int16_t notice = accept ? c.code : static_cast<int16_t>(-c.code);
            if (c.from == 1) {
                ASSERT_GE(sender.Notices().GetCount(), 1) << what;
                EXPECT_EQ(sender.NoticeAt(sender.Notices().GetCount() - 1).code, notice) << what;
            } else {
                EXPECT_EQ(sender.Notices().GetCount(), 0) << what;
            }
            if (!accept) {
                EXPECT_EQ(power.Overlord(), kIndependent) << what;
                EXPECT_EQ(minor.Overlord(), kIndependent) << what;
                continue;
            }
            switch (c.code) {
            case kInvite: EXPECT_EQ(power.Overlord(), kEmpireBase + 1); break;
            case kProposeAlliance: EXPECT_EQ(manager->GetStatus(0, 1), kStatusAlliance); break;
            case kProposeNonAggression: EXPECT_EQ(manager->GetStatus(0, 1), kStatusNonAggression); break;
            case kProposePeace: EXPECT_EQ(manager->GetStatus(0, 1), kStatusNone); break;
            default: EXPECT_EQ(minor.Overlord(), kEmpireBase + 0); break;
            }
        }
    }
}

TEST_F(GreatPowerDiplomacy, AcceptingAnOfferOfNoTreatyIsAFailure) {
    OpenPower& power = Great(0);
    Great(1, false);
    NewGame();
    for (const int16_t code : {kDeclareWar, kProposeConsulate, kProposeEmbassy}) {
        power.ClearReceivedOffers();
        power.ReceiveOffer(1, code);
        EXPECT_THROW(power.AcceptOffer(1), TFailure) << code;
    }
    power.AcceptOffer(2); // no such offer: nothing
}

// Accepting the invitation of a country at war takes over its wars with the great powers
// this power is not at war with yet; the country joins later, when nothing stands in its way.
TEST_F(GreatPowerDiplomacy, AnAcceptedPerilousInvitationTakesOverTheInvitersWars) {
    OpenPower& power = Great(0);
    Great(1, false);
    Great(2, false);
    Great(3, false);
    TMinor& minor = NewMinor(8);
    NewGame();
    manager->SetStatus(1, 8, kStatusWar, 0);
    manager->SetStatus(2, 8, kStatusWar, 0);
    manager->SetStatus(2, 0, kStatusWar, 0); // already fighting this power
    manager->SetStatus(0, 8, kStatusWar, 0);
    power.ReceiveOffer(8, kPerilousInvite);
    s.offerAnswer = true;
    power.AnswerOffers();
    EXPECT_EQ(power.declaredWars, (std::vector<std::tuple<int16_t, int16_t, int16_t>>{{1, kCauseTakeover, 8}}));
    EXPECT_EQ(minor.Overlord(), kIndependent);
}

TEST_F(GreatPowerDiplomacy, AnOfferFitsTheTreatyStatus) {
    const std::vector<std::pair<int16_t, std::vector<int16_t>>> fits = {
        {kStatusAlliance, {kInvite, kDeclareWar, kPerilousInvite, kProposeConsulate, kProposeEmbassy}},
        {kStatusNonAggression,
         {kInvite, kProposeAlliance, kDeclareWar, kPerilousInvite, kProposeConsulate, kProposeEmbassy}},
        {kStatusNone,
         {kInvite, kProposeAlliance, kProposeNonAggression, kDeclareWar, kPerilousInvite, kProposeConsulate,
          kProposeEmbassy}},
        {kStatusWar, {kProposePeace}},
        {kStatusEmpireMember, {}},
    };
    OpenPower& power = Great(0);
    Great(1, false);
    NewGame();
    for (const auto& [status, codes] : fits) {
        manager->SetStatus(0, 1, status, 0);
        ASSERT_EQ(manager->GetStatus(0, 1), status);
        for (int16_t code = kInvite; code <= kProposeEmbassy; ++code) {
            const bool expected = std::find(codes.begin(), codes.end(), code) != codes.end();
            EXPECT_EQ(power.OfferFitsStatus(code, 1), expected) << "status " << status << " code " << code;
        }
    }
}

// --- notices and the newspaper -------------------------------------------------------------------

TEST_F(GreatPowerDiplomacy, ANoticeIsADiplomacyEventOfThePowersPaper) {
    OpenPower& power = Great(2);
    NewGame();
    const std::vector<std::pair<int16_t, int32_t>> notices = {
        {20, 21}, {22, 23}, {23, 23}, {kDeclareWar, kDeclareWar}, {-kProposeAlliance, -kProposeAlliance + 1}};
    for (const auto& [code, recorded] : notices) {
        s.newsEvents.clear();
        power.AddDiplomacyNotice(7, code);
        EXPECT_EQ(s.newsEvents, CallLog{"2 " + std::to_string(recorded) + " 132 0"}) << code;
    }
    ASSERT_EQ(power.Notices().GetCount(), 5);
    EXPECT_EQ(power.NoticeAt(3).code, kDeclareWar);
    EXPECT_TRUE(power.HasWarTarget(7));

    power.ShowNewsScreen();
    EXPECT_EQ(s.TakeLog(), CallLog{"ShowScreen 8451 2"});
}

// --- rewards -------------------------------------------------------------------------------------

TEST_F(GreatPowerDiplomacy, RewardsAreAnnouncedOnceInTheirOrderWithTheLastValue) {
    OpenPower& power = Great(0);
    for (int16_t kind = 0; kind < kRewardKinds; ++kind) power.GrantReward(kind, static_cast<int16_t>(100 + kind));
    power.GrantReward(3, 41); // granted twice before the announcement: the last value
    power.GrantReward(7, 3);  // the experts' second stage shows -1
    s.availableTechs = {15};
    s.TakeLog();
    power.AnnounceRewards();
    EXPECT_EQ(s.TakeLog(), (CallLog{"ShowRewardWindow 5 105", "ShowRewardWindow 6 106", "ShowRewardWindow 7 -1",
                                    "ShowRewardWindow 8 108", "ShowRewardWindow 9 109", "ShowRewardWindow 10 110",
                                    "ShowRewardWindow 11 111", "ShowRewardWindow 12 112", "ShowRewardWindow 0 100",
                                    "ShowRewardWindow 1 101", "ShowRewardWindow 2 102", "ShowRewardWindow 3 41",
                                    "ShowRewardWindow 4 104"}));

    // Reward 0 shows the newest warship class of the technologies.
    auto* techs = new TTechMgr();
    SetGameManager(GameManagerKind::kTech, techs);
    power.AnnounceRewards();
    const CallLog shown = s.TakeLog();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ShowRewardWindow 0 " + std::to_string(techs->NewestClassB())),
              shown.end());
    ReplaceGameManager(GameManagerKind::kTech, nullptr);
}

TEST_F(GreatPowerDiplomacy, CommittedRewardsTakeEffectAndTownsCanBeRewardedAgain) {
    struct Case {
        int16_t kind;
        int16_t value;
        char state;
        int16_t valueAfter;
    };
    const Case cases[] = {
        {0, 8, '3' + 8, 8}, {1, 4, '3' + 4, 4}, {2, -1, '3', -1}, {3, 40, 0, 40},   {4, 41, 0, 41},
        {6, 9, '3', 9},     {7, 2, '3', 2},     {7, 3, '4', -1},  {8, -1, '3', -1}, {9, 4, '3', 4},
        {10, 12, '3', 12},  {11, 0, '3', 0},    {12, -1, '3', -1},
        {1, 99, '3' + kHighestRewardLevel, 99}, // a level no record could hold is kept at the highest
    };
    for (const Case& c : cases) {
        OpenPower& power = Great(0);
        power.GrantReward(c.kind, c.value);
        power.CommitRewards();
        EXPECT_EQ(power.RewardState(c.kind), c.state) << c.kind << " " << c.value;
        EXPECT_EQ(power.RewardValue(c.kind), c.valueAfter) << c.kind;
    }

    // Reward 5 takes effect once its technology is available.
    OpenPower& power = Great(0);
    power.CommitRewards();
    EXPECT_EQ(power.RewardState(5), 0);
    s.availableTechs = {15};
    power.CommitRewards();
    EXPECT_EQ(power.RewardState(5), '3');
    s.TakeLog();
    power.AnnounceRewards();
    EXPECT_EQ(s.TakeLog(), CallLog{});
}

// A town reached in one province announces reward 3 with that province; the next town
// announces it again. The railways reward goes into effect once and is not announced again.
TEST_F(GreatPowerDiplomacy, TheTownRewardRecursAndTheRailwaysRewardDoesNot) {
    OpenPower& power = Great(0);
    s.TakeLog();
    for (const int16_t province : {40, 41}) {
        power.GrantReward(3, province);
        if (power.RewardState(8) < '3') power.GrantReward(8, -1); // as the provinces grant it
        power.AnnounceRewards();
        power.CommitRewards();
    }
    EXPECT_EQ(s.TakeLog(), (CallLog{"ShowRewardWindow 8 -1", "ShowRewardWindow 3 40", "ShowRewardWindow 3 41"}));
    EXPECT_EQ(power.RewardState(8), '3');
    EXPECT_EQ(power.RewardState(3), 0);
}

} // namespace
} // namespace diplomacy_test
