// The six foreign-minister personalities: their early-turn consulates, import priorities,
// bids and offers, and what each takes of an offered deal that no please-buy wish covers.

#include <algorithm>
#include <array>

#include "ai/AutoGreatPower.h"
#include "ai/ForeignMinister.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "economy/ShortMath.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"
#include "framework/Random.h"
#include "framework/Stream.h"

// Gives each computer foreign minister its trading character: what it wants to import, what it
// puts up for sale and how much of an offered deal it accepts. ChooseImportPriorities picks
// commodities by oil knowledge, stocks, prices or a random draw and then hands over to the base
// class. PlaceBids turns the priorities into buy bids through PlaceImportBids and adds sale
// offers, which Offer caps at the stock. BuyUnasked answers single offers within the free cargo
// and, for some personalities, within an allowance that the first offer of a raw commodity in a
// turn sets anew. That allowance lasts from one offer to the next, so the order in which offers
// arrive changes the amounts taken.
KV_IMPLEMENT_CLASS(TArmsForeignMinister, TForeignMinister)
KV_IMPLEMENT_CLASS(TTraderForeignMinister, TForeignMinister)
KV_IMPLEMENT_CLASS(TTextileForeignMinister, TForeignMinister)
KV_IMPLEMENT_CLASS(TDiplomatForeignMinister, TForeignMinister)
KV_IMPLEMENT_CLASS(TVennetForeignMinister, TForeignMinister)
KV_IMPLEMENT_CLASS(TOrskForeignMinister, TForeignMinister)

namespace {

// The finished goods the personalities sell.
constexpr std::array<int16_t, 3> kGoods = {kClothing, kFurniture, kHardware};
// Coal, iron and oil count this much cheaper when the Trader compares prices.
constexpr int16_t kMineralDiscount = 15;
// The price of coal and iron from which the Vennet minister rations timber and coal.
constexpr int16_t kDearMineral = 105;
// Arms are sold above these prices.
constexpr int16_t kArmsPriceTrader = 1200;
// The Vennet and Orsk ministers sell arms by this limit too, while the Diplomat shares the
// Trader's.
constexpr int16_t kArmsPriceTextile = 1500;
constexpr int16_t kFewestArmsSold = 2;

int16_t PriceOf(int16_t commodity) {
    // Without a market the price is 0, so goods sorted by this key all rank equal.
    const TTradeMgr* market = TradeMgr();
    return market != nullptr ? market->GetPrice(commodity) : int16_t{0};
}

// Commodities ordered by a key, lowest first; among equal keys the one added later first.
template <size_t N, class Key> std::array<int16_t, N> Ordered(const std::array<int16_t, N>& commodities, Key key) {
    TSortByPriceList list;
    for (const int16_t c : commodities) {
        const TCommodityPrice record{c, key(c)};
        list.InsertSorted(&record);
    }
    std::array<int16_t, N> ordered{};
    // RecordAt counts from 1, hence n + 1.
    for (size_t n = 0; n < N; ++n) ordered[n] = list.RecordAt(static_cast<int32_t>(n + 1)).commodity;
    return ordered;
}

// The three goods by current price, cheapest first.
std::array<int16_t, 3> GoodsByPrice() { return Ordered(kGoods, PriceOf); }

// The at-most-one-good cap of the Diplomat and Orsk ministers by total cargo capacity.
int16_t CargoBand(int16_t cargo, int16_t one, int16_t two) {
    // Both limits belong to the lower band: with limits 11 and 24, a cargo of 11 gives 1, 12 to 24
    // give 2, and 25 gives 3.
    if (cargo <= one) return 1;
    if (cargo <= two) return 2;
    return 3;
}

// An offer never goes beyond the stock: goods not held are not sold.
void Offer(TGreatPower& power, int16_t commodity, int32_t units) {
    units = std::min<int32_t>(units, power.GetStock(commodity));
    // SetBuyBid serves both directions here: a unit count puts goods up for sale, while
    // PlaceImportBids passes kBuyBid to ask for them. With nothing to sell no call is made, so a
    // bid already set stays as it was.
    if (units > 0) power.SetBuyBid(commodity, ClampShort(units));
}

} // namespace

TForeignMinister* NewForeignMinister(int16_t personality) {
    // Each case must agree with the personality number in the profile of the class it creates,
    // because that number is also part of the saved record.
    switch (personality) {
    case 0: return new TArmsForeignMinister();
    case 1: return new TTraderForeignMinister();
    case 2: return new TTextileForeignMinister();
    case 3: return new TDiplomatForeignMinister();
    case 4: return new TVennetForeignMinister();
    case 5: return new TOrskForeignMinister();
    default: return nullptr;
    }
}

// The profile values are personality, merchant-ship interval, merchant ship class and setting, in
// that order. This minister therefore has an interval of 4 and ship class 1, where the Trader
// below has 5 and 2.
TArmsForeignMinister::TArmsForeignMinister() : TForeignMinister(TProfile{0, 4, 1, 1}) {}
TTraderForeignMinister::TTraderForeignMinister() : TForeignMinister(TProfile{1, 5, 2, 0}) {}
TTextileForeignMinister::TTextileForeignMinister() : TForeignMinister(TProfile{2, 5, 2, 1}) {}
TDiplomatForeignMinister::TDiplomatForeignMinister() : TForeignMinister(TProfile{3, 5, 2, 0}) {}
TVennetForeignMinister::TVennetForeignMinister() : TForeignMinister(TProfile{4, 4, 1, 1}) {}
TOrskForeignMinister::TOrskForeignMinister() : TForeignMinister(TProfile{5, 4, 2, 0}) {}

// --- shared steps of the personalities ------------------------------------------------------------

void TForeignMinister::PlaceImportBids() {
    // The qualified call bypasses virtual dispatch. The overrides of PlaceBids call this method
    // first, so a plain PlaceBids() would come straight back here and recurse without end.
    TForeignMinister::PlaceBids();
    if (fOwner == nullptr) return;
    for (const int16_t priority : fImportPriorities) fOwner->SetBuyBid(priority, kBuyBid);
}

void TForeignMinister::OfferArms(int16_t abovePrice, bool fixedPair) {
    // The price must be strictly above the limit: at exactly 1200 a minister with that limit sells
    // nothing.
    if (fOwner == nullptr || AtWarWithAnyone() || Price(kArms) <= abovePrice) return;
    const int16_t stock = Stock(kArms);
    if (fixedPair) {
        if (stock >= 7) Offer(*fOwner, kArms, kFewestArmsSold);
        return;
    }
    // A stock of 45 gives 4 units and a stock of 19 is raised from 1 to 2. With a single unit in
    // stock the minimum of 2 still applies here, and Offer then cuts it to 1.
    Offer(*fOwner, kArms, std::max<int32_t>(kFewestArmsSold, stock / 10));
}

void TForeignMinister::OfferGoodsInTurn(int32_t quota) {
    if (fOwner == nullptr || quota <= 0) return;
    const std::array<int16_t, 3> byPrice = GoodsByPrice();
    // GoodsByPrice is cheapest first, so the order is turned round to let the dearest good open
    // each round.
    const std::array<int16_t, 3> circle = {byPrice[2], byPrice[1], byPrice[0]};
    std::array<int32_t, 3> offered{};
    int32_t total = 0;
    // The step limit ends the loop when the stocks cannot fill the quota. It is wide enough, since
    // each round of three steps adds at least one unit while any stock is left. With quota 5 and
    // stocks of 1, 3 and 0, the loop offers 1 and 3 units and stops after 15 steps with 4 in
    // total.
    for (int32_t step = 0; step < 3 * quota && total < quota; ++step) {
        const auto n = static_cast<size_t>(step % 3);
        if (offered[n] < Stock(circle[n])) {
            ++offered[n];
            ++total;
        }
    }
    // The units are only counted in the loop and offered here, so each good gets one call with its
    // full amount instead of several calls for one unit.
    for (size_t n = 0; n < circle.size(); ++n) Offer(*fOwner, circle[n], offered[n]);
}

// --- Arms ---------------------------------------------------------------------------------------

void TArmsForeignMinister::ChooseImportPriorities() {
    if (OilKnown()) {
        SetPriorities(kOil, kTimber, kCoal, kIron);
    } else {
        // Without oil the fourth place goes to a fibre: wool on an even draw, cotton on an odd
        // one. The draw is made only in this branch.
        SetPriorities(kTimber, kCoal, kIron, GameRandom() % 2 == 0 ? kWool : kCotton);
    }
    // Comes last because the base step puts the please-buy wishes ahead of the priorities just
    // set; called earlier, its result would be overwritten.
    TForeignMinister::ChooseImportPriorities();
}

void TArmsForeignMinister::PlaceBids() {
    PlaceImportBids();
    if (fOwner == nullptr) return;
    const int32_t half = fOwner->CargoTotal() / 2;
    const std::array<int16_t, 3> byPrice = GoodsByPrice();
    int32_t offered = 0;
    // Walks from the dearest good to the cheapest until half the cargo is spoken for. With a cargo
    // of 20 and stocks of 6, 3 and 5 it offers 6, 3 and 1.
    for (auto good = byPrice.rbegin(); good != byPrice.rend() && offered < half; ++good) {
        const int32_t units = std::min<int32_t>(Stock(*good), half - offered);
        Offer(*fOwner, *good, units);
        offered += std::max(units, 0);
    }
    if (Involved() && !AtWarWithAnyone()) {
        // Unlike OfferArms this has no price limit, but it needs the involved flag. A tenth of the
        // stock is held between 2 and 10: 45 gives 4, 150 gives 10, and 5 gives 2.
        Offer(*fOwner, kArms, std::clamp<int32_t>(Stock(kArms) / 10, kFewestArmsSold, 10));
    }
}

int32_t TArmsForeignMinister::AllowancesSet(int known) const {
    const auto n = static_cast<size_t>(known != 0 ? 1 : 0);
    // Starts from this minister's own count, so the answer holds even if the loop does not reach
    // this object.
    int32_t most = fAllowancesSet[n];
    // The game's count is the largest any of its arms ministers holds: a minister that
    // joins later (a takeover) learns it from the others.
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        // A null pointer or a power of another class casts to null, so empty places and powers
        // that are not TAutoGreatPower are skipped.
        const auto* power = dynamic_cast<const TAutoGreatPower*>(GreatPowerObject(g));
        const auto* other = power != nullptr ? dynamic_cast<const TArmsForeignMinister*>(power->ForeignMinister()) : nullptr;
        if (other != nullptr) most = std::max(most, other->fAllowancesSet[n]);
    }
    return most;
}

bool TArmsForeignMinister::BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) {
    const bool known = OilKnown();
    // Oil knowledge changes the rationed set: iron joins it once oil is known, and cotton and wool
    // leave it. Anything outside the set is limited only by the free cargo.
    const bool rationed = known ? (commodity == kTimber || commodity == kCoal || commodity == kIron)
                                : (commodity == kCotton || commodity == kWool || commodity == kTimber || commodity == kCoal);
    const int16_t cargoLeft = fOwner->GetCargoCapacityLeft();
    int16_t allowance = cargoLeft;
    if (rationed) {
        // One pool, fCoalAllowance, serves all the rationed commodities, and the first offer of
        // each one in a turn sets it anew from the cargo then left. What remained from another
        // commodity is overwritten, not added.
        if (TakeFirstOffer(commodity)) {
            const auto n = static_cast<size_t>(known ? 1 : 0);
            const int32_t set = AllowancesSet(known ? 1 : 0);
            // Only the first allowance the game ever sets for this oil case is a third of the
            // cargo; later ones are half. With 30 free, the first is 10. A timber offer of 4 is
            // then taken whole and leaves 6, and a second timber offer of 8 is cut to 6 and leaves
            // 0.
            fCoalAllowance = static_cast<int16_t>(set == 0 ? cargoLeft / 3 : cargoLeft / 2);
            // Every arms minister of the game keeps the count.
            for (int16_t g = 0; g < kFirstMinorId; ++g) {
                auto* power = dynamic_cast<TAutoGreatPower*>(GreatPowerObject(g));
                auto* other = power != nullptr ? dynamic_cast<TArmsForeignMinister*>(power->ForeignMinister()) : nullptr;
                if (other != nullptr) other->fAllowancesSet[n] = set + 1;
            }
            // Written separately so that this minister's own count is right even if the loop did
            // not reach it.
            fAllowancesSet[n] = set + 1;
        }
        allowance = fCoalAllowance;
    }
    int16_t units = amount;
    bool closing = false;
    if (allowance < amount) {
        units = allowance;
        // The deal is marked closing when the allowance, not the offer, decides the amount. An
        // offer that exactly uses up the allowance is not marked.
        closing = true;
        allowance = 0;
    } else {
        allowance = static_cast<int16_t>(allowance - amount);
    }
    // Only rationed commodities write the remainder back; for the others the allowance was just
    // the free cargo and is dropped.
    if (rationed) fCoalAllowance = std::max<int16_t>(allowance, 0);
    return Buy(seller, units, price, commodity, closing);
}

void TArmsForeignMinister::WriteExtra(TStream& stream) {
    // Writes the count for oil unknown, then the one for oil known; ReadExtra relies on this
    // order.
    for (const int32_t count : fAllowancesSet) stream.WriteLong(count);
}

void TArmsForeignMinister::ReadExtra(TStream& stream) {
    // The values go to a holding array, and TakeExtra copies them to the live counts. A record
    // that fails a check here or further on leaves the live counts untouched.
    for (int32_t& count : fAllowancesRead) count = stream.ReadLong();
    CheckRecord(fAllowancesRead[0] >= 0 && fAllowancesRead[1] >= 0);
}

// --- Trader -------------------------------------------------------------------------------------

void TTraderForeignMinister::PhaseHook1() { OpenRandomConsulates(4, false); }

void TTraderForeignMinister::ChooseImportPriorities() {
    const bool known = OilKnown();
    const auto price = [](int16_t c) {
        const bool mineral = c == kCoal || c == kIron || c == kOil;
        // The discount affects only the ranking, not the price paid. Coal at 110 counts as 95 and
        // so comes before timber at 100.
        return ClampShort(PriceOf(c) - (mineral ? kMineralDiscount : 0));
    };
    if (known) {
        // Only the four lowest of the candidates get a place; the rest are dropped for this
        // choice.
        const auto cheapest = Ordered(std::array<int16_t, 6>{kCotton, kWool, kTimber, kCoal, kIron, kOil}, price);
        SetPriorities(cheapest[0], cheapest[1], cheapest[2], cheapest[3]);
    } else {
        const auto cheapest = Ordered(std::array<int16_t, 5>{kCotton, kWool, kTimber, kCoal, kIron}, price);
        SetPriorities(cheapest[0], cheapest[1], cheapest[2], cheapest[3]);
    }
    TForeignMinister::ChooseImportPriorities();
}

void TTraderForeignMinister::PlaceBids() {
    PlaceImportBids();
    if (fOwner == nullptr) return;
    const int32_t cargo = fOwner->CargoTotal();
    const int32_t limit = Involved() ? cargo / 2 : cargo / 4;
    const std::array<int16_t, 3> byPrice = GoodsByPrice();
    int32_t offered = 0;
    // The limit is tested between goods, not within one, so a whole stock can go past it. With a
    // cargo of 40 and no involvement the limit is 10; a dearest stock of 25 is offered in full and
    // the loop ends.
    for (auto good = byPrice.rbegin(); good != byPrice.rend() && offered < limit; ++good) {
        const int16_t stock = Stock(*good);
        Offer(*fOwner, *good, stock);
        offered += std::max<int16_t>(stock, 0);
    }
    OfferArms(kArmsPriceTrader, true);
}

bool TTraderForeignMinister::BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) {
    const int16_t cargo = fOwner->CargoCapacityFor(commodity);
    // Takes everything the cargo for this commodity can hold, with no ration, and marks the deal
    // closing only when the cargo cuts the amount.
    return cargo < amount ? Buy(seller, cargo, price, commodity, true) : Buy(seller, amount, price, commodity, false);
}

// --- Textile ------------------------------------------------------------------------------------

void TTextileForeignMinister::ChooseImportPriorities() {
    if (OilKnown()) {
        // Cotton and wool always hold the first two places, and the two scarcest of the others
        // fill the rest. Stocks of coal 3, iron 8, timber 5 and oil 1 give cotton, wool, oil,
        // coal.
        const auto scarcest = Ordered(std::array<int16_t, 4>{kCoal, kIron, kTimber, kOil},
                                      [this](int16_t c) { return Stock(c); });
        SetPriorities(kCotton, kWool, scarcest[0], scarcest[1]);
    } else {
        const auto scarcest = Ordered(std::array<int16_t, 3>{kCoal, kIron, kTimber}, [this](int16_t c) { return Stock(c); });
        SetPriorities(kCotton, kWool, scarcest[0], scarcest[1]);
    }
    TForeignMinister::ChooseImportPriorities();
}

void TTextileForeignMinister::PlaceBids() {
    PlaceImportBids();
    if (fOwner == nullptr) return;
    const int32_t cargo = fOwner->CargoTotal();
    const int16_t clothing = Stock(kClothing);
    // Clothing is sold alone when money is short, when its stock fills the whole cargo, or when
    // more than 4 units are held at a price above 1000.
    if (Involved() || clothing >= cargo || (clothing > 4 && Price(kClothing) > 1000)) {
        Offer(*fOwner, kClothing, std::min<int32_t>(clothing, cargo));
    } else {
        // On equal prices hardware counts as the dearer good.
        const bool furnitureDearer = Price(kFurniture) > Price(kHardware);
        const int16_t dearer = furnitureDearer ? kFurniture : kHardware;
        const int16_t other = furnitureDearer ? kHardware : kFurniture;
        // The floor of 0 keeps a negative stock from enlarging the second good's share. With a
        // cargo of 20 and 7 of the dearer good, 3 units remain for the other, which is offered
        // only at a price of 950 or more.
        const int32_t first = std::max<int32_t>(0, std::min<int32_t>(cargo / 2, Stock(dearer)));
        Offer(*fOwner, dearer, first);
        if (Price(other) >= 950) Offer(*fOwner, other, std::min<int32_t>(cargo / 2 - first, Stock(other)));
    }
    OfferArms(kArmsPriceTextile, false);
}

bool TTextileForeignMinister::BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) {
    // The closing mark stays false even when the cargo cuts the amount, unlike the Trader's rule.
    return Buy(seller, std::min(amount, fOwner->CargoCapacityFor(commodity)), price, commodity, false);
}

// --- Diplomat -----------------------------------------------------------------------------------

void TDiplomatForeignMinister::PhaseHook1() {
    const int32_t draw = GameRandom() % 100;
    // The draw picks one of four blocks of four ids, 7-10, 11-14, 15-18 or 19-22, each for 25 of
    // the 100 values. A draw of 60 gives 15 to 18; ids without a country are skipped.
    int16_t first = 19;
    if (draw < 25) {
        first = 7;
    } else if (draw < 50) {
        first = 11;
    } else if (draw < 75) {
        first = 15;
    }
    for (int16_t minor = first; minor < first + 4; ++minor) {
        if (CountryObject(minor) != nullptr) OpenConsulate(minor);
    }
}

void TDiplomatForeignMinister::ChooseImportPriorities() {
    if (OilKnown()) {
        // Scarcer returns its second argument on equal stocks, so coal wins a tie with iron here.
        // The mineral left over then competes with oil for the third place and wins a tie too.
        const int16_t first = Scarcer(kIron, kCoal);
        const int16_t other = first == kIron ? kCoal : kIron;
        SetPriorities(kTimber, first, Scarcer(kOil, other), GameRandom() % 2 == 0 ? kWool : kCotton);
    } else {
        const TTradeMgr* market = TradeMgr();
        bool minerals = false;
        // Looks for any coal or iron amount the market holds for a minor and stops at the first
        // one found. Without a market the answer stays false.
        for (int16_t minor = kFirstMinorId; minor < kCountryCount && market != nullptr && !minerals; ++minor) {
            if (CountryObject(minor) == nullptr) continue;
            minerals = market->Amount(kCoal, minor) != 0 || market->Amount(kIron, minor) != 0;
        }
        const int16_t mineral = Scarcer(kIron, kCoal);
        const int16_t otherMineral = mineral == kIron ? kCoal : kIron;
        const int16_t year = TurnEngine() != nullptr ? TurnEngine()->CalendarYear() : int16_t{0};
        if (!minerals) {
            SetPriorities(kTimber, kCotton, kWool, GameRandom() > 16381 ? kIron : kCoal);
        } else if (year % 2 != 0) {
            // Odd years ask for both minerals and the dearer fibre, wool on equal prices. Even
            // years ask for both fibres, the scarcer first, and only the scarcer mineral. Without
            // a turn engine the year is 0 and counts as even.
            SetPriorities(kTimber, mineral, otherMineral, Price(kWool) >= Price(kCotton) ? kWool : kCotton);
        } else {
            const int16_t fibre = Scarcer(kCotton, kWool);
            SetPriorities(kTimber, fibre, fibre == kCotton ? kWool : kCotton, mineral);
        }
    }
    TForeignMinister::ChooseImportPriorities();
}

void TDiplomatForeignMinister::PlaceBids() {
    PlaceImportBids();
    if (fOwner == nullptr) return;
    const int32_t cargo = fOwner->CargoTotal();
    // Multiplying before dividing keeps the fraction: a cargo of 20 gives 13 when involved, while
    // 2 * (20 / 3) would give 12.
    OfferGoodsInTurn(Involved() ? 2 * cargo / 3 : cargo / 2);
    OfferArms(kArmsPriceTrader, true);
}

bool TDiplomatForeignMinister::BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) {
    // The cap applies to each offer and nothing is carried over, so several offers in one turn can
    // each bring up to the cap. With a total cargo of 20 an offer of 6 yields at most 2.
    const int16_t cap = CargoBand(fOwner->CargoTotal(), 11, 24);
    return Buy(seller, std::min({amount, cap, fOwner->CargoCapacityFor(commodity)}), price, commodity, false);
}

// --- Vennet -------------------------------------------------------------------------------------

void TVennetForeignMinister::PhaseHook1() { OpenRandomConsulates(2, true); }

void TVennetForeignMinister::PhaseHook2() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (fOwner == nullptr || diplomacy == nullptr) return;
    int count = 0;
    // The two lowest-numbered minors with any contact get the policy; minors without contact do
    // not use up the count.
    for (int16_t minor = kFirstMinorId; minor < kCountryCount && count < 2; ++minor) {
        if (diplomacy->GetContact(Id(), minor) == kContactNone) continue;
        fOwner->SetTradePolicyOf(minor, 90);
        ++count;
    }
}

void TVennetForeignMinister::ChooseImportPriorities() {
    const int16_t first = Scarcer(kIron, kCoal);
    const int16_t other = first == kIron ? kCoal : kIron;
    if (OilKnown()) {
        SetPriorities(first, kTimber, kOil, other);
    } else {
        // Without oil only three places are used; this personality never asks for cotton or wool
        // by itself.
        SetPriorities(first, kTimber, other, kNoWantedCommodity);
    }
    TForeignMinister::ChooseImportPriorities();
}

void TVennetForeignMinister::PlaceBids() {
    PlaceImportBids();
    if (fOwner == nullptr) return;
    const int32_t cargo = fOwner->CargoTotal();
    OfferGoodsInTurn(Involved() ? 2 * cargo / 3 : cargo / 2);
    OfferArms(kArmsPriceTextile, false);
}

bool TVennetForeignMinister::BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) {
    const int16_t cargoLeft = std::max<int16_t>(fOwner->GetCargoCapacityLeft(), 0);
    switch (commodity) {
    case kTimber: {
        // Timber is rationed only when coal and iron both cost 105 or more. If either is cheaper,
        // the free cargo alone limits the purchase and the first-offer flag is not used up.
        if (Price(kCoal) < kDearMineral || Price(kIron) < kDearMineral) {
            return Buy(seller, std::min(amount, cargoLeft), price, commodity, false);
        }
        if (TakeFirstOffer(kTimber)) fTimberAllowance = cargoLeft / 3;
        // At least 2 units may be taken per offer even when the allowance is spent. With 12 free
        // the allowance is 4: an offer of 3 leaves 1, then an offer of 5 still gets 2 if the cargo
        // allows, and the floor below keeps the remainder at 0.
        const auto allowance = static_cast<int16_t>(std::max<int32_t>(fTimberAllowance, 2));
        const int16_t units = std::min({amount, allowance, cargoLeft});
        fTimberAllowance = std::max<int32_t>(0, fTimberAllowance - units);
        return Buy(seller, units, price, commodity, allowance < amount);
    }
    case kCoal: {
        if (TakeFirstOffer(kCoal)) fCoalAllowance = static_cast<int16_t>(cargoLeft / 2);
        int16_t units = amount;
        // The allowance binds only while iron costs 105 or more, yet coal bought at any iron price
        // is taken off it below.
        if (Price(kIron) >= kDearMineral) units = std::min(units, fCoalAllowance);
        units = std::min(units, cargoLeft);
        fCoalAllowance = static_cast<int16_t>(std::max(0, fCoalAllowance - units));
        return Buy(seller, units, price, commodity, false);
    }
    case kIron: return Buy(seller, std::min(amount, cargoLeft), price, commodity, cargoLeft < amount);
    case kOil: return Buy(seller, std::min(amount, cargoLeft), price, commodity, false);
    // Zero units refuse the deal; it still goes through Buy like every other answer.
    default: return Buy(seller, 0, price, commodity, false);
    }
}

void TVennetForeignMinister::WriteExtra(TStream& stream) { stream.WriteLong(fTimberAllowance); }

void TVennetForeignMinister::ReadExtra(TStream& stream) {
    fTimberRead = stream.ReadLong();
    CheckRecord(fTimberRead >= 0);
}

// --- Orsk ---------------------------------------------------------------------------------------

void TOrskForeignMinister::PhaseHook1() { OpenRandomConsulates(4, true); }

void TOrskForeignMinister::ChooseImportPriorities() {
    const int16_t first = Scarcer(kIron, kCoal);
    const int16_t other = first == kIron ? kCoal : kIron;
    const int16_t fibre = GameRandom() >= 16382 ? kWool : kCotton;
    if (OilKnown()) {
        // The loser of each comparison moves on to the next place. With iron 2, coal 5, oil 3 and
        // timber 9 the order is iron, oil, coal and the fibre, and timber drops out.
        const int16_t second = Scarcer(kOil, other);
        const int16_t left = second == kOil ? other : int16_t{kOil};
        SetPriorities(first, second, Scarcer(kTimber, left), fibre);
    } else {
        SetPriorities(first, kTimber, other, fibre);
    }
    TForeignMinister::ChooseImportPriorities();
}

void TOrskForeignMinister::PlaceBids() {
    PlaceImportBids();
    if (fOwner == nullptr) return;
    const int32_t cargo = fOwner->CargoTotal();
    const int16_t hardware = Stock(kHardware);
    // Hardware is sold alone when money is short, when its stock fills the cargo, or from 10 units
    // on. Otherwise the whole stocks of clothing and furniture are offered, without a cargo limit
    // here.
    if (Involved() || hardware >= cargo || hardware >= 10) {
        Offer(*fOwner, kHardware, std::min<int32_t>(hardware, cargo));
    } else {
        Offer(*fOwner, kClothing, Stock(kClothing));
        Offer(*fOwner, kFurniture, Stock(kFurniture));
    }
    OfferArms(kArmsPriceTextile, false);
}

bool TOrskForeignMinister::BuyUnasked(int16_t seller, int16_t amount, int32_t price, int16_t commodity) {
    const int16_t cargo = std::max<int16_t>(fOwner->CargoCapacityFor(commodity), 0);
    switch (commodity) {
    case kCotton:
    case kWool:
        // Fibres are capped per offer at 1 unit up to a total cargo of 14, 2 up to 29, and 3
        // beyond.
        return Buy(seller, std::min({amount, CargoBand(fOwner->CargoTotal(), 14, 29), cargo}), price, commodity, false);
    case kTimber:
    case kIron:
    case kOil: return Buy(seller, std::min(amount, cargo), price, commodity, false);
    case kCoal: {
        // The first coal offer of the turn sets the ration to half the cargo for coal. With 9 free
        // that is 4: an offer of 3 leaves 1, and a second offer of 3 gets 1 and is marked closing.
        if (TakeFirstOffer(kCoal)) fCoalAllowance = static_cast<int16_t>(cargo / 2);
        const bool short_ = fCoalAllowance < amount;
        // A cut made by the cargo alone does not mark the deal closing; only a short allowance
        // does.
        const int16_t units = std::min(short_ ? fCoalAllowance : amount, cargo);
        fCoalAllowance = static_cast<int16_t>(std::max(0, fCoalAllowance - units));
        return Buy(seller, units, price, commodity, short_);
    }
    default: return Buy(seller, 0, price, commodity, false);
    }
}
