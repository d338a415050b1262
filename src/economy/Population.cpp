#include "economy/Population.h"

#include <algorithm>
#include <bit>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/RecordIo.h"
#include "economy/ShortMath.h"
#include "framework/Stream.h"

KV_IMPLEMENT_CLASS(TLaborPool, TObject)
KV_IMPLEMENT_CLASS(TPopulationMgr, TObject)

namespace {

// The labour grades, lowest first.
constexpr std::array<int16_t, 3> kGrades = {1, 2, 4};

// The goods skilled workers use up, in the order of their rotation.
constexpr std::array<int16_t, 3> kSkilledGoods = {kHardware, kClothing, kFurniture};

// The food a meal is served from.
struct TFood {
    int grain = 0;
    int produce = 0;
    int fish = 0;
    int livestock = 0;
    int canned = 0;
};

// The meal of `workers` served from `food`: what is left of the food, how many rations
// came from another kind of food than their own, and how many workers got nothing.
struct TMeal {
    TFood left;
    int substitutes = 0;
    int starving = 0;
};

TMeal ServeMeal(int workers, const TFood& food) {
    // Grain for half, produce and meat (fish and livestock together) for a quarter each.
    const int rations[3] = {(workers + 1) / 2, (workers + 2) / 4, workers / 4};
    const int stocks[3] = {food.grain, food.produce, food.fish + food.livestock};
    int leftover[3] = {};
    int deficit = 0;
    for (size_t i = 0; i < 3; ++i) {
        deficit += std::max(0, rations[i] - stocks[i]);
        leftover[i] = std::max(0, stocks[i] - rations[i]);
    }

    TMeal meal;
    meal.left.canned = food.canned;
    if (meal.left.canned > deficit) {
        meal.left.canned -= deficit;
        deficit = 0;
    } else {
        deficit -= meal.left.canned;
        meal.left.canned = 0;
    }
    // What canned food could not cover comes from the other kinds' leftovers.
    for (int& left : leftover) {
        const int taken = std::min(deficit, left);
        left -= taken;
        deficit -= taken;
        meal.substitutes += taken;
    }
    meal.starving = deficit;

    meal.left.grain = leftover[0];
    meal.left.produce = leftover[1];
    // The meat left is shared, livestock taking the larger half; neither kind ends with
    // more than it had, the other taking the excess.
    const int meat = leftover[2];
    meal.left.livestock = (meat + 1) / 2;
    meal.left.fish = meat / 2;
    if (meal.left.livestock > food.livestock) {
        meal.left.fish += meal.left.livestock - food.livestock;
        meal.left.livestock = food.livestock;
    } else if (meal.left.fish > food.fish) {
        meal.left.livestock += meal.left.fish - food.fish;
        meal.left.fish = food.fish;
    }
    return meal;
}

int16_t& GradeCount(TLaborPool& pool, size_t gradeIndex) {
    switch (gradeIndex) {
    case 0: return pool.fUntrained;
    case 1: return pool.fTrained;
    default: return pool.fExpert;
    }
}

// Moves up to n workers from `from` to `to`, taking the grades in `order`; false when
// `from` ran out first.
bool MoveLabor(TLaborPool& from, TLaborPool* to, int16_t n, const std::array<size_t, 3>& order) {
    int wanted = std::max<int>(0, n);
    for (const size_t grade : order) {
        int16_t& have = GradeCount(from, grade);
        const int taken = std::clamp<int>(wanted, 0, std::max<int>(0, have));
        have = Short(have - taken);
        if (to != nullptr) GradeCount(*to, grade) = Short(GradeCount(*to, grade) + taken);
        wanted -= taken;
    }
    return wanted == 0;
}

void WritePool(TStream& stream, const TLaborPool& pool) {
    stream.WriteShort(pool.fUntrained);
    stream.WriteShort(pool.fTrained);
    stream.WriteShort(pool.fExpert);
}

void ReadPool(TStream& stream, TLaborPool& pool) {
    pool.fUntrained = stream.ReadShort();
    pool.fTrained = stream.ReadShort();
    pool.fExpert = stream.ReadShort();
}

bool HasNoNegativeCount(const TLaborPool& pool) {
    return pool.fUntrained >= 0 && pool.fTrained >= 0 && pool.fExpert >= 0;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TLaborPool

void TLaborPool::WriteTo(TStream& stream) { WritePool(stream, *this); }

void TLaborPool::ReadFrom(TStream& stream) {
    TLaborPool read;
    ReadPool(stream, read);
    CheckRecord(HasNoNegativeCount(read));
    *this = read;
}

bool TLaborPool::TakeLaborUp(TLaborPool* to, int16_t n) { return MoveLabor(*this, to, n, {0, 1, 2}); }

bool TLaborPool::TakeLaborDown(TLaborPool* to, int16_t n) { return MoveLabor(*this, to, n, {2, 1, 0}); }

int16_t TLaborPool::Count(int16_t grade) const {
    switch (grade) {
    case 1: return fUntrained;
    case 2: return fTrained;
    case 4: return fExpert;
    default: return 0;
    }
}

void TLaborPool::SetCount(int16_t grade, int16_t count) {
    switch (grade) {
    case 1: fUntrained = count; break;
    case 2: fTrained = count; break;
    case 4: fExpert = count; break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------
// TPopulationMgr

void TPopulationMgr::WriteTo(TStream& stream) {
    stream.WriteShort(fWorkers);
    stream.WriteShort(fLabor);
    stream.WriteShort(fPowerBonus);
    stream.WriteShort(fGoodsTurn);
    for (const int16_t need : fNeeds) stream.WriteShort(need);
    stream.WriteLong(std::bit_cast<int32_t>(fWorkersExact));
    WritePool(stream, fTotal);
    WritePool(stream, fAvailable);
    WritePool(stream, fUsed);
}

void TPopulationMgr::ReadFrom(TStream& stream) {
    const int16_t workers = stream.ReadShort();
    const int16_t labor = stream.ReadShort();
    const int16_t powerBonus = stream.ReadShort();
    const int16_t goodsTurn = stream.ReadShort();
    std::array<int16_t, kCommodityCount> needs{};
    for (int16_t& need : needs) need = stream.ReadShort();
    // The exact worker count is the same number as the whole one, so it is taken from the
    // whole count below: a file whose exact count strayed from it comes back in step.
    stream.ReadLong();
    TLaborPool total;
    TLaborPool available;
    TLaborPool used;
    ReadPool(stream, total);
    ReadPool(stream, available);
    ReadPool(stream, used);
    CheckRecord(workers >= 0 && workers == total.Workers());
    CheckRecord(goodsTurn >= 0 && goodsTurn < static_cast<int16_t>(kSkilledGoods.size()));
    CheckRecord(HasNoNegativeCount(total) && HasNoNegativeCount(available) && HasNoNegativeCount(used));

    fWorkers = workers;
    fLabor = labor;
    fPowerBonus = powerBonus;
    fGoodsTurn = goodsTurn;
    fNeeds = needs;
    SetWorkerCount(workers);
    CopyPool(total, fTotal);
    CopyPool(available, fAvailable);
    CopyPool(used, fUsed);
}

void TPopulationMgr::Free() { delete this; }

void TPopulationMgr::Init(TCity* city) {
    fCity = city;
    fWorkers = 0;
    fWorkersExact = 0.0f;
    fTotal = TLaborPool();
    fAvailable = TLaborPool();
    fUsed = TLaborPool();
    fLabor = 0;
    fPowerBonus = 0;
    fGoodsTurn = 0;
    fNeeds.fill(0);
}

void TPopulationMgr::CopyPool(const TLaborPool& from, TLaborPool& to) {
    to.fUntrained = from.fUntrained;
    to.fTrained = from.fTrained;
    to.fExpert = from.fExpert;
}

void TPopulationMgr::SetWorkers(int16_t untrained, int16_t trained, int16_t expert) {
    fTotal.fUntrained = untrained;
    fTotal.fTrained = trained;
    fTotal.fExpert = expert;
    CopyPool(fTotal, fAvailable);
    fUsed = TLaborPool();
    SetWorkerCount(fTotal.Workers());
    fLabor = fTotal.LaborPoints();
    fGoodsTurn = 0;
}

void TPopulationMgr::ResetWorkers(int16_t n) {
    // Only the untrained are set; the worker count stays the sum of the total pool, so the
    // record reads back.
    fTotal.fUntrained = n;
    fAvailable.fUntrained = n;
    fUsed = TLaborPool();
    SetWorkerCount(fTotal.Workers());
    fLabor = n;
    fGoodsTurn = 0;
}

int16_t TPopulationMgr::UseLabor(int16_t grade, int16_t n) {
    const auto first = std::find(kGrades.begin(), kGrades.end(), grade);
    if (first == kGrades.end() || n == 0) return 0;
    int taken = 0;
    if (n < 0) {
        // Recruits sent back rejoin at the grade they were taken from.
        const size_t g = static_cast<size_t>(first - kGrades.begin());
        GradeCount(fTotal, g) = Short(GradeCount(fTotal, g) - n);
        GradeCount(fAvailable, g) = Short(GradeCount(fAvailable, g) - n);
        fLabor = Short(fLabor - grade * n);
        taken = n;
    } else {
        for (auto it = first; it != kGrades.end() && taken < n; ++it) {
            const size_t g = static_cast<size_t>(it - kGrades.begin());
            const int give = std::clamp<int>(n - taken, 0, std::max<int>(0, GradeCount(fTotal, g)));
            GradeCount(fTotal, g) = Short(GradeCount(fTotal, g) - give);
            GradeCount(fAvailable, g) = Short(GradeCount(fAvailable, g) - give);
            fLabor = Short(fLabor - *it * give);
            taken += give;
        }
    }
    SetWorkerCount(Short(fWorkers - taken));
    return Short(taken);
}

void TPopulationMgr::Eat() {
    // Those kept from work last turn are back.
    fAvailable.fUntrained = Short(fAvailable.fUntrained + fUsed.fUntrained);
    fAvailable.fTrained = Short(fAvailable.fTrained + fUsed.fTrained);
    fAvailable.fExpert = Short(fAvailable.fExpert + fUsed.fExpert);
    fUsed = TLaborPool();

    TMeal meal; // a manager without a city has no food to share out
    if (fCity != nullptr) {
        const TFood food{fCity->Stock(kGrain), fCity->Stock(kProduce), fCity->Stock(kFish),
                         fCity->Stock(kLivestock), fCity->Stock(kCannedFood)};
        meal = ServeMeal(fWorkers, food);
        fCity->fWarehouse[kGrain] = Short(meal.left.grain);
        fCity->fWarehouse[kProduce] = Short(meal.left.produce);
        fCity->fWarehouse[kFish] = Short(meal.left.fish);
        fCity->fWarehouse[kLivestock] = Short(meal.left.livestock);
        fCity->fWarehouse[kCannedFood] = Short(meal.left.canned);
        fCity->StockChanged();
    }

    // The hungry die, the least skilled first.
    TLaborPool dead;
    fTotal.TakeLaborUp(&dead, Short(meal.starving));
    const int16_t starved = dead.Workers();
    SetWorkerCount(Short(fWorkers - starved));

    // Those fed on other food than their own ration do not work this turn.
    CopyPool(fTotal, fAvailable);
    fAvailable.TakeLaborUp(&fUsed, Short(meal.substitutes));

    if (fCity != nullptr) {
        fCity->fSubstituteFed = Short(meal.substitutes);
        fCity->fStarved = starved;
    }
}

int16_t TPopulationMgr::PredictEating(int16_t* substitute, int16_t* starving) {
    TFood food;
    if (fCity != nullptr) {
        food.canned = fCity->Stock(kCannedFood);
        if (const TGreatPower* power = fCity->Power()) {
            food.grain = power->GetTransport(kGrain);
            food.produce = power->GetTransport(kProduce);
            food.fish = power->GetTransport(kFish);
            food.livestock = power->GetTransport(kLivestock);
        }
    }
    const TMeal meal = ServeMeal(fWorkers, food);
    const auto substitutes = Short(std::max(0, meal.substitutes));
    const auto hungry = Short(std::max(0, meal.starving));
    if (substitute != nullptr) *substitute = substitutes;
    if (starving != nullptr) *starving = hungry;
    return hungry;
}

bool TPopulationMgr::ConsumeGoods() {
    if (fCity == nullptr) return false;
    const int units = (fTotal.fTrained + fTotal.fExpert) / 10;
    bool shortage = false;
    for (int i = 0; i < units; ++i) {
        const int16_t good = kSkilledGoods[static_cast<size_t>(std::clamp<int16_t>(fGoodsTurn, 0, 2))];
        int16_t& stock = fCity->fWarehouse[static_cast<size_t>(good)];
        if (stock >= 1) {
            stock = Short(stock - 1);
        } else {
            stock = 0;
            shortage = true;
        }
        fGoodsTurn = Short((fGoodsTurn + 1) % static_cast<int>(kSkilledGoods.size()));
    }
    if (units > 0) fCity->StockChanged();
    return shortage;
}

void TPopulationMgr::BeginTurn(int16_t powerBonus) {
    CopyPool(fTotal, fAvailable);
    Eat();
    fPowerBonus = powerBonus;
    fLabor = Short(fAvailable.LaborPoints() + powerBonus);
}

float TPopulationMgr::GrowthRate() {
    const int n = fWorkers;
    float rate = 1.0f;
    if (n <= 9) {
        rate = 1.2f;
    } else if (n <= 14) {
        rate = 1.03f;
    } else if (n <= 19) {
        rate = 1.02f;
    } else if (n <= 29) {
        rate = 1.015f;
    } else if (n <= 39) {
        rate = 1.012f;
    } else if (n <= 59) {
        rate = 1.011f;
    } else if (n <= 79) {
        rate = 1.01f;
    } else if (n <= 399) {
        rate = 1.005f;
    } else {
        return 1.0f;
    }
    const int16_t bonus = fCity != nullptr ? fCity->fGrowthBonus : int16_t{0};
    return rate + (bonus > 19 ? 0.02f : static_cast<float>(bonus) * 0.001f);
}

void TPopulationMgr::MarkUsed(int16_t grade, int16_t n) {
    if (std::find(kGrades.begin(), kGrades.end(), grade) == kGrades.end()) return;
    fAvailable.SetCount(grade, Short(fAvailable.Count(grade) - n));
    fLabor = Short(fLabor - grade * n);
}

int16_t* TPopulationMgr::GetNeeds() {
    const TProductionOrder* newPop = fCity != nullptr ? fCity->Order(kOrderNewPop) : nullptr;
    const int n = fWorkers + (newPop != nullptr ? newPop->Quantity() : 0);
    fNeeds[kGrain] = Short((n + 1) / 2);
    fNeeds[kProduce] = Short((n + 2) / 4);
    fNeeds[kLivestock] = Short(n / 4);
    // The skilled workers' goods are no need of the meal: the city screens show only the
    // food, and town growth compares against the food entries alone.
    for (const int16_t good : kSkilledGoods) fNeeds[static_cast<size_t>(good)] = 0;
    return fNeeds.data();
}

void TPopulationMgr::AddUntrained(int16_t n) {
    if (n <= 0) return;
    fTotal.fUntrained = Short(fTotal.fUntrained + n);
    fAvailable.fUntrained = Short(fAvailable.fUntrained + n);
    SetWorkerCount(Short(fWorkers + n));
}

void TPopulationMgr::AddExpertWorkers(int16_t n) {
    if (n <= 0) return;
    fTotal.fExpert = Short(fTotal.fExpert + n);
    fAvailable.fExpert = Short(fAvailable.fExpert + n);
    SetWorkerCount(Short(fWorkers + n));
    fLabor = Short(fLabor + 4 * n);
}

void TPopulationMgr::SetWorkerCount(int16_t workers) {
    fWorkers = workers;
    fWorkersExact = static_cast<float>(workers);
}
