// The orders that turn goods into goods in a city building (item orders and fabric), and
// the two that spend lumber and steel on the city itself: rail transport capacity and the
// expansion of a building.

#include <algorithm>

#include "economy/GreatPower.h"
#include "economy/ProductionOrder.h"
#include "economy/ShortMath.h"

namespace {

// How `wanted` units of each of two interchangeable goods are taken from pools a and b:
// a pool that is short gives what it has and the other makes up the rest.
struct TSplit {
    int16_t a;
    int16_t b;
};

// Both shares always add up to 2 * wanted, and a negative pool counts as empty. With wanted 5 and
// pools of 3 and 20 the split is 3 and 7. The share that makes up the rest is not checked against
// its pool, so the caller must know that the two pools together cover 2 * wanted.
TSplit SplitBetween(int16_t wanted, int16_t poolA, int16_t poolB) {
    const auto a = std::max<int16_t>(poolA, 0);
    const auto b = std::max<int16_t>(poolB, 0);
    if (a < wanted) return {a, Short(2 * wanted - a)};
    if (b < wanted) return {Short(2 * wanted - b), b};
    return {wanted, wanted};
}

} // namespace

// --- TItemOrder -------------------------------------------------------------------------------

void TItemOrder::InitItem(TCity* city, int16_t product, int16_t input1, int16_t input2, int16_t building) {
    Init(city, product);
    fStanding = 0;
    fInput1 = input1;
    fInput2 = input2;
    fBuilding = building;
}

// What the order already uses is added back, so the result is a new total and not an increase.
// With 4 capacity left, 6 labor free and a quantity of 3, capacity allows 7 and labor 6 / 2 + 3 =
// 6, so labor is the limit. On a tie fLimitFactor stays at capacity.
int16_t TItemOrder::CapacityAndLaborLimit() {
    int16_t result = Short(fCity->CapacityLeft(fBuilding) + fQuantity);
    fLimitFactor = kLimitCapacity;
    const int16_t labor = Short(fPopulation->fLabor / 2 + fQuantity);
    if (labor < result) {
        result = labor;
        fLimitFactor = kLimitLabor;
    }
    return result;
}

int16_t TItemOrder::GetMaxQuantity() {
    int16_t result = CapacityAndLaborLimit();
    // Goods already held count along with the stock, because a changed order can use them again.
    const int have1 = Held(fInput1) + fCity->Stock(fInput1);
    const int have2 = Held(fInput2) + fCity->Stock(fInput2);
    // With a single input each unit takes two of it; with two inputs it takes one of each, so the
    // scarcer decides.
    const int16_t materials = fInput2 == kNoInput ? Short(have1 / 2) : Short(std::min(have1, have2));
    if (materials < result) {
        result = materials;
        fLimitFactor = kLimitMaterials;
    }
    return result;
}

// d is the change in quantity. A negative d gives back two labor and one capacity for each unit
// dropped.
void TItemOrder::TakeLaborAndCapacity(int16_t d) {
    fPopulation->fLabor = Short(fPopulation->fLabor - 2 * d);
    fHeldLabor = Short(fHeldLabor + 2 * d);
    fCity->AddCapacityLeft(fBuilding, Short(-d));
}

// A refused n changes neither the quantity nor the goods held. Only the difference is moved: going
// from 5 to 3 on a single input gives d = -2 and a hold of -4.
bool TItemOrder::SetQuantity(int16_t n) {
    if (n < 0 || n > GetMaxQuantity()) return false;
    const auto d = Short(n - fQuantity);
    if (fInput2 == kNoInput) {
        HoldGoods(fInput1, Short(2 * d));
    } else {
        HoldGoods(fInput1, d);
        HoldGoods(fInput2, d);
    }
    TakeLaborAndCapacity(d);
    fStanding = n;
    fQuantity = n;
    QuantityChanged();
    return true;
}

// The capacity the order used is given back here, so it can be used again, and fQuantity is left
// standing.
void TItemOrder::Complete() {
    const int16_t q = fQuantity;
    fCity->AddCapacityLeft(fBuilding, q);
    fCity->AddStock(fProduct, q);
    fCity->fProductionIndex += q;
    fTotalMade += q;
    ClearHeld();
}

void TItemOrder::Reapply() {
    const int16_t standing = fStanding;
    const int16_t most = GetMaxQuantity();
    // This has to be decided before SetQuantity, whose own limit check writes fLimitFactor again.
    const bool shortOfMaterials = most < standing && fLimitFactor == kLimitMaterials;
    // From zero, SetQuantity takes goods, labor and capacity for the full amount and not for a
    // difference.
    fQuantity = 0;
    SetQuantity(shortOfMaterials ? most : standing);
    // SetQuantity has overwritten fStanding with the reduced figure. With a standing order of 8
    // and materials for 5, the quantity becomes 5 while 8 is kept for the next time.
    fStanding = standing;
    QuantityChanged();
}

void TItemOrder::GetRequirements(TRequirements& requirements, int16_t n) {
    ClearRequirements(requirements);
    // Amounts are added, so an order naming the same good as both inputs would ask for the sum. An
    // input that is no commodity gets no entry, which also keeps it from being used as an index.
    auto add = [&](int16_t input, int amount) {
        if (IsCommodity(input)) requirements[static_cast<size_t>(input)] = Short(requirements[static_cast<size_t>(input)] + amount);
    };
    if (fInput2 == kNoInput) {
        add(fInput1, 2 * n);
    } else {
        add(fInput1, n);
        add(fInput2, n);
    }
    requirements[kRequirementLabor] = Short(2 * n);
}

// --- TOrItemOrder: fabric from either fibre -----------------------------------------------------

void TOrItemOrder::InitOrItem(TCity* city, int16_t product, int16_t input1, int16_t input2, int16_t building) {
    InitItem(city, product, input1, input2, building);
}

// Only the total of both fibres matters, two for each unit in any mix: 3 of one and 4 of the other
// allow 3 units.
int16_t TOrItemOrder::GetMaxQuantity() {
    int16_t result = CapacityAndLaborLimit();
    const int fibre = Held(fInput1) + Held(fInput2) + fCity->Stock(fInput1) + fCity->Stock(fInput2);
    const auto materials = Short(fibre / 2);
    if (materials < result) {
        result = materials;
        fLimitFactor = kLimitMaterials;
    }
    return result;
}

bool TOrItemOrder::SetQuantity(int16_t n) {
    if (n < 0 || n > GetMaxQuantity()) return false;
    const auto d = Short(n - fQuantity);
    // A raise is split over the stocks, a cut over what is held. Raising by 4 with stocks of 3 and
    // 10 takes 3 and 5; cutting by 2 after that returns 2 of each and leaves 1 and 3 held.
    if (d >= 0) {
        const TSplit take = SplitBetween(d, fCity->Stock(fInput1), fCity->Stock(fInput2));
        HoldGoods(fInput1, take.a);
        HoldGoods(fInput2, take.b);
    } else {
        const TSplit back = SplitBetween(Short(-d), Held(fInput1), Held(fInput2));
        HoldGoods(fInput1, Short(-back.a));
        HoldGoods(fInput2, Short(-back.b));
    }
    TakeLaborAndCapacity(d);
    fStanding = n;
    fQuantity = n;
    QuantityChanged();
    return true;
}

// --- TCapacityOrder: rail transport capacity ---------------------------------------------------

void TCapacityOrder::InitCapacity(TCity* city, int16_t product, int16_t input1, int16_t input2, int16_t building) {
    InitItem(city, product, input1, input2, building);
}

// The railyard capacity the quantity took stays spent.
void TCapacityOrder::Complete() {
    const int16_t q = fQuantity;
    if (q > 0) {
        TGreatPower* power = fCity->Power();
        // For the railyard the gain goes to the power's transport capacity; any other product is
        // taken as a building whose level rises.
        if (fProduct == kRailyard) {
            if (power != nullptr) power->SetTransportCapacity(Short(power->TransportCapacity() + q));
        } else {
            fCity->SetBuildingLevel(fProduct, Short(fCity->GetBuildingLevel(fProduct) + q));
        }
    }
    // Clearing the standing quantity makes this a one-time order, so Reapply would ask for zero.
    fStanding = 0;
    fQuantity = 0;
    ClearHeld();
    QuantityChanged();
}

// --- TExpansionOrder: levels of a factory building ------------------------------------------------

void TExpansionOrder::InitExpansion(TCity* city, int16_t product, int16_t input1, int16_t input2,
                                   int16_t building) {
    InitItem(city, product, input1, input2, building);
}

// Neither labor nor building capacity limits an expansion. Each level takes one of both inputs, so
// 6 and 4 available allow 4 levels.
int16_t TExpansionOrder::GetMaxQuantity() {
    fLimitFactor = kLimitMaterials;
    return Short(std::min(Held(fInput1) + fCity->Stock(fInput1), Held(fInput2) + fCity->Stock(fInput2)));
}

// TakeLaborAndCapacity is left out, in step with GetMaxQuantity, which does not check labor or
// capacity either.
bool TExpansionOrder::SetQuantity(int16_t n) {
    if (n < 0 || n > GetMaxQuantity()) return false;
    const auto d = Short(n - fQuantity);
    HoldGoods(fInput1, d);
    HoldGoods(fInput2, d);
    fStanding = n;
    fQuantity = n;
    QuantityChanged();
    return true;
}

void TExpansionOrder::Complete() {
    const int16_t q = fQuantity;
    // fProduct names a building here, not a good, so the result goes into its level and not into
    // stock.
    if (q > 0) fCity->SetBuildingLevel(fProduct, Short(fCity->GetBuildingLevel(fProduct) + q));
    fStanding = 0;
    fQuantity = 0;
    ClearHeld();
    QuantityChanged();
}

// No labor is entered, as SetQuantity takes none.
void TExpansionOrder::GetRequirements(TRequirements& requirements, int16_t n) {
    ClearRequirements(requirements);
    if (IsCommodity(fInput1)) requirements[static_cast<size_t>(fInput1)] = n;
    if (IsCommodity(fInput2)) requirements[static_cast<size_t>(fInput2)] = n;
}
