#pragma once
// A generated world for the map targets: a map manager and an ocean installed as gMapMgr
// and gOcean for the whole run, made once, and the check shared by the record readers:
// read into the live object; a record that is refused must leave its saved form as it
// was; one that is taken is replaced by the record saved first, so every input meets the
// same world.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "framework/Failure.h"
#include "framework/Random.h"
#include "map/MapMgr.h"
#include "map/Ocean.h"
#include "FuzzSupport.h"

namespace kvfuzz {

class World {
public:
    World() {
        Headless();
        ResetZoneGlobals();
        SeedGameRandom(1);
        gMapMgr = new TMapMgr();
        gMapMgr->Init();
        gOcean = new TOcean();
        gMapMgr->ClearWorld();
        gMapMgr->NewWorld(false, "Terra");
        FinishInput();
    }

    // Reads the input as the record of `object` (gMapMgr or gOcean) and checks it as
    // described at the top of this file; `taken` checks further what a taken record gave.
    template <class Taken = void (*)()>
    void Read(TObject& object, std::vector<std::uint8_t>& saved, const std::uint8_t* data, std::size_t size,
              Taken taken = [] {}) {
        if (saved.empty()) saved = SavedRecord(object);
        if (ReadRecord(object, data, size)) {
            taken();
            if (!ReadRecord(object, saved.data(), saved.size())) std::abort(); // the first record no longer reads
        } else if (SavedRecord(object) != saved) {
            std::abort(); // a refused record changed the object
        }
        FinishInput();
    }
};

inline World& TheWorld() {
    static World world;
    return world;
}

} // namespace kvfuzz
