#pragma once
// The diplomacy manager: every diplomatic fact between the 23 countries. Three 23 x 23
// tables indexed [a][b]: the relation (0..255; 100 between existing countries at the
// start, 251 when one of the two does not exist, 255 for a country itself and between a
// power and a member of its empire), the treaty status (TTreatyStatus) and the contact
// (none, consulate, embassy; always the same both ways). Besides: the favourite and the
// first trade partner of each minor, the great powers' scores and the council vote held
// every tenth year.
//
// Declarations of war are carried out one at a time: each posted 'NeXT' command
// (TNextDiplomationCommand) takes the newest pending war, and the next command is posted
// only when no remote player must answer first; an empty list posts the next phase step
// (or, on a network host, sends the go-ahead).
//
// Saved record (BE = big-endian int16, LE = little-endian): relation 529 x 2 BE; status
// 529 x 2 BE; province weights 384 x 2 BE; province votes 384 bytes; the last diplomacy
// turn 2 LE; from version 12 the contacts 529 x 2 BE; from version 14 the two candidates
// and the three vote counts 5 x 2 BE; from version 27 the favourites 16 x 2 BE; from
// version 28 the trade partners 16 x 2 BE. A field the file's version lacks keeps its
// value. Every value read is checked (relations -32768..32767 are kept as they stand,
// statuses 2..7, contacts 0..2, weights 0..32767, votes 0..6 or 255, candidates -1..6,
// counts 0..384, favourites and partners -1..6); a bad record changes nothing.

#include <array>
#include <span>
#include <cstdint>
#include <memory>
#include <string>

#include "economy/ScoreList.h"
#include "services/Countries.h"
#include "services/Services.h"
#include "services/SupplementedRecord.h"
#include "framework/Command.h"
#include "framework/Ids.h"
#include "framework/Lists.h"
#include "framework/Object.h"
#include "map/MapRecords.h"

enum TTreatyStatus : int16_t {
    kStatusAlliance = 2,
    kStatusNonAggression = 3,
    kStatusNone = 4,
    kStatusEmpireMember = 5,
    kStatusWar = 6,
    kStatusAbsent = 7,
};

enum TContactLevel : int16_t {
    kContactNone = 0,
    kContactConsulate = 1,
    kContactEmbassy = 2,
};

// The council vote's tables, as a network host sends them to its clients after the vote.
struct TCouncilTables {
    std::array<int16_t, kProvinceCount> weight{};
    std::array<uint8_t, kProvinceCount> vote{};   // a great power, or 255 for none
    std::array<int16_t, kProvinceCount> margin{}; // -1: no vote
    int16_t candidate1 = -1;
    int16_t candidate2 = -1;
    int16_t votes1 = 0;
    int16_t votes2 = 0;
    int16_t abstentions = 0;
    std::array<std::array<int32_t, 3>, kFirstMinorId> scores{}; // military, relations, size
    bool operator==(const TCouncilTables&) const = default;
};

inline constexpr int16_t kRelationStart = 100;
inline constexpr int16_t kRelationAbsent = 251;
inline constexpr int16_t kRelationSelf = 255;
// A great power's relation toward itself, set when it founds its capital, which the minors
// of its empire and its colonies share toward it: the highest relation a pair can hold.
inline constexpr int16_t kRelationOwn = 256;

// The reasons CanPropose leaves in fRefusal.
enum TRefusalReason : int16_t {
    kRefusalNone = 0,
    kRefusalNoContact = 1,
    kRefusalAtWar = 2,
    kRefusalNotGreatPower = 3,
    kRefusalNotAtWar = 5,
    kRefusalAlreadyAtWar = 6,
    kRefusalNoTradeContact = 7,
    kRefusalAllied = 8,
    kRefusalHasContact = 9,
    kRefusalNoConsulate = 10,
    kRefusalHasEmbassy = 11,
};

// The diplomacy screen's action numbers CanPropose knows.
enum TProposalAction : int16_t {
    kActionInvite = 2,
    kActionAlliance = 3,
    kActionNonAggression = 4,
    kActionPeace = 5,
    kActionDeclareWar = 6,
    kActionGrant = 7,
    kActionGift = 8,
    kActionTrade1 = 9,
    kActionTrade2 = 10,
    kActionTrade3 = 11,
    kActionConsulate = 14,
    kActionEmbassy = 15,
};

inline constexpr int16_t kStatusTextList = 10004;
// The screen shown to the aggressor when its declaration of war is carried out.
inline constexpr int16_t kWarDeclaredScreen = 8450;
// Notice codes the manager sends.
inline constexpr int16_t kNoticeWarOnPower = 200;
inline constexpr int16_t kNoticeTreatyCancelled = 313;
inline constexpr int16_t kNoticeFavouriteLost = 314;
inline constexpr int16_t kNoticeTradePartnerLost = 315;
// Newspaper treaty events.
inline constexpr int16_t kNewsWarDeclared = 0;
inline constexpr int16_t kNewsWarSuffered = 1;
// An offer accepted (peace, the empire joined, alliance, non-aggression) or refused.
inline constexpr int16_t kNewsPeace = 2;
inline constexpr int16_t kNewsJoinedEmpire = 3;
inline constexpr int16_t kNewsAlliance = 4;
inline constexpr int16_t kNewsNonAggression = 5;
inline constexpr int16_t kNewsPeaceRefused = 7;
inline constexpr int16_t kNewsInviteRefused = 9;
inline constexpr int16_t kNewsAllianceRefused = 11;
inline constexpr int16_t kNewsNonAggressionRefused = 13;
inline constexpr int16_t kNewsConsulate = 18;
inline constexpr int16_t kNewsEmbassy = 20;
// The failure of a province 0 without a first owner in RandomProvinceValues.
inline constexpr int kNoFirstOwnerLine = 1614;

inline constexpr int kMatrixCells = kCountryCount * kCountryCount; // 529
inline constexpr int kDiplomacyRecordVersionContacts = 12;
inline constexpr int kDiplomacyRecordVersionCouncil = 14;
inline constexpr int kDiplomacyRecordVersionFavourites = 27;
inline constexpr int kDiplomacyRecordVersionPartners = 28;

// Countries with their relation toward one country, lowest relation first.
class TSortedByRelationshipList : public TScoreList {
public:
    int16_t CountryAt(int32_t i) const { return IdAt(i); } // 0-based
    int16_t RelationAt(int32_t i) const { return ScoreAt(i); }
};

class TDiplomacyMgr : public TObject, public IDiplomacyMgr, public ISupplementedRecord {
    KV_DECLARE_CLASS(TDiplomacyMgr)

public:
    using Matrix = std::array<std::array<int16_t, kCountryCount>, kCountryCount>;

    TDiplomacyMgr();
    TDiplomacyMgr(const TDiplomacyMgr&) = delete;
    TDiplomacyMgr& operator=(const TDiplomacyMgr&) = delete;
    ~TDiplomacyMgr() override;

    // The pending-war list, weights 0, votes 255, candidates -1, counts 0, no refusal.
    // (The constructor gives the same start values, with no favourite or trade partner.)
    void Init();
    // The tables of a new game (relations, statuses, contacts, favourites and partners).
    void InitNewGame();

    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    // What the record has no room for, in the saved game's supplement: one part, the
    // declarations of war still to be carried out (a computer power declares its wars in
    // the military phase; the next diplomacy phase carries them out): a 4-byte count, then
    // each as aggressor and victim (2 x 2 bytes), newest first. A country id out of range
    // refuses the load.
    void WriteSupplement(TStream& stream) override;
    void ReadSupplement(TStream& stream) override;

    // --- IDiplomacyMgr ----------------------------------------------------------------------
    void ResolveTurn() override;
    void PostNextDiplomation() override;
    // Every great power forgets its received offers; then (not on a network client) each
    // existing minor takes the favourite and first trade partner it likes best, when one
    // is good enough, and a displaced power is told.
    void UpdateMinorPreferences() override;
    void HoldCouncilVote() override { CountCouncilVotes(); }
    int16_t CouncilWinner() const override { return fCouncilWinner; }
    void RecordTurn() override;
    void SetUpNewGame() override { InitNewGame(); }
    void ResetRelations(int16_t country) override { ResetCountry(country); }
    void SetRelation(int16_t a, int16_t b, int16_t value) override;

    // --- virtual operations -----------------------------------------------------------------
    virtual void CopyRelationsOf(int16_t to, int16_t from);
    virtual void CountCouncilVotes();
    virtual void RandomProvinceValues();
    // Computes the scores; the great powers by the sum of their three scores, highest
    // first (equal sums in random order): the first and second.
    virtual void UpdateScores(int16_t& first, int16_t& second);
    // Status war. In developer mode, while W is held, any two different countries count as
    // at war too; never in a network game or while automated turns run.
    virtual bool IsAtWar(int16_t a, int16_t b) const;
    virtual bool IsAtWarWithAnyone(int16_t a) const;
    virtual bool IsMinorFavourite(int16_t power, int16_t minor) const;
    virtual bool IsMinorTradePartner(int16_t power, int16_t minor) const;
    // False with the reason in fRefusal; false with no reason (kRefusalNone) when `to` is
    // `from` or not independent.
    virtual bool CanPropose(int16_t from, int16_t to, int16_t action);
    virtual bool HasEnemyNotFightingWith(int16_t a, int16_t b) const;
    virtual bool IsEmbargoed(int16_t a, int16_t b) const;
    virtual int16_t RelationLevel(int16_t a, int16_t b) const;
    virtual void StatusText(int16_t a, int16_t b, std::string& text) const;
    virtual int16_t GetStatus(int16_t a, int16_t b) const;
    virtual void SetStatus(int16_t a, int16_t b, int16_t status, int16_t react);
    void SetStatusOnly(int16_t a, int16_t b, int16_t status) override { SetStatus(a, b, status, 1); }
    virtual void CancelTreaty(int16_t a, int16_t b, int16_t hostile);
    virtual void HostileActEffect(int16_t actor, int16_t victim, int16_t severe);
    virtual bool IsGreatPower(int16_t id) const { return id >= 0 && id < kFirstMinorId; }
    virtual void BuildRelationshipList(int16_t a, int16_t greatPowers, TSortedByRelationshipList& list) const;
    virtual int16_t CountAllies(int16_t a) const;
    // Great power that is a's ally number n (0-based, in id order); -1 when there are fewer.
    virtual int16_t NthAlly(int16_t n, int16_t a) const;
    virtual int16_t BestRelatedWithContact(int16_t a, int16_t greatPowers, int16_t level) const;
    virtual int16_t BestRelatedCountry(int16_t a, int16_t greatPowers) const;
    virtual int16_t ProtectorOf(int16_t minor) const;

    // --- plain operations -------------------------------------------------------------------
    void ResetCountry(int16_t id);
    void FreeEmpireMembers(int16_t power);
    void MarkAbsent(int16_t id);
    // Puts (aggressor, victim) first in the pending wars and declares the war at once.
    void QueueWarDeclaration(int16_t aggressor, int16_t victim);
    // The 'NeXT' command's work: one pending war, or the next phase when none is left.
    void PopPendingWar();
    void ComputeScores();
    int16_t GetContact(int16_t a, int16_t b) const;
    void SetContact(int16_t level, int16_t a, int16_t b);

    // --- reading the tables -----------------------------------------------------------------
    // Out-of-range ids read as absent (relation 251, status 7, contact 0).
    int16_t Relation(int16_t a, int16_t b) const;
    int16_t Refusal() const { return fRefusal; }
    int16_t Favourite(int16_t minor) const;
    int16_t TradePartner(int16_t minor) const;
    int32_t Score(int16_t power, int kind) const; // kind 0 military, 1 relations, 2 size
    int32_t PendingWarCount() const { return fPendingWars.GetCount(); }
    int16_t ProvinceWeight(int16_t province) const;
    uint8_t ProvinceVote(int16_t province) const;
    int16_t ProvinceMargin(int16_t province) const;
    int16_t Candidate1() const { return fCandidate1; }
    int16_t Candidate2() const { return fCandidate2; }
    int16_t Votes1() const { return fVotes1; }
    int16_t Votes2() const { return fVotes2; }
    int16_t Abstentions() const { return fAbstentions; }
    int16_t LastDiplomacyTurn() const { return fLastDiplomacyTurn; }
    // The mean of the power's relations with every other existing country (0 when none).
    int32_t AverageRelation(int16_t power) const;
    // The relations, statuses and contacts, each row by row, one after the other: the
    // kMatrixValues values a network game shares.
    static constexpr int kMatrixValues = 3 * kMatrixCells;
    void CopyMatrices(std::span<int16_t, kMatrixValues> out) const;
    void SetMatrices(std::span<const int16_t, kMatrixValues> in);
    // The council vote's tables and the scores, copied out and taken whole. A value out of
    // range (weights 0..32767, votes a great power or 255, margins -1..32767, candidates
    // -1..6, counts 0..384 that sum to at most 384, scores within +-kMostScore) refuses
    // them all. Taking them also takes the vote's winner, found from the counts as the
    // vote itself finds it, so a machine that did not hold the vote ends the game alike.
    static constexpr int32_t kMostScore = 1000000;
    void CopyCouncil(TCouncilTables& out) const;
    bool SetCouncil(const TCouncilTables& in);

private:
    std::array<int16_t, kProvinceCount> fProvinceWeight{};
    std::array<uint8_t, kProvinceCount> fProvinceVote{};
    std::array<int16_t, kProvinceCount> fProvinceMargin{};
    int16_t fCandidate1 = -1;
    int16_t fCandidate2 = -1;
    int16_t fVotes1 = 0;
    int16_t fVotes2 = 0;
    int16_t fAbstentions = 0;
    int16_t fCouncilWinner = -1;
    int16_t fLastDiplomacyTurn = 0;
    Matrix fRelation{};
    Matrix fStatus{};
    Matrix fContact{};
    TPtrList fPendingWars; // {aggressor int16, victim int16}, newest first
    std::array<std::array<int32_t, 3>, kFirstMinorId> fScores{};
    int16_t fRefusal = 0;
    std::array<int16_t, kMinorCount> fFavourite{};
    std::array<int16_t, kMinorCount> fTradePartner{};
};

// The diplomacy manager of the running game; null when there is none.
TDiplomacyMgr* DiplomacyMgr();
// The two countries are at war in the running game (TDiplomacyMgr::IsAtWar); no when there
// is no diplomacy manager.
bool CountriesAtWar(int16_t a, int16_t b);

// The posted command 'NeXT': its DoIt carries out one pending war.
class TNextDiplomationCommand : public TCommand {
    KV_DECLARE_CLASS(TNextDiplomationCommand)

public:
    TNextDiplomationCommand() = default;
    void DoIt() override;
    // Makes the command on the application and posts it.
    static void Post();
};

inline constexpr int32_t kNextDiplomationCommand = MakeId("NeXT");
