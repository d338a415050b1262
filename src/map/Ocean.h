#pragma once
// Sea zones, port zones and the ocean.
//
// Ships do not move tile by tile: the sea is divided into named sea zones, and every
// national capital's harbour is a small port zone of its own. Every sea tile's owner code
// is 23 + n for the sea zone with array index n (255: no zone). All zones and port zones
// hang on one global list (newest first) and carry a unique id, by which the navy and the
// computer players store them. The ocean (gOcean) owns the sea zones in an array, the
// border segments the ocean map draws, and the port zones on the list.
//
// Services of the navy, diplomacy, the countries and the map view are reached through
// the world hooks (map/WorldHooks.h).

#include "framework/Object.h"
#include "services/GameObjects.h"

#include <cstdint>
#include <string>
#include <vector>

class TAdmiral;
class TStream;
class TTaskForce;

// Owner codes of the sea: 23 + n for sea zone n.
inline constexpr int kFirstSeaOwnerCode = 23;
inline constexpr int kMaxSeaZones = 255 - kFirstSeaOwnerCode; // owner codes 23..254
// Only national capitals have port zones, one each.
inline constexpr int kMaxPortZones = 23;
// Zone ids index the distance table; a saved id at or above this is refused.
inline constexpr int kMaxZoneIds = 4096;
inline constexpr int kZoneBaseNameLimit = 32;
inline constexpr int kZoneKindCount = 10;
// Saved-game versions that changed the zone record: version 13 stopped saving the
// neighbour and coast lists, version 18 started saving the id.
inline constexpr std::int32_t kZoneListsDroppedVersion = 13;
inline constexpr std::int32_t kZoneIdSavedVersion = 18;
// fReach before a distance spread has reached the zone.
inline constexpr std::int16_t kReachUnset = 666;

// The sea zone number of an owner code: code - 23.
constexpr int SeaZoneNumber(int ownerCode) { return ownerCode - kFirstSeaOwnerCode; }

// One straight piece of the border between two sea zones, in tile-edge corners: x in
// half-tile units across a row (0..215), y in rows (0..60).
struct ZoneSegment {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    bool operator==(const ZoneSegment&) const = default;
};

// The words that make a zone's kind part of its name; an even kind puts its word before
// the base name, an odd kind after it.
const char* ZoneKindWord(int kind);
// The 13 names a sea zone is given once in 16 instead of a generated one.
const std::vector<std::string>& BuiltInSeaZoneNames();

class TZone : public TObject {
    KV_DECLARE_CLASS(TZone)

public:
    std::int16_t fKind = 3;          // index into the kind words
    std::string fBaseName;           // the zone's own name
    std::int32_t fAnchorTile = -1;   // where marker searches start
    std::int16_t fPresence = 0;      // bit g: great power g has ships here
    std::int16_t fOwnerCode = -1;    // 23 + n; a port zone: the port's owner
    std::int16_t fId = 0;            // unique among all zones
    TZone* fNext = nullptr;          // global zone list
    TZone* fPrev = nullptr;
    std::int16_t fCentreTile = -1;   // tile of the label marker
    std::vector<TZone*> fNeighbourZones;        // zones sharing a border
    std::vector<std::int16_t> fCoastalProvinces; // provinces with a tile next to the zone
    std::int16_t fReach = 0;         // mark of the range and distance operations

    // Takes the next id and goes to the head of the global list.
    TZone();
    TZone(const TZone&) = delete;
    TZone& operator=(const TZone&) = delete;
    // Leaves the global list; neighbours keep no pointer to a freed zone only when the
    // ocean unlinks it first (RemovePortZone does).
    ~TZone() override;

    virtual void ChooseName();
    virtual void GetName(std::string& name) const;
    virtual void GetTitle(std::string& title) const;
    virtual bool IsSeaZone() const { return true; }
    virtual bool IsPortZone() const { return false; }
    virtual bool IsPortOwnedBy(int /*country*/) const { return false; }
    virtual bool IsPortHostileTo(int /*country*/) const { return false; }
    // Whether a task force of `forceOwner` lying in `forceZone` may enter after a reach
    // marking: a sea zone when it was reached.
    virtual bool CanEnter(int forceOwner, const TZone* forceZone) const;
    // The first free sea tile found from two rows below the anchor, -1 when none.
    virtual int FindMarkerTile() const;
    virtual int FindMarkerTileAtAnchor() const;
    // A tile of the zone beside the province (or near the anchor) that carries no marker.
    virtual int FindTileNear(int province) const;
    // Shows or hides the zone's label markers while a map view is open.
    virtual void ShowLabel(bool visible);
    // The saved record (name, kind, anchor, owner code, centre, id).
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // Sets the owner code and the anchor and centre tile (the owner's centre tile when
    // -1) and places the hidden label markers.
    void Init(int ownerCode, int tile);
    void AddNeighbour(TZone* zone);
    bool TouchesProvince(int province) const;
    // The power has ships here or owns a coastal province.
    bool HasPresence(int power) const;
    void AddPresence(int power);
    // The power (-1: the local player) is present and has ships here outside task forces.
    bool HasLooseShips(int power) const;
    // A new task force of the power (-1: the local player) made of its ships here that
    // belong to none, with their average aggression; null when it has none here.
    TTaskForce* GatherTaskForce(int power);
    // The admiral aboard the best flagship of the country's ships here, or null.
    TAdmiral* CommandingAdmiral(int country) const;
    // Who reports the country's ships here: its best flagship's admiral or captain.
    void SightingSource(int country, std::string& text) const;
    // Average value of the coastal provinces, 0 when there are none.
    std::int32_t AverageCoastValue() const;
    // The neighbour zone where most great powers at war with the country are present.
    TZone* MostHostileNeighbour(int country) const;
    // A great power at war with the country patrols the zone.
    bool IsBlockadedAgainst(int country) const;
    // Marks every zone within `steps` zone steps (fReach = steps left + 1) and, when asked,
    // the coastal provinces of this zone (fReachMark = 1).
    void MarkReachable(int steps, bool markCoasts);
    // Spreads zone-step distances from this zone into fReach; -1 first resets every zone
    // to kReachUnset and starts at 0.
    void SpreadDistance(int steps);
    // Zone steps to another zone: 0 for this zone, negative when there is no way by sea.
    int DistanceTo(const TZone* other) const;

protected:
    // Writes the label markers: shown (positive) or hidden (negative); with `notify` the
    // open map view redraws each tile written.
    virtual void WriteLabelMarkers(bool shown, bool notify);
};

class TPortZone : public TZone {
    KV_DECLARE_CLASS(TPortZone)

public:
    std::int16_t fPortTile = -1; // the land tile of the port

    TPortZone() = default;

    void ChooseName() override;
    void GetName(std::string& name) const override;
    void GetTitle(std::string& title) const override;
    bool IsPortZone() const override { return true; }
    bool IsPortOwnedBy(int country) const override;
    bool IsPortHostileTo(int country) const override;
    bool CanEnter(int forceOwner, const TZone* forceZone) const override;
    int FindMarkerTile() const override;
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;

    // The owner of the port tile, -1 without a map.
    int PortOwner() const;

    // Removes the label marker from the centre tile.
    void ClearLabelMarkers();

protected:
    void WriteLabelMarkers(bool shown, bool notify) override;
    friend class TOcean;
};

// The global zone list (newest first), the next id and the distance table.
extern TZone* gZoneList;
extern std::int16_t gNextZoneId;
// Sets the id counter to 0 and forgets the distance table.
void ResetZoneGlobals();

// The id of a zone, -1 for none.
int GetZoneId(const TZone* zone);
// The zone with that id; null for -1 or an id no zone has.
TZone* FindZone(int id);
TPortZone* FirstPortZone();
TPortZone* NextPortZone(const TZone* zone);
// The port zone whose anchor, centre or port tile is the tile.
TPortZone* FindPortZone(int tile);

class TOcean : public TObject, public IManagerSlot {
    KV_DECLARE_CLASS(TOcean)

public:
    std::int16_t fZoneCount = 0;
    std::vector<TZone*> fZones;           // zone n has owner code 23 + n
    std::int16_t fSegmentCount = 0;
    std::vector<ZoneSegment> fSegments;
    TTaskForce* fSelectedTaskForce = nullptr; // kept by the navy screens

    TOcean() = default;
    TOcean(const TOcean&) = delete;
    TOcean& operator=(const TOcean&) = delete;
    // Becomes gOcean / stops being it (IManagerSlot).
    void TakeSlot() override;
    void LeaveSlot() override;
    // Frees the zones and port zones and resets the zone globals.
    ~TOcean() override;

    // Replaces the sea zones by `count` new ones and picks each one's label tile.
    void CreateZones(int count);
    void SetSegmentCount(int count);
    // The zone of an owner code 23..22 + count; anything else is a failure.
    TZone* GetZone(int ownerCode) const;
    // The zone at an array index; outside the array is a failure.
    TZone* GetZoneAt(int index) const;
    // The port zone of an anchorage or port label tile, else the zone of the tile's owner
    // code; null for land or a sea tile in no zone.
    TZone* TileToSeaZone(int tile) const;
    TPortZone* CapitalPortZone(int country) const;
    TPortZone* HomePortZone(int country) const;
    // A port zone for a national capital's tile, anchored at a sea neighbour free of
    // foreign land, else at the mouth of the capital's river; null when the tile is no
    // national capital.
    TPortZone* CreatePortZone(int tile);
    void RemovePortZone(int tile);
    // The sea tile where the tile's river reaches the sea, -1 when it does not.
    int RiverMouth(int tile) const;
    // 1 when the river's way to the sea or the map edge passes a river tile of another
    // owner, 0 when not, -1 when it reaches neither.
    int RiverCrossesForeignLand(int tile) const;
    void ChooseNames();
    void LinkCoastalProvinces();
    void RebuildZoneLinks();
    void UpdateSeaZoneVisibility();
    std::int32_t AverageZoneValue() const;
    // The first zone (list order) with the province on its coast, null when landlocked.
    TZone* ZoneOfCoastalProvince(int province) const;
    void ClearReachMarks();

    // The task force formed on the map: moved to the zone (reset to the local player when
    // it lay elsewhere) and joined by the zone's loose ships, or gathered anew; a null zone
    // only lets its ships go. Answers the selection.
    TTaskForce* SelectZoneFleet(TZone* zone);
    // A task force got an order: the local player's shows its marker, the zone's label
    // follows the loose ships left, and it is no longer the selection.
    void TaskForceOrdered(TTaskForce* force);
    // A task force is going: it is no longer the selection, its marker goes and the
    // zone's label follows the loose ships left.
    void TaskForceRemoved(TTaskForce* force);

    // The saved record. Reading checks every count, index and value and changes nothing
    // unless the whole record is good (a bad one stops with a stream failure).
    void WriteTo(TStream& stream) override;
    void ReadFrom(TStream& stream) override;
    void Free() override;

private:
    void FreeZones();
};

extern TOcean* gOcean;
