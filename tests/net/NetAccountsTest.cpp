// A power's accounts and its state at the end of the turn on the map, between the host
// and the power's player: the bank statement (kind 21) is stored into the slot's power,
// the state of the nation (kind 25) is applied to the sender's power on the host and counts
// as its report; values a power cannot hold refuse the whole message.

#include <gtest/gtest.h>

#include <string>

#include "NetGameFixture.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "net/NetRecords.h"
#include "services/GameObjects.h"

namespace net_accounts_test {

namespace {

constexpr int16_t kClientSlot = 1;

TGreatPower& Power(int16_t slot) { return *dynamic_cast<TGreatPower*>(GreatPowerObject(slot)); }

// A statement of slot 1 that differs from what the power holds in every field.
NetBankStatement Statement(const TGreatPower& power) {
    NetBankStatement s;
    static_cast<TGreatPowerAccounts&>(s) = power.Accounts();
    s.slot = kClientSlot;
    s.cash += 12345;
    s.committedGrants += 1000;
    s.transportSupply[3] = static_cast<int16_t>(s.transportSupply[3] + 4);
    s.transportAllotment[3] = static_cast<int16_t>(s.transportAllotment[3] + 2);
    s.transportThird[5] = 7;
    s.tradedThisTurn[6] = -3;
    s.tradeOrder[7] = -1;
    s.ledger[2][4] = 777;
    s.salesTotal = 900;
    s.purchasesTotal = -600;
    s.creditLimit = 31000;
    s.interestStep = 14;
    s.incomeDeduction = 55;
    s.debtTurns = 2;
    return s;
}

NetStateOfTheNation State(const TGreatPower& power) {
    NetStateOfTheNation s;
    s.phase = 5;
    s.slot = kClientSlot;
    s.merchantShips[1] = 9;
    s.merchantShips[13] = 2;
    for (int16_t c = 0; c < kCommodityCount; ++c) s.stock[static_cast<std::size_t>(c)] = static_cast<int16_t>(10 + c);
    s.tradeOrder[0] = -1; // a bid on cotton
    s.tradeOrder[2] = 4;  // four units of timber offered
    for (int16_t c = 0; c < kCountryCount; ++c) {
        const auto at = static_cast<std::size_t>(c);
        s.policy[at] = power.DiplomacyPolicy(c);
        s.grants[at] = power.GrantTo(c);
        s.tradePolicy[at] = power.TradePolicyTo(c);
    }
    s.tradePolicy[9] = 50;
    return s;
}

using NetAccounts = NetGameFixture;

// The client's statement of its own power is stored on the host, field by field; the
// host's statement of that power is stored on the client the same way.
TEST_F(NetAccounts, ABankStatementIsStoredIntoTheSlotsPower) {
    for (const bool fromHost : {false, true}) {
        SCOPED_TRACE(fromHost ? "the host's, at the client" : "the client's, at the host");
        TGreatPower& power = Power(kClientSlot);
        const NetBankStatement sent = Statement(power);
        const int16_t usedBefore = power.TransportUsed();
        if (fromHost) {
            AtClient(MakeBankStatement(sent));
        } else {
            EndTheMilitaryWork();
            FromClient(MakeBankStatement(sent));
        }
        const TGreatPowerAccounts held = power.Accounts();
        EXPECT_EQ(held.cash, sent.cash);
        EXPECT_EQ(held.committedGrants, sent.committedGrants);
        EXPECT_EQ(held.transportSupply, sent.transportSupply);
        EXPECT_EQ(held.transportAllotment, sent.transportAllotment);
        EXPECT_EQ(held.transportThird, sent.transportThird);
        EXPECT_EQ(held.tradedThisTurn, sent.tradedThisTurn);
        EXPECT_EQ(held.tradeOrder, sent.tradeOrder);
        EXPECT_EQ(held.ledger, sent.ledger);
        EXPECT_EQ(held.salesTotal, sent.salesTotal);
        EXPECT_EQ(held.purchasesTotal, sent.purchasesTotal);
        EXPECT_EQ(held.creditLimit, sent.creditLimit);
        EXPECT_EQ(held.interestStep, sent.interestStep);
        EXPECT_EQ(held.incomeDeduction, sent.incomeDeduction);
        EXPECT_EQ(held.debtTurns, sent.debtTurns);
        // The sum of the allotments moved with them.
        EXPECT_EQ(power.TransportUsed(), usedBefore + 2);
    }
}

// A statement holding a value no power can hold changes nothing.
TEST_F(NetAccounts, ABankStatementAPowerCannotHoldChangesNothing) {
    struct Case {
        const char* what;
        void (*spoil)(NetBankStatement&);
    };
    const Case cases[] = {
        {"credit below 0", [](NetBankStatement& s) { s.creditLimit = -1; }},
        {"interest step below its least", [](NetBankStatement& s) { s.interestStep = kLowestInterestStep - 1; }},
        {"interest step above its most", [](NetBankStatement& s) { s.interestStep = kHighestInterestStep + 1; }},
        {"debt counter past ruin", [](NetBankStatement& s) { s.debtTurns = kMostDebtTurns + 1; }},
        {"debt counter negative", [](NetBankStatement& s) { s.debtTurns = 0xFF; }},
        {"an order below a bid", [](NetBankStatement& s) { s.tradeOrder[4] = -2; }},
        {"cash past the limit", [](NetBankStatement& s) { s.cash = 1'999'999'999; }},
        {"a debt past the limit", [](NetBankStatement& s) { s.cash = -kCashLimit - 1; }},
        {"committed grants past the limit", [](NetBankStatement& s) { s.committedGrants = kCashLimit + 1; }},
        {"a ledger entry past the limit", [](NetBankStatement& s) { s.ledger[15][22] = INT32_MIN; }},
        {"sales past the limit", [](NetBankStatement& s) { s.salesTotal = INT32_MAX; }},
        {"purchases past the limit", [](NetBankStatement& s) { s.purchasesTotal = -kCashLimit - 1; }},
        {"interest paid below 0", [](NetBankStatement& s) { s.incomeDeduction = -1; }},
    };
    EndTheMilitaryWork(); // the accounts are awaited
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetBankStatement s = Statement(Power(kClientSlot));
        c.spoil(s);
        const uint64_t before = Hash();
        FromClient(MakeBankStatement(s));
        EXPECT_EQ(Hash(), before);
    }
    // The statement that holds nothing wrong is still taken.
    const uint64_t before = Hash();
    FromClient(MakeBankStatement(Statement(Power(kClientSlot))));
    EXPECT_NE(Hash(), before);
}

// The state of the nation: the merchant fleet, the warehouse, this turn's orders (kept as
// next turn's seed) and the policies are the power's; the slot has reported.
TEST_F(NetAccounts, TheStateOfTheNationIsAppliedToTheSendersPowerAndReports) {
    TGreatPower& power = Power(kClientSlot);
    ASSERT_NE(power.City(), nullptr);
    const NetStateOfTheNation sent = State(power);
    host_->BeginPhase(5, 6);
    ASSERT_NE(host_->SlowpokeMask() & (1 << kClientSlot), 0);
    FromClient(MakeStateOfTheNation(sent));
    EXPECT_EQ(power.City()->fShipCounts, sent.merchantShips);
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        EXPECT_EQ(power.GetStock(c), sent.stock[static_cast<std::size_t>(c)]) << c;
    }
    EXPECT_EQ(power.GetTradeOrder(0), -1);
    EXPECT_EQ(power.GetTradeOrder(2), 4);
    EXPECT_EQ(power.GetTradeOrder(1), 0);
    EXPECT_EQ(power.LastOrder(2), 4);
    EXPECT_EQ(power.TradePolicyTo(9), 50);
    EXPECT_EQ(host_->SlowpokeMask() & (1 << kClientSlot), 0);
}

// An offer is capped by the cargo the power's fleet carries.
TEST_F(NetAccounts, TheStateOfTheNationsOffersAreCappedByCargo) {
    TGreatPower& power = Power(kClientSlot);
    NetStateOfTheNation sent = State(power);
    sent.merchantShips.fill(0);
    sent.merchantShips[1] = 1;
    sent.tradeOrder[2] = 30000;
    host_->BeginPhase(5, 6);
    FromClient(MakeStateOfTheNation(sent));
    EXPECT_GT(power.GetTradeOrder(2), 0);
    EXPECT_EQ(power.GetTradeOrder(2), power.CargoTotal());
    EXPECT_LT(power.CargoTotal(), 30000);
}

// A state the power cannot hold changes nothing and is no report.
TEST_F(NetAccounts, AStateOfTheNationAPowerCannotHoldChangesNothing) {
    struct Case {
        const char* what;
        void (*spoil)(NetStateOfTheNation&);
    };
    const Case cases[] = {
        {"a negative ship count", [](NetStateOfTheNation& s) { s.merchantShips[3] = -1; }},
        {"an order below a bid", [](NetStateOfTheNation& s) { s.tradeOrder[5] = -7; }},
        {"an unknown diplomacy action", [](NetStateOfTheNation& s) { s.policy[8] = 999; }},
        {"a trade policy past a boycott", [](NetStateOfTheNation& s) { s.tradePolicy[8] = kBoycott + 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetStateOfTheNation s = State(Power(kClientSlot));
        c.spoil(s);
        host_->BeginPhase(5, 6);
        const uint64_t before = Hash();
        FromClient(MakeStateOfTheNation(s));
        EXPECT_EQ(Hash(), before);
        EXPECT_NE(host_->SlowpokeMask() & (1 << kClientSlot), 0);
    }
}

} // namespace

} // namespace net_accounts_test
