// The great power's diplomacy: this turn's actions toward the other countries and their
// fees, the grants it pays, its trade policies, the offers it receives and answers, the
// notices of diplomatic acts and the rewards it earns and has announced.
//
// Money: a consulate or embassy fee is paid when the action is chosen and refunded when
// the action changes again before the diplomacy manager carried it out; an action set
// without its fee (the computer's free consulates) refunds nothing. A grant is paid
// when it is made (and counted in fCommittedGrants until the diplomacy manager hands it
// over with Give); changing or dropping it before then refunds the old amount first.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/TechMgr.h"
#include "services/GameObjects.h"
#include "services/ScreenNumbers.h"
#include "services/Services.h"
#include "services/TurnEngine.h"
#include "framework/Failure.h"

namespace {

constexpr const char* kFailureSource = "GreatPowerDiplomacy";

// Reward 5 comes with this technology (the new warship class).
constexpr int16_t kRewardFiveTech = 15;
// Reward 7's second stage: trained with value 3, kept in state '4' with value -1.
constexpr int16_t kExpertsSecondValue = 3;
// Notice codes up to this one are raised by one in the newspaper's diplomacy events.
constexpr int16_t kHighestRaisedNewsCode = 22;
// The kind of the foreign minister among a power's ministers (0 foreign, 1 interior, 2
// defense).
constexpr int16_t kForeignMinisterObject = 0;

// The order in which the rewards earned are announced (reward 5 comes first, on its own
// terms), those that go into effect as they are announced, and those that can be earned
// again once announced.
constexpr std::array<int16_t, 12> kAnnouncedRewards = {6, 7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4};
constexpr std::array<int16_t, 7> kLastingRewards = {6, 8, 9, 10, 11, 12, 2};
constexpr std::array<int16_t, 2> kLevelRewards = {0, 1};
constexpr std::array<int16_t, 2> kRecurringRewards = {3, 4};

std::string ActionName(int16_t code) {
    switch (code) {
    case kInvite: return "kInvite";
    case kProposeAlliance: return "kProposeAlliance";
    case kProposeNonAggression: return "kProposeNonAggression";
    case kDeclareWar: return "kDeclareWar";
    case kProposeConsulate: return "kProposeConsulate";
    case kProposeEmbassy: return "kProposeEmbassy";
    case kNoPolicy: return "kNoPolicy";
    default: return std::to_string(code);
    }
}

// The amount a grant value pays; 0 for none (-1).
int32_t GrantAmount(int16_t grant) { return grant >= 0 ? grant & kGrantAmountMask : 0; }

// How much a grant handed over through an embassy raises the relation.
int16_t GrantRelationRise(int32_t amount) {
    switch (amount) {
    case 1000: return 2;
    case 3000: return 4;
    case 5000: return 6;
    case 10000: return 10;
    default: return 0;
    }
}

// The newspaper's treaty event for a refused offer; 0 for an offer the paper ignores.
int16_t RefusalNewsKind(int16_t code) {
    switch (code) {
    case kInvite: return kNewsInviteRefused;
    case kProposeAlliance: return kNewsAllianceRefused;
    case kProposeNonAggression: return kNewsNonAggressionRefused;
    case kProposePeace: return kNewsPeaceRefused;
    default: return 0;
    }
}

void RecordTreaty(int16_t kind, int16_t a, int16_t b) {
    if (INewsMgr* news = Services().newsMgr) news->RecordTreatyEvent(kind, a, b, false);
}

void SetTreatyStatus(int16_t a, int16_t b, int16_t status) {
    if (IDiplomacyMgr* diplomacy = Services().diplomacyMgr) diplomacy->SetStatusOnly(a, b, status);
}

int32_t CountryBit(int16_t country) { return IsCountryId(country) ? int32_t{1} << country : 0; }

bool TechAvailable(int16_t tech) {
    const ITechMgr* techs = Services().techMgr;
    return techs != nullptr && techs->IsTechAvailable(tech);
}

// A human power's choice goes to the advisor.
void TellAdvisor(bool human, int16_t code, int16_t country, bool accepted) {
    if (!human) return;
    if (IHelpMgr* help = Services().helpMgr) help->OnGameEvent(code, country, accepted);
}

} // namespace

// --- this turn's actions -------------------------------------------------------------------------

bool TGreatPower::SetDiplomacyPolicy(int16_t country, int16_t code) {
    if (!IsCountryId(country)) return false;
    int16_t& policy = fDiplomacyPolicy[static_cast<size_t>(country)];
    bool accepted = IsDiplomacyCode(code);
    if (accepted && code != policy) {
        const int32_t fee = ActionFee(code);
        const int32_t refund = std::min(fActionFeesPaid[static_cast<size_t>(country)], ActionFee(policy));
        if (code == kInvite || code == kProposeAlliance || code == kProposeNonAggression) {
            const TDiplomacyMgr* diplomacy = DiplomacyMgr();
            accepted = diplomacy != nullptr && diplomacy->GetContact(fId, country) == kContactEmbassy;
        } else if (fee > 0) {
            accepted = CanAfford(fee - refund); // the refund of the action replaced counts
        }
        if (accepted) {
            AddCash(refund - fee);
            policy = code;
            fActionFeesPaid[static_cast<size_t>(country)] = fee;
        }
    }
    TellAdvisor(IsHuman(), code, country, accepted);
    if (accepted && gAILogEnabled) {
        AILog("%s sets new diplomacy policy of %s to %s \n", fName.c_str(), CountryDisplayName(country).c_str(),
              ActionName(code).c_str());
    }
    return accepted;
}

int32_t TGreatPower::TakeBackActionFee(int16_t country) {
    if (!IsCountryId(country)) return 0;
    int32_t& paid = fActionFeesPaid[static_cast<size_t>(country)];
    const int32_t refund = std::min(paid, ActionFee(fDiplomacyPolicy[static_cast<size_t>(country)]));
    paid = 0;
    return refund;
}

void TGreatPower::ResetTurnPolicies() {
    fDiplomacyPolicy.fill(kNoPolicy);
    fActionFeesPaid.fill(0);
    fGrantsHandedOver.fill(false);
    for (int16_t c = 0; c < kCountryCount; ++c) {
        int16_t& grant = fGrants[static_cast<size_t>(c)];
        const int16_t old = grant;
        grant = -1;
        if (old == -1) continue;
        if (c == fId || Country(c) == nullptr) {
            // The turn hands a grant over only to another country in the game: one that
            // nobody could receive comes back rather than staying committed for ever.
            const int32_t refund = GrantAmount(old);
            AddCash(refund);
            fCommittedGrants -= refund;
            continue;
        }
        // Handed over: nothing to refund; a recurring grant is made (and paid) again.
        if ((old & kGrantRecurring) != 0) Grant(c, old);
    }
}

// --- grants --------------------------------------------------------------------------------------

bool TGreatPower::Grant(int16_t country, int16_t value) {
    if (!IsCountryId(country)) return false;
    int16_t& grant = fGrants[static_cast<size_t>(country)];
    bool accepted = true;
    if (value != grant) {
        accepted = IsGrantValue(value) && (value == -1 || CanAffordGrant(country, value));
        if (accepted) {
            const int32_t refund = GrantAmount(grant);
            const int32_t paid = GrantAmount(value);
            AddCash(refund - paid);
            fCommittedGrants += paid - refund;
            grant = value;
        }
    }
    if (accepted && gAILogEnabled) {
        AILog("%s is granting %d to %s \n", fName.c_str(), value, CountryDisplayName(country).c_str());
    }
    TellAdvisor(IsHuman(), value, country, accepted);
    return accepted;
}

void TGreatPower::PlaceInteriorBid() {
    if (fCity == nullptr) return;
    TObject* foreign = MinisterObject(kForeignMinisterObject);
    IComputerPlayers* players = Services().computerPlayers;
    if (foreign != nullptr && players != nullptr) players->PlaceInteriorBid(*foreign);
}

void TGreatPower::Give(int16_t country) {
    if (!IsCountryId(country)) return;
    const int32_t amount = GrantAmount(fGrants[static_cast<size_t>(country)]);
    if (amount > 0) {
        if (TCountry* other = Country(country)) other->AddCash(amount);
        fCommittedGrants -= amount;
        fGrantsHandedOver[static_cast<size_t>(country)] = true;
    }
    if (TDiplomacyMgr* diplomacy = DiplomacyMgr(); diplomacy != nullptr && diplomacy->GetContact(fId, country) == kContactEmbassy) {
        if (const int16_t rise = GrantRelationRise(amount); rise != 0) {
            diplomacy->SetRelation(fId, country, static_cast<int16_t>(diplomacy->Relation(fId, country) + rise));
        }
    }
    if (gAILogEnabled) AILog("%s is giving %d to %s: \n", fName.c_str(), amount, CountryDisplayName(country).c_str());
}

bool TGreatPower::CanAfford(int32_t amount) const {
    return int64_t{fCash} + fCredit / 100 - fCommittedGrants - amount >= 0;
}

bool TGreatPower::CanAffordGrant(int16_t country, int16_t value) const {
    return int64_t{fCash} + fCredit / 100 - GrantAmount(value) + GrantAmount(GrantTo(country)) >= 0;
}

// --- trade policies ------------------------------------------------------------------------------

void TGreatPower::SetTradePolicyOf(int16_t country, int16_t value) {
    if (!IsCountryId(country)) return;
    if (country != fId && TradePolicyTo(country) != value) {
        TCountry::SetTradePolicyOf(country, value);
        if (value == kBoycott) {
            for (int16_t c = kFirstMinorId; c < kCountryCount; ++c) {
                TCountry* colony = Country(c);
                if (colony != nullptr && colony->Overlord() == kColonyBase + fId) colony->SetTradePolicyOf(country, kBoycott);
            }
        }
    }
    TellAdvisor(IsHuman(), value, country, true);
}

void TGreatPower::ImproveTradePolicyTo(int16_t country) {
    if (!IsCountryId(country)) return;
    int16_t& policy = fTradePolicyTo[static_cast<size_t>(country)];
    switch (policy) {
    case 100: policy = 95; break;
    case 95: policy = 90; break;
    case 90: policy = 75; break;
    case 75: policy = 50; break;
    case 50:
    case 25:
    case 0: break;
    default: AILog(" TGreatPower::ImproveTradePolicyTo: fTradePolicyTo[countryID] = %d\n", policy); break;
    }
}

void TGreatPower::AdjustTradePolicyFor(int16_t country, int16_t code) {
    if (!IsCountryId(country) || country == fId) return;
    TCountry::AdjustTradePolicyFor(country, code);
    // The grant is dropped. One still waiting to be handed over comes back; one the turn
    // has already handed over (the country changed master as the turn went on) stays given.
    int16_t& grant = fGrants[static_cast<size_t>(country)];
    const int32_t refund = fGrantsHandedOver[static_cast<size_t>(country)] ? 0 : GrantAmount(grant);
    AddCash(refund);
    fCommittedGrants -= refund;
    grant = -1;
    if (code != kLandlessColonyCode && code != kJoinedEmpireCode) return;
    ClearWarTarget(country);
    int16_t action = kNoPolicy;
    if (code == kJoinedEmpireCode) {
        const TCountry* other = Country(country);
        action = DiplomacyPolicy(other != nullptr ? other->Master() : country);
        // A consulate or embassy was paid for toward the master alone: not taken over, so
        // that no later change refunds a fee never paid.
        if (ActionFee(action) != 0) action = kNoPolicy;
    }
    // The action replaced is not carried out: its fee comes back.
    AddCash(TakeBackActionFee(country));
    fDiplomacyPolicy[static_cast<size_t>(country)] = action;
}

// --- offers and notices --------------------------------------------------------------------------

void TGreatPower::AnswerOffers() {
    // The answers may change the game but not this list; each offer is looked up again.
    for (int32_t index = 1; index <= fReceivedOffers.GetCount(); ++index) {
        const TDiplomacyRecord offer = ReceivedOfferAt(index - 1);
        if (!AskOfferAnswer(fId, offer.country, offer.code)) {
            RejectOffer(index);
        } else {
            AgreeToOffer(index);
        }
    }
}

void TGreatPower::AgreeToOffer(int32_t index) {
    if (index < 1 || index > fReceivedOffers.GetCount()) return;
    const TDiplomacyRecord offer = ReceivedOfferAt(index - 1);
    const bool client = RunningAsClient();
    if (offer.code != kPerilousInvite || client) {
        AcceptOffer(index);
        return;
    }
    // This power takes over the inviter's wars: it declares war on every great power at war
    // with the inviter that it is not yet fighting.
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    for (int16_t n = 0; n < kFirstMinorId && diplomacy != nullptr; ++n) {
        if (n != fId && diplomacy->IsAtWar(n, offer.country) && !diplomacy->IsAtWar(n, fId)) {
            DeclareWarOn(n, kCauseTakeover, offer.country);
        }
    }
}

void TGreatPower::AcceptOffer(int32_t index) {
    if (index < 1 || index > fReceivedOffers.GetCount()) return;
    const TDiplomacyRecord offer = ReceivedOfferAt(index - 1);
    const int16_t from = offer.country;
    switch (offer.code) {
    case kInvite:
        ChangeOverlord(from, kJoinEmpire);
        RecordTreaty(kNewsJoinedEmpire, fId, from);
        break;
    case kProposeAlliance:
    case kProposeNonAggression:
    case kProposePeace: {
        const bool alliance = offer.code == kProposeAlliance;
        const bool pact = offer.code == kProposeNonAggression;
        SetTreatyStatus(fId, from, alliance ? kStatusAlliance : pact ? kStatusNonAggression : kStatusNone);
        RecordTreaty(alliance ? kNewsAlliance : pact ? kNewsNonAggression : kNewsPeace, fId, from);
        break;
    }
    case kPerilousInvite:
        if (TCountry* sender = Country(from)) sender->ChangeOverlord(fId, kJoinEmpire);
        RecordTreaty(kNewsJoinedEmpire, from, fId);
        break;
    default:
        AILog(" TGreatPower::AcceptOffer: dipOffer->offer = %d\n", offer.code);
        Failure(0, 0, kFailureSource, __LINE__);
    }
    if (TGreatPower* sender = GreatPowerCountry(from)) sender->AddDiplomacyNotice(fId, offer.code);
}

void TGreatPower::RejectOffer(int32_t index) {
    if (index < 1 || index > fReceivedOffers.GetCount()) return;
    const TDiplomacyRecord offer = ReceivedOfferAt(index - 1);
    RefuseOffer(offer.country, offer.code);
}

void TGreatPower::RefuseOffer(int16_t from, int16_t code) {
    if (TGreatPower* sender = GreatPowerCountry(from)) sender->AddDiplomacyNotice(fId, static_cast<int16_t>(-code));
    if (const int16_t kind = RefusalNewsKind(code); kind != 0) RecordTreaty(kind, from, fId);
}

bool TGreatPower::OfferFitsStatus(int16_t code, int16_t country) const {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    const int16_t status = diplomacy != nullptr ? diplomacy->GetStatus(fId, country) : int16_t{kStatusAbsent};
    switch (status) {
    case kStatusAlliance: return code != kProposeAlliance && code != kProposeNonAggression && code != kProposePeace;
    case kStatusNonAggression: return code != kProposeNonAggression && code != kProposePeace;
    case kStatusNone: return code != kProposePeace;
    case kStatusWar: return code == kProposePeace;
    default: return false;
    }
}

void TGreatPower::AddDiplomacyNotice(int16_t country, int16_t code) {
    const TDiplomacyRecord record{code, country};
    fNotices.AppendCopy(&record);
    if (INewsMgr* news = Services().newsMgr) {
        TDiplomacyNewsEvent event;
        event.code = code <= kHighestRaisedNewsCode ? code + 1 : code;
        event.countryMask = CountryBit(fId) | CountryBit(country);
        news->RecordNewsEvent(fId, event, false);
    }
    if (code == kDeclareWar) SetWarTarget(country); // war was declared on this power
}

void TGreatPower::ShowNewsScreen() {
    if (IViewMgr* view = Services().viewMgr) view->ShowScreen(kScreenNewspaper, fId);
}

// --- rewards -------------------------------------------------------------------------------------

void TGreatPower::AnnounceRewards() {
    IViewMgr* view = Services().viewMgr;
    if (view == nullptr) return;
    if (RewardState(5) < '3' && TechAvailable(kRewardFiveTech)) view->ShowRewardWindow(5, RewardValue(5));
    for (const int16_t kind : kAnnouncedRewards) {
        if (RewardState(kind) != '2') continue;
        int32_t value = RewardValue(kind);
        if (kind == kRewardExperts && value == kExpertsSecondValue) value = -1;
        if (kind == 0) {
            const TTechMgr* techs = TechMgr();
            if (techs != nullptr) value = techs->NewestClassB();
        }
        view->ShowRewardWindow(kind, value);
    }
}

void TGreatPower::CommitRewards() {
    if (RewardState(5) < '3' && TechAvailable(kRewardFiveTech)) SetRewardState(5, '3');
    for (const int16_t kind : kLastingRewards) {
        if (RewardState(kind) == '2') SetRewardState(kind, '3');
    }
    if (RewardState(kRewardExperts) == '2') {
        if (RewardValue(kRewardExperts) == kExpertsSecondValue) {
            SetRewardState(kRewardExperts, '4');
            fRewardValue[static_cast<size_t>(kRewardExperts)] = -1;
        } else {
            SetRewardState(kRewardExperts, '3');
        }
    }
    for (const int16_t kind : kLevelRewards) {
        if (RewardState(kind) != '2') continue;
        // The level is kept in the state, within what a saved record may hold.
        const int level = std::clamp<int>(RewardValue(kind), 0, kHighestRewardLevel);
        SetRewardState(kind, static_cast<char>('3' + level));
    }
    for (const int16_t kind : kRecurringRewards) {
        if (RewardState(kind) == '2') SetRewardState(kind, 0); // can be earned again
    }
}
