/*
 * Keeps the tables of relation, treaty status and contact between the 23 countries, and derives
 * wars, minors' preferences, scores and the council vote from them. ResolveTurn carries out the
 * powers' chosen policies; wars change the tables at once but wait in a queue, from which
 * PopPendingWar shows one per posted command until the queue is empty and the turn moves on.
 * SetStatus writes a treaty before it calls SetRelation, because the lower limit of a relation
 * depends on whether the pair is at war. CountCouncilVotes ranks the powers first and then lets
 * each owned province choose between the top two. A network client skips turn resolution,
 * preference updates and vote counting.
 */
#include "economy/DiplomacyMgr.h"

#include <algorithm>
#include <vector>

#include "economy/Country.h"
#include "economy/GreatPower.h"
#include "economy/Minor.h"
#include "economy/RecordIo.h"
#include "services/GameObjects.h"
#include "services/TurnEngine.h"
#include "services/StringSource.h"
#include "framework/Application.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "port/plat/DebugLog.h"
#include "port/plat/Keys.h"
#include "port/plat/Platform.h"

KV_IMPLEMENT_CLASS(TDiplomacyMgr, TObject)
KV_IMPLEMENT_CLASS(TNextDiplomationCommand, TCommand)

namespace {

// The two 16-bit ids of a PendingWar. The list takes untyped pointers to its records, so this has
// to change together with the struct.
constexpr int16_t kPendingWarRecordSize = 4;
// The lowest relation between two countries that are not at war.
constexpr int kPeaceFloor = 50;
// A country that is not its master's own gets at most this much from anyone else.
constexpr int kDependentCap = 250;
// The comparison is strict, so a relation of 140 is the least that makes a power a favourite.
constexpr int kFavouriteThreshold = 139;
// Compared with TradeStanding, also strictly: at the normal policy of 100 a relation of 101 is
// enough (100 x 101 = 10100), while a policy of 50 needs only 67 (150 x 67 = 10050).
constexpr int kTradePartnerThreshold = 10000;
// The source name and line of the failure of a province 0 without a first owner.
constexpr const char* kFailureSource = "UDiplomacyMgr";
// The developer's key that shows every pair of countries at war.
constexpr plat::VirtualKey kWarKey = plat::kVkA + ('W' - 'A');

// A war that already stands in the status table but whose screen, notices and calls for help are
// still to come. The saved supplement stores the two ids in this order.
struct PendingWar {
    int16_t aggressor;
    int16_t victim;
};

bool Exists(int c) { return Country(c) != nullptr; }

// An absent country counts as independent, so MasterOfId gives its own id for it.
int16_t OverlordOf(int c) {
    const TCountry* country = Country(c);
    return country != nullptr ? country->Overlord() : kIndependent;
}

bool Independent(int c) { return OverlordOf(c) == kIndependent; }

int16_t MasterOfId(int c) { return MasterOf(OverlordOf(c), static_cast<int16_t>(c)); }

// Relation sums are worked out in int and held to the 16-bit range here, so a large change stops
// at the end of the range and does not wrap round.
int16_t ToShort(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// An absent country trades on normal terms, so it never causes an embargo.
int16_t TradePolicyOf(int from, int to) {
    const TCountry* country = Country(from);
    return country != nullptr ? country->TradePolicyTo(static_cast<int16_t>(to)) : kNormalTrade;
}

// The sort key of ProtectorOf and of the trade partner: better terms and a better relation
// both count.
int32_t TradeStanding(int power, int minor, int relation) {
    // A policy of 100 with relation 120 gives 12000, but a policy of 50 with relation 90 gives
    // 13500 and wins. A boycott (300) makes the factor -100, so a power with a positive relation
    // then falls below any threshold used here.
    return (200 - TradePolicyOf(power, minor)) * relation;
}

// The question goes to the minor named first; an absent one belongs to no group.
bool SameGroup(int minor, int other) {
    const TCountry* country = Country(minor);
    return country != nullptr && country->IsSameGroup(static_cast<int16_t>(other));
}

// The relation two independent minors start with: better within a group of four.
int16_t MinorsStartRelation(int minor, int other) { return SameGroup(minor, other) ? 150 : 110; }

// The great power with the highest value above a threshold, offered in id order: on an
// equal value the minor's master wins, otherwise the earlier power stays.
class BestPower {
public:
    // For an independent minor the master is the minor's own id, which no great power matches, so
    // ties then stay with the lower id.
    BestPower(int32_t above, int16_t master) : fAbove(above), fMaster(master) {}
    void Offer(int power, int32_t value) {
        // The test for -1 lets the first power above the threshold in whatever its value, since
        // fValue holds nothing meaningful until then. With a threshold of 139, offers of 150 from
        // power 2 and 150 from power 4 leave 2 in place, or 4 if it is the master.
        if (value > fAbove && (fBest == -1 || value > fValue || (value == fValue && power == fMaster))) {
            fBest = static_cast<int16_t>(power);
            fValue = value;
        }
    }
    int16_t Best() const { return fBest; }

private:
    int32_t fAbove;
    int16_t fMaster;
    int16_t fBest = -1;
    int32_t fValue = 0;
};

// A notice for an absent country is dropped, so callers need not test for one.
void Notify(int country, int about, int code) {
    if (TCountry* receiver = Country(country)) {
        receiver->AddDiplomacyNotice(static_cast<int16_t>(about), static_cast<int16_t>(code));
    }
}

void RecordNews(int16_t kind, int16_t a, int16_t b) {
    if (INewsMgr* news = Services().newsMgr) {
        news->RecordTreatyEvent(kind, a, b, false);
    }
}

std::string NameOf(int c) { return CountryDisplayName(c); }

// --- the saved record -----------------------------------------------------------------------

void WriteMatrix(TStream& stream, const TDiplomacyMgr::Matrix& matrix) {
    for (const auto& row : matrix) WriteShortsBE(stream, row);
}

void ReadMatrix(TStream& stream, TDiplomacyMgr::Matrix& matrix) {
    for (auto& row : matrix) ReadShortsBE(stream, row);
}


// Both bounds are allowed values; the first value outside them refuses the record.
template <typename Values> void CheckAll(const Values& values, int low, int high) {
    for (const auto value : values) CheckRecord(value >= low && value <= high);
}

void CheckMatrix(const TDiplomacyMgr::Matrix& matrix, int low, int high) {
    for (const auto& row : matrix) CheckAll(row, low, high);
}

// A province that voted for nobody holds kOwnerNone, so that mark has to pass beside the great
// power ids.
bool ValidVote(uint8_t vote) { return vote == kOwnerNone || IsGreatPowerId(vote); }

// A winner needs more votes than the other candidate and more than half of the provinces
// that have an owner; -1 when neither has.
int16_t CouncilWinnerOf(int16_t first, int16_t second, int32_t votes1, int32_t votes2, int32_t owned) {
    // The division rounds down, and the strict comparison still demands a true majority: of 7
    // owned provinces 4 are needed, and of 8 it takes 5. Abstentions count in the total, so a lead
    // of 60 to 45 among 121 provinces elects nobody.
    if (votes2 < votes1 && votes1 > owned / 2) return first;
    if (votes1 < votes2 && votes2 > owned / 2) return second;
    return -1;
}

} // namespace

// --- life -------------------------------------------------------------------------------------

TDiplomacyMgr::TDiplomacyMgr() {
    // Init leaves the margins and the minors' preferences alone, so these three tables get their
    // empty mark of -1 separately.
    Init();
    fProvinceMargin.fill(-1);
    fFavourite.fill(-1);
    fTradePartner.fill(-1);
}

TDiplomacyMgr::~TDiplomacyMgr() = default;

// Clears the war queue and the council, but not the relation, status and contact tables, which
// InitNewGame or ReadFrom fills.
void TDiplomacyMgr::Init() {
    fPendingWars.DeleteAll();
    fPendingWars.SetRecordSize(kPendingWarRecordSize);
    // Zero means not drawn yet: CountCouncilVotes looks at province 0 and draws the weights when
    // it finds 0 there.
    fProvinceWeight.fill(0);
    fProvinceVote.fill(kOwnerNone);
    fCandidate1 = -1;
    fCandidate2 = -1;
    fVotes1 = 0;
    fVotes2 = 0;
    fAbstentions = 0;
    fRefusal = kRefusalNone;
}

// The country objects have to exist before this runs, because a pair with a missing member is
// marked absent here and nothing below looks at it again.
void TDiplomacyMgr::InitNewGame() {
    for (int a = 0; a < kCountryCount; ++a) {
        for (int b = 0; b < kCountryCount; ++b) {
            const bool both = Exists(a) && Exists(b);
            fContact[a][b] = kContactNone;
            fStatus[a][b] = kStatusNone;
            fRelation[a][b] = both ? kRelationStart : kRelationAbsent;
            if (both && IsMinorId(a) && IsMinorId(b)) {
                fRelation[a][b] = MinorsStartRelation(a, b);
            }
        }
        // Comes after the inner loop, which also wrote a start value on the diagonal.
        fRelation[a][a] = kRelationSelf;
    }
    for (int a = 0; a < kFirstMinorId; ++a) {
        for (int b = 0; b < kFirstMinorId; ++b) {
            // Great powers begin with embassies among themselves, while contact with a minor has
            // to be built up through a consulate.
            if (a != b) fContact[a][b] = kContactEmbassy;
        }
    }
    fFavourite.fill(-1);
    fTradePartner.fill(-1);

    // The introductory game starts the player with a foothold among the minors.
    if (TurnEngine() == nullptr || TurnEngine()->Difficulty() != 0) return;
    const int16_t local = TurnEngine()->LocalPlayerPower();
    if (!IsGreatPowerId(local) || !Exists(local)) return;
    struct Foothold {
        int16_t minor;
        int16_t contact;
        int16_t relation;
    };
    for (const Foothold& f : {Foothold{9, kContactConsulate, 120}, Foothold{19, kContactConsulate, 120},
                              Foothold{15, kContactEmbassy, 130}}) {
        if (!Exists(f.minor)) continue;
        // Contact and relation are symmetric, and each direction is read directly elsewhere, so
        // both entries are written together.
        fContact[local][f.minor] = fContact[f.minor][local] = f.contact;
        fRelation[local][f.minor] = fRelation[f.minor][local] = f.relation;
    }
}

// --- the saved record -----------------------------------------------------------------------

void TDiplomacyMgr::WriteTo(TStream& stream) {
    // ReadFrom takes the parts in exactly this order. The margins, scores and council winner are
    // not stored, and the queued wars go into the supplement.
    WriteMatrix(stream, fRelation);
    WriteMatrix(stream, fStatus);
    WriteShortsBE(stream, fProvinceWeight);
    stream.WriteBytes(fProvinceVote.data(), kProvinceCount);
    stream.WriteShort(fLastDiplomacyTurn);
    WriteMatrix(stream, fContact);
    // Gathered in an array so that ReadFrom can take them back as one block: candidates in places
    // 0 and 1, then the two vote counts and the abstentions.
    const int16_t council[5] = {fCandidate1, fCandidate2, fVotes1, fVotes2, fAbstentions};
    WriteShortsBE(stream, council);
    WriteShortsBE(stream, fFavourite);
    WriteShortsBE(stream, fTradePartner);
}

void TDiplomacyMgr::ReadFrom(TStream& stream) {
    // Everything goes into a copy first; the manager takes it only once all of it is good.
    struct Record {
        Matrix relation, status, contact;
        std::array<int16_t, kProvinceCount> weight;
        std::array<uint8_t, kProvinceCount> vote;
        int16_t lastTurn;
        int16_t council[5];
        std::array<int16_t, kMinorCount> favourite, partner;
    };
    // Starts from the manager's present values, so a part that an older record lacks is put back
    // unchanged at the end.
    Record r{fRelation, fStatus, fContact, fProvinceWeight, fProvinceVote, fLastDiplomacyTurn,
             {fCandidate1, fCandidate2, fVotes1, fVotes2, fAbstentions}, fFavourite, fTradePartner};

    ReadMatrix(stream, r.relation); // kept as they stand: a war may take them below 0
    ReadMatrix(stream, r.status);
    // The check relies on kStatusAlliance being the lowest status code and kStatusAbsent the
    // highest; a new code outside that span would be refused on reading.
    CheckMatrix(r.status, kStatusAlliance, kStatusAbsent);
    ReadShortsBE(stream, r.weight);
    CheckAll(r.weight, 0, 32767);
    stream.ReadBytes(r.vote.data(), kProvinceCount);
    for (const uint8_t vote : r.vote) CheckRecord(ValidVote(vote));
    r.lastTurn = stream.ReadShort();
    // These later parts have to be asked for in the order WriteTo writes them, or the following
    // fields would be read from the wrong place.
    if (RecordHasField(kDiplomacyRecordVersionContacts)) {
        ReadMatrix(stream, r.contact);
        CheckMatrix(r.contact, kContactNone, kContactEmbassy);
    }
    if (RecordHasField(kDiplomacyRecordVersionCouncil)) {
        ReadShortsBE(stream, r.council);
        CheckRecord(r.council[0] >= -1 && r.council[0] < kFirstMinorId);
        CheckRecord(r.council[1] >= -1 && r.council[1] < kFirstMinorId);
        // Places 2 to 4 are counts of provinces, so none can exceed the number of provinces on the
        // map.
        for (int i = 2; i < 5; ++i) CheckRecord(r.council[i] >= 0 && r.council[i] <= kProvinceCount);
    }
    if (RecordHasField(kDiplomacyRecordVersionFavourites)) {
        ReadShortsBE(stream, r.favourite);
        CheckAll(r.favourite, -1, kFirstMinorId - 1);
    }
    if (RecordHasField(kDiplomacyRecordVersionPartners)) {
        ReadShortsBE(stream, r.partner);
        CheckAll(r.partner, -1, kFirstMinorId - 1);
    }

    // No read or check follows from here on, so the manager cannot be left half changed.
    fRelation = r.relation;
    fStatus = r.status;
    fContact = r.contact;
    fProvinceWeight = r.weight;
    fProvinceVote = r.vote;
    fLastDiplomacyTurn = r.lastTurn;
    fCandidate1 = r.council[0];
    fCandidate2 = r.council[1];
    fVotes1 = r.council[2];
    fVotes2 = r.council[3];
    fAbstentions = r.council[4];
    fFavourite = r.favourite;
    fTradePartner = r.partner;
}

// Stores the wars that are declared but not yet shown, so a game saved between two war screens can
// go on with the rest.
void TDiplomacyMgr::WriteSupplement(TStream& stream) {
    WriteSupplementPart(stream, [this](TStream& part) {
        part.WriteLong(fPendingWars.GetCount());
        // The list counts from 1. The wars are written front first, in the order PopPendingWar
        // would take them.
        for (int32_t i = 1; i <= fPendingWars.GetCount(); ++i) {
            const auto* war = static_cast<const PendingWar*>(fPendingWars.At(i));
            part.WriteShort(war->aggressor);
            part.WriteShort(war->victim);
        }
    });
}

void TDiplomacyMgr::ReadSupplement(TStream& stream) {
    ReadSupplementPart(stream, [this](TStream& part) {
        const int32_t count = part.ReadLong();
        // Bounds the count before the loop, so a damaged one is refused at once and does not lead
        // to a long run of reads.
        CheckRecord(count >= 0 && count <= kMaxPtrListCount);
        std::vector<PendingWar> wars;
        for (int32_t i = 0; i < count; ++i) {
            PendingWar war{};
            war.aggressor = part.ReadShort();
            war.victim = part.ReadShort();
            // PopPendingWar uses both ids as table indexes without testing them, so this check and
            // the one in QueueWarDeclaration have to keep them in range.
            CheckRecord(IsCountryId(war.aggressor) && IsCountryId(war.victim) && war.aggressor != war.victim);
            wars.push_back(war);
        }
        // The old queue goes only after all the new wars have been checked. Appending keeps the
        // saved order, whereas QueueWarDeclaration adds at the front.
        fPendingWars.DeleteAll();
        for (const PendingWar& war : wars) fPendingWars.AppendCopy(&war);
    });
}

// --- the turn -----------------------------------------------------------------------------------

void TDiplomacyMgr::ResolveTurn() {
    // Computer powers choose from the highest id down, all of them before any policy is carried
    // out. Since they declare their wars while choosing, a lower id already finds the wars of the
    // higher ones in the tables.
    if (!RunningAsClient()) {
        for (int i = kFirstMinorId - 1; i >= 0; --i) {
            TGreatPower* power = GreatPowerCountry(i);
            if (power != nullptr && !power->IsHuman()) power->DoForeignPolicy();
        }
    } else {
        // A client carries out nothing itself; it only clears the choices of its own player's
        // power for the next turn.
        if (TGreatPower* local = GreatPowerCountry(TurnEngine()->LocalPlayerPower())) local->ResetTurnPolicies();
        return;
    }

    // All bids are placed before the first grant below is given, so no bid depends on the grants
    // of a power with a lower id.
    for (int i = 0; i < kFirstMinorId; ++i) {
        if (TGreatPower* power = GreatPowerCountry(i)) power->PlaceInteriorBid();
    }
    for (int i = 0; i < kFirstMinorId; ++i) {
        TGreatPower* power = GreatPowerCountry(i);
        if (power == nullptr) continue;
        for (int j = 0; j < kCountryCount; ++j) {
            TCountry* other = Country(j);
            if (other == nullptr || j == i) continue;
            const auto target = static_cast<int16_t>(j);
            // A grant is held apart from the policy, so a power can give money to a country and
            // also make it a proposal in the same turn.
            const int16_t grant = power->GrantTo(target);
            if (grant != kNoPolicy) {
                if (IsGreatPowerId(j)) other->AddDiplomacyNotice(static_cast<int16_t>(i), grant);
                power->Give(target);
            }
            // Consulates and embassies take effect at once without asking the other side, while
            // the treaty offers further down are handed to the receiver, which answers them.
            switch (power->DiplomacyPolicy(target)) {
            case kProposeConsulate:
                SetContact(kContactConsulate, static_cast<int16_t>(i), target);
                break;
            case kProposeEmbassy:
                SetContact(kContactEmbassy, static_cast<int16_t>(i), target);
                break;
            case kDeclareWar:
                // A computer power has declared its wars itself while it chose them.
                if (power->IsHuman()) QueueWarDeclaration(static_cast<int16_t>(i), target);
                break;
            case kInvite:
            case kProposeAlliance:
            case kProposeNonAggression:
            case kProposePeace:
            case kPerilousInvite:
                other->ReceiveOffer(static_cast<int16_t>(i), power->DiplomacyPolicy(target));
                break;
            default:
                break;
            }
        }
        // Cleared once all targets are served, so that no choice is carried out a second time next
        // turn.
        power->ResetTurnPolicies();
    }
}

void TDiplomacyMgr::PostNextDiplomation() { TNextDiplomationCommand::Post(); }

// The pair is at war in the tables as soon as this returns, and only the screen and the reactions
// wait. New wars go in front, so the last one declared is the first one shown.
void TDiplomacyMgr::QueueWarDeclaration(int16_t aggressor, int16_t victim) {
    if (!IsCountryId(aggressor) || !IsCountryId(victim) || aggressor == victim) return;
    const PendingWar war{aggressor, victim};
    fPendingWars.PrependCopyB(&war);
    // The 1 makes the declaration a hostile act, which costs the aggressor standing with the
    // victim and with the rest of the world.
    SetStatus(aggressor, victim, kStatusWar, 1);
}

// Handles a single war and then posts the next step, so each declaration gets its own screen. A
// call with an empty queue ends the phase.
void TDiplomacyMgr::PopPendingWar() {
    const auto* first = static_cast<const PendingWar*>(fPendingWars.First());
    if (first == nullptr) {
        // In a network game the host tells the other machines to go on; otherwise the local turn
        // engine starts the next phase.
        if (RunningAsHost()) {
            if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) multiplayer->SendGoAhead();
        } else if (TurnEngine() != nullptr) {
            TurnEngine()->PostNextPhase();
        }
        return;
    }
    // A copy, because the pointer leads into the list and the record is deleted on the next line.
    const PendingWar war = *first;
    fPendingWars.DeleteAt(1);
    const int16_t g = war.aggressor;
    const int16_t v = war.victim;

    if (IViewMgr* view = Services().viewMgr) view->ShowScreen(kWarDeclaredScreen, g);
    Notify(v, g, kDeclareWar);
    RecordNews(kNewsWarSuffered, v, g);
    RecordNews(kNewsWarDeclared, g, v);
    if (IsGreatPowerId(v)) Notify(g, v, kNoticeWarOnPower);

    if (IsGreatPowerId(v)) {
        // The allies of the victim, then those of the aggressor, are asked to stand by them.
        for (int side = 0; side < 2; ++side) {
            const int16_t friendOf = side == 0 ? v : g;
            const int16_t enemy = side == 0 ? g : v;
            for (int i = 0; i < kFirstMinorId; ++i) {
                TGreatPower* ally = GreatPowerCountry(i);
                // An ally already at war with the enemy has nothing to decide and is not asked
                // again. Status is read afresh for each ally, so a war entered by an earlier
                // answer counts.
                if (ally == nullptr || fStatus[i][friendOf] != kStatusAlliance ||
                    fStatus[i][enemy] == kStatusWar) {
                    continue;
                }
                // The victim and aggressor keep their places for both rounds; the last argument
                // tells whose ally is asked, 0 for the victim's and 1 for the aggressor's.
                ally->ConsiderWarOfAlliance(v, g, static_cast<int16_t>(side));
            }
        }
    } else if (IsMinorId(v) && Independent(v)) {
        // The one great power asked is the best related among the independent ones with an embassy
        // in the minor. SetStatus removed the aggressor's contact when the war began, which keeps
        // the aggressor itself from being picked.
        const int16_t protector = BestRelatedWithContact(v, 1, kContactEmbassy);
        if (TGreatPower* power = GreatPowerCountry(protector)) power->ConsiderWarOfIntervention(g, v);
    }
    // Every power asked has answered here, a power played at another machine too: no
    // message carries the question there or its answer back, so waiting for one would hold
    // the game for ever.
    TNextDiplomationCommand::Post();
}

// Clearing the received offers happens on each machine, but the choice of favourites and trade
// partners is left to the machine that resolves the turn.
void TDiplomacyMgr::UpdateMinorPreferences() {
    for (int i = 0; i < kFirstMinorId; ++i) {
        if (TGreatPower* power = GreatPowerCountry(i)) power->ClearReceivedOffers();
    }
    if (RunningAsClient()) return;

    for (int m = kFirstMinorId; m < kCountryCount; ++m) {
        if (!Exists(m)) continue;
        const int16_t master = MasterOfId(m);
        // Both contests see the same relation, but the second multiplies it by the power's trade
        // terms, so a generous power can be the trade partner without being the favourite.
        BestPower bestFavourite(kFavouriteThreshold, master);
        BestPower bestPartner(kTradePartnerThreshold, master);
        for (int j = 0; j < kFirstMinorId; ++j) {
            if (!Exists(j)) continue;
            bestFavourite.Offer(j, fRelation[m][j]);
            bestPartner.Offer(j, TradeStanding(j, m, fRelation[m][j]));
        }
        const int16_t favourite = bestFavourite.Best();
        const int16_t partner = bestPartner.Best();
        const size_t slot = static_cast<size_t>(m - kFirstMinorId);
        // When no power clears the threshold the old favourite stays, even if its own relation has
        // sunk below it. Only a different winner displaces it, and only the displaced power is
        // told.
        if (favourite != -1 && favourite != fFavourite[slot]) {
            const int16_t displaced = fFavourite[slot];
            fFavourite[slot] = favourite;
            if (displaced != -1) Notify(displaced, m, kNoticeFavouriteLost);
        }
        if (partner != -1 && partner != fTradePartner[slot]) {
            const int16_t displaced = fTradePartner[slot];
            fTradePartner[slot] = partner;
            if (displaced != -1) Notify(displaced, m, kNoticeTradePartnerLost);
        }
    }
}

void TDiplomacyMgr::RecordTurn() {
    if (TurnEngine() != nullptr) fLastDiplomacyTurn = TurnEngine()->TurnNumber();
}

// --- scores and the council -----------------------------------------------------------------

int32_t TDiplomacyMgr::AverageRelation(int16_t power) const {
    // The country itself and absent ones are left out, because their entries are marks and would
    // distort the mean. With nobody to compare with the result is 0.
    if (!IsCountryId(power)) return 0;
    int32_t sum = 0;
    int32_t count = 0;
    for (int c = 0; c < kCountryCount; ++c) {
        if (c == power || !Exists(c)) continue;
        sum += fRelation[power][c];
        ++count;
    }
    return count > 0 ? sum / count : 0;
}

void TDiplomacyMgr::ComputeScores() {
    // Collects raw figures for all powers first, because each score is a share of the highest
    // figure and that is known only after the whole pass.
    std::array<std::array<int32_t, 4>, kFirstMinorId> raw{}; // military, relations, provinces, workers
    std::array<int32_t, 4> highest{};
    for (int i = 0; i < kFirstMinorId; ++i) {
        const TGreatPower* power = GreatPowerCountry(i);
        if (power == nullptr) continue;
        raw[i] = {power->MilitaryPower(), AverageRelation(static_cast<int16_t>(i)),
                  power->OwnedProvinceCount(), power->CityWorkers()};
        for (size_t k = 0; k < 4; ++k) highest[k] = std::max(highest[k], raw[i][k]);
    }
    const auto share = [&](int i, size_t k, int32_t scale) {
        // The product is taken in 64 bits so that large military figures cannot overflow. A
        // highest value of 0 gives 0 for everyone and avoids a division by zero.
        return highest[k] > 0 ? static_cast<int32_t>(static_cast<int64_t>(raw[i][k]) * scale / highest[k]) : 0;
    };
    for (int i = 0; i < kFirstMinorId; ++i) {
        // The third score joins two halves: 12 provinces where the leader has 16 give 37, and the
        // most workers give 50, together 87. An absent power keeps zeros, and a negative average
        // relation can give a negative second score.
        fScores[i] = {share(i, 0, 100), share(i, 1, 100), share(i, 2, 50) + share(i, 3, 50)};
    }
}

// Sorts by insertion, walking past each placed power that should stay ahead. The sums need fresh
// scores, so ComputeScores comes first.
void TDiplomacyMgr::UpdateScores(int16_t& first, int16_t& second) {
    ComputeScores();
    const auto sum = [this](int16_t i) { return fScores[i][0] + fScores[i][1] + fScores[i][2]; };
    // Highest sum first; a power whose sum equals a placed one goes before or after it at
    // the toss of a coin.
    std::vector<int16_t> order;
    for (int16_t i = 0; i < kFirstMinorId; ++i) {
        if (!Exists(i)) continue;
        auto place = order.begin();
        while (place != order.end()) {
            // The random number is drawn only on an exact tie. That matters for the order of the
            // game's random numbers: another draw here would shift the later ones.
            const bool after = sum(i) < sum(*place) || (sum(i) == sum(*place) && (GameRandom() & 1) != 0);
            if (!after) break;
            ++place;
        }
        order.insert(place, i);
    }
    // With fewer than two powers left the missing place is -1, which CountCouncilVotes takes as no
    // contest.
    first = order.size() > 0 ? order[0] : -1;
    second = order.size() > 1 ? order[1] : -1;
}

// A weight is the lead in support a candidate needs to win over a province that is not bound to
// either side.
void TDiplomacyMgr::RandomProvinceValues() {
    if (gMapMgr == nullptr) return;
    for (int p = 0; p < kProvinceCount; ++p) {
        const ProvinceRec* province = gMapMgr->GetProvince(p);
        if (province == nullptr) return;
        const int owner = province->fOriginalOwner;
        if (!IsCountryId(owner)) {
            // Province 0 must get a weight, because its value tells CountCouncilVotes whether the
            // draw has been made. Other provinces without a first owner are simply passed over.
            if (p == 0) Failure(0, 0, kFailureSource, kNoFirstOwnerLine);
            continue;
        }
        const bool power = IsGreatPowerId(owner);
        // Four draws are added, so middle values are commoner than extremes. With draws that are
        // not negative, the homeland of a power gets 8 to 28 and that of a minor 4 to 16, never
        // the 0 that means not drawn.
        int weight = power ? 8 : 4;
        for (int draw = 0; draw < 4; ++draw) weight += GameRandom() % (power ? 6 : 4);
        fProvinceWeight[static_cast<size_t>(p)] = static_cast<int16_t>(weight);
    }
}

void TDiplomacyMgr::CountCouncilVotes() {
    if (RunningAsClient()) return;
    // Reset before any early return, so an earlier result does not survive a count without two
    // candidates.
    fCouncilWinner = -1;
    // The weights are drawn once and then stay; they are part of the saved record, so a loaded
    // game keeps them.
    if (fProvinceWeight[0] == 0) RandomProvinceValues();
    int16_t b = -1;
    int16_t c = -1;
    UpdateScores(b, c);
    fCandidate1 = b;
    fCandidate2 = c;
    fVotes1 = fVotes2 = fAbstentions = 0;
    if (b == -1 || c == -1) return; // no contest without two candidates

    // Each country's support for the two candidates.
    std::array<std::array<int32_t, 2>, kCountryCount> support{};
    for (int i = 0; i < kCountryCount; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int16_t candidate = k == 0 ? b : c;
            // An absent relation holds only a mark and cannot be turned into a percentage. Support
            // is 1 if the candidate owns the country's capital tile, otherwise a random 50 to 99.
            if (fRelation[candidate][i] == kRelationAbsent) {
                const TCountry* country = Country(i);
                const TileRec* capital =
                    country != nullptr && gMapMgr != nullptr ? gMapMgr->GetTile(country->CapitalTile()) : nullptr;
                support[i][k] = capital != nullptr && capital->fOwner == candidate ? 1 : 50 + GameRandom() % 50;
            } else {
                // The mean of the relation as a percentage of 255 and the candidate's relations
                // score: relation 153 is 60 percent, which with a score of 80 gives 70.
                support[i][k] = (fRelation[candidate][i] * 100 / 255 + fScores[candidate][1]) / 2;
            }
        }
    }
    // Set after the loop, to replace the value worked out from a candidate's relation to itself.
    support[b][0] = 100;
    support[c][1] = 100;

    int32_t owned = 0;
    int32_t votes[2] = {0, 0};
    for (int p = 0; p < kProvinceCount; ++p) {
        const size_t slot = static_cast<size_t>(p);
        fProvinceVote[slot] = kOwnerNone;
        fProvinceMargin[slot] = -1;
        const ProvinceRec* province = gMapMgr != nullptr ? gMapMgr->GetProvince(p) : nullptr;
        // A province without an owner is not part of the total, so it neither votes nor raises the
        // majority needed.
        if (province == nullptr || !IsCountryId(province->fOwner)) continue;
        ++owned;
        const int o = province->fOwner;
        int32_t sb = 0;
        int32_t sc = 0;
        // The first owner decides the measure: former homelands of great powers look at military
        // strength, and all others at how much their present owner supports each candidate.
        if (IsGreatPowerId(province->fOriginalOwner)) {
            sb = fScores[b][0];
            sc = fScores[c][0];
        } else {
            sb = support[o][0];
            sc = support[o][1];
            if (IsMinorId(o)) {
                // The count is held to the size of the tile array, so the loop cannot run past its
                // end.
                const int tiles = std::min<int>(province->fTileCount, kProvinceTileSlots);
                for (int t = 0; t < tiles; ++t) {
                    const TileRec* tile = gMapMgr->GetTile(province->fTiles[t]);
                    if (tile == nullptr) continue;
                    // Each tile a candidate has claimed in a minor's province adds 2, so 5 claimed
                    // tiles are worth a lead of 10.
                    if (tile->fClaim == b) sb += 2;
                    if (tile->fClaim == c) sc += 2;
                }
            }
        }
        const int16_t master = MasterOfId(o);
        int vote = -1;
        int32_t margin = -1;
        // A candidate's own provinces and those of its colonies and empire members vote for it
        // whatever the support and weight say, with a random margin of 1 to 16.
        if (o == b || master == b) {
            vote = 0;
            margin = 1 + GameRandom() % 16;
        } else if (o == c || master == c) {
            vote = 1;
            margin = 1 + GameRandom() % 16;
        } else {
            const int32_t weight = fProvinceWeight[slot];
            // The lead has to exceed the weight. Support of 70 against 50 with weight 12 gives a
            // vote with margin 20 - 12 + 15 = 23; with weight 20 the province abstains. A vote won
            // this way has a margin of at least 16.
            if (sb >= sc && weight < sb - sc) {
                vote = 0;
                margin = sb - sc - weight + 15;
            } else if (sb < sc && weight < sc - sb) {
                vote = 1;
                margin = sc - sb - weight + 15;
            }
        }
        if (vote >= 0) {
            fProvinceVote[slot] = static_cast<uint8_t>(vote == 0 ? b : c);
            fProvinceMargin[slot] = ToShort(margin);
            ++votes[vote];
        }
    }
    fVotes1 = static_cast<int16_t>(votes[0]);
    fVotes2 = static_cast<int16_t>(votes[1]);
    // Owned provinces that chose neither side. The two vote counts and this one therefore add up
    // to the owned total, which SetCouncil relies on.
    fAbstentions = static_cast<int16_t>(owned - votes[0] - votes[1]);
    fCouncilWinner = CouncilWinnerOf(b, c, votes[0], votes[1], owned);
    // Sent last, when the votes, margins and winner are all in place.
    if (RunningAsHost()) {
        if (IMultiplayerMgr* multiplayer = Services().multiplayerMgr) multiplayer->SendGubernatorialCouncil();
    }
}

// --- relations, treaties and contacts ---------------------------------------------------

void TDiplomacyMgr::SetRelation(int16_t a, int16_t b, int16_t value) {
    // An unchanged value returns early, before anything is passed on to the dependents.
    if (!IsCountryId(a) || !IsCountryId(b) || value == fRelation[a][b]) return;
    int r = value;
    if (r < 0) r = 0;
    if (value > kRelationSelf && a != b) r = kRelationSelf;
    // The 250 limit covers a pair in which someone has an overlord, except a dependent and its own
    // master, who may stand higher.
    if ((!Independent(a) || !Independent(b)) && b != MasterOfId(a) && a != MasterOfId(b)) {
        r = std::min(r, kDependentCap);
    }
    // Comes last and looks at the value asked for, so it overrides the limits above. A request for
    // 30 is stored as 30 in a war but as 50 in peace, and in a war -10 stays -10.
    if (value < kPeaceFloor) r = fStatus[a][b] == kStatusWar ? value : kPeaceFloor;
    const auto stored = static_cast<int16_t>(r);
    fRelation[a][b] = fRelation[b][a] = stored;
    if (!IsGreatPowerId(a)) return;
    // The dependents of a great power share its relations.
    for (int m = kFirstMinorId; m < kCountryCount; ++m) {
        // The other country of the pair is skipped, or a dependent would be given a relation to
        // itself.
        if (m == b || !Exists(m)) continue;
        const int16_t master = MasterOfId(m);
        // Written straight into the table, not through another SetRelation call, so the change
        // stops after one step.
        if (master == a) fRelation[m][b] = fRelation[b][m] = stored;
        if (master == b) fRelation[m][a] = fRelation[a][m] = stored;
    }
}

// Makes one country stand toward the world as another does, in relation and contact; treaty status
// is left alone. When the loop reaches the source itself it copies the source's diagonal, so the
// pair gets the relation a country has with itself.
void TDiplomacyMgr::CopyRelationsOf(int16_t to, int16_t from) {
    if (!IsCountryId(to) || !IsCountryId(from) || to == from) return;
    for (int c = 0; c < kCountryCount; ++c) {
        if (c == to) continue;
        fRelation[to][c] = fRelation[from][c];
        fRelation[c][to] = fRelation[c][from];
        fContact[to][c] = fContact[from][c];
        fContact[c][to] = fContact[c][from];
    }
}

int16_t TDiplomacyMgr::GetStatus(int16_t a, int16_t b) const {
    return IsCountryId(a) && IsCountryId(b) ? fStatus[a][b] : static_cast<int16_t>(kStatusAbsent);
}

void TDiplomacyMgr::SetStatus(int16_t a, int16_t b, int16_t status, int16_t react) {
    // The effects below belong to a change of status, so setting the same one again does nothing.
    if (!IsCountryId(a) || !IsCountryId(b) || fStatus[a][b] == status) return;
    // Written before the switch, because SetRelation reads it to decide whether a value under 50
    // may stand.
    fStatus[a][b] = fStatus[b][a] = status;
    const int relation = fRelation[a][b];
    switch (status) {
    case kStatusNonAggression:
        SetRelation(a, b, ToShort(relation + 20));
        break;
    case kStatusNone:
        // The end of a war lifts a relation that sank during it back to 50.
        if (relation < kPeaceFloor) SetRelation(a, b, kPeaceFloor);
        break;
    case kStatusEmpireMember:
        SetRelation(a, b, kRelationSelf);
        break;
    case kStatusWar:
        // War ends trade and contact in both directions. Peace does not bring the contact back, so
        // consulates have to be built anew.
        if (TCountry* country = Country(a)) country->SetTradePolicyOf(b, kBoycott);
        if (TCountry* country = Country(b)) country->SetTradePolicyOf(a, kBoycott);
        fContact[a][b] = fContact[b][a] = kContactNone;
        for (const int16_t side : {a, b}) {
            TGreatPower* power = GreatPowerCountry(side);
            if (power == nullptr) continue;
            // Each side that is a great power brings its colonies and empire members into the war
            // against the other.
            power->DependentsJoinWar(side == a ? b : a);
            if (!power->IsHuman()) power->PruneMissions();
        }
        // Comes after the status is set to war, since only then can the severe drop take the
        // relation below 50. Callers pass something other than 1 when nobody is to be blamed.
        if (react == 1) HostileActEffect(a, b, 1);
        break;
    default:
        break;
    }
}

void TDiplomacyMgr::CancelTreaty(int16_t a, int16_t b, int16_t hostile) {
    if (!IsCountryId(a) || !IsCountryId(b)) return;
    SetStatusOnly(a, b, kStatusNone);
    // A treaty broken as a hostile act takes the milder loss, because no war has started.
    if (hostile == 1) HostileActEffect(a, b, 0);
    Notify(b, a, kNoticeTreatyCancelled);
}

void TDiplomacyMgr::HostileActEffect(int16_t actor, int16_t victim, int16_t severe) {
    if (!IsCountryId(actor) || !IsCountryId(victim)) return;
    // Kept from before the act, because the reaction of the other countries below is measured by
    // how the two stood then.
    const int d = fRelation[actor][victim];
    if (severe != 0) {
        // A war always lands below 50: a relation of 120 becomes 49, 98 becomes 48 and 20 becomes
        // -30.
        SetRelation(actor, victim, d > 98 ? int16_t{49} : ToShort(d - 50));
    } else {
        // The loss grows with the friendship betrayed: 120 loses 12, 150 loses 37 and 200 loses
        // 100. At 100 or less the result is zero or positive, and the test below leaves the
        // relation alone.
        const int e = d * (d - 100) / -200;
        if (e < 0) SetRelation(actor, victim, ToShort(d + e));
    }
    // A country under an overlord is not held responsible by the rest of the world.
    if (!Independent(actor)) return;

    // The rest of the world thinks less of the actor, the more so the better it liked the
    // victim.
    for (int i = 0; i < kCountryCount; ++i) {
        if (i == actor || i == victim || !Exists(i) || MasterOfId(i) == actor) continue;
        // A divisor, so a larger number means a weaker reaction: 2 between minors of one group, 4
        // between countries of the same kind, and 8 when one is a great power and the other a
        // minor.
        int weight = 4;
        if (IsGreatPowerId(victim) != IsGreatPowerId(i)) {
            weight = 8;
        } else if (!IsGreatPowerId(i)) {
            weight = SameGroup(i, victim) ? 2 : 4;
        }
        // With an old relation of 120 to the victim and weight 4, a country that stands at 200
        // with the victim changes by -60, while one at 60 changes by +24: whoever disliked the
        // victim thinks better of the actor.
        int m = d * (100 - fRelation[victim][i]) / (50 * weight);
        if (severe == 0) m /= 2;
        const int current = fRelation[actor][i];
        // Bystanders at 50 or more are stopped at 50: a relation of 60 with a change of -30 gets
        // -10.
        if (current > 49 && current + m <= 49) m = 50 - current;
        SetRelation(actor, static_cast<int16_t>(i), ToShort(current + m));
    }
}

int16_t TDiplomacyMgr::GetContact(int16_t a, int16_t b) const {
    return IsCountryId(a) && IsCountryId(b) ? fContact[a][b] : static_cast<int16_t>(kContactNone);
}

void TDiplomacyMgr::SetContact(int16_t level, int16_t a, int16_t b) {
    if (!IsCountryId(a) || !IsCountryId(b)) return;
    fContact[a][b] = fContact[b][a] = level;
    // Losing contact is stored like the rest but makes no news.
    if (level != kContactConsulate && level != kContactEmbassy) return;
    RecordNews(level == kContactEmbassy ? kNewsEmbassy : kNewsConsulate, a, b);
    if (!plat::DebugLogOn()) return;
    plat::DebugLog("%s is building %s in %s: \n", NameOf(a).c_str(),
                   level == kContactEmbassy ? "Embassy" : "Consulate", NameOf(b).c_str());
}

// Clears what a country had agreed with others. A war with a great power still in the game goes
// on, and the relation to such a power is kept; minors are marked as having no relation.
void TDiplomacyMgr::ResetCountry(int16_t id) {
    if (!IsCountryId(id)) return;
    for (int i = 0; i < kCountryCount; ++i) {
        if (i == id) continue;
        if (IsGreatPowerId(i)) {
            const bool present = Exists(i);
            if (!(fStatus[id][i] == kStatusWar && present)) fStatus[id][i] = fStatus[i][id] = kStatusNone;
            if (!present) fRelation[id][i] = fRelation[i][id] = kRelationAbsent;
        } else {
            fStatus[id][i] = fStatus[i][id] = kStatusNone;
            fRelation[id][i] = fRelation[i][id] = kRelationAbsent;
        }
    }
}

// Colonies are not touched, since their codes lie below 200: code 203 is freed from power 3, while
// 103 is not.
void TDiplomacyMgr::FreeEmpireMembers(int16_t power) {
    if (!IsGreatPowerId(power)) return;
    for (int m = kFirstMinorId; m < kCountryCount; ++m) {
        TCountry* member = Country(m);
        if (member == nullptr || member->Overlord() < kEmpireBase || member->Master() != power) continue;
        // Has to come before the tables are rebuilt, because Independent and MasterOfId look at
        // the overlord code.
        member->RestoreIndependence();
        const auto pair = [this, m](int other, int16_t relation, int16_t status) {
            fRelation[m][other] = fRelation[other][m] = relation;
            fStatus[m][other] = fStatus[other][m] = status;
        };
        // Written directly, so SetRelation's limits and its spread to dependents do not apply. The
        // great powers come first because the branch for held minors below reads these entries.
        for (int i = 0; i < kFirstMinorId; ++i) pair(i, Exists(i) ? kRelationStart : kRelationAbsent, kStatusNone);
        for (int n = kFirstMinorId; n < kCountryCount; ++n) {
            if (n == m) continue;
            if (!Exists(n)) {
                pair(n, kRelationAbsent, kStatusNone);
            } else if (Independent(n)) {
                pair(n, MinorsStartRelation(m, n), kStatusNone);
            } else {
                // A minor held by a power stands toward the freed one as its master does.
                const int16_t holder = MasterOfId(n);
                // Two members of the same empire pass through here too: when the first is freed
                // the second still copies its master, and when the second is freed the pair gets
                // the start value of two independent minors.
                pair(n, fRelation[holder][m], fStatus[holder][m]);
            }
        }
        for (int i = 0; i < kFirstMinorId; ++i) {
            // The great powers drop any boycott or favour toward the freed country. Its own
            // policies are not changed here.
            if (TCountry* other = Country(i)) other->SetTradePolicyOf(static_cast<int16_t>(m), kNormalTrade);
        }
    }
}

// Goes further than ResetCountry: all pairs get the absent mark in status as well, wars included.
void TDiplomacyMgr::MarkAbsent(int16_t id) {
    if (!IsCountryId(id)) return;
    for (int c = 0; c < kCountryCount; ++c) {
        if (c == id) continue;
        fRelation[id][c] = fRelation[c][id] = kRelationAbsent;
        fStatus[id][c] = fStatus[c][id] = kStatusAbsent;
    }
}

// --- queries ------------------------------------------------------------------------------------

bool TDiplomacyMgr::IsAtWar(int16_t a, int16_t b) const {
    if (!IsCountryId(a) || !IsCountryId(b)) return false;
    if (fStatus[a][b] == kStatusWar) return true;
    // A developer can hold W to see every pair at war; never while the game plays itself or
    // in a network game, where the answer must be the same on every machine.
    return a != b && gDeveloperMode && gAutoTurnCount <= 0 && TurnEngine() != nullptr && !TurnEngine()->IsNetworkGame() &&
           plat::IsKeyDown(kWarKey);
}

bool TDiplomacyMgr::IsAtWarWithAnyone(int16_t a) const {
    if (!IsCountryId(a)) return false;
    for (int c = 0; c < kCountryCount; ++c) {
        // Reads the table itself, so the developer's key of IsAtWar has no effect here.
        if (c != a && fStatus[a][c] == kStatusWar) return true;
    }
    return false;
}

bool TDiplomacyMgr::IsMinorFavourite(int16_t power, int16_t minor) const {
    // A minor without a favourite gives -1, so without this test a power of -1 would count as its
    // favourite.
    return power != -1 && Favourite(minor) == power;
}

bool TDiplomacyMgr::IsMinorTradePartner(int16_t power, int16_t minor) const {
    return power != -1 && TradePartner(minor) == power;
}

// The reason in fRefusal is changed only on a refusal, so it means something only after false. A
// refusal with kRefusalNone says that the pair itself is unsuitable, for instance because the
// target has an overlord.
bool TDiplomacyMgr::CanPropose(int16_t from, int16_t to, int16_t action) {
    if (!IsCountryId(from) || !IsCountryId(to) || from == to || !Independent(to)) {
        fRefusal = kRefusalNone;
        return false;
    }
    const int16_t contact = fContact[from][to];
    const bool atWar = IsAtWar(from, to);
    int16_t reason = kRefusalNone;
    // Marks the actions that are impossible during a war; the others either need a war or do not
    // care.
    bool commonTest = false;
    switch (action) {
    case kActionInvite:
    case kActionNonAggression:
        if (contact != kContactEmbassy) reason = kRefusalNoContact;
        commonTest = true;
        break;
    case kActionAlliance:
        // An alliance needs no embassy, only a great power on the other side.
        if (!IsGreatPowerId(to)) reason = kRefusalNotGreatPower;
        commonTest = true;
        break;
    case kActionPeace:
        if (!atWar) reason = kRefusalNotAtWar;
        break;
    case kActionDeclareWar:
        if (atWar) reason = kRefusalAlreadyAtWar;
        break;
    case kActionGrant:
    case kActionGift:
        if (contact == kContactNone) reason = kRefusalNoContact;
        break;
    case kActionTrade1:
    case kActionTrade2:
        if (contact == kContactNone) reason = kRefusalNoTradeContact;
        break;
    case kActionTrade3:
        if (fStatus[from][to] == kStatusAlliance) reason = kRefusalAllied;
        break;
    case kActionConsulate:
        if (contact != kContactNone) reason = kRefusalHasContact;
        commonTest = true;
        break;
    case kActionEmbassy:
        if (contact == kContactNone) reason = kRefusalNoConsulate;
        if (contact == kContactEmbassy) reason = kRefusalHasEmbassy;
        commonTest = true;
        break;
    default:
        break;
    }
    // The action's own reason goes first, and the war is named only when nothing else stands in
    // the way.
    if (reason == kRefusalNone && commonTest && atWar) reason = kRefusalAtWar;
    if (reason == kRefusalNone) return true;
    fRefusal = reason;
    return false;
}

bool TDiplomacyMgr::HasEnemyNotFightingWith(int16_t a, int16_t b) const {
    if (!IsCountryId(a) || !IsCountryId(b)) return false;
    for (int16_t i = 0; i < kFirstMinorId; ++i) {
        // Looks for a great power that a fights and b does not, leaving the two themselves out.
        if (i != a && i != b && IsAtWar(a, i) && fStatus[b][i] != kStatusWar) return true;
    }
    return false;
}

bool TDiplomacyMgr::IsEmbargoed(int16_t a, int16_t b) const {
    // A boycott from either side stops the trade of both.
    return TradePolicyOf(a, b) == kBoycott || TradePolicyOf(b, a) == kBoycott;
}

// The levels are narrow at the bottom and then rise by one for each 15 points: 60 is level 4, 100
// is 6 and 255 is 17, the highest. A relation below 0, possible in war, is level 0.
int16_t TDiplomacyMgr::RelationLevel(int16_t a, int16_t b) const {
    const int r = Relation(a, b);
    if (r < 15) return 0;
    if (r < 30) return 1;
    if (r < 50) return 2;
    if (r < 60) return 3;
    return static_cast<int16_t>(std::min(17, 4 + (r - 60) / 15));
}

void TDiplomacyMgr::StatusText(int16_t a, int16_t b, std::string& text) const {
    const int16_t status = GetStatus(a, b);
    // The remaining status codes have no text, and callers get an empty string for them.
    const bool named = status == kStatusAlliance || status == kStatusNonAggression || status == kStatusNone ||
                       status == kStatusWar;
    text = named ? GetGameString(kStatusTextList, status) : std::string();
}

// Adds to the list without emptying it. The best relation stands last, so callers read from the
// end; countries under an overlord are left out because they do not act for themselves.
void TDiplomacyMgr::BuildRelationshipList(int16_t a, int16_t greatPowers, TSortedByRelationshipList& list) const {
    if (!IsCountryId(a)) return;
    const int begin = greatPowers != 0 ? 0 : kFirstMinorId;
    const int end = greatPowers != 0 ? kFirstMinorId : kCountryCount;
    for (int c = begin; c < end; ++c) {
        if (c == a || !Exists(c) || !Independent(c)) continue;
        list.Add(static_cast<int16_t>(c), fRelation[a][c]);
    }
    if (!plat::ShiftTraceOn()) return;
    plat::DebugLog("\nTDiplomacyMgr::BuildRelationshipList for %s: \n", NameOf(a).c_str());
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        plat::DebugLog("     Rel with %s = %d\n", NameOf(list.CountryAt(i)).c_str(), list.RelationAt(i));
    }
}

int16_t TDiplomacyMgr::CountAllies(int16_t a) const {
    if (!IsCountryId(a)) return 0;
    int16_t count = 0;
    for (int i = 0; i < kFirstMinorId; ++i) {
        if (i != a && fStatus[a][i] == kStatusAlliance) ++count;
    }
    return count;
}

// Counts from 0 in id order with the same test as CountAllies, so n may run from 0 to that count
// minus 1; beyond it the result is -1.
int16_t TDiplomacyMgr::NthAlly(int16_t n, int16_t a) const {
    if (!IsCountryId(a)) return -1;
    int16_t seen = 0;
    for (int16_t i = 0; i < kFirstMinorId; ++i) {
        if (i == a || fStatus[a][i] != kStatusAlliance) continue;
        if (seen == n) return i;
        ++seen;
    }
    return -1;
}

int16_t TDiplomacyMgr::BestRelatedWithContact(int16_t a, int16_t greatPowers, int16_t level) const {
    // No contact as the level means that contact does not matter, not that there must be none.
    if (level == kContactNone) return BestRelatedCountry(a, greatPowers);
    TSortedByRelationshipList list;
    BuildRelationshipList(a, greatPowers, list);
    for (int32_t i = list.GetCount() - 1; i >= 0; --i) {
        // The level must match exactly, so a search for a consulate passes over a country with an
        // embassy.
        if (GetContact(a, list.CountryAt(i)) == level) return list.CountryAt(i);
    }
    return -1;
}

int16_t TDiplomacyMgr::BestRelatedCountry(int16_t a, int16_t greatPowers) const {
    TSortedByRelationshipList list;
    BuildRelationshipList(a, greatPowers, list);
    return list.GetCount() > 0 ? list.CountryAt(list.GetCount() - 1) : int16_t{-1};
}

int16_t TDiplomacyMgr::ProtectorOf(int16_t minor) const {
    if (!IsCountryId(minor)) return -1;
    // With a threshold of 0 a relation of 60 at normal terms (6000) is enough, far less than a
    // trade partner needs. If nobody has a positive standing the answer is -1.
    BestPower best(0, MasterOfId(minor));
    for (int i = 0; i < kFirstMinorId; ++i) {
        if (Exists(i)) best.Offer(i, TradeStanding(i, minor, fRelation[minor][i]));
    }
    return best.Best();
}

// Lays out relation, status and contact one after another, row by row. SetMatrices reads the same
// order, so the two have to change together.
void TDiplomacyMgr::CopyMatrices(std::span<int16_t, kMatrixValues> out) const {
    std::size_t at = 0;
    for (const Matrix* matrix : {&fRelation, &fStatus, &fContact}) {
        for (const auto& row : *matrix) {
            for (const int16_t value : row) out[at++] = value;
        }
    }
}

// Replaces the tables directly, so none of the effects of SetStatus or SetRelation, such as
// boycotts or shared relations, are set off again.
void TDiplomacyMgr::SetMatrices(std::span<const int16_t, kMatrixValues> in) {
    std::size_t at = 0;
    for (Matrix* matrix : {&fRelation, &fStatus, &fContact}) {
        for (auto& row : *matrix) {
            for (int16_t& value : row) value = in[at++];
        }
    }
}

// The winner is left out because SetCouncil works it out again from the votes.
void TDiplomacyMgr::CopyCouncil(TCouncilTables& out) const {
    out.weight = fProvinceWeight;
    out.vote = fProvinceVote;
    out.margin = fProvinceMargin;
    out.candidate1 = fCandidate1;
    out.candidate2 = fCandidate2;
    out.votes1 = fVotes1;
    out.votes2 = fVotes2;
    out.abstentions = fAbstentions;
    out.scores = fScores;
}

// Takes all of the tables or, when any value is out of range, none of them, and then returns
// false.
bool TDiplomacyMgr::SetCouncil(const TCouncilTables& in) {
    const auto within = [](const auto& values, int32_t low, int32_t high) {
        return std::all_of(values.begin(), values.end(), [&](auto v) { return v >= low && v <= high; });
    };
    const auto candidate = [](int16_t id) { return id >= -1 && id < kFirstMinorId; };
    const auto count = [](int16_t n) { return n >= 0 && n <= kProvinceCount; };
    // Added in 32 bits, so three large 16-bit counts cannot wrap. The sum is the number of owned
    // provinces, because abstentions are what remains after the votes.
    const int32_t counted = int32_t{in.votes1} + in.votes2 + in.abstentions;
    const bool good = within(in.weight, 0, 32767) && std::all_of(in.vote.begin(), in.vote.end(), ValidVote) &&
                      within(in.margin, -1, 32767) && candidate(in.candidate1) && candidate(in.candidate2) &&
                      count(in.votes1) && count(in.votes2) && count(in.abstentions) && counted <= kProvinceCount &&
                      std::all_of(in.scores.begin(), in.scores.end(),
                                  [&](const auto& row) { return within(row, -kMostScore, kMostScore); });
    if (!good) return false;
    fProvinceWeight = in.weight;
    fProvinceVote = in.vote;
    fProvinceMargin = in.margin;
    fCandidate1 = in.candidate1;
    fCandidate2 = in.candidate2;
    fVotes1 = in.votes1;
    fVotes2 = in.votes2;
    fAbstentions = in.abstentions;
    fScores = in.scores;
    // Uses the rule of CountCouncilVotes with the same owned total, so both places reach the same
    // winner.
    fCouncilWinner = fCandidate1 >= 0 && fCandidate2 >= 0
                         ? CouncilWinnerOf(fCandidate1, fCandidate2, fVotes1, fVotes2, counted)
                         : int16_t{-1};
    return true;
}

int16_t TDiplomacyMgr::Relation(int16_t a, int16_t b) const {
    return IsCountryId(a) && IsCountryId(b) ? fRelation[a][b] : kRelationAbsent;
}

int16_t TDiplomacyMgr::Favourite(int16_t minor) const {
    // The table starts with the first minor, so country 7 is in slot 0.
    return IsMinorId(minor) ? fFavourite[static_cast<size_t>(minor - kFirstMinorId)] : int16_t{-1};
}

int16_t TDiplomacyMgr::TradePartner(int16_t minor) const {
    return IsMinorId(minor) ? fTradePartner[static_cast<size_t>(minor - kFirstMinorId)] : int16_t{-1};
}

int32_t TDiplomacyMgr::Score(int16_t power, int kind) const {
    // Kind 0 is military power, 1 relations, and 2 provinces and workers together.
    return IsGreatPowerId(power) && kind >= 0 && kind < 3 ? fScores[power][kind] : 0;
}

int16_t TDiplomacyMgr::ProvinceWeight(int16_t province) const {
    return province >= 0 && province < kProvinceCount ? fProvinceWeight[static_cast<size_t>(province)] : int16_t{0};
}

uint8_t TDiplomacyMgr::ProvinceVote(int16_t province) const {
    return province >= 0 && province < kProvinceCount ? fProvinceVote[static_cast<size_t>(province)] : kOwnerNone;
}

int16_t TDiplomacyMgr::ProvinceMargin(int16_t province) const {
    return province >= 0 && province < kProvinceCount ? fProvinceMargin[static_cast<size_t>(province)]
                                                      : int16_t{-1};
}

// --- the running game's manager and its command -----------------------------------------

TDiplomacyMgr* DiplomacyMgr() { return KindCast<TDiplomacyMgr>(GameManager(GameManagerKind::kDiplomacy)); }

// Without a running manager there is no war, so callers need not test for one.
bool CountriesAtWar(int16_t a, int16_t b) {
    const TDiplomacyMgr* diplomacy = DiplomacyMgr();
    return diplomacy != nullptr && diplomacy->IsAtWar(a, b);
}

namespace {
void PopRunningGamesWar() {
    // Looks the manager up when the step runs, because the game may have gone since the step was
    // posted.
    if (TDiplomacyMgr* manager = DiplomacyMgr()) manager->PopPendingWar();
}
} // namespace

void TNextDiplomationCommand::DoIt() { PopRunningGamesWar(); }

void TNextDiplomationCommand::Post() {
    // The next war comes through a posted step and not a direct call, so PopPendingWar returns
    // before the following war is handled and does not nest.
    if (gApplication != nullptr) {
        auto* command = new TNextDiplomationCommand();
        command->ICommand(kNextDiplomationCommand, gApplication);
        command->fPostGroup = RunningGameGroup(); // it ends with the game
        gApplication->DispatchCommand(command);
        return;
    }
    // Without an application the loop still takes one step per pass.
    plat::Loop().postInGroup(RunningGameGroup(), PopRunningGamesWar);
}
