// The computer great power on land of its own (NationsGame's landed game) with the tests'
// mission kind: interest and missions, goods put aside for other powers, the shell left
// when it becomes a colony, its saved record and the takeover of a human power.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../economy/NationsGame.h"
#include "../framework/FrameworkTestSupport.h"
#include "../framework/MemoryStreamSupport.h"
#include "TestMission.h"
#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "ai/DefenseMinister.h"
#include "ai/ForeignMinister.h"
#include "ai/Minister.h"
#include "economy/City.h"
#include "framework/Random.h"
#include "map/Ocean.h"
#include "map/Unit.h"

namespace auto_great_power_test {

namespace {

constexpr int16_t kPower = 3;

class AutoPower : public NationsGame {
protected:
    // Every country's first province (100 + id) is on the coast of sea zone 0, its second
    // (200 + id) is reached neither by land nor by sea. Power kPower has a home port onto
    // sea zone 1.
    AutoPower() {
        BuildLandedGame();
        for (int16_t id = 0; id < kCountryCount; ++id) {
            gOcean->GetZoneAt(0)->fCoastalProvinces.push_back(static_cast<int16_t>(100 + id));
        }
        port = AddHomePort(kPower, 1);
        sea = static_cast<int16_t>(GetZoneId(gOcean->GetZoneAt(1)));
        power = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(kPower));
    }

    // The power's capital becomes a port whose zone opens onto sea zone `sea`.
    TPortZone* AddHomePort(int16_t id, int sea) {
        const int tile = (100 + id) * 16;
        gMapMgr->fTiles[static_cast<size_t>(tile)].fOriginalOwner = static_cast<uint8_t>(id);
        TPortZone* port = gOcean->CreatePortZone(tile);
        if (port != nullptr) port->fNeighbourZones = {gOcean->GetZoneAt(sea)};
        return port;
    }

    std::vector<const TTestMission*> Missions() const {
        std::vector<const TTestMission*> missions;
        for (int32_t i = 1; i <= power->Missions().GetCount(); ++i) {
            missions.push_back(dynamic_cast<const TTestMission*>(power->Missions().At(i)));
        }
        return missions;
    }

    std::string Path(const std::string& name) const { return folder.File(name); }

    MissionKindsForTest kinds;
    ScratchFolder folder;
    TAutoGreatPower* power = nullptr;
    TPortZone* port = nullptr;
    int16_t sea = -1;
};

TEST_F(AutoPower, LaunchOperationActsOnTargetsOfInterestOnly) {
    ASSERT_NE(power, nullptr);
    power->DeleteMissions();
    // A province: not of interest, of interest, launched already.
    EXPECT_EQ(power->LaunchOperation(kMissionAttack, 40, -1, 41), 0);
    power->SetProvinceInterest(40, 1);
    EXPECT_EQ(power->LaunchOperation(kMissionAttackOnward, 40, -1, 41), 41);
    EXPECT_EQ(power->ProvinceInterest(40), 2);
    EXPECT_EQ(power->ProvinceInterest(41), 2) << "the province taken next";
    EXPECT_EQ(power->LaunchOperation(kMissionAttack, 40, -1, -1), 0);
    ASSERT_EQ(Missions().size(), 1U);
    EXPECT_EQ(Missions()[0]->fKind, kMissionAttackOnward);
    // A zone: the zone itself comes back when it is not of interest; a zone alone is a
    // defensive mission whatever was asked.
    EXPECT_EQ(power->LaunchOperation(kMissionBlockade, -1, 2, -1), 2);
    power->SetZoneInterest(2, 1);
    EXPECT_EQ(power->LaunchOperation(kMissionBlockade, -1, 2, -1), -1);
    EXPECT_EQ(power->ZoneInterest(2), 2);
    ASSERT_EQ(Missions().size(), 2U);
    EXPECT_EQ(Missions()[1]->fKind, kMissionDefend);
    power->SetZoneInterest(1, 1);
    power->SetProvinceInterest(42, 1);
    EXPECT_EQ(power->LaunchOperation(kMissionInvade, -1, 1, 42), 42);
    EXPECT_EQ(Missions()[2]->fKind, kMissionInvade);
    // Interest keeps to 0..2 and to the tables.
    power->SetProvinceInterest(40, 3);
    power->SetProvinceInterest(384, 1);
    power->SetZoneInterest(112, 1);
    EXPECT_EQ(power->ProvinceInterest(40), 2);
    EXPECT_EQ(power->ProvinceInterest(384), 0);
    EXPECT_EQ(power->ZoneInterest(-1), 0);
}

TEST_F(AutoPower, DefensiveMissionsHoldEveryReachableProvinceTheSeaBeforeThePortAndThePort) {
    ASSERT_NE(power, nullptr);
    ASSERT_NE(port, nullptr);
    power->DeleteMissions();
    power->CreateDefensiveMissions();
    const auto missions = Missions();
    ASSERT_EQ(missions.size(), 3U);
    EXPECT_EQ(missions[0]->fProvince, 100 + kPower);
    EXPECT_EQ(missions[1]->fZone, sea);
    EXPECT_EQ(missions[2]->fZone, GetZoneId(port));
    for (const TTestMission* mission : missions) EXPECT_EQ(mission->fKind, kMissionDefend);
    EXPECT_EQ(power->ProvinceInterest(100 + kPower), 2);
    EXPECT_EQ(power->ProvinceInterest(200 + kPower), 0) << "unreachable";
    EXPECT_EQ(power->ZoneInterest(sea), 2);
    EXPECT_EQ(power->ZoneInterest(static_cast<int16_t>(GetZoneId(port))), 2);
}

TEST_F(AutoPower, AGainedProvinceGetsADefendMissionAndALostOneDropsIt) {
    ASSERT_NE(power, nullptr);
    power->DeleteMissions();
    power->CreateDefensiveMissions();
    ASSERT_EQ(Missions().size(), 3U);
    const int16_t gained = 100 + 8; // a minor's coastal province
    power->AddProvince(gained);
    ASSERT_EQ(Missions().size(), 4U);
    EXPECT_EQ(Missions()[3]->fProvince, gained);
    EXPECT_EQ(power->ProvinceInterest(gained), 2);
    power->AddProvince(200 + 8); // out of reach: of no interest, not defended
    EXPECT_EQ(Missions().size(), 4U);
    EXPECT_EQ(power->ProvinceInterest(200 + 8), 0);
    power->RemoveProvince(100 + kPower);
    const auto missions = Missions();
    ASSERT_EQ(missions.size(), 3U);
    EXPECT_EQ(missions[0]->fZone, sea);
    EXPECT_EQ(missions[2]->fProvince, gained);
    power->RemoveProvince(77); // neither held nor defended
    EXPECT_EQ(Missions().size(), 3U);
}

// The sea zone numbered 0 is no province's: a mission holding it is never taken for a
// province's defend mission, neither to give it a unit that never moves (a fleet's mission
// has no place for one) nor to drop it with the province.
TEST_F(AutoPower, TheSeaZoneNumberedZeroIsNoProvincesDefence) {
    ASSERT_NE(power, nullptr);
    const auto zero = static_cast<int16_t>(GetZoneId(gOcean->GetZoneAt(0)));
    ASSERT_EQ(zero, 0);
    power->DeleteMissions();
    power->SetZoneInterest(zero, 1);
    power->LaunchOperation(kMissionDefend, -1, zero, -1);
    power->AddProvince(100 + kPower);
    ASSERT_EQ(Missions().size(), 2U);
    ASSERT_EQ(Missions()[0]->fZone, zero);
    auto* militia = new TMilitaryUnit();
    militia->Init(0, 100 + kPower, kPower, 0); // class 0: never moves
    power->UpdateMissions(0);
    EXPECT_TRUE(Missions()[0]->fUnits.empty());
    EXPECT_EQ(Missions()[1]->fUnits, std::vector<TMilitaryUnit*>{militia});
    power->RemoveProvince(100 + kPower);
    ASSERT_EQ(Missions().size(), 1U);
    EXPECT_EQ(Missions()[0]->fZone, zero);
}

TEST_F(AutoPower, ACountryMarkedOfInterestIsATargetUntilUnmarked) {
    ASSERT_NE(power, nullptr);
    AddHomePort(8, 2);
    const int16_t beforeMinor = static_cast<int16_t>(GetZoneId(gOcean->GetZoneAt(2)));
    power->SetProvinceInterest(100 + 8, 2); // launched before: of interest again
    power->MarkCountryInterest(8, true);
    EXPECT_EQ(power->ProvinceInterest(100 + 8), 1);
    EXPECT_EQ(power->ProvinceInterest(200 + 8), 0) << "out of reach";
    EXPECT_EQ(power->ZoneInterest(beforeMinor), 1);
    power->MarkCountryInterest(8, false);
    EXPECT_EQ(power->ProvinceInterest(100 + 8), 0);
    EXPECT_EQ(power->ZoneInterest(beforeMinor), 0);
}

// A minor that joins the empire, brought in by the master or accepting its invitation:
// every province of it is defended, reachable or not, and the sea before its port.
TEST_F(AutoPower, AMinorJoiningTheEmpireHasItsLandAndTheSeaBeforeItsPortDefended) {
    ASSERT_NE(power, nullptr);
    struct Case {
        const char* name;
        int16_t minor;
        int sea; // the sea zone its port opens onto
        void (*join)(int16_t minor);
    };
    const Case cases[] = {
        {"brought under the power", 8, 2, [](int16_t minor) { Country(minor)->ChangeOverlord(kPower, kJoinEmpire); }},
        {"accepting an invitation", 9, 0,
         [](int16_t minor) {
             DiplomacyMgr()->SetRelation(minor, kPower, 255);
             Country(minor)->ReceiveOffer(kPower, kInvite);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddHomePort(c.minor, c.sea);
        const auto beforeMinor = static_cast<int16_t>(GetZoneId(gOcean->GetZoneAt(c.sea)));
        power->DeleteMissions();
        c.join(c.minor);
        ASSERT_EQ(Country(c.minor)->Overlord(), kEmpireBase + kPower);
        const auto missions = Missions();
        ASSERT_EQ(missions.size(), 3U);
        for (const TTestMission* mission : missions) EXPECT_EQ(mission->fKind, kMissionDefend);
        EXPECT_EQ(missions[0]->fProvince, 100 + c.minor);
        EXPECT_EQ(missions[1]->fProvince, 200 + c.minor);
        EXPECT_EQ(missions[2]->fProvince, -1);
        EXPECT_EQ(missions[2]->fZone, beforeMinor);
        EXPECT_EQ(power->ProvinceInterest(200 + c.minor), 2) << "launched";
        EXPECT_EQ(power->ZoneInterest(beforeMinor), 2) << "launched";
    }
}

TEST_F(AutoPower, AWarItDeclaresMakesTheEnemyItsTarget) {
    ASSERT_NE(power, nullptr);
    power->SetCash(100000);
    EXPECT_FALSE(power->HasWarTarget(9));
    power->SetDiplomacyPolicy(9, kDeclareWar);
    EXPECT_TRUE(power->HasWarTarget(9));
}

TEST_F(AutoPower, FixedUnitsDefendTheirProvinceAndEveryMissionIsAssessed) {
    ASSERT_NE(power, nullptr);
    power->DeleteMissions();
    power->CreateDefensiveMissions();
    auto* militia = new TMilitaryUnit();
    militia->Init(0, 100 + kPower, kPower, 0); // class 0: never moves
    auto* regulars = new TMilitaryUnit();
    regulars->Init(2, 100 + kPower, kPower, 0);
    auto* stray = new TMilitaryUnit();
    stray->Init(0, 200 + kPower, kPower, 0); // in a province with no defend mission
    power->UpdateMissions(0);
    const auto missions = Missions();
    ASSERT_EQ(missions.size(), 3U);
    EXPECT_EQ(missions[0]->fUnits, std::vector<TMilitaryUnit*>{militia});
    for (const TTestMission* mission : missions) {
        EXPECT_EQ(mission->fAssessed, 1);
        EXPECT_FALSE(mission->HoldsUnit(regulars));
        EXPECT_FALSE(mission->HoldsUnit(stray));
    }
    power->UpdateMissions(0);
    EXPECT_EQ(Missions()[0]->fUnits.size(), 1U) << "a unit held already is not given again";
    // The missions' orders, once each, in the military phase.
    power->DoMilitary();
    for (const TTestMission* mission : Missions()) EXPECT_EQ(mission->fExecuted, 1);
}

TEST_F(AutoPower, ValidationDropsAndReplacesMissionsAndEnds) {
    ASSERT_NE(power, nullptr);
    power->DeleteMissions();
    power->CreateDefensiveMissions();
    auto* first = const_cast<TTestMission*>(Missions()[0]);
    auto* second = const_cast<TTestMission*>(Missions()[1]);
    first->fValidity = [](TTestMission*) -> TMission* { return nullptr; };
    second->fValidity = [](TTestMission*) -> TMission* { return new TTestMission(kMissionAttack, 55, -1, -1); };
    power->ValidateMissions();
    auto missions = Missions();
    ASSERT_EQ(missions.size(), 2U);
    EXPECT_EQ(missions[0]->fZone, GetZoneId(port));
    EXPECT_EQ(missions[1]->fKind, kMissionAttack) << "the replacement goes last";
    EXPECT_EQ(missions[1]->fProvince, 55);
    // A mission that replaces itself every time cannot keep the passes going for ever.
    auto* restless = const_cast<TTestMission*>(missions[1]);
    restless->fValidity = [](TTestMission* self) -> TMission* {
        auto* next = new TTestMission(self->fKind, self->fProvince, -1, -1);
        next->fValidity = self->fValidity;
        return next;
    };
    power->ValidateMissions();
    EXPECT_EQ(Missions().size(), 2U);
}

TEST_F(AutoPower, GoodsPutAsideAreTakenBackAfterTheTradeUnlessSold) {
    ASSERT_NE(power, nullptr);
    power->City()->fShipCounts[2] = 10; // cargo for the offers
    power->PrepareTradeOrders();
    power->SetStock(kCannedFood, 10);
    power->SetBuyBid(kCannedFood, 2);
    power->ReserveGoods(kCannedFood);
    EXPECT_EQ(power->GetStock(kCannedFood), 14);
    EXPECT_EQ(power->GetTradeOrder(kCannedFood), 6);
    EXPECT_EQ(power->ReservedGoods(kCannedFood), 4);
    // Three units sold: one is left to take back.
    power->PurchaseItem(kCannedFood, -3, 100);
    EXPECT_EQ(power->ReservedGoods(kCannedFood), 1);
    power->ClearTradeOrders();
    EXPECT_EQ(power->GetStock(kCannedFood), 13);
    EXPECT_EQ(power->ReservedGoods(kCannedFood), 0);
    // Only food, fabric, lumber, paper, steel and fuel are put aside.
    for (const int16_t commodity : {int16_t{kHorses}, int16_t{kClothing}, int16_t{-1}, int16_t{23}}) {
        const int16_t stock = power->GetStock(commodity);
        power->ReserveGoods(commodity);
        EXPECT_EQ(power->GetStock(commodity), stock) << commodity;
        EXPECT_EQ(power->ReservedGoods(commodity), 0) << commodity;
    }
}

TEST_F(AutoPower, AskedByAPlayerItPutsGoodsAsideAgainstItsRelationAndForAComputerItOffers) {
    ASSERT_NE(power, nullptr);
    ASSERT_TRUE(GreatPowerCountry(0)->IsHuman());
    power->SetStock(kSteel, 500);
    struct Case {
        int16_t relation;
        int least, most; // times goods were put aside in 200 asks
    };
    // Relations stay at 50 or above in peace: a draw above 50 × 32767 / 255 is about four
    // asks in five.
    for (const Case c : {Case{kRelationSelf, 0, 0}, Case{50, 135, 185}, Case{128, 60, 140}}) {
        SeedGameRandom(4242);
        DiplomacyMgr()->SetRelation(kPower, 0, c.relation);
        ASSERT_EQ(DiplomacyMgr()->Relation(kPower, 0), c.relation);
        int reserved = 0;
        for (int ask = 0; ask < 200; ++ask) {
            const int16_t before = power->ReservedGoods(kSteel);
            power->PostTradeNews(kSteel, 0);
            reserved += power->ReservedGoods(kSteel) > before ? 1 : 0;
            power->ClearTradeOrders();
        }
        EXPECT_GE(reserved, c.least) << c.relation;
        EXPECT_LE(reserved, c.most) << c.relation;
    }
    // Asked by a computer power: it offers what it has, at most 10 and its cargo.
    power->City()->fShipCounts[2] = 10;
    power->PrepareTradeOrders();
    power->SetStock(kPaper, 7);
    power->PostTradeNews(kPaper, 5);
    EXPECT_EQ(power->GetTradeOrder(kPaper), std::min<int16_t>({7, 10, power->CargoTotal()}));
}

TEST_F(AutoPower, AColonyShellActsOnNothingAndAnswersNo) {
    ASSERT_NE(power, nullptr);
    power->CreateDefensiveMissions();
    ASSERT_FALSE(Missions().empty());
    power->BecomeColonyOf(1);
    EXPECT_EQ(power->City(), nullptr);
    EXPECT_EQ(power->ForeignMinister(), nullptr);
    EXPECT_EQ(power->DefenseMinister(), nullptr);
    EXPECT_EQ(power->InteriorMinister(), nullptr);
    EXPECT_TRUE(Missions().empty());
    EXPECT_EQ(power->Cash(), 0);
    EXPECT_EQ(power->Civilians().GetCount(), 0);
    EXPECT_EQ(power->ForeignPersonality(), 0);
    EXPECT_EQ(power->DefensePersonality(), 0);
    EXPECT_EQ(power->InteriorPersonality(), 0);
    EXPECT_EQ(power->ProvinceInterest(100 + kPower), 0);

    // Every hook and question.
    power->DoCity();
    power->DoCivilians();
    power->DoMilitary();
    power->EndOfTurnEconomy();
    power->ComputeTransportSupply();
    power->SetTradeOrders();
    power->PostTradeNews(kSteel, 0);
    power->PostTradeNews(kSteel, 5);
    EXPECT_EQ(power->ReservedGoods(kSteel), 0);
    power->ClearTradeOrders();
    EXPECT_EQ(power->ConsiderDeal(9, 3, 100, kCoal), 0);
    power->DoForeignPolicy();
    power->ReceiveOffer(5, kProposeAlliance);
    power->AnswerOffers();
    power->ClearReceivedOffers();
    EXPECT_FALSE(power->ConsiderAllianceOfferFrom(5));
    power->ConsiderWarOfIntervention(5, 9);
    power->ConsiderWarOfAlliance(5, 6, 0);
    power->UpdateMissions(0);
    power->PruneMissions();
    power->MemberJoined(9);
    power->AddProvince(60);
    power->RemoveProvince(60);
    power->ChooseTarget();
    power->DoMoneyLenders();
    EXPECT_TRUE(Missions().empty()) << "a shell launches nothing that is not of interest";
    (void)power->WarThreshold();
    (void)power->AllianceThreshold();
    (void)power->PeaceThreshold();
    // Its record holds no minister and reads back.
    MemoryBlockStream block;
    block.Open();
    power->WriteTo(block.Stream());
    const StreamBytes bytes = block.Written();
    block.Open(bytes);
    power->ReadFrom(block.Stream());
    EXPECT_EQ(power->ForeignMinister(), nullptr);
}

// --- the saved record ---------------------------------------------------------------------

TEST_F(AutoPower, ARecordWithMissionsRoundTripsByteForByte) {
    ASSERT_NE(power, nullptr);
    power->DeleteMissions();
    power->CreateDefensiveMissions();
    power->SetStock(kFabric, 20);
    power->ReserveGoods(kFabric);
    power->SetProvinceInterest(300, 1);
    ArchiveFile file(Path("power.bin"));
    const auto bytes = file.Store([&](TFileStream& s) { power->WriteTo(s); });

    // Read into a computer power that has missions of its own: they go first.
    auto* other = dynamic_cast<TAutoGreatPower*>(GreatPowerCountry(kPower + 1));
    ASSERT_NE(other, nullptr);
    other->CreateDefensiveMissions();
    const auto* old = other->Missions().At(1);
    ASSERT_NE(old, nullptr);
    auto* copy = new TAutoGreatPower();
    SetCountryObject(kPower + 1, copy);
    FreeObject(other);
    file.Load(bytes, [&](TFileStream& s) { copy->ReadFrom(s); });
    EXPECT_EQ(copy->Missions().GetCount(), power->Missions().GetCount());
    EXPECT_EQ(copy->ReservedGoods(kFabric), 4);
    EXPECT_EQ(copy->ProvinceInterest(300), 1);
    EXPECT_EQ(copy->ForeignPersonality(), power->ForeignPersonality());
    EXPECT_EQ(copy->DefensePersonality(), power->DefensePersonality());
    EXPECT_EQ(copy->InteriorPersonality(), power->InteriorPersonality());
    ASSERT_NE(copy->DefenseMinister(), nullptr);
    EXPECT_EQ(copy->DefenseMinister()->Owner(), copy);
    EXPECT_EQ(file.Store([&](TFileStream& s) { copy->WriteTo(s); }), bytes);

    // Read again over the same object: the missions read replace those it held.
    file.Load(bytes, [&](TFileStream& s) { copy->ReadFrom(s); });
    EXPECT_EQ(copy->Missions().GetCount(), power->Missions().GetCount());
}

TEST_F(AutoPower, ABadRecordIsRefusedAndThePowerKeepsWhatItHad) {
    ASSERT_NE(power, nullptr);
    power->DeleteMissions();
    power->CreateDefensiveMissions();
    ArchiveFile file(Path("power.bin"));
    const auto good = file.Store([&](TFileStream& s) { power->WriteTo(s); });
    // The tail: reserves (12), province interest (384), zone interest (112), the count (4)
    // and the three missions; found from the end through the count.
    const auto find = [&good](const std::vector<uint8_t>& count) {
        auto at = std::search(good.rbegin(), good.rend(), count.rbegin(), count.rend());
        return static_cast<size_t>(good.rend() - at) - count.size();
    };
    const size_t count = find({3, 0, 0, 0});
    const size_t owner = count + 4 + 6 + std::string("TTestMission").size(); // after the class's header
    ASSERT_EQ(good[owner], kPower);
    const size_t zones = count - 112;
    const size_t provinces = zones - 384;
    struct Bad {
        const char* what;
        size_t at;
        std::vector<uint8_t> value;
    };
    const std::vector<Bad> bad = {
        {"province interest 3", provinces + 5, {3}},
        {"zone interest 200", zones + 7, {200}},
        {"a negative count", count, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a count past the missions", count, {4, 0, 0, 0}},
        {"a mission of another power", owner, {1, 0}},
    };
    for (const Bad& b : bad) {
        std::vector<uint8_t> broken = good;
        std::copy(b.value.begin(), b.value.end(), broken.begin() + static_cast<std::ptrdiff_t>(b.at));
        const int32_t cash = power->Cash();
        power->SetCash(cash + 1);
        RecordedBoxes boxes;
        try {
            file.Load(broken, [&](TFileStream& s) { power->ReadFrom(s); });
            ADD_FAILURE() << b.what << " was read";
        } catch (const TFailure&) {
        }
        EXPECT_EQ(power->Cash(), cash + 1) << b.what;
        EXPECT_EQ(power->Missions().GetCount(), 3) << b.what;
        EXPECT_NE(power->DefenseMinister(), nullptr) << b.what;
    }
    // A minister whose personality is out of range: the defense minister's record is the
    // last of the three before the city; its personality follows the interior minister's.
    MemoryBlockStream block;
    block.Open();
    power->WriteTo(block.Stream());
    StreamBytes bytes = block.Written();
    StreamBytes defense;
    {
        MemoryBlockStream own;
        own.Open();
        power->DefenseMinister()->WriteTo(own.Stream());
        defense = own.Written();
    }
    const auto at = std::search(bytes.begin(), bytes.end(), defense.begin(), defense.end());
    ASSERT_NE(at, bytes.end());
    *at = 5;
    block.Open(bytes);
    ExpectStreamFailure(kStreamParameterError, [&] { power->ReadFrom(block.Stream()); });
    EXPECT_NE(power->DefenseMinister(), nullptr);
}

// --- the takeover ---------------------------------------------------------------------------

TEST_F(AutoPower, ATakeoverKeepsEveryFieldOfTheHumanPower) {
    TGreatPower* human = GreatPowerCountry(0);
    ASSERT_TRUE(human->IsHuman());
    human->SetStock(kSteel, 33);
    human->SetBuyBid(kSteel, 3);
    human->RecordHistoryEvent(kHistoryLandUnits, 2, 1);
    human->ReceiveOffer(5, kProposePeace);
    TCity* city = human->City();
    const int32_t units = human->Army().GetCount();
    const TObject* firstUnit = human->Army().At(1);
    MemoryBlockStream block;
    block.Open();
    human->WriteTo(block.Stream());
    const StreamBytes before = block.Written();

    SeedGameRandom(99);
    TRuntimeRandom draws = GameRandomGenerator();
    const int16_t defense = static_cast<int16_t>(draws.Next() % 5);
    const int16_t foreign = static_cast<int16_t>(draws.Next() % 6);
    const int16_t interior = static_cast<int16_t>(draws.Next() % 4);
    TAutoGreatPower* computer = TakeOverHumanPower(0);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(GreatPowerCountry(0), computer);
    EXPECT_FALSE(computer->IsHuman());
    EXPECT_EQ(computer->DefensePersonality(), defense);
    EXPECT_EQ(computer->ForeignPersonality(), foreign);
    EXPECT_EQ(computer->InteriorPersonality(), interior);
    EXPECT_EQ(computer->City(), city);
    EXPECT_EQ(city->Power(), computer);
    EXPECT_EQ(computer->Army().GetCount(), units);
    EXPECT_EQ(computer->Army().At(1), firstUnit);
    EXPECT_EQ(computer->History().GetCount(), 1);
    EXPECT_EQ(computer->Missions().GetCount(), 1) << "its defensive mission of its coastal province";
    EXPECT_EQ(TakeOverHumanPower(0), nullptr) << "no human power any more";

    // The record is the human's but for the human flag, the ministers and the computer's
    // own part after it.
    block.Open();
    computer->WriteTo(block.Stream());
    const StreamBytes after = block.Written();
    StreamBytes ministers;
    {
        MemoryBlockStream own;
        own.Open();
        computer->ForeignMinister()->WriteTo(own.Stream());
        computer->InteriorMinister()->WriteTo(own.Stream());
        computer->DefenseMinister()->WriteTo(own.Stream());
        ministers = own.Written();
    }
    StreamBytes marked{0x0F};
    marked.insert(marked.end(), ministers.begin(), ministers.end());
    const auto presence = std::search(after.begin(), after.end(), marked.begin(), marked.end());
    ASSERT_NE(presence, after.end());
    const auto p = static_cast<size_t>(presence - after.begin());
    StreamBytes expected(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(p));
    ASSERT_EQ(before[p], 0x08) << "the human's presence byte: the city alone";
    expected.insert(expected.end(), marked.begin(), marked.end());
    expected.insert(expected.end(), before.begin() + static_cast<std::ptrdiff_t>(p) + 1, before.end());
    ASSERT_GE(after.size(), expected.size());
    const StreamBytes head(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(expected.size()));
    size_t differing = 0;
    size_t where = 0;
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] != expected[i]) {
            ++differing;
            where = i;
        }
    }
    EXPECT_EQ(differing, 1U) << "only the human flag";
    EXPECT_EQ(expected[where], 1);
    EXPECT_EQ(head[where], 0);
    EXPECT_EQ(after.size() - expected.size(), 12U + 384U + 112U + 4U);
}

} // namespace

} // namespace auto_great_power_test
