/*
 * Stands in for the game's factory and logs each creation, so a test can follow the order in which
 * objects are made, initialised, saved, read and freed. The factory hands its one log to the
 * managers and countries it makes; they keep a reference and write to it even from their
 * destructors, so the log must outlive them all. Saved records begin with a kind or class name,
 * which reading compares with the object's own.
 */
#include "GameSpies.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "framework/Failure.h"
#include "framework/Stream.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"

SpyManager::SpyManager(std::string kind, CallLog& log, int32_t v)
    : value(v), fKind(std::move(kind)), fLog(log) {}

// Logs the value held at the end: a spy made with 3 that has since read 7 is freed as 7.
SpyManager::~SpyManager() { Log("free " + fKind + ' ' + std::to_string(value)); }

void SpyManager::WriteTo(TStream& stream) {
    stream.WriteCString(fKind);
    if (failOnWrite) {
        KV_STREAM_FAILURE(kStreamIOError);
    }
    stream.WriteLong(value);
}

void SpyManager::ReadFrom(TStream& stream) {
    std::string kind;
    stream.ReadCString(kind, 32);
    if (kind != fKind) {
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    value = stream.ReadLong();
    Log("read " + fKind + ' ' + std::to_string(value));
}

// The id stays -1 until one of the Init calls sets it; they set it before recording, so their own
// log line already carries the new id.
SpyCountry::SpyCountry(std::string className, CallLog& log)
    : RecordingGreatPower(-1, log), fClassName(std::move(className)) {}

SpyCountry::~SpyCountry() { Record("Free"); }

void SpyCountry::WriteTo(TStream& stream) {
    stream.WriteCString(fClassName);
    stream.WriteShort(Id());
    stream.WriteCString(name);
    stream.WriteLong(provinceCount);
}

// The id must match as well as the class, so a country has to be initialised with its id before
// its record is read.
void SpyCountry::ReadFrom(TStream& stream) {
    std::string className;
    stream.ReadCString(className, 32);
    const int16_t id = stream.ReadShort();
    if (className != fClassName || id != Id()) {
        KV_STREAM_FAILURE(kStreamParameterError);
    }
    stream.ReadCString(name, 64);
    provinceCount = stream.ReadLong();
    Record("Read");
}

void SpyCountry::InitGreatPower(int16_t id, int16_t kind) {
    SetId(id);
    Record(fClassName, std::to_string(kind));
}

void SpyCountry::InitComputerPower(int16_t id, int16_t kind, int16_t interior, int16_t foreign,
                                   int16_t defense) {
    SetId(id);
    Record(fClassName, std::to_string(kind) + ' ' + std::to_string(interior) + ' ' +
                           std::to_string(foreign) + ' ' + std::to_string(defense));
}

void SpyCountry::InitMinor(int16_t id) {
    SetId(id);
    Record(fClassName);
}

void SpyCountry::AddUnitAtCapital(int16_t unitType, int32_t value, int16_t order, int32_t target) {
    Record("AddUnitAtCapital", std::to_string(unitType) + ' ' + std::to_string(value) + ' ' +
                                   std::to_string(order) + ' ' + std::to_string(target));
}

void SpyCountry::SetName(const std::string& text) {
    name = text;
    Record("SetName", text);
}

// The factory replaced here is put back by the destructor, so nested spy factories must go in the
// reverse order of their making.
SpyGameFactory::SpyGameFactory(CallLog& log) : fLog(log), fPrevious(SetGameFactory(this)) {}

SpyGameFactory::~SpyGameFactory() { SetGameFactory(fPrevious); }

// The real map and ocean take no number from nextValue: with the counter at 1, a map followed by
// two spies gives the spies 1 and 2.
TObject* SpyGameFactory::CreateManager(GameManagerKind kind) {
    const std::string name = GameManagerName(kind);
    fLog.push_back("create " + name);
    if (kind == GameManagerKind::kMap || kind == GameManagerKind::kOcean) {
        return TGameFactory::CreateManager(kind);
    }
    if (kind == GameManagerKind::kDiplomacy && diplomacyService) {
        return new SpyDiplomacyManager(name, fLog, nextValue++);
    }
    return new SpyManager(name, fLog, nextValue++);
}

TObject* SpyGameFactory::CreateProgramManager(ProgramManagerKind kind, int32_t languageCode) {
    const std::string name = ProgramManagerName(kind);
    fLog.push_back("create " + name + ' ' + std::to_string(languageCode));
    return new SpyManager(name, fLog, nextValue++);
}

// The request is logged before the class is looked up, so a missing class still leaves its
// "create" line.
TObject* SpyGameFactory::CreateCountry(std::string_view className) {
    fLog.push_back("create " + std::string(className));
    if (missingClasses.count(className) != 0) {
        return nullptr;
    }
    return new SpyCountry(std::string(className), fLog);
}

void SpyGameFactory::BuildWorld(TMapMgr& map, const std::string& worldName) {
    fLog.push_back("BuildWorld \"" + worldName + '"');
    map.ClearWorld();
    if (ownersOnBuild) {
        // Owners repeat along the tiles: tile 25 gets owner 25 and becomes sea, and tile 26 starts
        // again at owner 0.
        for (size_t i = 0; i < map.fTiles.size(); ++i) {
            TileRec& tile = map.fTiles[i];
            tile.fOwner = static_cast<uint8_t>(i % kOwnerCycle);
            if (tile.fOwner >= kFirstSeaOwnerCode) {
                tile.fTerrain = kTerrainSea; // a sea zone's tile is sea
            }
        }
        if (gOcean != nullptr) {
            gOcean->CreateZones(kOwnerCycle - kFirstSeaOwnerCode);
        }
    }
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvgameXXXXXX").string();
    // mkdtemp writes the name it chose over the six X's in place, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    fPath = pattern;
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failed removal there instead of throwing
    // filesystem_error out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
}
