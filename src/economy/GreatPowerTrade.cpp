// A great power's side of the world market: its trade orders, the cargo capacity of its
// merchant fleet, its answer to a deal offered, the bookkeeping of each deal, the trade
// notices and the ledger of money received from the minor nations.

#include <algorithm>
#include <cstring>
#include <vector>

#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/TradeMgr.h"
#include "economy/ShortMath.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"

namespace {

// Carries a power's orders through one round of trading. An order below zero is a buy bid and one
// above zero an offer to sell, while the traded tally runs the other way, positive for units
// bought and negative for units sold, so order plus tally is what remains of an offer.
// PrepareTradeOrders must run before the deals: it sets the cargo capacity, clears the totals and
// brings back the saved orders. Deals then pass through ConsiderDeal and PurchaseItem, which draw
// on the shared cargo counter, cash and totals. The ledger is kept apart from these and joins them
// in NetIncome.
static_assert(sizeof(TTradeNotice) == kTradeNoticeSize);

// The commodities a human power asks a computer power to sell when it bids on them.
constexpr int16_t kFirstPartnerGood = kCannedFood;
// ChooseTradePartners steps through this range one id at a time, so whatever the enum places
// between the two ends is included.
constexpr int16_t kLastPartnerGood = kSteel;
// The finished goods, which minor nations buy too.
constexpr int16_t kFirstFinishedGood = kClothing;
constexpr int16_t kLastFinishedGood = kArms;
// More bids than this in one turn is a diagnostic's matter.
constexpr int16_t kMostBuyBids = 5;

std::size_t Index(int16_t c) { return static_cast<std::size_t>(c); }

// The cargo left after `reserve` units are kept back for another commodity.
int16_t Reserved(int16_t left, int16_t reserve) { return std::max<int16_t>(static_cast<int16_t>(left - reserve), 0); }

} // namespace

// --- orders ---------------------------------------------------------------------------------

void TGreatPower::PrepareTradeOrders() {
    // Summed in 32 bits and clamped afterwards, since the fields are 16-bit. Without a city the
    // capacity is 0.
    int32_t cargo = 0;
    if (fCity != nullptr) {
        for (int shipClass = 0; shipClass < kShipClassCount; ++shipClass) {
            cargo += ShipClassCargo(shipClass) * fCity->fShipCounts[static_cast<std::size_t>(shipClass)];
        }
    }
    fCargoTotal = ClampShort(cargo);
    fCargoLeft = fCargoTotal;
    fBuyBidCount = 0;
    fPurchases = 0;
    fSales = 0;
    for (int16_t c = 0; c < kCommodityCount; ++c) {
        int16_t order = fLastOrders[Index(c)];
        const int16_t stock = GetStock(c);
        // An offer can't exceed what the warehouse holds: a saved offer of 8 with 5 in stock
        // becomes 5, and with none it becomes 0. Buy bids are negative and pass unchanged.
        if (order > 0 && stock < order) order = std::max<int16_t>(stock, 0);
        fOrders[Index(c)] = order;
    }
    for (auto& row : fLedger) row.fill(0);
}

void TGreatPower::SetTradeOrders() {
    // Preset orders exist only for difficulty 0 during the kick-off phase; at any other time the
    // current orders are left alone.
    if (TurnEngine() == nullptr || TurnEngine()->Difficulty() != 0 || TurnEngine()->PhaseRunning() != kPhKickOff) return;
    for (const int16_t c : {kCannedFood, kCotton, kWool, kTimber}) SetBuyBid(c, kBuyBid);
    // SetBuyBid caps an amount at fCargoTotal, so a power without ships would end up with a
    // hardware order of 0. The capacity of 1 lets the offer through; PrepareTradeOrders works out
    // the real figure again.
    fCargoTotal = 1;
    SetBuyBid(kHardware, 1);
    // Without this copy PrepareTradeOrders would overwrite the preset orders with the older saved
    // ones.
    SaveTradeOrders();
}

// Despite its name this also sets offers to sell: a positive amount is stored as an offer, capped
// by the fleet's total capacity rather than by what is left of it.
void TGreatPower::SetBuyBid(int16_t commodity, int16_t amount) {
    if (commodity == kNoBidCommodity || !IsCommodity(commodity)) return;
    const int16_t order = std::min(amount, fCargoTotal);
    fOrders[Index(commodity)] = order;
    if (order >= 0) return;
    ++fBuyBidCount;
    if (fBuyBidCount <= kMostBuyBids) return;
    // The counter also rises when a commodity already bid on is bid on again, and clearing an
    // order doesn't lower it. Past five it is therefore recounted from the orders: six bids on one
    // commodity give 6, then 1. The limit only triggers a log line; the bid stays in place.
    fBuyBidCount = static_cast<int16_t>(
        std::count_if(fOrders.begin(), fOrders.begin() + kTradedCommodityCount, [](int16_t o) { return o < 0; }));
    if (fBuyBidCount > kMostBuyBids) {
        plat::DebugLog("\245\245 %s trying to make more than 5 buy bids.\n", fName.c_str());
    }
}

void TGreatPower::SaveTradeOrders() { fLastOrders = fOrders; }

void TGreatPower::ClearTradeOrder(int16_t commodity) {
    if (IsCommodity(commodity)) fOrders[Index(commodity)] = kNoTradeOrder;
}

void TGreatPower::ClearTradeOrders() { fOrders.fill(kNoTradeOrder); }

int16_t TGreatPower::GetTradeOrder(int16_t commodity) {
    return IsCommodity(commodity) ? fOrders[Index(commodity)] : kNoTradeOrder;
}

int16_t TGreatPower::GetAmtUnsold(int16_t commodity) {
    if (!IsCommodity(commodity)) return 0;
    // With 10 offered and 4 sold the tally is -4, which leaves 6.
    return ClampShort(fTraded[Index(commodity)] + fOrders[Index(commodity)]);
}

// True also when no finished goods were offered at all.
bool TGreatPower::AllGoodsOffersSold() {
    for (int16_t c = kFirstFinishedGood; c <= kLastFinishedGood; ++c) {
        if (fOrders[Index(c)] > 0 && fTraded[Index(c)] + fOrders[Index(c)] >= 1) return false;
    }
    return true;
}

int16_t TGreatPower::Traded(int16_t commodity) const {
    return IsCommodity(commodity) ? fTraded[Index(commodity)] : int16_t{0};
}

int16_t TGreatPower::LastOrder(int16_t commodity) const {
    return IsCommodity(commodity) ? fLastOrders[Index(commodity)] : int16_t{0};
}

// --- partners -------------------------------------------------------------------------------

void TGreatPower::ChooseTradePartners() {
    // Only a human power asks for goods this way.
    if (fHuman == 0) return;
    std::vector<int16_t> wanted;
    for (int16_t c = kFirstPartnerGood; c <= kLastPartnerGood; ++c) {
        if (fOrders[Index(c)] < 0) wanted.push_back(c);
    }
    if (wanted.empty()) return;
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy == nullptr) return;
    TSortedByRelationshipList list;
    diplomacy->BuildRelationshipList(fId, 1, list);
    const bool trace = plat::ShiftTraceOn();
    if (trace) {
        plat::DebugLog("Turn %d %s buddy list:  ", TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : 0, fName.c_str());
    }
    TGreatPower* partner = nullptr;
    // Walks from the end of the list and stops at the first great power run by the computer, so
    // later entries take precedence.
    for (int32_t i = list.GetCount() - 1; i >= 0 && partner == nullptr; --i) {
        TGreatPower* candidate = GreatPowerCountry(list.CountryAt(i));
        if (trace) plat::DebugLog("%d ", list.CountryAt(i));
        if (candidate != nullptr && !candidate->IsHuman()) partner = candidate;
    }
    if (trace) plat::DebugLog("\n");
    if (partner == nullptr) return;
    // Called on the partner, so inside PostTradeNews fId is the partner and the requester is this
    // power.
    for (const int16_t c : wanted) partner->PostTradeNews(c, fId);
}

void TGreatPower::PostTradeNews(int16_t commodity, int16_t requester) {
    if (INewsMgr* news = Services().newsMgr) news->RecordShortageEvent(fId, requester, commodity, false);
}

// --- the warehouse and cargo ----------------------------------------------------------------

int16_t TGreatPower::GetStock(int16_t commodity) {
    return fCity != nullptr && IsCommodity(commodity) ? fCity->Stock(commodity) : int16_t{0};
}

void TGreatPower::SetStock(int16_t commodity, int16_t amount) {
    if (fCity != nullptr && IsCommodity(commodity)) fCity->SetStock(commodity, amount);
}

void TGreatPower::AddStock(int16_t commodity, int16_t amount) {
    if (fCity != nullptr && IsCommodity(commodity)) fCity->AddStock(commodity, amount);
}

void TGreatPower::UseCargoCapacity(int16_t units) { fCargoLeft = ClampShort(fCargoLeft - units); }

void TGreatPower::UseCargoForPurchase(int16_t units) { fCargoLeft = ClampShort(fCargoLeft - units); }

// Keeps room in the holds for iron, or failing that coal, when it is wanted and on offer. Only a
// commodity settled earlier than that material gives up space; one settled later gets all that is
// left.
int16_t TGreatPower::CargoCapacityFor(int16_t commodity) {
    const int16_t left = fCargoLeft;
    const TTradeMgr* market = TradeMgr();
    if (market == nullptr) return left;
    const bool importIron = ImportWanted(kIron);
    if (importIron && market->GetTotalOffered(kIron) > 0) {
        // With 5 units left, a commodity settled before iron may use 3; with 1 left it gets 0, as
        // Reserved never goes below zero.
        if (commodity != kIron && market->FirstInResolutionOrder(commodity, kIron) == commodity) {
            return Reserved(left, 2);
        }
        return left;
    }
    if (ImportWanted(kCoal) && market->GetTotalOffered(kCoal) > 0) {
        // Reached with importIron set only when no iron is on offer; coal then still leaves one
        // unit free, so 5 becomes 4.
        if (commodity == kCoal) return importIron ? Reserved(left, 1) : left;
        if (market->FirstInResolutionOrder(commodity, kCoal) == commodity) return Reserved(left, 2);
        return left;
    }
    return left;
}

// --- deals ----------------------------------------------------------------------------------

int16_t TGreatPower::StillBuyingItem(int16_t commodity) {
    // The size of the bid plays no part: buying goes on while the order is negative and cargo
    // space remains.
    return IsCommodity(commodity) && fCargoLeft > 0 && fOrders[Index(commodity)] < 0 ? 1 : 0;
}

// Returns 1 if the deal is taken, but books nothing; cash, cargo and tally change only in
// PurchaseItem.
int16_t TGreatPower::ConsiderDeal(int16_t seller, int16_t units, int32_t price, int16_t commodity) {
    if (!ShouldAutoAdvance() && StillBuyingItem(commodity) != 0) {
        IViewMgr* view = Services().viewMgr;
        if (view != nullptr && view->AskTradeDeal(fId, seller, units, price, commodity)) return 1;
    }
    // The zero units mark a refusal, which HasRefusedOffer looks for. It is also recorded when the
    // player was never asked.
    AddTradeNotice(kTradeNoticeBought, seller, 0, commodity, 0);
    return 0;
}

void TGreatPower::PurchaseItem(int16_t commodity, int16_t units, int32_t price) {
    if (!IsCommodity(commodity)) return;
    // Negative units mean a sale, so the cost turns negative and AddCash(-cost) pays in. The
    // product is formed in 64 bits to avoid overflow before the clamp.
    const auto cost = static_cast<int32_t>(std::clamp<int64_t>(int64_t{units} * price, -kCashLimit, kCashLimit));
    fTraded[Index(commodity)] = ClampShort(fTraded[Index(commodity)] + units);
    AddCash(-cost);
    if (units > 0) {
        UseCargoForPurchase(units);
        // Purchases accumulate as a negative figure: 3 units at 100 add -300.
        fPurchases = ClampLong(int64_t{fPurchases} - cost);
    } else {
        // Selling 4 units at 250 gives a cost of -1000, so sales rise by 1000 and, for finished
        // goods, the sold count by 4.
        fSales = ClampLong(int64_t{fSales} - cost);
        if (commodity >= kFirstFinishedGood && commodity <= kLastFinishedGood) fFinishedGoodsSold -= units;
    }
}

// Moves the tally alone, without touching cash, cargo or the sales and purchase totals.
void TGreatPower::AddTradedAmount(int16_t commodity, int16_t units) {
    if (IsCommodity(commodity)) fTraded[Index(commodity)] = ClampShort(fTraded[Index(commodity)] + units);
}

// --- notices --------------------------------------------------------------------------------

void TGreatPower::AddTradeNotice(int16_t kind, int16_t partner, int16_t units, int16_t commodity,
                                 int16_t price) {
    if (!IsTradedCommodity(commodity)) return;
    const int16_t flag = kind == kTradeNoticeBought || IsMinorId(partner) ? 1 : 0;
    const TTradeNotice notice{kind, partner, units, flag, price};
    fTradeNotices[Index(commodity)].PrependCopyB(&notice);
}

void TGreatPower::ClearTradeNotices() {
    for (TPtrList& notices : fTradeNotices) notices.DeleteAll();
}

const TPtrList* TGreatPower::TradeNotices(int16_t commodity) const {
    return IsTradedCommodity(commodity) ? &fTradeNotices[Index(commodity)] : nullptr;
}

int16_t TGreatPower::TradeNoticeCount(int16_t commodity) const {
    return IsTradedCommodity(commodity) ? ClampShort(fTradeNotices[Index(commodity)].GetCount()) : int16_t{0};
}

// Indexes start at 1, as in HasRefusedOffer. The output arguments are written only when a notice
// is found.
bool TGreatPower::GetTradeNotice(int16_t commodity, int32_t index, int16_t& kind, int16_t& units,
                                 int16_t& partner, int16_t& price) const {
    if (!IsTradedCommodity(commodity)) return false;
    const void* stored = fTradeNotices[Index(commodity)].At(index);
    if (stored == nullptr) return false;
    TTradeNotice notice;
    std::memcpy(&notice, stored, sizeof notice);
    kind = notice.kind;
    units = notice.units;
    partner = notice.partner;
    price = notice.price;
    return true;
}

bool TGreatPower::HasRefusedOffer(int16_t commodity) const {
    const int16_t count = TradeNoticeCount(commodity);
    for (int32_t i = 1; i <= count; ++i) {
        int16_t kind = 0;
        int16_t units = 1;
        int16_t partner = 0;
        int16_t price = 0;
        if (GetTradeNotice(commodity, i, kind, units, partner, price) && units == 0) return true;
    }
    return false;
}

// --- the ledger -----------------------------------------------------------------------------

void TGreatPower::AddToLedger(int32_t amount, int16_t commodity, int16_t minor) {
    // Cash and fLedgerIncome take the amount even when the country is no minor nation or the
    // commodity is invalid; only the table entry is skipped then.
    AddCash(amount);
    if (IsMinorId(minor) && IsCommodity(commodity)) {
        int32_t& entry = fLedger[static_cast<std::size_t>(minor - kFirstMinorId)][Index(commodity)];
        entry = std::clamp<int32_t>(ClampLong(int64_t{entry} + amount), -kCashLimit, kCashLimit);
    }
    fLedgerIncome = ClampLong(int64_t{fLedgerIncome} + amount);
}

int32_t TGreatPower::LedgerCommodityTotal(int16_t commodity) const {
    if (!IsCommodity(commodity)) return 0;
    int64_t total = 0;
    for (const auto& row : fLedger) total += row[Index(commodity)];
    return ClampLong(total);
}

int32_t TGreatPower::LedgerTotal() const {
    int64_t total = 0;
    for (const auto& row : fLedger) {
        for (const int32_t amount : row) total += amount;
    }
    return ClampLong(total);
}

int32_t TGreatPower::NetIncome() const {
    // Purchases are already negative, so they are added: ledger 500, sales 1000, purchases -300
    // and interest 50 give 1150.
    return ClampLong(int64_t{LedgerTotal()} + fSales + fPurchases - fInterestPaid);
}
