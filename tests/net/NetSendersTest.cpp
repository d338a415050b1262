// Senders on a real game: the diplomacy matrices go whole every time; a received hunk that
// does not fit changes nothing.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "NetGameFixture.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "services/GameObjects.h"
#include "net/NetHunk.h"

namespace net_senders_test {

namespace {

class NetSenders : public NetGameFixture {
protected:
    std::vector<NetMessage> ArrivedAtClient() { return Arrived(client_); }
};

TEST_F(NetSenders, TheMatricesGoWholeEveryTimeAndPutRightAClientsOwnChanges) {
    TDiplomacyMgr& diplomacy = *DiplomacyMgr();
    const int16_t old = diplomacy.Relation(2, 9);
    host_->SendDiplomacyMatrices();
    ASSERT_EQ(ArrivedAtClient().size(), 1u);

    // The host's relation changes and comes back to the value it last sent, while the
    // client's copy took another on its own (as a minor joining an empire takes its master's
    // relations): the next matrices still carry the host's value, and the client takes it.
    diplomacy.SetRelation(2, 9, static_cast<int16_t>(old + 7));
    ASSERT_NE(diplomacy.Relation(2, 9), old);
    diplomacy.SetRelation(2, 9, old);
    host_->SendDiplomacyMatrices();
    const std::vector<NetMessage> arrived = ArrivedAtClient();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].size(), kNetHunkHeadSize + 2 * TDiplomacyMgr::kMatrixValues);
    EXPECT_EQ(arrived[0].U8(33), kHunkRaw);
    EXPECT_EQ(CheckMessage(arrived[0].bytes(), true), NetRefusal::kNone);
    const uint64_t before = Hash();
    diplomacy.SetRelation(2, 9, static_cast<int16_t>(old + 7));
    ASSERT_NE(Hash(), before);
    client_->HandleMessage(arrived[0]);
    EXPECT_EQ(diplomacy.Relation(2, 9), old);
    EXPECT_EQ(Hash(), before);

    // A list of changes with an index past the matrices changes nothing.
    std::vector<int16_t> current(TDiplomacyMgr::kMatrixValues);
    diplomacy.CopyMatrices(std::span<int16_t, TDiplomacyMgr::kMatrixValues>(current));
    std::vector<int16_t> previous = current;
    previous[0] = static_cast<int16_t>(previous[0] + 1);
    NetMessage bad = MakeShortHunk(current, previous, 21);
    ASSERT_EQ(bad.U8(33), kHunkShorts);
    bad.Put16(kNetHunkHeadSize, static_cast<int16_t>(TDiplomacyMgr::kMatrixValues));
    client_->HandleMessage(bad);
    EXPECT_EQ(Hash(), before);
    // Nor do the matrices from a client.
    NetMessage fromClient = arrived[0];
    fromClient.Put16(kNetHunkHeadSize + 2 * (2 * 23 + 9), static_cast<int16_t>(old + 7));
    fromClient.setSender(client_->LocalPlayerId());
    host_->HandleMessage(fromClient);
    EXPECT_EQ(Hash(), before);
}

TEST_F(NetSenders, TileAndProvinceNewsCarryTheSharedFieldsAndPutThemBack) {
    const int16_t tileIndex = TileOf(1);
    const int16_t provinceIndex = ProvinceOf(1);
    ASSERT_GE(tileIndex, 0);
    ASSERT_GE(provinceIndex, 0);
    TileRec& tile = gMapMgr->fTiles[static_cast<std::size_t>(tileIndex)];
    ProvinceRec& province = gMapMgr->fProvinces[static_cast<std::size_t>(provinceIndex)];
    const uint64_t before = Hash();
    host_->SendTileNews(tileIndex);
    host_->SendProvinceNews(provinceIndex);
    const std::vector<NetMessage> arrived = ArrivedAtClient();
    ASSERT_EQ(arrived.size(), 2u);
    for (const NetMessage& news : arrived) EXPECT_EQ(CheckMessage(news.bytes(), true), NetRefusal::kNone);

    // Spoil the shared fields here; the news puts every one of them back.
    tile.fRailLinks ^= 0x15;
    tile.fDevelopment ^= 0x11;
    tile.fProspectedBy ^= 0x40;
    tile.fClaim = 4;
    tile.fSite ^= kSiteDepot;
    province.fForts = static_cast<uint8_t>(province.fForts + 2);
    province.fTownLevel = static_cast<uint8_t>(province.fTownLevel ^ 1);
    province.fDevelopCounters[3] = static_cast<int16_t>(province.fDevelopCounters[3] + 9);
    province.fMarks ^= 0x21;
    ASSERT_NE(Hash(), before);
    for (const NetMessage& news : arrived) client_->HandleMessage(news);
    EXPECT_EQ(Hash(), before);
}

TEST_F(NetSenders, OverturesCarryEveryPowersPoliciesAndABadValueChangesNothing) {
    TGreatPower& power = *dynamic_cast<TGreatPower*>(GreatPowerObject(2));
    const uint64_t before = Hash();
    host_->SendAllOvertures();
    std::vector<NetMessage> arrived = ArrivedAtClient();
    ASSERT_EQ(arrived.size(), 1u);
    const NetMessage overtures = arrived[0];
    EXPECT_EQ(CheckMessage(overtures.bytes(), true), NetRefusal::kNone);

    std::array<int16_t, kCountryCount> policy{};
    std::array<int16_t, kCountryCount> grants{};
    std::array<int16_t, kCountryCount> trade{};
    policy.fill(kNoPolicy);
    grants.fill(3);
    trade.fill(kBoycott);
    ASSERT_TRUE(power.SetSharedPolicies(policy, grants, trade));
    ASSERT_NE(Hash(), before);
    client_->HandleMessage(overtures);
    EXPECT_EQ(Hash(), before);

    // Power 2's trade policy toward country 5 out of range: its rows stay as they are.
    NetMessage bad = overtures;
    bad.Put16(28 + 644 + (2 * kCountryCount + 5) * 2, static_cast<int16_t>(kBoycott + 1));
    bad.Put16(28 + 322 + (2 * kCountryCount + 5) * 2, 77); // a grant that would be taken
    client_->HandleMessage(bad);
    EXPECT_EQ(Hash(), before);
    EXPECT_NE(power.GrantTo(5), 77);
}

} // namespace

} // namespace net_senders_test
