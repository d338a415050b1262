// The program's countries: the classes it makes by name and the countries of a new game.

#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "engine/GameObjects.h"
#include "engine/ManagerFactories.h"
#include "engine/Services.h"
#include "engine/SimMgr.h"

namespace {

class ProgramCountries : public AppTest {
protected:
    void SetUp() override {
        AddLanguage({});
        Store("ENGLISH", 0);
        ASSERT_TRUE(Start());
        headless.drain();
        ASSERT_NE(gSimMgr, nullptr);
    }
};

TEST_F(ProgramCountries, TheProgramsFactoryMakesEachCountryClassByName) {
    struct Case {
        const char* className;
        const TClassRecord* record;
    };
    for (const Case& c : {Case{kGreatPowerClass, &TGreatPower::kClassRecord},
                          Case{kAutoGreatPowerClass, &TAutoGreatPower::kClassRecord},
                          Case{kMinorClass, &TMinor::kClassRecord}}) {
        TObject* country = GameFactory().CreateCountry(c.className);
        ASSERT_NE(country, nullptr) << c.className;
        EXPECT_EQ(country->GetRuntimeClass(), c.record) << c.className;
        EXPECT_NE(dynamic_cast<ICountry*>(country), nullptr) << c.className;
        country->Free();
    }
}

TEST_F(ProgramCountries, ANewGameHasSevenGreatPowersTheMinorsOfItsSetUpAndTheirDiplomacy) {
    TSimMgr& sim = *gSimMgr;
    sim.CreateManagers(true);
    sim.CreateWorld(true, "Kalvenor");
    sim.CreateCountries(true);

    // The default set-up: power 0 played here, the others by the computer.
    EXPECT_EQ(CountryObject(0)->GetRuntimeClass(), &TGreatPower::kClassRecord);
    EXPECT_TRUE(GreatPowerCountry(0)->IsHuman());
    for (int i = 1; i < kGreatPowerCount; ++i) {
        EXPECT_EQ(CountryObject(i)->GetRuntimeClass(), &TAutoGreatPower::kClassRecord) << i;
        EXPECT_FALSE(GreatPowerCountry(i)->IsHuman()) << i;
    }
    EXPECT_EQ(sim.fLocalPower, 0);
    EXPECT_EQ(sim.GreatPowerCount(), kGreatPowerCount);
    ASSERT_EQ(sim.MinorCount(), kMinorCount);
    for (int id = kFirstMinorId; id < kCountryCount; ++id) {
        const TMinor* minor = MinorCountry(id);
        ASSERT_NE(minor, nullptr) << id;
        EXPECT_EQ(minor->Id(), id);
        EXPECT_TRUE(sim.IsCountryAlive(static_cast<int16_t>(id)));
    }
    // Every country owns land of the generated world, and the diplomacy manager of the
    // game set up the tables for these countries.
    for (int id = 0; id < kCountryCount; ++id) {
        EXPECT_GT(Country(id)->OwnedProvinceCount(), 0) << id;
    }
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    ASSERT_NE(diplomacy, nullptr);
    EXPECT_EQ(Services().diplomacyMgr, static_cast<IDiplomacyMgr*>(diplomacy));
    EXPECT_EQ(diplomacy->Relation(0, 6), kRelationStart);
    EXPECT_EQ(diplomacy->GetContact(0, 6), kContactEmbassy);
    EXPECT_EQ(diplomacy->GetStatus(3, 12), kStatusNone);
    EXPECT_EQ(diplomacy->Relation(7, 8), 150); // one group of four
    EXPECT_EQ(diplomacy->Relation(7, 11), 110);
}

} // namespace
