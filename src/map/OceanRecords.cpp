// The saved records of the ocean, its sea zones and its port zones.
//
// Numbers are written raw in little-endian order through the stream. Reading takes every
// record into plain values first and checks them; zones are built and the old ones
// replaced only when the whole ocean record was good.

#include "map/Ocean.h"

#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/HexGeometry.h"
#include "map/MapMgr.h"
#include "map/WorldHooks.h"
#include "military/TaskForce.h"

#include <algorithm>
#include <set>

namespace {

// Most segments a record may carry (the count is a positive 16-bit number).
constexpr int kMaxSegments = 0x7FFF;
// Most entries of the neighbour and coast lists that files before version 13 carry.
constexpr int kMaxOldListEntries = 1024;
// Corners of the border segments: x in half tiles, y in rows.
constexpr int kMaxSegmentX = HexGrid::kDoubledColumns - 1;
constexpr int kMaxSegmentY = HexGrid::kRows;

struct ZoneRecord {
    std::string baseName;
    std::int16_t kind = 3;
    std::int32_t anchorTile = -1;
    std::int16_t ownerCode = -1;
    std::int16_t centreTile = -1;
    std::int16_t id = -1; // -1: the file carries none
    std::int16_t portTile = -1;
};

[[noreturn]] void RefuseRecord() { KV_STREAM_FAILURE(kStreamParameterError); }

bool TileOrNone(int tile) { return tile == -1 || TileOnMap(tile); }

void WriteZoneRecord(TStream& stream, const TZone& zone) {
    // The reader takes at most 32 characters, so no longer name is written.
    stream.WriteCString(std::string_view(zone.fBaseName).substr(0, kZoneBaseNameLimit));
    stream.WriteShort(zone.fKind);
    stream.WriteLong(zone.fAnchorTile);
    stream.WriteShort(zone.fOwnerCode);
    stream.WriteShort(zone.fCentreTile);
    stream.WriteShort(zone.fId);
}

// Reads one zone record (and the port tile of a port zone), refusing values no zone can
// hold. Owner codes are checked by the caller, which knows the zone's place.
ZoneRecord ReadZoneRecord(TStream& stream, std::int32_t version, bool port) {
    ZoneRecord r;
    stream.ReadCString(r.baseName, kZoneBaseNameLimit);
    r.kind = stream.ReadShort();
    r.anchorTile = stream.ReadLong();
    r.ownerCode = stream.ReadShort();
    r.centreTile = stream.ReadShort();
    if (version < kZoneListsDroppedVersion) {
        for (int list = 0; list < 2; ++list) {
            const std::int16_t count = stream.ReadShort();
            if (count < 0 || count > kMaxOldListEntries)
                RefuseRecord();
            for (int i = 0; i < count; ++i)
                stream.ReadLong();
        }
    }
    if (version >= kZoneIdSavedVersion) {
        r.id = stream.ReadShort();
        if (r.id < 0 || r.id >= kMaxZoneIds)
            RefuseRecord();
    }
    if (port)
        r.portTile = stream.ReadShort();
    if (r.kind < 0 || r.kind >= kZoneKindCount || !TileOrNone(r.anchorTile) ||
        !TileOrNone(r.centreTile) || (port && !TileOnMap(r.portTile)))
        RefuseRecord();
    return r;
}

void ApplyZoneRecord(TZone& zone, const ZoneRecord& r) {
    zone.fBaseName = r.baseName;
    zone.fKind = r.kind;
    zone.fAnchorTile = r.anchorTile;
    zone.fOwnerCode = r.ownerCode;
    zone.fCentreTile = r.centreTile;
    if (r.id >= 0)
        zone.fId = r.id;
    zone.fPresence = 0;
    zone.fReach = 0;
    zone.fNeighbourZones.clear();
    zone.fCoastalProvinces.clear();
}

bool PortOwnerCodeIsGood(int code) {
    return code == -1 || code == kOwnerNone || (code >= 0 && code <= kLastCountry);
}

} // namespace

// ---- Single zones ----------------------------------------------------------------------------

void TZone::WriteTo(TStream& stream) { WriteZoneRecord(stream, *this); }

void TZone::ReadFrom(TStream& stream) {
    ZoneRecord r = ReadZoneRecord(stream, WorldHooks().StreamVersion(), false);
    if (r.ownerCode < kFirstSeaOwnerCode || r.ownerCode >= kFirstSeaOwnerCode + kMaxSeaZones)
        RefuseRecord();
    ApplyZoneRecord(*this, r);
}

void TPortZone::WriteTo(TStream& stream) {
    WriteZoneRecord(stream, *this);
    stream.WriteShort(fPortTile);
}

void TPortZone::ReadFrom(TStream& stream) {
    ZoneRecord r = ReadZoneRecord(stream, WorldHooks().StreamVersion(), true);
    if (!PortOwnerCodeIsGood(r.ownerCode))
        RefuseRecord();
    ApplyZoneRecord(*this, r);
    fPortTile = r.portTile;
}

// ---- The ocean -------------------------------------------------------------------------------

void TOcean::WriteTo(TStream& stream) {
    stream.WriteShort(static_cast<std::int16_t>(fZones.size()));
    for (TZone* z : fZones)
        z->WriteTo(stream);

    // Port zones oldest first: from the tail of the list (newest first) back to its head.
    std::vector<TPortZone*> ports;
    for (TPortZone* p = FirstPortZone(); p; p = NextPortZone(p))
        ports.push_back(p);
    stream.WriteShort(static_cast<std::int16_t>(ports.size()));
    for (auto it = ports.rbegin(); it != ports.rend(); ++it)
        (*it)->WriteTo(stream);

    stream.WriteShort(static_cast<std::int16_t>(fSegments.size()));
    for (const ZoneSegment& s : fSegments) {
        stream.WriteLong(s.y1);
        stream.WriteLong(s.x1);
        stream.WriteLong(s.y2);
        stream.WriteLong(s.x2);
    }
}

void TOcean::ReadFrom(TStream& stream) {
    const std::int32_t version = WorldHooks().StreamVersion();

    const std::int16_t zoneCount = stream.ReadShort();
    if (zoneCount < 0 || zoneCount > kMaxSeaZones)
        RefuseRecord();
    std::vector<ZoneRecord> zones;
    for (int n = 0; n < zoneCount; ++n) {
        zones.push_back(ReadZoneRecord(stream, version, false));
        if (zones.back().ownerCode != kFirstSeaOwnerCode + n)
            RefuseRecord();
    }

    const std::int16_t portCount = stream.ReadShort();
    if (portCount < 0 || portCount > kMaxPortZones)
        RefuseRecord();
    std::vector<ZoneRecord> ports;
    for (int n = 0; n < portCount; ++n) {
        ports.push_back(ReadZoneRecord(stream, version, true));
        if (!PortOwnerCodeIsGood(ports.back().ownerCode))
            RefuseRecord();
    }

    const std::int16_t segmentCount = stream.ReadShort();
    if (segmentCount < 0 || segmentCount > kMaxSegments)
        RefuseRecord();
    std::vector<ZoneSegment> segments(static_cast<std::size_t>(segmentCount));
    for (ZoneSegment& s : segments) {
        s.y1 = stream.ReadLong();
        s.x1 = stream.ReadLong();
        s.y2 = stream.ReadLong();
        s.x2 = stream.ReadLong();
        for (std::int32_t x : {s.x1, s.x2})
            if (x < 0 || x > kMaxSegmentX)
                RefuseRecord();
        for (std::int32_t y : {s.y1, s.y2})
            if (y < 0 || y > kMaxSegmentY)
                RefuseRecord();
    }

    // Saved ids must be unique: the navy and the distance table find zones by them.
    int highestId = -1;
    if (version >= kZoneIdSavedVersion) {
        std::set<int> ids;
        for (const auto* list : {&zones, &ports})
            for (const ZoneRecord& r : *list) {
                if (!ids.insert(r.id).second)
                    RefuseRecord();
                highestId = std::max<int>(highestId, r.id);
            }
    }

    // The record is good: the selection lets go of the old zones, which go, and the new
    // ones are built.
    if (fSelectedTaskForce && fSelectedTaskForce->fZone)
        fSelectedTaskForce->Reset(static_cast<std::int16_t>(WorldHooks().LocalPlayer()), nullptr);
    FreeZones();
    for (const ZoneRecord& r : zones) {
        auto* zone = new TZone();
        ApplyZoneRecord(*zone, r);
        fZones.push_back(zone);
    }
    fZoneCount = zoneCount;
    for (const ZoneRecord& r : ports) {
        auto* zone = new TPortZone();
        ApplyZoneRecord(*zone, r);
        zone->fPortTile = r.portTile;
    }
    // Zones built later take ids above every id read.
    if (highestId >= gNextZoneId)
        gNextZoneId = static_cast<std::int16_t>(highestId + 1);
    fSegments = std::move(segments);
    fSegmentCount = segmentCount;
    RebuildZoneLinks();
}
