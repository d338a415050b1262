/*
 * Decides a great power's trade policies, treaty offers, war targets, grants and purchases. DoTurn
 * runs the diplomatic steps in a fixed order; several walk a list of countries sorted by relation
 * and act through the owner and the diplomacy manager. Trade works on shared wishes: PleaseBuy and
 * SetWanted record them, PlaceBids turns them into priorities and a bid, BuyOffered uses them up
 * against offers, and EndTrade clears them. Wishes must therefore be in before PlaceBids, and
 * EndTrade must follow the last purchase.
 */
#include "ai/ForeignMinister.h"

#include <algorithm>
#include <string>

#include "ai/AutoGreatPower.h"
#include "ai/CityInteriorMinister.h"
#include "economy/DiplomacyMgr.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/RecordIo.h"
#include "economy/ShortMath.h"
#include "economy/TechMgr.h"
#include "economy/TradeMgr.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"
#include "services/Text.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TForeignMinister, TMinister)

namespace {

// The cash kept back before a surplus is granted away, and the surplus left unspent.
constexpr int32_t kCashKept = 10000;
constexpr int32_t kSurplusKept = 1000;
// The subsidies that earn a minor with a consulate an embassy.
constexpr int16_t kEmbassySubsidy = 5000;
// A dependent boycotts the great powers its master holds below this relation.
constexpr int16_t kBoycottBelow = 150;
// The trade policy toward a minor with contact is at most this.
constexpr int16_t kBestMinorPolicy = 95;
// A raw commodity bid on for more turns than this without trade is looked for elsewhere.
constexpr int16_t kMostIdleTurns = 2;

// Both tests accept the "none" marker, since empty slots are saved too. A priority must be a
// traded commodity, while the wanted one may be any commodity; PlaceBids checks again that it is
// traded before it bids.
bool IsPriority(int16_t value) { return value == kNoWantedCommodity || IsTradedCommodity(value); }
bool IsWanted(int16_t value) { return value == kNoWantedCommodity || IsCommodity(value); }

// The grant a surplus pays next.
int16_t GrantFor(int32_t surplus) {
    // SpendSurplus calls this only with more than 1000 left, so the grant never exceeds the
    // surplus. A surplus of 9000 pays 5000, the remaining 4000 pays 3000, and the last 1000 is
    // kept.
    if (surplus < 3000) return 1000;
    if (surplus < 5000) return 3000;
    if (surplus < 10000) return 5000;
    return 10000;
}

const char* OvertureName(int16_t code) {
    switch (code) {
    case kInvite: return "kInvite";
    case kProposeAlliance: return "kProposeAlliance";
    case kProposeNonAggression: return "kProposeNonAggression";
    case kProposePeace: return "kProposePeace";
    case kPerilousInvite: return "kPerilousInvite";
    // AnswerOverture logs the bare number for a code without a name.
    default: return nullptr;
    }
}

bool LivingPower(int16_t g) {
    const TGreatPower* power = GreatPowerCountry(g);
    // A true result also proves that GreatPowerCountry(g) is not null, and callers dereference it
    // on that ground.
    return power != nullptr && power->IsIndependent();
}

// Without a map no two countries border, so the callers fall back on sea strength.
bool Border(int16_t a, int16_t b) { return gMapMgr != nullptr && gMapMgr->CountriesBorder(a, b); }

} // namespace

// --- construction and the record ---------------------------------------------------------------

TForeignMinister::TForeignMinister() : TForeignMinister(TProfile{0, 5, 2, 0}) {}

TForeignMinister::TForeignMinister(const TProfile& profile)
    : TMinister(profile.personality),
      fShipInterval(profile.shipInterval),
      fShipClass(profile.shipClass),
      fSetting(profile.setting) {
    // The first-offer flags start raised, and empty priorities need the marker because a zero
    // would read as commodity 0.
    fFirstOffer.fill(1);
    fImportPriorities.fill(kNoWantedCommodity);
}

void TForeignMinister::Init(TGreatPower* owner) {
    // Only the trade state starts afresh here. The ship settings of the profile, the coal
    // allowance, the first-offer flags and the subsidies keep their values.
    TMinister::Init(owner);
    fWantedCommodity = kNoWantedCommodity;
    fWantedAmount = 0;
    fInvolved = 0;
    fShipCounter = 0;
    fPleaseBuy.fill(0);
    fImportPriorities.fill(kNoWantedCommodity);
}

void TForeignMinister::WriteFields(TStream& stream) {
    // ReadFields unpacks these seven shorts by position, so a change of order has to be made in
    // both methods.
    for (const int16_t value :
         {fWantedCommodity, fWantedAmount, fInvolved, fCoalAllowance, fShipCounter, fShipInterval, fShipClass}) {
        stream.WriteShort(value);
    }
    WriteShortsBE(stream, fPleaseBuy);
    WriteShortsBE(stream, fImportPriorities);
    stream.WriteLong(fSetting);
    WriteLongsBE(stream, fFirstOffer);
    WriteShortsBE(stream, fSubsidies);
    WriteExtra(stream);
}

void TForeignMinister::ReadFields(TStream& stream) {
    // The whole record goes into locals and is checked before a member is assigned. ReadExtra
    // comes before the assignments and TakeExtra after them, which lets a subclass hold its own
    // part back in the same way.
    std::array<int16_t, 7> shorts{};
    for (int16_t& value : shorts) value = stream.ReadShort();
    std::array<int16_t, kPleaseBuyCount> pleaseBuy{};
    std::array<int16_t, kImportPriorityCount> priorities{};
    ReadShortsBE(stream, pleaseBuy);
    ReadShortsBE(stream, priorities);
    const int32_t setting = stream.ReadLong();
    std::array<int32_t, kFirstOfferCount> firstOffer{};
    ReadLongsBE(stream, firstOffer);
    std::array<int16_t, kCountryCount> subsidies{};
    ReadShortsBE(stream, subsidies);
    const auto [wanted, amount, involved, coal, counter, interval, shipClass] = shorts;
    // The interval must be at least 1: PlaceBids compares the counter with it, and an interval of
    // 0 would ask for a ship at every call.
    CheckRecord(IsWanted(wanted) && amount >= 0 && IsFlag(involved) && coal >= 0 && counter >= 0 && interval >= 1 &&
                IsShipClass(shipClass));
    CheckRecord(NoneNegative(pleaseBuy) && NoneNegative(subsidies) && IsFlag(setting));
    CheckRecord(std::all_of(priorities.begin(), priorities.end(), IsPriority));
    CheckRecord(std::all_of(firstOffer.begin(), firstOffer.end(), IsFlag));
    ReadExtra(stream);
    fWantedCommodity = wanted;
    fWantedAmount = amount;
    fInvolved = involved;
    fCoalAllowance = coal;
    fShipCounter = counter;
    fShipInterval = interval;
    fShipClass = shipClass;
    fPleaseBuy = pleaseBuy;
    fImportPriorities = priorities;
    fSetting = setting;
    fFirstOffer = firstOffer;
    fSubsidies = subsidies;
    TakeExtra();
}

// --- the state ---------------------------------------------------------------------------------

int16_t TForeignMinister::Score(int16_t country) {
    const int32_t countries = TurnEngine() != nullptr ? TurnEngine()->CountryCount() : 0;
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    // The mean over the other countries: with fewer than two there is none to divide by.
    if (countries < 2 || diplomacy == nullptr || !IsCountryId(country)) return 0;
    int32_t sum = 0;
    for (int16_t other = 0; other < kCountryCount; ++other) {
        if (other == country || CountryObject(other) == nullptr) continue;
        sum += diplomacy->Relation(country, other);
    }
    // The country itself is left out of both the sum and the divisor. With four countries and
    // relations 90, 100 and 111 the sum 301 is divided by 3 and gives 100.
    return ClampShort(sum / (countries - 1));
}

int16_t TForeignMinister::PleaseBuyAmount(int16_t commodity) const {
    return IsTradedCommodity(commodity) ? fPleaseBuy[static_cast<size_t>(commodity)] : int16_t{0};
}

int16_t TForeignMinister::ImportPriority(int n) const {
    // Slots count from 0, and a slot outside the range reads as empty.
    return n >= 0 && n < kImportPriorityCount ? fImportPriorities[static_cast<size_t>(n)] : kNoWantedCommodity;
}

bool TForeignMinister::FirstOffer(int16_t commodity) const {
    return commodity >= 0 && commodity < kFirstOfferCount && fFirstOffer[static_cast<size_t>(commodity)] != 0;
}

int16_t TForeignMinister::Subsidy(int16_t country) const {
    // The running total of the grants that SpendSurplus has paid to this country; it is saved, so
    // it spans turns.
    return IsCountryId(country) ? fSubsidies[static_cast<size_t>(country)] : int16_t{0};
}

int16_t TForeignMinister::Id() const { return fOwner != nullptr ? fOwner->Id() : int16_t{-1}; }

int16_t TForeignMinister::Stock(int16_t commodity) const {
    return fOwner != nullptr ? fOwner->GetStock(commodity) : int16_t{0};
}

int16_t TForeignMinister::Price(int16_t commodity) {
    const TTradeMgr* market = TradeMgr();
    return market != nullptr ? market->GetPrice(commodity) : int16_t{0};
}

bool TForeignMinister::OilKnown() const {
    const TTechMgr* techs = TechMgr();
    // The state must be exactly kTechInEffect; any other state of the technology counts as not
    // known.
    return fOwner != nullptr && techs != nullptr && techs->State(kOilTechnology, Id()) == kTechInEffect;
}

bool TForeignMinister::AtWarWithAnyone() const {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    return diplomacy != nullptr && diplomacy->IsAtWarWithAnyone(Id());
}

int16_t TForeignMinister::Scarcer(int16_t first, int16_t second) const {
    // With equal stocks the second commodity wins, so the order of the arguments matters to
    // callers.
    return Stock(first) < Stock(second) ? first : second;
}

bool TForeignMinister::TakeFirstOffer(int16_t commodity) {
    // Gives true once per commodity; the flag then stays down until ResetTurn raises it again.
    if (!FirstOffer(commodity)) return false;
    fFirstOffer[static_cast<size_t>(commodity)] = 0;
    return true;
}

void TForeignMinister::SetPriorities(int16_t a, int16_t b, int16_t c, int16_t d) { fImportPriorities = {a, b, c, d}; }

// --- the interior minister's wishes ------------------------------------------------------------

void TForeignMinister::ResetTurn() {
    // PlaceBids calls this first, so each round of bidding starts with all first offers unused and
    // no coal allowance.
    fFirstOffer.fill(1);
    fCoalAllowance = 0;
}

void TForeignMinister::PleaseBuy(int16_t commodity, int16_t amount) {
    if (!IsTradedCommodity(commodity)) return;
    int16_t& total = fPleaseBuy[static_cast<size_t>(commodity)];
    // Wishes add up, and the sum is made in 32 bits so that it can be clamped rather than wrap. A
    // negative amount withdraws a wish but never below 0: 30 followed by -50 leaves 0.
    total = ClampShort(std::max<int32_t>(0, int32_t{total} + amount));
    if (plat::ShiftTraceOn() && fOwner != nullptr) {
        plat::DebugLog("TForeignMinister::PleaseBuy: %s interior minister wants %s \n", fOwner->GetName().c_str(),
                       GetCommodityName(commodity).c_str());
    }
}

void TForeignMinister::SetInvolved() { fInvolved = 1; }

void TForeignMinister::SetWanted(int16_t commodity, int16_t amount) {
    // An unknown commodity becomes "none", and a negative amount becomes 0, which keeps both
    // members within what ReadFields accepts.
    fWantedCommodity = IsWanted(commodity) ? commodity : kNoWantedCommodity;
    fWantedAmount = std::max<int16_t>(amount, 0);
}

// --- diplomacy ---------------------------------------------------------------------------------

void TForeignMinister::DoTurn() {
    if (fOwner == nullptr) return;
    const int16_t turn = TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0};
    // Without a turn engine the turn counts as 0, and neither hook runs.
    if (turn == 1) PhaseHook1();
    if (turn == 2) PhaseHook2();
    // Spending comes last, so the surplus is worked out from the cash that the earlier steps
    // leave.
    SetDiplomacyPolicies();
    MakeOvertures();
    CheckRelations();
    SpendSurplus();
}

void TForeignMinister::SetDiplomacyPolicies() {
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (fOwner == nullptr || diplomacy == nullptr) return;
    const int16_t id = Id();
    TSortedByRelationshipList minors;
    // The list runs from the worst relation to the best. Walking it forward meets the least
    // friendly minor first, walking it backward the friendliest.
    diplomacy->BuildRelationshipList(id, 0, minors);

    // One minor a turn, the worst-related that few great powers hold even lower.
    if (!fOwner->AllGoodsOffersSold()) {
        bool chosen = false;
        // Each pass tolerates one more great power at or below the owner's own relation, and
        // within a pass the worst-related minor wins. The passes end at 5, so a minor with a
        // higher count is not picked.
        for (int n = 0; n <= 5 && !chosen; ++n) {
            for (int32_t i = 0; i < minors.GetCount() && !chosen; ++i) {
                const int16_t minor = minors.CountryAt(i);
                const int16_t relation = minors.RelationAt(i);
                int lower = 0;
                for (int16_t g = 0; g < kFirstMinorId; ++g) {
                    // Ties count, and so does the owner itself. With an own relation of 60 and
                    // rivals at 40, 60 and 90 the count is 3, so the minor first qualifies in pass
                    // 3.
                    if (GreatPowerObject(g) != nullptr && diplomacy->Relation(g, minor) <= relation) ++lower;
                }
                if (lower > n) continue;
                AILog("SetDiplomacyPolicies: bumping up %s subsidy to %s. Rel = %d.\n\n", fOwner->GetName().c_str(),
                      CountryDisplayName(minor).c_str(), relation);
                fOwner->ImproveTradePolicyTo(minor);
                chosen = true;
            }
        }
    }

    // A raw material bid on in vain for long is sought from a minor that has it.
    const TTradeMgr* market = TradeMgr();
    // With no cargo room left a new supplier would be of no use, so the search is skipped.
    if (fOwner->GetCargoCapacityLeft() > 0 && market != nullptr) {
        int16_t idle = -1;
        // Takes the lowest-numbered commodity that has been idle for three turns or more; idle
        // stays -1 when there is none, which also keeps the next loop from running.
        for (int16_t c = 0; c < kFirstOfferCount && idle < 0; ++c) {
            if (fOwner->IdleTurns(c) > kMostIdleTurns) idle = c;
        }
        // Goes from the best-related minor down and stops at the first that has the commodity on
        // the market. That one gets a better trade policy if there is contact, otherwise a
        // consulate proposal.
        for (int32_t i = minors.GetCount() - 1; idle >= 0 && i >= 0; --i) {
            const int16_t minor = minors.CountryAt(i);
            if (market->Amount(idle, minor) == 0) continue;
            if (diplomacy->GetContact(id, minor) != kContactNone) {
                fOwner->ImproveTradePolicyTo(minor);
            } else {
                fOwner->SetDiplomacyPolicy(minor, kProposeConsulate);
            }
            break;
        }
    }

    // This cap must stay behind both calls of ImproveTradePolicyTo, or a raise made this turn
    // could go past the limit.
    for (int16_t minor = kFirstMinorId; minor < kCountryCount; ++minor) {
        if (CountryObject(minor) == nullptr || diplomacy->GetContact(id, minor) == kContactNone) continue;
        if (fOwner->TradePolicyTo(minor) > kBestMinorPolicy) fOwner->SetTradePolicyOf(minor, kBestMinorPolicy);
    }
}

std::array<float, kFirstMinorId> TForeignMinister::Threats(bool& threatened) const {
    // The result holds one strength ratio per great power, above 1 where the rival is stronger.
    // The owner's own entry and those of powers that are gone stay 0, so they exceed no positive
    // threshold.
    std::array<float, kFirstMinorId> threat{};
    threatened = false;
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (fOwner == nullptr || diplomacy == nullptr) return threat;
    const int16_t id = Id();
    // Strengths are cut to whole numbers and raised to at least 1, so a power without forces does
    // not divide by zero.
    const float myLand = static_cast<float>(std::max(1, static_cast<int32_t>(fOwner->LandStrength())));
    const float mySea = static_cast<float>(std::max(1, static_cast<int32_t>(fOwner->SeaStrength())));
    const float threshold = fOwner->DecisionThreshold2();
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (g == id || !LivingPower(g)) continue;
        // Each rival counts its own allies only.
        float alliesLand = 0.0f;
        float alliesSea = 0.0f;
        // NthAlly is asked for 0, 1, 2 and so on until it returns a negative number.
        for (int16_t n = 0;; ++n) {
            const int16_t ally = diplomacy->NthAlly(n, g);
            if (ally < 0) break;
            if (const TGreatPower* power = GreatPowerCountry(ally)) {
                alliesLand += power->LandStrength();
                alliesSea += power->SeaStrength();
            }
        }
        const TGreatPower& rival = *GreatPowerCountry(g);
        // Neighbours are measured by land, others by sea, and allies count for a quarter. A
        // bordering rival of 60 with allies totalling 40 against an own strength of 50 gives (60 +
        // 10) / 50 = 1.4.
        threat[static_cast<size_t>(g)] = Border(id, g) ? (rival.LandStrength() + 0.25f * alliesLand) / myLand
                                                       : (rival.SeaStrength() + 0.25f * alliesSea) / mySea;
        if (threat[static_cast<size_t>(g)] > threshold) threatened = true;
    }
    return threat;
}

void TForeignMinister::MakeOvertures() {
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (fOwner == nullptr || diplomacy == nullptr) return;
    const int16_t id = Id();

    for (int16_t m = kFirstMinorId; m < kCountryCount; ++m) {
        TMinor* minor = MinorCountry(m);
        if (minor == nullptr || diplomacy->GetContact(id, m) != kContactEmbassy) continue;
        // The minor's own test is asked first, so an invitation goes out only where it would be
        // accepted.
        if (minor->WillAcceptInvite(id, kInvite) && !diplomacy->HasEnemyNotFightingWith(m, id)) {
            minor->ReceiveOffer(id, kInvite);
        }
    }

    bool threatened = false;
    const std::array<float, kFirstMinorId> threat = Threats(threatened);
    if (threatened) {
        TSortedByRelationshipList powers;
        diplomacy->BuildRelationshipList(id, 1, powers);
        // Tries the best-related great power first and passes over existing allies and those
        // rejected by the enemy check. The break after the first suitable partner limits this to
        // one proposal a call.
        for (int32_t i = powers.GetCount() - 1; i >= 0; --i) {
            const int16_t partner = powers.CountryAt(i);
            if (diplomacy->GetStatus(id, partner) == kStatusAlliance ||
                diplomacy->HasEnemyNotFightingWith(partner, id)) {
                continue;
            }
            if (TGreatPower* power = GreatPowerCountry(partner)) power->ReceiveOffer(id, kProposeAlliance);
            break;
        }
    }

    bool hasTarget = false;
    // One war target at a time: new wars are weighed only when no country is a target yet.
    for (int16_t c = 0; c < kCountryCount && !hasTarget; ++c) hasTarget = fOwner->HasWarTarget(c);
    if (!hasTarget) ConsiderWars();

    const float peace = fOwner->DecisionThreshold4();
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (g == id || !LivingPower(g) || !diplomacy->IsAtWar(id, g)) continue;
        // The ratios are those computed before ConsiderWars ran. Peace is sought only from an
        // enemy whose ratio is above the threshold, so a weak enemy gets no offer.
        if (threat[static_cast<size_t>(g)] > peace) GreatPowerCountry(g)->ReceiveOffer(id, kProposePeace);
    }
}

void TForeignMinister::ConsiderWars() {
    if (fOwner == nullptr) return;
    const int16_t id = Id();
    const auto hasTarget = [&] {
        for (int16_t c = 0; c < kCountryCount; ++c) {
            if (fOwner->HasWarTarget(c)) return true;
        }
        return false;
    };
    const float threshold = fOwner->WarThreshold();
    // The target test is repeated before each candidate, so the search ends as soon as a target is
    // set. Candidates are taken by country number, not by how favourable the war would be.
    for (int16_t g = 0; g < kFirstMinorId && !hasTarget(); ++g) {
        if (g == id || !LivingPower(g)) continue;
        const bool land = Border(id, g);
        const auto ratio = static_cast<int32_t>(land ? fOwner->LandRatioVs(g) : fOwner->SeaRatioVs(g));
        const auto favour =
            static_cast<int32_t>(land ? fOwner->LandRatioWithRelationVs(g) : fOwner->SeaRatioWithRelationVs(g));
        // Both ratios lose their fractions before averaging, and the integer division drops the
        // half. Ratios 2.9 and 3.7 become 2 and 3, and their mean counts as 2: a threshold of 2.0
        // is met, one of 2.1 is not.
        if (threshold <= static_cast<float>((ratio + favour) / 2)) fOwner->SetWarTarget(g);
    }
}

void TForeignMinister::AnswerOverture(int32_t index) {
    // The index counts from 1, as AcceptOffer and RejectOffer take it, while ReceivedOfferAt
    // counts from 0.
    if (fOwner == nullptr || index < 1 || index > fOwner->ReceivedOffers().GetCount()) return;
    const TDiplomacyRecord offer = fOwner->ReceivedOfferAt(index - 1);
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    bool accept = false;
    switch (offer.code) {
    case kProposeAlliance: accept = fOwner->ConsiderAllianceOfferFrom(offer.country); break;
    // A non-aggression pact is accepted from anyone, without a look at relations or strength.
    case kProposeNonAggression: accept = true; break;
    case kProposePeace: accept = fOwner->WouldAcceptPeace(offer.country); break;
    case kPerilousInvite:
        // Accepted unless the enemy check objects; without a diplomacy manager there is nothing to
        // object.
        accept = diplomacy == nullptr || !diplomacy->HasEnemyNotFightingWith(offer.country, Id());
        break;
    // Codes not listed here, kInvite among them, are rejected.
    default: break;
    }
    // The strings are built only when the log is on.
    if (gAILogEnabled) {
        const char* name = OvertureName(offer.code);
        const std::string code = name != nullptr ? name : std::to_string(offer.code);
        AILog("%s %s diplomacy overture of %s from %s: \n", fOwner->GetName().c_str(), accept ? "accepts" : "rejects",
              code.c_str(), CountryDisplayName(offer.country).c_str());
    }
    if (accept) {
        fOwner->AcceptOffer(index);
    } else {
        fOwner->RejectOffer(index);
    }
}

void TForeignMinister::SpendSurplus() {
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (fOwner == nullptr || diplomacy == nullptr) return;
    const int16_t id = Id();
    // Half of the cash above the reserve may go. Cash of 16000 gives 3000, while 12000 gives
    // exactly 1000 and ends the method, since the surplus must be more than kSurplusKept.
    auto surplus = static_cast<int32_t>(static_cast<double>(fOwner->Cash() - kCashKept) * 0.5);
    if (surplus <= kSurplusKept) return;
    TSortedByRelationshipList minors;
    diplomacy->BuildRelationshipList(id, 0, minors);
    // Grants to every minor of the contact level, best-related first, while the surplus
    // lasts; `embassyFollows` gives one whose subsidies reached kEmbassySubsidy an embassy.
    const auto grantTo = [&](int16_t level, bool embassyFollows) {
        for (int32_t i = minors.GetCount() - 1; i >= 0 && surplus > kSurplusKept; --i) {
            const int16_t minor = minors.CountryAt(i);
            // CheckRelations expects kRelationSelf only between a master and its dependent, so
            // minors bound in that way receive no grant.
            if (minors.RelationAt(i) >= kRelationSelf || diplomacy->GetContact(id, minor) != level) continue;
            const int16_t grant = GrantFor(surplus);
            // A refused grant costs no surplus, and the loop goes on to the next minor.
            if (!fOwner->Grant(minor, grant)) continue;
            int16_t& total = fSubsidies[static_cast<size_t>(minor)];
            total = ClampShort(int32_t{total} + grant);
            surplus -= grant;
            // The total includes earlier turns: 3000 from before plus 3000 now makes 6000, and the
            // embassy opens at once, followed by a non-aggression proposal.
            if (embassyFollows && total >= kEmbassySubsidy) {
                diplomacy->SetContact(kContactEmbassy, id, minor);
                fOwner->SetDiplomacyPolicy(minor, kProposeNonAggression);
            }
        }
    };
    // Embassies come first and consulates get what is left. In the opposite order a minor raised
    // to an embassy in the first pass could be paid again in the second.
    grantTo(kContactEmbassy, false);
    grantTo(kContactConsulate, true);
    if (surplus <= kSurplusKept) return;
    // Money still left after both passes leads to one consulate proposal, to the best-related
    // minor without contact.
    for (int32_t i = minors.GetCount() - 1; i >= 0; --i) {
        const int16_t minor = minors.CountryAt(i);
        if (minors.RelationAt(i) >= kRelationSelf || diplomacy->GetContact(id, minor) != kContactNone) continue;
        fOwner->SetDiplomacyPolicy(minor, kProposeConsulate);
        break;
    }
}

void TForeignMinister::CheckRelations() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (fOwner == nullptr || diplomacy == nullptr) return;
    const int16_t id = Id();
    for (int16_t c = 0; c < kCountryCount; ++c) {
        const TCountry* other = Country(c);
        // This loop changes nothing: it only logs a pair whose relation has the value kept for
        // master and dependent although neither is the other's master.
        if (c == id || other == nullptr || diplomacy->Relation(id, c) != kRelationSelf) continue;
        if (other->Master() == id || fOwner->Master() == c) continue;
        AILog("\245\245 %s and %s have a relationship of %d, neither is the other's master.\n",
              fOwner->GetName().c_str(), CountryDisplayName(c).c_str(), diplomacy->Relation(id, c));
    }
    for (int16_t d = 0; d < kCountryCount; ++d) {
        TCountry* dependent = Country(d);
        if (d == id || dependent == nullptr || dependent->Master() != id) continue;
        for (int16_t g = 0; g < kFirstMinorId; ++g) {
            // The relation tested is the master's, not the dependent's own, so all dependents
            // boycott the same great powers.
            if (GreatPowerObject(g) != nullptr && diplomacy->Relation(id, g) < kBoycottBelow) {
                dependent->SetTradePolicyOf(g, kBoycott);
            }
        }
    }
}

void TForeignMinister::SetInteriorMinisterBid() {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (fOwner == nullptr || diplomacy == nullptr) return;
    // Canned food is never asked for in this way, and without a wanted commodity there is nothing
    // to ask.
    if (!IsCommodity(fWantedCommodity) || fWantedCommodity == kCannedFood) return;
    // Only the best-related great power is asked; if there is none, the request is dropped for
    // this call.
    const int16_t best = diplomacy->BestRelatedCountry(Id(), 1);
    TGreatPower* asked = GreatPowerCountry(best);
    if (asked == nullptr) return;
    asked->PostTradeNews(fWantedCommodity, Id());
    AILog("SetInteriorMinisterBid: %s requests %s from %s\n", fOwner->GetName().c_str(),
          GetCommodityName(fWantedCommodity).c_str(), asked->GetName().c_str());
}

// --- trade -------------------------------------------------------------------------------------

void TForeignMinister::ChooseImportPriorities() {
    TIndexAndRankList ranking;
    for (int16_t c = 0; c < kPleaseBuyCount; ++c) {
        const int16_t amount = fPleaseBuy[static_cast<size_t>(c)];
        if (amount == 0) continue;
        // The added 1 puts even the smallest wish at rank 2, apart from the rank 1 that priorities
        // carried over get below.
        const TIndexAndRank record{c, ClampShort(int32_t{amount} + 1), 0};
        ranking.InsertSorted(&record);
    }
    for (const int16_t priority : fImportPriorities) {
        if (priority == kNoWantedCommodity) continue;
        bool listed = false;
        // A priority already ranked through a new wish is not entered a second time.
        for (int32_t n = 1; n <= ranking.GetCount() && !listed; ++n) listed = ranking.RecordAt(n).country == priority;
        if (listed) continue;
        const TIndexAndRank record{priority, 1, 0};
        ranking.InsertSorted(&record);
    }
    for (int n = 0; n < kImportPriorityCount; ++n) {
        // List records count from 1 and slots from 0. Slots beyond the end of the ranking are
        // emptied, so no old priority lingers there.
        fImportPriorities[static_cast<size_t>(n)] = n < ranking.GetCount() ? ranking.RecordAt(n + 1).country
                                                                           : kNoWantedCommodity;
    }
}

bool TForeignMinister::GoodsStocked() {
    if (fOwner == nullptr) return false;
    const int16_t cargo = fOwner->CargoTotal();
    // One of the three goods is enough. With a cargo total of 0 a stock of 0 already passes, so
    // PlaceBids then asks for a ship.
    return Stock(kClothing) >= cargo || Stock(kFurniture) >= cargo || Stock(kHardware) >= cargo;
}

void TForeignMinister::PlaceBids() {
    if (fOwner == nullptr) return;
    ResetTurn();
    // A ship is requested after enough trade rounds that EndTrade found without cargo room, or at
    // once when a single good could fill the cargo.
    if (fShipCounter >= fShipInterval || GoodsStocked()) {
        auto* computer = dynamic_cast<TAutoGreatPower*>(fOwner);
        if (TInteriorMinister* interior = computer != nullptr ? computer->InteriorMinister() : nullptr) {
            interior->RequestMerchantShip(fShipClass);
        }
        // The counter restarts even when the owner has no interior minister to ask.
        fShipCounter = 0;
    }
    ChooseImportPriorities();
    if (IsTradedCommodity(fWantedCommodity)) {
        fOwner->SetBuyBid(fWantedCommodity, kBuyBid);
        // This replaces the earlier wish instead of adding to it. An amount above 0 is also what
        // makes BuyOffered treat the commodity as wished for. It follows the ranking, so it does
        // not affect the priorities just chosen.
        fPleaseBuy[static_cast<size_t>(fWantedCommodity)] = fWantedAmount;
    }
}

bool TForeignMinister::Buy(int16_t seller, int16_t units, int32_t price, int16_t commodity, bool closing) {
    TTradeMgr* market = TradeMgr();
    if (fOwner == nullptr || market == nullptr) return false;
    // A negative number of units is raised to 0, and a deal of 0 units still goes to the market,
    // whose answer is returned.
    return market->ExecuteDeal(Id(), seller, std::max<int16_t>(units, 0), price, commodity, closing, false);
}

bool TForeignMinister::BuyOffered(int16_t seller, int16_t amount, int32_t price, int16_t commodity) {
    if (fOwner == nullptr) return false;
    return PleaseBuyAmount(commodity) > 0 ? BuyWished(seller, amount, price, commodity)
                                          : BuyUnasked(seller, amount, price, commodity);
}

bool TForeignMinister::BuyWished(int16_t seller, int16_t amount, int32_t price, int16_t commodity) {
    int16_t units = 0;
    if (commodity == fWantedCommodity) {
        units = std::min(amount, fWantedAmount);
        units = std::min(units, fOwner->CargoCapacityFor(commodity));
    } else if (PleaseBuyAmount(commodity) > 0) {
        int16_t& wish = fPleaseBuy[static_cast<size_t>(commodity)];
        // The smallest of offer, wish and cargo room decides. An offer of 8 with a wish of 5 and
        // room for 3 buys 3 and leaves a wish of 2.
        units = std::min({amount, wish, fOwner->CargoCapacityFor(commodity)});
        // Without this floor a negative value would make the wish grow in the subtraction below.
        units = std::max<int16_t>(units, 0);
        wish = static_cast<int16_t>(wish - units);
    }
    return Buy(seller, units, price, commodity, false);
}

void TForeignMinister::EndTrade() {
    fWantedAmount = 0;
    fInvolved = 0;
    fWantedCommodity = kNoWantedCommodity;
    // Only rounds that end with no cargo room count. With the default interval of 5, the fifth
    // such round makes the next PlaceBids ask for a ship.
    if (fOwner != nullptr && fOwner->GetCargoCapacityLeft() <= 0) fShipCounter = ClampShort(fShipCounter + 1);
    // The import priorities are kept on purpose of the next ranking, which carries them over at
    // rank 1.
    fPleaseBuy.fill(0);
}

// --- the consulates of the early-turn hooks ------------------------------------------------------

void TForeignMinister::OpenConsulate(int16_t minor) {
    TDiplomacyMgr* diplomacy = DiplomacyMgr();
    if (fOwner == nullptr || diplomacy == nullptr) return;
    // The contact is set directly here, without waiting for the minor to answer a proposal; the
    // policy value is then recorded to match.
    diplomacy->SetContact(kContactConsulate, Id(), minor);
    fOwner->SetPolicyValue(minor, kProposeConsulate);
}

void TForeignMinister::OpenRandomConsulates(int most, bool overseas) {
    std::array<bool, kCountryCount> opened{};
    int count = 0;
    // The number of draws is bounded, so the loop ends even when few minors qualify. Repeats and
    // rejected minors use up a draw, and fewer than `most` consulates may open.
    for (int draw = 0; draw < kMinorCount && count < most; ++draw) {
        const auto minor = static_cast<int16_t>(GameRandom() % kMinorCount + kFirstMinorId);
        if (opened[static_cast<size_t>(minor)] || CountryObject(minor) == nullptr) continue;
        // Keeps only minors whose landmass does not touch the owner's; without a map this filter
        // does not apply.
        if (overseas && gMapMgr != nullptr && gMapMgr->LandmassesTouch(Id(), minor)) continue;
        opened[static_cast<size_t>(minor)] = true;
        OpenConsulate(minor);
        ++count;
    }
}
