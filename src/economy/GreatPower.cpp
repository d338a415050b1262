#include "economy/GreatPower.h"

#include <cstring>

#include "economy/City.h"
#include "economy/Minor.h"
#include "engine/GameObjects.h"
#include "engine/Services.h"
#include "engine/SimMgr.h"

KV_IMPLEMENT_CLASS(TGreatPower, TCountry)
KV_IMPLEMENT_CLASS(TAutoGreatPower, TGreatPower)

namespace {

// The newspaper's treaty event for a refused offer; 0 for an offer the paper ignores.
int16_t RefusalNewsKind(int16_t code) {
    switch (code) {
    case kInvite: return 9;
    case kProposeAlliance: return 11;
    case kProposeNonAggression: return 13;
    case kProposePeace: return 7;
    default: return 0;
    }
}

TDiplomacyRecord RecordAt(const TPtrList& list, int32_t i) {
    TDiplomacyRecord record;
    if (const void* stored = list.At(i + 1)) std::memcpy(&record, stored, sizeof record);
    return record;
}

} // namespace

TGreatPower* GreatPowerCountry(int id) { return dynamic_cast<TGreatPower*>(GreatPowerObject(id)); }

void RegisterCountryClasses() {
    // Naming each record here links the files that define and register them.
    for (const TClassRecord* record : {&TCountry::kClassRecord, &TGreatPower::kClassRecord,
                                       &TAutoGreatPower::kClassRecord, &TMinor::kClassRecord}) {
        RegisterClassRecord(record);
    }
}

// ---------------------------------------------------------------------------------------
// TGreatPower

TGreatPower::TGreatPower() {
    static_assert(sizeof(TDiplomacyRecord) == 4);
    static_assert(sizeof(THistoryEvent) == 8);
    fReceivedOffers.SetRecordSize(sizeof(TDiplomacyRecord));
    fNotices.SetRecordSize(sizeof(TDiplomacyRecord));
    for (TPtrList& notices : fTradeNotices) notices.SetRecordSize(kTradeNoticeSize);
    fHistory.SetRecordSize(sizeof(THistoryEvent));
    fDiplomacyPolicy.fill(kNoPolicy);
    fGrants.fill(-1);
    fRewardValue.fill(-1);
}

TGreatPower::~TGreatPower() { FreeOwned(); }

void TGreatPower::FreeOwned() {
    if (fCity != nullptr) {
        fCity->Free();
        fCity = nullptr;
    }
    if (fTowns != nullptr) {
        fTowns->FreeAllAndSelf();
        fTowns = nullptr;
    }
    fCivilians.FreeAll();
    fTurnStartEvents.FreeAll();
}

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
    for (TPtrList& notices : fTradeNotices) notices.DeleteAll();
    fDiplomacyPolicy.fill(kNoPolicy);
    fGrants.fill(-1);
    fWarTargets.fill(0);
    fTurnDone = 1;
    fHistory.DeleteAll();
    fLostPower = 0;
}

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
    fTransportUsed = static_cast<int16_t>(fTransportUsed + value - transport);
    transport = value;
}

char TGreatPower::RewardState(int16_t kind) const {
    return kind >= 0 && kind < kRewardKinds ? fRewardState[static_cast<size_t>(kind)] : '\0';
}

int16_t TGreatPower::RewardValue(int16_t kind) const {
    return kind >= 0 && kind < kRewardKinds ? fRewardValue[static_cast<size_t>(kind)] : int16_t{-1};
}

void TGreatPower::SetRewardState(int16_t kind, char state) {
    if (kind >= 0 && kind < kRewardKinds) fRewardState[static_cast<size_t>(kind)] = state;
}

void TGreatPower::GrantReward(int16_t kind, int16_t value) {
    if (kind < 0 || kind >= kRewardKinds) return;
    fRewardState[static_cast<size_t>(kind)] = '2';
    fRewardValue[static_cast<size_t>(kind)] = value;
}

void TGreatPower::RecordHistoryEvent(int16_t kind, int16_t value1, int16_t value2) {
    const int16_t turn = gSimMgr != nullptr ? gSimMgr->TurnNumber() : int16_t{0};
    const THistoryEvent event{turn, kind, value1, value2};
    fHistory.PrependCopy(&event);
}

int32_t TGreatPower::ReceivedOfferCount() const { return fReceivedOffers.GetCount(); }

void TGreatPower::ClearDiplomacyNotices() { fNotices.DeleteAll(); }

void TGreatPower::ReceiveOffer(int16_t from, int16_t code) {
    const TDiplomacyRecord record{code, from};
    fReceivedOffers.PrependCopyB(&record);
}

void TGreatPower::AddDiplomacyNotice(int16_t country, int16_t code) {
    const TDiplomacyRecord record{code, country};
    fNotices.AppendCopy(&record);
    if (code == kDeclareWar) SetWarTarget(country); // war was declared on this power
}

void TGreatPower::ResetTurnPolicies() { fDiplomacyPolicy.fill(kNoPolicy); }

void TGreatPower::ClearReceivedOffers() { fReceivedOffers.DeleteAll(); }

int16_t TGreatPower::DiplomacyPolicy(int16_t country) const {
    return IsCountryId(country) ? fDiplomacyPolicy[static_cast<size_t>(country)] : int16_t{kNoPolicy};
}

void TGreatPower::SetPolicyValue(int16_t country, int16_t code) {
    if (IsCountryId(country)) fDiplomacyPolicy[static_cast<size_t>(country)] = code;
}

int16_t TGreatPower::GrantTo(int16_t country) const {
    return IsCountryId(country) ? fGrants[static_cast<size_t>(country)] : int16_t{-1};
}

void TGreatPower::SetGrantValue(int16_t country, int16_t grant) {
    if (IsCountryId(country)) fGrants[static_cast<size_t>(country)] = grant;
}

TDiplomacyRecord TGreatPower::ReceivedOfferAt(int32_t i) const { return RecordAt(fReceivedOffers, i); }

TDiplomacyRecord TGreatPower::NoticeAt(int32_t i) const { return RecordAt(fNotices, i); }

bool TGreatPower::HasWarTarget(int16_t country) const {
    return IsCountryId(country) && fWarTargets[static_cast<size_t>(country)] != 0;
}

void TGreatPower::SetWarTarget(int16_t country) {
    if (IsCountryId(country)) fWarTargets[static_cast<size_t>(country)] = 1;
}

void TGreatPower::ClearWarTarget(int16_t power) {
    if (IsCountryId(power)) fWarTargets[static_cast<size_t>(power)] = 0;
}

// ---------------------------------------------------------------------------------------
// TAutoGreatPower

void TAutoGreatPower::InitComputerPower(int16_t id, int16_t, int16_t interior, int16_t foreign,
                                        int16_t defense) {
    fInterior = interior;
    fForeign = foreign;
    fDefense = defense;
    Init(id, 0);
}

void TAutoGreatPower::ReceiveOffer(int16_t from, int16_t code) {
    if (TGreatPower* sender = GreatPowerCountry(from)) {
        sender->AddDiplomacyNotice(fId, static_cast<int16_t>(-code));
    }
    const int16_t kind = RefusalNewsKind(code);
    if (kind != 0) {
        if (INewsMgr* news = Services().newsMgr) news->RecordTreatyEvent(kind, from, fId, false);
    }
}
