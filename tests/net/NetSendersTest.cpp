// Senders on a real game: the diplomacy matrices go whole the first time and then as the
// list of what changed since the copy last sent; a received hunk that does not fit changes
// nothing.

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

TEST_F(NetSenders, TheMatricesGoWholeThenAsTheirChanges) {
    TDiplomacyMgr& diplomacy = *DiplomacyMgr();
    host_->SendDiplomacyMatrices();
    std::vector<NetMessage> arrived = ArrivedAtClient();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].size(), kNetHunkHeadSize + 2 * TDiplomacyMgr::kMatrixValues);
    EXPECT_EQ(arrived[0].U8(33), kHunkRaw);

    const int16_t old = diplomacy.Relation(2, 9);
    diplomacy.SetRelation(2, 9, static_cast<int16_t>(old + 7));
    const int16_t changed = diplomacy.Relation(2, 9);
    ASSERT_NE(changed, old);
    host_->SendDiplomacyMatrices();
    arrived = ArrivedAtClient();
    ASSERT_EQ(arrived.size(), 1u);
    const NetMessage delta = arrived[0];
    EXPECT_EQ(delta.U8(33), kHunkShorts);
    EXPECT_EQ(CheckMessage(delta.bytes(), true), NetRefusal::kNone);

    // Nothing changed: an empty list.
    host_->SendDiplomacyMatrices();
    arrived = ArrivedAtClient();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].size(), kNetHunkHeadSize);

    // The client takes the change; the rest stays.
    diplomacy.SetRelation(2, 9, old);
    const uint64_t before = Hash();
    client_->HandleMessage(delta);
    EXPECT_EQ(diplomacy.Relation(2, 9), changed);
    diplomacy.SetRelation(2, 9, old);
    EXPECT_EQ(Hash(), before);

    // A hunk with an index past the matrices changes nothing.
    NetMessage bad = delta;
    bad.Put16(kNetHunkHeadSize, static_cast<int16_t>(TDiplomacyMgr::kMatrixValues));
    client_->HandleMessage(bad);
    EXPECT_EQ(Hash(), before);
    // Nor does one from a client.
    NetMessage fromClient = delta;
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
