// Speed of one world-market round: seven great powers and sixteen minors place their
// orders, the market tallies them, moves the prices, builds the deal lists and offers
// every deal (each buyer takes what it is offered at once, as a computer or a minor does).
// The nations are stand-ins answering from fixed tables, so the time is the market's own.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"

namespace {

using Table = std::array<int16_t, kCommodityCount>;

// What a stand-in nation does on the market: fixed orders, the units it offered unsold
// until someone buys, every deal offered taken whole.
template <class Base> class StandIn : public Base {
public:
    Table plan{};    // the orders of every round
    Table offered{}; // the units offered of every round
    Table orders{};
    Table unsold{};

    void Restock() {
        orders = plan;
        unsold = offered;
    }
    int16_t GetTradeOrder(int16_t c) override { return orders[static_cast<size_t>(c)]; }
    int16_t GetStock(int16_t c) override { return offered[static_cast<size_t>(c)]; }
    int16_t GetAmtUnsold(int16_t c) override { return unsold[static_cast<size_t>(c)]; }
    int16_t GetCargoCapacityLeft() override { return 1000; }
    void PurchaseItem(int16_t c, int16_t units, int32_t /*price*/) override {
        if (units < 0) unsold[static_cast<size_t>(c)] = static_cast<int16_t>(unsold[static_cast<size_t>(c)] + units);
    }
    int16_t ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t c) override {
        TradeMgr()->ExecuteDeal(this->Id(), seller, units, price, c, true, false);
        return 0;
    }
};

class StandInPower : public StandIn<TGreatPower> {
public:
    void PrepareTradeOrders() override {}
    void SetTradeOrders() override {}
    void ChooseTradePartners() override {}
    void ClearTradeOrder(int16_t c) override { orders[static_cast<size_t>(c)] = 0; }
    void ClearTradeOrders() override {}
};

class StandInMinor : public StandIn<TMinor> {
public:
    void PrepareTradeOffers() override {}
    void ReviewOffers() override {}
};

// Seven great powers and sixteen minors with orders spread over every commodity, a
// diplomacy manager of a new game and the market, installed as the running game's.
struct BenchMarket {
    BenchMarket() {
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            auto* power = new StandInPower();
            power->Init(g, 0);
            for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
                const int pick = (g + c) % 3;
                const auto units = static_cast<int16_t>(5 + (g * c) % 20);
                if (pick == 0) power->offered[static_cast<size_t>(c)] = units;
                power->plan[static_cast<size_t>(c)] = pick == 0 ? units : pick == 1 ? kBuyBid : int16_t{0};
            }
            powers[static_cast<size_t>(g)] = power;
            SetCountryObject(g, power);
        }
        for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
            auto* minor = new StandInMinor();
            minor->InitMinor(m);
            for (int16_t c = kCotton; c <= kCannedFood; ++c) {
                if ((m + c) % 2 == 0) {
                    const auto units = static_cast<int16_t>(3 + (m + c) % 10);
                    minor->offered[static_cast<size_t>(c)] = units;
                    minor->plan[static_cast<size_t>(c)] = units;
                }
            }
            for (int16_t c = kClothing; c <= kArms; ++c) {
                if ((m + c) % 3 == 0) minor->plan[static_cast<size_t>(c)] = kBuyBid;
            }
            minors[static_cast<size_t>(m - kFirstMinorId)] = minor;
            SetCountryObject(m, minor);
        }
        auto* diplomacy = new TDiplomacyMgr();
        diplomacy->Init();
        diplomacy->InitNewGame();
        SetGameManager(GameManagerKind::kDiplomacy, diplomacy);
        SetGameManager(GameManagerKind::kTrade, new TTradeMgr());
    }
    ~BenchMarket() {
        ReplaceGameManager(GameManagerKind::kTrade, nullptr);
        ReplaceGameManager(GameManagerKind::kDiplomacy, nullptr);
        for (int id = 0; id < kCountryCount; ++id) FreeCountryObject(id);
    }
    void Restock() {
        for (StandInPower* power : powers) power->Restock();
        for (StandInMinor* minor : minors) minor->Restock();
    }

    std::array<StandInPower*, kFirstMinorId> powers{};
    std::array<StandInMinor*, kMinorCount> minors{};
};

void BM_TradeRound(benchmark::State& state) {
    BenchMarket game;
    TTradeMgr& market = *TradeMgr();
    int32_t deals = 0;
    for (auto _ : state) {
        game.Restock();
        market.ResetRound();
        market.CollectOffers();
        market.CollectMinorRevisions();
        market.TallyGreatPowerOffers();
        market.UpdatePrices();
        market.CalculateDealOrder();
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) deals += market.Deals(c).GetCount();
        benchmark::DoNotOptimize(market.BeginResolution());
    }
    state.counters["deals"] = benchmark::Counter(deals, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TradeRound)->Unit(benchmark::kMicrosecond);

} // namespace
