/*
 * Answers the world code's questions about the running game by looking up the manager or service
 * concerned at each call. Where a needed manager is missing the answer is mostly neutral: false,
 * -1 or no action. The class adds no fields, so the answers follow whichever game the globals
 * hold; the globe step sits beside it in a file variable. Installing makes the one instance
 * current, and removal recognises it by address.
 */
#include "engine/GameWorldHooks.h"

#include "economy/Country.h"
#include "economy/DiplomacyMgr.h"
#include "services/AssetService.h"
#include "services/MapDrawing.h"
#include "services/MapScreen.h"
#include "services/Services.h"
#include "services/Preferences.h"
#include "services/TurnEngine.h"
#include "engine/SimMgr.h"
#include "map/CivMgr.h"
#include "map/Ocean.h"
#include "map/Unit.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"

namespace {

TGameWorldHooks gGameWorldHooks;
GlobeStep gGlobeStep = nullptr;

} // namespace

void SetGlobeStep(GlobeStep step) { gGlobeStep = step; }

void TGameWorldHooks::AdvanceGlobe() {
    if (gGlobeStep) gGlobeStep();
}

bool TGameWorldHooks::UseFixedMap() { return gSimMgr != nullptr && gSimMgr->fUseFixedMap != 0; }

bool TGameWorldHooks::HistoricalNames() {
    return gSimMgr != nullptr && gSimMgr->fPrefs[kPrefHistoricalNames] != 0;
}

void TGameWorldHooks::ReseedGameRandom() {
    if (gSimMgr != nullptr) {
        gSimMgr->SeedRandom();
    }
}

std::uint32_t TGameWorldHooks::CurrentTime() { return CurrentSeconds(); }

bool TGameWorldHooks::LoadDataTable(const std::string& name, std::vector<std::uint8_t>& bytes) {
    return ReadDataTable(name, bytes);
}

std::int32_t TGameWorldHooks::StreamVersion() {
    return gStreamVersion >= 0 ? gStreamVersion : kNewestStreamVersion;
}

void TGameWorldHooks::RequestMapTileArt() {
    if (IMapDrawing* drawing = Services().mapDrawing) drawing->RequestTileArt();
}

void TGameWorldHooks::RebuildMapDrawing() {
    if (IMapDrawing* drawing = Services().mapDrawing) drawing->RebuildMapDrawing();
}

void InstallGameWorldHooks() { SetWorldHooks(&gGameWorldHooks); }

void RemoveGameWorldHooks() {
    if (&WorldHooks() == &gGameWorldHooks) {
        SetWorldHooks(nullptr);
    }
}

int TGameWorldHooks::CapitalTile(int country) {
    const TCountry* live = Country(country);
    // Every negative tile becomes -1, so callers have one value to test for "no capital".
    return live != nullptr && live->CapitalTile() >= 0 ? static_cast<int>(live->CapitalTile()) : -1;
}

bool TGameWorldHooks::AtWar(int countryA, int countryB) {
    // The ids are tested before the casts, since narrowing to 16 bits would turn 65537 into 1.
    if (!IsCountryId(countryA) || !IsCountryId(countryB)) return false;
    return CountriesAtWar(static_cast<int16_t>(countryA), static_cast<int16_t>(countryB));
}

bool TGameWorldHooks::ZoneBlockaded(int zoneOwnerCode, int power) {
    const int n = SeaZoneNumber(zoneOwnerCode);
    // The code comes from the caller, so the zone number is held to 0 up to the list's size before
    // it is used as an index.
    if (gOcean == nullptr || n < 0 || n >= static_cast<int>(gOcean->fZones.size())) return false;
    return gOcean->fZones[static_cast<size_t>(n)]->IsBlockadedAgainst(power);
}

void TGameWorldHooks::CompleteCivilianOrder(TCivUnit& unit) {
    if (TCivMgr* civilians = CivMgr()) civilians->CompleteOrder(unit);
}

int TGameWorldHooks::SelectedCivilianTile() {
    const TCivMgr* civilians = CivMgr();
    const TCivUnit* unit = civilians != nullptr ? civilians->Selected() : nullptr;
    return unit != nullptr ? unit->Location() : -1;
}

bool TGameWorldHooks::MapViewOpen() { return MapScreenService().IsOpen(); }

void TGameWorldHooks::ShowMapTile(int tile) { MapScreenService().RedrawMapTile(static_cast<std::int16_t>(tile)); }

void TGameWorldHooks::CentreMapView(int tile) { MapScreenService().CenterMapOn(static_cast<std::int16_t>(tile)); }

int TGameWorldHooks::LocalPlayer() {
    const ITurnEngine* engine = TurnEngine();
    const int power = engine != nullptr ? engine->LocalPlayerPower() : -1;
    // Powers above kLastGreatPower are also answered with -1.
    return power >= 0 && power <= kLastGreatPower ? power : -1;
}

void TGameWorldHooks::ForEachShip(const std::function<void(int owner, int zoneId)>& visit) {
    if (gNavyMgr == nullptr) return;
    // The next link is read after the visit, so a visitor must not delete the ship it is given.
    // The ship list is walked only while a navy manager exists.
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext) visit(s->fOwner, GetZoneId(s->fZone));
}

bool TGameWorldHooks::HasLooseShip(int zoneId, int power) {
    if (gNavyMgr == nullptr) return false;
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext) {
        // Loose means belonging to no task force; a ship in a force that is not listed does not
        // count here, nor does HasPatrolShip accept it.
        if (s->fOwner == power && s->fTaskForce == nullptr && GetZoneId(s->fZone) == zoneId) return true;
    }
    return false;
}

bool TGameWorldHooks::HasPatrolShip(int zoneId, int power) {
    if (gNavyMgr == nullptr) return false;
    for (const TShip* s = gShipList; s != nullptr; s = s->fNext) {
        const TTaskForce* force = s->fTaskForce;
        // Only a task force on the navy's list is active.
        if (s->fOwner == power && force != nullptr && force->fListed && GetZoneId(s->fZone) == zoneId &&
            (force->fOrder == kOrderPatrol || force->fOrder == kOrderPatrolThisTurn)) {
            return true;
        }
    }
    return false;
}

void TGameWorldHooks::DeleteAllTaskForces() {
    if (gNavyMgr != nullptr) gNavyMgr->DeleteAllTaskForces();
}
