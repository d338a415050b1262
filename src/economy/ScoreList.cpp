/*
 * Keeps id and score pairs in a sorted list, where Add hands each record to InsertSorted and
 * Compare supplies the order.
 */
#include "economy/ScoreList.h"

#include <cstring>

#include "framework/Random.h"

namespace {

struct ScoreRecord {
    int16_t id;
    int16_t score;
};
static_assert(sizeof(ScoreRecord) == 4);

ScoreRecord Load(const void* record) {
    // Copying the bytes out avoids relying on the alignment of the list's storage.
    ScoreRecord r{};
    std::memcpy(&r, record, sizeof r);
    return r;
}

} // namespace

TScoreList::TScoreList() { SetRecordSize(sizeof(ScoreRecord)); }

void TScoreList::Add(int16_t id, int16_t score) {
    const ScoreRecord record{id, score};
    InsertSorted(&record);
}

int16_t TScoreList::IdAt(int32_t i) const {
    // At counts from 1, so position 0 asks for record 1.
    const void* record = At(i + 1);
    return record != nullptr ? Load(record).id : int16_t{-1};
}

int16_t TScoreList::ScoreAt(int32_t i) const {
    const void* record = At(i + 1);
    return record != nullptr ? Load(record).score : int16_t{0};
}

int16_t TScoreList::Compare(const void* a, const void* b) {
    const int16_t left = Load(a).score;
    const int16_t right = Load(b).score;
    if (left > right) return 1;
    if (left < right) return -1;
    // Never 0, so equal scores are not reported as duplicates.
    return (GameRandom() & 1) != 0 ? 1 : -1;
}
