// What changes the land in a network game reaches every machine: a civilian's work that the
// host completes (a railway, a depot, a port, prospecting, development, a fort, land rights)
// goes to the clients as the tiles and provinces it changed, and a province that develops
// at the machine of its power (the host for the computer's powers, a client for its own)
// goes to the others. Afterwards every machine holds the same tiles and provinces, town
// levels included. Host and client share one world here: the world is put back as the
// receiving machine held it before the news is handed to that machine's real receiver.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <vector>

#include "NetGameFixture.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Tables.h"
#include "map/CivMgr.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/Unit.h"
#include "net/NetPowers.h"
#include "services/Countries.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"

namespace net_land_news_test {

namespace {

// The client's power: the host completes its civilians' orders.
constexpr int16_t kWorker = 1;
// A power the computer plays at the host.
constexpr int16_t kComputer = 2;

// A copy of what the tile and province news carry, of every tile and province.
struct SharedLand {
    struct Tile {
        uint8_t owner, area, rail, development, prospected, claim;
        int16_t reserved;
        TSiteFlags site;
        bool operator==(const Tile&) const = default;
    };
    struct Province {
        uint8_t owner, townLevel, forts;
        int16_t stamp;
        std::array<int16_t, kProvinceDevelopCounters> counters;
        uint8_t marks, specials;
        bool operator==(const Province&) const = default;
    };
    std::vector<Tile> tiles;
    std::vector<Province> provinces;
    bool operator==(const SharedLand&) const = default;

    // Hands each shared field of the record and of its copy to `pass` (record, copy).
    template <class Pass> static void Fields(TileRec& t, Tile& c, Pass pass) {
        pass(t.fOwner, c.owner);
        pass(t.fServiceArea, c.area);
        pass(t.fRailLinks, c.rail);
        pass(t.fDevelopment, c.development);
        pass(t.fProspectedBy, c.prospected);
        pass(t.fClaim, c.claim);
        pass(t.fReserved32, c.reserved);
        pass(t.fSite, c.site);
    }
    template <class Pass> static void Fields(ProvinceRec& p, Province& c, Pass pass) {
        pass(p.fOwner, c.owner);
        pass(p.fTownLevel, c.townLevel);
        pass(p.fForts, c.forts);
        pass(p.fTurnStamp, c.stamp);
        for (std::size_t i = 0; i < c.counters.size(); ++i) pass(p.fDevelopCounters[i], c.counters[i]);
        pass(p.fMarks, c.marks);
        pass(p.fSpecialKinds, c.specials);
    }
    // Copies between the map and this copy, both ways.
    template <class Pass> void EachField(Pass pass) {
        tiles.resize(gMapMgr->fTiles.size());
        provinces.resize(gMapMgr->fProvinces.size());
        for (std::size_t i = 0; i < tiles.size(); ++i) Fields(gMapMgr->fTiles[i], tiles[i], pass);
        for (std::size_t i = 0; i < provinces.size(); ++i) Fields(gMapMgr->fProvinces[i], provinces[i], pass);
    }

    static SharedLand Take() {
        SharedLand land;
        land.EachField([](const auto& record, auto& copy) { copy = record; });
        return land;
    }
    // The map as it was taken (the receiving machine's copy before the news).
    void PutBack() const {
        SharedLand was = *this;
        was.EachField([](auto& record, const auto& copy) { record = copy; });
    }
};

// The tiles and the provinces that differ between two takes.
std::set<int> ChangedTiles(const SharedLand& a, const SharedLand& b) {
    std::set<int> changed;
    for (std::size_t i = 0; i < a.tiles.size(); ++i)
        if (!(a.tiles[i] == b.tiles[i])) changed.insert(static_cast<int>(i));
    return changed;
}
std::set<int> ChangedProvinces(const SharedLand& a, const SharedLand& b) {
    std::set<int> changed;
    for (std::size_t i = 0; i < a.provinces.size(); ++i)
        if (!(a.provinces[i] == b.provinces[i])) changed.insert(static_cast<int>(i));
    return changed;
}

// The tiles and provinces named by the news among the messages.
std::set<int> Named(const std::vector<NetMessage>& messages, int32_t kind) {
    std::set<int> named;
    for (const NetMessage& m : messages)
        if (m.kind() == kind) named.insert(m.I16(28));
    return named;
}

TileRec& At(int tile) { return *gMapMgr->GetTile(tile); }
bool Owns(int16_t power, int tile) {
    const TileRec* rec = gMapMgr->GetTile(tile);
    return rec != nullptr && rec->fOwner == power;
}
// The first tile that passes the test, -1 when none does.
int FirstTile(const std::function<bool(int)>& fits) {
    for (int tile = 0; tile < HexGrid::kTiles; ++tile)
        if (fits(tile)) return tile;
    return -1;
}
bool HoldsCapital(int tile) {
    const TileRec* rec = gMapMgr->GetTile(tile);
    return rec != nullptr && (rec->fSite & (kSiteNationalCapital | kSiteProvinceCapital)) != 0;
}
// A depot's or port's site: the tile and its neighbours on the map.
std::set<int> TownSite(int tile) {
    std::set<int> site{tile};
    for (const int16_t next : HexNeighbours(tile))
        if (next >= 0) site.insert(next);
    return site;
}

// Where a civilian works: its tile, and for a railway the tile it came from.
struct Work {
    int tile = -1;
    int target = -1;
};

struct OrderCase {
    const char* what;
    int32_t order;
    int16_t kind;
    std::function<Work()> find;
    // The tiles and provinces the news names, as the order's completion lists them (read
    // from the map after the work).
    std::function<std::set<int>(const Work&)> tiles;
    std::function<std::set<int>(const Work&)> provinces;
};

std::set<int> None(const Work&) { return {}; }
std::set<int> TheTile(const Work& w) { return {w.tile}; }

// A tile of the worker's own on which a depot or port joins a province capital that no
// service area holds yet (so the capital's province takes the turn it was served).
Work TownNextToAnUnservedCapital(bool port) {
    return {FirstTile([port](int tile) {
                if (!Owns(kWorker, tile) || At(tile).fSite != 0 || (port && !gMapMgr->HasSeaAccess(tile))) return false;
                for (const int16_t next : HexNeighbours(tile)) {
                    const TileRec* rec = gMapMgr->GetTile(next);
                    if (rec == nullptr || rec->fOwner != kWorker || rec->fServiceArea != 255 || !HoldsCapital(next)) continue;
                    const ProvinceRec* province = gMapMgr->GetProvince(rec->fProvince);
                    if (province != nullptr && province->fTurnStamp == kTurnStampNotYet) return true;
                }
                return false;
            }),
            -1};
}

std::set<int> TownTiles(const Work& w) { return TownSite(w.tile); }
std::set<int> TownCapitalProvinces(const Work& w) {
    std::set<int> provinces;
    for (const int tile : TownSite(w.tile))
        if (HoldsCapital(tile)) provinces.insert(At(tile).fProvince);
    return provinces;
}

const std::vector<OrderCase>& OrderCases() {
    static const std::vector<OrderCase> cases = {
        {"a railway: the tile it came from and its own", kCivBuildRail, kEngineerKind,
         [] {
             Work w;
             w.tile = FirstTile([&w](int tile) {
                 if (!Owns(kWorker, tile)) return false;
                 for (int d = 0; d < 6; ++d) {
                     const int16_t next = HexNeighbours(tile)[static_cast<std::size_t>(d)];
                     if (next > 0 && Owns(kWorker, next) && (At(tile).fRailLinks & HexDirectionBit(d)) == 0) {
                         w.target = next;
                         return true;
                     }
                 }
                 return false;
             });
             return w;
         },
         [](const Work& w) { return std::set<int>{w.tile, w.target}; }, None},
        {"a depot: its site, and the capitals' provinces there", kCivBuildDepot, kEngineerKind,
         [] { return TownNextToAnUnservedCapital(false); }, TownTiles, TownCapitalProvinces},
        {"a port: its site, and the capitals' provinces there", kCivBuildPort, kEngineerKind,
         [] {
             return Work{FirstTile([](int tile) {
                             return Owns(kWorker, tile) && At(tile).fSite == 0 && gMapMgr->HasSeaAccess(tile);
                         }),
                         -1};
         },
         TownTiles, TownCapitalProvinces},
        {"prospecting: the tile", kCivProspect, kProspectorKind,
         [] {
             return Work{FirstTile([](int tile) {
                             return Owns(kWorker, tile) && (At(tile).fProspectedBy & (1u << kWorker)) == 0;
                         }),
                         -1};
         },
         TheTile, None},
        {"development: the tile", kCivDevelop, kMinerKind,
         [] { return Work{FirstTile([](int tile) { return Owns(kWorker, tile); }), -1}; }, TheTile, None},
        {"a fort: the province and its capital's tile", kCivBuildFort, kEngineerKind,
         [] {
             return Work{FirstTile([](int tile) {
                             const ProvinceRec* province = gMapMgr->GetProvince(At(tile).fProvince);
                             return Owns(kWorker, tile) && province != nullptr && province->fForts < 3;
                         }),
                         -1};
         },
         [](const Work& w) {
             return std::set<int>{gMapMgr->GetProvince(At(w.tile).fProvince)->fCapitalTile};
         },
         [](const Work& w) { return std::set<int>{At(w.tile).fProvince}; }},
        {"land rights: the tile", kCivBuyLand, kDeveloperKind,
         [] {
             return Work{FirstTile([](int tile) {
                             const TileRec& rec = At(tile);
                             return rec.fOwner >= kFirstMinorId && rec.fOwner < kCountryCount && rec.fClaim == kOwnerNone;
                         }),
                         -1};
         },
         TheTile, None},
    };
    return cases;
}

class NetLandNews : public NetGameFixture {
protected:
    // A province of `power` (not its capital's) whose fibres develop at this turn's city
    // step: every tile yields cotton, the province was served six turns ago (the game is
    // at turn 6 or later) and the city's clothing factory allows a counter. -1 when the
    // power has none.
    static int ReadyToDevelop(int16_t power) {
        auto* owner = dynamic_cast<TGreatPower*>(GreatPowerObject(power));
        const TileRec* seat = owner != nullptr ? gMapMgr->GetTile(static_cast<int>(owner->CapitalTile())) : nullptr;
        if (seat == nullptr || owner->City() == nullptr) return -1;
        const int capital = seat->fProvince;
        for (int id = 0; id < kProvinceCount; ++id) {
            ProvinceRec& province = gMapMgr->fProvinces[static_cast<std::size_t>(id)];
            if (province.fOwner != power || id == capital || province.fTileCount < 2) continue;
            for (int i = 0; i < province.fTileCount && i < kProvinceTileSlots; ++i) {
                At(province.fTiles[i]).fSpecials[0] = kCotton;
                gMapMgr->SetDevelopmentLevel(province.fTiles[i], TMapMgr::kFarmClass, 2);
            }
            province.fTurnStamp = static_cast<int16_t>(TurnEngine()->TurnNumber() - 6);
            province.fTownLevel = 0;
            std::fill(std::begin(province.fDevelopCounters), std::end(province.fDevelopCounters), int16_t{0});
            owner->City()->SetBuildingLevel(kClothingFactory, 8);
            return id;
        }
        return -1;
    }
};

// Each order a civilian completes at the host: the news names the tiles and provinces the
// order lists, every one the work changed among them, and the client that takes the news
// holds what the host holds.
TEST_F(NetLandNews, ACiviliansCompletedOrderReachesTheClientsTilesAndProvinces) {
    HostTheGame();
    TCivMgr* civilians = CivMgr();
    ASSERT_NE(civilians, nullptr);
    for (const OrderCase& c : OrderCases()) {
        SCOPED_TRACE(c.what);
        const Work work = c.find();
        ASSERT_GE(work.tile, 0) << "no place for the work in this world";
        Arrived(client_); // nothing of the last case left
        const SharedLand before = SharedLand::Take();
        auto* unit = new TCivUnit();
        unit->Init(c.kind, static_cast<int16_t>(work.tile), kWorker);
        unit->SetOrder(c.order, static_cast<int16_t>(work.target));
        civilians->CompleteOrder(*unit);
        const SharedLand after = SharedLand::Take();
        const std::vector<NetMessage> news = Arrived(client_);

        const std::set<int> tiles = Named(news, kMsgTileNews);
        const std::set<int> provinces = Named(news, kMsgProvinceNews);
        EXPECT_EQ(tiles, c.tiles(work));
        EXPECT_EQ(provinces, c.provinces(work));
        const std::set<int> changedTiles = ChangedTiles(before, after);
        const std::set<int> changedProvinces = ChangedProvinces(before, after);
        EXPECT_FALSE(changedTiles.empty() && changedProvinces.empty()) << "the work changed nothing";
        EXPECT_TRUE(std::includes(tiles.begin(), tiles.end(), changedTiles.begin(), changedTiles.end()));
        EXPECT_TRUE(std::includes(provinces.begin(), provinces.end(), changedProvinces.begin(), changedProvinces.end()));

        before.PutBack(); // the client's copy
        for (const NetMessage& message : news) AtClient(message);
        EXPECT_TRUE(SharedLand::Take() == after) << "the client holds what the host holds";
    }
}

// A province develops into a town at the machine that plays its power: the host for the
// computer's, a client for its own. Its counters and town level reach the other machine,
// which takes them (the host from a client only for the client's own province).
TEST_F(NetLandNews, AProvinceThatBecomesATownIsATownAtEveryMachine) {
    struct Case {
        const char* what;
        bool atClient;
    };
    keptMode_ = gSimMgr->fNetMode;
    const int16_t keptLocal = gSimMgr->fLocalPower;
    const int16_t keptYear = gSimMgr->fYear;
    gSimMgr->fYear = 5; // turn 9 or 10
    for (const Case& c : {Case{"a computer's province, at the host", false}, Case{"a client's own province, at the client", true}}) {
        SCOPED_TRACE(c.what);
        const int16_t power = c.atClient ? kWorker : kComputer;
        TMultiplayerMgr* developer = c.atClient ? client_ : host_;
        TMultiplayerMgr* receiver = c.atClient ? host_ : client_;
        gSimMgr->fNetMode = c.atClient ? kNetClient : kNetHost;
        gSimMgr->fLocalPower = c.atClient ? kWorker : 0;
        Services().multiplayerMgr = developer;
        if (c.atClient) Become<TClientGreatPower>(kWorker, 1);
        auto* owner = dynamic_cast<TGreatPower*>(GreatPowerObject(power));
        ASSERT_NE(owner, nullptr);

        const int province = ReadyToDevelop(power);
        ASSERT_GE(province, 0);
        Arrived(receiver);
        const SharedLand before = SharedLand::Take();
        owner->DevelopProvinces();
        const SharedLand after = SharedLand::Take();
        ASSERT_EQ(after.provinces[static_cast<std::size_t>(province)].townLevel, 1) << "the province became a town";
        const std::vector<NetMessage> news = Arrived(receiver);
        EXPECT_EQ(Named(news, kMsgProvinceNews), std::set<int>{province});
        EXPECT_EQ(ChangedProvinces(before, after), std::set<int>{province});

        before.PutBack(); // the receiving machine's copy
        for (NetMessage message : news) {
            message.setSender(c.atClient ? clientId_ : host_->LocalPlayerId());
            EXPECT_EQ(receiver->HandleMessage(message), 1);
        }
        EXPECT_TRUE(SharedLand::Take() == after) << "the town level and the counters reached the other machine";
    }
    gSimMgr->fLocalPower = keptLocal;
    gSimMgr->fYear = keptYear;
}

} // namespace

} // namespace net_land_news_test
