#pragma once
// The workforce of a great power's city. A worker is of one labour grade: 1 untrained,
// 2 trained, 4 expert; the grade is also the labour points the worker gives in a turn.
// TPopulationMgr keeps three pools of workers: all of them (total), those free to work
// this turn (available) and those unable to work this turn (used), and the labour points
// still free this turn.
//
// At the start of a turn labour = 4 x experts + 2 x trained + untrained of the available
// pool + the power bonus, and the worker count is the three counts of the total pool
// added.

#include <array>
#include <cstdint>

#include "economy/Tables.h"
#include "framework/Object.h"

class TCity;
class TStream;

class TLaborPool : public TObject {
    KV_DECLARE_CLASS(TLaborPool)

public:
    TLaborPool() = default;

    // 3 x int16 little-endian: untrained, trained, expert.
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // Moves n workers into `to`, untrained first, then trained, then experts. When this
    // pool runs out it moves all it has, is left empty and answers false.
    virtual bool TakeLaborUp(TLaborPool* to, int16_t n);
    // The same, experts first, then trained, then untrained.
    virtual bool TakeLaborDown(TLaborPool* to, int16_t n);

    // The count of a grade (1, 2 or 4; 0 for any other value) and its setter.
    int16_t Count(int16_t grade) const;
    void SetCount(int16_t grade, int16_t count);
    int16_t Workers() const { return static_cast<int16_t>(fUntrained + fTrained + fExpert); }
    int16_t LaborPoints() const { return static_cast<int16_t>(fUntrained + 2 * fTrained + 4 * fExpert); }

    int16_t fUntrained = 0;
    int16_t fTrained = 0;
    int16_t fExpert = 0;
};

class TPopulationMgr : public TObject {
    KV_DECLARE_CLASS(TPopulationMgr)

public:
    TPopulationMgr() = default;

    // The record (76 bytes, all little-endian): workers, labour, power bonus, goods turn,
    // the 23 needs, the exact worker count (float32), then the total, available and used
    // pools.
    void WriteTo(TStream& stream) override;
    // Refuses (through the failure routine, changing nothing) a record whose counts are
    // negative, whose worker count disagrees with the total pool or whose goods turn is not
    // 0..2. The exact worker count read is not kept: it is set to the whole count.
    void ReadFrom(TStream& stream) override;
    void Free() override;

    void Init(TCity* city);

    virtual void CopyPool(const TLaborPool& from, TLaborPool& to);
    virtual void SetWorkers(int16_t untrained, int16_t trained, int16_t expert);
    virtual void ResetWorkers(int16_t n);
    // Removes n workers for good, from `grade` upward; returns the number taken.
    virtual int16_t UseLabor(int16_t grade, int16_t n);
    // The meal: rations from the warehouse, substitutes, starvation.
    virtual void Eat();
    // What the meal would do with the food the railways bring and the canned food.
    virtual int16_t PredictEating(int16_t* substitute, int16_t* starving);
    // The skilled workers' goods; true when one of them was short.
    virtual bool ConsumeGoods();
    virtual void BeginTurn(int16_t powerBonus);
    virtual float GrowthRate();
    // Workers of `grade` busy this turn (in training).
    virtual void MarkUsed(int16_t grade, int16_t n);
    virtual int16_t* GetNeeds();

    // New workers join untrained (nothing for n below 1).
    void AddUntrained(int16_t n);
    // A disbanded civilian rejoins as an expert (nothing for n below 1).
    void AddExpertWorkers(int16_t n);

    TCity* fCity = nullptr;
    // The worker count and the same number as a float; both change only together
    // (SetWorkerCount).
    int16_t fWorkers = 0;
    float fWorkersExact = 0.0f;
    TLaborPool fTotal;
    TLaborPool fAvailable;
    TLaborPool fUsed;
    int16_t fLabor = 0;
    int16_t fPowerBonus = 0;
    int16_t fGoodsTurn = 0;
    std::array<int16_t, kCommodityCount> fNeeds{};

private:
    void SetWorkerCount(int16_t workers);
};
