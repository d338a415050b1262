// The program's countries: the classes it makes by name and the countries of a new game.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "ai/AutoGreatPower.h"
#include "app/Accelerators.h"
#include "app/MainFrame.h"
#include "economy/City.h"
#include "economy/Population.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "services/GameObjects.h"
#include "engine/ManagerFactories.h"
#include "services/Services.h"
#include "engine/SimMgr.h"
#include "framework/Window.h"
#include "gfx/DibRegistry.h"
#include "gfx/QuickDraw.h"
#include "screens/setup/CheatViews.h"

namespace program_countries_test {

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

// Ctrl+B: the developer gives goods to every warehouse stock and workers back to every
// labour grade of the great power chosen in the dialog, which starts at the local power.
TEST_F(ProgramCountries, BequeathGivesGoodsAndWorkersToTheChosenPowersCity) {
    TSimMgr& sim = *gSimMgr;
    sim.CreateManagers(true);
    sim.CreateWorld(true, "Kalvenor");
    sim.CreateCountries(true);
    sim.fLocalPower = 4;
    TCity& city = *GreatPowerCountry(2)->City();
    TPopulationMgr& workers = *city.Population();
    const std::array<std::int16_t, kCommodityCount> stocks = city.fWarehouse;
    const TLaborPool before = workers.fTotal;
    const std::int16_t count = workers.fWorkers;

    app.bequeathChoice = {2, 3, 10};
    plat::Loop().post(gMainFrame, kWmCommand, kCommandBequeath);
    headless.drain();
    ASSERT_EQ(app.bequeathShownFor, (std::vector<std::int16_t>{4}));
    for (std::int16_t c = 0; c < kCommodityCount; ++c) {
        EXPECT_EQ(city.Stock(c), stocks[static_cast<std::size_t>(c)] + 10) << c;
    }
    EXPECT_EQ(workers.fTotal.fUntrained, before.fUntrained + 3);
    EXPECT_EQ(workers.fTotal.fTrained, before.fTrained + 3);
    EXPECT_EQ(workers.fTotal.fExpert, before.fExpert + 3);
    EXPECT_EQ(workers.fWorkers, count + 9);

    app.answer = kDialogCancel;
    plat::Loop().post(gMainFrame, kWmCommand, kCommandBequeath);
    headless.drain();
    EXPECT_EQ(city.Stock(kCoal), stocks[kCoal] + 10);
}

} // namespace

namespace {

// The developer's peek shows a world's bitmap named by its identity (nothing when the
// dialog is cancelled), and the developer window opens over the game without waiting.
TEST_F(ProgramCountries, TheDeveloperCommandsPeekAtABitmapAndOpenTheDeveloperWindow) {
    const Rect bounds{0, 0, 16, 16};
    GWorldPtr world = nullptr;
    NewGWorld(&world, 8, &bounds, nullptr, nullptr, 0);
    app.peekChoice.number = RegisteredDibIdentity(world->dib);
    plat::Loop().post(gMainFrame, kWmCommand, kCommandPeekDib);
    headless.drain();
    EXPECT_EQ(app.peeked, (std::vector<const CDib*>{world->dib}));
    app.answer = kDialogCancel;
    plat::Loop().post(gMainFrame, kWmCommand, kCommandPeekDib);
    headless.drain();
    EXPECT_EQ(app.peeked.size(), 1u);
    DisposeGWorld(world);

    plat::Loop().post(gMainFrame, kWmCommand, kCommandDeveloperWindow);
    headless.drain();
    TWindow* developer = nullptr;
    for (TWindow* window : gWindowList)
        if (dynamic_cast<TDeveloperPanel*>(window->FindSubView(MakeId("DLOG")))) developer = window;
    ASSERT_NE(developer, nullptr);
    EXPECT_TRUE(developer->IsOpened());
    developer->CloseAndFree();
}

} // namespace

} // namespace program_countries_test
