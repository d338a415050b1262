// The computer power's upkeep of its missions on land of its own (NationsGame's landed
// game), with missions of the tests' making: which offensives run and which wait, how free
// ships and units are handed out, and what the interior minister is asked to build.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../economy/NationsGame.h"
#include "TestMission.h"
#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"

namespace mission_upkeep_test {

namespace {

constexpr int16_t kPower = 3;
constexpr int16_t kFirstTarget = 40;

enum class Side { kNone, kArmy, kNavy };

// A mission whose side, rank, needs and liking for forces a test sets. It keeps the
// forces it is given and what it was shown of its needs when scoring them.
class TUpkeepMission : public TTestMission {
public:
    using TTestMission::TTestMission;

    void Rank(uint8_t priority, uint8_t bits, float efficiency) {
        fPriority = priority;
        fOperationBits = bits;
        // Efficiency is importance over the cost of the needs, here 1.
        fImportance = efficiency;
        fNeeds[0] = 1.0f;
        fNeeds[1] = 0.0f;
    }
    void Hold(bool onHold) { fOnHold = onHold ? 1 : 0; }
    // The weighted demand becomes `demand` (importance × (1 - satisfaction), satisfaction 0).
    void Demand(uint8_t priority, float demand) {
        fPriority = priority;
        fImportance = demand;
        fNeeds[0] = 1.0f;
        fHaves[0] = 0.0f;
    }

    int32_t ComputeNeeds(TNeedsVector& needs, bool countSurplus) override {
        int64_t sum = 0;
        for (size_t i = 0; i < needs.size(); ++i) sum += AddNeed(needs[i], static_cast<float>(fLack[i]), 0.0f, countSurplus);
        return static_cast<int32_t>(sum);
    }
    bool IsArmyMission() const override { return fSide == Side::kArmy; }
    TMission* AsArmyMission() override { return fSide == Side::kArmy ? this : nullptr; }
    TMission* AsNavyMission() override { return fSide == Side::kNavy ? this : nullptr; }
    float ScoreShip(TObject* ship, const float* shares) override { return Score(ship, shares); }
    float ScoreUnit(TMilitaryUnit* unit, const float* shares) override { return Score(unit, shares); }
    void AssignShip(TObject* object, int16_t) override {
        auto* ship = static_cast<TShip*>(object);
        ship->fMission = this;
        fShips.push_back(ship);
    }
    bool ReleaseForces() override {
        ++fReleased;
        for (TShip* ship : fShips) ship->fMission = nullptr;
        fShips.clear();
        fUnits.clear();
        return true;
    }

    Side fSide = Side::kNone;
    TNeedsVector fLack{};
    std::function<float(TObject*)> fLiking;
    std::vector<TShip*> fShips;
    std::vector<std::array<float, kNeedEntries>> fSharesSeen;
    int fReleased = 0;

private:
    float Score(TObject* force, const float* shares) {
        std::array<float, kNeedEntries> seen{};
        for (size_t i = 0; i < seen.size(); ++i) seen[i] = shares[i];
        fSharesSeen.push_back(seen);
        return fLiking ? fLiking(force) : 0.0f;
    }
};

TMission* MakeUpkeepMission(int16_t, int16_t kind, int16_t province, int16_t zone, int16_t second) {
    return new TUpkeepMission(kind, province, zone, second);
}

class MissionUpkeep : public NationsGame {
protected:
    // Every price 100; the power has the start's unit types and ship classes and a running
    // navy.
    MissionUpkeep() {
        BuildLandedGame();
        ReplaceGameManager(GameManagerKind::kTech, new TTechMgr());
        for (int16_t c = 0; c < kCommodityCount; ++c) TradeMgr()->SetPrice(c, 100);
        for (int16_t kind = 0; kind < kMissionKinds; ++kind) RegisterMissionKind(kind, &MakeUpkeepMission);
        navy.Activate();
        power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(kPower));
        if (power != nullptr) {
            power->DeleteMissions();
            power->SetSupply(kHorses, 0);
        }
    }
    ~MissionUpkeep() override {
        if (power != nullptr) DropMissions();
        for (int16_t kind = 0; kind < kMissionKinds; ++kind) RegisterMissionKind(kind, nullptr);
    }

    // The power's missions go; the ships outlive them and forget them first.
    void DropMissions() {
        for (TShip* ship = gShipList; ship != nullptr; ship = ship->fNext) ship->fMission = nullptr;
        power->DeleteMissions();
    }

    // A new mission of the power, launched as an attack on a province of its own.
    TUpkeepMission* Add(Side side = Side::kNone) {
        const auto target = static_cast<int16_t>(kFirstTarget + power->Missions().GetCount());
        power->SetProvinceInterest(target, 1);
        power->LaunchOperation(kMissionAttack, target, -1, -1);
        auto* mission = dynamic_cast<TUpkeepMission*>(power->Missions().At(power->Missions().GetCount()));
        EXPECT_NE(mission, nullptr);
        if (mission != nullptr) mission->fSide = side;
        return mission;
    }

    TShip* Ship() {
        TShip* ship = NewShip(4, gOcean->GetZoneAt(0), kPower, nullptr);
        EXPECT_NE(ship, nullptr);
        return ship;
    }

    TMilitaryUnit* Unit() {
        auto* unit = new TMilitaryUnit();
        unit->Init(2, 100 + kPower, kPower, 0);
        return unit;
    }

    // Every ship and army unit of the power, those of the start included.
    static std::vector<TShip*> OwnShips() {
        std::vector<TShip*> ships;
        for (TShip* ship = gShipList; ship != nullptr; ship = ship->fNext) {
            if (ship->fOwner == kPower) ships.push_back(ship);
        }
        return ships;
    }
    std::vector<TMilitaryUnit*> OwnUnits() const {
        std::vector<TMilitaryUnit*> units;
        for (int32_t i = 1; i <= power->Army().GetCount(); ++i) {
            if (auto* unit = dynamic_cast<TMilitaryUnit*>(power->Army().At(i))) units.push_back(unit);
        }
        return units;
    }

    // What the interior minister was asked for since `from` requests were listed.
    std::vector<int32_t> RequestsSince(size_t from) const {
        const std::vector<int32_t>& all = power->InteriorMinister()->Requests().Values();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    size_t RequestCount() const { return power->InteriorMinister()->Requests().Values().size(); }

    TNavyMgr navy;
    TAutoGreatPower* power = nullptr;
};

// --- which offensives run --------------------------------------------------------------------------

TEST_F(MissionUpkeep, AtMostOneLandAndOneNavalOffensiveRunAndAMissionYieldsUnlessTenPercentMoreEfficient) {
    ASSERT_NE(power, nullptr);
    constexpr uint8_t kLand = kLandOffensive;
    constexpr uint8_t kSea = kNavalOffensive;
    constexpr uint8_t kBoth = kLandOffensive | kNavalOffensive;
    struct Plan {
        uint8_t priority;
        uint8_t bits;
        float efficiency;
        Side side;
        bool heldBefore;
        bool heldAfter;
    };
    struct Case {
        const char* what;
        std::vector<Plan> missions; // in list order
    } cases[] = {
        {"the more urgent runs when at least 10 % more efficient",
         {{kPriorityNormal, kLand, 1.0f, Side::kArmy, false, true},
          {kPriorityUrgent, kLand, 1.1f, Side::kArmy, false, false}}},
        {"the more urgent yields when less than 10 % more efficient",
         {{kPriorityNormal, kLand, 1.0f, Side::kArmy, false, false},
          {kPriorityUrgent, kLand, 1.09f, Side::kArmy, false, true}}},
        {"at equal priority the more efficient goes first and yields the same way",
         {{kPriorityNormal, kSea, 1.0f, Side::kNavy, false, true},
          {kPriorityNormal, kSea, 2.0f, Side::kNavy, false, false},
          {kPriorityNormal, kSea, 1.5f, Side::kNavy, false, true}}},
        {"a land and a naval offensive run together; defence always runs",
         {{kPriorityNormal, kLand, 1.0f, Side::kArmy, false, false},
          {kPriorityNormal, kSea, 1.0f, Side::kNavy, false, false},
          {kPriorityWhenever, 0, 0.0f, Side::kArmy, true, false}}},
        {"an invasion takes both offensives",
         {{kPriorityUrgent, kBoth, 5.0f, Side::kArmy, false, false},
          {kPriorityNormal, kLand, 9.0f, Side::kArmy, false, true},
          {kPriorityNormal, kSea, 9.0f, Side::kNavy, false, true}}},
        {"an invasion waits while a land offensive runs; a naval one then runs",
         {{kPriorityUrgent, kLand, 1.0f, Side::kArmy, false, false},
          {kPriorityNormal, kBoth, 9.0f, Side::kArmy, false, true},
          {kPriorityWhenever, kSea, 1.0f, Side::kNavy, false, false}}},
        {"a CRITICAL offensive runs even before a far more efficient one, and takes its bits",
         {{kPriorityNormal, kLand, 50.0f, Side::kArmy, false, true},
          {kPriorityCritical, kLand, 1.0f, Side::kArmy, false, false}}},
        {"two CRITICAL offensives of the same bits both run",
         {{kPriorityCritical, kSea, 1.0f, Side::kNavy, false, false},
          {kPriorityCritical, kSea, 1.0f, Side::kNavy, false, false}}},
        {"a land offensive that commands no army waits",
         {{kPriorityNormal, kLand, 1.0f, Side::kNavy, false, true},
          {kPriorityWhenever, kLand, 1.0f, Side::kArmy, false, false}}},
        {"a mission on hold before is not yielded to",
         {{kPriorityUrgent, kLand, 1.0f, Side::kArmy, false, false},
          {kPriorityNormal, kLand, 1.0f, Side::kArmy, true, true}}},
    };
    for (const Case& c : cases) {
        power->DeleteMissions();
        std::vector<TUpkeepMission*> missions;
        for (const Plan& plan : c.missions) {
            TUpkeepMission* mission = Add(plan.side);
            ASSERT_NE(mission, nullptr);
            mission->Rank(plan.priority, plan.bits, plan.efficiency);
            mission->Hold(plan.heldBefore);
            missions.push_back(mission);
        }
        power->SetOperationHolds();
        for (size_t i = 0; i < missions.size(); ++i) {
            EXPECT_EQ(missions[i]->OnHold() != 0, c.missions[i].heldAfter) << c.what << ", mission " << i;
        }
        // The list is left most urgent first, then most efficient.
        for (int32_t i = 2; i <= power->Missions().GetCount(); ++i) {
            EXPECT_LE(CompareMissionsByPriority(*static_cast<TMission*>(power->Missions().At(i - 1)),
                                                *static_cast<TMission*>(power->Missions().At(i)), true),
                      0)
                << c.what;
        }
    }
}

// --- free forces ------------------------------------------------------------------------------------

TEST_F(MissionUpkeep, EveryFreeShipAndUnitGoesToAMissionOfItsKindThatIsNotOnHold) {
    ASSERT_NE(power, nullptr);
    TUpkeepMission* fleet = Add(Side::kNavy);
    TUpkeepMission* heldFleet = Add(Side::kNavy);
    TUpkeepMission* army = Add(Side::kArmy);
    TUpkeepMission* heldArmy = Add(Side::kArmy);
    TUpkeepMission* neither = Add(Side::kNone);
    ASSERT_NE(neither, nullptr);
    heldFleet->Hold(true);
    heldArmy->Hold(true);
    // Both missions would rather have forces than not, held or not.
    heldFleet->Demand(kPriorityCritical, 100.0f);
    heldArmy->Demand(kPriorityCritical, 100.0f);
    // The fleet is over-satisfied: it is given every ship all the same.
    fleet->Demand(kPriorityWhenever, 1.0f);
    fleet->fHaves[0] = 9.0f;
    Ship();
    Ship();
    Unit();
    Unit();
    const std::vector<TShip*> ships = OwnShips();
    const std::vector<TMilitaryUnit*> units = OwnUnits();
    TShip* foreign = NewShip(4, gOcean->GetZoneAt(0), kPower + 1, nullptr);
    ASSERT_NE(foreign, nullptr);

    power->AssignForces();
    for (const TUpkeepMission* mission : {fleet, heldFleet, army, heldArmy, neither}) EXPECT_EQ(mission->fReleased, 1);
    for (TShip* ship : ships) EXPECT_EQ(ship->fMission, fleet);
    EXPECT_EQ(fleet->fShips.size(), ships.size());
    EXPECT_EQ(foreign->fMission, nullptr) << "another power's ship";
    EXPECT_EQ(army->fUnits.size(), units.size());
    for (TMilitaryUnit* unit : units) EXPECT_TRUE(army->HoldsUnit(unit));
    EXPECT_TRUE(heldFleet->fShips.empty());
    EXPECT_TRUE(heldArmy->fUnits.empty());

    // With every mission of a kind on hold, the forces of that kind stay free.
    fleet->Hold(true);
    power->AssignForces();
    for (TShip* ship : ships) EXPECT_EQ(ship->fMission, nullptr);
    EXPECT_EQ(army->fUnits.size(), units.size()) << "the army is still fed";
}

TEST_F(MissionUpkeep, EachForceGoesToTheNeediestMissionAndTheForceItLikesBestComesFirst) {
    ASSERT_NE(power, nullptr);
    // The urgent fleet with a demand goes before the normal one with a greater demand;
    // without a demand, priority counts for nothing and the greater demand wins.
    TUpkeepMission* normal = Add(Side::kNavy);
    TUpkeepMission* urgent = Add(Side::kNavy);
    normal->Demand(kPriorityNormal, 5.0f);
    urgent->Demand(kPriorityUrgent, 1.0f);
    for (TShip* ship : OwnShips()) ship->Free();
    TShip* liked = Ship();
    TShip* plain = Ship(); // the head of the ship list
    // Each fleet likes `liked` best.
    for (TUpkeepMission* fleet : {normal, urgent}) {
        fleet->fLiking = [liked](TObject* ship) { return ship == liked ? 1.0f : 0.0f; };
    }
    urgent->fLack = {0, 0, 0, 0, 0, 3, 1, 0, 0};
    power->AssignForces();
    ASSERT_EQ(urgent->fShips.size(), 2U) << "its demand is still the only one with the better priority";
    EXPECT_EQ(urgent->fShips[0], liked);
    EXPECT_EQ(urgent->fShips[1], plain);
    // The shares of its lack the urgent fleet was shown: firepower 3 of 4, hull 1 of 4.
    ASSERT_FALSE(urgent->fSharesSeen.empty());
    EXPECT_FLOAT_EQ(urgent->fSharesSeen.front()[5], 0.75f);
    EXPECT_FLOAT_EQ(urgent->fSharesSeen.front()[6], 0.25f);

    urgent->Demand(kPriorityUrgent, 0.0f);
    power->AssignForces();
    EXPECT_EQ(liked->fMission, normal);
    EXPECT_EQ(plain->fMission, normal);
}

// A mission whose unmet needs sum to nothing (none lacking, or a shortfall and a surplus
// that cancel) shows its forces shares of 0, not the quotients of a division by 0.
TEST_F(MissionUpkeep, NeedsThatSumToNothingAreSharedAsNothing) {
    ASSERT_NE(power, nullptr);
    for (const TNeedsVector& lack : {TNeedsVector{}, TNeedsVector{0, 0, 0, 0, 0, 40, -40, 0, 0}}) {
        DropMissions();
        TUpkeepMission* fleet = Add(Side::kNavy);
        TUpkeepMission* army = Add(Side::kArmy);
        fleet->fLack = lack;
        army->fLack = lack;
        Ship();
        Unit();
        power->AssignForces();
        for (TShip* ship : OwnShips()) EXPECT_EQ(ship->fMission, fleet);
        for (TMilitaryUnit* unit : OwnUnits()) EXPECT_TRUE(army->HoldsUnit(unit));
        for (const TUpkeepMission* mission : {fleet, army}) {
            ASSERT_FALSE(mission->fSharesSeen.empty());
            for (const auto& shares : mission->fSharesSeen) {
                for (const float share : shares) EXPECT_EQ(share, 0.0f);
            }
        }
    }
}

// --- what is built -------------------------------------------------------------------------------------

TEST_F(MissionUpkeep, AtMostThreeOrdersAtMostTwoShipsAndAnIgnoredShipDoesNotCount) {
    ASSERT_NE(power, nullptr);
    ASSERT_NE(power->InteriorMinister(), nullptr);
    constexpr int32_t kShip4 = kShipRequestBase + 4;
    constexpr int32_t kHeavyGuns = 7;
    struct Case {
        const char* what;
        TNeedsVector lack;
        bool held;
        std::vector<int32_t> asked;
    } cases[] = {
        {"bombard: three heavy guns", {0, 0, 0, 1000, 0, 0, 0, 0, 0}, false, {kHeavyGuns, kHeavyGuns, kHeavyGuns}},
        // Firepower covers more for the money until about 730 is left: two ships are
        // ordered, nine more picks are ignored, then the guns take the last order.
        {"firepower before bombard", {0, 0, 0, 1000, 0, 2000, 0, 0, 0}, false, {kShip4, kShip4, kHeavyGuns}},
        {"ships only: two", {0, 0, 0, 0, 0, 3000, 0, 0, 0}, false, {kShip4, kShip4}},
        // Needs at the 32-bit limit would keep the ignored ship picks going for ever.
        {"ships without end: two", {0, 0, 0, 0, 0, INT32_MAX, 0, 0, 0}, false, {kShip4, kShip4}},
        {"nothing lacking", {0, -10, 0, -500, 0, -3, 0, -1, 0}, false, {}},
        {"a mission on hold asks for nothing", {0, 0, 0, 1000, 0, 2000, 0, 0, 0}, true, {}},
    };
    for (const Case& c : cases) {
        power->DeleteMissions();
        TUpkeepMission* mission = Add(Side::kArmy);
        mission->fLack = c.lack;
        mission->Hold(c.held);
        const size_t before = RequestCount();
        power->PlanMilitaryPurchases();
        EXPECT_EQ(RequestsSince(before), c.asked) << c.what;
    }
}

TEST_F(MissionUpkeep, SurplusesCountAgainstTheOthersNeedsAtADiscount) {
    ASSERT_NE(power, nullptr);
    // 1000 bombard lacking and 1000 in surplus elsewhere leave 1000 - 434 = 566: the guns
    // (93 each) are still wanted three times.
    TUpkeepMission* short_ = Add(Side::kArmy);
    TUpkeepMission* rich = Add(Side::kArmy);
    short_->fLack = {0, 0, 0, 1000, 0, 0, 0, 0, 0};
    rich->fLack = {0, 0, 0, -1000, 0, 0, 0, 0, 0};
    size_t before = RequestCount();
    power->PlanMilitaryPurchases();
    EXPECT_EQ(RequestsSince(before).size(), 3U);
    // A surplus of 2400 outweighs it: 1000 - 1042 leaves nothing to build.
    rich->fLack[3] = -2400;
    before = RequestCount();
    power->PlanMilitaryPurchases();
    EXPECT_EQ(RequestsSince(before), std::vector<int32_t>{});
}

} // namespace

} // namespace mission_upkeep_test
