// A whole saved game with the real countries and diplomacy manager: what was saved is what
// a load brings back, and the new-game set-up a load runs does not wipe what it read.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NationsGame.h"
#include "ai/AutoGreatPower.h"
#include "engine/SavedGame.h"

namespace saved_nations_test {

namespace {

using Bytes = std::vector<uint8_t>;

class SavedNations : public NationsGame {
protected:
    Bytes Save(const std::string& name) { return h.SaveBytes(name); }
    bool Load(const Bytes& bytes) { return h.LoadBytes(bytes); }
};

TEST_F(SavedNations, CountriesAndDiplomacySavedAndLoadedAreTheSame) {
    BuildGame();
    ASSERT_NE(DiplomacyMgr(), nullptr);
    ASSERT_NE(GreatPowerCountry(3), nullptr);
    ASSERT_NE(MinorCountry(12), nullptr);

    // A game that moved away from its start in every table a load's set-up would reset.
    TDiplomacyMgr& diplomacy = *DiplomacyMgr();
    diplomacy.SetRelation(2, 9, 180);
    diplomacy.SetContact(kContactConsulate, 3, 12);
    diplomacy.SetStatus(1, 4, kStatusWar, 0);
    diplomacy.SetStatusOnly(5, 6, kStatusAlliance);
    diplomacy.RecordTurn();
    Country(3)->SetCash(-1234);
    Country(12)->SetTradePolicyOf(0, 75);
    Country(8)->ChangeOverlord(2, kJoinEmpire);
    Country(3)->AddProvince(17);
    Country(3)->AddProvince(5);
    const Bytes first = Save("slot0.kvn");

    // The running game moves on; the load replaces it.
    diplomacy.SetRelation(2, 9, 60);
    Country(3)->SetCash(99);
    ASSERT_TRUE(Load(first));
    h.headless.drain();

    TDiplomacyMgr* loaded = DiplomacyMgr();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Relation(2, 9), 180);
    EXPECT_EQ(loaded->GetContact(12, 3), kContactConsulate);
    EXPECT_EQ(loaded->GetContact(1, 4), kContactNone); // closed by the war
    EXPECT_EQ(loaded->GetStatus(4, 1), kStatusWar);
    EXPECT_EQ(loaded->GetStatus(6, 5), kStatusAlliance);
    EXPECT_EQ(loaded->GetStatus(8, 2), kStatusEmpireMember);
    EXPECT_EQ(Country(3)->Cash(), -1234);
    EXPECT_EQ(Country(3)->Provinces().Values(), (std::vector<int32_t>{17, 5}));
    EXPECT_EQ(Country(1)->TradePolicyTo(4), kBoycott);
    EXPECT_EQ(Country(12)->TradePolicyTo(0), 75);
    EXPECT_EQ(Country(8)->Overlord(), kEmpireBase + 2);
    EXPECT_EQ(CountryObject(4)->GetRuntimeClass(), &TAutoGreatPower::kClassRecord);

    EXPECT_EQ(Save("slot1.kvn"), first);
}

} // namespace

} // namespace saved_nations_test
