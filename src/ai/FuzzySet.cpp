/*
 * Picks one of a set's trapezoid terms for a number by a weighted random draw. AddTerm allocates
 * the terms and the set owns them until FreeTerms. Choose takes each term's membership as its
 * weight, scales the weights to a sum of 1 and spends a roll along them in the order the terms
 * were added, numbering them from 0.
 */
#include "ai/FuzzySet.h"

#include "framework/Random.h"

void TFuzzyVar::Set(float a, float b, float c, float d) {
    fA = a;
    fB = b;
    fC = c;
    fD = d;
}

float TFuzzyVar::Membership(float value) const {
    if (value <= fA) return 0.0f;
    // Here fA < value < fB, so the divisor is above 0. With points 0, 10, 20, 40 a value of 5
    // gives 0.5.
    if (value < fB) return (value - fA) / (fB - fA);
    if (value <= fC) return 1.0f;
    if (value < fD) return (fD - value) / (fD - fC);
    return 0.0f;
}

TFuzzySet::~TFuzzySet() { FreeTerms(); }

void TFuzzySet::FreeTerms() {
    for (TFuzzyVar*& term : fTerms) {
        FreeObject(term);
        term = nullptr;
    }
    fCount = 0;
}

void TFuzzySet::Clear() {
    fCount = 0;
    fTerms.fill(nullptr);
}

int32_t TFuzzySet::AddTerm(float a, float b, float c, float d) {
    if (fCount >= kMaxTerms) return fCount;
    auto* term = new TFuzzyVar();
    term->Set(a, b, c, d);
    fTerms[static_cast<size_t>(fCount)] = term;
    return ++fCount;
}

int32_t TFuzzySet::Choose(float value) const {
    // Unused positions weigh 0, so a roll that rounding leaves above the last weight walks
    // through them and chooses nothing.
    std::array<float, kMaxTerms> weights{};
    long double sum = 0.0L;
    for (int32_t i = 0; i < fCount; ++i) {
        weights[static_cast<size_t>(i)] = fTerms[static_cast<size_t>(i)]->Membership(value);
        sum += weights[static_cast<size_t>(i)];
    }
    if (sum == 0.0L) return -1;
    const auto scale = static_cast<float>(1.0L / sum);
    for (float& weight : weights) weight *= scale;

    // The roll runs from 0 to 16383/16384. With weights 0.25 and 0.75 a roll of 0.5 passes term 0,
    // leaves 0.25 and stops at term 1.
    float roll = static_cast<float>(GameRandom() & 0x3FFF) / 16384.0f;
    int32_t i = 0;
    // The bound is tested before the weight is read.
    while (i < kMaxTerms && roll > weights[static_cast<size_t>(i)]) {
        roll -= weights[static_cast<size_t>(i)];
        ++i;
    }
    return i < kMaxTerms ? i : -1;
}

void TFuzzySet::Free() {
    FreeTerms();
    TObject::Free();
}
