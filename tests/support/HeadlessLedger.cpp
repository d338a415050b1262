// The headless game's ledger: what every country holds, taken after each step, and the
// checks that each phase changed it only as its rules say (see HeadlessGame.h).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "ai/AutoGreatPower.h"
#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/Tables.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "engine/SimMgr.h"

namespace {

// The great power's books that only it and the market write.
class PowerBooks : public TGreatPower {
public:
    using TGreatPower::fCommittedGrants;
    using TGreatPower::fLedger;
};
constexpr auto kLedgerRows = &PowerBooks::fLedger;

// What a minor's claimed mines pay each claimant per unit of output at full relation.
constexpr int64_t kGoldRoyalty = 200;
constexpr int64_t kGemRoyalty = 500;
constexpr int64_t kFullRelation = 255;
// The relation rules the market's deals go through.
constexpr int kPeaceFloor = 50;
constexpr int kDependentCap = 250;
// What a computer power adds to its warehouse and its offer when it answers a person's
// request for a good.
constexpr int64_t kRequestAnswer = 4;

constexpr size_t At(int i) { return static_cast<size_t>(i); }

int32_t GrantAmount(int16_t grant) { return grant >= 0 ? grant & kGrantAmountMask : 0; }

bool IsRawOrFood(int16_t c) { return c >= kCotton && c <= kCannedFood; }
bool IsFinished(int16_t c) { return c >= kClothing && c <= kArms; }

std::string Power(size_t g) { return "power " + std::to_string(g); }
std::string Minor(size_t m) { return "minor " + std::to_string(m); }
std::string Goods(int c) { return "commodity " + std::to_string(c); }

// One side's deals of a round with one partner in one commodity: units and money.
struct Dealt {
    int64_t units = 0;
    int64_t money = 0;
};

// A deal book: every power's trade notices of the round (refusals left out).
struct DealBook {
    // [power][partner][commodity]: what the power sold to the partner, and bought from it.
    std::vector<std::vector<std::array<Dealt, kTradedCommodityCount>>> sold, bought;
    // Per (buyer, seller, commodity): the units and price of each deal carried out, in the
    // order made.
    std::map<std::tuple<int, int, int>, std::vector<std::pair<int32_t, int32_t>>> deals;

    DealBook() : sold(kGreatPowerCount, std::vector<std::array<Dealt, kTradedCommodityCount>>(kCountryCount)), bought(sold) {}
};

DealBook ReadDealBook() {
    DealBook book;
    for (int g = 0; g < kGreatPowerCount; ++g) {
        const TGreatPower* power = GreatPowerCountry(g);
        if (power == nullptr) continue;
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
            const int16_t count = power->TradeNoticeCount(c);
            // Newest first: read from the oldest so that the deals keep the order they were made.
            for (int32_t n = count; n >= 1; --n) {
                int16_t kind = 0, units = 0, partner = 0, price = 0;
                if (!power->GetTradeNotice(c, n, kind, units, partner, price) || units <= 0 || !IsCountryId(partner)) continue;
                const bool sale = kind == kTradeNoticeSold;
                Dealt& side = (sale ? book.sold : book.bought)[At(g)][At(partner)][At(c)];
                side.units += units;
                side.money += int64_t{units} * price;
                // A sale to a great power is in its buyer's book too: the buyer's notice counts.
                if (sale && IsGreatPowerId(partner)) continue;
                book.deals[{sale ? partner : g, sale ? g : partner, c}].emplace_back(units, price);
            }
        }
    }
    return book;
}

// The relations a market round starts from, carried forward deal by deal as the market
// raises them (a deal between countries with a consulate or embassy raises the buyer's
// relation toward the seller by one, and a great power's dependents share its relations).
class RoundRelations {
public:
    explicit RoundRelations(const std::vector<std::vector<int16_t>>& start) : fRelation(start) {}

    int32_t Of(int a, int b) const { return fRelation[At(a)][At(b)]; }

    void Raise(int a, int b) {
        const int value = std::min<int>(fRelation[At(a)][At(b)] + 1, INT16_MAX);
        if (value == fRelation[At(a)][At(b)]) return;
        int r = std::min(value, int{kRelationSelf});
        if ((!Independent(a) || !Independent(b)) && b != MasterOf(a) && a != MasterOf(b)) r = std::min(r, kDependentCap);
        if (value < kPeaceFloor) r = AtWar(a, b) ? value : kPeaceFloor;
        Set(a, b, r);
        if (!IsGreatPowerId(a)) return;
        for (int m = kFirstMinorId; m < kCountryCount; ++m) {
            if (m == b || Country(m) == nullptr) continue;
            if (MasterOf(m) == a) Set(m, b, r);
            if (MasterOf(m) == b) Set(m, a, r);
        }
    }

private:
    static bool Independent(int c) {
        const TCountry* country = Country(c);
        return country == nullptr || country->IsIndependent();
    }
    static int MasterOf(int c) {
        const TCountry* country = Country(c);
        return country != nullptr ? country->Master() : c;
    }
    static bool AtWar(int a, int b) {
        const TDiplomacyMgr* diplomacy = DiplomacyMgr();
        return diplomacy != nullptr && diplomacy->GetStatus(static_cast<int16_t>(a), static_cast<int16_t>(b)) == kStatusWar;
    }
    void Set(int a, int b, int r) { fRelation[At(a)][At(b)] = fRelation[At(b)][At(a)] = static_cast<int16_t>(r); }

    std::vector<std::vector<int16_t>> fRelation;
};

// The great powers a person's requests for goods may go to: it asks the independent great
// power the computer plays that it relates to best, one of them drawn at random on a tie
// (bit g for great power g; none for a power the computer plays). Reads the relations
// only: building the game's relationship list would draw the game's random numbers.
uint32_t TradePartnersOf(const TGreatPower& person, const TDiplomacyMgr* diplomacy) {
    if (!person.IsHuman() || diplomacy == nullptr) return 0;
    uint32_t partners = 0;
    int best = INT16_MIN;
    for (int16_t g = 0; g < kGreatPowerCount; ++g) {
        const TGreatPower* power = GreatPowerCountry(g);
        if (g == person.Id() || power == nullptr || power->IsHuman() || !power->IsIndependent()) continue;
        const int relation = diplomacy->Relation(person.Id(), g);
        if (relation > best) partners = 0;
        if (relation >= best) {
            best = relation;
            partners |= 1U << g;
        }
    }
    return partners;
}

// The goods a person asks its partner for, when it bids on them.
bool IsRequestedGood(int16_t c) { return c >= kCannedFood && c <= kSteel; }

// Whether `gained` is what a computer power's warehouse may gain in a market round in a good
// that `requests` persons asked it for, when it sold `sold` units of it: each request it
// answered added 4 units, and at the end of the round what of them was not sold leaves again.
bool IsGainOfRequests(int64_t gained, int requests, int64_t sold) {
    for (int answered = 0; answered <= requests; ++answered) {
        if (gained == std::min<int64_t>(answered * kRequestAnswer, sold)) return true;
    }
    return false;
}

bool Alive(int g) { return gSimMgr != nullptr ? gSimMgr->IsCountryAlive(static_cast<int16_t>(g)) : Country(g) != nullptr; }

// What each power's ledger should hold after the round, [power][minor row][commodity]: the
// mines' royalties paid when the minors took stock, then each minor's share of every sale
// of a raw material its claimants' tiles yield, replayed in the market's order.
std::vector<std::vector<std::array<int64_t, kCommodityCount>>> EarnedClaims(const DealBook& book,
                                                                           const std::vector<std::vector<int16_t>>& startRelations) {
    std::vector<std::vector<std::array<int64_t, kCommodityCount>>> earned(
        kGreatPowerCount, std::vector<std::array<int64_t, kCommodityCount>>(kMinorCount));
    RoundRelations relations(startRelations);
    for (int m = kFirstMinorId; m < kCountryCount; ++m) {
        const auto* minor = dynamic_cast<const TMinor*>(Country(m));
        if (minor == nullptr) continue;
        for (int g = 0; g < kGreatPowerCount; ++g) {
            if (!Alive(g)) continue;
            auto& row = earned[At(g)][At(m - kFirstMinorId)];
            const int64_t relation = relations.Of(m, g);
            if (const int16_t gold = minor->ClaimedOutputBy(kGold, static_cast<int16_t>(g)); gold > 0) {
                row[kGold] += gold * relation * kGoldRoyalty / kFullRelation;
            }
            if (const int16_t gems = minor->ClaimedOutputBy(kGems, static_cast<int16_t>(g)); gems > 0) {
                row[kGems] += gems * relation * kGemRoyalty / kFullRelation;
            }
        }
    }
    const TTradeMgr* market = TradeMgr();
    if (market == nullptr) return earned;
    std::map<std::tuple<int, int, int>, size_t> used;
    for (const int16_t c : kResolutionOrder) {
        const TDealList& deals = market->Deals(c);
        for (int32_t i = 1; i <= deals.GetCount(); ++i) {
            const TradeDealRec deal = deals.DealAt(i);
            const auto key = std::make_tuple(int{deal.buyer}, int{deal.seller}, int{c});
            const auto made = book.deals.find(key);
            if (made == book.deals.end() || used[key] >= made->second.size()) continue;
            const auto [units, price] = made->second[used[key]++];
            auto* minor = dynamic_cast<TMinor*>(Country(deal.seller));
            if (minor != nullptr && c < kCannedFood && minor->ClaimedOutput(c) != 0) {
                for (int g = 0; g < kGreatPowerCount; ++g) {
                    const int16_t output = minor->ClaimedOutputBy(c, static_cast<int16_t>(g));
                    if (output <= 0 || !Alive(g)) continue;
                    earned[At(g)][At(deal.seller - kFirstMinorId)][At(c)] +=
                        TMinor::ClaimantShare(output, minor->GetStock(c), relations.Of(deal.seller, g), units, price);
                }
            }
            const TDiplomacyMgr* diplomacy = DiplomacyMgr();
            if (diplomacy != nullptr && diplomacy->GetContact(deal.buyer, deal.seller) >= kContactConsulate) {
                relations.Raise(deal.buyer, deal.seller);
            }
        }
    }
    return earned;
}

} // namespace

int32_t& CommittedGrantsOf(TGreatPower& power) { return power.*&PowerBooks::fCommittedGrants; }

int32_t& LedgerEntryOf(TGreatPower& power, int minor, int commodity) {
    return (power.*kLedgerRows).at(At(minor - kFirstMinorId)).at(At(commodity));
}

HeadlessGame::Ledger HeadlessGame::TakeLedger() {
    Ledger ledger;
    ledger.cash.assign(kCountryCount, 0);
    ledger.stock.assign(kGreatPowerCount, std::vector<int32_t>(kCommodityCount, 0));
    ledger.techs.assign(kGreatPowerCount, std::vector<int32_t>(kTechCount, 0));
    ledger.traded.assign(kGreatPowerCount, std::vector<int32_t>(kCommodityCount, 0));
    ledger.committed.assign(kGreatPowerCount, 0);
    ledger.granted.assign(kGreatPowerCount, 0);
    ledger.booked.assign(kGreatPowerCount, 0);
    ledger.contact.assign(kGreatPowerCount, std::vector<int16_t>(kCountryCount, 0));
    ledger.relation.assign(kCountryCount, std::vector<int16_t>(kCountryCount, 0));
    ledger.overlord.assign(kCountryCount, kIndependent);
    ledger.tradePartners.assign(kGreatPowerCount, 0);
    const auto* techs = dynamic_cast<const TTechMgr*>(GameManager(GameManagerKind::kTech));
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    for (int id = 0; id < kCountryCount; ++id) {
        if (const auto* c = dynamic_cast<const TCountry*>(CountryObject(id))) {
            ledger.cash[At(id)] = c->Cash();
            ledger.overlord[At(id)] = c->Overlord();
        }
        for (int other = 0; other < kCountryCount && diplomacy != nullptr; ++other) {
            ledger.relation[At(id)][At(other)] = diplomacy->Relation(static_cast<int16_t>(id), static_cast<int16_t>(other));
        }
    }
    for (int16_t id = 0; id < kGreatPowerCount; ++id) {
        TGreatPower* power = GreatPowerCountry(id);
        if (power == nullptr) continue;
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            ledger.stock[At(id)][At(c)] = power->GetStock(c);
            ledger.traded[At(id)][At(c)] = power->Traded(c);
        }
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
            int16_t kind = 0, units = 0, partner = 0, price = 0;
            for (int32_t n = 1; power->GetTradeNotice(c, n, kind, units, partner, price); ++n) {
                if (!IsMinorId(partner) || units <= 0) continue;
                ledger.minorTrade += (kind == kTradeNoticeSold ? 1 : -1) * int64_t{units} * price;
            }
        }
        for (int16_t t = 0; t < kTechCount && techs != nullptr; ++t) {
            ledger.techs[At(id)][At(t)] = techs->State(t, id) != kTechNotOwned ? 1 : 0;
        }
        ledger.tradePartners[At(id)] = TradePartnersOf(*power, diplomacy);
        ledger.committed[At(id)] = CommittedGrantsOf(*power);
        ledger.booked[At(id)] = int64_t{power->Sales()} + power->Purchases();
        for (int16_t c = 0; c < kCountryCount; ++c) {
            ledger.granted[At(id)] += GrantAmount(power->GrantTo(c));
            if (diplomacy != nullptr) ledger.contact[At(id)][At(c)] = diplomacy->GetContact(id, c);
        }
    }
    return ledger;
}

const HeadlessGame::Ledger& HeadlessGame::LessDismantledColonies(const Ledger& before, const Ledger& after,
                                                                   Ledger& dismantled) {
    const auto isColony = [](int16_t overlord) { return overlord >= kColonyBase && overlord < kEmpireBase; };
    const Ledger* from = &before;
    for (size_t g = 0; g < before.stock.size(); ++g) {
        if (!isColony(after.overlord[g]) || after.overlord[g] == before.overlord[g]) continue;
        if (dynamic_cast<const TAutoGreatPower*>(GreatPowerCountry(static_cast<int>(g))) == nullptr) continue;
        if (from == &before) {
            dismantled = before;
            from = &dismantled;
        }
        dismantled.cash[g] = 0;
        std::fill(dismantled.stock[g].begin(), dismantled.stock[g].end(), 0);
        std::fill(dismantled.traded[g].begin(), dismantled.traded[g].end(), 0);
        dismantled.booked[g] = 0;
        dismantled.committed[g] = 0;
    }
    return *from;
}

void HeadlessGame::CheckLedger(const Ledger& was, const Ledger& after, int32_t phase) {
    const std::string where = "turn " + std::to_string(Turn()) + " phase " + std::to_string(phase) + ": ";
    const auto problem = [&](const std::string& what) { fLedgerProblems.push_back(where + what); };
    Ledger dismantled;
    const Ledger& before = LessDismantledColonies(was, after, dismantled);
    const bool goodsMoved = before.stock != after.stock;
    for (size_t g = 0; g < after.committed.size(); ++g) {
        if (after.committed[g] != after.granted[g]) {
            problem(Power(g) + " has " + std::to_string(after.committed[g]) + " committed to grants of " +
                    std::to_string(after.granted[g]));
        }
    }
    switch (phase) {
    case kPhTechnology:
        for (size_t p = 0; p < after.cash.size() && p < kGreatPowerCount; ++p) {
            int64_t paid = 0;
            for (size_t t = 0; t < kTechCount; ++t) {
                if (after.techs[p][t] != 0 && before.techs[p][t] == 0) paid += kTechTable[t].price;
            }
            if (after.cash[p] - before.cash[p] != -paid) {
                problem(Power(p) + " paid " + std::to_string(before.cash[p] - after.cash[p]) +
                        " for technologies worth " + std::to_string(paid));
            }
        }
        for (size_t c = kGreatPowerCount; c < after.cash.size(); ++c) {
            if (after.cash[c] != before.cash[c]) problem(Minor(c) + "'s cash changed");
        }
        if (goodsMoved) problem("goods moved");
        break;
    case kPhEverybodyDoDiplomacy:
        CheckDiplomacy(before, after, problem);
        break;
    case kPhEverybodyDoTrade: {
        // The phase's first step clears the notices and starts the round; the round is
        // checked whole once the market has resolved every deal.
        if (before.phase != kPhEverybodyDoTrade) fTradeStart = before;
        const TTradeMgr* market = TradeMgr();
        if (market == nullptr || market->ResolutionStep() >= kResolutionDone) CheckMarketRound(fTradeStart, after, problem);
        break;
    }
    case kPhEverybodyDoMilitary: {
        // A deal undone goes back on both sides between powers; minors trade without cash,
        // so a deal with one goes back on the power's side alone, and the money made over
        // all is what the powers' undone deals with minors gave back or took.
        int64_t net = 0, undone = 0;
        for (size_t c = 0; c < after.cash.size(); ++c) net += after.cash[c] - before.cash[c];
        for (size_t p = 0; p < after.booked.size(); ++p) undone += after.booked[p] - before.booked[p];
        for (size_t m = kGreatPowerCount; m < after.cash.size(); ++m) {
            if (after.cash[m] != before.cash[m]) problem(Minor(m) + "'s cash changed in the military");
        }
        if (net != undone) problem("the military made " + std::to_string(net - undone) + " of money");
        for (int g = 0; g < kGreatPowerCount; ++g) {
            const TGreatPower* power = GreatPowerCountry(g);
            if (power != nullptr && (power->Sales() < 0 || power->Purchases() > 0)) {
                problem(Power(At(g)) + " gave back more than it sold or was given back more than it bought: sales " +
                        std::to_string(power->Sales()) + ", purchases " + std::to_string(power->Purchases()));
            }
        }
        for (size_t p = 0; p < after.booked.size(); ++p) {
            const int64_t moved = int64_t{after.cash[p]} - before.cash[p];
            if (moved != after.booked[p] - before.booked[p]) {
                problem(Power(p) + "'s cash moved " + std::to_string(moved) + " in the military, the deals undone " +
                        std::to_string(after.booked[p] - before.booked[p]));
            }
        }
        if (goodsMoved) problem("goods moved");
        if (before.techs != after.techs) problem("technologies changed hands");
        break;
    }
    case kPhAfterMilitary:
        // The turn's trades reach the warehouses here, and nothing else moves.
        for (size_t p = 0; p < after.stock.size(); ++p) {
            for (size_t c = 0; c < after.stock[p].size(); ++c) {
                if (after.stock[p][c] != before.stock[p][c] + before.traded[p][c]) {
                    problem(Power(p) + "'s " + Goods(static_cast<int>(c)) + " moved beyond its trades");
                }
            }
        }
        if (before.cash != after.cash) problem("money changed");
        if (before.techs != after.techs) problem("technologies changed hands");
        break;
    case kPhEverybodyDoCity:
    case kPhEverybodyDoCivilians:
    case kPhMoneyLenders:
    case kPhKickOff:
    case kPhCreateWorld:
    case kPhInitializeGame:
        break; // their sources and sinks are counted by the economy's own tests
    default:
        for (size_t c = 0; c < after.cash.size(); ++c) {
            if (after.cash[c] != before.cash[c]) {
                problem("money changed: country " + std::to_string(c) + "'s cash went from " + std::to_string(before.cash[c]) +
                        " to " + std::to_string(after.cash[c]));
                break;
            }
        }
        if (goodsMoved) problem("goods moved");
        if (before.techs != after.techs) problem("technologies changed hands");
        break;
    }
}

void HeadlessGame::CheckDiplomacy(const Ledger& before, const Ledger& after,
                                  const std::function<void(const std::string&)>& problem) {
    if (before.stock != after.stock || before.traded != after.traded) problem("goods moved");
    // Every grant paid is either committed still or in its receiver's cash; the fees are
    // the only money that leaves.
    int64_t kept = 0;
    for (size_t c = 0; c < after.cash.size(); ++c) kept += after.cash[c] - before.cash[c];
    for (size_t g = 0; g < after.committed.size(); ++g) kept += after.committed[g] - before.committed[g];
    int64_t mostFees = 0;
    for (size_t g = 0; g < after.contact.size(); ++g) {
        for (size_t c = 0; c < after.contact[g].size(); ++c) {
            const int16_t was = before.contact[g][c], is = after.contact[g][c];
            if (was < kContactConsulate && is >= kContactConsulate) mostFees += kConsulateFee;
            if (was < kContactEmbassy && is >= kContactEmbassy) mostFees += kEmbassyFee;
        }
    }
    const int64_t spent = -kept;
    if (spent < 0 || spent % kConsulateFee != 0 || spent > mostFees) {
        problem("grants and fees lost " + std::to_string(spent) + " of money (the consulates and embassies opened cost at most " +
                std::to_string(mostFees) + ")");
    }
    for (size_t m = kGreatPowerCount; m < after.cash.size(); ++m) {
        if (after.cash[m] < before.cash[m]) {
            problem(Minor(m) + " lost " + std::to_string(before.cash[m] - after.cash[m]) + " (a minor only receives grants)");
        }
    }
}

void HeadlessGame::CheckMarketRound(const Ledger& start, const Ledger& after,
                                    const std::function<void(const std::string&)>& problem) {
    const DealBook book = ReadDealBook();
    const auto earned = EarnedClaims(book, start.relation);
    const TTradeMgr* market = TradeMgr();
    int64_t ledgers = 0;
    for (int g = 0; g < kGreatPowerCount; ++g) {
        TGreatPower* power = GreatPowerCountry(g);
        if (power == nullptr) continue;
        const size_t p = At(g);
        for (int16_t c = 0; c < kCommodityCount; ++c) {
            const int64_t gained = int64_t{after.stock[p][At(c)]} - start.stock[p][At(c)];
            if (gained == 0) continue;
            // The persons who bid on the good and may have asked this power for it, when
            // not at its best relation toward them (the draw that decides never passes it).
            int requests = 0;
            for (size_t person = 0; person < start.tradePartners.size() && IsRequestedGood(c) && market != nullptr; ++person) {
                if ((start.tradePartners[person] >> g & 1U) != 0 && market->IsBid(c, static_cast<int16_t>(person)) &&
                    start.relation[p][person] < kFullRelation) {
                    ++requests;
                }
            }
            int64_t sold = 0;
            for (int other = 0; other < kCountryCount; ++other) sold += book.sold[p][At(other)][At(c)].units;
            if (IsGainOfRequests(gained, requests, sold)) continue;
            problem(Power(p) + "'s warehouse changed in the market: " + std::to_string(gained) + " of " + Goods(c) +
                    " (persons' requests " + std::to_string(requests) + ", sold " + std::to_string(sold) + ")");
        }
        int64_t sales = 0, purchases = 0;
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
            int64_t units = 0;
            for (int other = 0; other < kCountryCount; ++other) {
                const Dealt& sold = book.sold[p][At(other)][At(c)];
                const Dealt& bought = book.bought[p][At(other)][At(c)];
                units += bought.units - sold.units;
                sales += sold.money;
                purchases -= bought.money;
                if (!IsGreatPowerId(other)) continue;
                // What this power sold another, the other bought from it.
                const Dealt& mirror = book.bought[At(other)][p][At(c)];
                if (sold.units != mirror.units || sold.money != mirror.money) {
                    problem(Power(p) + " sold " + std::to_string(sold.units) + " of " + Goods(c) + " for " +
                            std::to_string(sold.money) + " to " + Power(At(other)) + ", which bought " +
                            std::to_string(mirror.units) + " for " + std::to_string(mirror.money));
                }
            }
            if (after.traded[p][At(c)] - start.traded[p][At(c)] != units) {
                problem(Power(p) + " traded " + std::to_string(after.traded[p][At(c)] - start.traded[p][At(c)]) + " of " +
                        Goods(c) + ", its deal book " + std::to_string(units));
            }
        }
        if (power->Sales() != sales || power->Purchases() != purchases) {
            problem(Power(p) + " booked sales " + std::to_string(power->Sales()) + " and purchases " +
                    std::to_string(power->Purchases()) + ", its deal book " + std::to_string(sales) + " and " +
                    std::to_string(purchases));
        }
        const auto& rows = power->*kLedgerRows;
        int64_t ledger = 0;
        for (int m = kFirstMinorId; m < kCountryCount; ++m) {
            for (int16_t c = 0; c < kCommodityCount; ++c) {
                const int64_t entry = rows[At(m - kFirstMinorId)][At(c)];
                const int64_t claims = earned[p][At(m - kFirstMinorId)][At(c)];
                ledger += entry;
                if (entry != claims) {
                    problem(Power(p) + "'s ledger holds " + std::to_string(entry) + " from " + Minor(At(m)) + " for " +
                            Goods(c) + ", its claims earned " + std::to_string(claims));
                }
            }
        }
        ledgers += ledger;
        const int64_t moved = int64_t{after.cash[p]} - start.cash[p];
        if (moved != int64_t{power->Sales()} + power->Purchases() + ledger) {
            problem(Power(p) + "'s cash moved " + std::to_string(moved) + " in the market, its sales, purchases and ledger " +
                    std::to_string(int64_t{power->Sales()} + power->Purchases() + ledger));
        }
    }
    // The minors trade without cash: what they sold and bought is in the powers' books.
    for (int m = kFirstMinorId; m < kCountryCount; ++m) {
        const auto* minor = dynamic_cast<const TMinor*>(Country(m));
        if (minor == nullptr) continue;
        if (after.cash[At(m)] != start.cash[At(m)]) problem(Minor(At(m)) + "'s cash changed in the market");
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
            int64_t bought = 0, sold = 0;
            for (int g = 0; g < kGreatPowerCount; ++g) {
                bought += book.bought[At(g)][At(m)][At(c)].units;
                sold += book.sold[At(g)][At(m)][At(c)].units;
            }
            const int64_t minorSold = IsRawOrFood(c) ? -minor->Sold(c) : 0;
            const int64_t minorBought = IsFinished(c) ? (c == minor->Wanted1() ? minor->Bought1() : 0) +
                                                            (c == minor->Wanted2() ? minor->Bought2() : 0)
                                                      : 0;
            if (minorSold != bought || minorBought != sold) {
                problem(Minor(At(m)) + " sold " + std::to_string(minorSold) + " and bought " + std::to_string(minorBought) +
                        " of " + Goods(c) + ", the powers bought " + std::to_string(bought) + " and sold " +
                        std::to_string(sold));
            }
        }
    }
    int64_t net = 0;
    for (size_t c = 0; c < after.cash.size(); ++c) net += after.cash[c] - start.cash[c];
    if (net != after.minorTrade + ledgers) {
        problem("the market made " + std::to_string(net - after.minorTrade - ledgers) +
                " of money beyond the minors' trade and the ledger");
    }
}
