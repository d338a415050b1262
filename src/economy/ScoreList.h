#pragma once
// A sorted list of {id int16, score int16} records in ascending order of score. Equal
// scores are ordered by a coin toss from the game's random numbers at each comparison, so
// they end up in random order. The computer players rank provinces with it, the diplomacy
// manager countries by relation.

#include <cstdint>

#include "framework/Lists.h"

class TScoreList : public TSortedPtrList {
public:
    TScoreList();
    // Inserts the record before the first one whose score is not lower (ties at random).
    void Add(int16_t id, int16_t score);
    // The record at 0-based position i; -1 and 0 outside the list.
    int16_t IdAt(int32_t i) const;
    int16_t ScoreAt(int32_t i) const;
    // 1 when a's score is higher, -1 when lower, and 1 or -1 at random on a tie.
    int16_t Compare(const void* a, const void* b) override;
};
