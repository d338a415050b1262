#pragma once
// The defense minister: it runs the computer power's missions once a turn, its personality
// number scales the power's war, alliance and target thresholds, and its personality
// factors discount the military threat of friendly great powers. A human power's adviser
// is the plain class, personality 0 with every parameter 0.
//
// Saved record: the personality (2 bytes, little-endian); two shorts (little-endian); the
// units raised per unit type (30 x 2, big-endian); the unit weights (30 x 2, big-endian);
// the four planning parameters (4 x 2, little-endian).

#include <array>
#include <cstdint>

#include "ai/Minister.h"
#include "economy/Tables.h"

class TDefenseMinister : public TMinister {
    KV_DECLARE_CLASS(TDefenseMinister)

public:
    TDefenseMinister() = default;
    int16_t Kind() const override { return kDefenseMinisterKind; }

    void WriteFields(TStream& stream) override;
    void ReadFields(TStream& stream) override;

    // The sum over g's army units of each unit's strength / 100 (per unit, truncated).
    int16_t Score(int16_t country) override;
    // Every mission of the owner, in list order, executes once (a power without missions
    // has nothing to run).
    virtual void RunMissions();
    // The factor by which the power weighs a friendly great power's land (`land` 1) or sea
    // (0) rating.
    virtual float PersonalityFactor(int16_t land) const;

    using TUnitShorts = std::array<int16_t, kUnitTypeCount>;
    using TParameters = std::array<int16_t, 4>;
    const TUnitShorts& UnitsRaised() const { return fUnitsRaised; }
    const TUnitShorts& UnitWeights() const { return fUnitWeights; }
    const TParameters& Parameters() const { return fParameters; }

protected:
    // A personality: its number, its planning parameters, the weights of unit types 2, 4
    // and 7, and its land and sea factors.
    struct TProfile {
        int16_t personality;
        TParameters parameters;
        std::array<int16_t, 3> weights;
        float land;
        float sea;
    };
    explicit TDefenseMinister(const TProfile& profile);

    int16_t fReserved1 = 0;
    int16_t fReserved2 = 0;
    TUnitShorts fUnitsRaised{};
    TUnitShorts fUnitWeights{};
    TParameters fParameters{};
    float fLandFactor = 0.0f;
    float fSeaFactor = 0.0f;
};

class TCorvaneMinister : public TDefenseMinister {
    KV_DECLARE_CLASS(TCorvaneMinister)
public:
    TCorvaneMinister();
};

class TDorvastMinister : public TDefenseMinister {
    KV_DECLARE_CLASS(TDorvastMinister)
public:
    TDorvastMinister();
};

class TPirateMinister : public TDefenseMinister {
    KV_DECLARE_CLASS(TPirateMinister)
public:
    TPirateMinister();
};

class TDefenderMinister : public TDefenseMinister {
    KV_DECLARE_CLASS(TDefenderMinister)
public:
    TDefenderMinister();
};

class TBullyMinister : public TDefenseMinister {
    KV_DECLARE_CLASS(TBullyMinister)
public:
    TBullyMinister();
};

// The defense minister of personality 0..4; null outside.
TDefenseMinister* NewDefenseMinister(int16_t personality);
