// The money lenders of a great power: the credit line that grows with the income, the
// debt counter and the interest step, the interest charged, the seizure of goods from the
// fifth turn over the line and the ruin at the sixth, which ends the game through the one
// restart request, once, while no game object is touched afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../support/PhaseHarness.h"
#include "NationsGame.h"
#include "ai/AutoGreatPower.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"

namespace money_lender_test {

namespace {

class LenderPower : public TGreatPower {
public:
    using TGreatPower::fCredit;
    using TGreatPower::fDebtTurns;
    using TGreatPower::fInterestStep;
    using TGreatPower::fSales;
    using TGreatPower::fTransport;
};

// The warnings of the money lenders by their entries.
const std::map<int32_t, std::string> kLenderStrings = {
    {GameStringId(10059, 0), "Seized goods worth "},
    {GameStringId(10059, 1), "seizure"},
    {GameStringId(10059, 2), "third"},
    {GameStringId(10059, 3), "fourth"},
    {GameStringId(10059, 4), "ruin"},
    {GameStringId(10001, kHardware), "Hardware"},
    {GameStringId(10001, kFurniture), "Furniture"},
    {GameStringId(10001, kClothing), "Clothing"},
};

std::vector<std::string> Messages(CallLog log) {
    std::vector<std::string> messages;
    for (const std::string& line : log) {
        if (line.rfind("ShowMessage ", 0) == 0) messages.push_back(line.substr(12));
    }
    return messages;
}

class MoneyLenders : public ::testing::Test {
protected:
    MoneyLenders() {
        power.Init(0, 1);
        SetCountryObject(0, &power);
        s.TakeLog();
    }
    ~MoneyLenders() override {
        ReplaceGameManager(GameManagerKind::kTrade, nullptr);
        SetCountryObject(0, nullptr);
    }

    // A world market of the running game, hardware at 900.
    TTradeMgr& Market() {
        auto* market = new TTradeMgr();
        ReplaceGameManager(GameManagerKind::kTrade, market);
        market->SetPrice(kHardware, 900);
        return *market;
    }

    PhaseHarness h;
    RecordingServices& s = h.services;
    TestStrings strings{kLenderStrings};
    LenderPower power;
};

TEST_F(MoneyLenders, TheLadderOfCreditDebtAndInterest) {
    struct Case {
        const char* what;
        int32_t sales;
        int16_t gems;
        int32_t credit;
        int32_t cash;
        int8_t debtTurns;
        int8_t step;
        // What follows.
        int32_t creditAfter;
        int8_t debtTurnsAfter;
        int8_t stepAfter;
        int32_t interest;
        const char* message; // "" for none
    };
    const Case cases[] = {
        {"an income of 150 counts as 200: the credit stays", 150, 0, 20000, 0, 0, 12, 20000, 0, 12, 0, ""},
        {"gems sold count 500 a unit", 0, 1, 20000, 0, 0, 12, 23000, 0, 12, 0, ""},
        {"a debt of half the line", 0, 0, 20000, -100, 0, 12, 20000, 1, 12, 6, ""},
        {"a debt within the line", 0, 0, 20000, -150, 0, 12, 20000, 2, 12, 9, ""},
        {"a second turn within the line", 0, 0, 20000, -150, 2, 12, 20000, 2, 13, 10, ""},
        {"a debt over the line", 0, 0, 20000, -201, 0, 12, 20000, 3, 13, 14, "\"third\""},
        {"a fourth turn", 0, 0, 20000, -201, 3, 13, 20000, 4, 14, 15, "\"fourth\""},
        {"interest on 1000 at step 12", 0, 0, 20000, -1000, 1, 11, 20000, 3, 12, 60, "\"third\""},
        {"the step never rises above 50", 0, 0, 20000, -1000, 3, 50, 20000, 4, 50, 250, "\"fourth\""},
        {"paying off lowers the step once", 0, 0, 20000, 0, 3, 12, 20000, 0, 11, 0, ""},
        {"later turns without debt leave it", 0, 0, 20000, 0, 0, 12, 20000, 0, 12, 0, ""},
        {"the step never falls below 4", 0, 0, 20000, 5, 2, 4, 20000, 0, 4, 0, ""},
    };
    for (const Case& c : cases) {
        power.fSales = c.sales;
        power.fTransport[kGems] = c.gems;
        power.fCredit = c.credit;
        power.SetCash(c.cash);
        power.fDebtTurns = c.debtTurns;
        power.fInterestStep = c.step;
        power.DoMoneyLenders();
        EXPECT_EQ(power.Credit(), c.creditAfter) << c.what;
        EXPECT_EQ(power.DebtTurns(), c.debtTurnsAfter) << c.what;
        EXPECT_EQ(power.InterestStep(), c.stepAfter) << c.what;
        EXPECT_EQ(power.InterestPaid(), c.interest) << c.what;
        EXPECT_EQ(power.Cash(), c.cash - c.interest) << c.what;
        const std::vector<std::string> messages = Messages(s.TakeLog());
        EXPECT_EQ(messages, std::string(c.message).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.message})
            << c.what;
        EXPECT_FALSE(h.Sim().IsEnding()) << c.what;
    }
}

TEST_F(MoneyLenders, SeizureTakesWholeStocksUntilTheDebtIsCovered) {
    TTradeMgr& market = Market();
    market.SetPrice(kFurniture, 800);
    TCity& city = *power.City();
    for (int16_t c = 0; c < kCommodityCount; ++c) city.SetStock(c, 0);
    city.SetStock(kHardware, 10);
    city.SetStock(kFurniture, 5);
    power.SetCash(-100);

    power.fDebtTurns = 4; // not yet the fifth turn: nothing is taken
    power.SeizeGoodsForDebt();
    EXPECT_EQ(city.Stock(kHardware), 10);

    power.fDebtTurns = 5;
    power.SeizeGoodsForDebt();
    EXPECT_EQ(city.Stock(kHardware), 0);
    EXPECT_EQ(city.Stock(kFurniture), 5); // the debt was covered by the hardware
    EXPECT_EQ(power.Cash(), 2150);        // a quarter of 900 x 10
    EXPECT_EQ(Messages(s.TakeLog()), std::vector<std::string>{"\"Seized goods worth $2,250: \n10 Hardware\""});

    // A deeper debt takes the next goods whole, in their order, and the empty ones are passed.
    city.SetStock(kHardware, 2);
    city.SetStock(kClothing, 3);
    market.SetPrice(kClothing, 100);
    power.SetCash(-10000);
    power.SeizeGoodsForDebt();
    EXPECT_EQ(city.Stock(kFurniture), 0);
    EXPECT_EQ(city.Stock(kClothing), 0);
    EXPECT_EQ(power.Cash(), -10000 + 450 + 1000 + 75);
    EXPECT_EQ(Messages(s.TakeLog()),
              std::vector<std::string>{"\"Seized goods worth $1,525: \n2 Hardware, 5 Furniture, 3 Clothing\""});
}

TEST_F(MoneyLenders, TheFifthTurnOverTheLineSeizesGoods) {
    Market();
    power.City()->SetStock(kHardware, 10);
    power.SetCash(-1000);
    power.fDebtTurns = 4;
    power.DoMoneyLenders();
    EXPECT_EQ(power.DebtTurns(), 5);
    EXPECT_EQ(power.City()->Stock(kHardware), 0);
    EXPECT_EQ(power.Cash(), 1250); // the goods paid the debt: no interest is due
    EXPECT_EQ(power.InterestPaid(), 0);
    const std::vector<std::string> messages = Messages(s.TakeLog());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "\"seizure\"");
}

TEST_F(MoneyLenders, TheEconomyTurnSeizesGoodsWhileTheDebtLasts) {
    Market();
    power.City()->SetStock(kHardware, 10);
    power.SetCash(-100);
    power.fDebtTurns = 5;
    power.EndOfTurnEconomy();
    EXPECT_EQ(power.City()->Stock(kHardware), 0);
    EXPECT_EQ(power.Cash(), 2150);
}

// A power played at another machine loses no goods here, and its ruin does not end this
// machine's game; the counter stays at its last turn.
TEST_F(MoneyLenders, APowerPlayedElsewhereIsNeitherSeizedNorRuinedHere) {
    class RemotePower : public LenderPower {
    public:
        bool IsRemote() const override { return true; }
    };
    Market();
    RemotePower remote;
    remote.Init(1, 1);
    remote.City()->SetStock(kHardware, 10);
    remote.SetCash(-1000);
    remote.fDebtTurns = 4;
    for (const int8_t turns : {5, 6, 6}) {
        remote.DoMoneyLenders();
        EXPECT_EQ(remote.DebtTurns(), turns);
    }
    EXPECT_EQ(remote.City()->Stock(kHardware), 10);
    EXPECT_LT(remote.Cash(), -1000); // the interest is still charged
    const CallLog log = s.TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "StartNewGame"), 0);
    EXPECT_FALSE(h.Sim().IsEnding());
}

// The sixth turn ends the game: the restart is asked for once, the power pays no interest
// after it, and the next game starts when the request runs.
TEST_F(MoneyLenders, TheSixthTurnRuinsTheRulerAndTheGameRestartsOnce) {
    h.services.UseRealSimSteps();
    const uint32_t ending = h.Sim().GameSerial();
    power.SetCash(-5000);
    power.fDebtTurns = 5;
    power.DoMoneyLenders();
    EXPECT_EQ(Messages(s.TakeLog()), std::vector<std::string>{"\"ruin\""});
    EXPECT_EQ(power.DebtTurns(), 6);
    EXPECT_TRUE(h.Sim().IsEnding());
    EXPECT_EQ(power.Cash(), -5000); // nothing more once the game is ending
    EXPECT_EQ(power.InterestPaid(), 0);
    power.DoMoneyLenders(); // asked again before the restart ran: one restart
    SetCountryObject(0, nullptr); // the fixture's power is not the game's to free
    EXPECT_EQ(h.headless.drain(), 2u); // the restart and the new game's first step
    EXPECT_GT(h.Sim().GameSerial(), ending);
    EXPECT_FALSE(h.Sim().IsEnding());
    EXPECT_EQ(h.Sim().fPhase, kPhInitializeGame);
}

TEST_F(MoneyLenders, AComputerPowerKeepsNoAccountWithTheLenders) {
    TAutoGreatPower computer;
    computer.InitComputerPower(1, 2, 0, 0, 0);
    computer.SetCash(-100000);
    computer.DoMoneyLenders();
    computer.GameOver();
    EXPECT_EQ(computer.Cash(), -100000);
    EXPECT_EQ(computer.DebtTurns(), 0);
    EXPECT_EQ(computer.Credit(), 20000);
    EXPECT_TRUE(s.TakeLog().empty());
}

// A bankrupt player in a game of real nations, run by the phase machine: the money-lender
// phase stops at the ruined power, the running game is freed once and the next one begins.
class BankruptGame : public NationsGame {};

TEST_F(BankruptGame, TheMoneyLenderPhaseEndsTheGameAndTheNextOneBegins) {
    TestStrings strings{kLenderStrings};
    BuildGame();
    const uint32_t ending = h.Sim().GameSerial();
    TGreatPower& player = *GreatPowerCountry(0);
    player.SetCash(-50000);
    constexpr auto kDebtTurns = &LenderPower::fDebtTurns; // a member of every great power
    player.*kDebtTurns = 5;
    h.services.TakeLog();
    h.Sim().fPhase = kPhMoneyLenders;
    EXPECT_EQ(h.Step(), 1); // only the new game's first step
    EXPECT_GT(h.Sim().GameSerial(), ending);
    EXPECT_EQ(h.Sim().fPhase, kPhInitializeGame);
    EXPECT_EQ(GreatPowerCountry(0), nullptr);
    const CallLog log = h.services.TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "ShowMessage \"ruin\""), 1);
}

} // namespace

} // namespace money_lender_test
