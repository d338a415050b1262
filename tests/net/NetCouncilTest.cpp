// Kind 39: the host holds the council vote and its clients take the tables whole; a table
// with a value out of range changes nothing.

#include <gtest/gtest.h>

#include <functional>

#include "NetGameFixture.h"
#include "economy/DiplomacyMgr.h"
#include "engine/SimMgr.h"

namespace net_council_test {

namespace {

class NetCouncil : public NetGameFixture {
protected:
    TDiplomacyMgr& Diplomacy() { return *DiplomacyMgr(); }
    TCouncilTables Tables() {
        TCouncilTables tables;
        Diplomacy().CopyCouncil(tables);
        return tables;
    }
    // The message as the host sent it, handled at the client.
    void AtClient(NetMessage message) {
        message.setSender(host_->LocalPlayerId());
        EXPECT_EQ(client_->HandleMessage(message), 1);
    }
};

// After the host's vote, a client that never voted holds the host's tables, scores and
// winner.
TEST_F(NetCouncil, AClientsTablesMatchTheHostsAfterAVote) {
    ASSERT_NE(DiplomacyMgr(), nullptr);
    const int32_t mode = gSimMgr->fNetMode;
    gSimMgr->fNetMode = kNetHost;
    Services().multiplayerMgr = host_;
    Diplomacy().HoldCouncilVote();
    gSimMgr->fNetMode = mode;
    const TCouncilTables voted = Tables();
    const int16_t winner = Diplomacy().CouncilWinner();
    ASSERT_GE(voted.candidate1, 0);
    ASSERT_GT(voted.votes1 + voted.votes2, 0);

    std::vector<NetMessage> arrived = Arrived(client_);
    ASSERT_EQ(arrived.size(), 1u);
    ASSERT_EQ(arrived[0].kind(), kMsgGubernatorialCouncil);

    // The client's copy before it hears of the vote.
    ASSERT_TRUE(Diplomacy().SetCouncil(TCouncilTables{}));
    ASSERT_NE(Tables(), voted);
    client_->HandleMessage(arrived[0]);
    EXPECT_EQ(Tables(), voted);
    EXPECT_EQ(Diplomacy().CouncilWinner(), winner);
}

// The winner a client takes is found from the counts as the vote finds it.
TEST_F(NetCouncil, AClientFindsTheWinnerFromTheCounts) {
    struct Case {
        int16_t votes1, votes2, abstentions, winner;
    };
    for (const Case& c : {Case{200, 100, 50, 2}, Case{100, 200, 50, 5}, Case{150, 100, 100, -1},
                          Case{120, 120, 0, -1}, Case{0, 0, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.votes1 << " " << c.votes2 << " " << c.abstentions);
        TCouncilTables tables;
        tables.candidate1 = 2;
        tables.candidate2 = 5;
        tables.votes1 = c.votes1;
        tables.votes2 = c.votes2;
        tables.abstentions = c.abstentions;
        AtClient(MakeCouncilMessage(tables));
        EXPECT_EQ(Tables(), tables);
        EXPECT_EQ(Diplomacy().CouncilWinner(), c.winner);
    }
}

// One value out of range refuses the whole message: the tables and the winner stay.
TEST_F(NetCouncil, ABadValueChangesNothing) {
    TCouncilTables good;
    good.candidate1 = 0;
    good.candidate2 = 1;
    good.votes1 = 300;
    good.weight.fill(9);
    good.vote.fill(0);
    good.margin.fill(3);
    good.scores[6] = {100, 90, 80};
    AtClient(MakeCouncilMessage(good));
    ASSERT_EQ(Tables(), good);
    ASSERT_EQ(Diplomacy().CouncilWinner(), 0);

    const std::vector<std::pair<const char*, std::function<void(TCouncilTables&)>>> bad = {
        {"a weight below 0", [](TCouncilTables& t) { t.weight[383] = -1; }},
        {"a vote for a minor", [](TCouncilTables& t) { t.vote[5] = 7; }},
        {"a margin below -1", [](TCouncilTables& t) { t.margin[0] = -2; }},
        {"a candidate past the great powers", [](TCouncilTables& t) { t.candidate2 = 7; }},
        {"a candidate below -1", [](TCouncilTables& t) { t.candidate1 = -2; }},
        {"a count below 0", [](TCouncilTables& t) { t.abstentions = -1; }},
        {"more votes than provinces", [](TCouncilTables& t) { t.votes2 = 285; }},
        {"a score past the limit", [](TCouncilTables& t) { t.scores[3][1] = TDiplomacyMgr::kMostScore + 1; }},
    };
    for (const auto& [what, spoil] : bad) {
        SCOPED_TRACE(what);
        TCouncilTables tables = good;
        tables.votes1 = 100; // would make no winner
        spoil(tables);
        AtClient(MakeCouncilMessage(tables));
        EXPECT_EQ(Tables(), good);
        EXPECT_EQ(Diplomacy().CouncilWinner(), 0);
    }
}

} // namespace

} // namespace net_council_test
