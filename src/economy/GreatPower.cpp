/*
 * Holds the state of a great power between turns: its accounts, policies, offers and notices, and
 * the city, towns, civilians and advisers it owns. The setters keep derived values such as the
 * transport total in step, and the bulk setters check a whole set of values before taking one of
 * them. Saving writes a fixed sequence of fields. Loading reads that sequence into locals and
 * staging members first and touches the power only after the last check, so a refused record
 * leaves it as it was. When a computer takes over a person's power, the same state is handed to
 * another object, which becomes the owner of the city, towns and units.
 */
#include "economy/GreatPower.h"

#include <algorithm>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "economy/City.h"
#include "economy/DiplomacyMgr.h"
#include "economy/Minor.h"
#include "economy/RecordIo.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "economy/ShortMath.h"
#include "economy/TurnStartEvent.h"
#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/Town.h"
#include "map/Unit.h"

KV_IMPLEMENT_CLASS(TGreatPower, TCountry)

namespace {

// Takes a 0-based index while the list counts from 1, so i = 0 reads entry 1. Where the list gives
// no entry, the caller gets a default record instead of a null pointer.
TDiplomacyRecord RecordAt(const TPtrList& list, int32_t i) {
    TDiplomacyRecord record;
    if (const void* stored = list.At(i + 1)) std::memcpy(&record, stored, sizeof record);
    return record;
}

} // namespace

TGreatPower* GreatPowerCountry(int id) { return KindCast<TGreatPower>(GreatPowerObject(id)); }

void RegisterCountryClasses() {
    // Naming each record here links the files that define and register them.
    for (const TClassRecord* record : {&TCountry::kClassRecord, &TGreatPower::kClassRecord, &TMinor::kClassRecord,
                                       &TTradeMgr::kClassRecord, &TTechMgr::kClassRecord,
                                       &TTown::kClassRecord, &TUnit::kClassRecord,
                                       &TCivUnit::kClassRecord, &TMilitaryUnit::kClassRecord}) {
        RegisterClassRecord(record);
    }
}

// ---------------------------------------------------------------------------------------
// TGreatPower

TGreatPower::TGreatPower() {
    // The lists hold these structs as raw bytes of the size set below, and the notice and offer
    // lists are saved that way. A new field or padding would change their entry size and the saved
    // layout, so the build stops here first.
    static_assert(sizeof(TDiplomacyRecord) == 4);
    static_assert(sizeof(THistoryEvent) == 8);
    fReceivedOffers.SetRecordSize(sizeof(TDiplomacyRecord));
    fNotices.SetRecordSize(sizeof(TDiplomacyRecord));
    for (TPtrList& notices : fTradeNotices) notices.SetRecordSize(kTradeNoticeSize);
    fHistory.SetRecordSize(sizeof(THistoryEvent));
    fDiplomacyPolicy.fill(kNoPolicy);
    // A grant of -1 means none; 0 would not be the same value, so the table cannot be left zeroed.
    fGrants.fill(-1);
    fRewardValue.fill(-1);
}

TGreatPower::~TGreatPower() {
    // Advisers still staged from a refused load belong to this object too, and FreeOwned does not
    // reach them.
    DropAdvisersRead();
    FreeOwned();
}

// Frees what the power owns and leaves the pointers null and the lists empty, so it can run again,
// as it does when Init is followed by the destructor. The history, offers and notices are plain
// records and are not touched here.
void TGreatPower::FreeOwned() {
    if (fCity != nullptr) {
        fCity->Free();
        fCity = nullptr;
    }
    // The town list is itself a heap object and goes with its towns, while the civilian and event
    // lists are members that are only emptied. Code that runs later must expect fTowns to be null.
    if (fTowns != nullptr) {
        fTowns->FreeAllAndSelf();
        fTowns = nullptr;
    }
    fCivilians.FreeAll();
    fTurnStartEvents.FreeAll();
    for (TObject*& adviser : fAdvisers) {
        FreeObject(adviser);
        adviser = nullptr;
    }
}

// Fills only the empty slots, so advisers that were just loaded are kept. Without the computer
// players' service the slots stay null.
void TGreatPower::AddMissingAdvisers() {
    const IComputerPlayers* players = Services().computerPlayers;
    if (players == nullptr) return;
    for (int kind = 0; kind < kAdviserKinds; ++kind) {
        TObject*& adviser = fAdvisers[static_cast<size_t>(kind)];
        if (adviser == nullptr) adviser = players->NewAdviser(static_cast<int16_t>(kind), *this);
    }
}

// Frees the advisers that ReadMinistersAside staged. They are raw pointers in members, so a read
// that is refused halfway leaves them behind until the next read or the destructor clears them.
void TGreatPower::DropAdvisersRead() {
    for (TObject*& adviser : fAdvisersRead) {
        FreeObject(adviser);
        adviser = nullptr;
    }
}

TObject* TGreatPower::MinisterObject(int16_t kind) const {
    return kind >= 0 && kind < kAdviserKinds ? fAdvisers[static_cast<size_t>(kind)] : nullptr;
}

// Sets up a power for a new game; kind 1 makes it a person's and other values a computer's. The
// country part goes first so that the id is in place before the city and the advisers are handed
// this power. What an earlier Init made is freed before the new city and town list replace it.
void TGreatPower::Init(int16_t id, int16_t kind) {
    TCountry::Init(id);
    fHuman = kind == 1 ? 1 : 0;
    FreeOwned();
    fCity = new TCity();
    fCity->Init(this);
    fTowns = new TList();
    fCommittedGrants = 0;
    fTransportCapacity = 15;
    fMilitaryTransport = 15;
    fReceivedOffers.DeleteAll();
    fNotices.DeleteAll();
    // Only a person's power gets its advisers here.
    if (fHuman != 0) AddMissingAdvisers();
    for (TPtrList& notices : fTradeNotices) notices.DeleteAll();
    fDiplomacyPolicy.fill(kNoPolicy);
    fActionFeesPaid.fill(0);
    fGrants.fill(-1);
    fGrantsHandedOver.fill(false);
    fWarTargets.fill(0);
    fTurnDone = 1;
    fHistory.DeleteAll();
    fLostPower = 0;
}

// A commodity out of range reads as 0 here and in GetTransport, and the matching setters ignore
// it.
int16_t TGreatPower::Supply(int16_t commodity) const {
    return IsCommodity(commodity) ? fSupply[static_cast<size_t>(commodity)] : int16_t{0};
}

void TGreatPower::SetSupply(int16_t commodity, int16_t value) {
    if (IsCommodity(commodity)) fSupply[static_cast<size_t>(commodity)] = value;
}

int16_t TGreatPower::GetTransport(int16_t commodity) const {
    return IsCommodity(commodity) ? fTransport[static_cast<size_t>(commodity)] : int16_t{0};
}

void TGreatPower::SetTransport(int16_t commodity, int16_t value) {
    if (!IsCommodity(commodity)) return;
    int16_t& transport = fTransport[static_cast<size_t>(commodity)];
    // Keeps fTransportUsed equal to the sum of the allotments by adding only the change: with 10
    // used, raising one commodity from 4 to 7 gives 10 + 7 - 4 = 13. It must run before the old
    // allotment is overwritten. Capacity is not checked here.
    fTransportUsed = static_cast<int16_t>(fTransportUsed + value - transport);
    transport = value;
}

// A kind out of range gives the character with code 0, which sorts below the digit states that
// callers compare against.
char TGreatPower::RewardState(int16_t kind) const {
    return kind >= 0 && kind < kRewardKinds ? fRewardState[static_cast<size_t>(kind)] : '\0';
}

int16_t TGreatPower::RewardValue(int16_t kind) const {
    return kind >= 0 && kind < kRewardKinds ? fRewardValue[static_cast<size_t>(kind)] : int16_t{-1};
}

void TGreatPower::SetRewardState(int16_t kind, char state) {
    if (kind >= 0 && kind < kRewardKinds) fRewardState[static_cast<size_t>(kind)] = state;
}

// Puts the reward in state '2' with its value, whatever state it was in; a caller that must not
// set back a later state has to test it first, as UpdateCityAndRewards does.
void TGreatPower::GrantReward(int16_t kind, int16_t value) {
    if (kind < 0 || kind >= kRewardKinds) return;
    fRewardState[static_cast<size_t>(kind)] = '2';
    fRewardValue[static_cast<size_t>(kind)] = value;
}

// The newest event goes to the front of the list. Without a turn engine the event is dated turn 0.
void TGreatPower::RecordHistoryEvent(int16_t kind, int16_t value1, int16_t value2) {
    const int16_t turn = TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0};
    const THistoryEvent event{turn, kind, value1, value2};
    fHistory.PrependCopy(&event);
}

int32_t TGreatPower::ReceivedOfferCount() const { return fReceivedOffers.GetCount(); }

void TGreatPower::ClearDiplomacyNotices() { fNotices.DeleteAll(); }

void TGreatPower::ReceiveOffer(int16_t from, int16_t code) {
    // The record holds the code first and the sender second, the reverse of the parameters.
    const TDiplomacyRecord record{code, from};
    fReceivedOffers.PrependCopyB(&record);
}

void TGreatPower::ClearReceivedOffers() { fReceivedOffers.DeleteAll(); }

// The trade policies must lie in 0 to kBoycott, and the other two tables must hold only values
// their own checks accept. One bad entry for one country fails the whole set.
bool SharedPoliciesGood(const std::array<int16_t, kCountryCount>& policy,
                        const std::array<int16_t, kCountryCount>& grants,
                        const std::array<int16_t, kCountryCount>& trade) {
    return std::ranges::all_of(policy, IsDiplomacyCode) && std::ranges::all_of(grants, IsGrantValue) &&
           std::ranges::all_of(trade, [](int16_t value) { return value >= 0 && value <= kBoycott; });
}

bool TGreatPower::SetSharedPolicies(const std::array<int16_t, kCountryCount>& policy,
                                    const std::array<int16_t, kCountryCount>& grants,
                                    const std::array<int16_t, kCountryCount>& trade) {
    // Checked before the first assignment, so the three tables change together or not at all. The
    // fees already paid are left as they stand.
    if (!SharedPoliciesGood(policy, grants, trade)) return false;
    fDiplomacyPolicy = policy;
    fGrants = grants;
    fTradePolicyTo = trade;
    return true;
}

// Tells whether a set of accounts can be taken. The interest step and the debt turns travel as
// unsigned bytes and are turned back into signed ones before the range test: a byte of 255 is
// tested as -1.
bool AccountsGood(const TGreatPowerAccounts& a) {
    const auto step = static_cast<int8_t>(a.interestStep);
    const auto debt = static_cast<int8_t>(a.debtTurns);
    // One limit serves both signs, so a debt may be as large as a fortune. The income deduction is
    // tested apart because it may not be negative.
    const auto money = [](int32_t value) { return value >= -kCashLimit && value <= kCashLimit; };
    const bool ledger = std::ranges::all_of(a.ledger, [&money](const auto& row) { return std::ranges::all_of(row, money); });
    // Trade orders have only a lower bound, kBuyBid; a larger number passes here.
    return a.creditLimit >= 0 && step >= kLowestInterestStep && step <= kHighestInterestStep && debt >= 0 &&
           debt <= kMostDebtTurns && std::ranges::all_of(a.tradeOrder, [](int16_t order) { return order >= kBuyBid; }) &&
           money(a.cash) && money(a.committedGrants) && money(a.salesTotal) && money(a.purchasesTotal) &&
           a.incomeDeduction >= 0 && a.incomeDeduction <= kCashLimit && ledger;
}

// The counterpart of SetAccounts: a field added to one must be added to the other and, if it has a
// range, to AccountsGood. The total of transport used is not included, since the receiver works it
// out from the allotments.
TGreatPowerAccounts TGreatPower::Accounts() const {
    TGreatPowerAccounts a;
    a.cash = fCash;
    a.committedGrants = fCommittedGrants;
    a.transportSupply = fSupply;
    a.transportAllotment = fTransport;
    a.transportThird = fReservedCounts;
    a.tradedThisTurn = fTraded;
    a.tradeOrder = fOrders;
    a.ledger = fLedger;
    a.salesTotal = fSales;
    a.purchasesTotal = fPurchases;
    a.creditLimit = fCredit;
    a.interestStep = static_cast<uint8_t>(fInterestStep);
    a.incomeDeduction = fInterestPaid;
    a.debtTurns = static_cast<uint8_t>(fDebtTurns);
    return a;
}

bool TGreatPower::SetAccounts(const TGreatPowerAccounts& a) {
    // Nothing has been changed yet when bad accounts are turned down.
    if (!AccountsGood(a)) return false;
    fCash = a.cash;
    fCommittedGrants = a.committedGrants;
    fSupply = a.transportSupply;
    // The sum of the allotments moves with them.
    int32_t used = fTransportUsed;
    // Adds the change of each allotment to the total, so it has to run before fTransport is
    // replaced. With 20 used and two allotments going from 5 and 3 to 6 and 0, the total becomes
    // 20 + 1 - 3 = 18. The sum is kept in 32 bits because many 16-bit changes can pass the range
    // of a short before the clamp.
    for (size_t c = 0; c < fTransport.size(); ++c) used += a.transportAllotment[c] - fTransport[c];
    fTransportUsed = ClampShort(used);
    fTransport = a.transportAllotment;
    fReservedCounts = a.transportThird;
    fTraded = a.tradedThisTurn;
    fOrders = a.tradeOrder;
    fLedger = a.ledger;
    fSales = a.salesTotal;
    fPurchases = a.purchasesTotal;
    fCredit = a.creditLimit;
    fInterestStep = static_cast<int8_t>(a.interestStep);
    fInterestPaid = a.incomeDeduction;
    fDebtTurns = static_cast<int8_t>(a.debtTurns);
    return true;
}

int16_t TGreatPower::DiplomacyPolicy(int16_t country) const {
    return IsCountryId(country) ? fDiplomacyPolicy[static_cast<size_t>(country)] : int16_t{kNoPolicy};
}

// Replacing the action also sets the fee paid for that country back to 0, since the fee belonged
// to the action that was there before. This happens even when the code is the same as the old one.
void TGreatPower::SetPolicyValue(int16_t country, int16_t code) {
    if (!IsCountryId(country)) return;
    fDiplomacyPolicy[static_cast<size_t>(country)] = code;
    fActionFeesPaid[static_cast<size_t>(country)] = 0;
}

// An id out of range reads as -1, the same as a country with no grant.
int16_t TGreatPower::GrantTo(int16_t country) const {
    return IsCountryId(country) ? fGrants[static_cast<size_t>(country)] : int16_t{-1};
}

void TGreatPower::SetGrantValue(int16_t country, int16_t grant) {
    if (IsCountryId(country)) fGrants[static_cast<size_t>(country)] = grant;
}

// The index is 0-based, here and in NoticeAt.
TDiplomacyRecord TGreatPower::ReceivedOfferAt(int32_t i) const { return RecordAt(fReceivedOffers, i); }

TDiplomacyRecord TGreatPower::NoticeAt(int32_t i) const { return RecordAt(fNotices, i); }

bool TGreatPower::HasWarTarget(int16_t country) const {
    return IsCountryId(country) && fWarTargets[static_cast<size_t>(country)] != 0;
}

// True when a marked country still exists. A flag left on a country that has no object any more
// does not count, although the overload that takes a country still reports it.
bool TGreatPower::HasWarTarget() const {
    for (int16_t country = 0; country < kCountryCount; ++country) {
        if (fWarTargets[static_cast<size_t>(country)] != 0 && Country(country) != nullptr) return true;
    }
    return false;
}

// The flags are 32-bit values of exactly 0 or 1; loading refuses others.
void TGreatPower::SetWarTarget(int16_t country) {
    if (IsCountryId(country)) fWarTargets[static_cast<size_t>(country)] = 1;
}

void TGreatPower::ClearWarTarget(int16_t power) {
    if (IsCountryId(power)) fWarTargets[static_cast<size_t>(power)] = 0;
}

// ---------------------------------------------------------------------------------------
// The saved record
//
// After the country record ("raw" = little-endian, BE = big-endian): the human flag (4);
// cargo left, cargo total, rail capacity, transport used (4 x 2); committed grants (4,
// 2 before version 44: its low 16 bits); buy bids (2); the diplomacy actions, grants,
// supply, transport, reserved counts, traded and trade orders (7 x 23 x 2 BE); the turns
// without trade (23 x 2 BE, from version 23); arriving goods and last orders (2 x 23 x 2
// BE); sales and purchases (2 x 4); the ledger (16 x 23 x 4 BE); the reward states (13
// bytes) and values (13 x 2 BE); the notice, offer and 17 trade-notice lists; from
// version 29 a presence byte (bit 0..2 the three ministers, bit 3 the city) and each
// present object's record; the towns and the civilian units (a 4-byte count and each
// record); war targets (23 x 4 BE); credit (4), interest step (1), interest paid (4),
// debt turns (1), military transport and turn done (2 x 4); from version 15 the turn-start
// events (a 4-byte count and each event: before version 45 as an object of its class
// alone, from 45 its own record, TurnStartEvent.h); from version 38 the finished goods
// sold and the ledger income (2 x 4). The history is not saved. Events read from files
// before version 45, and those whose tile or winner is out of range, are dropped. An
// action, grant or reward state that a power cannot hold (IsDiplomacyCode, IsGrantValue,
// IsRewardState) refuses the record.

namespace {

constexpr int32_t kTurnStartEventsVersion = 15;
constexpr int32_t kIdleTurnsVersion = 23;
constexpr int32_t kPresenceByteVersion = 29;
constexpr int32_t kCumulativeTradeVersion = 38;
constexpr int32_t kFullGrantsVersion = 44;

// Bits 0..2 of the presence byte are the three ministers, bit 3 the city.
constexpr uint8_t kMinisterBits = 0x07;
constexpr uint8_t kCityBit = 0x08;

// A record list read aside; it replaces the power's list only when the whole record was
// good.
void SwapRecords(TPtrList& list, TPtrList& staged) {
    // Copies the entries in their order, so a newest-first list stays so; despite the name, the
    // staged list keeps its own entries. Both must use the same record size.
    list.DeleteAll();
    for (int32_t i = 1; i <= staged.GetCount(); ++i) list.AppendCopy(staged.At(i));
}

// Lets a unique_ptr release a city through its own Free, so a city read aside is not leaked when a
// later field refuses the record.
struct CityDeleter {
    void operator()(TCity* city) const {
        if (city != nullptr) city->Free();
    }
};

// Objects read aside, not yet in any list.
struct ObjectDeleter {
    void operator()(TObject* object) const { FreeObject(object); }
};
using ReadTown = std::unique_ptr<TTown, ObjectDeleter>;
using ReadCivilian = std::unique_ptr<TCivUnit, ObjectDeleter>;

// The most towns a power can hold: one per tile.
constexpr int32_t kMostTowns = HexGrid::kTiles;

// `count` civilian records of great power `power`, each checked, read aside.
std::vector<ReadCivilian> ReadCivilians(TStream& stream, int32_t count, int16_t power) {
    // The count comes from the file, so it is bounded before the loop makes objects from it; a
    // negative one is refused as well.
    CheckRecord(count >= 0 && count <= kMaxPtrListCount);
    std::vector<ReadCivilian> civilians;
    for (int32_t i = 0; i < count; ++i) {
        ReadCivilian unit(new TCivUnit());
        unit->ReadRecord(stream);
        // A unit of another country refuses the whole record. The caller passes the id because
        // during a full load the power has not yet taken the one just read.
        CheckRecord(unit->Owner() == power);
        civilians.push_back(std::move(unit));
    }
    return civilians;
}

using ReadEvent = std::unique_ptr<TTurnStartEvent, ObjectDeleter>;

// `count` turn-start events, read aside; those that cannot be shown are dropped.
std::vector<ReadEvent> ReadTurnStartEvents(TStream& stream, int32_t count) {
    CheckRecord(count >= 0 && count <= kMaxPtrListCount);
    std::vector<ReadEvent> events;
    for (int32_t i = 0; i < count; ++i) {
        if (RecordHasField(kTurnStartEventFieldsVersion)) {
            // A null result is an event whose fields cannot be used. Its turn in the count is
            // still spent, so the loop goes on to the next record.
            if (TTurnStartEvent* event = ReadTurnStartEvent(stream)) events.emplace_back(event);
            continue;
        }
        // An older file stored the event as its class alone: it holds no tile or winner.
        TObject* object = nullptr;
        if (!stream.ReadObject(object)) break; // a stream that carries no objects
        // The class must be tested before the object is freed, while the check waits until after,
        // so that a refusal does not leak it. Nothing is added to the result on this path, so
        // older files give an empty list.
        const bool isEvent = dynamic_cast<TTurnStartEvent*>(object) != nullptr;
        FreeObject(object);
        CheckRecord(isEvent);
    }
    return events;
}

// The civilians read aside join the list, which is emptied first, and their tiles.
void TakeCivilians(TList& list, std::vector<ReadCivilian>& civilians) {
    // The power's old civilians are freed first. Each unit then passes from its unique_ptr to the
    // list and is placed on the map only once it has an owner; until then a refused load has put
    // nothing on the map.
    list.FreeAll();
    for (ReadCivilian& read : civilians) {
        TCivUnit* unit = read.release();
        list.AddTail(unit);
        unit->Place();
    }
    civilians.clear();
}

} // namespace

// Writes the newest layout, with the fields that ReadFrom treats as optional for older files
// included. The order and width of the fields must match ReadFrom exactly, because nothing in the
// stream marks where a field begins.
void TGreatPower::WriteTo(TStream& stream) {
    TCountry::WriteTo(stream);
    stream.WriteLong(fHuman);
    stream.WriteShort(fCargoLeft);
    stream.WriteShort(fCargoTotal);
    stream.WriteShort(fTransportCapacity);
    stream.WriteShort(fTransportUsed);
    stream.WriteLong(fCommittedGrants);
    stream.WriteShort(fBuyBidCount);
    for (const auto* values : {&fDiplomacyPolicy, &fGrants}) WriteShortsBE(stream, *values);
    for (const auto* values : {&fSupply, &fTransport, &fReservedCounts, &fTraded, &fOrders, &fIdleTurns,
                               &fArriving, &fLastOrders}) {
        WriteShortsBE(stream, *values);
    }
    stream.WriteLong(fSales);
    stream.WriteLong(fPurchases);
    for (const auto& row : fLedger) WriteLongsBE(stream, row);
    stream.WriteBytes(fRewardState.data(), kRewardKinds);
    WriteShortsBE(stream, fRewardValue);
    fNotices.WriteTo(stream);
    fReceivedOffers.WriteTo(stream);
    for (TPtrList& list : fTradeNotices) list.WriteTo(stream);
    // Tells the reader which of the objects that follow are there: ministers 0 and 2 and a city
    // give 1 + 4 + 8 = 13. It must agree with what WriteMinisters and the city write next.
    stream.WriteByte(static_cast<uint8_t>((MinisterBits() & kMinisterBits) | (fCity != nullptr ? kCityBit : 0)));
    WriteMinisters(stream);
    if (fCity != nullptr) fCity->WriteTo(stream);
    // A power without a town list is written as one with 0 towns.
    const int32_t towns = fTowns != nullptr ? fTowns->GetCount() : 0;
    stream.WriteLong(towns);
    for (int32_t i = 1; i <= towns; ++i) fTowns->At(i)->WriteTo(stream);
    stream.WriteLong(fCivilians.GetCount());
    for (int32_t i = 1; i <= fCivilians.GetCount(); ++i) fCivilians.At(i)->WriteTo(stream);
    WriteLongsBE(stream, fWarTargets);
    stream.WriteLong(fCredit);
    stream.WriteByte(static_cast<uint8_t>(fInterestStep));
    stream.WriteLong(fInterestPaid);
    stream.WriteByte(static_cast<uint8_t>(fDebtTurns));
    stream.WriteLong(fMilitaryTransport);
    stream.WriteLong(fTurnDone);
    stream.WriteLong(fTurnStartEvents.GetCount());
    for (int32_t i = 1; i <= fTurnStartEvents.GetCount(); ++i) fTurnStartEvents.At(i)->WriteTo(stream);
    stream.WriteLong(fFinishedGoodsSold);
    stream.WriteLong(fLedgerIncome);
}

// Stores the history that the main record leaves out: a count, then four shorts for each event.
// The fields go out one by one rather than as the raw struct, so the layout in memory does not
// decide the file's.
void TGreatPower::WriteSupplement(TStream& stream) {
    WriteSupplementPart(stream, [this](TStream& part) {
        part.WriteLong(fHistory.GetCount());
        for (int32_t i = 1; i <= fHistory.GetCount(); ++i) {
            THistoryEvent event;
            std::memcpy(&event, fHistory.At(i), sizeof event);
            for (const int16_t value : {event.turn, event.kind, event.value1, event.value2}) part.WriteShort(value);
        }
    });
}

// Reads the history aside and swaps it in at the end, so a bad event leaves the present history
// alone. It has to run after ReadFrom, which empties the history.
void TGreatPower::ReadSupplement(TStream& stream) {
    ReadSupplementPart(stream, [this](TStream& part) {
        const int32_t count = part.ReadLong();
        CheckRecord(count >= 0 && count <= kMaxPtrListCount);
        TRecordList history;
        history.SetRecordSize(sizeof(THistoryEvent));
        for (int32_t i = 0; i < count; ++i) {
            THistoryEvent event;
            for (int16_t* value : {&event.turn, &event.kind, &event.value1, &event.value2}) *value = part.ReadShort();
            // The turn and the kind are checked; the two values are taken as they stand.
            CheckRecord(event.turn >= 0 && event.kind >= kHistoryWarships && event.kind <= kHistoryLandUnits);
            // Events were written from the front of the list, so appending them restores the same
            // newest-first order.
            history.AppendCopy(&event);
        }
        SwapRecords(fHistory, history);
    });
}

// The bit number is the adviser's slot, so slots 0 and 2 filled give binary 101, or 5. WriteTo and
// ReadMinistersAside depend on the same numbering.
uint8_t TGreatPower::MinisterBits() const {
    uint8_t bits = 0;
    for (size_t kind = 0; kind < fAdvisers.size(); ++kind) {
        if (fAdvisers[kind] != nullptr) bits = static_cast<uint8_t>(bits | (1u << kind));
    }
    return bits;
}

// Writes the filled slots in rising order with no count or kind in front; the presence byte
// written before them is the only guide for the reader.
void TGreatPower::WriteMinisters(TStream& stream) {
    for (TObject* adviser : fAdvisers) {
        if (adviser != nullptr) adviser->WriteTo(stream);
    }
}

// Reads one adviser for each set bit, in rising order as WriteMinisters wrote them. They are
// staged in fAdvisersRead, and the power's own advisers stay in use until ReadFrom has finished
// checking.
void TGreatPower::ReadMinistersAside(TStream& stream, uint8_t bits) {
    const IComputerPlayers* players = Services().computerPlayers;
    for (size_t kind = 0; kind < fAdvisersRead.size(); ++kind) {
        if ((bits & (1u << kind)) == 0) continue;
        TObject* adviser = players != nullptr ? players->ReadAdviser(stream, static_cast<int16_t>(kind), *this) : nullptr;
        // A set bit means that an adviser's record lies in the stream. If no adviser can be made
        // from it, the position of the following fields is unknown, so the record is refused.
        CheckRecord(adviser != nullptr);
        // Stored at once, so that DropAdvisersRead can free it if the next adviser or a later
        // field is refused.
        fAdvisersRead[kind] = adviser;
    }
}

// Works in two stages: the record is first read and checked into locals and the staging members,
// then the power takes it all. A new field needs a local and its check in the first stage and its
// assignment in the second; assigning a member early would leave a mixed state after a refusal.
// Optional fields keep the start value of their local when the file is too old to hold them.
void TGreatPower::ReadFrom(TStream& stream) {
    DropAdvisersRead();
    Record country;
    ReadRecord(stream, country, fId >= 0 ? fId : int16_t{-1});

    const int32_t human = stream.ReadLong();
    CheckRecord(IsFlag(human));
    const int16_t cargoLeft = stream.ReadShort();
    const int16_t cargoTotal = stream.ReadShort();
    const int16_t transportCapacity = stream.ReadShort();
    const int16_t transportUsed = stream.ReadShort();
    // The short is widened with its sign, so an old file whose grants came to 70000 gives back
    // 70000 - 65536 = 4464.
    const int32_t committedGrants = RecordHasField(kFullGrantsVersion) ? stream.ReadLong() : stream.ReadShort();
    const int16_t buyBidCount = stream.ReadShort();
    std::array<int16_t, kCountryCount> policy{};
    std::array<int16_t, kCountryCount> grants{};
    ReadShortsBE(stream, policy);
    ReadShortsBE(stream, grants);
    for (const int16_t code : policy) CheckRecord(IsDiplomacyCode(code));
    for (const int16_t grant : grants) CheckRecord(IsGrantValue(grant));
    TCommodityShorts supply{};
    TCommodityShorts transport{};
    TCommodityShorts reserved{};
    TCommodityShorts traded{};
    TCommodityShorts orders{};
    TCommodityShorts idleTurns{};
    TCommodityShorts arriving{};
    TCommodityShorts lastOrders{};
    for (auto* values : {&supply, &transport, &reserved, &traded, &orders}) ReadShortsBE(stream, *values);
    // In an older file the next bytes are already the arriving goods, so nothing may be read here,
    // and the turns without trade start at 0.
    if (RecordHasField(kIdleTurnsVersion)) ReadShortsBE(stream, idleTurns);
    ReadShortsBE(stream, arriving);
    ReadShortsBE(stream, lastOrders);
    const int32_t sales = stream.ReadLong();
    const int32_t purchases = stream.ReadLong();
    decltype(fLedger) ledger{};
    for (auto& row : ledger) ReadLongsBE(stream, row);
    std::array<char, kRewardKinds> rewardState{};
    std::array<int16_t, kRewardKinds> rewardValue{};
    stream.ReadBytes(rewardState.data(), kRewardKinds);
    for (int16_t kind = 0; kind < kRewardKinds; ++kind) {
        CheckRecord(IsRewardState(kind, rewardState[static_cast<size_t>(kind)]));
    }
    ReadShortsBE(stream, rewardValue);

    TRecordList notices;
    TRecordList offers;
    // The record size must be set before the list is read, as it must match the size of the
    // entries in the stream.
    notices.SetRecordSize(sizeof(TDiplomacyRecord));
    offers.SetRecordSize(sizeof(TDiplomacyRecord));
    notices.ReadFrom(stream);
    offers.ReadFrom(stream);
    std::array<TRecordList, kTradedCommodityCount> tradeNotices;
    for (TRecordList& list : tradeNotices) {
        list.SetRecordSize(kTradeNoticeSize);
        list.ReadFrom(stream);
    }

    // The ministers (read aside by the class that has them) and the city: read over a new
    // one made for this power, kept only when the whole record is good.
    bool hasCity = false;
    if (RecordHasField(kPresenceByteVersion)) {
        const uint8_t presence = stream.ReadByte();
        // A bit above the four known ones, such as 0x10, would announce an object that this code
        // cannot read past.
        CheckRecord((presence & ~(kCityBit | kMinisterBits)) == 0);
        ReadMinistersAside(stream, static_cast<uint8_t>(presence & kMinisterBits));
        hasCity = (presence & kCityBit) != 0;
    } else if (country.overlord == kIndependent) {
        // Older files hold the three ministers of an independent power here, unless it is
        // run from another machine, and then its city.
        CheckRecord(IsRemote());
        hasCity = true;
    }
    std::unique_ptr<TCity, CityDeleter> city;
    if (hasCity) {
        city.reset(new TCity());
        city->Init(this);
        city->ReadFrom(stream);
    }

    // The towns and the civilians, read aside.
    const int32_t townCount = stream.ReadLong();
    CheckRecord(townCount >= 0 && townCount <= kMostTowns);
    std::vector<ReadTown> towns;
    for (int32_t i = 0; i < townCount; ++i) {
        ReadTown town(new TTown());
        town->ReadFrom(stream);
        // Compared with the id in the record just read, not with fId, which the power has not
        // taken over yet.
        CheckRecord(town->Owner() == country.id);
        towns.push_back(std::move(town));
    }
    std::vector<ReadCivilian> civilians = ReadCivilians(stream, stream.ReadLong(), country.id);
    std::array<int32_t, kCountryCount> warTargets{};
    ReadLongsBE(stream, warTargets);
    for (const int32_t target : warTargets) CheckRecord(IsFlag(target));
    const int32_t credit = stream.ReadLong();
    CheckRecord(credit >= 0);
    // The step is written as an unsigned byte and may be negative, so it is made signed again
    // before the range test.
    const auto interestStep = static_cast<int8_t>(stream.ReadByte());
    CheckRecord(interestStep >= kLowestInterestStep && interestStep <= kHighestInterestStep);
    const int32_t interestPaid = stream.ReadLong();
    const auto debtTurns = static_cast<int8_t>(stream.ReadByte());
    CheckRecord(debtTurns >= 0 && debtTurns <= kMostDebtTurns);
    const int32_t militaryTransport = stream.ReadLong();
    const int32_t turnDone = stream.ReadLong();
    CheckRecord(IsFlag(turnDone));
    std::vector<ReadEvent> events;
    if (RecordHasField(kTurnStartEventsVersion)) events = ReadTurnStartEvents(stream, stream.ReadLong());
    int32_t finishedGoodsSold = 0;
    int32_t ledgerIncome = 0;
    if (RecordHasField(kCumulativeTradeVersion)) {
        finishedGoodsSold = stream.ReadLong();
        ledgerIncome = stream.ReadLong();
    }
    // The army is still in the staged record and not in fArmy, so its size is left here for
    // ReadExtraAside to use.
    fArmyCountBeingRead = static_cast<int32_t>(country.army.size());
    // The last read of the record: what it sets aside is put in place by TakeReadAside at the very
    // end.
    ReadExtraAside(stream, country.id);

    // Everything was read: the power takes it.
    ApplyRecord(std::move(country));
    fHuman = human;
    fCargoLeft = cargoLeft;
    fCargoTotal = cargoTotal;
    fTransportCapacity = transportCapacity;
    fTransportUsed = transportUsed;
    fCommittedGrants = committedGrants;
    fBuyBidCount = buyBidCount;
    fDiplomacyPolicy = policy;
    // The fees paid are not in the record. They are worked out from the loaded actions, so each
    // action counts as already paid; with zeros here, a loaded action would look unpaid.
    for (size_t c = 0; c < policy.size(); ++c) fActionFeesPaid[c] = ActionFee(policy[c]);
    fGrants = grants;
    fSupply = supply;
    fTransport = transport;
    fReservedCounts = reserved;
    fTraded = traded;
    fOrders = orders;
    fIdleTurns = idleTurns;
    fArriving = arriving;
    fLastOrders = lastOrders;
    fSales = sales;
    fPurchases = purchases;
    fLedger = ledger;
    fRewardState = rewardState;
    fRewardValue = rewardValue;
    SwapRecords(fNotices, notices);
    SwapRecords(fReceivedOffers, offers);
    for (size_t c = 0; c < tradeNotices.size(); ++c) SwapRecords(fTradeNotices[c], tradeNotices[c]);
    // The old city is freed even when the record holds none, and the power is then left without
    // one.
    if (fCity != nullptr) fCity->Free();
    fCity = city.release();
    // The list can be missing, for instance after MoveStateInto has given it away.
    if (fTowns == nullptr) fTowns = new TList();
    fTowns->FreeAll();
    for (ReadTown& town : towns) fTowns->AddTail(town.release());
    // The first town in the list is taken as the capital, so the order of the towns is part of the
    // saved state and must survive saving and loading.
    if (fCity != nullptr && fTowns->GetCount() > 0) fCity->SetCapitalTown(static_cast<TTown*>(fTowns->At(1)));
    TakeCivilians(fCivilians, civilians);
    fWarTargets = warTargets;
    fCredit = credit;
    fInterestStep = interestStep;
    fInterestPaid = interestPaid;
    fDebtTurns = debtTurns;
    fMilitaryTransport = militaryTransport;
    fTurnDone = turnDone;
    fTurnStartEvents.FreeAll();
    for (ReadEvent& event : events) fTurnStartEvents.AddTail(event.release());
    fFinishedGoodsSold = finishedGoodsSold;
    fLedgerIncome = ledgerIncome;
    // The main record holds no history, so events from before the load must not stay.
    // ReadSupplement fills the list again afterwards.
    fHistory.DeleteAll();
    // The advisers read aside replace the power's; a person's power whose record held none
    // (a game saved before they were kept) gets new ones.
    for (size_t kind = 0; kind < fAdvisers.size(); ++kind) {
        FreeObject(fAdvisers[kind]);
        // The exchange clears the staging slot as the adviser moves, so DropAdvisersRead cannot
        // later free one that is in use.
        fAdvisers[kind] = std::exchange(fAdvisersRead[kind], nullptr);
    }
    // Must follow the loop above: run earlier, it would make advisers that the loop then throws
    // away.
    if (fHuman != 0) AddMissingAdvisers();
    TakeReadAside();
}

void TGreatPower::WriteTurnState(TStream& stream) {
    TCountry::WriteTurnState(stream);
    // The count takes 2 bytes here but 4 in the saved record, so the two formats cannot be read by
    // each other's code.
    stream.WriteShort(static_cast<int16_t>(fCivilians.GetCount()));
    for (int32_t i = 1; i <= fCivilians.GetCount(); ++i) fCivilians.At(i)->WriteTo(stream);
}

// Reads the country's fields itself instead of calling the base class, so that the civilians can
// be checked before the country part is applied. The four reads must therefore follow the order
// and widths in which TCountry::WriteTurnState writes them.
void TGreatPower::ReadTurnState(TStream& stream) {
    // The country part and the civilians are checked before the power takes any of them.
    const int16_t overlord = stream.ReadShort();
    const int32_t cash = stream.ReadLong();
    const int32_t capitalTile = stream.ReadLong();
    const int32_t centerTile = stream.ReadLong();
    // The power already has its id in this exchange, so units are checked against fId; in a full
    // load the id comes from the record.
    std::vector<ReadCivilian> civilians = ReadCivilians(stream, stream.ReadShort(), fId);
    ApplyTurnState(overlord, cash, capitalTile, centerTile);
    TakeCivilians(fCivilians, civilians);
}

// ---------------------------------------------------------------------------------------
// The city's part of the turn

void TGreatPower::CityTurnStep() {
    if (fCity != nullptr) fCity->UpdateAdvice();
}

// Looks for an existing minor whose relation with this power is above kFriendRelation; a relation
// exactly at that value is not enough. Without a diplomacy manager the answer is no.
bool TGreatPower::HasMinorFriend() const {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (diplomacy == nullptr) return false;
    for (int16_t minor = kFirstMinorId; minor < kCountryCount; ++minor) {
        const TCountry* country = Country(minor);
        // The overlord of a colony is stored as kColonyBase plus the power's id, so this power's
        // own colonies do not count as friends, while those of other powers still can.
        if (country == nullptr || country->Overlord() == kColonyBase + fId) continue;
        if (diplomacy->Relation(fId, minor) > kFriendRelation) return true;
    }
    return false;
}

// The city's recruitment comes first and NameNewUnits last, so units that the recruitment adds are
// there to be named. The naming runs even when the power has no city.
void TGreatPower::UpdateCityAndRewards() {
    if (fCity != nullptr) {
        fCity->CompleteRecruitment();
        // States are digit characters and compare in order. GrantReward sets '2', which still
        // passes this test, so with a friend present the grant is repeated on later calls until
        // the state reaches '3'.
        if (RewardState(kRewardFriend) < '3' && HasMinorFriend()) GrantReward(kRewardFriend, -1);
        if (RewardState(kRewardShips) == '2') {
            // Adds two ships on each call that finds the state at '2': a count of 3 becomes 5. The
            // state is only read here, not moved on.
            fCity->fShipCounts[kRewardShipClass] = static_cast<int16_t>(fCity->fShipCounts[kRewardShipClass] + 2);
        }
    }
    NameNewUnits();
}

// ---------------------------------------------------------------------------------------
// The takeover of a human power by the computer

namespace {

// Replaces the target's records and leaves the source empty. The two must be different lists,
// since the target is emptied before the source is read.
void MoveRecords(TPtrList& from, TPtrList& to) {
    to.DeleteAll();
    for (int32_t i = 1; i <= from.GetCount(); ++i) to.AppendCopy(from.At(i));
    from.DeleteAll();
}

// Hands over the objects themselves in their order: those the target held are freed, and those of
// the source only change lists, so pointers to them stay valid.
void MoveObjects(TList& from, TList& to) {
    to.FreeAll();
    while (from.GetCount() > 0) to.AddTail(from.RemoveHead());
}

} // namespace

// Hands the whole state to the computer's object and leaves this one without city, towns, army or
// civilians, ready to be freed. Plain values are copied, but owned objects must move, or both
// powers would free them. The advisers are not handed over. A new member of the class that must
// survive the takeover needs a line here.
void TGreatPower::MoveStateInto(TGreatPower& computer) {
    // The country part.
    computer.fName = fName;
    computer.fFoundingName = fFoundingName;
    computer.fId = fId;
    computer.fOverlord = fOverlord;
    computer.fCash = fCash;
    computer.fTradePolicyTo = fTradePolicyTo;
    MoveObjects(fArmy, computer.fArmy);
    computer.fUnitCounts = fUnitCounts;
    computer.fNextUnitSerial = fNextUnitSerial;
    computer.fCapitalTile = fCapitalTile;
    computer.fCenterTile = fCenterTile;
    // The province lists are cleared with RemoveAll where the unit lists use FreeAll: the entries
    // only leave the list, since the computer's power goes on using the same provinces.
    computer.fProvinces.RemoveAll();
    for (int32_t n = 1; n <= fProvinces.Count(); ++n) computer.fProvinces.AddTail(fProvinces.At(n));
    fProvinces.RemoveAll();
    // The great power's part (the human flag stays behind).
    computer.fLostPower = fLostPower;
    computer.fCargoLeft = fCargoLeft;
    computer.fCargoTotal = fCargoTotal;
    computer.fTransportCapacity = fTransportCapacity;
    computer.fTransportUsed = fTransportUsed;
    computer.fCommittedGrants = fCommittedGrants;
    computer.fBuyBidCount = fBuyBidCount;
    computer.fDiplomacyPolicy = fDiplomacyPolicy;
    // Goes with the policies, so that actions already paid for do not look unpaid under the
    // computer.
    computer.fActionFeesPaid = fActionFeesPaid;
    computer.fGrants = fGrants;
    computer.fGrantsHandedOver = fGrantsHandedOver;
    computer.fSupply = fSupply;
    computer.fTransport = fTransport;
    computer.fReservedCounts = fReservedCounts;
    computer.fTraded = fTraded;
    computer.fOrders = fOrders;
    computer.fIdleTurns = fIdleTurns;
    computer.fArriving = fArriving;
    computer.fLastOrders = fLastOrders;
    computer.fLedger = fLedger;
    computer.fSales = fSales;
    computer.fPurchases = fPurchases;
    MoveRecords(fNotices, computer.fNotices);
    MoveRecords(fReceivedOffers, computer.fReceivedOffers);
    for (size_t c = 0; c < fTradeNotices.size(); ++c) MoveRecords(fTradeNotices[c], computer.fTradeNotices[c]);
    if (computer.fCity != nullptr) computer.fCity->Free();
    computer.fCity = fCity;
    // Cleared so that this object's destructor does not free the city that the computer now owns.
    fCity = nullptr;
    // The city keeps a link to its power, which would otherwise still lead to this object after it
    // is gone.
    if (computer.fCity != nullptr) computer.fCity->SetPower(&computer);
    if (computer.fTowns != nullptr) computer.fTowns->FreeAllAndSelf();
    // The list object itself changes hands, not just the towns in it, so the capital stays first.
    // It may be null, which saving and loading both allow for.
    computer.fTowns = fTowns;
    fTowns = nullptr;
    // Civilians name their owner by country id, and the computer's power took that id above, so
    // their owner needs no change.
    MoveObjects(fCivilians, computer.fCivilians);
    computer.fWarTargets = fWarTargets;
    computer.fRewardState = fRewardState;
    computer.fRewardValue = fRewardValue;
    computer.fCredit = fCredit;
    computer.fInterestStep = fInterestStep;
    computer.fInterestPaid = fInterestPaid;
    computer.fDebtTurns = fDebtTurns;
    computer.fMilitaryTransport = fMilitaryTransport;
    computer.fTurnDone = fTurnDone;
    // The history goes with the power: its history screen reads it whoever plays it. Its
    // turn-start events stay behind, freed with this object: they were news for the person
    // who played it, and a computer's power receives none.
    MoveRecords(fHistory, computer.fHistory);
    computer.fFinishedGoodsSold = fFinishedGoodsSold;
    computer.fLedgerIncome = fLedgerIncome;
}
