// A new game of the real countries: every country stands with its starting army, named and
// in its provinces' lists, and a saved game brings the armies and civilians back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "NationsGame.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"

namespace starting_forces_test {

namespace {

// The units of the province's list that belong to the country.
int UnitsOfIn(int16_t country, int province) {
    int count = 0;
    for (const TMilitaryUnit* unit = gMapMgr->FirstUnitInProvince(province); unit != nullptr;
         unit = unit->NextInProvince()) {
        if (unit->Owner() == country) ++count;
    }
    return count;
}

// Two provinces for every country (NationsGame::BuildLandedGame).
class StartingForces : public NationsGame {};

TEST_F(StartingForces, EveryMinorStandsWithItsGarrisonsNamedInItsProvinces) {
    h.Sim().SetDifficulty(2);
    BuildLandedGame();
    ASSERT_NE(gMapMgr, nullptr);
    int minors = 0;
    for (int16_t id = kFirstMinorId; id < kCountryCount; ++id) {
        const TCountry* country = Country(id);
        if (country == nullptr) continue;
        ++minors;
        // Four garrisons in each of its two provinces, three more units by the national
        // capital and two at the capital.
        EXPECT_EQ(country->Provinces().Values(), (std::vector<int32_t>{100 + id, 200 + id}));
        EXPECT_EQ(country->ArmySize(), 4 + 3 + 4 + 2) << id;
        EXPECT_EQ(UnitsOfIn(id, 100 + id), 4 + 3 + 2) << id;

        int16_t serial = 1;
        int inLists = 0;
        for (int32_t i = 1; i <= country->Army().GetCount(); ++i) {
            const auto& unit = dynamic_cast<const TMilitaryUnit&>(*country->Army().At(i));
            EXPECT_EQ(unit.Value(), serial++) << id;
            EXPECT_FALSE(unit.Name().empty()) << id;
            EXPECT_EQ(unit.Owner(), id);
        }
        for (const int32_t province : country->Provinces().Values()) inLists += UnitsOfIn(id, province);
        EXPECT_EQ(inLists, country->ArmySize()) << id;
    }
    EXPECT_EQ(minors, kCountryCount - kFirstMinorId);
}

TEST_F(StartingForces, SavedGameBringsBackTheArmiesInTheirProvinces) {
    h.Sim().SetDifficulty(2);
    BuildLandedGame();
    h.Sim().CreateViewMgr();
    h.Sim().fPhase = kPhMap;
    SetProgramManager(ProgramManagerKind::kMacView, new SpyManager("macview", h.services.log, 500));
    const std::vector<uint8_t> saved = h.SaveBytes("slot0.kvn");
    ASSERT_TRUE(h.LoadBytes(saved));
    h.headless.drain();
    for (int16_t id = kFirstMinorId; id < kCountryCount; ++id) {
        ASSERT_NE(Country(id), nullptr) << id;
        EXPECT_EQ(Country(id)->ArmySize(), 13) << id;
        EXPECT_EQ(UnitsOfIn(id, 100 + id), 9) << id;
        EXPECT_EQ(UnitsOfIn(id, 200 + id), 4) << id;
    }
    EXPECT_EQ(h.SaveBytes("slot1.kvn"), saved);
}

} // namespace

} // namespace starting_forces_test
