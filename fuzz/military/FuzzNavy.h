#pragma once
// A small sea and a navy for the navy targets, made once: a cleared map, five sea zones
// (four in a chain) and a running navy manager with ships of two great powers, two
// admirals and a task force on patrol. Each target reads its input into that navy.

#include <cstdint>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "../framework/MemoryInput.h"
#include "../map/World.h"
#include "FuzzSupport.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "military/Admiral.h"
#include "military/NavyMgr.h"
#include "military/Ship.h"
#include "military/TaskForce.h"
#include "port/plat/ByteBuffer.h"

namespace kvfuzz {

inline TNavyMgr& Navy() {
    static TNavyMgr* navy = [] {
        Headless();
        ResetZoneGlobals();
        gMapMgr = new TMapMgr();
        gMapMgr->ClearWorld();
        gOcean = new TOcean();
        gOcean->CreateZones(5);
        for (std::size_t i = 0; i + 1 < 4; ++i) {
            gOcean->fZones[i]->AddNeighbour(gOcean->fZones[i + 1]);
            gOcean->fZones[i + 1]->AddNeighbour(gOcean->fZones[i]);
        }
        auto* made = new TNavyMgr();
        made->Activate();
        TShip* frigate = NewShip(3, gOcean->fZones[1], 1, "Dart");
        NewShip(8, gOcean->fZones[2], 3, "Monitor");
        TShip* dreadnought = NewShip(12, gOcean->fZones[1], 1, "Thunderer");
        NewShip(4, gOcean->fZones[3], 1, "Victory");
        TAdmiral* other = NewAdmiral(3);
        other->fName = "Vrell";
        TAdmiral* admiral = NewAdmiral(1);
        admiral->fName = "Hale";
        admiral->fValue = 220;
        admiral->SetFlagship(dreadnought);
        auto* force = new TTaskForce(gOcean->fZones[1], 1);
        force->AddShip(*frigate);
        force->AddShip(*dreadnought);
        force->OrderPatrol(false);
        FinishInput();
        return made;
    }();
    return *navy;
}

// The roster of a country (-1: the whole navy).
inline std::vector<std::uint8_t> RosterOf(TNavyMgr& navy, std::int16_t country) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 1 << 12);
    navy.WriteRoster(stream, country);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

// False when the reader refused the roster.
inline bool ReadRosterOf(TNavyMgr& navy, std::int16_t country, const std::uint8_t* data, std::size_t size) {
    MemoryInput memory(data, size);
    try {
        navy.ReadRoster(memory.Stream(), country);
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

// The check of a roster target: the input read as the country's roster (RecordReadCheck.h).
inline void CheckRoster(std::int16_t country, const std::uint8_t* data, std::size_t size) {
    TNavyMgr& navy = Navy();
    CheckRecordRead([&] { return RosterOf(navy, country); },
                    [&](const std::uint8_t* bytes, std::size_t count) { return ReadRosterOf(navy, country, bytes, count); },
                    data, size);
    FinishInput();
}

} // namespace kvfuzz
