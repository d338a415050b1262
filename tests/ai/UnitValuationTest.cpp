// What the computer power pays for units and ships at market prices, and which one it
// would raise for its missions' needs.

#include <gtest/gtest.h>

#include <string>

#include "../economy/NationsGame.h"
#include "ai/UnitValuation.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "engine/SimMgr.h"
#include "map/Unit.h"
#include "military/Ship.h"

namespace unit_valuation_test {

namespace {

constexpr int16_t kPower = 3;

class UnitValuation : public NationsGame {
protected:
    // Every price 100; the power has the start's unit types (0..7 and 24) and ship classes.
    UnitValuation() {
        BuildLandedGame();
        ReplaceGameManager(GameManagerKind::kTech, new TTechMgr());
        SetPrices(100);
        power = GreatPowerCountry(kPower);
    }

    static void SetPrices(int16_t price) {
        for (int16_t c = 0; c < kCommodityCount; ++c) TradeMgr()->SetPrice(c, price);
    }

    TGreatPower* power = nullptr;
};

TEST_F(UnitValuation, AWorkersWorthFollowsThePricesOfWhatKeepsHimOncePerTurnOfOneGame) {
    ASSERT_NE(power, nullptr);
    // Clothing, furniture and food; with paper and 100; with three paper and 1100.
    EXPECT_FLOAT_EQ(LaborValue(kUntrainedGrade), 300.0f);
    EXPECT_FLOAT_EQ(LaborValue(kTrainedGrade), 500.0f);
    EXPECT_FLOAT_EQ(LaborValue(kExpertGrade), 1700.0f);
    TradeMgr()->SetPrice(kPaper, 200);
    EXPECT_FLOAT_EQ(LaborValue(kTrainedGrade), 500.0f) << "kept for the turn";
    h.Sim().AdvanceSeason();
    h.Sim().AdvanceSeason();
    EXPECT_FLOAT_EQ(LaborValue(kTrainedGrade), 600.0f) << "a new turn";

    // Another game at the same turn (a game loaded beside this one) has values of its own.
    TradeMgr()->SetPrice(kPaper, 300);
    TSimMgr* running = gSimMgr;
    auto* other = new TSimMgr();
    other->fYear = running->fYear;
    other->fSeason = running->fSeason;
    ASSERT_EQ(other->TurnNumber(), running->TurnNumber());
    gSimMgr = other;
    const float inOther = LaborValue(kTrainedGrade);
    gSimMgr = running;
    other->Free();
    EXPECT_FLOAT_EQ(inOther, 700.0f);
}

TEST_F(UnitValuation, AUnitsFairValueIsItsCashGoodsAndWorkerAndItsOwnHorsesCostNothing) {
    ASSERT_NE(power, nullptr);
    // Type 6: 1000 cash, 2 arms, 1 horse, a trained worker.
    power->SetSupply(kHorses, 0);
    EXPECT_FLOAT_EQ(UnitFairValue(kPower, 6), 1000.0f + 200.0f + 100.0f + 500.0f);
    power->SetSupply(kHorses, 1);
    EXPECT_FLOAT_EQ(UnitFairValue(kPower, 6), 1000.0f + 200.0f + 500.0f);
    EXPECT_FLOAT_EQ(UnitFairValue(kPower, 30), 0.0f);
    // Class 4: 8 lumber, 3 fabric, 5 arms; no worker.
    EXPECT_FLOAT_EQ(ShipClassValue(4), 1600.0f);
    EXPECT_FLOAT_EQ(ShipClassValue(14), 0.0f);
}

TEST_F(UnitValuation, TheBestCoverForTheMoneyIsBuiltAndItsAttributesLeaveTheNeeds) {
    ASSERT_NE(power, nullptr);
    power->SetSupply(kHorses, 0);
    struct Case {
        const char* what;
        TNeedsVector needs;
        bool isShip;
        int16_t choice;
    } cases[] = {
        // Bombard: the heavy guns (93 % for 1700) beat the field guns (56 % for 1800).
        {"bombard", {0, 0, 0, 1000, 0, 0, 0, 0, 0}, false, 7},
        // Mobility: the light cavalry (70 % for 600 with its horse) beats the rest.
        {"mobility", {0, 0, 0, 0, 1000, 0, 0, 0, 0}, false, 4},
        // Firepower: the line-0 class (120 % for 1600) beats line 1's (60 % for 900).
        {"firepower", {0, 0, 0, 0, 0, 1000, 0, 0, 0}, true, 4},
    };
    for (const Case& c : cases) {
        TNeedsVector needs = c.needs;
        bool isShip = !c.isShip;
        int16_t choice = -1;
        float value = 0.0f;
        ASSERT_TRUE(ChooseUnitToBuild(kPower, needs, isShip, choice, nullptr, &value)) << c.what;
        EXPECT_EQ(isShip, c.isShip) << c.what;
        EXPECT_EQ(choice, c.choice) << c.what;
        EXPECT_GT(value, 0.0f) << c.what;
        for (int i = 0; i < kNeedEntries; ++i) {
            const int32_t brought = c.isShip ? (i >= kFirstNavyNeed ? ShipClassAttribute(i - kFirstNavyNeed, choice) : 0)
                                             : (i < kFirstNavyNeed ? UnitTypeStatPercent(choice, i) : 0);
            EXPECT_EQ(needs[static_cast<size_t>(i)], c.needs[static_cast<size_t>(i)] - brought) << c.what << " " << i;
        }
    }
}

TEST_F(UnitValuation, NothingIsBuiltWithoutANeedAndAListingBuildsNothing) {
    ASSERT_NE(power, nullptr);
    bool isShip = false;
    int16_t choice = 5;
    TNeedsVector none{0, -4, 0, 0, -100, 0, 0, -1, 0};
    const TNeedsVector before = none;
    EXPECT_FALSE(ChooseUnitToBuild(kPower, none, isShip, choice, nullptr, nullptr));
    EXPECT_EQ(choice, -1);
    EXPECT_EQ(none, before);

    TNeedsVector needs{0, 0, 0, 1000, 0, 0, 0, 0, 0};
    std::string text;
    EXPECT_FALSE(ChooseUnitToBuild(kPower, needs, isShip, choice, &text, nullptr));
    EXPECT_EQ(choice, 7) << "the pick is named";
    EXPECT_EQ(needs[3], 1000) << "but not taken";
    EXPECT_NE(text.find('\n'), std::string::npos);
}

TEST_F(UnitValuation, AChoiceThatCostsNothingAtTheseMarketPricesIsPassedOver) {
    ASSERT_NE(power, nullptr);
    // At price 0 a ship costs nothing: its cover for the money would be infinite.
    SetPrices(0);
    bool isShip = false;
    int16_t choice = -1;
    TNeedsVector navy{0, 0, 0, 0, 0, 1000, 1000, 0, 0};
    EXPECT_FALSE(ChooseUnitToBuild(kPower, navy, isShip, choice, nullptr, nullptr));
    EXPECT_EQ(choice, -1);
    // A unit still costs its cash and its worker.
    TNeedsVector both{0, 0, 0, 1000, 0, 1000, 0, 0, 0};
    ASSERT_TRUE(ChooseUnitToBuild(kPower, both, isShip, choice, nullptr, nullptr));
    EXPECT_FALSE(isShip);
    EXPECT_EQ(choice, 7);
}

} // namespace

} // namespace unit_valuation_test
