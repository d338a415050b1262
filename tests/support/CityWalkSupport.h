#pragma once
// What the walks through the city screen share: where to click on a building, and the
// recruiting windows' walk: the windows, a city provided for one recruit of each, and the
// counts of what the end of the turn delivers.

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "economy/City.h"
#include "economy/GreatPower.h"
#include "economy/Population.h"
#include "economy/ProductionOrder.h"
#include "screens/city/CityProductionView.h"

// The point of the building nearest the middle of its part of the city picture (searched
// every 4 pixels); {-1, -1} when the building has no part of it.
inline Point MiddleOfBuilding(const TCityProductionView& view, std::int16_t building) {
    std::vector<Point> inside;
    long sumH = 0;
    long sumV = 0;
    for (std::int16_t y = 0; y < 480; y += 4)
        for (std::int16_t x = 0; x < 640; x += 4)
            if (view.BuildingAt(Point{x, y}) == building) {
                inside.push_back(Point{x, y});
                sumH += x;
                sumV += y;
            }
    if (inside.empty()) return Point{-1, -1};
    const long n = static_cast<long>(inside.size());
    const auto distance = [&](Point r) { return std::labs(r.h * n - sumH) + std::labs(r.v * n - sumV); };
    return *std::min_element(inside.begin(), inside.end(),
                             [&](Point p, Point q) { return distance(p) < distance(q); });
}

// Each recruiting window's building and the order of its first row.
struct RecruitWindow {
    std::int16_t building;
    std::int16_t order;
};
inline constexpr RecruitWindow kRecruitWindows[] = {
    {kShipyard, kFirstShipOrder}, {kArmory, 25}, {kUniversity, kFirstCivilianOrder}};

// Enough goods, cash, labour and an expert for one ship, one land unit and one civilian of
// the first rows.
inline void ProvideForOneRecruitOfEach(TCity& city, TGreatPower& power) {
    for (const std::int16_t c : {kFabric, kLumber, kArms, kPaper}) city.SetStock(c, std::max<std::int16_t>(city.Stock(c), 10));
    power.SetCash(std::max<std::int32_t>(power.Cash(), 20000));
    TPopulationMgr* population = city.Population();
    population->fAvailable.fExpert = std::max<std::int16_t>(population->fAvailable.fExpert, 1);
    population->fTotal.fExpert = std::max<std::int16_t>(population->fTotal.fExpert, 1);
    population->fLabor = static_cast<std::int16_t>(population->fLabor + 8);
}

// What the first rows' recruits add to: the ships of the first slot's class, the army, the
// civilians of the first kind.
struct RecruitCounts {
    std::int32_t ships = 0;
    std::int32_t army = 0;
    std::int32_t civilians = 0;
};
inline RecruitCounts CountRecruits(TCity& city, TGreatPower& power) {
    const auto at = [](const auto& counts, std::int16_t i) {
        return i >= 0 && static_cast<std::size_t>(i) < counts.size() ? counts[static_cast<std::size_t>(i)] : -1;
    };
    return {at(city.fShipCounts, city.Order(kFirstShipOrder)->Product()), power.Army().GetCount(),
            at(city.fCiviliansBuilt, city.Order(kFirstCivilianOrder)->Product())};
}
