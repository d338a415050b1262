// The computer great power's decisions of war and alliance, its war targets and its choice
// of a military target, on NationsGame's landed game (every country holds provinces
// 100 + id and 200 + id; here the provinces are linked as each test needs).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../economy/NationsGame.h"
#include "../framework/MemoryStreamSupport.h"
#include "TestMission.h"
#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "ai/Mission.h"
#include "economy/DiplomacyMgr.h"
#include "economy/Minor.h"
#include "services/GameObjects.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"

namespace war_decisions_test {

namespace {

constexpr int16_t kPower = 3;
constexpr int16_t kRival = 5;
constexpr int16_t kMinor = 9;

// The thresholds' two weights by the foreign (0..5) and defense (0..4) ministers'
// personalities.
struct Weights {
    std::array<float, 6> foreign;
    std::array<float, 5> defense;
};
constexpr Weights kWar = {{0.7f, 1.1f, 1.2f, 1.5f, 1.0f, 0.9f}, {1.0f, 1.0f, 1.3f, 1.3f, 1.3f}};
constexpr Weights kDecision2 = {{0.4f, 0.5f, 0.5f, 0.5f, 0.6f, 0.4f}, {0.6f, 1.0f, 1.2f, 0.8f, 0.9f}};
constexpr Weights kAlliance = {{0.4f, 0.5f, 0.5f, 0.5f, 0.6f, 0.4f}, {0.9f, 0.9f, 1.1f, 0.7f, 0.8f}};
constexpr Weights kDecision4 = {{0.4f, 0.5f, 0.5f, 0.5f, 0.6f, 0.4f}, {1.0f, 0.9f, 1.2f, 0.6f, 1.0f}};
// Peace is weighed as an ally's call once was: the same weights.
constexpr Weights kPeace = {{0.4f, 0.5f, 0.5f, 0.5f, 0.6f, 0.4f}, {1.1f, 1.0f, 1.3f, 0.7f, 1.1f}};

float Sum(const Weights& weights, int16_t foreign, int16_t defense) {
    return weights.foreign[static_cast<size_t>(foreign)] + weights.defense[static_cast<size_t>(defense)];
}

// A computer power whose estimates are set by the test; the wars it declares are recorded
// and declared.
class ScoredPower : public TAutoGreatPower {
public:
    float land = 0.0f;  // both land estimates
    float sea = 0.0f;   // both sea estimates
    float strength = 0.0f; // its land strength (sea strength 0)
    std::vector<std::array<int16_t, 3>> declared; // {country, cause, other}

    float InterventionOddsLand(int16_t, int16_t) const override { return land; }
    float InterventionFavourLand(int16_t, int16_t) const override { return land; }
    float InterventionOddsSea(int16_t, int16_t) const override { return sea; }
    float InterventionFavourSea(int16_t, int16_t) const override { return sea; }
    float AllianceOddsLand(int16_t, int16_t, int16_t) const override { return land; }
    float AllianceFavourLand(int16_t, int16_t, int16_t) const override { return land; }
    float AllianceOddsSea(int16_t, int16_t, int16_t) const override { return sea; }
    float AllianceFavourSea(int16_t, int16_t, int16_t) const override { return sea; }
    float LandStrength() const override { return strength; }
    float SeaStrength() const override { return 0.0f; }
    void DeclareWarOn(int16_t country, int16_t cause, int16_t other) override {
        declared.push_back({country, cause, other});
        TAutoGreatPower::DeclareWarOn(country, cause, other);
    }
};

class WarDecisions : public NationsGame {
protected:
    WarDecisions() {
        BuildLandedGame();
        power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(kPower));
        diplomacy = DiplomacyMgr();
    }

    // A computer power of the personalities in place of power kPower.
    ScoredPower& Scored(int16_t foreign, int16_t defense) {
        auto* scored = new ScoredPower();
        scored->InitComputerPower(kPower, kPlayerComputer, 0, foreign, defense);
        FreeCountryObject(kPower);
        SetCountryObject(kPower, scored);
        power = scored;
        return *scored;
    }

    // Provinces a and b become neighbours.
    static void Link(int a, int b) {
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            ProvinceRec& rec = gMapMgr->fProvinces[static_cast<size_t>(from)];
            rec.fNeighbours[rec.fNeighbourCount++] = static_cast<int16_t>(to);
        }
    }

    void War(int16_t a, int16_t b) { diplomacy->SetStatus(a, b, kStatusWar, 0); }
    // The power at peace with everybody and the minor independent again.
    void Reset() {
        for (int16_t c = 0; c < kCountryCount; ++c) {
            if (c != kPower) diplomacy->SetStatus(kPower, c, kStatusNone, 0);
        }
        Country(kMinor)->SetOverlord(kIndependent);
    }

    // The missions launched against a province (not defending it).
    std::vector<const TMission*> AttacksOn(int16_t province) const {
        std::vector<const TMission*> found;
        for (int32_t i = 1; i <= power->Missions().GetCount(); ++i) {
            const auto* mission = static_cast<const TMission*>(power->Missions().At(i));
            if (mission->Matches(kMissionAttack, province, -1) || mission->Matches(kMissionAttackOnward, province, -1) ||
                mission->Matches(kMissionInvade, province, -1)) {
                found.push_back(mission);
            }
        }
        return found;
    }

    TAutoGreatPower* power = nullptr;
    TDiplomacyMgr* diplomacy = nullptr;
};

// --- thresholds and the decisions that compare with them --------------------------------------

TEST_F(WarDecisions, TheThresholdsAreTheWeightsOfBothMinisters) {
    for (int16_t foreign = 0; foreign < 6; ++foreign) {
        for (int16_t defense = 0; defense < 5; ++defense) {
            const ScoredPower& p = Scored(foreign, defense);
            ASSERT_EQ(p.ForeignPersonality(), foreign);
            ASSERT_EQ(p.DefensePersonality(), defense);
            const std::string which = std::to_string(foreign) + "/" + std::to_string(defense);
            EXPECT_FLOAT_EQ(p.WarThreshold(), Sum(kWar, foreign, defense)) << which;
            EXPECT_FLOAT_EQ(p.DecisionThreshold2(), Sum(kDecision2, foreign, defense)) << which;
            EXPECT_FLOAT_EQ(p.AllianceThreshold(), Sum(kAlliance, foreign, defense)) << which;
            EXPECT_FLOAT_EQ(p.DecisionThreshold4(), Sum(kDecision4, foreign, defense)) << which;
            EXPECT_FLOAT_EQ(p.PeaceThreshold(), Sum(kPeace, foreign, defense)) << which;
        }
    }
}

TEST_F(WarDecisions, EveryPersonalityGoesToWarWhenTheEstimatesReachItsWarThreshold) {
    for (int16_t foreign = 0; foreign < 6; ++foreign) {
        for (int16_t defense = 0; defense < 5; ++defense) {
            const std::string which = std::to_string(foreign) + "/" + std::to_string(defense);
            const float threshold = Sum(kWar, foreign, defense);
            for (const bool reached : {true, false}) {
                // Intervention: the minor does not border the power, so the sea estimates count.
                ScoredPower& p = Scored(foreign, defense);
                Reset();
                p.sea = reached ? threshold : threshold - 0.01f;
                p.land = 100.0f;
                p.ConsiderWarOfIntervention(kRival, kMinor);
                EXPECT_EQ(p.declared.size(), reached ? 1U : 0U) << which;
                if (reached) {
                    EXPECT_EQ(p.declared[0], (std::array<int16_t, 3>{kRival, kCauseIntervention, kMinor})) << which;
                    EXPECT_EQ(Country(kMinor)->Overlord(), kEmpireBase + kPower) << which;
                }

                // An ally's call: ally 1 attacked by 2.
                ScoredPower& q = Scored(foreign, defense);
                Reset();
                diplomacy->SetStatus(kPower, 1, kStatusAlliance, 0);
                q.sea = reached ? threshold : threshold - 0.01f;
                q.ConsiderWarOfAlliance(1, 2, 0);
                if (reached) {
                    ASSERT_EQ(q.declared.size(), 1U) << which;
                    EXPECT_EQ(q.declared[0], (std::array<int16_t, 3>{2, kCauseHonorAlliance, 1})) << which;
                } else {
                    EXPECT_TRUE(q.declared.empty()) << which;
                    EXPECT_NE(diplomacy->GetStatus(kPower, 1), kStatusAlliance) << which << ": the alliance ends";
                }
            }
        }
    }
}

TEST_F(WarDecisions, AnInterventionByLandOrAnAllysCallAcrossTheBorderWeighsTheLandEstimates) {
    // The minor and the rival border the power.
    Link(100 + kPower, 100 + kMinor);
    Link(200 + kPower, 100 + kRival);
    ScoredPower& p = Scored(0, 0);
    const float threshold = Sum(kWar, 0, 0);
    p.land = threshold;
    p.sea = 100.0f;
    p.ConsiderWarOfIntervention(1, kMinor);
    EXPECT_EQ(p.declared.size(), 1U);
    p.land = threshold - 0.1f;
    p.declared.clear();
    Reset();
    p.ConsiderWarOfIntervention(2, kMinor);
    EXPECT_TRUE(p.declared.empty());

    // The ally is the aggressor: war on the defender, or the treaty with the aggressor ends
    // on friendly terms.
    diplomacy->SetStatus(kPower, kRival, kStatusAlliance, 0);
    p.land = threshold;
    p.ConsiderWarOfAlliance(6, kRival, 1);
    ASSERT_EQ(p.declared.size(), 1U);
    EXPECT_EQ(p.declared[0], (std::array<int16_t, 3>{6, kCauseHonorAlliance, kRival}));
}

TEST_F(WarDecisions, APowerAtWarWithTheAggressorTakesTheMinorIntoItsEmpire) {
    War(kPower, kRival);
    const int32_t pending = diplomacy->PendingWarCount();
    power->ConsiderWarOfIntervention(kRival, kMinor);
    EXPECT_EQ(Country(kMinor)->Overlord(), kEmpireBase + kPower);
    EXPECT_EQ(diplomacy->PendingWarCount(), pending) << "no war is declared";
    EXPECT_NE(diplomacy->GetStatus(kPower, kMinor), kStatusWar);
}

TEST_F(WarDecisions, AnAllyAlreadyAtWarIsNotAskedAgain) {
    ScoredPower& p = Scored(0, 0);
    p.sea = 100.0f;
    diplomacy->SetStatus(kPower, 1, kStatusAlliance, 0);
    War(kPower, 2);
    p.ConsiderWarOfAlliance(1, 2, 0); // at war with the aggressor already
    War(kPower, 1);
    p.ConsiderWarOfAlliance(1, 2, 1); // at war with the defender
    EXPECT_TRUE(p.declared.empty());
}

TEST_F(WarDecisions, AnAllianceIsAcceptedWhenStrengthAndRelationReachTheThreshold) {
    // Foreign 0 and defense 3: threshold 1.1. With strength 100 and no allies the score is
    // 0.5 × (1 + (relation + 100) / 260) at year index 0.
    const struct {
        const char* what;
        float strength;
        float allyStrength;
        int16_t relation;
        bool accepted;
    } cases[] = {
        {"relation 215", 100.9f, 0.0f, 215, true},
        {"relation 205", 100.9f, 0.0f, 205, false},
        // An ally of 400 counts a quarter, 100: nothing is left to offer.
        {"strong ally", 100.9f, 400.0f, 255, false},
        {"no strength", 0.0f, 0.0f, 255, false},
    };
    for (const auto& c : cases) {
        ScoredPower& p = Scored(0, 3);
        p.strength = c.strength;
        if (c.allyStrength > 0.0f) {
            auto* ally = new ScoredPower();
            ally->InitComputerPower(1, kPlayerComputer, 0, 0, 0);
            ally->strength = c.allyStrength;
            FreeCountryObject(1);
            SetCountryObject(1, ally);
            diplomacy->SetStatus(kPower, 1, kStatusAlliance, 0);
        } else {
            diplomacy->SetStatus(kPower, 1, kStatusNone, 0);
        }
        diplomacy->SetRelation(kPower, kRival, c.relation);
        EXPECT_EQ(p.ConsiderAllianceOfferFrom(kRival), c.accepted) << c.what;
    }
}

// --- war targets -------------------------------------------------------------------------------

TEST_F(WarDecisions, ANewWarTargetDropsTheTargetsThePowerIsNotAtWarWith) {
    gOcean->GetZoneAt(0)->fCoastalProvinces = {100 + kRival, 100 + kMinor, 100 + 10};
    EXPECT_FALSE(power->HasWarTarget());
    power->SetWarTarget(kMinor);
    EXPECT_TRUE(power->HasWarTarget());
    EXPECT_EQ(power->ProvinceInterest(100 + kMinor), 1);
    EXPECT_EQ(power->ProvinceInterest(200 + kMinor), 0) << "out of reach";

    War(kPower, kRival);
    power->SetWarTarget(kRival); // the power is not at war with the minor
    EXPECT_FALSE(power->HasWarTarget(kMinor));
    EXPECT_EQ(power->ProvinceInterest(100 + kMinor), 0);
    EXPECT_TRUE(power->HasWarTarget(kRival));
    EXPECT_EQ(power->ProvinceInterest(100 + kRival), 1);

    power->SetWarTarget(10); // the rival stays: they are at war
    EXPECT_TRUE(power->HasWarTarget(kRival));
    EXPECT_EQ(power->ProvinceInterest(100 + kRival), 1);
    EXPECT_TRUE(power->HasWarTarget(10));
}

TEST_F(WarDecisions, TheEnemysProvincesAndItsEmpireBecomeOfInterestWhereReachable) {
    gOcean->GetZoneAt(0)->fCoastalProvinces = {100 + kRival, 100 + kMinor};
    Country(kMinor)->SetOverlord(kEmpireBase + kRival);
    Country(10)->SetOverlord(kEmpireBase + 1); // another power's member
    gOcean->GetZoneAt(0)->fCoastalProvinces.push_back(100 + 10);
    War(kPower, kRival);
    power->SetProvinceInterest(200 + kRival, 2); // launched already: stays
    power->UpdateProvinceInterest();
    EXPECT_EQ(power->ProvinceInterest(100 + kRival), 1);
    EXPECT_EQ(power->ProvinceInterest(200 + kRival), 2);
    EXPECT_EQ(power->ProvinceInterest(100 + kMinor), 1);
    EXPECT_EQ(power->ProvinceInterest(200 + kMinor), 0) << "out of reach";
    EXPECT_EQ(power->ProvinceInterest(100 + 10), 0);
}

// The interior minister's count of turns short of each commodity, set through its record
// (the shortage counts follow the capacity shortfalls and two more commodity tables there).
void SetShortages(TCityInteriorMinister& minister, const std::vector<std::pair<int16_t, int16_t>>& counts) {
    constexpr int16_t kMarker = 0x7A5B;
    const auto lastBuilding = static_cast<int16_t>(kBuildingCount - 1);
    minister.SetCapacityShortfall(lastBuilding, kMarker);
    MemoryBlockStream block;
    block.Open();
    minister.WriteTo(block.Stream());
    StreamBytes bytes = block.Written();
    size_t marker = bytes.size();
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0x7A && bytes[i + 1] == 0x5B) {
            ASSERT_EQ(marker, bytes.size()) << "one marker only";
            marker = i;
        }
    }
    ASSERT_LT(marker, bytes.size());
    const size_t shortages = marker + 2 + 2 * 2 * kCommodityCount;
    for (const auto& [commodity, count] : counts) {
        bytes[shortages + 2 * static_cast<size_t>(commodity)] = static_cast<uint8_t>(count >> 8);
        bytes[shortages + 2 * static_cast<size_t>(commodity) + 1] = static_cast<uint8_t>(count & 0xFF);
    }
    block.Open(bytes);
    minister.ReadFrom(block.Stream());
    minister.SetCapacityShortfall(lastBuilding, 0);
    for (const auto& [commodity, count] : counts) ASSERT_EQ(minister.ShortageCount(commodity), count);
}

TEST_F(WarDecisions, ALastingShortageMarksTheTwoNearestFriendliestProvincesHoldingTheMaterial) {
    TCityInteriorMinister& interior = *power->InteriorMinister();
    for (ProvinceRec& province : gMapMgr->fProvinces) province.fSpecialKinds = 0;
    const uint8_t coal = 1u << kCoal;
    const uint8_t iron = 1u << kIron;
    // Coal next to the power (minor, relation 100), on the coast (the rival, 60 + 40 + 20 as
    // a great power; minor 10, 70 + 40) and out of reach (200 + 10); iron on the coast.
    Link(100 + kPower, 100 + kMinor);
    gOcean->GetZoneAt(0)->fCoastalProvinces = {100 + kRival, 100 + 10, 100 + 11};
    for (const int p : {100 + kMinor, 100 + kRival, 100 + 10, 200 + 10}) gMapMgr->fProvinces[static_cast<size_t>(p)].fSpecialKinds = coal;
    gMapMgr->fProvinces[100 + 11].fSpecialKinds = iron;
    diplomacy->SetRelation(kPower, kMinor, 100);
    diplomacy->SetRelation(kPower, kRival, 60);
    diplomacy->SetRelation(kPower, 10, 70);
    const int16_t watched[] = {100 + kMinor, 100 + kRival, 100 + 10, 200 + 10, 100 + 11};
    const auto interest = [&] {
        std::vector<int> values;
        for (const int16_t p : watched) values.push_back(power->ProvinceInterest(p));
        return values;
    };

    // Iron is short for 5 turns only: not lasting.
    SetShortages(interior, {{kCoal, 6}, {kIron, 5}});
    power->UpdateProvinceInterest();
    EXPECT_EQ(interest(), (std::vector<int>{1, 0, 1, 0, 0}));
    EXPECT_EQ(interior.ShortageCount(kCoal), 0);
    EXPECT_EQ(interior.ShortageCount(kIron), 5);

    // At war, only the enemy's provinces are looked at.
    for (const int16_t p : watched) power->SetProvinceInterest(p, 0);
    War(kPower, 10);
    SetShortages(interior, {{kCoal, 7}});
    power->UpdateProvinceInterest();
    EXPECT_EQ(interest(), (std::vector<int>{0, 0, 1, 0, 0}));
}

// --- target values -----------------------------------------------------------------------------

TEST_F(WarDecisions, ZeroDivisorsAreClampedAndNoFactorIsNaN) {
    gMapMgr->fAverageValue = 0;
    gMapMgr->fProvinces[100 + kMinor].fValue = 0;
    gMapMgr->fProvinces[200 + kMinor].fValue = 30;
    War(kPower, kMinor); // relations below 50 come only with a war
    diplomacy->SetRelation(kPower, kMinor, 0);
    ASSERT_EQ(diplomacy->Relation(kPower, kMinor), 0);
    const int16_t zone = static_cast<int16_t>(GetZoneId(gOcean->GetZoneAt(2)));
    EXPECT_FLOAT_EQ(power->TargetFactor(5, 100 + kMinor, -1, kMinor), 100.0f);
    EXPECT_FLOAT_EQ(power->TargetFactor(6, 100 + kMinor, -1, kMinor), 0.0f);
    EXPECT_FLOAT_EQ(power->TargetFactor(6, 200 + kMinor, -1, kMinor), 30.0f);
    EXPECT_FLOAT_EQ(power->TargetFactor(7, -1, zone, kMinor), 0.0f) << "no coast, no average";
    for (int16_t kind = 1; kind <= 7; ++kind) {
        EXPECT_FALSE(std::isnan(power->TargetFactor(kind, 100 + kMinor, zone, kMinor))) << kind;
        EXPECT_FALSE(std::isnan(power->ValueLandTarget(100 + kMinor, kind % 3, 200 + kMinor))) << kind;
    }
    // The relation, a province's value against the average.
    diplomacy->SetRelation(kPower, kMinor, 50);
    gMapMgr->fAverageValue = 60;
    EXPECT_FLOAT_EQ(power->TargetFactor(5, -1, -1, kMinor), 2.0f);
    EXPECT_FLOAT_EQ(power->TargetFactor(6, 200 + kMinor, -1, kMinor), 0.5f);
}

TEST_F(WarDecisions, WithNoWarTargetASeaZoneScoresOne) {
    const int16_t zone = static_cast<int16_t>(GetZoneId(gOcean->GetZoneAt(2)));
    EXPECT_FLOAT_EQ(power->ValueSeaTarget(zone), 1.0f);
    // Several targets, none with ships there: 1 too.
    War(kPower, kRival);
    War(kPower, kMinor);
    power->SetWarTarget(kRival);
    power->SetWarTarget(kMinor);
    EXPECT_FLOAT_EQ(power->ValueSeaTarget(zone), 1.0f);
    // The one target a minor: it has no navy, so no naval presence.
    power->ClearWarTarget(kRival);
    EXPECT_FLOAT_EQ(power->ValueSeaTarget(zone), 0.0f);
}

TEST_F(WarDecisions, AStagedTargetNeedsAStagingProvinceOfTheSameOwner) {
    gMapMgr->fAverageValue = 10;
    gMapMgr->fProvinces[200 + kMinor].fValue = 10;
    diplomacy->SetRelation(kPower, kMinor, 100);
    EXPECT_FLOAT_EQ(power->ValueLandTarget(200 + kMinor, 1, 100 + kRival), 0.0f);
    const float staged = power->ValueLandTarget(200 + kMinor, 1, 100 + kMinor);
    EXPECT_GT(staged, 0.0f);
    EXPECT_FLOAT_EQ(power->ValueLandTarget(200 + kMinor, 0, -1),
                    power->TargetFactor(3, 200 + kMinor, -1, kMinor));
}

// --- the choice of a target --------------------------------------------------------------------

class ChoosingTarget : public WarDecisions {
protected:
    // Minor kMinor's two provinces border the power's first; its relation 100 and values
    // against an average of 100 set each border province's score.
    ChoosingTarget() {
        Link(100 + kPower, 100 + kMinor);
        Link(100 + kPower, 200 + kMinor);
        diplomacy->SetRelation(kPower, kMinor, 100);
        gMapMgr->fAverageValue = 100;
        power->DeleteMissions();
    }
    void Values(int32_t first, int32_t second) {
        gMapMgr->fProvinces[100 + kMinor].fValue = first;
        gMapMgr->fProvinces[200 + kMinor].fValue = second;
        power->SetProvinceInterest(100 + kMinor, 1);
        power->SetProvinceInterest(200 + kMinor, 1);
    }
};

TEST_F(ChoosingTarget, ATargetAboveTheThresholdIsAttacked) {
    // Defense personality of the power, Corvane or otherwise: kind 0 needs more than 2.0 at
    // most.
    Values(50, 250);
    power->ChooseTarget();
    EXPECT_EQ(AttacksOn(200 + kMinor).size(), 1U);
    EXPECT_TRUE(AttacksOn(100 + kMinor).empty());
    EXPECT_EQ(power->ProvinceInterest(200 + kMinor), 2);
}

TEST_F(ChoosingTarget, APowerAtWarAttacksItsBestBorderProvinceWhenNothingBeatsTheThreshold) {
    Values(50, 80);
    power->ChooseTarget();
    EXPECT_TRUE(power->Missions().GetCount() == 0) << "at peace, nothing is worth it";

    War(kPower, kMinor);
    power->DeleteMissions();
    Values(50, 80);
    power->ChooseTarget();
    ASSERT_EQ(AttacksOn(200 + kMinor).size(), 1U);
    EXPECT_TRUE(AttacksOn(100 + kMinor).empty());
    // Its land offensive runs: the other province waits.
    power->ChooseTarget();
    EXPECT_TRUE(AttacksOn(100 + kMinor).empty());
    EXPECT_EQ(power->ProvinceInterest(100 + kMinor), 1);
}

TEST_F(ChoosingTarget, ASeaZoneWithoutTargetsBeatsNoThresholdAndAShellChoosesNothing) {
    Values(0, 0);
    power->SetZoneInterest(static_cast<int16_t>(GetZoneId(gOcean->GetZoneAt(2))), 1);
    power->ChooseTarget();
    EXPECT_EQ(power->Missions().GetCount(), 0);

    Values(50, 250);
    power->BecomeColonyOf(1);
    power->ChooseTarget();
    EXPECT_EQ(power->Missions().GetCount(), 0);
    EXPECT_FALSE(power->ConsiderAllianceOfferFrom(kRival));
}

TEST_F(ChoosingTarget, AProvinceFurtherOnIsAttackedThroughItsStagingProvinceAndOneOverseasInvaded) {
    const struct {
        const char* what;
        int16_t target;
        int16_t kind;
        int16_t province;
        bool zone;
        int16_t second;
    } cases[] = {
        // 200 + kMinor no longer borders the power, only 100 + kMinor.
        {"staged", 200 + kMinor, kMissionAttackOnward, 100 + kMinor, false, 200 + kMinor},
        // Province 100 + 10 lies on the coast of sea zone 0, far from the power.
        {"overseas", 100 + 10, kMissionInvade, -1, true, 100 + 10},
    };
    ProvinceRec& second = gMapMgr->fProvinces[200 + kMinor];
    second.fNeighbourCount = 0;
    gMapMgr->fProvinces[100 + kPower].fNeighbourCount = 1; // 100 + kMinor only
    Link(100 + kMinor, 200 + kMinor);
    TZone* coast = gOcean->GetZoneAt(0);
    coast->fCoastalProvinces = {100 + 10};
    diplomacy->SetRelation(kPower, 10, 100);
    for (const auto& c : cases) {
        MissionKindsForTest kinds;
        power->DeleteMissions();
        Values(10, 10);
        gMapMgr->fProvinces[static_cast<size_t>(c.target)].fValue = 1000;
        power->SetProvinceInterest(100 + 10, c.target == 100 + 10 ? 1 : 0);
        power->SetProvinceInterest(200 + kMinor, c.target == 200 + kMinor ? 1 : 0);
        power->SetZoneInterest(static_cast<int16_t>(GetZoneId(coast)), 0);
        power->ChooseTarget();
        ASSERT_EQ(power->Missions().GetCount(), 1) << c.what;
        const auto* mission = dynamic_cast<const TTestMission*>(power->Missions().At(1));
        ASSERT_NE(mission, nullptr) << c.what;
        EXPECT_EQ(mission->fKind, c.kind) << c.what;
        EXPECT_EQ(mission->fProvince, c.province) << c.what;
        EXPECT_EQ(mission->fZone, c.zone ? GetZoneId(coast) : -1) << c.what;
        EXPECT_EQ(mission->fSecond, c.second) << c.what;
        EXPECT_EQ(power->ProvinceInterest(c.target), 2) << c.what;
        gMapMgr->fProvinces[static_cast<size_t>(c.target)].fValue = 10;
    }
}

TEST_F(WarDecisions, TheDecisionsAreLoggedOnlyWhileTheAILogIsOn) {
    diplomacy->SetRelation(kPower, kRival, 100);
    for (const bool on : {false, true}) {
        gAILogEnabled = on;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(power->ConsiderAllianceOfferFrom(kRival));
        const std::string printed = testing::internal::GetCapturedStderr();
        gAILogEnabled = false;
        if (!on) {
            EXPECT_EQ(printed, "");
            continue;
        }
        EXPECT_EQ(printed, power->GetName() + " ConsiderAllianceOfferFrom " + CountryDisplayName(kRival) +
                               " \n\tdecision is reject \n");
    }
}

} // namespace

} // namespace war_decisions_test
