#include "economy/GreatPower.h"

#include <cstring>

#include "economy/Minor.h"
#include "engine/GameObjects.h"
#include "engine/Services.h"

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
    fReceivedOffers.SetRecordSize(sizeof(TDiplomacyRecord));
    fNotices.SetRecordSize(sizeof(TDiplomacyRecord));
    fDiplomacyPolicy.fill(kNoPolicy);
    fGrants.fill(-1);
}

void TGreatPower::Init(int16_t id, int16_t kind) {
    TCountry::Init(id);
    fHuman = kind == 1 ? 1 : 0;
    fReceivedOffers.DeleteAll();
    fNotices.DeleteAll();
    fDiplomacyPolicy.fill(kNoPolicy);
    fGrants.fill(-1);
    fWarTargets.fill(0);
    fTurnDone = 1;
    fLostPower = 0;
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
