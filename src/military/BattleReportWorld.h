#pragma once
// What the battle reports and the attack information read of the running game: the local
// player, the calendar, names, provinces with their units and neighbours, the sea zones and
// the fleet offshore. GameReportWorld() answers from the running game; a test passes its
// own world.
//
// Land battles reach the reports through IBattleSide, one per stack, so the reports do not
// depend on how the army groups its units.

#include <cstdint>
#include <string>
#include <vector>

#include "services/Services.h" // OffshoreFlagship

// The generals are land unit types 27..29.
inline constexpr bool IsGeneralType(int type) { return type >= 27 && type <= 29; }

// A land unit as the reports see it.
struct LandUnitView {
    int16_t type = 0;
    int16_t strength = 0;
    int16_t experience = 0;
    std::string name;
};

// One side of a land battle: a stack's owner and its units in the order of its unit list.
class IBattleSide {
public:
    virtual ~IBattleSide() = default;
    virtual int16_t Owner() const = 0;
    virtual std::vector<LandUnitView> Units() const = 0;
};

class IBattleReportWorld {
public:
    virtual ~IBattleReportWorld() = default;
    // The great power played at this machine, -1 none.
    virtual int16_t LocalPower() const = 0;
    virtual bool DeveloperMode() const = 0;
    virtual int16_t TurnNumber() const = 0;
    // The country's current display name; empty when it does not exist.
    virtual std::string CountryName(int16_t country) const = 0;
    // Empty for a province outside 0..383.
    virtual std::string ProvinceName(int16_t province) const = 0;
    // The owning country, -1 for none or a province outside 0..383.
    virtual int16_t ProvinceOwner(int16_t province) const = 0;
    // The neighbours in slot order; empty outside 0..383.
    virtual std::vector<int16_t> Neighbours(int16_t province) const = 0;
    // The land units standing in the province, in the province's list order.
    virtual std::vector<LandUnitView> UnitsIn(int16_t province) const = 0;
    // `power`'s best flagship near the province (found false when it has no ship there).
    virtual OffshoreFlagship FlagshipNear(int16_t power, int16_t province) const = 0;
    virtual bool SeaZoneExists(int16_t zone) const = 0;
};

// The running game (the map, the simulation manager, the countries, the ocean and the navy
// manager of the services); answers as for an empty world where one of them is missing.
const IBattleReportWorld& GameReportWorld();
