// Money and goods over whole turns of the economy: seven great powers and sixteen minor
// nations on land of their own, with cities holding stock and production orders, a few
// production tasks, civilians at paid work and market orders that trade between powers and
// with the minors. Each step of the turn runs as the engine runs it; around it the test
// counts every power's cash and, per commodity, its warehouse with the goods its orders
// hold, and the change must be exactly what the step's rules make or spend (deliveries,
// products, inputs used up, the meal, costs and refunds), which the test works out from
// what it sees. Trades must net to nothing: money paid is money received, goods sold are
// goods bought, minor nations included.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "NationsGame.h"
#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "economy/Tables.h"
#include "economy/Task.h"
#include "economy/TradeMgr.h"
#include "engine/GameWorldHooks.h"
#include "framework/Ids.h"
#include "map/CivMgr.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Unit.h"

namespace economy_conservation_test {

namespace {

using Goods = std::array<int64_t, kCommodityCount>;

constexpr int16_t kLocal = 0; // the power played here
constexpr int16_t kFoods[] = {kCannedFood, kGrain, kProduce, kFish, kLivestock};
constexpr int32_t kRailOnOpenLand = 100;
constexpr int32_t kDepotPrice = 2000;
constexpr int32_t kGemsValue = 500;
constexpr int32_t kGoldValue = 200;

bool IsFood(int16_t c) { return std::find(std::begin(kFoods), std::end(kFoods), c) != std::end(kFoods); }

std::string Named(int16_t c) { return kOrderNames[static_cast<size_t>(c)]; }

// A power's money and goods: its cash; per commodity its warehouse and what its production
// orders hold of it.
struct Holdings {
    int64_t cash = 0;
    Goods goods{};
};

Holdings HoldingsOf(const TGreatPower& power) {
    Holdings held;
    held.cash = power.Cash();
    const TCity* city = power.City();
    if (city == nullptr) return held;
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        int64_t& total = held.goods[static_cast<size_t>(c)];
        total = city->Stock(c);
        for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
            if (const TProductionOrder* order = city->Order(kind)) total += order->Held(c);
        }
    }
    return held;
}

// What one step's rules made (positive) or used up (negative) for one power. The meal
// feeds the workers on any food when their own ration runs short, so the five foods are
// then balanced as one: they lose `eaten` over what the other rules say.
struct Made {
    int64_t cash = 0;
    Goods goods{};
    bool meal = false;
    int64_t eaten = 0;
};

// Each order's quantity and held goods, read before a step.
struct OrderState {
    std::array<int16_t, kOrderKindCount> quantity{};
    std::array<Goods, kOrderKindCount> held{};
};

OrderState OrdersOf(const TCity& city) {
    OrderState state;
    for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
        const TProductionOrder* order = city.Order(kind);
        if (order == nullptr) continue;
        state.quantity[static_cast<size_t>(kind)] = order->Quantity();
        for (int16_t c = 0; c < kCommodityCount; ++c) state.held[static_cast<size_t>(kind)][static_cast<size_t>(c)] = order->Held(c);
    }
    return state;
}

// What changing order quantities from `before` to what they are now costs: training and
// recruits pay cash (goods and workers go into the order); a shipyard slot spends its
// materials at once.
void AddOrderSpending(const TCity& city, const OrderState& before, Made& made) {
    for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
        const TProductionOrder* order = city.Order(kind);
        if (order == nullptr) continue;
        const int d = order->Quantity() - before.quantity[static_cast<size_t>(kind)];
        if (d == 0) continue;
        const auto product = static_cast<size_t>(order->Product());
        if (kind == kOrderTrained) made.cash -= int64_t{100} * d;
        if (kind == kOrderProfessionals) made.cash -= int64_t{1000} * d;
        if (kind >= kFirstUnitOrder && kind < kFirstCivilianOrder) made.cash -= int64_t{kUnitCosts[product].cash} * d;
        if (kind >= kFirstCivilianOrder && kind <= kLastCivilianOrder) made.cash -= int64_t{kCivilianCosts[product].cash} * d;
        if (kind >= kFirstShipOrder && kind <= kLastShipOrder) {
            for (int row = 0; row < kShipMaterialCount; ++row) {
                made.goods[static_cast<size_t>(kShipMaterialGoods[static_cast<size_t>(row)])] -=
                    int64_t{kShipMaterials[static_cast<size_t>(row)][product]} * d;
            }
        }
    }
}

// The change of one power's holdings over a step against what the rules made of it.
void ExpectBalanced(const std::string& step, int16_t power, const Holdings& before, const Holdings& after,
                    const Made& made) {
    const std::string where = step + ", power " + std::to_string(power);
    EXPECT_EQ(after.cash - before.cash, made.cash) << where << ": money";
    int64_t foodChange = 0;
    int64_t foodMade = -made.eaten;
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        const auto i = static_cast<size_t>(c);
        const int64_t change = after.goods[i] - before.goods[i];
        if (made.meal && IsFood(c)) {
            foodChange += change;
            foodMade += made.goods[i];
            continue;
        }
        EXPECT_EQ(change, made.goods[i]) << where << ": " << Named(c);
    }
    if (made.meal) {
        EXPECT_EQ(foodChange, foodMade) << where << ": the foods";
    }
}

// One deal as a great power noted it: seller, buyer, commodity, units, price.
using Deal = std::tuple<int16_t, int16_t, int16_t, int16_t, int16_t>;

class EconomyConservation : public NationsGame {
protected:
    void TearDown() override { RemoveGameWorldHooks(); }

    void SetUp() override {
        h.Sim().SetDifficulty(1);
        BuildLandedGame();
        h.Sim().CreateViewMgr();
        h.Sim().fYear = 1; // no council vote after the military phase
        SetProgramManager(ProgramManagerKind::kMacView, new SpyManager("macview", h.services.log, 500));
        civ = new TCivMgr();
        ReplaceGameManager(GameManagerKind::kCivilian, civ);
        InstallGameWorldHooks(); // the civilians' work takes effect through the game's hooks
        // Around every capital (province 100 + id, first tile 16 x province): gold and coal
        // on the capital's tile, gems and grain on the next, each worked at the first level.
        for (int16_t id = 0; id < kCountryCount; ++id) {
            const int capital = (100 + id) * 16;
            for (const auto& [tile, first, second] : {std::tuple{capital, kGold, kCoal}, std::tuple{capital + 1, kGems, kGrain}}) {
                TileRec& rec = *gMapMgr->GetTile(tile);
                rec.fSpecials[0] = static_cast<uint8_t>(first);
                rec.fSpecials[1] = static_cast<uint8_t>(second);
                gMapMgr->SetDevelopmentLevel(tile, TMapMgr::kMineClass, 1);
                gMapMgr->SetDevelopmentLevel(tile, TMapMgr::kFarmClass, 1);
            }
        }
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            ASSERT_NE(GreatPowerCountry(g), nullptr) << g;
            GreatPowerCountry(g)->EstablishCapital(-1, 0);
        }
        for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) ASSERT_NE(MinorCountry(m), nullptr) << m;
        // Mines in minor nations worked for great powers, which earn from what they yield.
        for (const auto& [minor, special, claimant] : {std::tuple{8, kIron, 4}, std::tuple{9, kGems, 6},
                                                       std::tuple{10, kCoal, 1}, std::tuple{11, kGold, 0}}) {
            const int tile = (100 + minor) * 16 + 2;
            TileRec& rec = *gMapMgr->GetTile(tile);
            rec.fSpecials[0] = static_cast<uint8_t>(special);
            rec.fClaim = static_cast<uint8_t>(claimant);
            gMapMgr->SetDevelopmentLevel(tile, TMapMgr::kMineClass, 2);
            DiplomacyMgr()->SetRelation(static_cast<int16_t>(minor), static_cast<int16_t>(claimant), 200);
        }
        // The computer powers the player asks for goods stand at 255 toward it: they never
        // put goods aside for it (that the market sells them goods conjured up for the
        // purpose is the computer players' own rule, tested with them).
        for (int16_t g = 1; g < kFirstMinorId; ++g) DiplomacyMgr()->SetRelation(kLocal, g, kRelationSelf);
        // Finished goods cheap enough for the minors to bid for them.
        for (const int16_t good : {kClothing, kFurniture, kHardware, kArms}) TradeMgr()->SetPrice(good, 200);
        h.services.tradeDealAnswer = true;
        h.services.questionAnswer = true;
        for (int16_t g = 0; g < kFirstMinorId; ++g) FixInputs(*GreatPowerCountry(g));
        h.services.TakeLog();
    }

    static TCity& CityOf(int16_t g) { return *GreatPowerCountry(g)->City(); }

    // The same start for every power, varied a little by its id.
    static void FixInputs(TGreatPower& power) {
        const int16_t g = power.Id();
        TCity& city = *power.City();
        // Food for the workers' meals of three turns, but produce for one or two.
        constexpr std::array<int16_t, kCommodityCount> kStock = {10, 10, 30, 12, 12, 6, 8,  12, 14, 12, 16, 16,
                                                                 8,  8,  8,  8,  10, 70, 12, 0,  40, 3,  2};
        for (int16_t c = 0; c < kCommodityCount; ++c) city.SetStock(c, static_cast<int16_t>(kStock[static_cast<size_t>(c)] + g));
        for (const int16_t mill : {kTextileMill, kSteelMill, kLumberMill}) city.SetBuildingLevel(mill, 6);
        for (const int16_t factory : {kClothingFactory, kFactory, kFurnitureFactory}) city.SetBuildingLevel(factory, 3);
        city.Population()->SetWorkers(static_cast<int16_t>(16 + g), 8, 6);
        city.fShipCounts[2] = 10; // cargo 40
        power.SetCash(power.IsHuman() ? 500000 : 60000 + 1000 * g);
        // Every supply moved to the capital, but for odd powers the first one is left to a
        // task to bring in.
        power.ComputeTransportSupply();
        bool leftOne = g % 2 == 0;
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            if (!leftOne && power.Supply(c) > 0) {
                leftOne = true;
                power.SetTransport(c, 0);
                AddTask(city, c, power.Supply(c));
                continue;
            }
            power.SetTransport(c, power.Supply(c));
        }
        // Trade: the player buys raw materials, food and steel and sells finished goods;
        // the computer powers offer steel, lumber and finished goods.
        power.PrepareTradeOrders();
        if (power.IsHuman()) {
            for (const int16_t c : {kCotton, kWool, kTimber, kCoal, kIron, kCannedFood, kSteel, kLumber}) {
                power.SetBuyBid(c, kBuyBid);
            }
            for (const int16_t good : {kClothing, kFurniture, kHardware, kArms}) power.SetBuyBid(good, 3);
        } else {
            for (const int16_t c : {kSteel, kLumber, kClothing, kHardware}) power.SetBuyBid(c, 2);
        }
        power.SaveTradeOrders();
        // Tasks of the computer's kind: steel, a recruit.
        if (g % 3 == 1) AddTask(city, kSteel, 3);
        if (g % 3 == 2) AddTask(city, kFirstUnitOrder, 1);
    }

    static void AddTask(TCity& city, int16_t item, int16_t amount) {
        auto* task = new TCityTask();
        task->InitCityTask(item, &city, amount);
        city.fTasks->AddTask(task);
    }

    // --- the steps --------------------------------------------------------------------------

    std::array<Holdings, kFirstMinorId> Snapshot() const {
        std::array<Holdings, kFirstMinorId> all{};
        for (int16_t g = 0; g < kFirstMinorId; ++g) all[static_cast<size_t>(g)] = HoldingsOf(*GreatPowerCountry(g));
        return all;
    }

    void ExpectAllBalanced(const std::string& step, const std::array<Holdings, kFirstMinorId>& before,
                           const std::array<Made, kFirstMinorId>& made) const {
        const auto after = Snapshot();
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const auto i = static_cast<size_t>(g);
            ExpectBalanced(step, g, before[i], after[i], made[i]);
        }
    }

    // One step of the phase machine, balanced as above.
    void StepBalanced(const std::string& step, int32_t phase, const std::array<Holdings, kFirstMinorId>& before,
                      const std::array<Made, kFirstMinorId>& made) {
        h.Sim().fPhase = phase;
        h.Step();
        ExpectAllBalanced(step, before, made);
    }

    // The player's part of the turn: every power sets its production orders (one recruit
    // ordered twice and then once); the local power's engineer works and cancels work.
    void PlaceOrders(int turn) {
        const std::string step = "turn " + std::to_string(turn) + ", the orders";
        const auto before = Snapshot();
        std::array<Made, kFirstMinorId> made{};
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            TCity& city = CityOf(g);
            const OrderState orders = OrdersOf(city);
            const std::pair<int16_t, int16_t> plan[] = {
                {kLumber, 1}, {kSteel, 2}, {kFabric, 1}, {kClothing, 1}, {kHardware, 1}, {kCannedFood, 2},
                {kOrderTrained, 1}, {kFirstCivilianOrder + 2, 1}, {kFirstShipOrder, 1}, {kOrderTransportCap, 1},
                {kOrderPower, 6}, {kOrderNewPop, 1}, {kFirstUnitOrder, 2}, {kFirstExpansionOrder + kLumberMill, 1},
            };
            for (const auto& [kind, quantity] : plan) city.Order(kind)->SetQuantity(quantity);
            city.Order(kFirstUnitOrder)->SetQuantity(1); // one recruit taken back
            AddOrderSpending(city, orders, made[static_cast<size_t>(g)]);
        }
        TCivUnit* engineer = CivilianOf(kLocal, kEngineerKind);
        ASSERT_NE(engineer, nullptr) << step;
        civ->SelectUnit(engineer, false);
        const int16_t here = engineer->Location();
        if (turn == 2) {
            // A depot ordered and called off: paid, then refunded.
            h.services.constructionChoice = MakeId("rail");
            const int32_t cash = GreatPowerCountry(kLocal)->Cash();
            ASSERT_TRUE(civ->EngineerBuild(here)) << step;
            EXPECT_EQ(GreatPowerCountry(kLocal)->Cash(), cash - kDepotPrice) << step;
            h.services.civilianReportAnswer = MakeId("canc");
            civ->CancelOrder(*engineer);
            h.services.civilianReportAnswer = IViewMgr::kCivilianReportKept;
            EXPECT_EQ(engineer->Order(), kCivAwaitingOrders) << step;
        } else {
            // A railway onto the next tile of open land.
            const int16_t next = static_cast<int16_t>(here + 1);
            ASSERT_EQ(gMapMgr->GetTile(next)->fOwner, kLocal) << step;
            ASSERT_TRUE(civ->EngineerBuild(next)) << step;
            made[kLocal].cash -= kRailOnOpenLand;
        }
        ExpectAllBalanced(step, before, made);
    }

    // The local power and powers 2 and 5 all buy the land rights of one tile of minor 7
    // (worth 2000 with its gold), power 2 standing best with the minor.
    void BidForLand() {
        const int16_t land = static_cast<int16_t>((100 + kFirstMinorId) * 16 + 1);
        gMapMgr->GetTile(land)->fSpecials[0] = kGold;
        DiplomacyMgr()->SetRelation(kFirstMinorId, kLocal, 100);
        DiplomacyMgr()->SetRelation(kFirstMinorId, 2, 150);
        DiplomacyMgr()->SetRelation(kFirstMinorId, 5, 120);
        const auto before = Snapshot();
        std::array<Made, kFirstMinorId> made{};
        for (const int16_t g : {kLocal, int16_t{2}, int16_t{5}}) {
            auto* developer = new TCivUnit();
            developer->Init(kDeveloperKind, land, g);
            civ->SelectUnit(developer, false);
            ASSERT_TRUE(civ->OrderBuyLand(land)) << g;
            made[static_cast<size_t>(g)].cash -= gMapMgr->LandPrice(land);
        }
        ExpectAllBalanced("the land bids", before, made);
    }

    // The trade phase as the engine runs it, the player taking every deal it is offered
    // (the trade screen's part).
    void Trade(int turn) {
        const std::string step = "turn " + std::to_string(turn) + ", the market";
        const auto before = Snapshot();
        std::array<std::array<int16_t, kCommodityCount>, kFirstMinorId> tradedBefore{};
        std::array<int64_t, kFirstMinorId> ledgerBefore{};
        std::array<int32_t, kCountryCount> minorCash{};
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const TGreatPower& power = *GreatPowerCountry(g);
            ledgerBefore[static_cast<size_t>(g)] = power.LedgerIncome();
            for (int16_t c = 0; c < kCommodityCount; ++c) tradedBefore[static_cast<size_t>(g)][static_cast<size_t>(c)] = power.Traded(c);
        }
        for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) minorCash[static_cast<size_t>(m)] = MinorCountry(m)->Cash();

        ASSERT_TRUE(RunTradePhaseTakingEveryDeal()) << step;

        // Every deal as its great powers noted it.
        std::map<Deal, int> soldTo;   // noted by a seller that is a great power
        std::map<Deal, int> boughtOf; // noted by a buyer that is a great power
        std::array<Made, kFirstMinorId> made{};
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const TGreatPower& power = *GreatPowerCountry(g);
            Made& mine = made[static_cast<size_t>(g)];
            mine.cash = power.LedgerIncome() - ledgerBefore[static_cast<size_t>(g)];
            ledger += mine.cash;
            for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
                int64_t net = 0;
                int16_t kind = 0, units = 0, partner = 0, price = 0;
                for (int32_t i = 1; power.GetTradeNotice(c, i, kind, units, partner, price); ++i) {
                    if (units <= 0) continue; // an offer turned down
                    if (kind == kTradeNoticeSold) {
                        ++soldTo[Deal{g, partner, c, units, price}];
                        mine.cash += int64_t{units} * price;
                        net -= units;
                    } else {
                        ++boughtOf[Deal{partner, g, c, units, price}];
                        mine.cash -= int64_t{units} * price;
                        net += units;
                    }
                }
                EXPECT_EQ(power.Traded(c) - tradedBefore[static_cast<size_t>(g)][static_cast<size_t>(c)], net)
                    << step << ", power " << g << ": the " << Named(c) << " traded against the deals noted";
            }
        }
        // Between great powers both sides noted the same deal; with a minor nation its
        // sales and purchases match the great powers' deals with it.
        std::map<std::pair<int16_t, int16_t>, int64_t> withMinors; // (minor, commodity) -> units it sold
        // The deals of one side between great powers; those with a minor count for it.
        const auto split = [&](const std::map<Deal, int>& noted, bool bySeller) {
            std::map<Deal, int> betweenPowers;
            for (const auto& [deal, count] : noted) {
                const auto& [seller, buyer, c, units, price] = deal;
                const int16_t partner = bySeller ? buyer : seller;
                if (IsGreatPowerId(partner)) {
                    betweenPowers[deal] = count;
                } else {
                    withMinors[{partner, c}] += (bySeller ? -1 : 1) * int64_t{units} * count;
                }
            }
            return betweenPowers;
        };
        EXPECT_EQ(split(soldTo, true), split(boughtOf, false))
            << step << ": the deals between great powers (seller, buyer, commodity, units, price) as the "
            << "sellers and as the buyers noted them";
        for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
            const TMinor& minor = *MinorCountry(m);
            EXPECT_EQ(minor.Cash(), minorCash[static_cast<size_t>(m)]) << step << ", minor " << m << ": money";
            for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
                int64_t sold = -minor.Sold(c);
                if (minor.Wanted1() == c) sold -= minor.Bought1();
                if (minor.Wanted2() == c) sold -= minor.Bought2();
                const int64_t expected = withMinors[{m, c}];
                EXPECT_EQ(sold, expected) << step << ", minor " << m << ": " << Named(c);
            }
        }
        for (const auto& [deal, count] : soldTo) (IsGreatPowerId(std::get<1>(deal)) ? dealsBetweenPowers : dealsWithMinors) += count;
        for (const auto& [deal, count] : boughtOf) dealsWithMinors += IsGreatPowerId(std::get<0>(deal)) ? 0 : count;
        ExpectAllBalanced(step, before, made); // the goods wait in the deals until settlement
    }

    // The civilian phase: timed work counts down and competing land purchases are settled,
    // every bid but the one of the power the minor likes best refunded.
    void Civilians(int turn) {
        const std::string step = "turn " + std::to_string(turn) + ", the civilians";
        const auto before = Snapshot();
        std::array<Made, kFirstMinorId> made{};
        std::map<int16_t, std::vector<const TCivUnit*>> bids;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const TList& list = GreatPowerCountry(g)->Civilians();
            for (int32_t i = 1; i <= list.GetCount(); ++i) {
                const auto& unit = dynamic_cast<const TCivUnit&>(*list.At(i));
                if (unit.Kind() == kDeveloperKind && unit.Order() == kCivBuyLand) bids[unit.Location()].push_back(&unit);
            }
        }
        for (const auto& [tile, onTile] : bids) {
            if (onTile.size() < 2) continue;
            const int16_t owner = gMapMgr->GetTile(tile)->fOwner;
            const auto standing = [&](const TCivUnit* bid) { return DiplomacyMgr()->Relation(owner, bid->Owner()); };
            const TCivUnit* best = *std::max_element(onTile.begin(), onTile.end(), [&](const TCivUnit* a, const TCivUnit* b) {
                return standing(a) < standing(b);
            });
            for (const TCivUnit* bid : onTile) {
                if (bid != best) made[static_cast<size_t>(bid->Owner())].cash += gMapMgr->LandPrice(tile);
            }
            landWinners[tile] = best->Owner();
        }
        StepBalanced(step, kPhEverybodyDoCivilians, before, made);
    }

    // After the military phase the turn's trades reach the warehouses.
    void Settle(int turn) {
        const std::string step = "turn " + std::to_string(turn) + ", the settlement";
        const auto before = Snapshot();
        std::array<Made, kFirstMinorId> made{};
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                made[static_cast<size_t>(g)].goods[static_cast<size_t>(c)] = GreatPowerCountry(g)->Traded(c);
            }
        }
        StepBalanced(step, kPhAfterMilitary, before, made);
    }

    // The interior minister's tasks push orders and bring raw materials in by rail: what a
    // task brings in arrives at once and raises the allotment, which the city phase then
    // delivers as well.
    void RunTasks(int turn) {
        const std::string step = "turn " + std::to_string(turn) + ", the tasks";
        const auto before = Snapshot();
        std::array<Made, kFirstMinorId> made{};
        std::array<OrderState, kFirstMinorId> orders{};
        std::array<std::array<int16_t, kCommodityCount>, kFirstMinorId> transport{};
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            orders[static_cast<size_t>(g)] = OrdersOf(CityOf(g));
            for (int16_t c = 0; c < kCommodityCount; ++c) transport[static_cast<size_t>(g)][static_cast<size_t>(c)] = GreatPowerCountry(g)->GetTransport(c);
            CityOf(g).fTasks->RunTasks();
        }
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            Made& mine = made[static_cast<size_t>(g)];
            AddOrderSpending(CityOf(g), orders[static_cast<size_t>(g)], mine);
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                const int moved = GreatPowerCountry(g)->GetTransport(c) - transport[static_cast<size_t>(g)][static_cast<size_t>(c)];
                mine.goods[static_cast<size_t>(c)] += moved;
                broughtIn += moved;
            }
        }
        ExpectAllBalanced(step, before, made);
    }

    // The city phase: recruits and ships complete, the rail delivers (gems and gold sold at
    // once), orders complete and take their inputs again, the workers eat. Balanced exactly
    // for the player's power.
    void CityPhase(int turn) {
        const std::string step = "turn " + std::to_string(turn) + ", the city phase";
        const auto before = Snapshot();
        std::array<OrderState, kFirstMinorId> orders{};
        std::array<Made, kFirstMinorId> made{};
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const TCity& city = CityOf(g);
            const auto i = static_cast<size_t>(g);
            orders[i] = OrdersOf(city);
            Made& mine = made[i];
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                const auto k = static_cast<size_t>(c);
                mine.goods[k] += city.fIncoming[k];
                if (!GreatPowerCountry(g)->IsHuman()) mine.goods[k] += city.fAutoDelivery[k];
            }
            // The warehouse keeps only the gems and gold that arrive.
            mine.goods[kGems] -= city.Stock(kGems);
            mine.goods[kGold] -= city.Stock(kGold);
        }
        h.Sim().fPhase = kPhEverybodyDoCity;
        h.Step();
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const TGreatPower& power = *GreatPowerCountry(g);
            const TCity& city = *power.City();
            const auto i = static_cast<size_t>(g);
            Made& mine = made[i];
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                const int16_t delivered = power.GetTransport(c);
                mine.goods[static_cast<size_t>(c)] += delivered;
                delivery += delivered;
            }
            mine.cash += int64_t{kGemsValue} * power.GetTransport(kGems) + int64_t{kGoldValue} * power.GetTransport(kGold);
            // Every order spends what it held on its product; a shipyard slot that builds
            // nothing gives its goods back.
            for (int16_t kind = 0; kind < kOrderKindCount; ++kind) {
                const auto k = static_cast<size_t>(kind);
                const int16_t q = orders[i].quantity[k];
                if (kind >= kFirstShipOrder && kind <= kLastShipOrder && q == 0) continue;
                for (int16_t c = 0; c < kCommodityCount; ++c) mine.goods[static_cast<size_t>(c)] -= orders[i].held[k][static_cast<size_t>(c)];
                if (kind == kCannedFood || (kind >= kFabric && kind <= kArms)) { // makes the commodity of its kind
                    mine.goods[k] += q;
                    products += q;
                }
            }
            // The meal: grain for half the workers, produce and meat for a quarter each; a
            // ration missing from every food is a worker starved.
            const int64_t starved = city.fStarved;
            const int64_t fed = city.Population()->fWorkers + starved;
            mine.meal = true;
            mine.eaten = (fed + 1) / 2 + (fed + 2) / 4 + fed / 4 - starved;
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                EXPECT_LT(city.Stock(c), kWarehouseCap) << step << ", power " << g << ": " << Named(c)
                                                        << " reached the warehouse's cap";
            }
        }
        // A computer power's city turn is its interior minister's (brought in by rail,
        // orders of its own choosing, the recruits completed at once), tested with the
        // minister: here its goods only stay whole; the powers the plain city turn runs
        // balance exactly.
        const auto after = Snapshot();
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            const auto i = static_cast<size_t>(g);
            if (GreatPowerCountry(g)->IsHuman()) {
                ExpectBalanced(step, g, before[i], after[i], made[i]);
                continue;
            }
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                EXPECT_GE(after[i].goods[static_cast<size_t>(c)], 0) << step << ", power " << g << ": " << Named(c);
            }
        }
    }

    TCivUnit* CivilianOf(int16_t g, int16_t kind) {
        TList& list = GreatPowerCountry(g)->Civilians();
        for (int32_t i = 1; i <= list.GetCount(); ++i) {
            auto* unit = dynamic_cast<TCivUnit*>(list.At(i));
            if (unit != nullptr && unit->Kind() == kind) return unit;
        }
        return nullptr;
    }

    TCivMgr* civ = nullptr;
    // What the turns did, so a test can tell that each kind of work took place.
    int dealsWithMinors = 0;
    int dealsBetweenPowers = 0;
    int64_t ledger = 0; // what the minors paid the great powers working their mines
    int broughtIn = 0;
    int delivery = 0;
    int products = 0;
    std::map<int16_t, int16_t> landWinners;
};

// The market alone, three rounds of it with the settlement after each: the deals net to
// nothing between the powers and with the minors.
TEST_F(EconomyConservation, MarketRoundsMoveMoneyAndGoodsOnlyBetweenTheirParties) {
    for (int turn = 1; turn <= 3; ++turn) {
        Trade(turn);
        Settle(turn);
    }
    EXPECT_GT(dealsWithMinors, 0);
    EXPECT_GT(dealsBetweenPowers, 0);
    EXPECT_GT(ledger, 0);
}

// Orders, tasks and the city phase three times: goods and money change only by what is
// delivered, made, used up and eaten, and by what the orders cost.
TEST_F(EconomyConservation, CityTurnsChangeOnlyByDeliveriesProductsInputsAndTheMeal) {
    for (int turn = 1; turn <= 3; ++turn) {
        PlaceOrders(turn);
        RunTasks(turn);
        CityPhase(turn);
    }
    EXPECT_GT(broughtIn, 0);
    EXPECT_GT(delivery, 0);
    EXPECT_GT(products, 0);
}

// Three powers buy the same land in one turn: all pay, and the civilian phase gives the land
// to the one the minor likes best (not the last to come) and refunds the others; the
// player, one of them, hears of it next turn.
TEST_F(EconomyConservation, CompetingLandPurchasesRefundEveryBidButTheBest) {
    BidForLand();
    Civilians(1);
    ASSERT_EQ(landWinners.size(), 1U);
    const auto& [land, winner] = *landWinners.begin();
    EXPECT_EQ(winner, 2);
    EXPECT_EQ(gMapMgr->GetTile(land)->fClaim, 2);
    EXPECT_EQ(GreatPowerCountry(kLocal)->TurnStartEventCount(), 1);
}

// An order set and then taken back in the same turn gives back every good and every coin
// it took, whatever its kind.
TEST_F(EconomyConservation, OrdersTakenBackGiveBackAllTheyTook) {
    const std::pair<int16_t, int16_t> orders[] = {
        {kLumber, 2}, {kSteel, 3}, {kFabric, 3}, {kClothing, 2}, {kArms, 1}, {kCannedFood, 3},
        {kOrderTrained, 2}, {kOrderProfessionals, 1}, {kFirstUnitOrder + 3, 2}, {kFirstCivilianOrder + 4, 1},
        {kFirstShipOrder + 1, 1}, {kOrderTransportCap, 2}, {kOrderPower, 7}, {kOrderNewPop, 1},
        {kFirstExpansionOrder + kSteelMill, 2},
    };
    for (const int16_t g : {kLocal, int16_t{2}}) {
        TCity& city = CityOf(g);
        city.SetStock(kWool, 1); // fabric then takes most of its fibre from cotton
        for (const auto& [kind, quantity] : orders) {
            const std::string what = "power " + std::to_string(g) + ", order " + kOrderNames[static_cast<size_t>(kind)];
            const Holdings before = HoldingsOf(*GreatPowerCountry(g));
            const int16_t was = city.Order(kind)->Quantity();
            ASSERT_TRUE(city.Order(kind)->SetQuantity(static_cast<int16_t>(was + quantity))) << what;
            ASSERT_TRUE(city.Order(kind)->SetQuantity(was)) << what;
            ExpectBalanced(what, g, before, HoldingsOf(*GreatPowerCountry(g)), Made{});
        }
    }
}

// The cannery takes its meat from livestock and then from fish, but gives any meat back as
// livestock: taken back, an order that held fish turns it into livestock, and nothing more.
TEST_F(EconomyConservation, TakingBackTheCanneryGivesItsFishBackAsLivestock) {
    TCity& city = CityOf(kLocal);
    city.SetStock(kLivestock, 1);
    city.SetStock(kFish, 5);
    const Holdings before = HoldingsOf(*GreatPowerCountry(kLocal));
    TProductionOrder& cannery = *city.Order(kCannedFood);
    ASSERT_TRUE(cannery.SetQuantity(6)); // three canning units: one livestock, two fish
    ASSERT_EQ(cannery.Held(kFish), 2);
    ASSERT_TRUE(cannery.SetQuantity(0));
    Made made;
    made.goods[kFish] = -2;
    made.goods[kLivestock] = 2;
    ExpectBalanced("the cannery taken back", kLocal, before, HoldingsOf(*GreatPowerCountry(kLocal)), made);
}

// Every step of three whole turns in the engine's order.
TEST_F(EconomyConservation, ThreeTurnsKeepMoneyAndGoodsButForWhatTheRulesMakeAndSpend) {
    BidForLand();
    for (int turn = 1; turn <= 3; ++turn) {
        PlaceOrders(turn);
        Trade(turn);
        Civilians(turn);
        Settle(turn);
        RunTasks(turn);
        CityPhase(turn);
    }
    EXPECT_GT(dealsWithMinors, 0);
    EXPECT_GT(dealsBetweenPowers, 0);
    EXPECT_GT(broughtIn, 0);
    EXPECT_GT(delivery, 0);
    EXPECT_GT(products, 0);
    EXPECT_GT(ledger, 0);
    EXPECT_EQ(landWinners.size(), 1U);
}

} // namespace

} // namespace economy_conservation_test
