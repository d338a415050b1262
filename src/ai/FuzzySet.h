#pragma once
// A small fuzzy-logic facility: a set of up to ten overlapping trapezoid terms turns a
// number into one of them, drawn at random in proportion to how well the number fits each
// term. The city interior minister classifies its power's cash into treasury moods with
// one. Neither class is saved: the owner rebuilds its set when it is initialised.

#include <array>
#include <cstdint>

#include "framework/Object.h"

// A trapezoid membership function a <= b <= c <= d: 0 up to a, rising to 1 at b, 1 up to
// c, falling to 0 at d.
class TFuzzyVar : public TObject {
public:
    TFuzzyVar() = default;

    void Set(float a, float b, float c, float d);
    // The membership degree of the value. The first test is v <= a, so a vertical left
    // edge (a = b) gives 0 exactly at a and 1 just above it; c = d gives 1 at c, 0 above.
    float Membership(float value) const;
    float Membership(int32_t value) const { return Membership(static_cast<float>(value)); }

private:
    float fA = 0.0f;
    float fB = 0.0f;
    float fC = 0.0f;
    float fD = 0.0f;
};

class TFuzzySet : public TObject {
public:
    static constexpr int32_t kMaxTerms = 10;

    TFuzzySet() = default;
    TFuzzySet(const TFuzzySet&) = delete;
    TFuzzySet& operator=(const TFuzzySet&) = delete;
    ~TFuzzySet() override;

    // Forgets the terms without freeing them (for a new, empty set).
    void Clear();
    // Appends a term with these points and returns the new term count; a set that is full
    // keeps its ten terms and returns 10.
    int32_t AddTerm(float a, float b, float c, float d);
    // The number of a term drawn in proportion to the value's membership in each (the
    // roll comes from the game's generator), or -1 when the value belongs to no term or
    // the roll rounds past the last weight.
    int32_t Choose(float value) const;
    int32_t Count() const { return fCount; }
    // Frees every term, then the set.
    void Free() override;

private:
    void FreeTerms();

    int32_t fCount = 0;
    std::array<TFuzzyVar*, kMaxTerms> fTerms{}; // owned
};
