// Money through diplomacy and the money lenders over three turns of real nations: two
// powers played here choose consulates and embassies (chosen, changed and dropped in one
// turn), make one-off and recurring grants to great powers and minors and fall into debt,
// one far enough for the lenders to seize its goods. Around every act and every phase the
// test counts each country's cash and each power's committed grants: the sum over all
// countries stays the same but for the fees paid and refunded, the interest charged and the
// goods seized, which the test works out from what it sees, and in those acts and phases
// no power's cash moves but by what it spent, paid in interest or had seized. The phases
// between (trade, civilians, military, city) run in the engine's order and leave grants
// and committed amounts alone. The computer powers' own consulate fees and grants in the
// diplomacy phase are counted from what they leave.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "NationsGame.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"

namespace diplomacy_conservation_test {

namespace {

class LedgerPower : public TGreatPower {
public:
    using TGreatPower::fCommittedGrants;
    using TGreatPower::fCredit;
    using TGreatPower::fDebtTurns;
    using TGreatPower::fInterestStep;
};
// Members of every great power, reached through the game's own objects.
constexpr auto kCommitted = &LedgerPower::fCommittedGrants;
constexpr auto kCredit = &LedgerPower::fCredit;
constexpr auto kDebtTurns = &LedgerPower::fDebtTurns;
constexpr auto kInterestStep = &LedgerPower::fInterestStep;

constexpr int16_t kSaver = 0;  // the power played here: debt within its credit line
constexpr int16_t kDebtor = 1; // a second human power, over its line every turn
constexpr int16_t kComputerPower = 2;
constexpr int16_t kEmbassyPower = 3;

// The goods the lenders take, in the order they take them.
constexpr std::array<int16_t, 17> kSeizedInOrder = {kHardware, kFurniture, kClothing, kArms,  kFuel,   kFabric,
                                                    kPaper,    kLumber,    kSteel,    kOil,   kCoal,   kIron,
                                                    kHorses,   kCotton,    kWool,     kTimber, kCannedFood};

int32_t Fee(int16_t code) {
    return code == kProposeConsulate ? kConsulateFee : code == kProposeEmbassy ? kEmbassyFee : 0;
}
int32_t Amount(int16_t grant) { return grant >= 0 ? grant & kGrantAmountMask : 0; }

using Column = std::array<int64_t, kCountryCount>;

struct Books {
    Column cash{};
    Column committed{};
    int64_t Total() const {
        int64_t total = 0;
        for (size_t c = 0; c < cash.size(); ++c) total += cash[c] + committed[c];
        return total;
    }
};

class DiplomacyConservation : public NationsGame {
protected:
    void SetUp() override {
        BuildLandedGame({kDebtor}); // two rulers at this machine
        h.Sim().CreateViewMgr();
        h.Sim().fYear = 1; // no council vote after the military phase
        h.Sim().fPhase = kPhMap;
        SetProgramManager(ProgramManagerKind::kMacView, new SpyManager("macview", h.services.log, 500));
        h.services.questionAnswer = true;
        for (int16_t c = 0; c < kCountryCount; ++c) ASSERT_NE(Country(c), nullptr) << c;
        for (int16_t g = 0; g < kFirstMinorId; ++g) Power(g).EstablishCapital(-1, 0);
        ASSERT_TRUE(Power(kSaver).IsHuman());
        ASSERT_TRUE(Power(kDebtor).IsHuman());
        ASSERT_FALSE(Power(kComputerPower).IsHuman());

        // The saver: a credit line of 10000 that shrinks as the lenders recompute it.
        TGreatPower& saver = Power(kSaver);
        saver.SetCash(12000);
        saver.*kCredit = 1000000;
        saver.*kInterestStep = 10;
        // The debtor: a recurring grant made while it had money, then a debt of 5000 over a
        // line of 200, already two turns old: the lenders seize its goods in the third turn.
        TGreatPower& debtor = Power(kDebtor);
        debtor.SetCash(10000);
        ASSERT_TRUE(debtor.Grant(12, kGrantRecurring + 2000));
        debtor.SetCash(-5000);
        debtor.*kDebtTurns = 2;
        debtor.*kInterestStep = 20;
        TCity& city = *debtor.City();
        for (int16_t c = 0; c < kCommodityCount; ++c) city.SetStock(c, 0);
        city.SetStock(kFurniture, 6);
        city.SetStock(kSteel, 9);
        city.SetStock(kCoal, 20);
        h.services.TakeLog();
    }

    static TGreatPower& Power(int16_t id) { return *GreatPowerCountry(id); }

    static Books Read() {
        Books books;
        for (int16_t c = 0; c < kCountryCount; ++c) {
            books.cash[static_cast<size_t>(c)] = Country(c)->Cash();
            if (c < kFirstMinorId) books.committed[static_cast<size_t>(c)] = Power(c).*kCommitted;
        }
        return books;
    }

    // Every country's cash and committed grants are as expected; the total moved by `made`.
    static void ExpectBooks(const std::string& step, const Books& before, const Books& expected, int64_t made) {
        const Books after = Read();
        for (size_t c = 0; c < after.cash.size(); ++c) {
            EXPECT_EQ(after.cash[c], expected.cash[c]) << step << ": cash of country " << c;
            EXPECT_EQ(after.committed[c], expected.committed[c]) << step << ": committed grants of country " << c;
        }
        EXPECT_EQ(after.Total(), before.Total() + made) << step << ": cash and committed grants of all countries";
    }

    static std::string Named(int turn, const std::string& step, int16_t power) {
        return "turn " + std::to_string(turn) + ", " + step + ", power " + std::to_string(power);
    }

    // One act of a ruler's turn. An action toward a country (`grant` false): the power pays
    // the new action's fee and gets the replaced one's back. A grant made, changed or
    // dropped: the old amount comes back and the new one is paid, both between the power's
    // cash and its committed grants. Nobody else's money moves.
    void Act(int turn, int16_t power, int16_t country, int16_t value, bool accepted, bool grant) {
        TGreatPower& actor = Power(power);
        const auto current = [&] { return grant ? actor.GrantTo(country) : actor.DiplomacyPolicy(country); };
        const std::string step =
            Named(turn, (grant ? "grant " : "action ") + std::to_string(value) + " toward " + std::to_string(country), power);
        const Books before = Read();
        const int16_t old = current();
        EXPECT_EQ(grant ? actor.Grant(country, value) : actor.SetDiplomacyPolicy(country, value), accepted) << step;
        const int16_t now = current();
        EXPECT_EQ(now, accepted ? value : old) << step;
        Books expected = before;
        const auto i = static_cast<size_t>(power);
        int64_t made = 0;
        if (grant) {
            const int32_t moved = Amount(now) - Amount(old);
            expected.cash[i] -= moved;
            expected.committed[i] += moved;
        } else if (old != now) {
            feesRefunded += Fee(old);
            feesPaid += Fee(now);
            made = Fee(old) - Fee(now);
            expected.cash[i] += made;
        }
        ExpectBooks(step, before, expected, made);
    }
    void Choose(int turn, int16_t power, int16_t country, int16_t code, bool accepted) {
        Act(turn, power, country, code, accepted, false);
    }
    void MakeGrant(int turn, int16_t power, int16_t country, int16_t value, bool accepted) {
        Act(turn, power, country, value, accepted, true);
    }

    // The diplomacy phase as the engine runs it: every grant is handed over to its country,
    // the recurring ones are made again where the power can still afford them, the actions
    // are spent (their fees stay paid). No money is made or lost.
    void DiplomacyPhase(int turn) {
        const Books before = Read();
        std::array<std::array<int16_t, kCountryCount>, kFirstMinorId> grants{};
        Books expected = before;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            for (int16_t c = 0; c < kCountryCount; ++c) {
                const int16_t grant = Power(g).GrantTo(c);
                grants[static_cast<size_t>(g)][static_cast<size_t>(c)] = grant;
                if (grant == kNoPolicy) continue;
                expected.committed[static_cast<size_t>(g)] -= Amount(grant);
                expected.cash[static_cast<size_t>(c)] += Amount(grant);
                handedOver += Amount(grant);
            }
        }
        h.Sim().fPhase = kPhEverybodyDoDiplomacy;
        h.Step();
        ASSERT_EQ(h.Sim().fPhase, kPhEverybodyDoTrade) << "turn " << turn;
        // The computer powers act in the phase too: they pay consulate fees and grant their
        // surplus to minors, which is handed over at once. What they and the minors hold is
        // what they left; the fees they paid leave the books.
        int64_t computerOutlay = 0;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            if (Power(g).IsHuman()) continue;
            computerOutlay += expected.cash[static_cast<size_t>(g)] - Country(g)->Cash();
            expected.cash[static_cast<size_t>(g)] = Country(g)->Cash();
        }
        for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
            computerOutlay -= Country(m)->Cash() - expected.cash[static_cast<size_t>(m)];
            expected.cash[static_cast<size_t>(m)] = Country(m)->Cash();
        }
        EXPECT_GE(computerOutlay, 0) << "turn " << turn;
        EXPECT_EQ(computerOutlay % kConsulateFee, 0) << "turn " << turn << ": only consulates cost the computer";
        feesPaid += computerOutlay;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            for (int16_t c = 0; c < kCountryCount; ++c) {
                const std::string step = Named(turn, "diplomacy phase, toward " + std::to_string(c), g);
                EXPECT_EQ(Power(g).DiplomacyPolicy(c), kNoPolicy) << step;
                const int16_t old = grants[static_cast<size_t>(g)][static_cast<size_t>(c)];
                const int16_t now = Power(g).GrantTo(c);
                if (now == kNoPolicy) continue;
                // Only a recurring grant comes back, and it is paid again.
                EXPECT_EQ(now, old) << step;
                EXPECT_NE(now & kGrantRecurring, 0) << step;
                expected.cash[static_cast<size_t>(g)] -= Amount(now);
                expected.committed[static_cast<size_t>(g)] += Amount(now);
                ++recurringPaidAgain;
            }
        }
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            // Each power's own books, so that a fault names the power.
            const auto i = static_cast<size_t>(g);
            const std::string step = Named(turn, "diplomacy phase", g);
            EXPECT_EQ(Country(g)->Cash(), expected.cash[i]) << step << ": cash";
            EXPECT_EQ(Power(g).*kCommitted, expected.committed[i]) << step << ": committed grants";
        }
        ExpectBooks("turn " + std::to_string(turn) + ", diplomacy phase", before, expected, -computerOutlay);
    }

    // The rest of the turn up to the money lenders, in the engine's order (trade, civilians,
    // military, battles, city): what production and trade make or spend is counted by other
    // tests and only added up here, but no step touches a grant or a committed amount.
    void RestOfTurn(int turn) {
        std::array<std::array<int16_t, kCountryCount>, kFirstMinorId> grants{};
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            for (int16_t c = 0; c < kCountryCount; ++c) grants[static_cast<size_t>(g)][static_cast<size_t>(c)] = Power(g).GrantTo(c);
        }
        const Books before = Read();
        ASSERT_TRUE(RunTradePhaseTakingEveryDeal()) << "turn " << turn;
        for (int guard = 0; guard < 20 && h.Sim().fPhase != kPhMoneyLenders; ++guard) {
            const int32_t phase = h.Sim().fPhase;
            h.Step();
            ASSERT_NE(h.Sim().fPhase, phase) << "turn " << turn;
        }
        ASSERT_EQ(h.Sim().fPhase, kPhMoneyLenders) << "turn " << turn;
        restOfTurns += Read().Total() - before.Total();
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const std::string step = Named(turn, "the rest of the turn", g);
            EXPECT_EQ(Power(g).*kCommitted, before.committed[static_cast<size_t>(g)]) << step;
            for (int16_t c = 0; c < kCountryCount; ++c) {
                EXPECT_EQ(Power(g).GrantTo(c), grants[static_cast<size_t>(g)][static_cast<size_t>(c)]) << step << ", toward " << c;
            }
        }
    }

    // The money lenders' phase: a power's cash moves only by the goods seized (a quarter of
    // their price, taken whole) and then by the interest on what it still owes.
    void MoneyLenderPhase(int turn) {
        const Books before = Read();
        std::array<std::array<int16_t, kCommodityCount>, kFirstMinorId> stocks{};
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                stocks[static_cast<size_t>(g)][static_cast<size_t>(c)] = Power(g).City()->Stock(c);
            }
        }
        h.Sim().fPhase = kPhMoneyLenders;
        h.Step();
        ASSERT_EQ(h.Sim().fPhase, kPhDealBook) << "turn " << turn;
        Books expected = before;
        int64_t made = 0;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const std::string step = Named(turn, "money lenders", g);
            const auto i = static_cast<size_t>(g);
            TGreatPower& power = Power(g);
            int32_t credit = 0;
            for (const int16_t c : kSeizedInOrder) {
                const int16_t taken = static_cast<int16_t>(stocks[i][static_cast<size_t>(c)] - power.City()->Stock(c));
                EXPECT_GE(taken, 0) << step << ": commodity " << c;
                if (taken == 0) continue;
                EXPECT_EQ(power.City()->Stock(c), 0) << step << ": stocks are taken whole, commodity " << c;
                credit = static_cast<int32_t>(credit + 0.25 * TradeMgr()->GetPrice(c) * taken);
            }
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                const bool seizable = std::find(kSeizedInOrder.begin(), kSeizedInOrder.end(), c) != kSeizedInOrder.end();
                if (!seizable) {
                    EXPECT_EQ(power.City()->Stock(c), stocks[i][static_cast<size_t>(c)]) << step << ": commodity " << c;
                }
            }
            const int64_t owed = before.cash[i] + credit;
            const int32_t interest = power.IsHuman() && owed < 0
                                         ? static_cast<int32_t>((199 - owed * power.InterestStep()) / 200)
                                         : 0;
            if (power.IsHuman()) {
                EXPECT_EQ(power.InterestPaid(), interest) << step;
            }
            expected.cash[i] += credit - interest;
            made += credit - interest;
            seized += credit;
            interestPaid += interest;
            EXPECT_EQ(Country(g)->Cash(), expected.cash[i]) << step << ": cash";
        }
        ExpectBooks("turn " + std::to_string(turn) + ", money lenders", before, expected, made);
    }

    int64_t feesPaid = 0;
    int64_t feesRefunded = 0;
    int64_t handedOver = 0;
    int recurringPaidAgain = 0;
    int64_t interestPaid = 0;
    int64_t seized = 0;
    int64_t restOfTurns = 0; // what the phases between made or spent
};

TEST_F(DiplomacyConservation, ThreeTurnsKeepTheMoneyButForFeesInterestAndSeizures) {
    const int64_t start = Read().Total();
    for (int turn = 1; turn <= 3; ++turn) {
        if (turn == 1) {
            Choose(turn, kSaver, kEmbassyPower, kProposeEmbassy, true);
            // A consulate chosen, made an embassy and dropped in one turn costs nothing.
            Choose(turn, kSaver, 9, kProposeConsulate, true);
            Choose(turn, kSaver, 9, kProposeEmbassy, true);
            Choose(turn, kSaver, 9, kNoPolicy, true);
            Choose(turn, kSaver, 11, kProposeConsulate, true);
            MakeGrant(turn, kSaver, 8, kGrantRecurring + 1000, true);
            MakeGrant(turn, kSaver, kComputerPower, 3000, true);
            MakeGrant(turn, kSaver, kComputerPower, 2500, true); // changed
            MakeGrant(turn, kSaver, 10, 1200, true);
            MakeGrant(turn, kSaver, 10, kNoPolicy, true); // dropped
            // The debtor can pay for nothing.
            Choose(turn, kDebtor, 14, kProposeConsulate, false);
            MakeGrant(turn, kDebtor, 15, 100, false);
        } else if (turn == 2) {
            // Into debt, within the line.
            Choose(turn, kSaver, 13, kProposeConsulate, true);
            Choose(turn, kSaver, 13, kNoPolicy, true);
            Choose(turn, kSaver, 11, kProposeEmbassy, true);
            MakeGrant(turn, kSaver, 7, 3000, true);
            // Cash, credit line and committed grants no longer cover a consulate.
            Choose(turn, kSaver, 13, kProposeConsulate, false);
        } else {
            MakeGrant(turn, kSaver, 8, kNoPolicy, true); // the recurring grant stops
            Choose(turn, kSaver, 16, kProposeConsulate, true);
            Choose(turn, kSaver, 16, kProposeEmbassy, false); // too dear now
            Choose(turn, kSaver, 16, kNoPolicy, true);
        }
        DiplomacyPhase(turn);
        if (turn >= 2) {
            EXPECT_LT(Power(kSaver).Cash(), 0) << "turn " << turn;
        }
        RestOfTurn(turn);
        MoneyLenderPhase(turn);
        EXPECT_LT(Power(kDebtor).Cash(), 0) << "turn " << turn;
        EXPECT_EQ(Power(kDebtor).DebtTurns(), 2 + turn) << "turn " << turn;
    }
    EXPECT_EQ(Read().Total(), start - feesPaid + feesRefunded - interestPaid + seized + restOfTurns);
    // Every kind of movement happened.
    EXPECT_GT(feesPaid, 0);
    EXPECT_GT(feesRefunded, 0);
    EXPECT_GT(handedOver, 0);
    EXPECT_GT(recurringPaidAgain, 0);
    EXPECT_GT(interestPaid, 0);
    EXPECT_GT(seized, 0);
    EXPECT_EQ(Power(kDebtor).GrantTo(12), kNoPolicy); // it could no longer afford it
    EXPECT_EQ(Power(kSaver).DebtTurns(), 2);
    EXPECT_FALSE(h.Sim().IsEnding());
}

} // namespace

} // namespace diplomacy_conservation_test
