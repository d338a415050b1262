/*
 * Answers the battle reports' questions about the world from the running game's map, turn engine,
 * countries, ocean and navy manager. The one shared object holds no data of its own: its methods
 * look the game up at each call, so answers follow the current state and the object can be
 * obtained before a game is set up.
 */
#include "military/BattleReportWorld.h"

#include "economy/Country.h"
#include "services/Countries.h"
#include "services/TurnEngine.h"
#include "map/MapMgr.h"
#include "map/MapRecords.h"
#include "map/Ocean.h"
#include "map/Unit.h"

namespace {

class TGameReportWorld : public IBattleReportWorld {
public:
    // The fallback -1 fails StoreBattleReport's test for a local power of 0 or more, so no side is
    // then taken for the local player's.
    int16_t LocalPower() const override { return TurnEngine() != nullptr ? TurnEngine()->LocalPlayerPower() : int16_t{-1}; }
    bool DeveloperMode() const override { return gDeveloperMode; }
    int16_t TurnNumber() const override { return TurnEngine() != nullptr ? TurnEngine()->TurnNumber() : int16_t{0}; }

    std::string CountryName(int16_t country) const override {
        const TCountry* c = Country(country);
        return c != nullptr ? c->GetName() : std::string();
    }

    std::string ProvinceName(int16_t province) const override {
        std::string name;
        if (gMapMgr != nullptr) gMapMgr->GetProvinceName(province, name);
        return name;
    }

    int16_t ProvinceOwner(int16_t province) const override {
        const ProvinceRec* p = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
        // An owner number of kCountryCount or more is not a country and is reported as no owner.
        if (p == nullptr || p->fOwner >= kCountryCount) return -1;
        return p->fOwner;
    }

    std::vector<int16_t> Neighbours(int16_t province) const override {
        std::vector<int16_t> out;
        const ProvinceRec* p = gMapMgr != nullptr ? gMapMgr->GetProvince(province) : nullptr;
        if (p == nullptr) return out;
        for (const int16_t n : p->fNeighbours) {
            // The first negative slot ends the list: slots 12, 40, -1 give 12 and 40, and nothing
            // after the -1 is looked at.
            if (n < 0) break;
            out.push_back(n);
        }
        return out;
    }

    std::vector<LandUnitView> UnitsIn(int16_t province) const override {
        std::vector<LandUnitView> out;
        if (gMapMgr == nullptr) return out;
        // The views hold their own copies of the name and numbers, so the result stays usable
        // after the units change or are freed.
        for (const TMilitaryUnit* u = gMapMgr->FirstUnitInProvince(province); u != nullptr; u = u->NextInProvince())
            out.push_back(LandUnitView{u->Type(), u->Strength(), u->Experience(), u->Name()});
        return out;
    }

    OffshoreFlagship FlagshipNear(int16_t power, int16_t province) const override {
        const INavyMgr* navy = Services().navyMgr;
        return navy != nullptr ? navy->FlagshipNear(power, province) : OffshoreFlagship{};
    }

    bool SeaZoneExists(int16_t zone) const override { return FindZone(zone) != nullptr; }
};

} // namespace

const IBattleReportWorld& GameReportWorld() {
    // Built on the first call and kept until the program exits, so a store may hold the reference
    // for its whole life.
    static const TGameReportWorld world;
    return world;
}
