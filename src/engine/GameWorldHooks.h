#pragma once
// The world hooks of the running game: what world creation, the ocean and the map's saved
// records ask of the rest of the program, answered by the simulation manager (gSimMgr), the
// asset manager (gAssetMgr) and the saved-game reader (gStreamVersion).
//
//   UseFixedMap        the simulation manager's set-up asks for the fixed political map
//   HistoricalNames    preference word 13 of the simulation manager
//   ReseedGameRandom   the simulation manager seeds the game's random numbers again
//   CurrentTime        the seconds the simulation manager seeds from (SetSecondsSource)
//   LoadDataTable      a "TABLE" resource of the data library, read whole
//   StreamVersion      the version of the saved game being read
//   CompleteCivilianOrder, SelectedCivilianTile   the running game's civilian commands
//   ForEachShip, HasLooseShip, HasPatrolShip, DeleteAllTaskForces   the running navy
//   CapitalTile        the country's capital tile (where its shipyard launches ships)
//   AtWar, ZoneBlockaded   the diplomacy manager's wars; a zone with an enemy on patrol
//
//   RequestMapTileArt, RebuildMapDrawing   the map drawing (Services().mapDrawing)
//
// Without a simulation manager or an asset manager the answers are the do-nothing ones
// of TWorldHooks (no fixed map, no historical names, no table). The services that need
// screens, drawing, countries, diplomacy or the navy keep their do-nothing defaults
// until those parts exist.
//
// The application installs the hooks when it starts its managers and removes them when it
// frees them; a test or the headless harness installs them the same way.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "map/WorldHooks.h"

class TGameWorldHooks : public TWorldHooks {
public:
    // The globe step installed with SetGlobeStep; nothing without one.
    void AdvanceGlobe() override;
    bool UseFixedMap() override;
    bool HistoricalNames() override;
    void ReseedGameRandom() override;
    std::uint32_t CurrentTime() override;
    // False when there is no asset manager, the data library lacks the table, or the
    // table cannot be read whole; the map reports the missing table itself.
    bool LoadDataTable(const std::string& name, std::vector<std::uint8_t>& bytes) override;
    // gStreamVersion while a saved game is read (0 or more). Outside a load that variable
    // holds -1 or -2, which are not versions: a record read then is one this program wrote
    // (a snapshot or a network transfer), so the newest version is answered.
    std::int32_t StreamVersion() override;
    // The map drawing's tile art when it has none; then (RebuildMapDrawing) its province
    // regions and mini-map. Nothing without a map drawing.
    void RequestMapTileArt() override;
    void RebuildMapDrawing() override;
    // The capital tile the country keeps; -1 for no country or one without a capital.
    int CapitalTile(int country) override;
    // The diplomacy manager holds the two countries at war (false without one).
    bool AtWar(int countryA, int countryB) override;
    // A power at war with `power` patrols the sea zone of that owner code (TZone's
    // IsBlockadedAgainst); false for a code no zone has.
    bool ZoneBlockaded(int zoneOwnerCode, int power) override;
    // Nothing without civilian commands.
    void CompleteCivilianOrder(TCivUnit& unit) override;
    int SelectedCivilianTile() override;
    // The map screen while it is up (MapScreenService): whether it is, a tile redrawn, the
    // map centred.
    bool MapViewOpen() override;
    void ShowMapTile(int tile) override;
    void CentreMapView(int tile) override;
    // The turn engine's local power when it is a great power, else -1.
    int LocalPlayer() override;
    // Nothing (no ship, no task force) without a navy manager.
    void ForEachShip(const std::function<void(int owner, int zoneId)>& visit) override;
    bool HasLooseShip(int zoneId, int power) override;
    bool HasPatrolShip(int zoneId, int power) override;
    void DeleteAllTaskForces() override;
};

// The new-world screen's globe step, which AdvanceGlobe calls (null: none). The screen
// installs it; the turn engine cannot reach the screens itself.
using GlobeStep = void (*)();
void SetGlobeStep(GlobeStep step);

// Makes the program's one TGameWorldHooks the hooks in use.
void InstallGameWorldHooks();
// Puts the do-nothing hooks back when the game's are in use; other hooks stay.
void RemoveGameWorldHooks();
