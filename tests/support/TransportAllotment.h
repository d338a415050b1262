#pragma once
// A great power's transport allotment, and the first allotment a power's interior minister
// makes from its supply once its capital is established.

#include <algorithm>
#include <array>
#include <cstdint>

#include "economy/GreatPower.h"
#include "economy/Tables.h"

using Allotment = std::array<int16_t, kCommodityCount>;

inline Allotment AllotmentOf(const TGreatPower& power) {
    Allotment allotment{};
    for (int16_t c = 0; c < kCommodityCount; ++c) allotment[static_cast<std::size_t>(c)] = power.GetTransport(c);
    return allotment;
}

// Each commodity of the order (the foods, then timber, coal, iron, cotton, wool, horses) up
// to its supply while rail capacity is free; nothing of the rest.
inline Allotment FirstAllotmentOf(const TGreatPower& power) {
    constexpr std::array<int16_t, 10> kOrder = {kGrain, kProduce, kLivestock, kFish,   kTimber,
                                                kCoal,  kIron,    kCotton,    kWool,   kHorses};
    Allotment expected{};
    int32_t free = power.TransportCapacity();
    for (const int16_t c : kOrder) {
        if (free <= 0) break;
        expected[static_cast<std::size_t>(c)] = static_cast<int16_t>(std::min<int32_t>(power.Supply(c), free));
        free -= expected[static_cast<std::size_t>(c)];
    }
    return expected;
}
