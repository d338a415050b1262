// The political map table ("political.map" of the data pack): the world is built from it
// as a new game on the fixed map builds it (TMapMgr::NewWorld with the fixed map chosen).

#include <cstdint>
#include <string>
#include <vector>

#include "World.h"
#include "map/WorldHooks.h"

namespace {

class TableHooks : public TWorldHooks {
public:
    bool UseFixedMap() override { return true; }
    std::uint32_t CurrentTime() override { return 1'000'000u; }
    bool LoadDataTable(const std::string& name, std::vector<std::uint8_t>& bytes) override {
        if (name != "political.map") return false;
        bytes = fTable;
        return true;
    }
    std::vector<std::uint8_t> fTable;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kvfuzz::Headless();
    TableHooks hooks;
    hooks.fTable.assign(data, data + size);
    SetWorldHooks(&hooks);
    ResetZoneGlobals();
    SeedGameRandom(1);
    TMapMgr map;
    TOcean* ocean = new TOcean();
    TMapMgr* previousMap = gMapMgr;
    TOcean* previousOcean = gOcean;
    gMapMgr = &map;
    gOcean = ocean;
    try {
        map.ClearWorld();
        map.NewWorld(false, nullptr);
    } catch (const TFailure&) {
    }
    ocean->Free();
    gMapMgr = previousMap;
    gOcean = previousOcean;
    SetWorldHooks(nullptr);
    kvfuzz::FinishInput();
    return 0;
}
