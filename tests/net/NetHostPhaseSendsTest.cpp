// What the host sends every player when a synchronised phase is complete: after the
// kick-off the capitals and the news of their tiles and provinces, after the military work
// the turn's battle reports; and the 'rege' code when it rebuilds its country regions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NetGameFixture.h"
#include "economy/Country.h"
#include "map/HexGeometry.h"
#include "military/ArmyMgr.h"
#include "military/BattleReport.h"
#include "net/NetAdmission.h"
#include "net/NetPowers.h"
#include "services/GameObjects.h"
#include "services/Services.h"

namespace net_host_phase_sends_test {

namespace {

using NetHostPhaseSends = NetGameFixture;

std::vector<NetMessage> OfKinds(const std::vector<NetMessage>& messages, std::initializer_list<int32_t> kinds) {
    std::vector<NetMessage> kept;
    for (const NetMessage& message : messages) {
        if (std::find(kinds.begin(), kinds.end(), message.kind()) != kinds.end()) kept.push_back(message);
    }
    return kept;
}

std::vector<int32_t> KindsOf(const std::vector<NetMessage>& messages) {
    std::vector<int32_t> kinds;
    for (const NetMessage& message : messages) {
        if (kinds.empty() || kinds.back() != message.kind()) kinds.push_back(message.kind());
    }
    return kinds;
}

const TCountry* CountryAt(int16_t id) { return dynamic_cast<const TCountry*>(CountryObject(id)); }

// The kick-off: the matrices, every capital, the capitals' tile and province news, the
// rosters and then the go-ahead, in that order; each capital's news is its neighbours on the
// map (NE to NW), the capital tile and its province.
TEST_F(NetHostPhaseSends, AfterTheKickOffTheCapitalsAndTheirNewsPrecedeTheRostersAndTheGoAhead) {
    host_->BeginPhase(2, 3);
    host_->FinishPhase();
    const std::vector<NetMessage> arrived = Arrived(client_);
    const std::vector<NetMessage> results = OfKinds(
        arrived, {kMsgGameDataHunk, kNetMsgAllCitySites, kMsgTileNews, kMsgProvinceNews, kMsgNavyRoster, kMsgGoAhead});
    EXPECT_EQ(KindsOf(results), (std::vector<int32_t>{kMsgGameDataHunk, kNetMsgAllCitySites, kMsgTileNews,
                                                      kMsgProvinceNews, kMsgTileNews, kMsgProvinceNews, kMsgTileNews,
                                                      kMsgProvinceNews, kMsgTileNews, kMsgProvinceNews, kMsgTileNews,
                                                      kMsgProvinceNews, kMsgTileNews, kMsgProvinceNews, kMsgTileNews,
                                                      kMsgProvinceNews, kMsgNavyRoster, kMsgGoAhead}));

    const std::vector<NetMessage> sites = OfKinds(arrived, {kNetMsgAllCitySites});
    ASSERT_EQ(sites.size(), 1u);
    std::vector<int16_t> expectedTiles;
    std::vector<int16_t> expectedProvinces;
    for (int16_t id = 0; id < kCountryCount; ++id) {
        SCOPED_TRACE(id);
        const auto at = static_cast<std::size_t>(id);
        const TCountry* country = CountryAt(id);
        const TileRec* capital = country != nullptr ? gMapMgr->GetTile(country->CapitalTile()) : nullptr;
        if (capital == nullptr) {
            EXPECT_EQ(sites[0].I16(28 + 2 * at), -1) << "no capital to found";
            continue;
        }
        EXPECT_EQ(sites[0].I16(28 + 2 * at), country->CapitalTile());
        EXPECT_EQ(sites[0].String(833 + 33 * at, 33), country->GetName());
        std::string province;
        gMapMgr->GetProvinceName(capital->fProvince, province);
        EXPECT_EQ(sites[0].String(74 + 33 * at, 33), province);
        if (id >= kGreatPowerCount) continue;
        for (const int16_t next : HexNeighbours(country->CapitalTile())) {
            if (gMapMgr->GetTile(next) != nullptr) expectedTiles.push_back(next);
        }
        expectedTiles.push_back(static_cast<int16_t>(country->CapitalTile()));
        expectedProvinces.push_back(capital->fProvince);
    }
    ASSERT_EQ(expectedProvinces.size(), 7u) << "every great power of the fixture has its capital";
    std::vector<int16_t> tiles;
    for (const NetMessage& news : OfKinds(arrived, {kMsgTileNews})) tiles.push_back(news.I16(28));
    std::vector<int16_t> provinces;
    for (const NetMessage& news : OfKinds(arrived, {kMsgProvinceNews})) provinces.push_back(news.I16(28));
    EXPECT_EQ(tiles, expectedTiles);
    EXPECT_EQ(provinces, expectedProvinces);
}

// The host's kick-off news handled at a machine whose copy already agrees with it changes
// nothing there (the minors' capitals included).
TEST_F(NetHostPhaseSends, TheKickOffNewsLeavesAnAgreeingCopyAsItWas) {
    host_->BeginPhase(2, 3);
    host_->FinishPhase();
    const std::vector<NetMessage> news =
        OfKinds(Arrived(client_), {kNetMsgAllCitySites, kMsgTileNews, kMsgProvinceNews});
    ASSERT_FALSE(news.empty());
    const uint64_t before = Hash();
    for (const NetMessage& message : news) AtClient(message);
    EXPECT_EQ(Hash(), before);
}

// On a client every minor is run from the host, and the capitals message names each
// minor's capital: the minors' capitals are part of the generated world, the same on every
// machine, so no great power's city (port, depot, service area, worked farms) is founded
// there.
TEST_F(NetHostPhaseSends, TheCapitalsMessageFoundsNoCityAtAMinorsCapital) {
    host_->BeginPhase(2, 3);
    host_->FinishPhase();
    const std::vector<NetMessage> sites = OfKinds(Arrived(client_), {kNetMsgAllCitySites});
    ASSERT_EQ(sites.size(), 1u);
    std::vector<std::pair<int16_t, TObject*>> kept;
    for (int16_t id = kGreatPowerCount; id < kCountryCount; ++id) {
        if (CountryAt(id) == nullptr || sites[0].I16(28 + 2 * static_cast<std::size_t>(id)) < 0) continue;
        auto* remote = new TRemoteMinor();
        remote->Init(id);
        kept.emplace_back(id, CountryObject(id));
        SetCountryObject(id, remote);
    }
    ASSERT_FALSE(kept.empty()) << "the fixture's minors have capitals";
    const auto tiles = [] {
        std::vector<std::array<int, 3>> fields;
        for (const TileRec& tile : gMapMgr->fTiles) fields.push_back({tile.fSite, tile.fServiceArea, tile.fDevelopment});
        return fields;
    };
    const auto before = tiles();
    AtClient(sites[0]);
    const auto after = tiles();
    for (const auto& [id, minor] : kept) {
        TObject* remote = CountryObject(id);
        SetCountryObject(id, minor);
        remote->Free();
    }
    EXPECT_TRUE(after == before);
}

// After the military work every battle report goes to every player between the matrices
// and the go-ahead, and a machine that takes them holds the host's list in the host's order.
TEST_F(NetHostPhaseSends, AfterTheMilitaryWorkEveryBattleReportReachesThePlayersInOrder) {
    auto* army = dynamic_cast<TArmyMgr*>(Services().armyMgr);
    ASSERT_NE(army, nullptr);
    army->DeleteBattleReports();
    const struct {
        int8_t sideA, sideB;
        int32_t kind;
        int16_t location;
        const char* title;
    } cases[] = {
        {2, 5, kLandBattle, 11, "First"},
        {3, 1, kLandBattle, 40, "Second"},
        {2, 4, kMerchantRaid, 3, "Third"},
    };
    for (const auto& c : cases) {
        BattleReportRec report;
        report.fSideA = c.sideA;
        report.fSideB = c.sideB;
        report.fKind = c.kind;
        report.fWinner = c.kind == kMerchantRaid ? int8_t{-1} : int8_t{0};
        report.fLocation = c.location;
        report.fTitleA = c.title;
        report.fCasualtiesA = std::string(c.title) + " lost none";
        army->StoreBattleReport(report);
    }

    host_->BeginPhase(21, 13);
    host_->FinishPhase();
    const std::vector<NetMessage> arrived = Arrived(client_);
    EXPECT_EQ(KindsOf(OfKinds(arrived, {kMsgGameDataHunk, kMsgBattleReport, kMsgGoAhead})),
              (std::vector<int32_t>{kMsgGameDataHunk, kMsgBattleReport, kMsgGoAhead}));
    const std::vector<NetMessage> reports = OfKinds(arrived, {kMsgBattleReport});
    ASSERT_EQ(reports.size(), std::size(cases));

    army->DeleteBattleReports();
    for (const NetMessage& report : reports) AtClient(report);
    ASSERT_EQ(army->Reports().Count(), static_cast<int32_t>(std::size(cases)));
    for (int32_t i = 0; i < army->Reports().Count(); ++i) {
        SCOPED_TRACE(i);
        const BattleReportRec* got = army->Reports().At(i + 1);
        const auto& want = cases[i];
        EXPECT_EQ(got->fSideA, want.sideA);
        EXPECT_EQ(got->fSideB, want.sideB);
        EXPECT_EQ(got->fKind, want.kind);
        EXPECT_EQ(got->fLocation, want.location);
        EXPECT_EQ(got->fTitleA, want.title);
        EXPECT_EQ(got->fCasualtiesA, std::string(want.title) + " lost none");
    }
    army->DeleteBattleReports();
}

// The host about to rebuild its country regions tells every player ('rege'); a client's
// own rebuild (the code's handling) sends nothing back.
TEST_F(NetHostPhaseSends, OnlyTheHostTellsThePlayersToRebuildTheirRegions) {
    const auto regionCodes = [](const std::vector<NetMessage>& messages) {
        return std::count_if(messages.begin(), messages.end(), [](const NetMessage& m) {
            return m.kind() == kMsgGameControl && m.I32(24) == kCtlRegions;
        });
    };
    host_->SendRegionsRebuilt();
    EXPECT_EQ(regionCodes(Arrived(client_)), 1);
    EXPECT_EQ(regionCodes(Arrived(host_)), 1) << "and itself, where it does nothing";
    client_->SendRegionsRebuilt();
    EXPECT_EQ(regionCodes(Arrived(host_)), 0);
}

} // namespace

} // namespace net_host_phase_sends_test
