#pragma once
// The world the battle report fuzz targets read reports against: a local great power of the
// target's choice, no names, provinces or units, and sea zones 0 to 9.

#include <cstdint>
#include <string>
#include <vector>

#include "military/BattleReportWorld.h"

class FuzzReportWorld : public IBattleReportWorld {
public:
    explicit FuzzReportWorld(int16_t localPower) : fLocalPower(localPower) {}
    int16_t LocalPower() const override { return fLocalPower; }
    bool DeveloperMode() const override { return false; }
    int16_t TurnNumber() const override { return 1; }
    std::string CountryName(int16_t) const override { return {}; }
    std::string ProvinceName(int16_t) const override { return {}; }
    int16_t ProvinceOwner(int16_t) const override { return -1; }
    std::vector<int16_t> Neighbours(int16_t) const override { return {}; }
    std::vector<LandUnitView> UnitsIn(int16_t) const override { return {}; }
    OffshoreFlagship FlagshipNear(int16_t, int16_t) const override { return {}; }
    bool SeaZoneExists(int16_t zone) const override { return zone >= 0 && zone < 10; }

private:
    int16_t fLocalPower;
};
