// The diplomacy manager's tables: a new game's values, relations, treaty changes with
// their side effects, hostile acts and the queries other parts of the game ask.

#include "economy/DiplomacyMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "../engine/EngineTestSupport.h"
#include "DiplomacyFixture.h"
#include "services/StringSource.h"
#include "engine/SimMgr.h"
#include "framework/Random.h"
#include "port/plat/Keys.h"

namespace diplomacy_test {
namespace {

// Existence is read from the country objects made before NewGame, so the order matters. An absent
// country gives 251 against any other, even inside a group of four: 9 shares the group of 7, yet
// the pair reads 251 and not 150. A country's relation to itself is 255 whether it exists or not,
// as 2 and 7 show.
TEST_F(DiplomacyTest, NewGameTablesFollowWhichCountriesExist) {
    Power(0);
    Power(1);
    Minor(7);
    Minor(8);
    Minor(11);
    // Difficulty 0 would add the starting contacts of an introductory game, so a higher one keeps
    // the plain values in view.
    h.Sim().SetDifficulty(2);
    NewGame();

    EXPECT_EQ(manager->Relation(0, 1), 100);
    EXPECT_EQ(manager->Relation(0, 7), 100);
    EXPECT_EQ(manager->Relation(0, 2), 251);  // power 2 does not exist
    EXPECT_EQ(manager->Relation(9, 7), 251);  // nor does minor 9
    EXPECT_EQ(manager->Relation(7, 8), 150);  // same group of four
    EXPECT_EQ(manager->Relation(7, 11), 110); // another group
    EXPECT_EQ(manager->Relation(2, 2), 255);
    EXPECT_EQ(manager->Relation(7, 7), 255);
    EXPECT_EQ(manager->GetContact(0, 1), kContactEmbassy);
    // Power 2 was not made, so unlike relations the embassies between great powers do not depend
    // on the countries existing.
    EXPECT_EQ(manager->GetContact(1, 2), kContactEmbassy); // every pair of great powers
    EXPECT_EQ(manager->GetContact(0, 7), kContactNone);
    // The loop covers the diagonal and the absent countries too: a new game starts them all at
    // kStatusNone, and kStatusAbsent is set only later, by MarkAbsent.
    for (int16_t a = 0; a < kCountryCount; ++a) {
        for (int16_t b = 0; b < kCountryCount; ++b) EXPECT_EQ(manager->GetStatus(a, b), kStatusNone);
    }
    EXPECT_EQ(manager->Favourite(7), -1);
    EXPECT_EQ(manager->TradePartner(22), -1);
}

// The bonus belongs to the power in fLocalPower at difficulty 0: a consulate and 100 + 20 = 120
// with minors 9 and 19, an embassy and 100 + 30 = 130 with minor 15. Reading some pairs minor
// first checks that both directions are filled. Power 1 gets nothing.
TEST_F(DiplomacyTest, IntroductoryGameGivesTheLocalPowerContactsWithThreeMinors) {
    Power(0, true);
    Power(1);
    for (int16_t m : {9, 15, 19}) Minor(m);
    h.Sim().fLocalPower = 0;
    h.Sim().SetDifficulty(0);
    NewGame();

    EXPECT_EQ(manager->GetContact(0, 9), kContactConsulate);
    EXPECT_EQ(manager->GetContact(19, 0), kContactConsulate);
    EXPECT_EQ(manager->GetContact(0, 15), kContactEmbassy);
    EXPECT_EQ(manager->Relation(9, 0), 120);
    EXPECT_EQ(manager->Relation(0, 19), 120);
    EXPECT_EQ(manager->Relation(15, 0), 130);
    EXPECT_EQ(manager->GetContact(1, 9), kContactNone);
    EXPECT_EQ(manager->Relation(1, 15), 100);

    // The same countries go through InitNewGame again, so this also shows that a new game wipes
    // the contacts and relations of the one before.
    h.Sim().SetDifficulty(1);
    NewGame();
    EXPECT_EQ(manager->GetContact(0, 15), kContactNone);
    EXPECT_EQ(manager->Relation(0, 15), 100);
}

// One call of SetRelation: war says whether a and b fight first, and expected is checked in both
// directions.
struct RelationRow {
    const char* name;
    int16_t a, b, value;
    bool war;
    int16_t expected;
};

// At peace the range is 50 to 255. War removes the floor, so 30 and even -20 are stored as given.
// A colony and a power other than its master stop at 250, so 252 becomes 250, while the pair of
// master and colony may reach 255. The colony rows are run from both sides because the cap must
// not depend on which country is named first.
TEST_F(DiplomacyTest, SetRelationKeepsItsBounds) {
    // Minor 8 is a colony of power 2.
    const RelationRow rows[] = {
        {"below 50 at peace", 0, 1, 30, false, 50},
        {"below 50 at war", 0, 1, 30, true, 30},
        {"below 0 at war", 0, 1, -20, true, -20},
        {"below 0 at peace", 0, 1, -20, false, 50},
        {"above 255", 0, 1, 300, false, 255},
        {"a colony with a third power", 0, 8, 300, false, 250},
        {"a colony with a third power, second", 8, 0, 252, false, 250},
        {"a colony with its master", 2, 8, 300, false, 255},
        {"a colony with its master, second", 8, 2, 300, false, 255},
    };
    for (const RelationRow& row : rows) {
        // Power and Minor allocate new objects on each call, so the countries of the previous row
        // are freed before they are made again.
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
        Power(0);
        Power(1);
        Power(2);
        Minor(8, 102);
        NewGame();
        // The last argument 0 starts the war without the drop in relation that a declared war
        // brings, so only the row's own value is at work.
        if (row.war) manager->SetStatus(row.a, row.b, kStatusWar, 0);
        manager->SetRelation(row.a, row.b, row.value);
        EXPECT_EQ(manager->Relation(row.a, row.b), row.expected) << row.name;
        EXPECT_EQ(manager->Relation(row.b, row.a), row.expected) << row.name;
    }
}

// A relation set between two great powers is copied to the dependents of both sides, empire
// members and colonies alike: 180 between 0 and 1 also becomes the relation of 7 with 1 and of 8
// with 0. An independent minor keeps its own.
TEST_F(DiplomacyTest, DependentsOfAGreatPowerTakeItsNewRelation) {
    Power(0);
    Power(1);
    Minor(7, 200); // member of 0's empire
    Minor(8, 101); // colony of 1
    Minor(9);      // independent
    NewGame();

    manager->SetRelation(0, 1, 180);
    EXPECT_EQ(manager->Relation(7, 1), 180);
    EXPECT_EQ(manager->Relation(1, 7), 180);
    EXPECT_EQ(manager->Relation(8, 0), 180);
    EXPECT_EQ(manager->Relation(0, 8), 180);
    EXPECT_EQ(manager->Relation(9, 0), 100);
    EXPECT_EQ(manager->Relation(9, 1), 100);

    // Only a change that starts from a great power is passed on.
    manager->SetRelation(9, 0, 170);
    // Minor 7 belongs to 0's empire, so it would read 170 had the change been passed on; 150 is
    // the starting value of two minors in one group.
    EXPECT_EQ(manager->Relation(9, 7), 150);
}

// Each row goes from war to the new status with reactions on. A non-aggression pact adds 20 (100
// to 120), peace raises anything under 50 to 50, empire membership sets 255, and an alliance
// leaves the number alone.
TEST_F(DiplomacyTest, TreatyStatusChangesTheRelation) {
    struct Row {
        int16_t status;
        int16_t before;
        int16_t after;
    };
    const Row rows[] = {
        {kStatusNonAggression, 100, 120},
        {kStatusNone, 30, 50}, // a peace lifts a war's low relation
        {kStatusNone, 80, 80},
        {kStatusEmpireMember, 100, 255},
        {kStatusAlliance, 100, 100},
    };
    Power(0);
    Power(1);
    for (const Row& row : rows) {
        NewGame();
        // The war has to come first: at peace SetRelation would already lift 30 to 50, and the row
        // could not show that the peace does it.
        manager->SetStatus(0, 1, kStatusWar, 0);
        manager->SetRelation(0, 1, row.before);
        manager->SetStatus(0, 1, row.status, 1);
        EXPECT_EQ(manager->GetStatus(1, 0), row.status);
        EXPECT_EQ(manager->Relation(0, 1), row.after) << "status " << row.status;
    }
}

// The trade boycotts, the closed embassies and the calls to both powers come with any war; the
// last argument of SetStatus decides only whether the relation drops as well. Power 0 is human and
// power 1 is not, which is why PruneMissions appears for 1 alone.
TEST_F(DiplomacyTest, WarClosesEmbassiesBoycottsTradeAndCallsTheDependents) {
    for (const int16_t react : {0, 1}) {
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
        Power(0, true);
        Power(1);
        // NewGame gives the two powers the embassy that the war then closes, and empties the log
        // so that the exact comparison below sees only the war's calls.
        NewGame();
        manager->SetStatus(0, 1, kStatusWar, react);

        EXPECT_EQ(Country(0)->TradePolicyTo(1), kBoycott);
        EXPECT_EQ(Country(1)->TradePolicyTo(0), kBoycott);
        EXPECT_EQ(manager->GetContact(0, 1), kContactNone);
        EXPECT_EQ(manager->GetContact(1, 0), kContactNone);
        EXPECT_TRUE(manager->IsEmbargoed(1, 0));
        // The human power updates no missions; its advisor hears of the boycott.
        EXPECT_EQ(s.TakeLog(), (CallLog{"OnGameEvent 300 1 1", "DependentsJoinWar 0 1", "DependentsJoinWar 1 0",
                                        "PruneMissions 1"}));
        // A declared war is a severe hostile act: a relation above 98 falls to 49, and war
        // lets it stay there.
        EXPECT_EQ(manager->Relation(0, 1), react == 1 ? 49 : 100) << "react " << react;

        // Setting the same status again does nothing.
        manager->SetStatus(0, 1, kStatusWar, react);
        // TakeLog emptied the log above, so a second round of boycotts or calls to the dependents
        // would show up here.
        EXPECT_TRUE(s.TakeLog().empty());
    }
}

// Third parties judge the actor by how they stand with the victim, measured from 100. In the first
// row power 1, at 60, raises the actor by 10, while minor 11, at 110, lowers it by 5 and minor 8,
// at 150, by 50. The mild act at the same start moves them half as far: 5, 2 (the half is dropped)
// and 25. A better liked victim makes the act weigh more: from 150, the mild changes are 7, 3 and
// 37.
TEST_F(DiplomacyTest, HostileActWeighsOnTheActorsStandingWithTheWorld) {
    // Actor 0, victim minor 7; power 1 dislikes the victim (60), power 2 is indifferent
    // (100), minor 8 shares the victim's group (150), minor 11 does not (110).
    struct Row {
        const char* name;
        int16_t start; // relation of actor and victim
        int16_t severe;
        bool warWith8; // the actor is at war with 8 and likes it at 80
        int16_t victim, with1, with2, with8, with11;
    };
    const Row rows[] = {
        {"severe", 100, 1, false, 50, 110, 100, 50, 95},
        {"mild", 100, 0, false, 100, 105, 100, 75, 98},
        {"mild, well liked victim", 150, 0, false, 113, 107, 100, 63, 97},
        {"severe, a fall to 49 stops at 50 even at war", 100, 1, true, 50, 110, 100, 50, 95},
    };
    Power(0);
    Power(1);
    Power(2);
    Minor(7);
    Minor(8);
    Minor(11);
    for (const Row& row : rows) {
        // The tables are rebuilt for each row, since a hostile act changes the actor's relations
        // with third parties as well as with the victim.
        NewGame();
        manager->SetRelation(7, 1, 60);
        manager->SetRelation(0, 7, row.start);
        if (row.warWith8) {
            // War lifts SetRelation's floor of 50, so this row shows that the hostile act keeps a
            // floor of its own: minor 8 goes from 80 to 50 and no lower.
            manager->SetStatus(0, 8, kStatusWar, 0);
            manager->SetRelation(0, 8, 80);
        }
        manager->HostileActEffect(0, 7, row.severe);
        EXPECT_EQ(manager->Relation(0, 7), row.victim) << row.name;
        EXPECT_EQ(manager->Relation(0, 1), row.with1) << row.name;
        EXPECT_EQ(manager->Relation(0, 2), row.with2) << row.name;
        EXPECT_EQ(manager->Relation(0, 8), row.with8) << row.name;
        EXPECT_EQ(manager->Relation(0, 11), row.with11) << row.name;
    }
}

// Minor 7 is a member of 0's empire, so neither its own standing with power 1 nor its master's
// moves. Compare the test above, where a great power acting alone is judged by the others.
TEST_F(DiplomacyTest, HostileActOfADependentTouchesOnlyItsVictim) {
    Power(0);
    Power(1);
    Minor(7, 200);
    Minor(8);
    NewGame();
    manager->HostileActEffect(7, 8, 1);
    EXPECT_EQ(manager->Relation(7, 8), 50); // 150 falls to 49, at peace 50
    EXPECT_EQ(manager->Relation(7, 1), 100);
    EXPECT_EQ(manager->Relation(0, 1), 100);
}

// The exact log shows that only the partner is told: the notice goes to 1 and names 0 as the
// country behind it. It also shows that making the alliance logged nothing.
TEST_F(DiplomacyTest, CancelledTreatyTellsThePartner) {
    Power(0);
    Power(1);
    NewGame();
    manager->SetStatus(0, 1, kStatusAlliance, 1);
    manager->CancelTreaty(0, 1, 1);
    EXPECT_EQ(manager->GetStatus(0, 1), kStatusNone);
    EXPECT_EQ(s.TakeLog(), CallLog{"Notice 1 0 313"});
    EXPECT_EQ(manager->Relation(0, 1), 100); // a mild act at 100 costs nothing
}

// One question to CanPropose. The function setUp changes the tables of a fresh game first, and
// reason counts only where allowed is false.
struct ProposalRow {
    const char* name;
    int16_t from, to, action;
    std::function<void(TDiplomacyMgr&)> setUp;
    bool allowed;
    int16_t reason;
};

TEST_F(DiplomacyTest, CanProposeGivesEveryReasonForARefusal) {
    // The pair is captured by value because the returned function runs later, in the loop, when
    // the parameters of this helper are gone.
    const auto war = [](int16_t a, int16_t b) { return [a, b](TDiplomacyMgr& m) { m.SetStatus(a, b, kStatusWar, 0); }; };
    const auto none = [](TDiplomacyMgr&) {};
    // Powers 0 and 1 have an embassy; minor 7 is independent, 8 a colony of 1.
    const ProposalRow rows[] = {
        {"to itself", 0, 0, kActionPeace, none, false, kRefusalNone},
        {"to a colony", 0, 8, kActionConsulate, none, false, kRefusalNone},
        {"invitation without embassy", 0, 7, kActionInvite, none, false, kRefusalNoContact},
        {"pact without embassy", 0, 7, kActionNonAggression, none, false, kRefusalNoContact},
        {"invitation", 0, 1, kActionInvite, none, true, kRefusalNone},
        {"pact at war", 0, 1, kActionNonAggression,
         [](TDiplomacyMgr& m) {
             // The war closes the embassy, so the contact is set again after it. In the other
             // order the pact could be refused for the missing embassy, and the row would not show
             // the war as the reason.
             m.SetStatus(0, 1, kStatusWar, 0);
             m.SetContact(kContactEmbassy, 0, 1);
         },
         false, kRefusalAtWar},
        {"alliance with a minor", 0, 7, kActionAlliance, none, false, kRefusalNotGreatPower},
        {"alliance at war", 0, 1, kActionAlliance, war(0, 1), false, kRefusalAtWar},
        {"alliance", 0, 1, kActionAlliance, none, true, kRefusalNone},
        {"peace without war", 0, 1, kActionPeace, none, false, kRefusalNotAtWar},
        {"peace", 0, 1, kActionPeace, war(0, 1), true, kRefusalNone},
        {"war at war", 0, 1, kActionDeclareWar, war(0, 1), false, kRefusalAlreadyAtWar},
        {"war", 0, 7, kActionDeclareWar, none, true, kRefusalNone},
        {"grant without contact", 0, 7, kActionGrant, none, false, kRefusalNoContact},
        {"gift without contact", 0, 7, kActionGift, none, false, kRefusalNoContact},
        {"gift", 0, 1, kActionGift, none, true, kRefusalNone},
        {"trade without contact", 0, 7, kActionTrade1, none, false, kRefusalNoTradeContact},
        {"other trade without contact", 0, 7, kActionTrade2, none, false, kRefusalNoTradeContact},
        {"trade action with an ally", 0, 1, kActionTrade3,
         [](TDiplomacyMgr& m) { m.SetStatus(0, 1, kStatusAlliance, 0); }, false, kRefusalAllied},
        {"trade action", 0, 7, kActionTrade3, none, true, kRefusalNone},
        {"consulate with a contact", 0, 1, kActionConsulate, none, false, kRefusalHasContact},
        {"consulate at war", 0, 7, kActionConsulate, war(0, 7), false, kRefusalAtWar},
        {"consulate", 0, 7, kActionConsulate, none, true, kRefusalNone},
        {"embassy without consulate", 0, 7, kActionEmbassy, none, false, kRefusalNoConsulate},
        {"embassy over an embassy", 0, 1, kActionEmbassy, none, false, kRefusalHasEmbassy},
        {"embassy",
         0, 7, kActionEmbassy, [](TDiplomacyMgr& m) { m.SetContact(kContactConsulate, 0, 7); }, true, kRefusalNone},
        {"embassy at war", 0, 7, kActionEmbassy,
         [](TDiplomacyMgr& m) {
             // As with the pact, the consulate is set after the war, so that a missing consulate
             // cannot be the reason for the refusal.
             m.SetStatus(0, 7, kStatusWar, 0);
             m.SetContact(kContactConsulate, 0, 7);
         },
         false, kRefusalAtWar},
        {"an action with no condition", 0, 7, 12, none, true, kRefusalNone},
    };
    Power(0);
    Power(1);
    Minor(7);
    Minor(8, 101);
    for (const ProposalRow& row : rows) {
        NewGame();
        row.setUp(*manager);
        // At peace this call is refused with kRefusalNotAtWar. The rows that expect a refusal with
        // kRefusalNone, to itself and to a colony, therefore pass only if CanPropose clears the
        // old reason.
        manager->CanPropose(1, 0, kActionPeace); // leaves a reason behind
        EXPECT_EQ(manager->CanPropose(row.from, row.to, row.action), row.allowed) << row.name;
        if (!row.allowed) {
            EXPECT_EQ(manager->Refusal(), row.reason) << row.name;
        }
    }
}

// The levels listed are the relation divided by 15 and rounded down, with exceptions at the low
// end: 49 is still level 2, though 49 / 15 gives 3, because level 3 starts at 50, and a negative
// relation gives level 0. So 149 is level 9, 150 is level 10 and 255 is level 17.
TEST_F(DiplomacyTest, RelationLevelBoundaries) {
    const std::pair<int16_t, int16_t> rows[] = {
        {-30, 0}, {14, 0},  {15, 1},  {29, 1},  {30, 2},   {49, 2},   {50, 3},   {59, 3},  {60, 4},
        {74, 4},  {75, 5},  {89, 5},  {90, 6},  {104, 6},  {105, 7},  {149, 9},  {150, 10}, {224, 14},
        {225, 15}, {239, 15}, {240, 16}, {254, 16}, {255, 17},
    };
    Power(0);
    Power(1);
    NewGame();
    manager->SetStatus(0, 1, kStatusWar, 0); // so that low values stay
    for (const auto& [relation, level] : rows) {
        manager->SetRelation(0, 1, relation);
        // This stops the test if a bound has changed the value, since the level checks below would
        // then be about another relation.
        ASSERT_EQ(manager->Relation(0, 1), relation);
        EXPECT_EQ(manager->RelationLevel(0, 1), level) << "relation " << relation;
        EXPECT_EQ(manager->RelationLevel(1, 0), level) << "relation " << relation;
    }
}

// The text is replaced and not appended to: "old" and then "War" must disappear. String 5 is
// supplied, so the empty text for an empire member comes from the status and not from a gap in the
// list.
TEST_F(DiplomacyTest, StatusTextNamesFourStatuses) {
    TestStrings strings({{GameStringId(kStatusTextList, 2), "Alliance"},
                         {GameStringId(kStatusTextList, 3), "Pact"},
                         {GameStringId(kStatusTextList, 4), "None"},
                         {GameStringId(kStatusTextList, 5), "Member"},
                         {GameStringId(kStatusTextList, 6), "War"}});
    Power(0);
    Power(1);
    NewGame();
    std::string text = "old";
    manager->StatusText(0, 1, text);
    EXPECT_EQ(text, "None");
    manager->SetStatus(0, 1, kStatusWar, 0);
    manager->StatusText(1, 0, text);
    EXPECT_EQ(text, "War");
    manager->SetStatus(0, 1, kStatusEmpireMember, 0);
    manager->StatusText(0, 1, text);
    EXPECT_EQ(text, "");
}

// Relation and trade terms are weighed together: with a policy of 50 power 1 wins at 120 against
// power 0 at 150. On equal standing, 150 each for 0 and 2, the minor's master comes first and
// otherwise the lower id.
TEST_F(DiplomacyTest, ProtectorOfAMinor) {
    struct Row {
        const char* name;
        int16_t overlord; // of minor 7
        int16_t policyOf1; // power 1's trade policy toward 7
        int16_t relationOf2;
        int16_t protector;
    };
    // Power 0 stands at 150 with 7; power 1 at 120; power 2 as given.
    const Row rows[] = {
        {"tie goes to the lower id", kIndependent, 100, 150, 0},
        {"tie goes to the master", 102, 100, 150, 2},
        {"better terms outweigh a better relation", kIndependent, 50, 100, 1},
        {"the highest", kIndependent, 100, 200, 2},
    };
    for (const Row& row : rows) {
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
        Power(0);
        // The policy is given before NewGame and has to survive it; without it power 1 would lose
        // the third row to power 0.
        Power(1).SetTradePolicyOf(7, row.policyOf1);
        Power(2);
        Minor(7, row.overlord);
        NewGame();
        manager->SetRelation(7, 0, 150);
        manager->SetRelation(7, 1, 120);
        manager->SetRelation(7, 2, row.relationOf2);
        EXPECT_EQ(manager->ProtectorOf(7), row.protector) << row.name;
    }
    // Nobody who boycotts the minor protects it.
    for (int16_t i = 0; i < 3; ++i) Country(i)->SetTradePolicyOf(7, kBoycott);
    // With the last row's relations still in place, 200 for power 2 among them, the boycotts alone
    // leave the minor without a protector, and -1 stands for nobody.
    EXPECT_EQ(manager->ProtectorOf(7), -1);
}

// NthAlly takes the index first and the power second. The alliances with 5 and 2 are made in
// falling order to show that the index follows the ids and not the order of signing, and the
// alliance of 3 and 4 must not count for 0.
TEST_F(DiplomacyTest, AlliesCountedAndNamedInIdOrder) {
    for (int16_t i = 0; i < 7; ++i) Power(i);
    NewGame();
    manager->SetStatus(0, 5, kStatusAlliance, 0);
    manager->SetStatus(0, 2, kStatusAlliance, 0);
    manager->SetStatus(3, 4, kStatusAlliance, 0);
    EXPECT_EQ(manager->CountAllies(0), 2);
    EXPECT_EQ(manager->NthAlly(0, 0), 2);
    EXPECT_EQ(manager->NthAlly(1, 0), 5);
    EXPECT_EQ(manager->NthAlly(2, 0), -1); // not 6, a real great power
    EXPECT_EQ(manager->NthAlly(0, 1), -1);
    EXPECT_EQ(manager->CountAllies(1), 0);
}

TEST_F(DiplomacyTest, WarQueries) {
    for (int16_t i = 0; i < 3; ++i) Power(i);
    Minor(7);
    NewGame();
    manager->SetStatus(0, 1, kStatusWar, 0);
    EXPECT_TRUE(manager->IsAtWar(1, 0));
    EXPECT_FALSE(manager->IsAtWar(0, 2));
    EXPECT_TRUE(manager->IsAtWarWithAnyone(0));
    EXPECT_FALSE(manager->IsAtWarWithAnyone(2));
    EXPECT_TRUE(manager->HasEnemyNotFightingWith(0, 2)); // 0 fights 1; 2 does not
    // Power 2 has no enemy at all, so there is none that 0 could be failing to fight. The question
    // is not symmetric.
    EXPECT_FALSE(manager->HasEnemyNotFightingWith(2, 0));
    manager->SetStatus(2, 1, kStatusWar, 0);
    // The only enemy of 0 is power 1, and now 2 fights it too.
    EXPECT_FALSE(manager->HasEnemyNotFightingWith(0, 2));
    EXPECT_FALSE(manager->IsEmbargoed(0, 7));
}

// While W is held, IsAtWar answers true for two countries at peace, but only if all three
// conditions hold: developer mode, no network game and no automated turns left. The tables stay at
// peace throughout, and a country is never at war with itself, key or no key.
TEST_F(DiplomacyTest, WKeyShowsWarOnlyToADeveloperInALocalGamePlayedByHand) {
    struct Row {
        const char* name;
        bool developer;
        TNetRole role;
        int16_t autoTurns;
        bool war;
    };
    const Row rows[] = {
        {"developer", true, kNetSingle, 0, true},
        {"not a developer", false, kNetSingle, 0, false},
        {"network game", true, kNetHost, 0, false},
        {"network client", true, kNetClient, 0, false},
        {"automated turns", true, kNetSingle, 3, false},
    };
    Power(0);
    Power(1);
    NewGame();
    h.headless.backend().setKeyDown(plat::kVkA + ('W' - 'A'), true);
    for (const Row& row : rows) {
        gDeveloperMode = row.developer;
        SetRole(row.role);
        gAutoTurnCount = row.autoTurns;
        EXPECT_EQ(manager->IsAtWar(0, 1), row.war) << row.name;
        EXPECT_FALSE(manager->IsAtWar(0, 0)) << row.name;
        EXPECT_EQ(gAutoTurnCount, row.autoTurns) << row.name; // read, not cleared
    }
    // The developer flag and the count of automated turns are globals that outlive this fixture,
    // so they are put back for the tests that follow. The rows use EXPECT, which goes on after a
    // failure, so this part is still reached.
    h.headless.backend().releaseAllKeys();
    gDeveloperMode = true;
    SetRole(kNetSingle);
    gAutoTurnCount = 0;
    // Developer mode, local game and no automated turns would let the key work, so the answer is
    // false only because the key is up.
    EXPECT_FALSE(manager->IsAtWar(0, 1));
}

// The second argument picks the kind of country compared: 1 for great powers, 0 for minors. Power
// 4 has the highest relation, 250, but as a dependent it is left out, so four powers remain and
// power 1 leads with 180.
TEST_F(DiplomacyTest, BestRelatedCountriesAmongIndependentOnes) {
    for (int16_t i = 0; i < 4; ++i) Power(i);
    Power(4).SetOverlord(101); // a colony counts for nobody
    Minor(7);
    NewGame();
    manager->SetRelation(7, 1, 180);
    manager->SetRelation(7, 2, 160);
    manager->SetRelation(7, 4, 250);
    manager->SetContact(kContactEmbassy, 7, 2);
    manager->SetContact(kContactConsulate, 7, 3);

    TSortedByRelationshipList list;
    manager->BuildRelationshipList(7, 1, list);
    // The list is sorted with the best relation last, so index 3 is the top of four; the count
    // must hold before the entries are read.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.CountryAt(3), 1);
    EXPECT_EQ(list.RelationAt(3), 180);
    EXPECT_EQ(list.CountryAt(2), 2);
    EXPECT_EQ(manager->BestRelatedCountry(7, 1), 1);
    EXPECT_EQ(manager->BestRelatedWithContact(7, 1, kContactNone), 1);
    EXPECT_EQ(manager->BestRelatedWithContact(7, 1, kContactEmbassy), 2);
    // Power 2 stands higher, at 160 against 100, and has an embassy, yet 3 is returned: the
    // contact has to match exactly, and a higher one does not stand in for a consulate.
    EXPECT_EQ(manager->BestRelatedWithContact(7, 1, kContactConsulate), 3);
    EXPECT_EQ(manager->BestRelatedCountry(0, 0), 7);
    EXPECT_EQ(manager->BestRelatedCountry(7, 0), -1); // no other minor
}

// The second contact is set with the countries swapped and read back the other way round, which
// shows one shared value for the pair. The news keeps the order of the call, 0 7 and then 7 0.
TEST_F(DiplomacyTest, ContactsAreSymmetricAndMakeNews) {
    Power(0);
    Minor(7);
    NewGame();
    manager->SetContact(kContactConsulate, 0, 7);
    manager->SetContact(kContactEmbassy, 7, 0);
    EXPECT_EQ(manager->GetContact(0, 7), kContactEmbassy);
    EXPECT_EQ(s.TakeLog(), (CallLog{"RecordTreatyEvent 18 0 7 0", "RecordTreatyEvent 20 7 0 0"}));
}

TEST_F(DiplomacyTest, CountryLeavingTheGame) {
    for (int16_t i = 0; i < 3; ++i) Power(i);
    Minor(7);
    Minor(8);
    NewGame();
    manager->SetStatus(1, 0, kStatusWar, 0);
    manager->SetStatus(2, 0, kStatusAlliance, 0);
    manager->SetStatus(7, 0, kStatusNonAggression, 0);
    // The object of power 2 goes while the tables still show its alliance with 0, so ResetCountry
    // has to clear the status of a country that no longer exists.
    FreeCountryObject(2);
    manager->ResetCountry(0);
    EXPECT_EQ(manager->GetStatus(0, 1), kStatusWar); // an existing enemy stays one
    EXPECT_EQ(manager->Relation(0, 1), 100);
    EXPECT_EQ(manager->GetStatus(0, 2), kStatusNone);
    EXPECT_EQ(manager->Relation(2, 0), 251);
    // Minor 7 still exists, yet its pact with 0 is gone: of the three statuses set above, only the
    // war outlasts the reset.
    EXPECT_EQ(manager->GetStatus(0, 7), kStatusNone);
    EXPECT_EQ(manager->Relation(8, 0), 251);
    EXPECT_EQ(manager->Relation(0, 0), 255);

    // MarkAbsent goes further than ResetCountry: others now see 1 as kStatusAbsent, and its
    // relation becomes 251 although its object still exists.
    manager->MarkAbsent(1);
    EXPECT_EQ(manager->GetStatus(7, 1), kStatusAbsent);
    EXPECT_EQ(manager->Relation(1, 8), 251);
}

// FreeEmpireMembers acts on overlord values of 200 + g and leaves colonies, 100 + g, where they
// are. The freed minor starts again like one in a new game: 100 with existing powers it has no
// special tie to, 150 inside its group, 110 outside it, 251 with absent countries, and no treaty
// or war.
TEST_F(DiplomacyTest, EmpireMembersOfAFallenPowerRegainIndependence) {
    Power(0);
    Power(1).SetTradePolicyOf(7, 50);
    Minor(7, 200); // member of 0's empire, freed
    Minor(8, 101); // held by 1
    Minor(9);      // same group as 7
    Minor(11);     // another group
    Minor(12, 100); // a colony of 0 stays one
    NewGame();
    manager->SetStatus(7, 0, kStatusEmpireMember, 0);
    manager->SetRelation(1, 7, 60);
    manager->SetStatus(7, 1, kStatusWar, 0);

    manager->FreeEmpireMembers(0);
    EXPECT_EQ(Country(7)->Overlord(), kIndependent);
    EXPECT_EQ(Country(12)->Overlord(), 100);
    EXPECT_EQ(manager->Relation(7, 0), 100);
    EXPECT_EQ(manager->GetStatus(7, 0), kStatusNone);
    EXPECT_EQ(manager->GetStatus(1, 7), kStatusNone);
    EXPECT_EQ(manager->Relation(7, 2), 251);
    EXPECT_EQ(manager->Relation(7, 9), 150);
    EXPECT_EQ(manager->Relation(7, 11), 110);
    // Minor 8 is in the group of 7, which would give 150 between independent minors, but as a
    // colony of 1 it follows its master's relation with 7.
    EXPECT_EQ(manager->Relation(7, 8), manager->Relation(1, 7)); // as its master stands
    EXPECT_EQ(manager->Relation(7, 10), 251);
    // Neither the policy of 50 set at the start nor anything the war did to trade is kept.
    EXPECT_EQ(Country(1)->TradePolicyTo(7), kNormalTrade);
    EXPECT_EQ(Country(0)->TradePolicyTo(7), kNormalTrade);
}

// Minor 7 takes over both the relations and the contacts of 0, and the two of them end at 255 with
// each other.
TEST_F(DiplomacyTest, CopyRelationsOfAMaster) {
    Power(0);
    Power(1);
    Minor(7);
    Minor(8);
    NewGame();
    // Minor 7 is independent at this point, so SetRelation does not pass the 170 on to it; it can
    // only come from the copy below.
    manager->SetRelation(0, 1, 170);
    manager->SetContact(kContactConsulate, 0, 8);
    manager->CopyRelationsOf(7, 0);
    EXPECT_EQ(manager->Relation(7, 1), 170);
    EXPECT_EQ(manager->Relation(1, 7), 170);
    EXPECT_EQ(manager->GetContact(7, 8), kContactConsulate);
    EXPECT_EQ(manager->Relation(7, 0), 255);
    EXPECT_EQ(manager->Relation(0, 7), 255);
    EXPECT_EQ(manager->Relation(7, 7), 255);
}

// The literal 6 pins the turn number for year 3 and season 2; comparing with TurnNumber alone
// would miss a change in how turns are counted.
TEST_F(DiplomacyTest, RecordTurnKeepsTheCurrentTurn) {
    h.Sim().fYear = 3;
    h.Sim().fSeason = 2;
    manager->RecordTurn();
    EXPECT_EQ(manager->LastDiplomacyTurn(), h.Sim().TurnNumber());
    EXPECT_EQ(manager->LastDiplomacyTurn(), 6);
}

} // namespace
} // namespace diplomacy_test
