// A great power at war: its strength measures and the estimates built on them, the
// thresholds of its ministers, its declarations of war and the dependents that follow,
// the player's answers to questions of war, its loss of independence and of provinces,
// the end of a ruler who lost power, and the report of new units.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "../map/WorldTestSupport.h"
#include "DiplomacyFixture.h"
#include "NationsGame.h"
#include "ai/AutoGreatPower.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/Population.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"
#include "services/StringSource.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/Unit.h"

namespace diplomacy_test {
namespace {

// Ships and measures of danger in place of the navy and the computer players.
class FakeForces : public INavyMgr, public IComputerPlayers {
public:
    FakeForces() : fNavy(Services().navyMgr), fPlayers(Services().computerPlayers) {
        Services().navyMgr = this;
        Services().computerPlayers = this;
    }
    ~FakeForces() override {
        Services().navyMgr = fNavy;
        Services().computerPlayers = fPlayers;
    }
    FakeForces(const FakeForces&) = delete;
    FakeForces& operator=(const FakeForces&) = delete;

    std::vector<ShipFacts> ships;
    float enemyNear = 0.0f;
    float armyIn = 0.0f;
    float enemyShips = 0.0f;
    float ownShips = 0.0f;
    // The province and zone asked about last.
    mutable int16_t askedProvince = -1;
    mutable int16_t askedZone = -1;

    void StartNavalPhase(int16_t) override {}
    int ResolveEncounters() override { return 0; }
    int32_t ShipCount() const override { return static_cast<int32_t>(ships.size()); }
    ShipFacts ShipAt(int32_t i) const override { return ships.at(static_cast<size_t>(i)); }
    void RateMilitaryStrength() override {}
    float EnemyStrengthNear(int16_t province, int16_t) const override {
        askedProvince = province;
        return enemyNear;
    }
    float ProvinceArmyStrength(int16_t, int16_t) const override { return armyIn; }
    float EnemyNavyStrengthInZone(int16_t zone, int16_t) const override {
        askedZone = zone;
        return enemyShips;
    }
    float NavyStrengthInZone(int16_t, int16_t) const override { return ownShips; }

private:
    INavyMgr* fNavy;
    IComputerPlayers* fPlayers;
};

class WarTest : public DiplomacyTest {
protected:
    // A great power of the real class, its war steps its own.
    TGreatPower& Real(int16_t id, bool human = false) {
        auto* power = new TGreatPower();
        power->Init(id, human ? 1 : 0);
        FreeCountryObject(id);
        SetCountryObject(id, power);
        return *power;
    }
    // `count` land units of `type` standing nowhere.
    static void Raise(TGreatPower& power, int16_t type, int count, int16_t experience = 0) {
        for (int i = 0; i < count; ++i) {
            auto* unit = new TMilitaryUnit();
            unit->Init(type, kOffMap, power.Id(), 0);
            unit->SetExperience(experience);
        }
    }
    // A minor, replacing any earlier one of that id.
    TMinor& FreshMinor(int16_t id) {
        FreeCountryObject(id);
        return Minor(id);
    }
    int16_t Status(int16_t a, int16_t b) const { return manager->GetStatus(a, b); }
    bool Logged(const std::string& line) const { return std::find(s.log.begin(), s.log.end(), line) != s.log.end(); }
};

// --- war, its causes and the dependents --------------------------------------------------------

TEST_F(WarTest, TheEmpireAndTheColoniesOfBothSidesJoinADeclaredWar) {
    Map();
    TGreatPower& aggressor = Real(0, true);
    Real(1);
    Real(2);
    Minor(7, kEmpireBase + 0);
    Minor(8, kEmpireBase + 0);
    Minor(9, kColonyBase + 0);
    Real(3);
    Minor(10);
    Minor(11, kEmpireBase + 3); // a member of a power outside the war
    Minor(12, kEmpireBase + 1); // the victim's member
    GreatPowerCountry(2)->SetOverlord(kColonyBase + 0); // a great power that is a colony
    NewGame();

    aggressor.DeclareWarOn(1, kCauseAggressive, -1);
    EXPECT_EQ(manager->PendingWarCount(), 1);
    EXPECT_EQ(Status(0, 1), kStatusWar);
    for (const int16_t dependent : {7, 8, 9, 2}) EXPECT_EQ(Status(dependent, 1), kStatusWar) << dependent;
    EXPECT_EQ(Status(12, 0), kStatusWar);
    EXPECT_NE(Status(10, 1), kStatusWar);
    EXPECT_NE(Status(11, 1), kStatusWar);
}

TEST_F(WarTest, OnlyAnInterventionTakesTheDefendedMinorIntoTheEmpire) {
    Map();
    TGreatPower& power = Real(2);
    Real(1);
    for (int16_t m = 13; m <= 17; ++m) Minor(m);
    Minor(18, kEmpireBase + 2);
    NewGame();

    const struct {
        int16_t cause;
        int16_t minor;
        int16_t overlord;
    } cases[] = {
        {kCauseIntervention, 13, kEmpireBase + 2},
        {kCauseHonorAlliance, 14, kIndependent},
        {kCauseTakeover, 15, kIndependent},
        {kCauseAggressive, 16, kIndependent},
        {kPerilousInvite, 17, kEmpireBase + 2},
        {kCauseIntervention, 18, kEmpireBase + 2}, // already a member: unchanged
    };
    for (const auto& c : cases) {
        const int32_t notices = power.Notices().GetCount();
        power.DeclareWarOn(1, c.cause, c.minor);
        EXPECT_EQ(Country(c.minor)->Overlord(), c.overlord) << c.cause << " " << c.minor;
        // Only a minor that changed masters tells the power.
        EXPECT_EQ(power.Notices().GetCount() - notices, c.minor == 13 || c.minor == 17 ? 1 : 0) << c.minor;
    }
    EXPECT_EQ(Status(2, 1), kStatusWar);
}

TEST_F(WarTest, ThePlayerDecidesAnIntervention) {
    const struct {
        const char* what;
        bool atWar;
        bool answer;
        const char* asked;
        bool war;
        int16_t overlord;
    } cases[] = {
        {"asked to intervene: yes", false, true, "AskProposal 0 13 1 10", true, kEmpireBase + 0},
        {"asked to intervene: no", false, false, "AskProposal 0 13 1 10", false, kIndependent},
        {"at war already: the minor joins", true, true, "AskProposal 0 13 1 11", true, kEmpireBase + 0},
        {"at war already: no", true, false, "AskProposal 0 13 1 11", true, kIndependent},
    };
    for (const auto& c : cases) {
        TGreatPower& power = Real(0, true);
        Real(1);
        FreshMinor(13);
        NewGame();
        if (c.atWar) manager->SetStatus(0, 1, kStatusWar, 0);
        s.proposalAnswer = c.answer;
        s.TakeLog();
        power.ConsiderWarOfIntervention(1, 13);
        EXPECT_TRUE(Logged(c.asked)) << c.what;
        EXPECT_EQ(Status(0, 1) == kStatusWar, c.war) << c.what;
        EXPECT_EQ(Country(13)->Overlord(), c.overlord) << c.what;
    }
    // During automated turns nobody is asked: the answer is no.
    TGreatPower& power = Real(0, true);
    FreshMinor(13);
    NewGame();
    gAutoTurnCount = 2;
    s.proposalAnswer = true;
    power.ConsiderWarOfIntervention(1, 13);
    EXPECT_TRUE(s.TakeLog().empty());
    EXPECT_NE(Status(0, 1), kStatusWar);
}

// The host's stand-in for a power a person plays at another machine: its questions of war
// are not put to the person at the host, and it answers no.
TEST_F(WarTest, APowerPlayedElsewhereIsNotAskedHereAndAnswersNo) {
    struct PlayedElsewhere : TGreatPower {
        bool IsRemote() const override { return true; }
    };
    const auto elsewhere = [](int16_t id) -> TGreatPower& {
        auto* power = new PlayedElsewhere();
        power->Init(id, 1);
        FreeCountryObject(id);
        SetCountryObject(id, power);
        return *power;
    };
    const auto asked = [this] {
        return std::any_of(s.log.begin(), s.log.end(), [](const std::string& line) { return line.starts_with("AskProposal"); });
    };
    s.proposalAnswer = true;

    TGreatPower& protector = elsewhere(0);
    Real(1);
    FreshMinor(13);
    NewGame();
    s.TakeLog();
    protector.ConsiderWarOfIntervention(1, 13);
    EXPECT_FALSE(asked()) << "the intervention was asked here";
    EXPECT_NE(Status(0, 1), kStatusWar);
    EXPECT_EQ(Country(13)->Overlord(), kIndependent);

    TGreatPower& ally = elsewhere(2);
    Real(1);
    Real(3);
    NewGame();
    manager->SetStatus(2, 1, kStatusAlliance, 0);
    s.TakeLog();
    ally.ConsiderWarOfAlliance(1, 3, 0);
    EXPECT_FALSE(asked()) << "the ally's call was asked here";
    EXPECT_NE(Status(2, 3), kStatusWar);
    EXPECT_EQ(Status(2, 1), kStatusNone) << "the call not honoured ends the alliance";
}

TEST_F(WarTest, ThePlayerHonoursAnAllianceOrCancelsIt) {
    // Power 3 attacked power 1; human power 2 is allied with both.
    const struct {
        int16_t side;
        bool answer;
        const char* asked;
        int16_t enemy;     // at war with power 2 afterwards, -1 none
        int16_t cancelled; // no longer allied, -1 none
    } cases[] = {
        {0, true, "AskProposal 2 1 3 20", 3, -1},
        {1, true, "AskProposal 2 1 3 21", 1, -1},
        {0, false, "AskProposal 2 1 3 20", -1, 1},
        {1, false, "AskProposal 2 1 3 21", -1, 3},
    };
    for (const auto& c : cases) {
        TGreatPower& ally = Real(2, true);
        Real(1);
        Real(3);
        NewGame();
        for (const int16_t other : {1, 3}) {
            manager->SetStatus(2, other, kStatusAlliance, 0);
            manager->SetRelation(2, other, 150);
        }
        const int32_t pending = manager->PendingWarCount();
        s.proposalAnswer = c.answer;
        s.TakeLog();
        ally.ConsiderWarOfAlliance(1, 3, c.side);
        EXPECT_TRUE(Logged(c.asked)) << c.side << c.answer;
        for (const int16_t other : {1, 3}) {
            const int16_t expected = other == c.enemy ? kStatusWar : other == c.cancelled ? kStatusNone : kStatusAlliance;
            EXPECT_EQ(Status(2, other), expected) << c.side << c.answer << " with " << other;
        }
        if (c.cancelled >= 0) {
            const TGreatPower& told = *GreatPowerCountry(c.cancelled);
            ASSERT_GT(told.Notices().GetCount(), 0);
            EXPECT_EQ(told.NoticeAt(told.Notices().GetCount() - 1).code, kNoticeTreatyCancelled);
        }
        EXPECT_EQ(manager->PendingWarCount() - pending, c.enemy >= 0 ? 1 : 0);
        // Leaving the attacked power alone is a hostile act: the relation falls.
        if (c.cancelled == 1) {
            EXPECT_LT(manager->Relation(2, 1), 150);
        } else if (c.cancelled == 3) {
            EXPECT_EQ(manager->Relation(2, 3), 150);
        }
    }
}

TEST_F(WarTest, AComputerPowerDecidesWithoutAskingAnyone) {
    auto* computer = new TAutoGreatPower();
    computer->InitComputerPower(2, 2, 0, 0, 0);
    FreeCountryObject(2);
    SetCountryObject(2, computer);
    Real(1);
    Real(3);
    Minor(13);
    NewGame();
    manager->SetStatus(2, 1, kStatusAlliance, 0);
    s.TakeLog();
    computer->ConsiderWarOfIntervention(1, 13);
    computer->ConsiderWarOfAlliance(1, 3, 0);
    for (const std::string& line : s.TakeLog()) EXPECT_EQ(line.rfind("AskProposal", 0), std::string::npos) << line;
    // Without any strength it fights for nobody and leaves its ally.
    EXPECT_NE(Status(2, 1), kStatusAlliance);
    EXPECT_EQ(Status(2, 3), kStatusNone);
    EXPECT_EQ(Country(13)->Overlord(), kIndependent);
}

// --- sovereignty and land --------------------------------------------------------------------

TEST_F(WarTest, APowerThatComesUnderAnotherGivesItRewardNineOnce) {
    TGreatPower& master = Real(0, true);
    TGreatPower& first = Real(1);
    TGreatPower& second = Real(2, true);
    NewGame();
    EXPECT_FALSE(first.HasLostPower());

    first.ChangeOverlord(0, kBecomeColony);
    EXPECT_TRUE(first.HasLostPower());
    EXPECT_TRUE(first.IsOusted());
    EXPECT_EQ(first.Overlord(), kColonyBase + 0);
    EXPECT_EQ(master.RewardState(9), '2');
    EXPECT_EQ(master.RewardValue(9), 1);

    master.SetRewardState(9, '3'); // announced: in effect
    second.ChangeOverlord(0, kJoinEmpire);
    EXPECT_TRUE(second.HasLostPower());
    EXPECT_EQ(master.RewardState(9), '3');
    EXPECT_EQ(master.RewardValue(9), 1);
    EXPECT_EQ(h.Sim().GreatPowerCount(), kGreatPowerCount - 2);

    // Coming under itself, or a country that is no great power, changes nothing.
    TGreatPower& third = Real(3);
    third.ChangeOverlord(3, kBecomeColony);
    third.ChangeOverlord(9, kBecomeColony);
    EXPECT_FALSE(third.HasLostPower());
}

TEST_F(WarTest, ANinthProvinceWithVeteransEarnsRewardTwelve) {
    const struct {
        const char* what;
        int provinces;
        char veterans;
        char armory;
        char armoryAfter;
    } cases[] = {
        {"nine provinces with veterans", 9, '3', 0, '2'},
        {"eight provinces", 8, '3', 0, 0},
        {"veterans not yet in effect", 9, '2', 0, 0},
        {"reward 12 in effect already", 9, '3', '3', '3'},
    };
    for (const auto& c : cases) {
        TGreatPower& power = Real(0);
        power.SetRewardState(kRewardVeterans, c.veterans);
        power.SetRewardState(kRewardArmory, c.armory);
        for (int16_t p = 0; p < c.provinces; ++p) power.AddProvince(static_cast<int16_t>(300 + p));
        EXPECT_EQ(power.OwnedProvinceCount(), c.provinces) << c.what;
        EXPECT_EQ(power.RewardState(kRewardArmory), c.armoryAfter) << c.what;
    }
}

TEST_F(WarTest, ALostProvinceTakesTheCiviliansOnItAndTheStrandedUnits) {
    TMapMgr& map = Map();
    TGreatPower& power = Real(0);
    for (const int tile : {100, 101}) map.fTiles[static_cast<size_t>(tile)].fProvince = 5;
    map.fTiles[200].fProvince = 6;
    power.AddProvince(5);
    power.AddProvince(6);
    for (const int tile : {100, 101, 200}) (new TCivUnit())->Init(kEngineerKind, static_cast<int16_t>(tile), 0);
    Raise(power, 2, 2); // standing nowhere
    auto* garrison = new TMilitaryUnit();
    garrison->Init(2, 6, 0, 0);

    power.RemoveProvince(5);
    EXPECT_EQ(power.OwnedProvinceCount(), 1);
    ASSERT_EQ(power.Civilians().GetCount(), 1);
    EXPECT_EQ(dynamic_cast<const TCivUnit&>(*power.Civilians().At(1)).Location(), 200);
    EXPECT_EQ(map.GetTile(100)->fCivilians, nullptr);
    ASSERT_EQ(power.ArmySize(), 1);
    EXPECT_EQ(power.Army().At(1), garrison);
}

// --- strength ------------------------------------------------------------------------------

class StrengthTest : public WarTest {
protected:
    WorldFixture world;
    FakeForces forces;
};

TEST_F(StrengthTest, LandStrengthCountsTheArmyRecruitsAndFactories) {
    TGreatPower& power = Real(0);
    TCity& city = *power.City();
    Raise(power, 2, 40);
    ASSERT_EQ(power.ArmyStrength(), 40);
    TPopulationMgr& population = *city.Population();
    population.fAvailable.fUntrained = 7;
    population.fAvailable.fTrained = 2;
    population.fAvailable.fExpert = 1;
    population.fLabor = 20;
    population.fPowerBonus = 3;
    city.SetStock(kArms, 9);
    EXPECT_EQ(power.AvailableLabor(), 7 + 4 + 4 + 3);

    const struct {
        int16_t untrained;
        int16_t arms;
        int16_t factory;
        int32_t recruits;
        float strength;
    } cases[] = {
        {7, 9, 5, 7, 40 + 7 + 5},    // the untrained workers limit; the factory counts whole
        {12, 9, 5, 9, 40 + 9 + 5},   // the arms limit
        {30, 30, 5, 17, 40 + 17 + 5}, // the free labour less the bonus
        {30, 30, 25, 17, 40 + 17 + 10}, // a quarter of the army limits the factory
    };
    for (const auto& c : cases) {
        population.fAvailable.fUntrained = c.untrained;
        city.SetStock(kArms, c.arms);
        city.SetBuildingLevel(kFactory, c.factory);
        EXPECT_EQ(power.RecruitCapacity(), c.recruits) << c.untrained << " " << c.arms;
        EXPECT_FLOAT_EQ(power.LandStrength(), c.strength) << c.untrained << " " << c.factory;
    }
}

TEST_F(StrengthTest, SeaStrengthFollowsTheShipbuildingOfItsAge) {
    TGreatPower& power = Real(0);
    Raise(power, 2, 40);
    TCity& city = *power.City();
    city.SetBuildingLevel(kLumberMill, 4);
    city.SetBuildingLevel(kSteelMill, 10);
    // Two ships of class 9 (15 arms each) and one of another power.
    forces.ships = {{0, 9, 0, 1, 900}, {0, 9, 0, 2, 700}, {1, 12, 0, 1, 5000}};
    EXPECT_EQ(power.NavyArms(), 30);
    EXPECT_EQ(power.NavyValue(), 1600);
    EXPECT_EQ(power.NavyValueInZone(1), 900);
    EXPECT_EQ(power.NavyValueInZone(3), 0);

    const struct {
        std::set<int16_t> techs;
        float strength;
    } cases[] = {
        {{}, 30 + 4 + 15},                 // wooden hulls: the lumber mill
        {{15}, 30 + (10 + 4) / 2 + 15},    // iron hulls: both mills
        {{15, 27}, 30 + 10 + 15},          // steel hulls: the steel mill
    };
    for (const auto& c : cases) {
        s.availableTechs = c.techs;
        EXPECT_FLOAT_EQ(power.SeaStrength(), c.strength) << c.techs.size();
    }
    // Few arms at sea: the mills and the army count no more than the navy's own arms.
    forces.ships = {{0, 3, 0, 1, 100}};
    s.availableTechs = {};
    EXPECT_FLOAT_EQ(power.SeaStrength(), 2 + 2 + 1);
}

TEST_F(StrengthTest, MilitaryPowerWeighsUnitsAndWarshipsByExperience) {
    TGreatPower& power = Real(0);
    Raise(power, 2, 1);      // 135
    Raise(power, 2, 1, 250); // 135 x 12 / 10
    forces.ships = {{0, 12, 150, 1, 0}, {0, 1, 400, 1, 0}, {1, 12, 0, 1, 0}};
    EXPECT_EQ(power.MilitaryPower(), 135 + 162 + 1650);
    EXPECT_EQ(ShipClassArms(9), 15);
    EXPECT_EQ(kShipMaterialGoods[2], kArms);
}

TEST_F(StrengthTest, KnownZonesAndThreats) {
    TGreatPower& power = Real(2);
    for (int i = 0; i < 3; ++i) world.fOcean->fZones.push_back(new TZone());
    world.fOcean->fZoneCount = 3;
    world.fOcean->fZones[0]->fPresence = 0x04;
    world.fOcean->fZones[2]->fPresence = 0x05;
    world.fOcean->fZones[1]->fPresence = 0x01;
    EXPECT_EQ(power.KnownZoneCount(), 2);

    // By land: the enemy near the capital's province against the forces in it.
    EXPECT_FALSE(power.IsThreatened(0)); // no capital
    world.fMap.fTiles[500].fProvince = 31;
    power.SetCapitalTile(500);
    forces.enemyNear = 10.0f;
    forces.armyIn = 10.0f;
    EXPECT_FALSE(power.IsThreatened(0));
    forces.armyIn = 9.5f;
    EXPECT_TRUE(power.IsThreatened(0));
    EXPECT_EQ(forces.askedProvince, 31);

    // At sea: the home port's zone.
    forces.enemyShips = 5.0f;
    EXPECT_FALSE(power.IsThreatened(1)); // no home port
    auto* port = new TPortZone();
    port->fPortTile = 600;
    world.fMap.fTiles[600].fOriginalOwner = 2;
    EXPECT_TRUE(power.IsThreatened(1));
    EXPECT_EQ(forces.askedZone, port->fId);
    forces.ownShips = 5.0f;
    EXPECT_FALSE(power.IsThreatened(1));
}

TEST_F(StrengthTest, RatiosCountTheAlliesAndAZeroDenominatorGivesTheNumerator) {
    TGreatPower& power = Real(0);
    Real(1);
    Real(2);
    Minor(9);
    NewGame();
    for (const int16_t id : {0, 1, 2}) GreatPowerCountry(id)->City()->SetBuildingLevel(kFactory, 0);
    Raise(power, 2, 40);
    // Nobody else has any strength: every ratio is its numerator.
    const float land = power.LandStrength();
    ASSERT_FLOAT_EQ(land, 40.0f);
    EXPECT_FLOAT_EQ(power.LandRatioVs(1), land);
    EXPECT_FLOAT_EQ(power.SeaRatioVs(1), 0.0f);
    EXPECT_FLOAT_EQ(power.InterventionEstimate2(1, 9), land);
    EXPECT_FLOAT_EQ(power.AllianceWarEstimate1(1, 2, 0), land);

    // Power 1 with an army of 20 and its ally 2 with 16 (a quarter counts).
    Raise(*GreatPowerCountry(1), 2, 20);
    Raise(*GreatPowerCountry(2), 2, 16);
    manager->SetStatus(1, 2, kStatusAlliance, 0);
    EXPECT_FLOAT_EQ(power.LandRatioVs(1), 40.0f / (20 + 4));
    EXPECT_FLOAT_EQ(power.LandRatioVs(2), 40.0f / (16 + 5));
    // The relation adds to the denominator, the year (at least 60) and 100 to the numerator.
    manager->SetRelation(0, 1, 76);
    EXPECT_FLOAT_EQ(power.LandRatioWithRelationVs(1), (40.0f + 100 + 60) / (24 + 76));
    // Joining ally 2 against 1: half the ally's strength, a quarter on the other side.
    EXPECT_FLOAT_EQ(power.AllianceWarEstimate1(1, 2, 0), (40.0f + 8) / 24);
    EXPECT_FLOAT_EQ(power.AllianceWarEstimate1(1, 2, 1), (40.0f + 4) / 24);
    manager->SetRelation(0, 2, 90);
    EXPECT_FLOAT_EQ(power.AllianceWarEstimate2(1, 2, 1), (40.0f + 4 + 90) / (24 + 76));
    // Defending minor 9 against power 1, which does not border this power: its sea strength
    // (none) and a quarter of its allies' land strength.
    EXPECT_FLOAT_EQ(power.InterventionEstimate2(1, 9), 40.0f / 4);
    EXPECT_FLOAT_EQ(power.InterventionEstimate4(1, 9), 0.0f);
}

TEST_F(StrengthTest, TheComputersWarEstimatesWeighTheDefenderAndTheRelations) {
    TGreatPower& power = Real(0);
    Real(1);
    Real(2);
    TMinor& minor = Minor(9);
    NewGame();
    for (const int16_t id : {0, 1, 2}) GreatPowerCountry(id)->City()->SetBuildingLevel(kFactory, 0);
    Raise(power, 2, 40);
    // A relation below 50 comes only with a war.
    manager->SetStatus(0, 1, kStatusWar, 0);
    manager->SetRelation(0, 1, 0);
    manager->SetRelation(0, 2, 60);
    manager->SetRelation(0, 9, 60);

    // Nobody else has any strength and the relation toward the enemy is 0: every estimate
    // is its numerator, the alliance ones too.
    EXPECT_FLOAT_EQ(power.InterventionOddsLand(1, 9), 40.0f);
    EXPECT_FLOAT_EQ(power.InterventionFavourLand(1, 9), 60.0f + 40);
    EXPECT_FLOAT_EQ(power.InterventionOddsSea(1, 9), 0.0f);
    EXPECT_FLOAT_EQ(power.InterventionFavourSea(1, 9), 60.0f);
    EXPECT_FLOAT_EQ(power.AllianceOddsLand(1, 2, 0), 40.0f);
    EXPECT_FLOAT_EQ(power.AllianceFavourLand(1, 2, 1), 60.0f + 40);
    EXPECT_FLOAT_EQ(power.AllianceOddsSea(1, 2, 0), 0.0f);
    EXPECT_FLOAT_EQ(power.AllianceFavourSea(1, 2, 0), 60.0f);

    // The minor's army of 6 stands with the power; the aggressor 1 (army 20, ally 2 with 16)
    // does not border the minor, so its sea strength (none) and a quarter of its ally's count.
    for (int i = 0; i < 6; ++i) (new TMilitaryUnit())->Init(2, kOffMap, 9, 0);
    ASSERT_EQ(minor.ArmyStrength(), 6);
    Raise(*GreatPowerCountry(1), 2, 20);
    Raise(*GreatPowerCountry(2), 2, 16);
    manager->SetStatus(1, 2, kStatusAlliance, 0);
    manager->SetRelation(0, 1, 10);
    EXPECT_FLOAT_EQ(power.InterventionOddsLand(1, 9), (40.0f + 6) / 4);
    EXPECT_FLOAT_EQ(power.InterventionFavourLand(1, 9), (60.0f + 40) / (10 + 4));
    // Bordering the minor, the aggressor's army counts.
    ProvinceRec& own = world.fMap.fProvinces[5];
    own.fNeighbourCount = 1;
    own.fNeighbours[0] = 6;
    world.fMap.fProvinces[6].fOwner = 9;
    GreatPowerCountry(1)->AddProvince(5);
    EXPECT_FLOAT_EQ(power.InterventionOddsLand(1, 9), (40.0f + 6) / (20 + 4));
    EXPECT_FLOAT_EQ(power.InterventionFavourSea(1, 9), 60.0f / (10 + 20));
    // Joining ally 2 against 1: half of 2's strength, and a quarter of it as 1's ally.
    EXPECT_FLOAT_EQ(power.AllianceFavourLand(1, 2, 0), (60.0f + 40 + 8) / (10 + 20 + 4));
}

TEST_F(StrengthTest, PeaceIsAcceptedFromAStrongerEnemyThatIsNotThreatened) {
    TGreatPower& power = Real(0);
    TGreatPower& enemy = Real(1);
    NewGame();
    for (const int16_t id : {0, 1}) GreatPowerCountry(id)->City()->SetBuildingLevel(kFactory, 0);
    // The two border: province 5 of power 0 touches province 6 of power 1.
    ProvinceRec& own = world.fMap.fProvinces[5];
    own.fNeighbourCount = 1;
    own.fNeighbours[0] = 6;
    world.fMap.fProvinces[6].fOwner = 1;
    power.AddProvince(5);
    Raise(power, 2, 10);
    // The peace threshold of a power without ministers: 0.4 + 1.1.
    EXPECT_FLOAT_EQ(power.PeaceThreshold(), 1.5f);
    Raise(enemy, 2, 15);
    EXPECT_FALSE(power.WouldAcceptPeace(1)); // 15 / 10 is not above 1.5
    Raise(enemy, 2, 1);
    EXPECT_TRUE(power.WouldAcceptPeace(1));
    // A threatened enemy gets no peace.
    world.fMap.fTiles[700].fProvince = 40;
    enemy.SetCapitalTile(700);
    forces.enemyNear = 1.0f;
    EXPECT_FALSE(power.WouldAcceptPeace(1));
    forces.enemyNear = 0.0f;
    // Without a border the navies are weighed; no navy counts as a strength of 1.
    own.fNeighbourCount = 0;
    EXPECT_FALSE(power.WouldAcceptPeace(1));
    forces.ships = {{1, 9, 0, 1, 0}}; // 15 arms
    EXPECT_TRUE(power.WouldAcceptPeace(1));
}

TEST(GreatPowerThresholds, TheMinistersPersonalitiesChooseTheWeights) {
    PhaseHarness h;
    const struct {
        int16_t foreign;
        int16_t defense;
        float war, decision2, alliance, decision4, peace;
    } cases[] = {
        {0, 0, 1.7f, 1.0f, 1.3f, 1.4f, 1.5f},
        {3, 2, 2.8f, 1.7f, 1.6f, 1.7f, 1.8f},
        {6, 4, 2.0f, 1.3f, 1.2f, 1.4f, 1.5f},
        {4, 3, 2.3f, 1.4f, 1.3f, 1.2f, 1.3f},
    };
    for (const auto& c : cases) {
        TAutoGreatPower power;
        power.InitComputerPower(1, 2, 0, c.foreign, c.defense);
        EXPECT_FLOAT_EQ(power.WarThreshold(), c.war) << c.foreign << c.defense;
        EXPECT_FLOAT_EQ(power.DecisionThreshold2(), c.decision2) << c.foreign << c.defense;
        EXPECT_FLOAT_EQ(power.AllianceThreshold(), c.alliance) << c.foreign << c.defense;
        EXPECT_FLOAT_EQ(power.DecisionThreshold4(), c.decision4) << c.foreign << c.defense;
        EXPECT_FLOAT_EQ(power.PeaceThreshold(), c.peace) << c.foreign << c.defense;
    }
}

// --- the report of new units ------------------------------------------------------------------

TEST_F(WarTest, NewUnitsOfLastTurnReportForDuty) {
    TestStrings strings{{
        {GameStringId(10006, 3), "Frigate"},
        {GameStringId(10010, 2), "Clippers"},
        {GameStringId(10008, 4), "Engineer"},
        {GameStringId(10055, 1), "Regiments of [1]"},
        {GameStringId(10007, 2), "Line"},
        {GameStringId(10041, 1), "Cargo now [1]."},
    }};
    TGreatPower& power = Real(0, true);
    h.Sim().fYear = 3; // turn 6 in the second half of the year
    h.Sim().fSeason = 2;
    const int16_t turn = h.Sim().TurnNumber();
    s.TakeLog();
    power.ReportNewUnits(); // no history: nothing
    EXPECT_TRUE(s.TakeLog().empty());

    gSimMgr->fSeason = 0; // recorded a turn earlier
    ASSERT_EQ(h.Sim().TurnNumber(), turn - 1);
    power.RecordHistoryEvent(kHistoryWarships, 3, 1);
    power.RecordHistoryEvent(kHistoryMerchantShips, 2, 2);
    power.RecordHistoryEvent(kHistoryCivilians, 4, 1);
    power.RecordHistoryEvent(kHistoryLandUnits, 2, 3);
    gSimMgr->fSeason = 2;
    power.RecordHistoryEvent(kHistoryLandUnits, 2, 9); // this turn's: not yet reported
    power.ReportNewUnits();
    // Newest first; two clippers carry 4 holds each.
    EXPECT_EQ(s.TakeLog(), (CallLog{"PlaySoundEffect 3019",
                                    "ShowStyledMessage 2 \"New units are reporting for duty:\n      3 Regiments of Line\n"
                                    "      1 Engineer\n      2 Clippers\n      1 Frigate\n\nCargo now 8.\""}));

    gSimMgr->fYear = 5; // nothing of the last turn
    power.ReportNewUnits();
    EXPECT_TRUE(s.TakeLog().empty());
}

} // namespace
} // namespace diplomacy_test

// --- the end of a ruler who lost power, in a game of real nations ---------------------------------

namespace {

class LostPowerGame : public NationsGame {};

TEST_F(LostPowerGame, AHumanRulerWhoLostPowerEndsTheGameInTheCityPhase) {
    BuildLandedGame();
    const uint32_t ending = h.Sim().GameSerial();
    GreatPowerCountry(0)->ChangeOverlord(3, kBecomeColony);
    EXPECT_EQ(GreatPowerCountry(3)->RewardState(9), '2');
    h.services.TakeLog();
    h.Sim().fPhase = kPhEverybodyDoCity;
    EXPECT_EQ(h.Step(), 1); // only the new game's first step
    const CallLog log = h.services.TakeLog();
    const auto at = [&log](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    const auto told = at("ShowMessage \"I'm afraid we are no longer in power.  Come back some time and note the "
                         "accomplishments of your betters.\"");
    EXPECT_LT(at("ShowScreen 1504 0"), told);
    EXPECT_LT(told, static_cast<long>(log.size()));
    EXPECT_GT(h.Sim().GameSerial(), ending);
    EXPECT_EQ(h.Sim().fPhase, kPhInitializeGame);
    EXPECT_EQ(GreatPowerCountry(0), nullptr);
}

TEST_F(LostPowerGame, AComputerPowerThatLostPowerPlaysOn) {
    BuildLandedGame();
    const uint32_t serial = h.Sim().GameSerial();
    GreatPowerCountry(3)->ChangeOverlord(0, kBecomeColony);
    EXPECT_EQ(GreatPowerCountry(0)->RewardValue(9), 3);
    h.Sim().fPhase = kPhEverybodyDoCity;
    EXPECT_EQ(h.Step(), 1);
    EXPECT_EQ(h.Sim().GameSerial(), serial);
    EXPECT_EQ(h.Sim().fPhase, kPhMoneyLenders);
    ASSERT_NE(GreatPowerCountry(3), nullptr);
    EXPECT_TRUE(GreatPowerCountry(3)->IsOusted()); // never told: it is not a person's
}

} // namespace
