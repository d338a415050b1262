#pragma once
// The tile and province records of the world map and the codes stored in them.
//
// Both records are plain structs in memory; their saved form (40 bytes per tile,
// 168 bytes plus the name per province) is written field by field by the map
// manager, so the in-memory layout is free to differ (the unit list heads are real
// pointers here).

#include <cstdint>
#include <string>

class TCivUnit;
class TMilitaryUnit;

constexpr int kProvinceCount = 384;
constexpr int kProvinceNeighbourSlots = 12;
constexpr int kProvinceTileSlots = 32;
constexpr int kProvinceMarkerTiles = 2;
constexpr int kProvinceDevelopCounters = 10;
constexpr int kTileSpecialSlots = 2;

// Terrain of a tile (1 byte).
enum TTerrain : std::uint8_t {
    kTerrainOpen = 0,
    kTerrainForest = 1,
    kTerrainHills = 2,
    kTerrainMountains = 3,
    kTerrainSwamp = 4,
    kTerrainSea = 5,
    kTerrainDesert = 6, // drawn as tundra in rows 0..14 and 46..59
    kTerrainFarmland = 7,
    kTerrainNotSet = 255,
};

// Owner codes (1 byte): 0..22 a country (0..6 great powers, 7..22 minor nations),
// 23 + n the sea zone with array index n, 255 none.
constexpr std::uint8_t kFirstGreatPower = 0;
constexpr std::uint8_t kLastGreatPower = 6;
constexpr std::uint8_t kFirstMinorNation = 7;
constexpr std::uint8_t kLastCountry = 22;
constexpr std::uint8_t kFirstSeaZoneOwner = 23;
constexpr std::uint8_t kOwnerNone = 255;

// Commodity index of a tile special, or none.
constexpr std::uint8_t kNoSpecial = 255;

// Site flags of a tile (16 bits).
using TSiteFlags = std::int16_t;
constexpr TSiteFlags kSiteNationalCapital = 0x01;
constexpr TSiteFlags kSiteProvinceCapital = 0x02;
constexpr TSiteFlags kSitePort = 0x04;
constexpr TSiteFlags kSiteFort = 0x08;
constexpr TSiteFlags kSiteDepot = 0x10;
constexpr TSiteFlags kSiteCapitalCity = 0x20; // with 0x01 or 0x02: city label and sprite

// Development levels (1 byte): low nibble farm-class specials, high nibble
// mine-class specials, levels 0..3.
using TDevelopmentLevel = std::uint8_t;

// Graphic variant 0..14 of a tile, or not computed.
using TTileVariant = std::uint8_t;
constexpr TTileVariant kVariantNotComputed = 255;

// Tile markers (signed byte). A label marker stored negated is a hidden label.
using TTileMarker = std::int8_t;
constexpr TTileMarker kMarkerNone = -1;
constexpr TTileMarker kMarkerPortAnchorage = 3;
constexpr TTileMarker kMarkerFirstFleetFlag = 7; // 7 + great power, up to 13
constexpr TTileMarker kMarkerLastFleetFlag = 13;
constexpr TTileMarker kMarkerPortZoneLabel = 14;
constexpr TTileMarker kMarkerSeaZoneLabel = 16;      // label centre
constexpr TTileMarker kMarkerSeaZoneLabelWest = 18;  // side piece on the centre's NW
constexpr TTileMarker kMarkerSeaZoneLabelEast = 20;  // side piece on the centre's NE

// Border bytes carry the direction bits 1 << d and these two corner bits.
constexpr std::uint8_t kBorderCornerNE_E = 0x40;
constexpr std::uint8_t kBorderCornerE_SE = 0x80;

constexpr std::int16_t kTurnStampNotYet = 999;

// One tile of the world. Saved as 40 bytes; the offset of each field in the saved
// record is given in its comment.
struct TileRec {
    std::uint8_t fTerrain = kTerrainNotSet;       // 0: TTerrain
    std::uint8_t fArtVariant = 0;                 // 1: surf sides, sea decoration, mountain/desert art
    std::uint8_t fRiver = 0;                      // 2: river code, 0 none
    std::uint8_t fOriginalOwner = kOwnerNone;     // 3: owner code when the world was made
    std::uint8_t fOwner = kOwnerNone;             // 4: current owner code
    std::uint8_t fServiceArea = 255;              // 5: town service area, 255 none
    std::uint8_t fRailLinks = 0;                  // 6: direction bits
    std::uint8_t fCountryBorders = 0;             // 7: direction and corner bits
    std::uint8_t fProvinceBorders = 0;            // 8: direction and corner bits
    std::uint8_t fCoastSides = 0;                 // 9: land tiles: sea neighbours
    std::uint8_t fSameVariantSides = 0;           // 10: neighbours with the same fVariant
    std::uint8_t fEdgeSides = 0;                  // 11: sea: land; hills: mountains; mountains: hills
    TDevelopmentLevel fDevelopment = 0;           // 12
    std::uint8_t fProspectedBy = 0;               // 13: bit per great power
    std::uint8_t fReserved14[2] = {0, 0};         // 14: not used
    std::int32_t fOrderMask = 0;                  // 16: 0 legal target of the current order, 1 not
    std::uint8_t fCivilianPresence = 0;           // 20: bit per great power
    std::uint8_t fLabel = 255;                    // 21: map label slot, 255 none
    std::uint8_t fSpecials[kTileSpecialSlots] = {kNoSpecial, kNoSpecial}; // 22
    TTileVariant fVariant = kVariantNotComputed;  // 24
    std::uint8_t fReserved25 = 0;                 // 25: not used
    std::int16_t fProvince = -1;                  // 26: province 0..383, -1 sea
    TTileMarker fMarker = kMarkerNone;            // 28
    std::uint8_t fPendingRail = 0;                // 29: direction bits of ordered rail
    std::uint8_t fClaim = 255;                    // 30: great power with the development right
    std::uint8_t fReserved31 = 0;                 // 31: not used
    std::int16_t fReserved32 = -1;                // 32: not used
    TSiteFlags fSite = 0;                         // 34
    TCivUnit* fCivilians = nullptr;               // 36: run-time list head, saved as 0
};

// One province. Saved as 168 bytes followed by the name as a stream string.
struct ProvinceRec {
    std::uint8_t fOwner = kOwnerNone;             // 0
    std::uint8_t fOriginalOwner = kOwnerNone;     // 1
    std::uint8_t fTownLevel = 0;                  // 2: 0 none, 1 town, 2 city
    std::uint8_t fForts = 0;                      // 3
    std::int16_t fCapitalTile = -1;               // 4
    std::int16_t fTurnStamp = kTurnStampNotYet;   // 6: turn the capital joined a service area
    std::uint8_t fNeighbourCount = 0;             // 8: used entries of fNeighbours, 0..12
    std::uint8_t fReserved9 = 0;                  // 9
    std::int16_t fNeighbours[kProvinceNeighbourSlots];  // 10: -1 empty
    std::int16_t fBorderTiles[kProvinceNeighbourSlots]; // 34: -1 empty
    std::uint8_t fTileCount = 0;                  // 58: used entries of fTiles, 0..32
    std::uint8_t fReserved59 = 0;                 // 59
    std::int32_t fReserved60 = 0;                 // 60
    std::int16_t fMarkerTiles[kProvinceMarkerTiles] = {-1, -1}; // 64: army marker tiles
    std::int16_t fTiles[kProvinceTileSlots];      // 68: -1 empty
    std::int16_t fDevelopCounters[kProvinceDevelopCounters] = {}; // 132
    TMilitaryUnit* fUnits = nullptr;              // 152: run-time list head, saved as 0
    std::int32_t fValue = 0;                      // 156: computed each turn
    std::int32_t fReachMark = 0;                  // 160: inside a marked naval move range
    std::uint8_t fMarks = 0;                      // 164: bit per great power
    std::uint8_t fSpecialKinds = 0;               // 165: bit per commodity 0..7 present
    std::int8_t fLandmass = -1;                   // 166: -1 none
    std::uint8_t fReserved167 = 0;                // 167
    std::string fName;                            // 168: saved as a stream string

    ProvinceRec();
};
