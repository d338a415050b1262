// The military strength ratings and the force estimates of a computer power, in a landed
// game with a running navy: what each rating counts, the overseas rating, powers that are
// not alive, ratings that belong to their game, the three estimates and their edge cases,
// and the missions sized by them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../economy/NationsGame.h"
#include "../support/HeadlessGame.h"
#include "ai/ArmyMission.h"
#include "ai/AutoGreatPower.h"
#include "ai/DefenseMinister.h"
#include "ai/MilitaryRating.h"
#include "ai/Mission.h"
#include "ai/NavyMission.h"
#include "economy/DiplomacyMgr.h"
#include "economy/Tables.h"
#include "services/Services.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"

namespace military_rating_test {

namespace {

constexpr int16_t kPower = 3;
constexpr int16_t kRival = 4;
constexpr int16_t kOther = 5;
// Each country's two provinces are numbered 100 and 200 above its id, so this power has 103 as its
// capital province and 203 as its plain one.
constexpr int16_t kCapital = 100 + kPower;
constexpr int16_t kPlain = 200 + kPower;
constexpr int16_t kGarrisonType = 0;
constexpr int16_t kLineType = 5;
constexpr int16_t kDreadnought = 12;
constexpr int16_t kFrigate = 3;

// Filled by hand because an initialiser with a single value would set the first entry and leave
// the others at 0.
TPowerRatings All(float value) {
    TPowerRatings entries{};
    entries.fill(value);
    return entries;
}

// Uses the game's own strength function and fleet mix. The tests therefore check which ships and
// attributes go into a rating, not the formula itself.
float NavyRating(const TNavyVector& values) {
    return CompositionStrength(values.data(), NavyMixTable[kMixEnemyFleet].data(), kNavyAttributes);
}

// The row picks the mix the army is measured against, so the same attributes can give different
// ratings for defence and for attack.
float ArmyRating(const TArmyAttributes& values, int row) {
    return CompositionStrength(values.data(), ArmyMixTable[static_cast<size_t>(row)].data(), kArmyAttributes);
}

// The setup is done in the constructor, where fatal assertions can't be used. A missing power
// therefore stays null, and tests that use it check it first.
class MilitaryRatingGame : public NationsGame {
protected:
    // No army anywhere; each country's two provinces a landmass of their own (no power
    // reaches another by land); no friend of the power among the great powers; the power
    // without missions.
    MilitaryRatingGame() {
        BuildLandedGame();
        RegisterNavyMissionKinds();
        navy.Activate();
        Services().navyMgr = &navy;
        // Relation 0 lies below 100, the level from which a rival's threat is discounted, so no
        // rival is treated as a friend unless a test says so.
        for (int16_t g = 0; g < kGreatPowerCount; ++g) DiplomacyMgr()->SetRelation(kPower, g, 0);
        for (int16_t id = 0; id < kCountryCount; ++id) {
            // An id without a country is skipped. The lists count from 1, and freeing the first
            // unit until none is left works because a freed unit leaves its army's list.
            if (TCountry* country = Country(id)) {
                while (country->Army().GetCount() > 0) FreeObject(country->Army().At(1));
            }
        }
        // Every province first loses its landmass, so that those given one below are the only ones
        // that can touch. Country 3, for example, ends with provinces 103 and 203 on landmass 3.
        for (ProvinceRec& rec : gMapMgr->fProvinces) rec.fLandmass = -1;
        for (int16_t id = 0; id < kCountryCount; ++id) {
            Rec(static_cast<int16_t>(100 + id)).fLandmass = static_cast<int8_t>(id);
            Rec(static_cast<int16_t>(200 + id)).fLandmass = static_cast<int8_t>(id);
        }
        power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(kPower));
        if (power != nullptr) power->DeleteMissions();
    }

    // Returns a reference into the map, so writing through it changes the game's own record.
    static ProvinceRec& Rec(int16_t province) { return gMapMgr->fProvinces[static_cast<size_t>(province)]; }

    // The unit is placed in its owner's capital province and joins that power's army list, which
    // is where a test finds it to free it. The caller doesn't own the returned pointer.
    static TMilitaryUnit* Raise(int16_t type, int16_t owner = kPower) {
        auto* unit = new TMilitaryUnit();
        unit->Init(type, static_cast<int16_t>(100 + owner), owner, 0);
        return unit;
    }

    // Expects rather than asserts, since a fatal assertion can't be used in a function that
    // returns a value.
    static TShip* Ship(int16_t shipClass, int16_t owner = kPower) {
        TShip* ship = NewShip(shipClass, gOcean->GetZoneAt(0), owner, nullptr);
        EXPECT_NE(ship, nullptr);
        return ship;
    }

    // Returns a copy, so figures kept from one rating can be compared with those of a later one.
    // Rating also refreshes the planning figures stored in the living computer powers, and some
    // tests call this for that effect alone.
    static MilitaryRatings Rate() {
        RateMilitaryStrength();
        return CurrentMilitaryRatings();
    }

    // The power's estimates from ratings in which every rival's whole army rates `whole`,
    // the power's whole army 30 and its mobile army 10 (a garrison of 20).
    static MilitaryRatings Crafted(float whole) {
        // The estimates below count on the entries not set here being 0, so that a rival is a
        // threat only through what a test gives it.
        MilitaryRatings r;
        r.defWholeArmy = All(whole);
        r.defWholeArmy[kPower] = 30.0f;
        // The garrison is the whole army less the mobile one: 30 - 10 = 20, or 10 for each of the
        // power's two provinces.
        r.defMobileArmy[kPower] = 10.0f;
        return r;
    }

    TNavyMgr navy;
    TAutoGreatPower* power = nullptr;
};

// --- the ratings ----------------------------------------------------------------------------------

TEST_F(MilitaryRatingGame, ShipsRateByTheFleetMixAndADamagedShipByItsTransportOnly) {
    TShip* ship = Ship(kDreadnought);
    Ship(kDreadnought, kRival);
    TNavyVector whole{};
    // The expected vector is read from the ship while it is undamaged, since damage takes all but
    // the transport out of the rating.
    for (int i = 0; i < kNavyAttributes; ++i) whole[static_cast<size_t>(i)] = static_cast<float>(ShipAttribute(*ship, i));
    MilitaryRatings r = Rate();
    EXPECT_GT(r.defNavy[kPower], 0.0f);
    EXPECT_FLOAT_EQ(r.defNavy[kPower], NavyRating(whole)) << "the rival's ship is not the power's";
    EXPECT_EQ(r.offNavy[kPower], r.defNavy[kPower]);
    const float rival = r.defNavy[kRival];

    // A single point of damage is enough for the ship to lose its first three attributes in the
    // rating; only the last entry, its transport, still counts.
    ship->TakeDamage(1);
    r = Rate();
    EXPECT_FLOAT_EQ(r.defNavy[kPower], NavyRating({0.0f, 0.0f, 0.0f, whole[3]}));
    EXPECT_EQ(r.defNavy[kPower], 0.0f) << "transport alone is nowhere near the fleet mix";
    EXPECT_EQ(r.offNavy[kPower], 0.0f);
    // The rival's figure must not move, which shows that the damage is charged to the ship's owner
    // alone.
    EXPECT_EQ(r.defNavy[kRival], rival);
}

TEST_F(MilitaryRatingGame, GarrisonUnitsCountInTheWholeArmyOnly) {
    // Unit class 0 is what makes a garrison unit. Checking both types first makes a changed unit
    // table fail here and not in the ratings below.
    ASSERT_EQ(UnitTypeClass(kGarrisonType), 0);
    ASSERT_NE(UnitTypeClass(kLineType), 0);
    std::vector<TMilitaryUnit*> garrison{Raise(kGarrisonType), Raise(kGarrisonType)};
    MilitaryRatings r = Rate();
    EXPECT_GT(r.defWholeArmy[kPower], 0.0f);
    EXPECT_EQ(r.defMobileArmy[kPower], 0.0f);
    EXPECT_EQ(r.offMobileArmy[kPower], 0.0f);

    const TMilitaryUnit* line = Raise(kLineType);
    TArmyAttributes mobile{};
    // The same weight and strength factor as in the game's rating are needed, or the expected
    // attributes would be on another scale.
    AddUnitAttributes(*line, mobile.data(), 1.0f, kRatingStrengthFactor);
    // The whole army starts from the mobile units and adds the garrison, so the line unit counts
    // in both ratings and the garrison units in one.
    TArmyAttributes all = mobile;
    for (const TMilitaryUnit* unit : garrison) AddUnitAttributes(*unit, all.data(), 1.0f, kRatingStrengthFactor);
    r = Rate();
    EXPECT_FLOAT_EQ(r.defMobileArmy[kPower], ArmyRating(mobile, kDefenceMix));
    EXPECT_FLOAT_EQ(r.offMobileArmy[kPower], ArmyRating(mobile, kOpenAttackMix));
    EXPECT_FLOAT_EQ(r.defWholeArmy[kPower], ArmyRating(all, kDefenceMix));
}

TEST_F(MilitaryRatingGame, OverseasTheArmyCountsOnlyAsFarAsTheNavysArmsCarryIt) {
    // A line unit takes 1 arms, a frigate 2.
    struct Case {
        int units, frigates;
        float carried;
        const char* what;
    } cases[] = {
        {2, 0, 0.0f, "no navy carries nothing"},
        {2, 1, 1.0f, "equal arms carry the whole army"},
        {2, 2, 1.0f, "more navy arms carry the whole army"},
        {4, 1, 0.5f, "half the arms carry half"},
    };
    for (const Case& c : cases) {
        for (int n = 0; n < c.units; ++n) Raise(kLineType);
        std::vector<TShip*> ships;
        for (int n = 0; n < c.frigates; ++n) ships.push_back(Ship(kFrigate));
        // Confirms the arms the cases are built on. Four line units need 4 and one frigate carries
        // 2, so half the army goes overseas; with two units and two frigates, 4 against 2 is
        // capped at the whole army.
        ASSERT_EQ(power->ArmyStrength(), c.units) << c.what;
        ASSERT_EQ(power->NavyArms(), 2 * c.frigates) << c.what;
        const MilitaryRatings r = Rate();
        // Without this, a mobile rating of 0 would make the comparison below hold for any share.
        EXPECT_GT(r.offMobileArmy[kPower], 0.0f);
        EXPECT_FLOAT_EQ(r.offOverseasArmy[kPower], r.offMobileArmy[kPower] * c.carried) << c.what;
        while (power->Army().GetCount() > 0) FreeObject(power->Army().At(1));
        // The units and ships of a case are freed before the next, as they would otherwise add to
        // its arms.
        for (TShip* ship : ships) ship->Free();
    }
}

TEST_F(MilitaryRatingGame, APowerThatIsNotAliveRatesZeroAndMakesNoEstimates) {
    auto* rival = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(kRival));
    ASSERT_NE(rival, nullptr);
    Raise(kLineType, kRival);
    Raise(kGarrisonType, kRival);
    Ship(kDreadnought, kRival);
    Ship(kFrigate, kRival);
    // All six ratings must be above 0 while the rival lives; otherwise the zeros found later would
    // prove nothing.
    MilitaryRatings r = Rate();
    for (const TPowerRatings* entries : {&r.defWholeArmy, &r.defNavy, &r.defMobileArmy, &r.offMobileArmy, &r.offNavy,
                                         &r.offOverseasArmy}) {
        EXPECT_GT((*entries)[kRival], 0.0f);
    }
    // A colony keeps its army and ships on the lists, but is no power any more.
    rival->SetOverlord(static_cast<int16_t>(kColonyBase + kOther));
    // A marker value: had the rating still assessed this power, it would have been overwritten.
    rival->fGarrisonPerProvince = 7.0f;
    r = Rate();
    for (const TPowerRatings* entries : {&r.defWholeArmy, &r.defNavy, &r.defMobileArmy, &r.offMobileArmy, &r.offNavy,
                                         &r.offOverseasArmy}) {
        EXPECT_EQ((*entries)[kRival], 0.0f);
    }
    EXPECT_EQ(rival->fGarrisonPerProvince, 7.0f) << "only living powers assess their standing";
}

TEST_F(MilitaryRatingGame, TheRatingsBelongToTheGameTheyWereMadeIn) {
    ASSERT_NE(power, nullptr);
    for (int n = 0; n < 3; ++n) Raise(kLineType);
    Raise(kGarrisonType);
    Raise(kLineType, kRival);
    const MilitaryRatings made = Rate();
    ASSERT_GT(made.defWholeArmy[kPower], 0.0f);
    // Exact equality is right here, because the stored figure and this one come from the same
    // calculation on the same ratings.
    EXPECT_EQ(power->fGarrisonPerProvince, EstimateMilitaryStanding(*power, made).garrisonPerProvince);
    EXPECT_GT(power->fGarrisonPerProvince, 0.0f);
    // Kept by value, since loading replaces the power it was read from.
    const float garrison = power->fGarrisonPerProvince;

    // The same game loaded is another game: nothing is rated in it until it rates itself,
    // and then it finds the same figures. The power's planning figures come back with the
    // saved game.
    ASSERT_TRUE(h.LoadBytes(h.SaveBytes("slot0.kvn")));
    const MilitaryRatings loaded = CurrentMilitaryRatings();
    EXPECT_EQ(loaded.defWholeArmy, All(0.0f));
    EXPECT_EQ(loaded.offMobileArmy, All(0.0f));
    power = nullptr; // replaced with its game
    const auto* restored = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(kPower));
    ASSERT_NE(restored, nullptr);
    // Checked before the loaded game rates itself, so the figure can only have come from the saved
    // game.
    EXPECT_EQ(restored->fGarrisonPerProvince, garrison);
    const MilitaryRatings again = Rate();
    // Equal ratings after the reload show that the saved units and ships keep everything the
    // ratings count.
    EXPECT_EQ(again.defWholeArmy, made.defWholeArmy);
    EXPECT_EQ(again.defMobileArmy, made.defMobileArmy);
    EXPECT_EQ(again.offOverseasArmy, made.offOverseasArmy);
    EXPECT_GT(restored->fGarrisonPerProvince, 0.0f);
    EXPECT_EQ(restored->fGarrisonPerProvince, EstimateMilitaryStanding(*restored, again).garrisonPerProvince);
}

// --- the estimates -----------------------------------------------------------------------------------

TEST_F(MilitaryRatingGame, TheThreatIsTheStrongestRivalByLandOrOverseasOrElseTheWeakestWholeArmy) {
    ASSERT_NE(power, nullptr);
    ASSERT_EQ(power->OwnedProvinceCount(), 2);
    // Exactly one of the two provinces is vulnerable, so the extra defence found below is the
    // whole need, undivided.
    ASSERT_TRUE(IsProvinceVulnerable(kCapital));
    ASSERT_FALSE(IsProvinceVulnerable(kPlain));
    struct Case {
        bool touching;
        float rivalsWhole;
        float extra;
        const char* what;
    } cases[] = {
        // Garrison 20 over 2 provinces; the rival's mobile 40 or overseas 8.
        {false, 40.0f, 40.0f * 1.4f * 0.55f - 20.0f, "overseas 8: a mobile ratio of 8 / 20"},
        {true, 20.0f, 40.0f - 20.0f, "by land 40"},
        {true, 100.0f, 100.0f * 2.0f * 0.55f - 20.0f, "the weakest whole army, raised by a full mobile ratio"},
    };
    // The threat is the larger of two figures, less the garrison of 20. In the first case 40 * 1.4
    // * 0.55 = 30.8 beats the overseas 8 and leaves 10.8. In the second, 20 * 2 * 0.55 = 22 loses
    // to the 40 by land and leaves 20. In the third, 100 * 2 * 0.55 = 110 beats 40 and leaves 90.
    for (const Case& c : cases) {
        // Moving the rival's second province onto the power's landmass opens the way by land; the
        // other value puts it back on its own.
        Rec(200 + kRival).fLandmass = static_cast<int8_t>(c.touching ? kPower : kRival);
        ASSERT_EQ(gMapMgr->LandmassesTouch(kPower, kRival), c.touching);
        MilitaryRatings r = Crafted(c.rivalsWhole);
        r.offMobileArmy[kRival] = 40.0f;
        r.offOverseasArmy[kRival] = 8.0f;
        const TMilitaryStanding s = EstimateMilitaryStanding(*power, r);
        EXPECT_FLOAT_EQ(s.garrisonPerProvince, 10.0f) << c.what;
        EXPECT_NEAR(s.extraDefensePerProvince, c.extra, 1e-4) << c.what << ": one vulnerable province";
    }
}

TEST_F(MilitaryRatingGame, AFriendlyRivalIsDiscountedByTheDefenseMinistersPersonality) {
    ASSERT_NE(power, nullptr);
    const TDefenseMinister* minister = power->DefenseMinister();
    ASSERT_NE(minister, nullptr);
    // The rival must reach the power by land for its mobile rating to count, as its overseas
    // rating is left at 0.
    Rec(200 + kRival).fLandmass = kPower;
    MilitaryRatings r = Crafted(0.0f);
    r.offMobileArmy[kRival] = 400.0f;
    r.offNavy[kRival] = 300.0f;
    // One below the limit, 99 still counts in full: 400 less the garrison of 20. At 100 the
    // discount applies.
    DiplomacyMgr()->SetRelation(kPower, kRival, 99);
    TMilitaryStanding s = EstimateMilitaryStanding(*power, r);
    EXPECT_FLOAT_EQ(s.extraDefensePerProvince, 400.0f - 20.0f);
    EXPECT_FLOAT_EQ(s.seaNeedPerMission, 300.0f);
    DiplomacyMgr()->SetRelation(kPower, kRival, 100);
    s = EstimateMilitaryStanding(*power, r);
    // The land threat uses personality factor 1 and the sea need factor 0. A strong discount could
    // bring the land threat below the garrison, and the need then stops at 0.
    EXPECT_FLOAT_EQ(s.extraDefensePerProvince, std::max(0.0f, 400.0f * minister->PersonalityFactor(1) - 20.0f));
    EXPECT_FLOAT_EQ(s.seaNeedPerMission, 300.0f * minister->PersonalityFactor(0));
}

TEST_F(MilitaryRatingGame, TheNeedsAreSharedAmongVulnerableProvincesAndSeaMissionsOrKeptWhole) {
    ASSERT_NE(power, nullptr);
    MilitaryRatings r = Crafted(0.0f);
    // The overseas 120 less the garrison of 20 leaves a need of 100. The navy belongs to another
    // rival, so the land and sea threats are seen to be chosen separately.
    r.offOverseasArmy[kRival] = 120.0f;
    r.offNavy[kOther] = 30.0f;
    // One vulnerable province (the capital), no sea-control mission.
    TMilitaryStanding s = EstimateMilitaryStanding(*power, r);
    EXPECT_FLOAT_EQ(s.extraDefensePerProvince, 100.0f);
    EXPECT_FLOAT_EQ(s.seaNeedPerMission, 30.0f);
    // Two vulnerable provinces (a rival borders the plain), two sea-control missions.
    ProvinceRec& plain = Rec(kPlain);
    // Adding a rival's province as a neighbour is what makes the plain province vulnerable;
    // lowering the count later takes it away again.
    plain.fNeighbours[plain.fNeighbourCount++] = 200 + kRival;
    ASSERT_TRUE(IsProvinceVulnerable(kPlain));
    for (const int zone : {0, 2}) {
        power->SetZoneInterest(static_cast<int16_t>(zone), 1);
        power->LaunchOperation(kMissionDefend, -1, static_cast<int16_t>(zone), -1);
    }
    // Both missions must really exist, or the sea need of 30 would not be split into two shares of
    // 15.
    ASSERT_EQ(power->Missions().GetCount(), 2);
    s = EstimateMilitaryStanding(*power, r);
    EXPECT_FLOAT_EQ(s.extraDefensePerProvince, 50.0f);
    EXPECT_FLOAT_EQ(s.seaNeedPerMission, 15.0f);
    // No vulnerable province: the whole need.
    plain.fNeighbourCount--;
    // Without a capital tile the capital province is no longer vulnerable either. The count to
    // divide by is then 0, and the need of 100 must come back undivided.
    power->SetCapitalTile(-1);
    ASSERT_FALSE(IsProvinceVulnerable(kCapital));
    s = EstimateMilitaryStanding(*power, r);
    EXPECT_FLOAT_EQ(s.extraDefensePerProvince, 100.0f);
}

TEST_F(MilitaryRatingGame, APowerWithNoProvinceAndNoDefenceGetsFiniteEstimates) {
    ASSERT_NE(power, nullptr);
    power->RemoveProvince(kCapital);
    power->RemoveProvince(kPlain);
    ASSERT_EQ(power->OwnedProvinceCount(), 0);
    struct Case {
        float ownMobile, rivalMobile;
        float extra;
        const char* what;
    } cases[] = {
        // Rivals' whole armies 40, a garrison of 10 (kept whole: no vulnerable province).
        {0.0f, 0.0f, 40.0f * 0.55f - 10.0f, "nothing against nothing: no mobile ratio"},
        {0.0f, 5.0f, 40.0f * 1.1f - 10.0f, "any rival against no defence: the full ratio"},
        {10.0f, 5.0f, 40.0f * 1.5f * 0.55f - 10.0f, "a rival of half the own mobile rating"},
    };
    // The expected needs are 40 * 0.55 - 10 = 12, 40 * 2 * 0.55 - 10 = 34 and 40 * 1.5 * 0.55 - 10
    // = 23.
    for (const Case& c : cases) {
        MilitaryRatings r = Crafted(40.0f);
        // Adding the mobile army to the 10 keeps the garrison at 10 in every case, so only the
        // mobile ratio changes the result.
        r.defWholeArmy[kPower] = 10.0f + c.ownMobile;
        r.defMobileArmy[kPower] = c.ownMobile;
        r.offOverseasArmy[kRival] = c.rivalMobile;
        const TMilitaryStanding s = EstimateMilitaryStanding(*power, r);
        EXPECT_EQ(s.garrisonPerProvince, 0.0f) << c.what;
        // Catches a division by zero, from having no province or no defence, that would give an
        // infinity or a NaN.
        EXPECT_TRUE(std::isfinite(s.extraDefensePerProvince)) << c.what;
        EXPECT_NEAR(s.extraDefensePerProvince, c.extra, 1e-4) << c.what;
    }
}

TEST_F(MilitaryRatingGame, ARivalThatIsNotAliveIsNoThreat) {
    ASSERT_NE(power, nullptr);
    MilitaryRatings r = Crafted(100.0f);
    // As rated: a dead power's entries are 0, which would make it the weakest whole army.
    r.defWholeArmy[kOther] = 0.0f;
    // The other power is still alive here, so its army of 0 is the weakest. The threat falls below
    // the garrison and the need stops at 0.
    const float withDead = EstimateMilitaryStanding(*power, r).extraDefensePerProvince;
    EXPECT_FLOAT_EQ(withDead, 0.0f);
    // Once it is a colony it is passed over and the weakest whole army is 100 again. With no
    // mobile threat the factor is 0.55, so the need is 55 - 20 = 35.
    GreatPowerCountry(kOther)->SetOverlord(static_cast<int16_t>(kColonyBase + kRival));
    EXPECT_FLOAT_EQ(EstimateMilitaryStanding(*power, r).extraDefensePerProvince, 100.0f * 1.1f * 0.5f - 20.0f);
}

// --- the missions sized by the estimates -----------------------------------------------------------

TEST_F(MilitaryRatingGame, AGarrisonAndASeaControlMissionAreSizedByTheRatings) {
    ASSERT_NE(power, nullptr);
    for (int n = 0; n < 4; ++n) Raise(kGarrisonType);
    Raise(kLineType);
    for (int n = 0; n < 4; ++n) Ship(kDreadnought, kRival);
    DiplomacyMgr()->SetRelation(kPower, kRival, 0);
    // A vulnerable province would ask for extra defence on top of the garrison, and the total
    // below would no longer match.
    ASSERT_FALSE(IsProvinceVulnerable(kPlain));
    Rate();
    // Lower limits well above the tolerances used below, so that needs left at 0 can't pass as
    // close enough.
    ASSERT_GT(power->fGarrisonPerProvince, 1.0f);
    ASSERT_GT(power->fSeaNeedPerMission, 100.0f);

    // A plain garrison in the plain province: the garrison per province in all.
    TMission* defend = NewMission(kPower, kMissionDefend, kPlain, -1, -1);
    auto* army = dynamic_cast<TArmyMission*>(defend);
    ASSERT_NE(army, nullptr);
    army->SetNeeds();
    float total = 0.0f;
    for (const float need : army->Needs()) total += need;
    EXPECT_NEAR(total, power->fGarrisonPerProvince, 1e-4);
    FreeObject(defend);

    // A sea-control mission with no enemy in its zone asks for the sea need per mission.
    TMission* sea = NewMission(kPower, kMissionDefend, -1, 0, -1);
    auto* fleet = dynamic_cast<TNavyMission*>(sea);
    ASSERT_NE(fleet, nullptr);
    ASSERT_TRUE(fleet->IsSeaControl());
    fleet->SetNeeds();
    // The mix holds percentages: an entry of 25 with a sea need of 200 would ask for 50 of that
    // attribute.
    for (int i = 0; i < kNavyAttributes; ++i) {
        EXPECT_NEAR(fleet->Needs()[static_cast<size_t>(i)],
                    NavyMixTable[kMixEnemyFleet][static_cast<size_t>(i)] * power->fSeaNeedPerMission / 100.0f, 1e-3);
    }
    FreeObject(sea);
}

// --- the whole game ------------------------------------------------------------------------------

// The all-computer game rates the forces once a turn: every power's estimates come from the
// turn's ratings.
TEST(MilitaryRatingTurns, EveryComputerPowerDrawsItsEstimatesFromTheTurnsRatings) {
    HeadlessGame game(4711u, "Terra");
    ASSERT_TRUE(game.Start()) << "stopped in phase " << game.lastStuck;
    // Read before any turn is played, so the figures found afterwards must come from the turn
    // itself.
    EXPECT_EQ(CurrentMilitaryRatings().defWholeArmy, All(0.0f)) << "nothing rated before the first turn's military";
    ASSERT_TRUE(game.PlayTurn()) << "stopped in phase " << game.lastStuck;
    const MilitaryRatings& r = CurrentMilitaryRatings();
    for (int16_t g = 0; g < kRatedPowers; ++g) {
        const auto* power = dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(g));
        ASSERT_NE(power, nullptr);
        // A decapitated power is passed over, since the figures above 0 are expected of the other
        // powers only.
        if (IsDecapitated(*power)) continue;
        EXPECT_GT(r.defWholeArmy[g], 0.0f) << g;
        EXPECT_GT(power->fGarrisonPerProvince, 0.0f) << g;
    }
}

} // namespace

} // namespace military_rating_test
