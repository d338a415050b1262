#pragma once
// The map manager: owner of the 6480 tiles and 384 provinces of the world.
//
// The simulation manager creates one per game (ClearWorld and a saved game's
// ReadFrom, or a new world) and keeps it in gMapMgr; while it is the running game's it
// is also the turn engine's map service (IMapMgr).

#include "services/GameObjects.h"
#include "services/Services.h"
#include "services/SupplementedRecord.h"
#include "framework/Object.h"
#include "map/HexGeometry.h"
#include "map/MapRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TStream;
class TTown;
class TUnit;

class TMapMgr;
extern TMapMgr* gMapMgr;

class TMapMgr : public TObject, public IMapMgr, public IManagerSlot, public ISupplementedRecord {
    KV_DECLARE_CLASS(TMapMgr)

public:
    // Bytes of one tile and of the fixed part of one province in the saved game.
    static constexpr int kSavedTileSize = 40;
    static constexpr int kSavedProvinceSize = 168;
    static constexpr int kSavedTileBlockSize = HexGrid::kTiles * kSavedTileSize; // 259,200
    // Characters of the world name that a saved record gives back (a longer one is cut).
    static constexpr std::size_t kSavedWorldNameLimit = 32;
    // Bytes of the province name field of the "scenario" dump.
    static constexpr int kScenarioNameSize = 32;
    static constexpr int kScenarioFileSize =
        kSavedTileBlockSize + kProvinceCount * (kSavedProvinceSize + kScenarioNameSize); // 336,000

    std::int32_t fMiniMapDrawn = 0; // the sprite-strip manager has drawn the world mini-map
    std::int16_t fViewTile = 0;     // top-left tile of the close-up map view
    std::int32_t fWorldMade = 0;    // a world has been created or loaded
    std::int32_t fMaskActive = 1;   // the tiles' fOrderMask holds a mask
    std::vector<TileRec> fTiles;          // the 6480 tiles, empty until ClearWorld
    std::vector<ProvinceRec> fProvinces;  // the 384 provinces, empty until ClearWorld
    std::int32_t fAverageValue = 0; // average fValue of all provinces
    std::string fWorldName;         // the name the world was generated from
    std::int32_t fFixedMap = 0;     // the fixed political map: no east-west wrap
    std::int32_t fMapOpened = 0;    // the close-up map view has opened once
    // Run time only, not saved: the close-up map shows the minerals of every hill,
    // mountain, swamp and desert tile, prospected or not.
    std::int32_t fShowAllMinerals = 0;

    TMapMgr() = default;
    TMapMgr(const TMapMgr&) = default;
    ~TMapMgr() override;

    // Called right after construction.
    void Init();
    // Becomes gMapMgr / stops being it (IManagerSlot).
    void TakeSlot() override { gMapMgr = this; }
    void LeaveSlot() override;

    // The saved record: header fields, the 6480 x 40-byte tile block, then each
    // province's 168 bytes and name. Pointer slots are written as 0.
    void WriteTo(TStream& stream) override;
    // Reads the saved record. Every count and index in it is checked; a bad record
    // stops with a stream failure (kStreamParameterError) and a short one with the
    // stream's own failure. Nothing of this map manager changes unless the whole
    // record was read and found good. The world name is cut to kSavedWorldNameLimit.
    void ReadFrom(TStream& stream) override;
    void Free() override;
    // What the record has no room for, in the saved game's supplement (MapUnits.cpp): the
    // order of the units in each location's list, which decides who fights first in a
    // province and whose bid for a tile comes first. One part: the provinces whose lists
    // hold two units or more (a 4-byte count; each province and its count, 2 + 2 bytes,
    // then each unit as its owner and its 1-based place in the owner's army, 2 + 2 bytes),
    // then the tiles whose civilians are two or more (the same, with the place in the
    // owner's civilians). A list that does not name every unit of its location once, and
    // nothing else, refuses the load.
    void WriteSupplement(TStream& stream) override;
    void ReadSupplement(TStream& stream) override;

    // Allocates the tiles and provinces when needed and gives every record its reset
    // values.
    virtual void ClearWorld();

    // ---- World creation (MapMgrWorld.cpp) ---------------------------------------------
    // Builds a new world: the fixed political map when the simulation manager asks for
    // it, else a world generated from `worldName` (null: a random name). With `skip` set
    // (and no fixed map) the map is left empty. Completes the world with specials,
    // provinces, capitals, sea zones (handed to gOcean when there is one) and the bits
    // the map screens draw from.
    virtual void NewWorld(bool skip, const char* worldName);
    // Lays the "political.map" table onto the cleared tiles. A missing table or one that
    // breaks its rules is reported and refused (Failure); the tiles are then untouched.
    virtual void ReadPoliticalMap();
    // The art bits of a tile: surf, decorations, same-variant sides, edges, desert edges
    // and the river art frame.
    virtual void ComputeTerrainJoins(int tile);
    // Border bits of a tile; mode 0 all of them, mode 2 the country borders only.
    virtual void ComputeBorderBits(int tile, int mode);
    // The resource specials of a tile, drawn by terrain.
    virtual void AssignSpecials(int tile);
    // Gives every great power one coal and one iron special when its land has none.
    virtual void EnsureCoalAndIron();
    // Makes an empty world when none exists, and has the map drawing rebuilt when the
    // mini-map was not drawn.
    virtual void EnsureWorld();
    // The two tiles beside the province capital on which its army markers stand.
    virtual void ChooseMarkerTiles(int province);

    // Lists each province's tiles and neighbours, names it and picks its capital.
    void BuildProvinces();
    // Numbers the connected groups of land provinces (fixed map).
    void NumberLandmasses();
    void FloodLandmass(int province, int landmass);
    // The graphic variant 0..14 of a tile from its terrain, first special and site.
    int TileVariant(int tile) const;
    // The tile at the middle of a country's (or any owner code's) tiles; mode 0 moves the
    // tiles of a territory that straddles the seam to one side, mode 1 counts the west
    // part one world width further east. -1 when the owner has no tile.
    int CountryCenterTile(int owner, int mode) const;
    // The art frame of the tile's raw river code (river textures kept continuous with the
    // tile before it).
    int RiverArtCode(int tile);

    // The tile or province record, null for an index outside the map or before
    // ClearWorld.
    TileRec* GetTile(int tile) {
        return TileOnMap(tile) && !fTiles.empty() ? &fTiles[static_cast<std::size_t>(tile)] : nullptr;
    }
    const TileRec* GetTile(int tile) const {
        return TileOnMap(tile) && !fTiles.empty() ? &fTiles[static_cast<std::size_t>(tile)] : nullptr;
    }
    ProvinceRec* GetProvince(int province) {
        return province >= 0 && province < kProvinceCount && !fProvinces.empty()
                   ? &fProvinces[static_cast<std::size_t>(province)]
                   : nullptr;
    }
    const ProvinceRec* GetProvince(int province) const {
        return province >= 0 && province < kProvinceCount && !fProvinces.empty()
                   ? &fProvinces[static_cast<std::size_t>(province)]
                   : nullptr;
    }

    // The province name, empty for a province outside 0..383.
    void GetProvinceName(int province, std::string& name) const;
    void SetProvinceName(int province, const std::string& name) override;

    // The province record of a tile; null for a sea tile or a tile outside the map.
    ProvinceRec* TileProvince(int tile);
    // Head of the province's list of military units; null outside 0..383.
    TMilitaryUnit* FirstUnitInProvince(int province);

    // ---- Civilians on the map (MapUnits.cpp) --------------------------------------------
    // The first civilian on the tile owned by great power `power`; null when none (or the
    // tile is outside the map).
    TCivUnit* FindCivUnitOf(int tile, int power);
    // A civilian of `kind` stands on the tile.
    virtual bool HasCivUnitOfKind(int tile, int kind);
    // A civilian of `kind` with `order` stands on the tile.
    virtual bool HasCivUnitWithOrder(int tile, int kind, int order);
    // A tile for a new civilian of the start tile's owner: depth first from `tile` through
    // that owner's tiles (neighbours NE..NW), the first tile without a civilian of the owner
    // that is not a province capital (unless `allowProvinceCapital`); -1 when none. The
    // search keeps its own visited marks: the order mask is left as it is.
    int FindFreeTileNear(int tile, bool allowProvinceCapital);
    // Rebuilds every tile's fCivilianPresence: each civilian on an owned tile sets its
    // owner's bit on that tile and its six neighbours.
    virtual void ComputeCivilianPresence();

    // ---- Development and output of tile specials (MapQueries.cpp) ----------------------
    // Development classes: 0 farmed specials (low nibble), 1 mined ones (high nibble).
    static constexpr int kFarmClass = 0;
    static constexpr int kMineClass = 1;
    // The class's development level of the tile, 0 for a tile outside the map.
    int GetDevelopmentLevel(int tile, int devClass) const;
    // What the special in slot 0 or 1 yields at the tile's level of its class; 0 for an
    // empty slot.
    int TileSpecialOutput(int tile, int slot) const;
    // The output of the first slot holding `commodity`, else 0.
    int TileOutputOf(int tile, int commodity) const;
    // The highest development limit of `power` over the tile's specials of the class; 0
    // when it has none (or no technology manager runs).
    int MaxDevelopmentLevel(int tile, int devClass, int power) const;
    // The sea zone of the tile's first sea neighbour (NE..NW) is not blockaded against
    // the tile's owner; when it is, or there is none, the zone at the mouth of a river that
    // reaches the sea through the owner's land decides; else false.
    bool PortIsOpen(int tile) const;

    // ---- Ownership, capitals, towns, ports and sea access (MapOwnership.cpp) -----------
    // The town of the tile's owner that stands on the tile; null when the owner is no
    // great power or has no town there.
    virtual TTown* FindTown(int tile) const;
    // A tile other than hills or mountains beside the sea, or a tile whose river reaches
    // the sea or the map edge without passing a river tile of another owner.
    bool HasSeaAccess(int tile) const;
    // As HasSeaAccess, but a sea neighbour counts only when no land of another owner (or
    // of none) touches it.
    bool HasOwnSeaAccess(int tile) const;
    // The tile has a river that reaches the sea or the map edge without passing a river
    // tile of another owner.
    bool RiverReachesSeaAtHome(int tile) const;
    // A tile of the province has a port; one of them passes PortIsOpen.
    bool ProvinceHasPort(int province) const;
    bool ProvinceHasOpenPort(int province) const;
    // Coal, iron, gems or gold in either slot, or oil once that technology is released.
    bool HasMineralSpecial(int tile) const;
    // Writes the class's nibble of the tile's development levels.
    virtual void SetDevelopmentLevel(int tile, int devClass, int level);

    // Gives every tile of the province to `owner` (SetTileOwner), moves the province from
    // the old owner's country to the new one's, tells the army's owner table, gives a new
    // great power owner the notice of the conquest (not on a network client) and, on the
    // network host, tells every player.
    virtual void TransferProvince(int province, int owner);
    // The tile's owner; the country borders of the tile and its neighbours are redrawn,
    // and a depot's town passes from the old great power's list to the new one's. Nothing
    // when the owner is unchanged.
    virtual void SetTileOwner(int tile, int owner);
    // Writes the site flags, removing the port zone of an old port and creating one for a
    // new port; a national or province capital gets the city bit.
    void SetTileSite(int tile, TSiteFlags flags);
    // The tile becomes the province's capital (the only tile with the city bit); the old
    // capital's site flags are cleared and the army marker tiles chosen again.
    virtual void SetProvinceCapitalTile(int province, int tile);
    // The tile becomes a minor nation's capital on open land with no specials and no port.
    void MakeMinorCapitalTile(int tile);
    // A great power's capital city on the tile: national and province capital, port and
    // depot, its service area (farms in it start at level 1) and its port zone.
    virtual void FoundCapitalCity(int tile, int power);
    // A great power's capital province becomes a city (town level 2).
    virtual void MarkNationalCapitalProvince(int country);
    void SetProvinceTownLevel(int province, int level);
    // CountryCenterTile in mode 1.
    virtual int GetCountryCenterTile(int country) const;
    // The power gives up every development right it holds in minor nations.
    void ReleaseLandClaims(int power);

    // A depot (BuildDepot) or a port (BuildPort) on the power's tile: the town there gains
    // it, or a new town with its service area is founded; a computer-run power pays 2000
    // for a depot and 3000 for a port. In a network game the town goes to the other
    // players.
    virtual void BuildDepot(int tile, int power);
    virtual void BuildPort(int tile, int power);
    // A fort more in the province, shown on its capital tile.
    virtual void AddFort(int province);
    // A new service area on the tile and the neighbours of `owner` that are in none; a
    // province capital joining one for the first time records the turn.
    virtual void MarkServiceArea(int tile, int owner);
    // A railway between two neighbouring tiles; MarkRailPending and UnmarkRailPending set
    // and clear an ordered one.
    virtual void LayRail(int from, int to);
    void MarkRailPending(int from, int to);
    void UnmarkRailPending(int from, int to);
    // The number MarkServiceArea gives the next area (1..254, not saved): the counter's
    // value when no tile carries it, else the next free value after it.
    std::int16_t fServiceAreaCounter = 1;

    // Writes the tile block and each province's 168 bytes with a 32-byte name field
    // to the file "scenario" in the program's user data folder (or the given path),
    // replacing it only when the whole dump was written. False when the file cannot be
    // written.
    bool WriteScenarioFile(const std::string& path = {}) const;
    // Reads a dump written by WriteScenarioFile back (from "scenario" in the user data
    // folder, or the given path): the tiles and the provinces with their names. False,
    // changing nothing, when the file is missing, not a dump's size, or holds a tile or a
    // province out of range.
    bool ReadScenarioFile(const std::string& path = {});
    // The same from the dump's bytes.
    bool ReadScenarioBytes(const std::uint8_t* bytes, std::size_t size);

private:
    // Map-tile art is built by the sprite-strip manager (through the world hooks) when it
    // has none yet; Init asks for it through here.
    void RequestMapTileArt();

public:
    // ---- Countries, adjacency and province values (MapCountries.cpp) ------------------
    // The neighbour slots of one province, as NeighboursOwnedBy writes them.
    using ProvinceNeighbourList = std::array<int, kProvinceNeighbourSlots>;
    // What ProvinceStrengthFactor answers for every province.
    static constexpr int kProvinceStrengthFactor = 33;
    // The oil technology: once released, provinces count their oil; in effect for a power,
    // its prospectors, miners and developers work oil.
    static constexpr int kOilTechnology = 19;

    // b is among a's neighbours.
    bool ProvincesAdjacent(int a, int b) const;
    // The first-found tile of `neighbour` that touches `province`; -1 when they are not
    // neighbours.
    virtual int BorderTileToward(int province, int neighbour) const;
    // A province of b, or of a minor nation dependent on b, lies on a landmass that holds
    // a province of a or of a minor dependent on a. A minor is dependent on c while it is
    // c's colony or in c's empire; an independent minor stands for itself.
    virtual bool LandmassesTouch(int countryA, int countryB) const;
    // No neighbouring province is the country's, the province is not the country's with a
    // neighbour, and no sea zone has the province on its coast.
    virtual bool ProvinceUnreachable(int province, int country) const;
    // Some province of a's province list has a neighbour owned by b.
    bool CountriesBorder(int countryA, int countryB) const;
    // A neighbour of the province belongs to the country; with `withDependents` and a
    // great power, also one of a minor nation in its empire.
    bool ProvinceBordersCountry(int province, int country, bool withDependents) const;
    // When the province is the country's: its neighbours in slot order, and their number;
    // else 0.
    int NeighboursOwnedBy(int province, int country, ProvinceNeighbourList& out) const;
    // NeighboursOwnedBy; when that gives 0, `withDependents` is set and the country is a
    // great power, the first non-zero answer for a minor of its empire (in id order).
    int ProvinceNeighboursOf(int province, int country, ProvinceNeighbourList& out,
                             bool withDependents) const;
    // -1 for a province outside the map; else 1 when the army manager has an idle mobile
    // unit in the province, 0 when not (or when there is no army manager).
    virtual int ProvinceHasIdleArmy(int province) const;
    // The same for every province; the computer players scale a unit statistic by it.
    int ProvinceStrengthFactor(int /*province*/) const { return kProvinceStrengthFactor; }
    // Every province's fValue from the yield of its specials at the market's base prices,
    // its town and capital role and a tenth of each neighbour's own value; fAverageValue.
    void ComputeProvinceValues() override;
    // What a developer pays for the right to develop the tile: per special, ten times the
    // base price of a traded commodity, 5000 for gems, 2000 for gold.
    int LandPrice(int tile) const;

    // ---- What the map screens ask (MapArt.cpp) -----------------------------------------
    // EnsureWorld, then the map screen for the great power played at this machine.
    void OpenMapScreen() override;
    // Every tile's label slot becomes none.
    virtual void ClearTileLabels();
    // The Shift / Alt key is held.
    virtual bool IsShiftDown() const;
    virtual bool IsAltDown() const;
    // The markers of every province's marker tiles and border tiles become none.
    void ClearProvinceMarkers();
    // Writes the tile's marker and, while a close-up map view is open, centres it on the
    // tile.
    void SetTileMarker(int tile, int marker);

    // Offsets into the map art strips (tile art in steps of 64 pixels); 0 for a tile
    // outside the map or a value outside the tables.
    virtual int TerrainArtFrame(int tile) const;
    virtual int TerrainArtFrameAlt(int tile) const;
    virtual int JoinArtFrame(int tile) const;
    virtual int CoastArtFrame(int tile) const;
    // The shore piece of corner 1..6 of a sea tile: which of the corner's two land sides
    // (coast bits) are set picks one of three pieces, the corner's surf bit their look.
    // 0 when neither side is land or the corner is outside 1..6.
    virtual int CoastCornerArtFrame(int coastBits, int corner, bool joined) const;
    // The same corner where a river meets the sea: the river-mouth pieces; the second look
    // of the mouths entered from the east or west (codes 53 and 57) has a piece of its own.
    virtual int RiverMouthArtFrame(int coastBits, int corner, int riverCode) const;
    // The two coast bits of a corner 1..6 (0 outside): the sides on either side of it.
    static int CornerSides(int corner);
    // Position 0 answers the rail pattern itself; position 1..6 the piece 0..3 that the
    // pattern's two direction bits beside that position ask for.
    virtual int RailPiece(int pattern, int position) const;
    virtual int RailArtOffset(int pattern, int position, bool flag) const;
    virtual int RailArtOffsetAlt(int pattern, int position, int code) const;
    virtual int CitySpriteOffset(int tile) const;
    // Needs the tile's town for a depot without a port.
    virtual int PortSpriteOffset(int tile);
    virtual int FortSpriteOffset(int level) const;
    virtual int ScaledBy36(int n) const;
    virtual int CountryColorBase(int country) const;
    // A land unit's sprite, or a civilian kind's sprite slot, standing or at work.
    virtual int UnitSpriteOffset(int kindOrType, bool military, bool working) const;
    virtual int UnitSpriteOffsetOf(const TUnit& unit) const;
    // n taken as a signed byte, times 16.
    virtual int ScaledBy16(int n) const;
    virtual int SiteLabelSpriteOffset(int tile) const;

    // ---- Order masks (MapMasks.cpp) -------------------------------------------------------
    // Each mask operation writes every tile's fOrderMask (0 a legal target of the order, 1
    // not) and sets fMaskActive. A technology in effect for the unit's owner widens a mask:
    // 19 (oil) lets prospectors, miners and developers work oil, 6, 12 and 23 open swamp,
    // hills and mountains to railways and engineers.
    static constexpr int kStackSlots = 6;

    // The country's tiles.
    virtual void MaskForeignTiles(int country);
    // The tile of the civilian selected on the map, unless it has a depot; nothing changes
    // while none is selected.
    virtual void MaskSelectedUnitTile();
    // The country's tiles other than hills, mountains and swamp that have sea access of
    // their own.
    virtual void MaskCitySites(int country);
    // Every tile legal; no mask active.
    virtual void ClearOrderMask();
    // Where a civilian may go: its tile owner's land; a prospector or developer standing on
    // a capital or port site (at home, one whose town has a port) may also sail to the
    // capitals of minor nations at peace with its owner and to its owner's port towns.
    virtual void MaskCivilianMoves(const TUnit& unit);
    // Where a stack may go: its own tile and each neighbour of its position (its location
    // at step 0, else route entry step - 1) owned by its country or by a country at war
    // with it. The unit is the last filled slot; with none, nothing changes.
    virtual void MaskStackMoves(const std::array<TMilitaryUnit*, kStackSlots>& slots, int step);
    // Tiles of the unit's land not yet prospected by its owner, of a prospectable kind.
    virtual void MaskProspectorTargets(const TUnit& unit);
    // In a minor nation: its unclaimed tiles (not the national capital) with cotton, wool or
    // timber, or a mineral the unit's owner prospected there.
    virtual void MaskDeveloperTargets(const TUnit& unit);
    // The owner's own and claimed tiles, prospected by someone, whose mine level is below
    // the owner's limit for their mineable specials.
    virtual void MaskMinerTargets(const TUnit& unit);
    // The sea beside each of the owner's ports (in the port's service area), below the
    // owner's limit for fish.
    virtual void MaskFishermanTargets(const TUnit& unit);
    // The owner's own and claimed tiles whose farm level is below the owner's limit for the
    // specials this kind improves (on claimed land only those usable there).
    virtual void MaskImproverTargets(const TUnit& unit);
    // From a tile of rail terrain: each neighbour of rail terrain in the owner's land that
    // the tile has no rail link to yet.
    virtual void MaskRailTargets(const TUnit& unit);
    // As MaskRailTargets on the engineer's terrain, and the engineer's own tile while it is
    // in no service area or its province has fewer than three forts.
    virtual void MaskEngineerTargets(const TUnit& unit);

private:
    // Every tile's mask = value; the mask becomes active.
    void FillOrderMask(std::int32_t value);
    void OpenTile(int tile);
    // Rail or engineer masks: neighbours of `unit`'s tile along `terrainOk`.
    void MaskRailNeighbours(const TUnit& unit, const std::array<bool, 8>& terrain);
};

// The one map manager, null when no game exists.
extern TMapMgr* gMapMgr;
