// The city interior minister's saved record (TCityInteriorMinister::ReadFrom: the
// personality, the interior minister's fields, the requests, the wanted and demand
// tables and the three lists), read into one minister and checked as RecordReadCheck.h
// says. With KV_FUZZ_WRITE_RECORD set to a path the minister's own record is written
// there first: that is how the seed was made.

#include <cstdint>
#include <vector>

#include "../economy/RecordReadCheck.h"
#include "../framework/MemoryInput.h"
#include "ai/CityInteriorMinister.h"
#include "framework/Failure.h"
#include "framework/Stream.h"
#include "port/plat/ByteBuffer.h"
#include "FuzzSupport.h"

namespace {

TCityInteriorMinister& TheMinister() {
    static TCityInteriorMinister* minister = [] {
        kvfuzz::Headless();
        TCityInteriorMinister* made = NewCityInteriorMinister(1);
        made->Init(nullptr);
        made->SetWanted(kOrderNewPop, 3);
        made->SetWanted(kCotton, 12);
        made->SetCapacityShortfall(kSteelMill, 4);
        made->RequestShip(5);
        made->RequestMilitaryUnit(2);
        made->SetCivilianRequest(4);
        made->SetRequest(1, 2);
        return made;
    }();
    return *minister;
}

std::vector<std::uint8_t> Record(TCityInteriorMinister& minister) {
    plat::ByteBuffer block;
    THandleStream stream;
    stream.SetHandle(&block, 64);
    minister.WriteTo(stream);
    return std::vector<std::uint8_t>(block.bytes().begin(), block.bytes().begin() + stream.GetPosition());
}

bool Read(TCityInteriorMinister& minister, const std::uint8_t* data, std::size_t size) {
    kvfuzz::MemoryInput memory(data, size);
    try {
        minister.ReadFrom(memory.Stream());
        return true;
    } catch (const TFailure&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvfuzz::WriteWhenAsked("KV_FUZZ_WRITE_RECORD", Record(TheMinister()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TCityInteriorMinister& minister = TheMinister();
    kvfuzz::CheckRecordRead([&] { return Record(minister); },
                            [&](const std::uint8_t* bytes, std::size_t count) { return Read(minister, bytes, count); },
                            data, size);
    kvfuzz::FinishInput();
    return 0;
}
