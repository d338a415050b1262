// The start of a great power in a network game. The first transport allotment is made by
// the power's interior minister whoever plays it: the computer, a person at this machine,
// the host's own player, the stand-in a host keeps for a player elsewhere or a client's own
// power. And a client sets its own power up at the difficulty the host gave, as the host
// sets up its stand-in, so the two machines start that power alike.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>

#include "NetGameFixture.h"
#include "../support/TransportAllotment.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/Tables.h"
#include "engine/SimMgr.h"
#include "map/Town.h"
#include "net/NetPowers.h"
#include "services/GameObjects.h"

namespace net_start_test {

namespace {

constexpr int16_t kPower = 2;

TGreatPower* PowerOf(int16_t id) { return dynamic_cast<TGreatPower*>(GreatPowerObject(id)); }

enum class PlayedBy { kComputer, kPersonHere, kHostsOwn, kStandIn, kClientsOwn };

struct Player {
    const char* name;
    PlayedBy by;
};

class FirstAllotment : public NetGameFixture, public ::testing::WithParamInterface<Player> {
protected:
    // Power kPower becomes the player's kind (the computer's is the game's own).
    static void BecomePlayedBy(PlayedBy by) {
        switch (by) {
        case PlayedBy::kComputer: break;
        case PlayedBy::kPersonHere: Become<TGreatPower>(kPower, 1); break;
        case PlayedBy::kHostsOwn: Become<THostGreatPower>(kPower, 1); break;
        case PlayedBy::kStandIn: Become<TProxyGreatPower>(kPower, 1); break;
        case PlayedBy::kClientsOwn: Become<TClientGreatPower>(kPower, 1); break;
        }
    }
};

// From the same supply (the same capital and towns), every kind of player gets the same
// allotment: the order's, up to the rail capacity.
TEST_P(FirstAllotment, IsTheInteriorMinistersWhoeverPlaysThePower) {
    BecomePlayedBy(GetParam().by);
    TGreatPower* power = PowerOf(kPower);
    ASSERT_NE(power, nullptr);
    for (int16_t c = 0; c < kCommodityCount; ++c) power->SetTransport(c, 0);
    ASSERT_EQ(power->TransportUsed(), 0);

    power->EstablishCapital(-1, std::string());
    EXPECT_EQ(AllotmentOf(*power), FirstAllotmentOf(*power));
    EXPECT_GT(power->TransportUsed(), 0) << "the capital's own supply is moved";
}

INSTANTIATE_TEST_SUITE_P(Players, FirstAllotment,
                         ::testing::Values(Player{"Computer", PlayedBy::kComputer},
                                           Player{"PersonHere", PlayedBy::kPersonHere},
                                           Player{"HostsOwn", PlayedBy::kHostsOwn},
                                           Player{"StandInForAPlayerElsewhere", PlayedBy::kStandIn},
                                           Player{"ClientsOwn", PlayedBy::kClientsOwn}),
                         [](const ::testing::TestParamInfo<Player>& info) { return std::string(info.param.name); });

// What a power's set-up and its capital gave it.
struct Start {
    Allotment warehouse{};
    std::array<int16_t, 3> workforce{}; // untrained, trained, expert
    std::string capitalTown;
    int32_t capitalTile = -1;
    int32_t cash = 0;
    int16_t merchantShips = 0;
    int32_t civilians = 0;
    Allotment allotment{};

    auto Tied() const {
        return std::tie(warehouse, workforce, capitalTown, capitalTile, cash, merchantShips, civilians, allotment);
    }
    bool operator==(const Start& other) const { return Tied() == other.Tied(); }
};

void PrintTo(const Start& start, std::ostream* os) {
    *os << "{warehouse";
    for (const int16_t stock : start.warehouse) *os << " " << stock;
    *os << "; workforce " << start.workforce[0] << "/" << start.workforce[1] << "/" << start.workforce[2] << "; capital "
        << start.capitalTown << " at " << start.capitalTile << "; cash " << start.cash << "; ships "
        << start.merchantShips << "; civilians " << start.civilians << "; allotment";
    for (const int16_t units : start.allotment) *os << " " << units;
    *os << "}";
}

class ClientStart : public NetGameFixture {
protected:
    static constexpr int16_t kClientsPower = 1;
    static constexpr int32_t kHostsDifficulty = 3;

    // Great power kClientsPower made anew for a new game, as this machine's simulation
    // makes it for a player of `type`; then its capital is founded on `site`.
    static Start SetUpAndFound(int16_t type, int16_t site) {
        gSimMgr->fPlayerType[kClientsPower] = type;
        gSimMgr->CreateGreatPower(kClientsPower, true);
        TGreatPower* power = PowerOf(kClientsPower);
        Start start;
        if (power == nullptr || power->City() == nullptr) return start;
        const TCity& city = *power->City();
        for (int16_t c = 0; c < kCommodityCount; ++c) start.warehouse[static_cast<std::size_t>(c)] = power->GetStock(c);
        const TLaborPool& total = city.Population()->fTotal;
        start.workforce = {total.fUntrained, total.fTrained, total.fExpert};
        if (const TTown* capital = city.CapitalTown()) {
            start.capitalTown = capital->Name();
            start.capitalTile = capital->Tile();
        }
        const int32_t cash = power->Cash();
        const int16_t ships = city.fShipCounts[1];
        gMapMgr->FoundCapitalCity(site, kClientsPower);
        power->EstablishCapital(site, "Newhaven");
        start.cash = power->Cash() - cash;
        start.merchantShips = static_cast<int16_t>(city.fShipCounts[1] - ships);
        start.civilians = power->Civilians().GetCount();
        start.allotment = AllotmentOf(*power);
        return start;
    }
};

// The host sets up the client's power as a stand-in at the game's difficulty; the client,
// told that difficulty in the game's options, sets up its own the same way: the same
// warehouse and workforce, the placeholder town until the player chooses the capital's
// site, and from that site the same ships, money, civilians and allotment.
TEST_F(ClientStart, TheClientSetsUpItsPowerAtTheHostsDifficultyAsTheHostDoes) {
    const int16_t site = PowerOf(kClientsPower)->NationalCapitalSite();
    ASSERT_GE(site, 0);

    HostTheGame();
    gSimMgr->SetDifficulty(kHostsDifficulty);
    const Start atHost = SetUpAndFound(kPlayerRemoteHuman, site);
    EXPECT_EQ(atHost.workforce, (std::array<int16_t, 3>{4, 2, 1}));

    // The client: a fresh game of its own until the host's options arrive.
    gSimMgr->fNetMode = kNetClient;
    Services().multiplayerMgr = client_;
    gSimMgr->SetDifficulty(0);
    NetMessage options(kMsgInitGameOptions, KindInfo(kMsgInitGameOptions).size);
    options.PutString(57, 35, "Fixture");
    options.Put32(92, 4242);
    options.Put32(96, NetFourCC("scn0"));
    options.Put8(100, static_cast<uint8_t>(kHostsDifficulty));
    AtClient(options);
    EXPECT_EQ(gSimMgr->Difficulty(), kHostsDifficulty);

    const Start atClient = SetUpAndFound(kPlayerHuman, site);
    ASSERT_NE(dynamic_cast<TClientGreatPower*>(GreatPowerObject(kClientsPower)), nullptr);
    EXPECT_EQ(atClient, atHost);
}

} // namespace

} // namespace net_start_test
