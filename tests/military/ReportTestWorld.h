#pragma once
// A small world for the battle report and attack information tests: provinces with owners,
// names, neighbours and units, a fleet offshore, the sea zones that exist.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "military/BattleReportWorld.h"

class ReportTestWorld : public IBattleReportWorld {
public:
    int16_t localPower = 0;
    bool developer = false;
    int16_t turn = 3;
    std::map<int16_t, std::string> countryNames;
    std::map<int16_t, std::string> provinceNames;
    std::map<int16_t, int16_t> owners;
    std::map<int16_t, std::vector<int16_t>> neighbours;
    std::map<int16_t, std::vector<LandUnitView>> units;
    std::map<int16_t, OffshoreFlagship> fleets; // by province, the local power's
    std::set<int16_t> seaZones;

    int16_t LocalPower() const override { return localPower; }
    bool DeveloperMode() const override { return developer; }
    int16_t TurnNumber() const override { return turn; }
    std::string CountryName(int16_t c) const override { return Find(countryNames, c, std::string()); }
    std::string ProvinceName(int16_t p) const override { return Find(provinceNames, p, std::string()); }
    // An unlisted province gives -1 because 0 is a real answer here, being the default local
    // power.
    int16_t ProvinceOwner(int16_t p) const override { return Find(owners, p, int16_t{-1}); }
    std::vector<int16_t> Neighbours(int16_t p) const override { return Find(neighbours, p, std::vector<int16_t>()); }
    std::vector<LandUnitView> UnitsIn(int16_t p) const override {
        return Find(units, p, std::vector<LandUnitView>());
    }
    // The map has no power in its key, so another power gets a default flagship even where the
    // province has an entry.
    OffshoreFlagship FlagshipNear(int16_t power, int16_t p) const override {
        return power == localPower ? Find(fleets, p, OffshoreFlagship{}) : OffshoreFlagship{};
    }
    bool SeaZoneExists(int16_t zone) const override { return seaZones.count(zone) != 0; }

private:
    // Uses find because operator[] would insert missing keys and cannot be called on a const map.
    template <class Map, class Value>
    static Value Find(const Map& map, int16_t key, Value none) {
        const auto found = map.find(key);
        return found != map.end() ? found->second : none;
    }
};

// One side of a land battle.
class TestSide : public IBattleSide {
public:
    TestSide(int16_t owner, std::vector<LandUnitView> units) : fOwner(owner), fUnits(std::move(units)) {}
    int16_t Owner() const override { return fOwner; }
    // Returns a copy, so callers cannot alter the side.
    std::vector<LandUnitView> Units() const override { return fUnits; }

private:
    int16_t fOwner;
    std::vector<LandUnitView> fUnits;
};
