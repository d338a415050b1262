#pragma once
// The ministers of a great power: the common base TMinister, which binds a minister to its
// power, keeps its personality number and ranks the seven great powers by the minister's
// own score, and the two small sorted record lists the ministers use.
//
// A minister is made by NewMinister from its kind and personality (the number picks the
// class), then initialised with its owner. Its saved record begins with the personality
// number (2 bytes, little-endian); each class adds its own fields after it.
//
// Kinds and personalities:
//   foreign  0..5   (ForeignMinister.h)
//   interior 0..3   (CityInteriorMinister.h)
//   defense  0..4   (DefenseMinister.h)

#include <array>
#include <cstdint>

#include "economy/Tables.h"
#include "framework/Lists.h"
#include "framework/Object.h"

class TGreatPower;
class TStream;

// The three kinds, in the order of the great power's presence bits (bit 0 foreign, bit 1
// interior, bit 2 defense).
enum TMinisterKind : int16_t {
    kForeignMinisterKind = 0,
    kInteriorMinisterKind = 1,
    kDefenseMinisterKind = 2,
};
inline constexpr int kMinisterKinds = 3;

// The number of personalities of each kind.
inline constexpr int16_t kForeignPersonalities = 6;
inline constexpr int16_t kInteriorPersonalities = 4;
inline constexpr int16_t kDefensePersonalities = 5;
int16_t PersonalityCount(int16_t kind); // 0 for a kind that is none of the three
inline bool IsPersonality(int16_t kind, int16_t personality) {
    return personality >= 0 && personality < PersonalityCount(kind);
}

// Records of (country, score, rank), highest score first; a new record goes after every
// record whose score is greater or equal, so equal scores keep the order of insertion.
struct TIndexAndRank {
    int16_t country = 0;
    int16_t score = 0;
    int16_t rank = 0;
};
class TIndexAndRankList : public TSortedPtrList {
public:
    TIndexAndRankList();
    int16_t Compare(const void* a, const void* b) override;
    TIndexAndRank RecordAt(int32_t n) const; // 1-based; n must be in range
};

// Records of (commodity, price), lowest price first; a new record goes before the first
// record whose price is greater or equal, so among equal prices the newest comes first.
struct TCommodityPrice {
    int16_t commodity = 0;
    int16_t price = 0;
};
class TSortByPriceList : public TSortedPtrList {
public:
    TSortByPriceList();
    int16_t Compare(const void* a, const void* b) override;
    TCommodityPrice RecordAt(int32_t n) const; // 1-based; n must be in range
};

// The foreign minister's wanted commodity when none is wanted.
inline constexpr int16_t kNoWantedCommodity = -10;

class TMinister : public TObject {
    KV_DECLARE_CLASS(TMinister)

public:
    TMinister() = default;
    TMinister(const TMinister&) = delete;
    TMinister& operator=(const TMinister&) = delete;
    ~TMinister() override;

    // Binds the minister to its power and makes the (empty) ranking. Every minister's own
    // initialiser calls it first.
    void Init(TGreatPower* owner);

    // The personality number, then the class's own fields (WriteFields).
    void WriteTo(TStream& stream) override;
    // The personality number must be the one of this class (it chose the class); a record
    // that holds another is refused. Then the class's own fields (ReadFields).
    void ReadFrom(TStream& stream) override;
    virtual void WriteFields(TStream& /*stream*/) {}
    virtual void ReadFields(TStream& /*stream*/) {}

    // The score of great power `country` as this kind of minister sees it; here the arms in
    // its warehouse.
    virtual int16_t Score(int16_t country);
    // Ranks every existing great power by Score: equal scores share a rank, and ranks are
    // dense (90, 90, 80 rank 1, 1, 2).
    virtual void RankCountries();
    // The rank of `country`; the id itself when it is not ranked.
    virtual int16_t RankOf(int16_t country) const;
    // The first country holding `rank`; the rank itself when none does.
    virtual int16_t IndexOfRank(int16_t rank) const;
    // The n-th ranked record (1-based): country, rank and score. Outside 1..count the
    // country is -1 and the rank and score 0.
    virtual int16_t IndexAt(int32_t n) const;
    virtual int16_t RankAt(int32_t n) const;
    virtual int16_t ScoreAt(int32_t n) const;
    int32_t RankedCount() const;
    // A new game's set-up of the minister: nothing here.
    virtual void SetUpStart(int16_t /*tile*/) {}

    TGreatPower* Owner() const { return fOwner; }
    int16_t Personality() const { return fPersonality; }
    // The minister's kind (TMinisterKind); -1 for the plain base.
    virtual int16_t Kind() const { return -1; }

protected:
    explicit TMinister(int16_t personality) : fPersonality(personality) {}

    TGreatPower* fOwner = nullptr;          // not owned
    TIndexAndRankList* fRanking = nullptr;  // owned
    int16_t fPersonality = 0;
};

// A new minister of the kind and personality, initialised for `owner`; null when the kind
// or the personality is out of range.
TMinister* NewMinister(int16_t kind, int16_t personality, TGreatPower* owner);

// Reads a minister of the kind saved for `owner`: the personality (checked), the class it
// picks, then the class's own fields. A bad record is refused (a stream failure) and
// nothing is kept.
TMinister* ReadMinister(TStream& stream, int16_t kind, TGreatPower* owner);

// An adviser of a person's power: the kind's plain minister (personality 0, the class the
// personalities derive from), initialised for `owner`; null for a kind that is none of the
// three. Its scores and rankings are the kind's; nothing of the turn asks it.
TMinister* NewAdviser(int16_t kind, TGreatPower* owner);

// Reads an adviser saved for `owner` as ReadMinister reads a minister; its personality
// must be 0.
TMinister* ReadAdviser(TStream& stream, int16_t kind, TGreatPower* owner);

// The power's minister of the kind, whose scores and rankings the reports show (a person's
// power's adviser); null for no power or none of the kind.
TMinister* MinisterOf(const TGreatPower* power, int16_t kind);
