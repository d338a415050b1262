// The computer power's army missions on land of their own (NationsGame's landed game):
// the strength of a unit, the defence of a province, the attack and the invasion, units
// that leave their mission when captured or freed, and the saved record.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../economy/NationsGame.h"
#include "../framework/FrameworkTestSupport.h"
#include "../framework/MemoryStreamSupport.h"
#include "TestMission.h"
#include "ai/ArmyMission.h"
#include "ai/AutoGreatPower.h"
#include "economy/DiplomacyMgr.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "services/Services.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/Unit.h"

namespace army_mission_test {

// A fleet for the invasions: it keeps the zone it was made for and the invasion it serves,
// counts its orders and may be told to keep its ships.
class TStubBeachhead : public TMission {
    KV_DECLARE_CLASS(TStubBeachhead)

public:
    TStubBeachhead() = default;
    explicit TStubBeachhead(int16_t zone) : fZone(zone) {}
    int32_t ComputeNeeds(TNeedsVector&, bool) override { return 0; }
    void ComputeImportance() override { fImportance = 0.0f; }
    void SetNeeds() override { ++fNeedsSet; }
    void Execute() override { ++fExecuted; }
    // The province is ignored: a fleet is told apart by its zone alone, and it answers to the
    // invasion's kind rather than to a kind of its own.
    bool Matches(int16_t kind, int16_t, int16_t zone) const override { return kind == kMissionInvade && zone == fZone; }
    float WeightedSatisfaction() const override { return 1.0f; }
    // A fixed cost, so that a test can tell the fleet's share from the army's in the sum the
    // invasion reports.
    float CostOfNeeds() const override { return 2.0f; }
    // True means the forces were let go, so the flag is turned round: a fleet told to keep its
    // ships answers false.
    bool ReleaseForces() override { return !fKeepsShips; }
    void SetInvasion(TMission* invasion) override { fInvasion = invasion; }
    void WriteTo(TStream& stream) override {
        TMission::WriteTo(stream);
        stream.WriteShort(fZone);
    }
    void ReadFrom(TStream& stream) override {
        TMission::ReadFrom(stream);
        // Read into a local and checked first, so a refused record leaves fZone as it was. A stub
        // made without a zone holds -1, and its record would be refused here.
        const int16_t zone = stream.ReadShort();
        if (zone < 0) KV_STREAM_FAILURE(kStreamParameterError);
        fZone = zone;
    }

    int16_t fZone = -1;
    TMission* fInvasion = nullptr;
    bool fKeepsShips = false;
    int fNeedsSet = 0;
    int fExecuted = 0;
};
KV_IMPLEMENT_CLASS(TStubBeachhead, TMission)

namespace {

constexpr int16_t kPower = 3;
constexpr int16_t kEnemy = 4;
constexpr int16_t kThird = 5;
// The power's capital and plain province, the enemy's likewise.
constexpr int16_t kCapital = 100 + kPower;
// With kPower 3 and kEnemy 4 the provinces are 103 and 203 for the power, 104 and 204 for the
// enemy.
constexpr int16_t kPlain = 200 + kPower;
constexpr int16_t kEnemyCapital = 100 + kEnemy;
constexpr int16_t kEnemyPlain = 200 + kEnemy;

// Has the signature the mission registry asks for; of the five arguments the stub needs just the
// zone.
TMission* MakeStubBeachhead(int16_t, int16_t, int16_t, int16_t zone, int16_t) { return new TStubBeachhead(zone); }

// Missions are released through FreeObject and not by a plain delete, so a unique_ptr holding one
// needs this deleter.
struct MissionDeleter {
    void operator()(TMission* mission) const { FreeObject(mission); }
};
template <class T> using Owned = std::unique_ptr<T, MissionDeleter>;

// Makes a mission for kPower through the game's own factory and checks its class. A mission of
// another class is freed here and the result is empty, so a test should check the pointer before
// it relies on it.
template <class T> Owned<T> Make(int16_t kind, int16_t province, int16_t zone, int16_t second) {
    TMission* made = NewMission(kPower, kind, province, zone, second);
    auto* mission = dynamic_cast<T*>(made);
    if (mission == nullptr) FreeObject(made);
    return Owned<T>(mission);
}

// Each test gets a fresh game with four provinces in a row: 103, 203, 204, 104, the first two the
// power's and the last two the enemy's. The tests then change owners, wars and units directly and
// ask the missions what they make of it.
class ArmyMissions : public NationsGame {
protected:
    // The power's plain province borders its capital and the enemy's plain province, which
    // borders the enemy's capital.
    ArmyMissions() {
        BuildLandedGame();
        ReplaceGameManager(GameManagerKind::kTech, new TTechMgr());
        power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(kPower));
        // The power starts with no missions of its own, so units and mission counts seen in a test
        // come from that test. A fatal assertion cannot be used in a constructor, which is why the
        // tests check the pointer themselves.
        if (power != nullptr) power->DeleteMissions();
        Border(kCapital, kPlain);
        Border(kPlain, kEnemyPlain);
        Border(kEnemyPlain, kEnemyCapital);
        for (const int16_t province : {kCapital, kPlain, kEnemyCapital, kEnemyPlain}) Rec(province).fValue = 5000;
        // Invasions ask the registry for their fleet, so the stub has to be registered before a
        // test makes one.
        RegisterMissionMaker(kMissionBeachhead, true, &MakeStubBeachhead);
    }
    // The registration is not part of the game object and would outlast the fixture, so it is
    // taken back here.
    ~ArmyMissions() override { RegisterMissionMaker(kMissionBeachhead, true, nullptr); }

    static ProvinceRec& Rec(int16_t province) { return gMapMgr->fProvinces[static_cast<size_t>(province)]; }

    // Neighbour lists are one-way, so the pair is entered in both directions: Border(103, 203)
    // adds 203 to the list of 103, then 103 to the list of 203. Nothing looks for an entry already
    // there; call it once for a pair.
    static void Border(int16_t a, int16_t b) {
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            ProvinceRec& rec = Rec(from);
            rec.fNeighbours[rec.fNeighbourCount++] = to;
        }
    }

    // The test does not own the unit: Init enters it in the owner's army, where the record tests
    // later look up its position. A test that frees a unit itself must not use the pointer again.
    static TMilitaryUnit* Raise(int16_t type, int16_t province, int16_t owner = kPower) {
        auto* unit = new TMilitaryUnit();
        unit->Init(type, province, owner, 0);
        return unit;
    }

    static void War(int16_t a, int16_t b) { DiplomacyMgr()->SetStatus(a, b, kStatusWar, 0); }

    // The manager hands out its record read-only, so the cast is what lets a test open a unit type
    // without playing through the research. It opens the type for kPower alone.
    static void OpenUnitType(int16_t type) {
        auto& record = const_cast<TechRecord&>(TechMgr()->Record());
        record.fPowerUnitType[kPower][static_cast<size_t>(type)] = 1;
    }

    TAutoGreatPower* power = nullptr;
};

// --- the strength of a unit -------------------------------------------------------------------

TEST_F(ArmyMissions, DefenceGrowsWithTheSquareOfStrengthAndEachHundredOfExperienceAddsATenth) {
    ASSERT_NE(power, nullptr);
    // An untouched unit of the same type is the yardstick, so the cases hold ratios and do not
    // depend on the type's own figures.
    const TMilitaryUnit* base = Raise(5, kOffMap);
    TArmyAttributes reference{};
    AddUnitAttributes(*base, reference.data(), 1.0f, kMissionStrengthFactor);
    ASSERT_GT(reference[0], 0.0f);
    // At strength 250, half of 500, attack is halved (0.5) and defence quartered (0.5 * 0.5 =
    // 0.25). Experience counts in whole hundreds: 99 adds nothing, 100 and 199 both give 1.1, 250
    // gives 1.2. The weight multiplies both results.
    struct Case {
        int16_t strength, experience;
        float weight;
        float defence, attack; // times the reference
    } cases[] = {
        {250, 0, 1.0f, 0.25f, 0.5f}, {500, 99, 1.0f, 1.0f, 1.0f},  {500, 100, 1.0f, 1.1f, 1.1f},
        {500, 199, 1.0f, 1.1f, 1.1f}, {500, 250, 1.0f, 1.2f, 1.2f}, {500, 0, 0.8f, 0.8f, 0.8f},
    };
    for (const Case& c : cases) {
        TMilitaryUnit* unit = Raise(5, kOffMap);
        unit->SetStrength(c.strength);
        unit->SetExperience(c.experience);
        TArmyAttributes out{};
        AddUnitAttributes(*unit, out.data(), c.weight, kMissionStrengthFactor);
        EXPECT_NEAR(out[0] / reference[0], c.defence, 1e-4) << c.strength << " " << c.experience;
        EXPECT_NEAR(out[1] / reference[1], c.attack, 1e-4) << c.strength << " " << c.experience;
    }
    // The strength factor raises defence, attack and mobility of light troops only.
    const TMilitaryUnit* light = Raise(1, kOffMap);
    TArmyAttributes rated{};
    TArmyAttributes missions{};
    AddUnitAttributes(*light, rated.data(), 1.0f, kRatingStrengthFactor);
    AddUnitAttributes(*light, missions.data(), 1.0f, kMissionStrengthFactor);
    // Entry 1 is where the two factors must differ for this light type; entries 2 and 3 must come
    // out the same under both.
    EXPECT_GT(missions[1], rated[1]);
    EXPECT_FLOAT_EQ(missions[2], rated[2]);
    EXPECT_FLOAT_EQ(missions[3], rated[3]);
}

// --- defend --------------------------------------------------------------------------------------

TEST_F(ArmyMissions, TheCapitalsDefenceIsCriticalAndAnyOtherNormal) {
    ASSERT_NE(power, nullptr);
    auto capital = Make<TDefendProvinceMission>(kMissionDefend, kCapital, -1, -1);
    auto plain = Make<TDefendProvinceMission>(kMissionDefend, kPlain, -1, -1);
    ASSERT_TRUE(capital && plain);
    // Priority and importance are results of the assessment, so it has to run before they are
    // read.
    capital->UpdateAssessment();
    plain->UpdateAssessment();
    EXPECT_EQ(capital->Priority(), kPriorityCritical);
    EXPECT_EQ(plain->Priority(), kPriorityNormal);
    EXPECT_EQ(capital->OperationBits(), 0);
    EXPECT_FLOAT_EQ(plain->Importance(), 1.0f) << "a province of value 5000";
    EXPECT_TRUE(capital->Matches(kMissionDefend, kCapital, 0));
    EXPECT_FALSE(capital->Matches(kMissionAttack, kCapital, 0));
    // The same kind and province as above, but with zone 2 in place of -1, which makes the factory
    // choose another class. The pointer is a raw one here, so the test frees it itself.
    TMission* sea = NewMission(kPower, kMissionDefend, kPlain, 2, -1);
    EXPECT_EQ(dynamic_cast<TArmyMission*>(sea), nullptr) << "a zone's defence is the navy's";
    FreeObject(sea);
}

TEST_F(ArmyMissions, APlainGarrisonTakesTheNewestGarrisonTypesProportions) {
    ASSERT_NE(power, nullptr);
    // Only a neighbour of its own: the plain province is not vulnerable.
    Rec(kEnemyPlain).fOwner = kPower;
    ASSERT_FALSE(IsProvinceVulnerable(kPlain));
    power->fGarrisonPerProvince = 10.0f;
    auto mission = Make<TDefendProvinceMission>(kMissionDefend, kPlain, -1, -1);
    ASSERT_TRUE(mission);
    // Works out the expected needs by sharing the garrison figure among the attributes in
    // proportion to the type's percentages. Whatever those are, the needs add up to the garrison:
    // 10 in the first three calls, 1 in the last.
    const auto expect = [&](int16_t type, float garrison) {
        mission->SetNeeds();
        float total = 0.0f;
        for (int i = 0; i < kArmyAttributes; ++i) total += static_cast<float>(UnitTypeStatPercent(type, i));
        for (int i = 0; i < kArmyAttributes; ++i) {
            EXPECT_NEAR(mission->Needs()[static_cast<size_t>(i)], UnitTypeStatPercent(type, i) * garrison / total, 1e-4)
                << "type " << type << " attribute " << i;
        }
    };
    // The order of the calls matters: type 8 and then 16 are opened one after the other and stay
    // open, so each step shows the newer type taking over from the one before.
    expect(0, 10.0f);
    OpenUnitType(8);
    expect(8, 10.0f);
    OpenUnitType(16);
    expect(16, 10.0f);
    power->fGarrisonPerProvince = 0.0f;
    expect(16, 1.0f); // no garrison figure yet: one
}

TEST_F(ArmyMissions, AVulnerableProvinceWantsTheDefenceMixAndAtWarMostOfTheEnemyNear) {
    ASSERT_NE(power, nullptr);
    ASSERT_TRUE(IsProvinceVulnerable(kPlain)) << "it borders another great power";
    ASSERT_TRUE(IsProvinceVulnerable(kCapital)) << "the capital";
    // The two figures are added, 4 + 6 = 10, and each attribute gets its percentage of that: a mix
    // entry of 30 would give a need of 3.
    power->fGarrisonPerProvince = 4.0f;
    power->fExtraDefensePerProvince = 6.0f;
    auto mission = Make<TDefendProvinceMission>(kMissionDefend, kPlain, -1, -1);
    ASSERT_TRUE(mission);
    mission->SetNeeds();
    for (int i = 0; i < kArmyAttributes; ++i) {
        EXPECT_NEAR(mission->Needs()[static_cast<size_t>(i)], ArmyMixTable[kDefenceMix][static_cast<size_t>(i)] * 10.0f / 100.0f,
                    1e-4);
    }
    // At war, a strong enemy beside it raises the wanted strength to 0.8 of the enemy's.
    for (int n = 0; n < 6; ++n) Raise(13, kEnemyPlain, kEnemy);
    EXPECT_EQ(EnemyStrengthNear(kPlain), 0.0f) << "not at war";
    War(kPower, kEnemy);
    const float enemy = EnemyStrengthNear(kPlain);
    // Below 12.5 (10 / 0.8) the enemy's share would be less than the peacetime 10, and the check
    // after this could not tell which of the two figures was used.
    ASSERT_GT(enemy, 10.0f / 0.8f);
    mission->SetNeeds();
    EXPECT_NEAR(mission->Needs()[0], ArmyMixTable[kDefenceMix][0] * 0.8f * enemy / 100.0f, 1e-3);
}

// Three units cover the three cases: one elsewhere that must march, one already in place that must
// stay put, and one of type 0, the garrison type, that must survive the release.
TEST_F(ArmyMissions, DefendOrdersItsUnitsHomeAndKeepsTheGarrisonWhenReleasing) {
    ASSERT_NE(power, nullptr);
    auto mission = Make<TDefendProvinceMission>(kMissionDefend, kPlain, -1, -1);
    TMilitaryUnit* away = Raise(5, kCapital);
    TMilitaryUnit* home = Raise(5, kPlain);
    TMilitaryUnit* garrison = Raise(0, kPlain);
    for (TMilitaryUnit* unit : {away, home, garrison}) mission->AssignUnit(unit, 0);
    mission->Execute();
    EXPECT_EQ(away->Order(), kUnitMoving);
    EXPECT_EQ(away->Target(), kPlain);
    EXPECT_EQ(home->Order(), kUnitAwaitingOrders);
    // The answer is true although one unit is still held: it does not mean that the mission is
    // empty.
    EXPECT_TRUE(mission->ReleaseForces());
    ASSERT_EQ(mission->Units().size(), 1U);
    EXPECT_EQ(mission->Units()[0], garrison);
    EXPECT_EQ(away->fMission, nullptr);
    // The province lost: the mission goes.
    EXPECT_EQ(mission->CheckStillValid(), mission.get());
    Rec(kPlain).fOwner = kEnemy;
    // Null says that the mission should go but does not free it; the test still owns it and
    // releases it at the end.
    EXPECT_EQ(mission->CheckStillValid(), nullptr);
}

// --- units change missions and hands ---------------------------------------------------------------

TEST_F(ArmyMissions, AUnitServesOneMissionAndLeavesItWhenCapturedOrFreed) {
    ASSERT_NE(power, nullptr);
    auto first = Make<TDefendProvinceMission>(kMissionDefend, kPlain, -1, -1);
    auto second = Make<TDefendProvinceMission>(kMissionDefend, kCapital, -1, -1);
    TMilitaryUnit* unit = Raise(5, kPlain);
    TMilitaryUnit* other = Raise(5, kPlain);
    // A unit goes in at the head. The list runs: unit; other, unit; and after the third call unit,
    // other, because the old entry is taken out before the new one goes in.
    first->AssignUnit(unit, 0);
    first->AssignUnit(other, 0);
    first->AssignUnit(unit, 0);
    EXPECT_EQ(first->Units(), (std::vector<TMilitaryUnit*>{unit, other})) << "assigned again: at the head, once";
    second->AssignUnit(unit, 0);
    EXPECT_EQ(first->Units(), std::vector<TMilitaryUnit*>{other});
    EXPECT_TRUE(second->HoldsUnit(unit));
    EXPECT_FALSE(first->HoldsUnit(unit));

    // Captured: the unit passes to the enemy and leaves the power's mission.
    ASSERT_TRUE(unit->ChangeOwner(kEnemy));
    EXPECT_TRUE(second->Units().empty());
    EXPECT_EQ(unit->fMission, nullptr);
    // Freed (killed in battle): nothing is left pointing at it.
    other->Free();
    EXPECT_TRUE(first->Units().empty());
    // Assessing goes through the mission's units, so running it after the unit is gone shows that
    // an emptied mission can still be assessed.
    first->UpdateAssessment();
    EXPECT_GE(first->WeightedSatisfaction(), 0.0f);
    // A mission freed first leaves its units free.
    TMilitaryUnit* kept = Raise(5, kPlain);
    second->AssignUnit(kept, 0);
    // The other order of freeing: the mission goes while it still holds a unit. The unit must lose
    // its fMission, or freeing it on the last line would reach a dead mission.
    second.reset();
    EXPECT_EQ(kept->fMission, nullptr);
    kept->Free();
}

// --- attack ------------------------------------------------------------------------------------------

TEST_F(ArmyMissions, AnAttackGathersBesideTheTargetDeclaresWarWhenReadyThenAttacks) {
    ASSERT_NE(power, nullptr);
    auto attack = Make<TAttackProvinceMission>(kMissionAttackOnward, kEnemyPlain, -1, kEnemyCapital);
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->Victim(), kEnemy);
    EXPECT_EQ(attack->OperationBits(), kLandOffensive);
    // An onward attack answers to the plain attack kind as well, so a search for an attack on this
    // province finds it.
    EXPECT_TRUE(attack->Matches(kMissionAttack, kEnemyPlain, 0));
    TMilitaryUnit* gathered = Raise(5, kPlain);
    TMilitaryUnit* coming = Raise(5, kCapital);
    attack->AssignUnit(gathered, 0);
    attack->AssignUnit(coming, 0);
    // The assessment comes before the orders, since readiness is judged against the needs it works
    // out.
    attack->UpdateAssessment();
    attack->Execute();
    // TargetProvince is where the units gather, not what they attack; the province under attack is
    // given by AttackTarget.
    EXPECT_EQ(attack->TargetProvince(), kPlain) << "the neighbour of the target the power holds";
    EXPECT_EQ(coming->Order(), kUnitMoving);
    EXPECT_EQ(coming->Target(), kPlain);
    // Readiness is a satisfaction above 1 in the gathering province. The enemy has no units raised
    // here, and the one unit already in place is enough while the other is still to come.
    ASSERT_GT(attack->SatisfactionInProvince(), 1.0f);
    EXPECT_EQ(power->DiplomacyPolicy(kEnemy), kDeclareWar) << "ready and not at war: war is declared";
    EXPECT_EQ(gathered->Order(), kUnitAwaitingOrders);
    EXPECT_FALSE(attack->ReleaseForces()) << "ready: the units stay";

    War(kPower, kEnemy);
    // The first Execute declared war and kept the gathered unit waiting; the attack order comes
    // from a second one, once the war is on.
    attack->Execute();
    EXPECT_EQ(gathered->Order(), kUnitMoving);
    EXPECT_EQ(gathered->Target(), kEnemyPlain);

    // Not ready: nothing is declared and the units may go.
    auto weak = Make<TAttackProvinceMission>(kMissionAttack, kEnemyPlain, -1, -1);
    // Eight enemy units in the target and none assigned to the mission put its satisfaction below
    // 1.
    for (int n = 0; n < 8; ++n) Raise(18, kEnemyPlain, kEnemy);
    weak->UpdateAssessment();
    weak->Execute();
    EXPECT_LT(weak->SatisfactionInProvince(), 1.0f);
    EXPECT_TRUE(weak->ReleaseForces());
}

TEST_F(ArmyMissions, ATakenTargetLeadsOnOnlyWhileTheProvinceBehindIsStillTheVictims) {
    ASSERT_NE(power, nullptr);
    War(kPower, kEnemy);
    auto attack = Make<TAttackProvinceMission>(kMissionAttackOnward, kEnemyPlain, -1, kEnemyCapital);
    ASSERT_EQ(attack->CheckStillValid(), attack.get());
    Rec(kEnemyPlain).fOwner = kPower; // taken
    // The check does more than answer: it moves the mission on by one province. The old second
    // province becomes the target, the one just taken becomes the gathering place, and the second
    // is set to -1, so the mission cannot move on again.
    EXPECT_EQ(attack->CheckStillValid(), attack.get()) << "on to the capital behind it, in the war";
    EXPECT_EQ(attack->AttackTarget(), kEnemyCapital);
    EXPECT_EQ(attack->SubsequentProvince(), -1);
    EXPECT_EQ(attack->TargetProvince(), kEnemyPlain);

    Rec(kEnemyPlain).fOwner = kEnemy;
    // A second mission is needed because the first has already moved on. The province goes back to
    // the enemy before it is made, so that the enemy is its victim.
    auto other = Make<TAttackProvinceMission>(kMissionAttackOnward, kEnemyPlain, -1, kEnemyCapital);
    ASSERT_EQ(other->CheckStillValid(), other.get());
    Rec(kEnemyPlain).fOwner = kPower;
    Rec(kEnemyCapital).fOwner = kThird; // no longer the victim's
    EXPECT_EQ(other->CheckStillValid(), nullptr);
}

TEST_F(ArmyMissions, AnAttackIsDroppedWhenThePowerFightsSomebodyElse) {
    ASSERT_NE(power, nullptr);
    auto attack = Make<TAttackProvinceMission>(kMissionAttack, kEnemyPlain, -1, -1);
    EXPECT_EQ(attack->CheckStillValid(), attack.get()) << "at peace";
    // The power is now at war with kThird and still at peace with the target's owner, which is the
    // case that drops the attack.
    War(kPower, kThird);
    EXPECT_EQ(attack->CheckStillValid(), nullptr);
    // With no province to gather in, there is no attack either.
    Rec(kPlain).fOwner = kThird;
    // The target borders just the plain province and the enemy's capital, so once kPlain is in
    // other hands none of its neighbours is the power's.
    auto stranded = Make<TAttackProvinceMission>(kMissionAttack, kEnemyPlain, -1, -1);
    EXPECT_EQ(stranded->CheckStillValid(), nullptr);
}

// --- invade --------------------------------------------------------------------------------------------

TEST_F(ArmyMissions, AnInvasionOwnsItsFleetAndIsDroppedOnceTheTargetIsReachedByLand) {
    ASSERT_NE(power, nullptr);
    // With no maker for the fleet the factory gives up the whole invasion; the maker is put back
    // before the real one is made.
    RegisterMissionMaker(kMissionBeachhead, true, nullptr);
    EXPECT_EQ(NewMission(kPower, kMissionInvade, -1, 1, kEnemyCapital), nullptr) << "no fleet, no invasion";
    RegisterMissionMaker(kMissionBeachhead, true, &MakeStubBeachhead);
    // An invasion is given no province of its own (-1): the sea zone comes third and the target
    // last.
    auto invade = Make<TInvadeMission>(kMissionInvade, -1, 1, kEnemyCapital);
    ASSERT_TRUE(invade);
    auto* fleet = dynamic_cast<TStubBeachhead*>(invade->Beachhead());
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(fleet->fInvasion, invade.get());
    EXPECT_EQ(fleet->Owner(), kPower);
    EXPECT_EQ(invade->AsNavyMission(), fleet);
    EXPECT_EQ(invade->OperationBits(), kLandOffensive | kNavalOffensive);
    EXPECT_EQ(invade->Victim(), kEnemy);
    EXPECT_TRUE(invade->Matches(kMissionInvade, kEnemyCapital, 1));
    EXPECT_FALSE(invade->Matches(kMissionInvade, kEnemyCapital, 2));
    // Holding the invasion must hold its fleet as well, or the ships would sail without the army.
    invade->SetOnHold(1);
    EXPECT_EQ(fleet->OnHold(), 1);
    invade->SetNeedsTo({1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    // The five needs add up to 15 and the stub's fixed cost is 2, so 17 shows that both halves are
    // counted.
    EXPECT_FLOAT_EQ(invade->CostOfNeeds(), 15.0f + 2.0f) << "the army's needs and the fleet's";

    EXPECT_EQ(invade->CheckStillValid(), invade.get()) << "overseas: the units gather in the capital";
    EXPECT_EQ(invade->TargetProvince(), kCapital);
    // kEnemyPlain borders the target, so owning it gives the power a way by land and the invasion
    // loses its purpose.
    Rec(kEnemyPlain).fOwner = kPower; // now beside the target
    EXPECT_EQ(invade->CheckStillValid(), nullptr);
}

TEST_F(ArmyMissions, TheInvasionsArmyLandsOnlyAfterTheFleetHasLanded) {
    ASSERT_NE(power, nullptr);
    War(kPower, kEnemy);
    auto invade = Make<TInvadeMission>(kMissionInvade, -1, 1, kEnemyCapital);
    auto* fleet = dynamic_cast<TStubBeachhead*>(invade->Beachhead());
    ASSERT_NE(fleet, nullptr);
    TMilitaryUnit* unit = Raise(5, kCapital);
    TMilitaryUnit* late = Raise(5, kPlain);
    invade->AssignUnit(unit, 0);
    invade->AssignUnit(late, 0);
    // Picks the province where the army embarks, here the capital; the orders given further down
    // send the second unit there.
    ASSERT_TRUE(invade->ChooseStagingProvince());
    invade->UpdateAssessment();
    EXPECT_GE(fleet->fNeedsSet, 1);
    invade->Execute();
    EXPECT_EQ(fleet->fExecuted, 1);
    EXPECT_EQ(unit->Order(), kUnitAwaitingOrders);
    EXPECT_EQ(late->Order(), kUnitAwaitingOrders) << "no gathering before the landing";
    // The landing is recorded in the target province as one bit for each power: for power 3 it is
    // 1 << 3 = 8. The stub does not land anybody, so the test sets the bit itself.
    Rec(kEnemyCapital).fMarks = static_cast<uint8_t>(1u << kPower);
    invade->Execute();
    // With the mark set, one round of orders does both jobs: the unit in the staging province goes
    // ashore, and the one elsewhere is sent to the staging province.
    EXPECT_EQ(unit->Order(), kUnitMoving);
    EXPECT_EQ(unit->Target(), kEnemyCapital);
    EXPECT_EQ(late->Target(), kCapital);
    // The fleet keeping its ships keeps the army too.
    fleet->fKeepsShips = true;
    // The fleet is asked as part of the release; when it refuses, no army unit may have left the
    // mission.
    EXPECT_FALSE(invade->ReleaseForces());
    EXPECT_EQ(invade->Units().size(), 2U);
    fleet->fKeepsShips = false;
    EXPECT_TRUE(invade->ReleaseForces());
    EXPECT_TRUE(invade->Units().empty());
}

TEST_F(ArmyMissions, ArmsNeededIsAtLeastTheArmsOfTheUnitsAssigned) {
    ASSERT_NE(power, nullptr);
    // Equal prices for every commodity, so that the cost of arms does not depend on the market the
    // game starts with and is above zero.
    for (int16_t c = 0; c < kCommodityCount; ++c) TradeMgr()->SetPrice(c, 100);
    auto invade = Make<TInvadeMission>(kMissionInvade, -1, 1, kEnemyCapital);
    TMilitaryUnit* unit = Raise(7, kCapital);
    invade->AssignUnit(unit, 0);
    ASSERT_TRUE(invade->ChooseStagingProvince());
    const float current = static_cast<float>(ArmsCost(*unit));
    ASSERT_GT(current, 0.0f);
    // Zero needs leave nothing to raise, so what remains is the cost of the unit already assigned.
    invade->SetNeedsTo({});
    EXPECT_FLOAT_EQ(invade->ArmsNeeded(), current) << "nothing lacking";
    invade->SetNeedsTo({2000.0f, 2000.0f, 0.0f, 500.0f, 500.0f});
    EXPECT_GT(invade->ArmsNeeded(), current) << "much lacking: the units to raise cost more";
}

// --- the saved record ---------------------------------------------------------------------------------

StreamBytes Record(TMission& mission) {
    MemoryBlockStream block;
    block.Open();
    mission.WriteTo(block.Stream());
    return block.Written();
}

// A refused record throws out of this function as a TFailure, which the test of bad records relies
// on.
void Read(TMission& mission, const StreamBytes& bytes) {
    MemoryBlockStream block;
    block.Open(bytes);
    mission.ReadFrom(block.Stream());
}

// Each kind is assessed, given units, written, and read into an empty object of its class. The
// second writing must give the same bytes as the first, which also covers fields that the test
// does not compare by name.
TEST_F(ArmyMissions, EveryArmyKindRoundTripsWithItsUnitsInOrder) {
    ASSERT_NE(power, nullptr);
    std::vector<TMilitaryUnit*> units;
    for (int n = 0; n < 4; ++n) units.push_back(Raise(static_cast<int16_t>(1 + n), kPlain));
    std::vector<Owned<TMission>> missions;
    missions.emplace_back(NewMission(kPower, kMissionDefend, kPlain, -1, -1));
    missions.emplace_back(NewMission(kPower, kMissionAttackOnward, kEnemyPlain, -1, kEnemyCapital));
    missions.emplace_back(NewMission(kPower, kMissionInvade, -1, 1, kEnemyCapital));
    for (size_t m = 0; m < missions.size(); ++m) {
        auto* army = dynamic_cast<TArmyMission*>(missions[m].get());
        ASSERT_NE(army, nullptr) << m;
        army->UpdateAssessment();
        army->AssignUnit(units[m], 0);
        // The attack gets two units, so that order can be seen at all: assigning at the head gives
        // units[3], then units[1].
        if (m == 1) army->AssignUnit(units[3], 0);
        const StreamBytes bytes = Record(*army);
        // A copy of the list, taken before the reading, because the reading empties the original's
        // own list.
        const std::vector<TMilitaryUnit*> held = army->Units();
        Owned<TMission> copy(m == 0 ? static_cast<TMission*>(new TDefendProvinceMission())
                             : m == 1 ? static_cast<TMission*>(new TAttackProvinceMission())
                                      : static_cast<TMission*>(new TInvadeMission()));
        // The units go to the copy (a unit serves one mission) in the same order.
        Read(*copy, bytes);
        auto* read = dynamic_cast<TArmyMission*>(copy.get());
        ASSERT_NE(read, nullptr) << m;
        EXPECT_EQ(read->Units(), held) << m;
        EXPECT_TRUE(army->Units().empty()) << m;
        EXPECT_EQ(Record(*copy), bytes) << m;
        EXPECT_EQ(read->Needs(), army->Needs()) << m;
        EXPECT_EQ(read->TargetProvince(), army->TargetProvince()) << m;
    }
    auto* invasion = dynamic_cast<TInvadeMission*>(missions[2].get());
    Owned<TMission> copy(new TInvadeMission());
    Read(*copy, Record(*invasion));
    Read(*copy, Record(*invasion)); // a second read replaces the fleet
    auto* fleet = dynamic_cast<TStubBeachhead*>(dynamic_cast<TInvadeMission*>(copy.get())->Beachhead());
    ASSERT_NE(fleet, nullptr);
    // Zone 1 has to come from the record, as a stub made without one holds -1. The fleet must also
    // point at the invasion that read it and not at the one that wrote it.
    EXPECT_EQ(fleet->fZone, 1);
    EXPECT_EQ(fleet->fInvasion, copy.get());
}

TEST_F(ArmyMissions, AComputerPowersRecordTakesItsMissionsUnitsFromTheArmyReadWithIt) {
    ASSERT_NE(power, nullptr);
    Raise(2, kPlain);
    TMilitaryUnit* second = Raise(5, kPlain);
    TMilitaryUnit* third = Raise(6, kCapital);
    // Units are saved by their position in the army, and the copy will have units of its own at
    // other addresses, so the positions are noted while the original still exists.
    const int32_t secondAt = power->Army().IndexOf(second);
    const int32_t thirdAt = power->Army().IndexOf(third);
    power->SetProvinceInterest(kPlain, 1);
    power->LaunchOperation(kMissionDefend, kPlain, -1, -1);
    ASSERT_EQ(power->Missions().GetCount(), 1);
    auto* defend = dynamic_cast<TArmyMission*>(power->Missions().At(1));
    ASSERT_NE(defend, nullptr);
    // Assigned third then second, which leaves second at the head. The expected order is therefore
    // the opposite of the order of assignment.
    defend->AssignUnit(third, 0);
    defend->AssignUnit(second, 0);
    ScratchFolder folder;
    ArchiveFile file(folder.File("power.bin"));
    const auto bytes = file.Store([&](TFileStream& s) { power->WriteTo(s); });
    auto* copy = new TAutoGreatPower();
    auto* original = GreatPowerCountry(kPower);
    // The copy takes the country's place before the original is freed and before the record is
    // read, so the power's number already leads to the copy while its missions look for their
    // units.
    SetCountryObject(kPower, copy);
    FreeObject(original); // its units go, and its missions forget them
    file.Load(bytes, [&](TFileStream& s) { copy->ReadFrom(s); });
    ASSERT_EQ(copy->Missions().GetCount(), 1);
    auto* read = dynamic_cast<TArmyMission*>(copy->Missions().At(1));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Units().size(), 2U);
    EXPECT_EQ(read->Units()[0], copy->Army().At(secondAt));
    EXPECT_EQ(read->Units()[1], copy->Army().At(thirdAt));
    EXPECT_TRUE(read->HoldsUnit(read->Units()[0]));
    EXPECT_EQ(file.Store([&](TFileStream& s) { copy->WriteTo(s); }), bytes);
}

TEST_F(ArmyMissions, ABadUnitPositionOrProvinceIsRefusedAndTheMissionKeepsWhatItHad) {
    ASSERT_NE(power, nullptr);
    TMilitaryUnit* first = Raise(5, kPlain);
    Raise(5, kPlain);
    auto attack = Make<TAttackProvinceMission>(kMissionAttack, kEnemyPlain, -1, -1);
    attack->UpdateAssessment();
    attack->AssignUnit(first, 0);
    // The good record serves as the pattern; each case below breaks one field of it and leaves the
    // others as they were.
    const StreamBytes good = Record(*attack);
    // The tail: gathering province (2), five needs (20), count (2), one position (2),
    // target (2), subsequent (2).
    const size_t target = good.size() - 4;
    // Counted back from the end, since the tail is fixed while the part before it is not: position
    // at size - 6, count at size - 8, needs at size - 28, province at size - 30.
    const size_t position = target - 2;
    const size_t count = position - 2;
    const size_t needs = count - 20;
    const size_t province = needs - 2;
    const auto firstAt = static_cast<uint8_t>(power->Army().IndexOf(first));
    // Checks the offsets above against a value that is known; if the layout of the record changes,
    // the test stops here instead of breaking the wrong fields.
    ASSERT_EQ(good[position], firstAt);
    struct Bad {
        const char* what;
        size_t at;
        StreamBytes value;
        bool extra; // a second position (the first again) follows
    } bad[] = {
        {"position 0", position, {0, 0}, false},
        {"a position past the army", position, {0xFF, 0x7F}, false},
        {"a negative count", count, {0xFF, 0xFF}, false},
        {"more units than the army has", count, {0xFF, 0x7F}, false},
        {"a unit listed twice", count, {2, 0}, true},
        {"a gathering province off the map", province, {0x80, 0x01}, false},
        {"a target off the map", target, {0xFE, 0xFF}, false},
        {"a need that is no number", needs, {0x7F, 0xC0, 0, 0}, false},
        {"a negative need", needs + 4, {0xBF, 0x80, 0, 0}, false},
    };
    for (const Bad& b : bad) {
        StreamBytes broken = good;
        std::copy(b.value.begin(), b.value.end(), broken.begin() + static_cast<std::ptrdiff_t>(b.at));
        // The count was set to 2, so a second position is put in to match it. The record is then
        // well formed apart from naming the same unit twice, and that alone must cause the
        // refusal.
        if (b.extra) broken.insert(broken.begin() + static_cast<std::ptrdiff_t>(position), {firstAt, 0});
        // The reader starts with another target and a unit of its own, so that a record taken over
        // in part would show in the comparison afterwards.
        auto copy = Make<TAttackProvinceMission>(kMissionAttack, kEnemyCapital, -1, -1);
        TMilitaryUnit* held = Raise(1, kCapital);
        copy->AssignUnit(held, 0);
        const StreamBytes before = Record(*copy);
        try {
            Read(*copy, broken);
            // Reached when the bad record was accepted. ADD_FAILURE does not stop the test, so the
            // remaining cases still run and each is named by its text.
            ADD_FAILURE() << b.what << " was read";
        } catch (const TFailure&) {
        }
        // Compares the whole saved state, so a refusal that comes late in the record must still
        // leave the fields read before it untouched.
        EXPECT_EQ(Record(*copy), before) << b.what;
        EXPECT_TRUE(copy->HoldsUnit(held)) << b.what;
    }
}

// --- strength answers for the great powers ------------------------------------------------------------

TEST_F(ArmyMissions, ThePowersThreatQuestionWeighsEnemiesNearTheCapitalAgainstItsGarrison) {
    ASSERT_NE(power, nullptr);
    // The number just before the first province and the one just past the last have no army: the
    // answer is 0 and the province table is not read out of range.
    EXPECT_EQ(ProvinceArmyStrength(-1), 0.0f);
    EXPECT_EQ(ProvinceArmyStrength(kProvinceCount), 0.0f);
    // The fixture keeps the two capitals apart, and enemies count when they stand beside a
    // province, so this test needs the extra border.
    Border(kCapital, kEnemyCapital);
    Raise(2, kCapital);
    for (int n = 0; n < 5; ++n) Raise(13, kEnemyCapital, kEnemy);
    War(kPower, kEnemy);
    IComputerPlayers* previous = Services().computerPlayers;
    // Registering does not replace answers that are already there, so the slot is emptied first to
    // make sure that the ones under test are installed.
    Services().computerPlayers = nullptr;
    RegisterComputerPlayerClasses(); // installs its answers where there are none
    ASSERT_NE(Services().computerPlayers, nullptr);
    // The service must pass the question on to the same calculation, so both ways of asking have
    // to agree.
    EXPECT_FLOAT_EQ(Services().computerPlayers->ProvinceArmyStrength(kCapital, kPower), ProvinceArmyStrength(kCapital));
    EXPECT_GT(EnemyStrengthNear(kCapital), ProvinceArmyStrength(kCapital));
    EXPECT_TRUE(power->IsThreatened(0));
    // The slot is shared with the other tests, so the earlier answers are put back.
    Services().computerPlayers = previous;
}

} // namespace

} // namespace army_mission_test
