#pragma once
// The map manager: owner of the 6480 tiles and 384 provinces of the world.
//
// The simulation manager creates one per game (ClearWorld and a saved game's
// ReadFrom, or a new world) and keeps it in gMapMgr.

#include "framework/Object.h"
#include "map/HexGeometry.h"
#include "map/MapRecords.h"

#include <cstdint>
#include <string>
#include <vector>

class TStream;

class TMapMgr : public TObject {
    KV_DECLARE_CLASS(TMapMgr)

public:
    // Bytes of one tile and of the fixed part of one province in the saved game.
    static constexpr int kSavedTileSize = 40;
    static constexpr int kSavedProvinceSize = 168;
    static constexpr int kSavedTileBlockSize = HexGrid::kTiles * kSavedTileSize; // 259,200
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

    TMapMgr() = default;
    TMapMgr(const TMapMgr&) = default;
    ~TMapMgr() override;

    // Called right after construction.
    void Init();

    // The saved record: header fields, the 6480 x 40-byte tile block, then each
    // province's 168 bytes and name. Pointer slots are written as 0.
    void WriteTo(TStream& stream) override;
    // Reads the saved record. Every count and index in it is checked; a bad record
    // stops with a stream failure (kStreamParameterError) and a short one with the
    // stream's own failure. Nothing of this map manager changes unless the whole
    // record was read and found good.
    void ReadFrom(TStream& stream) override;
    void Free() override;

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
    TileRec* GetTile(int tile);
    const TileRec* GetTile(int tile) const;
    ProvinceRec* GetProvince(int province);
    const ProvinceRec* GetProvince(int province) const;

    // The province name, empty for a province outside 0..383.
    void GetProvinceName(int province, std::string& name) const;
    void SetProvinceName(int province, const std::string& name);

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
    // the tile's owner; false without a sea neighbour.
    bool PortIsOpen(int tile) const;

    // Writes the tile block and each province's 168 bytes with a 32-byte name field
    // to the file "scenario" in the program's user data folder (or the given path),
    // replacing it only when the whole dump was written. False when the file cannot be
    // written.
    bool WriteScenarioFile(const std::string& path = {}) const;
    // Does nothing: the dump is never read back.
    void ReadScenarioFile();

private:
    // Map-tile art is built by the sprite-strip manager, which does not exist yet;
    // Init asks for it through here.
    void RequestMapTileArt();
};

// The one map manager, null when no game exists.
extern TMapMgr* gMapMgr;
