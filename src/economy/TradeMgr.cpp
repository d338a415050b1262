/*
 * Runs rounds of commodity trade between countries. Orders are tallied per commodity, a bidder and
 * a seller who may trade become a deal in a sorted list, and the deals are then offered to their
 * buyers one at a time. ResetRound has to come before the tallies, which add to the counts, and
 * CalculateDealOrder needs the amounts they store. ContinueResolution keeps its place in
 * fResolutionStep and fDealIndex, so it can stop on a buyer's nonzero answer and go on later.
 * ExecuteDeal carries out an agreed deal or, on a client, hands it to the host. UpdatePrices works
 * from the tallied bids and weighted supply.
 */
#include "economy/TradeMgr.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/RecordIo.h"
#include "economy/ShortMath.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"
#include "services/Text.h"
#include "framework/Application.h"
#include "framework/LongList.h"
#include "framework/Stream.h"
#include "port/pixel/ByteOrder.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TTradeMgr, TObject)
KV_IMPLEMENT_CLASS(TNextTradeCommand, TCommand)

namespace {

constexpr int16_t kGemsValue = 500;
constexpr int16_t kGoldValue = 200;
// The weight base of one more unit offered, by decade of the year index (the tenth entry
// for every year above 90).
constexpr std::array<double, 10> kMinorWeightBase = {1.1, 1.09, 1.08, 1.07, 1.06,
                                                     1.05, 1.04, 1.03, 1.02, 1.01};
constexpr std::array<double, 10> kPowerWeightBase = {1.1, 1.08, 1.06, 1.04, 1.03,
                                                     1.02, 1.01, 1.01, 1.01, 1.01};
// The demand factor of one bid, by decade of the year index (the last from year 100 on).
constexpr std::array<float, 11> kDemandFactor = {1.0F, 1.1F, 1.2F, 1.3F, 1.4F, 1.5F,
                                                 1.6F, 1.7F, 1.8F, 1.9F, 2.0F};
// Units beyond this many add no more weight to an offer.
constexpr int16_t kMostWeightedUnits = 24;
// A nation can be counted at most once per commodity.
constexpr int16_t kMostCounted = kCountryCount;
// A mark for no trade, not a percentage. DealPrice has to test for it before scaling, or a great
// power's price would be tripled and a minor's would turn negative.
constexpr int16_t kBoycottPolicy = 300;
constexpr int16_t kHighestRelation = 255;

// Without a turn engine, or with a negative year, this gives 0, so the decade tables are never
// indexed below their first entry.
int16_t YearIndex() { return TurnEngine() != nullptr ? std::max<int16_t>(TurnEngine()->Year(), 0) : 0; }

// Truncates toward zero into a 32-bit value, saturating far outside it.
long long TruncateSaturating(double value) {
    // NaN is the one value that differs from itself. std::clamp would let it through, and
    // converting it to an integer is undefined.
    if (!(value == value)) return 0; // NaN
    return static_cast<long long>(std::clamp(value, double{INT_MIN}, double{INT_MAX}));
}

// The cast gives null both for a missing country and for one that is not a great power, so callers
// need only one test.
TGreatPower* GreatPowerAt(int16_t id) { return dynamic_cast<TGreatPower*>(Country(id)); }

// A great power that exists and is still in the game.
TGreatPower* AlivePower(int16_t id) {
    // With no turn engine to ask, a great power that exists counts as alive.
    return TurnEngine() == nullptr || TurnEngine()->IsCountryAlive(id) ? GreatPowerAt(id) : nullptr;
}

std::string CountryName(int16_t id) {
    TCountry* country = Country(id);
    return country != nullptr ? country->GetName() : std::string("?");
}

// The relation of a toward b in the running game (the start value without diplomacy).
int16_t RelationOf(int16_t a, int16_t b) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    return diplomacy != nullptr ? diplomacy->Relation(a, b) : kRelationStart;
}

// Without diplomacy the two trade policies decide, and a boycott by either side closes the trade
// in both directions.
bool Embargoed(int16_t a, int16_t b) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy != nullptr) return diplomacy->IsEmbargoed(a, b);
    const TCountry* ca = Country(a);
    const TCountry* cb = Country(b);
    return (ca != nullptr && ca->TradePolicyTo(b) == kBoycottPolicy) ||
           (cb != nullptr && cb->TradePolicyTo(a) == kBoycottPolicy);
}

// --- the saved record -------------------------------------------------------------------

void WriteDouble(TStream& stream, double value) {
    // The bits go out in little-endian order whatever the machine, and LoadDouble reads them back
    // the same way. The two must change together.
    uint8_t bytes[8];
    byteorder::StoreLE64(bytes, std::bit_cast<uint64_t>(value));
    stream.WriteBytes(bytes, sizeof bytes);
}

double LoadDouble(const uint8_t* bytes) { return std::bit_cast<double>(byteorder::LoadLE64(bytes)); }

int16_t LoadShort(const uint8_t* bytes) { return static_cast<int16_t>(byteorder::LoadLE16(bytes)); }

// One commodity from its 160-byte image of an old file (machine order throughout).
TradeCommodityRec DecodeOldCommodity(const uint8_t* image) {
    TradeCommodityRec record;
    record.fPreviousPrice = LoadShort(image);
    record.fPrice = LoadShort(image + 2);
    record.fBidCount = LoadShort(image + 4);
    record.fOfferCount = LoadShort(image + 6);
    record.fWeightedSupply = LoadDouble(image + 8);
    record.fTotalOffered = LoadShort(image + 16);
    record.fBasePrice = LoadShort(image + 18);
    const uint8_t* tables = image + 20;
    // The three tables lie back to back from byte 20, so their order in this list is their order
    // in the image.
    for (auto* table : {&record.fAmounts, &record.fOffered, &record.fMostOffered}) {
        for (int16_t& value : *table) {
            value = LoadShort(tables);
            tables += 2;
        }
    }
    return record;
}

// The order of these reads is the file format and must match WriteTo field for field.
TradeCommodityRec ReadCommodity(TStream& stream) {
    TradeCommodityRec record;
    record.fPreviousPrice = stream.ReadShort();
    record.fPrice = stream.ReadShort();
    record.fBidCount = stream.ReadShort();
    record.fOfferCount = stream.ReadShort();
    uint8_t bytes[8];
    stream.ReadBytes(bytes, sizeof bytes);
    record.fWeightedSupply = LoadDouble(bytes);
    record.fTotalOffered = stream.ReadShort();
    record.fBasePrice = stream.ReadShort();
    ReadShortsBE(stream, record.fAmounts);
    ReadShortsBE(stream, record.fOffered);
    ReadShortsBE(stream, record.fMostOffered);
    return record;
}

bool GoodCount(int16_t count) { return count >= 0 && count <= kMostCounted; }

// fAmounts gets no sign test because bids are stored there as negative numbers. The finite test
// keeps NaN and infinity out of the arithmetic in UpdatePrice.
bool GoodCommodity(const TradeCommodityRec& record) {
    const auto notNegative = [](int16_t value) { return value >= 0; };
    return GoodCount(record.fBidCount) && GoodCount(record.fOfferCount) && record.fTotalOffered >= 0 &&
           record.fBasePrice > 0 && std::isfinite(record.fWeightedSupply) && record.fWeightedSupply >= 0.0 &&
           std::ranges::all_of(record.fOffered, notNegative) && std::ranges::all_of(record.fMostOffered, notNegative);
}

// A deal's relation is the buyer's toward the seller when the deal was listed (never at war):
// a minor of a power's empire, or its colony, holds the power's own relation toward it.
bool GoodDeal(const TradeDealRec& deal, int16_t commodity) {
    // The commodity must match the list that holds the deal, since OfferDeal trades in the deal's
    // own commodity and not in the list's.
    return IsCountryId(deal.buyer) && IsCountryId(deal.seller) && deal.buyer != deal.seller &&
           deal.commodity == commodity && deal.amount > 0 && deal.relation >= 0 &&
           deal.relation <= kRelationOwn && deal.price >= 0;
}

} // namespace

// --- deals ------------------------------------------------------------------------------

void EncodeDeal(const TradeDealRec& deal, uint8_t (&bytes)[kTradeDealSize]) {
    // The position in this array sets the byte offset: buyer at 0, seller at 2, amount at 4,
    // relation at 6, price at 8 and commodity at 10. DecodeDeal relies on the same offsets.
    const int16_t values[] = {deal.buyer, deal.seller, deal.amount, deal.relation, deal.price, deal.commodity};
    for (size_t i = 0; i < std::size(values); ++i) {
        byteorder::StoreLE16(bytes + 2 * i, static_cast<uint16_t>(values[i]));
    }
}

TradeDealRec DecodeDeal(const void* record) {
    const auto* bytes = static_cast<const uint8_t*>(record);
    return {LoadShort(bytes), LoadShort(bytes + 2), LoadShort(bytes + 4),
            LoadShort(bytes + 6), LoadShort(bytes + 8), LoadShort(bytes + 10)};
}

// At a positive price a better relation lowers the key in both branches. A higher price raises it
// for finished goods and lowers it for the rest. With price 100 and relation 200, a finished good
// gets (255 - 200) * 100 = 5500 and another commodity gets -20000. At relation 255 a finished
// good's key is 0 whatever the price. The products are taken in 32 bits because they outgrow a
// short.
int32_t TDealList::Key(const TradeDealRec& deal) {
    if (IsFinishedCommodity(deal.commodity)) return (kHighestRelation - deal.relation) * int32_t{deal.price};
    return -(int32_t{deal.price} * deal.relation);
}

// Settles equal keys by a fixed function of the deal's own fields, so the same deals always
// compare alike. Price 100, seller 2, relation 50, amount 4, buyer 1 and commodity 3 sum to 207,
// which leaves 4.
int32_t TDealList::TieHash(const TradeDealRec& deal) {
    const int32_t sum = deal.price + int32_t{deal.seller} * deal.relation + int32_t{deal.amount} * deal.buyer +
                        deal.commodity;
    return sum % 7;
}

// The list holds deals as encoded bytes, not as TradeDealRec, which is why Compare and DealAt
// decode what they are given.
void TDealList::Insert(const TradeDealRec& deal) {
    uint8_t bytes[kTradeDealSize];
    EncodeDeal(deal, bytes);
    InsertSorted(bytes);
}

// Positions count from 1, as in the loops that walk these lists up to and including GetCount().
TradeDealRec TDealList::DealAt(int32_t i) const { return DecodeDeal(At(i)); }

// The key decides first and the hash only between equal keys. The answer is never 0: deals that
// match in both give -1.
int16_t TDealList::Compare(const void* a, const void* b) {
    const TradeDealRec first = DecodeDeal(a);
    const TradeDealRec second = DecodeDeal(b);
    const int32_t keyA = Key(first);
    const int32_t keyB = Key(second);
    if (keyA != keyB) return keyA > keyB ? 1 : -1;
    return TieHash(first) > TieHash(second) ? 1 : -1;
}

// --- TTradeMgr --------------------------------------------------------------------------

TTradeMgr::TTradeMgr() { InitCommodities(); }

TTradeMgr::~TTradeMgr() = default;

// Puts each price at its base and gives each commodity an empty list. The other methods
// dereference fDeals without a null test, so the lists must exist from construction on.
void TTradeMgr::InitCommodities() {
    for (int c = 0; c < kTradedCommodityCount; ++c) {
        TradeCommodityRec record;
        record.fBasePrice = kBasePrices[static_cast<size_t>(c)];
        record.fPrice = record.fBasePrice;
        record.fPreviousPrice = record.fBasePrice;
        fCommodities[static_cast<size_t>(c)] = record;
        fDeals[static_cast<size_t>(c)] = std::make_unique<TDealList>();
    }
}

// Unlike Amount and the price getters, this does not answer 0 for a bad commodity: at() throws,
// also for a negative number, which the cast turns into a huge index. Deals behaves the same way.
const TradeCommodityRec& TTradeMgr::CommodityRecord(int16_t commodity) const {
    return fCommodities.at(static_cast<size_t>(commodity));
}

const TDealList& TTradeMgr::Deals(int16_t commodity) const { return *fDeals.at(static_cast<size_t>(commodity)); }

// The sign carries the meaning: below zero is a bid, above zero an offer. A bad commodity or
// country gives 0 and so counts as neither in IsBid and IsOffer.
int16_t TTradeMgr::Amount(int16_t commodity, int16_t country) const {
    if (!IsTradedCommodity(commodity) || !IsCountryId(country)) return 0;
    return fCommodities[static_cast<size_t>(commodity)].fAmounts[static_cast<size_t>(country)];
}

int16_t TTradeMgr::ExportFigure(int16_t commodity, int16_t country) const {
    if (!IsTradedCommodity(commodity) || !IsCountryId(country)) return 0;
    return fExports[static_cast<size_t>(commodity)][static_cast<size_t>(country)];
}

void TTradeMgr::AddExport(int16_t commodity, int16_t country, int16_t units) {
    if (!IsTradedCommodity(commodity) || !IsCountryId(country) || units <= 0) return;
    int16_t& figure = fExports[static_cast<size_t>(commodity)][static_cast<size_t>(country)];
    figure = ClampShort(figure + units);
}

void TTradeMgr::ClearExportFigures() {
    for (auto& row : fExports) row.fill(0);
}

// Derives the export figures again from the notices the great powers keep, so those must be in
// place first. The result replaces the current figures and is not added to them.
void TTradeMgr::RebuildExportFigures() {
    ClearExportFigures();
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        const TGreatPower* power = GreatPowerAt(g);
        if (power == nullptr) continue;
        for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
            const int16_t count = power->TradeNoticeCount(c);
            // Notices count from 1. The index is wider than the count, so it can pass the largest
            // short without wrapping.
            for (int32_t i = 1; i <= count; ++i) {
                int16_t kind = 0, units = 0, partner = 0, price = 0;
                if (!power->GetTradeNotice(c, i, kind, units, partner, price)) continue;
                // One sale between two great powers leaves a notice with both, so only the
                // seller's is counted. A minor keeps no notices here, so its sales are found
                // through the buyer's. A refused deal is noted with 0 units, which AddExport
                // ignores.
                if (kind == kTradeNoticeSold) {
                    AddExport(c, g, units);
                } else if (IsMinorId(partner)) {
                    AddExport(c, partner, units);
                }
            }
        }
    }
}

// Prices and fMostOffered are kept on purpose: prices move on from round to round, and
// fMostOffered is a record high over the rounds. Everything cleared here is added to or refilled
// during the next round.
void TTradeMgr::ResetRound() {
    ClearExportFigures();
    for (int c = 0; c < kTradedCommodityCount; ++c) {
        TradeCommodityRec& record = fCommodities[static_cast<size_t>(c)];
        record.fBidCount = 0;
        record.fOfferCount = 0;
        record.fTotalOffered = 0;
        record.fWeightedSupply = 0.0;
        record.fAmounts.fill(0);
        record.fOffered.fill(0);
        fDeals[static_cast<size_t>(c)]->DeleteAll();
    }
}

// --- collecting the orders --------------------------------------------------------------

void TTradeMgr::CollectOffers() {
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (TGreatPower* power = AlivePower(g)) power->PrepareTradeOrders();
    }
    {
        const TMinor::TTileIndex tiles;
        for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
            if (TMinor* minor = MinorCountry(m)) minor->PrepareTradeOffers();
        }
    }
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (TGreatPower* power = AlivePower(g)) power->SetTradeOrders();
    }
    fResolutionStep = 0;
    fDealIndex = 1;
}

// The reviews must be over before SetDealResults runs, since it reads the orders the minors then
// hold.
void TTradeMgr::CollectMinorRevisions() {
    for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
        if (TMinor* minor = MinorCountry(m)) minor->ReviewOffers();
    }
    SetDealResults();
}

// Multiplies step by step, so n of 0 or less gives 1.
double TTradeMgr::Power(double base, int16_t n) const {
    double result = 1.0;
    for (int16_t i = 0; i < n; ++i) result *= base;
    return result;
}

// Gives the weight of a whole offer, which grows far more slowly than its units. In year 25 the
// band is (25 - 1) / 10 = 2, so three units from a minor weigh 1.08 * 1.08 = 1.1664 and three from
// a great power 1.06 * 1.06 = 1.1236. The exponent stops at 23, so 30 units weigh as much as 24.
double TTradeMgr::OfferWeight(int16_t country, int16_t units) const {
    if (units == 1) return 1.0;
    const int16_t year = YearIndex();
    const auto band = static_cast<size_t>(std::clamp((year - 1) / 10, 0, 9));
    const double base = IsGreatPowerId(country) ? kPowerWeightBase[band] : kMinorWeightBase[band];
    return Power(base, static_cast<int16_t>(std::min<int>(units - 1, kMostWeightedUnits - 1)));
}

// Adds one offer to the totals. Callers pass only positive units, as a call counts as an offer
// whatever its size.
void TTradeMgr::CountOffer(TradeCommodityRec& record, int16_t country, int16_t units) {
    ++record.fOfferCount;
    record.fTotalOffered = ClampShort(int32_t{record.fTotalOffered} + units);
    record.fWeightedSupply += OfferWeight(country, units);
}

// Tallies the minors' orders in two ranges: offers are counted in the first and bids in the
// second. The amounts are overwritten but the counts are added to, so a second call without
// ResetRound would count the same orders twice.
void TTradeMgr::SetDealResults() {
    for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
        TCountry* minor = Country(m);
        if (minor == nullptr) continue;
        for (int16_t c = kCotton; c <= kCannedFood; ++c) {
            TradeCommodityRec& record = fCommodities[static_cast<size_t>(c)];
            const int16_t amount = minor->GetTradeOrder(c);
            record.fAmounts[static_cast<size_t>(m)] = amount;
            int16_t units = amount;
            // Canned food is taken at the ordered amount, without a look at the stock.
            if (c != kCannedFood && amount > 0) {
                const int16_t stock = minor->GetStock(c);
                if (stock < amount) {
                    plat::DebugLog("\245\245\245TTradeMgr::SetDealResults: caught a deal in which amt "
                                   "exceeds sellers stockpile.\n");
                    // Only the tally is cut. With an order of 8 and a stock of 5, fAmounts keeps 8
                    // while the supply grows by 5; with an empty stock no offer is counted at all.
                    units = stock;
                }
            }
            if (units > 0) CountOffer(record, m, units);
        }
        for (int16_t c = 13; c <= kArms; ++c) {
            TradeCommodityRec& record = fCommodities[static_cast<size_t>(c)];
            const int16_t amount = minor->GetTradeOrder(c);
            record.fAmounts[static_cast<size_t>(m)] = amount;
            if (amount < 0) ++record.fBidCount;
        }
    }
}

// All great powers choose their partners before the first order is read, so the tally sees the
// orders as they stand after every choice. Like SetDealResults, it adds to the counts and needs
// ResetRound first.
void TTradeMgr::TallyGreatPowerOffers() {
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (TGreatPower* power = GreatPowerAt(g)) power->ChooseTradePartners();
    }
    for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
        TradeCommodityRec& record = fCommodities[static_cast<size_t>(c)];
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            TCountry* power = Country(g);
            if (power == nullptr) continue;
            const int16_t amount = power->GetTradeOrder(c);
            record.fAmounts[static_cast<size_t>(g)] = amount;
            if (amount < 0) ++record.fBidCount;
            if (amount > 0) CountOffer(record, g, amount);
        }
    }
}

bool TTradeMgr::IsBid(int16_t commodity, int16_t country) const { return Amount(commodity, country) < 0; }

bool TTradeMgr::IsOffer(int16_t commodity, int16_t country) const { return Amount(commodity, country) > 0; }

// --- prices -----------------------------------------------------------------------------

int16_t TTradeMgr::GetPrice(int16_t commodity) const {
    if (IsTradedCommodity(commodity)) return fCommodities[static_cast<size_t>(commodity)].fPrice;
    if (commodity == kGems) return kGemsValue;
    if (commodity == kGold) return kGoldValue;
    return 0;
}

int16_t TTradeMgr::GetBasePrice(int16_t commodity) const {
    return IsTradedCommodity(commodity) ? fCommodities[static_cast<size_t>(commodity)].fBasePrice : 0;
}

// Leaves fPreviousPrice alone; only UpdatePrice moves the old price there.
void TTradeMgr::SetPrice(int16_t commodity, int16_t price) {
    if (IsTradedCommodity(commodity)) fCommodities[static_cast<size_t>(commodity)].fPrice = price;
}

double TTradeMgr::GetWeightedSupply(int16_t commodity) const {
    return IsTradedCommodity(commodity) ? fCommodities[static_cast<size_t>(commodity)].fWeightedSupply : 0.0;
}

int16_t TTradeMgr::GetTotalOffered(int16_t commodity) const {
    return IsTradedCommodity(commodity) ? fCommodities[static_cast<size_t>(commodity)].fTotalOffered : 0;
}

int16_t TTradeMgr::GetOfferCount(int16_t commodity) const {
    return IsTradedCommodity(commodity) ? fCommodities[static_cast<size_t>(commodity)].fOfferCount : 0;
}

int16_t TTradeMgr::GetBidCount(int16_t commodity) const {
    return IsTradedCommodity(commodity) ? fCommodities[static_cast<size_t>(commodity)].fBidCount : 0;
}

// Goes by commodity number, and UpdatePrice reads the prices of other commodities as they stand. A
// derived price therefore sees the new price of a lower-numbered commodity and the old one of a
// higher-numbered one.
void TTradeMgr::UpdatePrices() {
    for (int16_t c = 0; c < kTradedCommodityCount; ++c) UpdatePrice(c);
}

void TTradeMgr::UpdatePrice(int16_t commodity) {
    if (!IsTradedCommodity(commodity)) return;
    TradeCommodityRec& record = fCommodities[static_cast<size_t>(commodity)];
    record.fPreviousPrice = record.fPrice;
    const auto price = [this](int16_t c) { return int32_t{fCommodities[static_cast<size_t>(c)].fPrice}; };
    // These goods ignore their own bids and offers and follow their materials and, for three of
    // them, the finished good as well. Cotton at 100, wool at 120 and clothing at 900 give fabric
    // (110 * 3 + 300) / 2 = 315. The divisions drop fractions, and the returns bypass the floor
    // further down.
    switch (commodity) {
    case kFabric: record.fPrice = ClampShort(((price(kCotton) + price(kWool)) / 2 * 3 + price(kClothing) / 3) / 2); return;
    case kLumber: record.fPrice = ClampShort((price(kTimber) * 3 + price(kFurniture) / 3) / 2); return;
    case kPaper: record.fPrice = ClampShort(price(kTimber) * 3); return;
    case kSteel: record.fPrice = ClampShort(((price(kCoal) + price(kIron)) / 2 * 3 + price(kHardware) / 3) / 2); return;
    case kFuel: record.fPrice = ClampShort(price(kOil) * 3); return;
    default: break;
    }
    const float demand = kDemandFactor[static_cast<size_t>(std::min(YearIndex() / 10, 10))];
    // Bids push the price up and weighted supply pushes it down. Five bids in the first decade
    // against a supply of 2.0 give f = 3.
    const double f = demand * static_cast<float>(record.fBidCount) - record.fWeightedSupply;
    const long long byUnits = TruncateSaturating(record.fPrice + f);
    const long long byPercent = TruncateSaturating(record.fPrice * (1.0 + 0.01 * f));
    // The larger of the two moves wins in either direction. With f = 3, a price of 50 goes to 53
    // (by units) rather than 51, and one of 250 goes to 257 (by percent) rather than 253. With f =
    // -3 they fall to 47 and 242.
    long long next = f >= 0 ? std::max(byUnits, byPercent) : std::min(byUnits, byPercent);
    // A price does not sink below a tenth of its base, with the fraction dropped: for a base of
    // 105 the limit is 10.5 and the price stops at 10.
    const double floor = record.fBasePrice * 0.1;
    if (static_cast<double>(next) < floor) next = static_cast<long long>(floor);
    record.fPrice = ClampShort(next);
}

// Gives the price per deal between two countries, or -1 when they cannot trade. War is tested
// first, and the tie between a country and its master comes before any trade policy, so policies
// do not touch trade inside an empire.
int16_t TTradeMgr::DealPrice(int16_t buyer, int16_t seller, int16_t price, int16_t basePrice) const {
    if (CountriesAtWar(buyer, seller)) return -1;
    const TCountry* buyerCountry = Country(buyer);
    const TCountry* sellerCountry = Country(seller);
    if (buyerCountry == nullptr || sellerCountry == nullptr) return -1;
    // Between master and subject the base price protects the subject: as buyer it pays at most the
    // base, as seller it gets at least the base.
    if (buyerCountry->Master() == seller) return std::min(price, basePrice);
    if (sellerCountry->Master() == buyer) return std::max(price, basePrice);
    if (IsGreatPowerId(seller)) {
        const int16_t policy = sellerCountry->TradePolicyTo(buyer);
        if (policy == kNormalTrade) return price;
        if (policy == kBoycottPolicy) return -1;
        // The policy works as a percentage: a price of 250 at policy 125 becomes 312.5, cut to
        // 312.
        return ClampShort(TruncateSaturating(price * policy * 0.01));
    }
    const int16_t policy = buyerCountry->TradePolicyTo(seller);
    if (policy == kNormalTrade) return price;
    if (policy == kBoycottPolicy) return -1;
    // Here the seller is a minor and the buyer's policy counts in reverse, as its distance from
    // 200: a price of 250 at policy 125 becomes 250 * 0.75, cut to 187.
    return ClampShort(TruncateSaturating(price * (200 - policy) * 0.01));
}

// --- the deal lists ---------------------------------------------------------------------

void TTradeMgr::CalculateDealOrder() {
    for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
        TradeCommodityRec& record = fCommodities[static_cast<size_t>(c)];
        // Minors sell only raw commodities and buy only finished ones; the great powers, whose
        // numbers come first, may do both with everything.
        const int16_t lastSeller = IsRawCommodity(c) ? kCountryCount : kFirstMinorId;
        const int16_t lastBuyer = IsFinishedCommodity(c) ? kCountryCount : kFirstMinorId;
        for (int16_t seller = 0; seller < lastSeller; ++seller) {
            const int16_t amount = record.fAmounts[static_cast<size_t>(seller)];
            if (amount <= 0 || Country(seller) == nullptr) continue;
            int16_t& offered = record.fOffered[static_cast<size_t>(seller)];
            // Counted before a buyer is looked for, so goods that nobody bids on still enter the
            // record that RaiseMostOffered keeps.
            offered = ClampShort(int32_t{offered} + amount);
            for (int16_t buyer = 0; buyer < lastBuyer; ++buyer) {
                // Only a negative amount is a bid. The seller's own amount is positive here, so a
                // country is never paired with itself.
                if (record.fAmounts[static_cast<size_t>(buyer)] >= 0 || Country(buyer) == nullptr) continue;
                if (Embargoed(buyer, seller) || CountriesAtWar(buyer, seller)) continue;
                // Each deal names the seller's full amount, so the same units can stand in several
                // deals. OfferDeal asks what is really left when a deal's turn comes.
                fDeals[static_cast<size_t>(c)]->Insert(
                    {buyer, seller, amount, RelationOf(buyer, seller),
                     DealPrice(buyer, seller, record.fPrice, record.fBasePrice), c});
            }
        }
    }
}

// Returns a new list that the caller must delete. The buyers stand in the order of the deals, and
// the list is empty, not null, for a commodity that is not traded.
TLongList* TTradeMgr::BuyersForSeller(int16_t commodity, int16_t seller) const {
    auto* buyers = new TLongList();
    if (!IsTradedCommodity(commodity)) return buyers;
    const TDealList& deals = *fDeals[static_cast<size_t>(commodity)];
    for (int32_t i = 1; i <= deals.GetCount(); ++i) {
        const TradeDealRec deal = deals.DealAt(i);
        if (deal.seller == seller) buyers->AddTail(deal.buyer);
    }
    return buyers;
}

// Answers with whichever of the two is resolved earlier, or with a if neither is in the order.
int16_t TTradeMgr::FirstInResolutionOrder(int16_t a, int16_t b) const {
    for (const int16_t c : kResolutionOrder) {
        if (c == a || c == b) return c;
    }
    return a;
}

// --- resolution -------------------------------------------------------------------------

int16_t TTradeMgr::OfferDeal(const TradeDealRec& deal) {
    TCountry* seller = Country(deal.seller);
    TCountry* buyer = Country(deal.buyer);
    if (seller == nullptr || buyer == nullptr) return 0;
    int16_t units = seller->GetAmtUnsold(deal.commodity);
    // A minor has no ships: a great power delivers what its free cargo holds.
    if (IsGreatPowerId(deal.seller) && !IsGreatPowerId(deal.buyer)) {
        units = std::min(units, seller->GetCargoCapacityLeft());
    }
    if (units < 1) return 0;
    return buyer->ConsiderDeal(deal.seller, units, deal.price, deal.commodity);
}

// Goes through the whole list without a pause and drops the answers, unlike ContinueResolution,
// which stops at a nonzero one.
void TTradeMgr::ResolveCommodity(int16_t commodity) {
    if (!IsTradedCommodity(commodity)) return;
    const TDealList& deals = *fDeals[static_cast<size_t>(commodity)];
    for (int32_t i = 1; i <= deals.GetCount(); ++i) OfferDeal(deals.DealAt(i));
}

// Stops at the first list that holds a deal or at kResolutionDone. It leaves fDealIndex to its
// callers, which set it to 1.
void TTradeMgr::SkipEmptyLists() {
    while (fResolutionStep < kResolutionDone &&
           fDeals[static_cast<size_t>(kResolutionOrder[static_cast<size_t>(fResolutionStep)])]->GetCount() == 0) {
        ++fResolutionStep;
    }
}

int16_t TTradeMgr::BeginResolution() {
    fDealIndex = 1;
    fResolutionStep = 0;
    SkipEmptyLists();
    return ContinueResolution();
}

// Offers deals until a buyer answers nonzero, then returns that answer so the caller can wait.
// Returning 0 means that the market is over and FinishResolution has run.
int16_t TTradeMgr::ContinueResolution() {
    for (;;) {
        if (fResolutionStep < 0 || fResolutionStep >= kResolutionDone) {
            FinishResolution();
            return 0;
        }
        const auto list = static_cast<size_t>(kResolutionOrder[static_cast<size_t>(fResolutionStep)]);
        const int32_t count = fDeals[list]->GetCount();
        // An index outside the list counts as an answer of 0, so the loop simply moves on to the
        // next list.
        const int16_t answer = fDealIndex >= 1 && fDealIndex <= count ? OfferDeal(fDeals[list]->DealAt(fDealIndex)) : 0;
        // The buyer may have waited in a loop of its own: count the list again.
        if (++fDealIndex > fDeals[list]->GetCount()) {
            ++fResolutionStep;
            SkipEmptyLists();
            fDealIndex = 1;
        }
        // The place has already been moved on, so the next call starts with the following deal and
        // does not offer this one again. If this was the last deal, that call finishes the market.
        if (answer != 0) return answer;
    }
}

void TTradeMgr::ClearGreatPowerOrders() {
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (TGreatPower* power = GreatPowerAt(g)) power->ClearTradeOrders();
    }
}

// Keeps each country's highest offer so far. It has to run before ResetRound clears fOffered.
void TTradeMgr::RaiseMostOffered() {
    for (TradeCommodityRec& record : fCommodities) {
        for (size_t c = 0; c < record.fOffered.size(); ++c) {
            record.fMostOffered[c] = std::max(record.fMostOffered[c], record.fOffered[c]);
        }
    }
}

void TTradeMgr::FinishResolution() {
    fResolutionStep = kResolutionDone;
    ClearGreatPowerOrders();
    RaiseMostOffered();
    GameServices& services = Services();
    // A host in a multiplayer game tells the others to go on instead of posting the next phase
    // itself.
    if (RunningAsHost() && services.multiplayerMgr != nullptr) {
        services.multiplayerMgr->SendGoAhead();
    } else if (TurnEngine() != nullptr) {
        TurnEngine()->PostNextPhase();
    }
}

// Resolves the whole market in one go, in the same commodity order. It neither uses the stored
// place nor starts the next phase, which is left to the caller.
void TTradeMgr::ResolveAll() {
    for (const int16_t c : kResolutionOrder) ResolveCommodity(c);
    ClearGreatPowerOrders();
    RaiseMostOffered();
}

// Carries out a deal or notes its refusal, which arrives as 0 units. False means that the deal was
// inconsistent and nothing was changed or sent.
bool TTradeMgr::ExecuteDeal(int16_t buyer, int16_t seller, int16_t units, int32_t price, int16_t commodity,
                            bool clearOrder, bool fromNetwork) {
    TCountry* buyerCountry = IsCountryId(buyer) ? Country(buyer) : nullptr;
    TCountry* sellerCountry = IsCountryId(seller) ? Country(seller) : nullptr;
    // A client's copies of the other countries do not hold what they have left to sell (the
    // host keeps it): the host checks the client's own answers when they reach it, and a deal
    // the host sends is taken as the host made it.
    const bool client = RunningAsClient();
    const bool good = buyerCountry != nullptr && sellerCountry != nullptr && buyer != seller &&
                      IsTradedCommodity(commodity) && price >= 0 && price <= INT16_MAX &&
                      (client || units <= sellerCountry->GetAmtUnsold(commodity));
    if (!good) {
        plat::DebugLog("TTradeMgr::ExecuteDeal: refused an inconsistent deal (buyer %d, seller %d, %d units "
                       "of %d at %d)\n",
                       buyer, seller, units, commodity, price);
        return false;
    }
    // A client leaves the deal to the host, which carries out every deal and tells everyone.
    IMultiplayerMgr* network = Services().multiplayerMgr;
    if (network != nullptr) {
        if (client && !fromNetwork) {
            // Nothing changes on the client yet. The deal takes effect here when it comes back
            // with fromNetwork set, so applying it now would count it twice.
            network->SendDealResults(true, buyer, seller, units, price, commodity, clearOrder);
            return true;
        }
        if (RunningAsHost()) network->SendDealResults(false, buyer, seller, units, price, commodity, clearOrder);
    }
    TGreatPower* buyingPower = GreatPowerAt(buyer);
    TGreatPower* sellingPower = GreatPowerAt(seller);
    // Also done for a refused deal, so a buyer can drop the order without buying.
    if (clearOrder && buyingPower != nullptr) buyingPower->ClearTradeOrder(commodity);
    const auto notedPrice = static_cast<int16_t>(price);
    if (units > 0) {
        buyerCountry->PurchaseItem(commodity, units, price);
        // The seller's side is the same call with the units negated.
        sellerCountry->PurchaseItem(commodity, static_cast<int16_t>(-units), price);
        // The same condition as in OfferDeal, which limits the units to this cargo room.
        if (IsGreatPowerId(seller) && !IsGreatPowerId(buyer)) sellerCountry->UseCargoCapacity(units);
        // The relation gains one point per deal, however many units it moves, and only from a
        // consulate upward.
        if (TDiplomacyMgr* diplomacy = DiplomacyMgr(); diplomacy != nullptr && diplomacy->GetContact(buyer, seller) >= kContactConsulate) {
            diplomacy->SetRelation(buyer, seller, ClampShort(diplomacy->Relation(buyer, seller) + 1));
        }
        if (sellingPower != nullptr) sellingPower->AddTradeNotice(kTradeNoticeSold, buyer, units, commodity, notedPrice);
        AddExport(commodity, seller, units);
    }
    // Outside the test for units, so a refusal is noted too, with 0 units. The seller is given a
    // notice only for a real sale.
    if (buyingPower != nullptr) buyingPower->AddTradeNotice(kTradeNoticeBought, seller, units, commodity, notedPrice);
    if (plat::ShiftTraceOn()) {
        plat::DebugLog("%s%s sold %d units of %s to %s \n", units > 0 ? "Done Deal: " : "Spurned Deal: ",
                       CountryName(seller).c_str(), units, GetCommodityName(commodity).c_str(),
                       CountryName(buyer).c_str());
    }
    return true;
}

// --- the saved record -------------------------------------------------------------------

void TTradeMgr::WriteTo(TStream& stream) {
    for (const TradeCommodityRec& record : fCommodities) {
        stream.WriteShort(record.fPreviousPrice);
        stream.WriteShort(record.fPrice);
        stream.WriteShort(record.fBidCount);
        stream.WriteShort(record.fOfferCount);
        WriteDouble(stream, record.fWeightedSupply);
        stream.WriteShort(record.fTotalOffered);
        stream.WriteShort(record.fBasePrice);
        WriteShortsBE(stream, record.fAmounts);
        WriteShortsBE(stream, record.fOffered);
        WriteShortsBE(stream, record.fMostOffered);
    }
    for (const auto& deals : fDeals) deals->WriteTo(stream);
}

// Everything is read into locals and put through CheckRecord first; the members are replaced only
// at the end, so a market is never half old and half new.
void TTradeMgr::ReadFrom(TStream& stream) {
    std::array<TradeCommodityRec, kTradedCommodityCount> records{};
    // The record version decides between field-by-field reading and one block of fixed-size
    // images. The deal lists that follow are read alike in both cases.
    if (RecordHasField(kTradeRecordVersionFields)) {
        for (TradeCommodityRec& record : records) record = ReadCommodity(stream);
    } else {
        std::array<uint8_t, kOldTradeBlockSize> block{};
        stream.ReadBytes(block.data(), static_cast<int32_t>(block.size()));
        for (size_t c = 0; c < records.size(); ++c) {
            records[c] = DecodeOldCommodity(block.data() + c * kOldTradeCommoditySize);
        }
    }
    CheckRecord(std::ranges::all_of(records, GoodCommodity));
    std::array<std::unique_ptr<TDealList>, kTradedCommodityCount> deals;
    for (int16_t c = 0; c < kTradedCommodityCount; ++c) {
        auto list = std::make_unique<TDealList>();
        list->ReadFrom(stream);
        // The count is checked before the deals, which limits how many are looked at.
        CheckRecord(list->GetCount() <= kMaxDealsPerCommodity);
        for (int32_t i = 1; i <= list->GetCount(); ++i) CheckRecord(GoodDeal(list->DealAt(i), c));
        deals[static_cast<size_t>(c)] = std::move(list);
    }
    fCommodities = records;
    fDeals = std::move(deals);
    // A market read is a round whose deals are still to come (from the host), or a saved
    // game's, whose figures are rebuilt once its countries are read.
    ClearExportFigures();
}

// --- the running game's market and its command ------------------------------------------

TTradeMgr* TradeMgr() { return KindCast<TTradeMgr>(GameManager(GameManagerKind::kTrade)); }

namespace {
// Looks the market up when the step runs and holds no pointer to it, so a step that comes due
// without a market does nothing. The answer is dropped.
void ContinueRunningMarket() {
    if (TTradeMgr* market = TradeMgr()) market->ContinueResolution();
}
} // namespace

void TNextTradeCommand::DoIt() { ContinueRunningMarket(); }

// Queues one more step of the resolution instead of calling it directly.
void TNextTradeCommand::Post() {
    if (gApplication != nullptr) {
        auto* command = new TNextTradeCommand();
        command->ICommand(kNextTradeCommand, gApplication);
        command->fPostGroup = RunningGameGroup(); // it ends with the game
        gApplication->DispatchCommand(command);
        return;
    }
    // Without an application the loop still takes one step per pass.
    plat::Loop().postInGroup(RunningGameGroup(), ContinueRunningMarket);
}
