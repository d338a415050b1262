/*
 * Ranks the great powers by a score that each kind of minister can define, and creates, looks up
 * and reads back ministers and advisers. RankCountries refills fRanking, and the lookups answer
 * from that list, so they show the scores of its last run until it runs again or Init empties the
 * list. The New functions build and initialise an object; the Read functions take the personality
 * from the stream, build through them and then load the fields.
 */
#include "ai/Minister.h"

#include <cstring>
#include <memory>

#include "ai/CityInteriorMinister.h"
#include "ai/DefenseMinister.h"
#include "ai/ForeignMinister.h"
#include "economy/GreatPower.h"
#include "economy/RecordIo.h"
#include "services/GameObjects.h"
#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TMinister, TObject)

int16_t PersonalityCount(int16_t kind) {
    switch (kind) {
    case kForeignMinisterKind: return kForeignPersonalities;
    case kInteriorMinisterKind: return kInteriorPersonalities;
    case kDefenseMinisterKind: return kDefensePersonalities;
    default: return 0;
    }
}

// --- the ranking lists ----------------------------------------------------------------------

namespace {

// Copies the bytes out, so the caller holds no pointer into the list. When the list gives null,
// the record stays as its default construction left it.
template <class Record> Record RecordOf(const TSortedPtrList& list, int32_t n) {
    Record record;
    if (const void* stored = list.At(n)) std::memcpy(&record, stored, sizeof record);
    return record;
}

} // namespace

TIndexAndRankList::TIndexAndRankList() {
    // The list handles records as raw bytes of one fixed size, so padding or a new field would
    // change that size; the assertion stops the build if it does.
    static_assert(sizeof(TIndexAndRank) == 6);
    SetRecordSize(sizeof(TIndexAndRank));
}

int16_t TIndexAndRankList::Compare(const void* a, const void* b) {
    TIndexAndRank newer;
    TIndexAndRank stored;
    std::memcpy(&newer, a, sizeof newer);
    std::memcpy(&stored, b, sizeof stored);
    // A tie counts with the higher stored scores, so the result is never 0. RankCountries depends
    // on this order running from the highest score down.
    return stored.score >= newer.score ? int16_t{1} : int16_t{-1};
}

TIndexAndRank TIndexAndRankList::RecordAt(int32_t n) const { return RecordOf<TIndexAndRank>(*this, n); }

TSortByPriceList::TSortByPriceList() {
    static_assert(sizeof(TCommodityPrice) == 4);
    SetRecordSize(sizeof(TCommodityPrice));
}

int16_t TSortByPriceList::Compare(const void* a, const void* b) {
    TCommodityPrice newer;
    TCommodityPrice stored;
    std::memcpy(&newer, a, sizeof newer);
    std::memcpy(&stored, b, sizeof stored);
    // The test runs opposite to the one for scores: a lower stored price gives 1, and an equal
    // price gives -1.
    return stored.price < newer.price ? int16_t{1} : int16_t{-1};
}

TCommodityPrice TSortByPriceList::RecordAt(int32_t n) const { return RecordOf<TCommodityPrice>(*this, n); }

// --- TMinister --------------------------------------------------------------------------------

TMinister::~TMinister() { delete fRanking; }

void TMinister::Init(TGreatPower* owner) {
    fOwner = owner;
    // Init may run again on the same minister: the old ranking is freed and an empty one takes its
    // place.
    delete fRanking;
    fRanking = new TIndexAndRankList();
}

void TMinister::WriteTo(TStream& stream) {
    TObject::WriteTo(stream);
    stream.WriteShort(fPersonality);
    WriteFields(stream);
}

void TMinister::ReadFrom(TStream& stream) {
    TObject::ReadFrom(stream);
    // The personality is fixed when the object is made, so the stored one is checked against it
    // and not loaded.
    CheckRecord(stream.ReadShort() == fPersonality);
    ReadFields(stream);
}

int16_t TMinister::Score(int16_t country) {
    TGreatPower* power = GreatPowerCountry(country);
    return power != nullptr ? power->GetStock(kArms) : int16_t{0};
}

void TMinister::RankCountries() {
    // Ranking also works on a minister whose Init has not run.
    if (fRanking == nullptr) fRanking = new TIndexAndRankList();
    fRanking->DeleteAll();
    for (int16_t g = 0; g < kFirstMinorId; ++g) {
        if (GreatPowerObject(g) == nullptr) continue;
        // The rank stays 0 for now, because it depends on the neighbours and can be set only when
        // all records are sorted.
        const TIndexAndRank record{g, Score(g), 0};
        fRanking->InsertSorted(&record);
    }
    // Dense ranks: a record ranks one below the previous only when its score is lower.
    int16_t rank = 1;
    int16_t previous = 0;
    for (int32_t n = 1; n <= fRanking->GetCount(); ++n) {
        auto* record = static_cast<TIndexAndRank*>(fRanking->At(n));
        // Scores 40, 40, 25 get ranks 1, 1, 2. The test of n keeps the starting 0 in previous from
        // pushing a negative first score down to rank 2.
        if (n > 1 && previous > record->score) ++rank;
        record->rank = rank;
        previous = record->score;
    }
}

int32_t TMinister::RankedCount() const { return fRanking != nullptr ? fRanking->GetCount() : 0; }

int16_t TMinister::RankOf(int16_t country) const {
    for (int32_t n = 1; n <= RankedCount(); ++n) {
        const TIndexAndRank record = fRanking->RecordAt(n);
        if (record.country == country) return record.rank;
    }
    // A country without a record, as before the first ranking, gets its own number back as its
    // rank.
    return country;
}

int16_t TMinister::IndexOfRank(int16_t rank) const {
    for (int32_t n = 1; n <= RankedCount(); ++n) {
        const TIndexAndRank record = fRanking->RecordAt(n);
        // Countries that tie share a rank, and the first in list order is returned. A rank nobody
        // holds comes back unchanged as the country.
        if (record.rank == rank) return record.country;
    }
    return rank;
}

int16_t TMinister::IndexAt(int32_t n) const {
    // Positions count from 1. The fallback is -1 because 0 is a valid country.
    return n >= 1 && n <= RankedCount() ? fRanking->RecordAt(n).country : int16_t{-1};
}

int16_t TMinister::RankAt(int32_t n) const {
    return n >= 1 && n <= RankedCount() ? fRanking->RecordAt(n).rank : int16_t{0};
}

int16_t TMinister::ScoreAt(int32_t n) const {
    return n >= 1 && n <= RankedCount() ? fRanking->RecordAt(n).score : int16_t{0};
}

// --- the factory --------------------------------------------------------------------------

TMinister* NewMinister(int16_t kind, int16_t personality, TGreatPower* owner) {
    if (!IsPersonality(kind, personality)) return nullptr;
    if (kind == kInteriorMinisterKind) {
        TCityInteriorMinister* interior = NewCityInteriorMinister(personality);
        // Init is called through the concrete type, so the minister's own version runs even where
        // Init is not virtual.
        interior->Init(owner);
        return interior;
    }
    if (kind == kForeignMinisterKind) {
        TForeignMinister* foreign = NewForeignMinister(personality);
        foreign->Init(owner);
        return foreign;
    }
    // The kind is not tested again here: whatever passed IsPersonality and is neither interior nor
    // foreign becomes a defense minister.
    TMinister* minister = NewDefenseMinister(personality);
    minister->Init(owner);
    return minister;
}

// Advisers are default-constructed and take no personality. An unknown kind allocates nothing and
// returns null.
TMinister* NewAdviser(int16_t kind, TGreatPower* owner) {
    TMinister* adviser = nullptr;
    switch (kind) {
    case kForeignMinisterKind: {
        auto* foreign = new TForeignMinister();
        foreign->Init(owner);
        adviser = foreign;
        break;
    }
    case kInteriorMinisterKind: {
        auto* interior = new TCityInteriorMinister();
        interior->Init(owner);
        adviser = interior;
        break;
    }
    case kDefenseMinisterKind:
        adviser = new TDefenseMinister();
        adviser->Init(owner);
        break;
    default: break;
    }
    return adviser;
}

TMinister* MinisterOf(const TGreatPower* power, int16_t kind) {
    // The cast also gives null when the power's object is not a TMinister.
    return power != nullptr ? dynamic_cast<TMinister*>(power->MinisterObject(kind)) : nullptr;
}

namespace {

// A minister's record read into the one `make` gives for the personality read first,
// which `fits` must accept; refused (and nothing kept) otherwise.
template <class Fits, class Make> TMinister* ReadMinisterRecord(TStream& stream, Fits fits, Make make) {
    const int16_t personality = stream.ReadShort();
    CheckRecord(fits(personality));
    struct Deleter {
        void operator()(TMinister* minister) const { FreeObject(minister); }
    };
    // The guard owns the minister while its fields are read, so an exception on the way frees it
    // through FreeObject; release then hands it to the caller.
    std::unique_ptr<TMinister, Deleter> minister(make(personality));
    CheckRecord(minister != nullptr);
    // ReadFields and not ReadFrom, because the personality has already been taken from the stream
    // to choose the object.
    minister->ReadFields(stream);
    return minister.release();
}

} // namespace

TMinister* ReadMinister(TStream& stream, int16_t kind, TGreatPower* owner) {
    return ReadMinisterRecord(
        stream, [kind](int16_t personality) { return IsPersonality(kind, personality); },
        [kind, owner](int16_t personality) { return NewMinister(kind, personality, owner); });
}

// An adviser's record must hold personality 0, which is then ignored when the object is made. An
// unknown kind yields null from NewAdviser and is refused by the check after it.
TMinister* ReadAdviser(TStream& stream, int16_t kind, TGreatPower* owner) {
    return ReadMinisterRecord(
        stream, [](int16_t personality) { return personality == 0; },
        [kind, owner](int16_t) { return NewAdviser(kind, owner); });
}
