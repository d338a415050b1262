#pragma once
// What world creation and the ocean need from the rest of the game: the new-game set-up
// screen, the simulation manager, the asset and view managers, the countries, diplomacy
// and the navy. Each service is one virtual operation whose default does nothing (or
// answers "none"), so the map runs on its own until those parts install their hooks.
//
// Exactly one hooks object is in use at a time; SetWorldHooks installs one (not owned)
// and null restores the do-nothing defaults.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TCivUnit;

// A stream version above every version gate of the map's saved records.
inline constexpr std::int32_t kNewestStreamVersion = 0x7FFFFFFF;

class TWorldHooks {
public:
    virtual ~TWorldHooks() = default;

    // ---- New-game set-up and the simulation manager --------------------------------
    // One progress step of the new-game screen's globe.
    virtual void AdvanceGlobe() {}
    // The simulation manager's fixed-map choice: build the fixed political map.
    virtual bool UseFixedMap() { return false; }
    // Whether province names come from the historical name lists.
    virtual bool HistoricalNames() { return false; }
    // The simulation manager re-seeds the program-wide generator after world creation.
    virtual void ReseedGameRandom() {}
    // Seconds of the clock (time(nullptr) here); tests inject their own.
    virtual std::uint32_t CurrentTime();
    // The Shift key is held.
    virtual bool IsShiftDown() { return false; }
    // Lets the player edit a generated world name ("Pick a planet").
    virtual void PickPlanetName(std::string& /*name*/) {}

    // ---- Asset manager --------------------------------------------------------------
    // A data table ("TABLE" resource) by name; false when the data pack lacks it.
    virtual bool LoadDataTable(const std::string& /*name*/, std::vector<std::uint8_t>& /*bytes*/) {
        return false;
    }

    // ---- View manager ---------------------------------------------------------------
    virtual void ShowScreen(int /*number*/) {}
    // Rebuilds what the map screens draw from: province regions, the mini-map and the
    // map-tile art strip.
    virtual void RebuildMapDrawing() {}
    // Builds the map-tile art strip when there is none yet.
    virtual void RequestMapTileArt() {}
    // A close-up map view is open, and asking it to redraw one tile.
    virtual bool MapViewOpen() { return false; }
    virtual void ShowMapTile(int /*tile*/) {}
    // Centres the open close-up map view on a tile.
    virtual void CentreMapView(int /*tile*/) {}

    // ---- Countries, diplomacy and the navy -------------------------------------------
    // The tile of a live country's capital town, -1 when it has none.
    virtual int CapitalTile(int /*country*/) { return -1; }
    // The great power played at this machine, -1 when none.
    virtual int LocalPlayer() { return -1; }
    virtual bool AtWar(int /*countryA*/, int /*countryB*/) { return false; }
    // Calls `visit` with the owner and zone id of every ship on the seas.
    virtual void ForEachShip(const std::function<void(int owner, int zoneId)>& /*visit*/) {}
    // The power has a ship in the zone that belongs to no task force.
    virtual bool HasLooseShip(int /*zoneId*/, int /*power*/) { return false; }
    // The power has a ship in the zone in an active task force on patrol (order 3 or 4).
    virtual bool HasPatrolShip(int /*zoneId*/, int /*power*/) { return false; }
    // The sea zone with this owner code (23 + index) is blockaded against the power.
    virtual bool ZoneBlockaded(int /*zoneOwnerCode*/, int /*power*/) { return false; }
    // The navy manager deletes every task force (before the zones go).
    virtual void DeleteAllTaskForces() {}

    // ---- Civilian commands -----------------------------------------------------------
    // The civilian's timed order ran out: its work takes effect (the railway, depot, port,
    // prospecting, development, fort or land rights).
    virtual void CompleteCivilianOrder(TCivUnit& /*unit*/) {}
    // The tile of the civilian selected on the map, -1 while none is.
    virtual int SelectedCivilianTile() { return -1; }

    // ---- Saved game -----------------------------------------------------------------
    // The version of the saved game being read; records test it before fields that later
    // versions added.
    virtual std::int32_t StreamVersion() { return kNewestStreamVersion; }
};

TWorldHooks& WorldHooks();
void SetWorldHooks(TWorldHooks* hooks);

// The great power played at this machine: the turn engine's while one runs, else the
// world hooks'; 0..6, or -1 for none (no game, or a value outside 0..6).
std::int16_t LocalGreatPower();
